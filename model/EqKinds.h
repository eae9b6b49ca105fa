// What a node of the equation tree is and how it is set: the node types and
// their subtypes, sizes, styles, alignments, frame styles and struts, and the
// flag bits of a node. The numbers are written into KVF text and index the
// tables of functions by kind, so none of them may change.
#pragma once

#include "platform/base/MacTypes.h"

// Node type (CEq::m_type). 0 only in a node whose creator has not set it yet.
enum EQTYPE : SInt32 {
  EQTYPE_NONE = 0,
  EQTYPE_BOX = 1,
  EQTYPE_MULTIBOX = 2,
  EQTYPE_ROWBOX = 3,  // one column of a matrix
  EQTYPE_TEMPLATE = 4,
  EQTYPE_CHAR = 5,
  EQTYPE_ACCENT = 6,
  EQTYPE_VARIABLE = 7,  // stretchy symbol
  EQTYPE_LARGEOP = 8,
  EQTYPE_WIDE_SYMBOL = 9,
  EQTYPE_INTEGRAL = 10,
  EQTYPE_MATHSTRUCT = 11,
  EQTYPE_VPHANTOM = 12,
  EQTYPE_HPHANTOM = 13,
  EQTYPE_ALIGN = 14,
  EQTYPE_TAB = 15,
  EQTYPE_SPACE = 16,
  EQTYPE_HFILL = 17,
  EQTYPE_MATHSTRUCT_ASCENT = 18,
  EQTYPE_MATHSTRUCT_DESCENT = 19,
  EQTYPE_MATHSTRUCT_H = 20,
};

// The types that take no width: struts, vertical phantoms, alignment marks.
inline constexpr UInt32 kZeroWidthTypeMask = 0xC5800;
constexpr bool eq_is_zero_width_type(SInt32 type) {
  return type >= 0 && type < 32 && ((UInt32(1) << type) & kZeroWidthTypeMask) != 0;
}

// Role of a box (subtype of EQTYPE_BOX). 3 is not used.
enum EQBOX : SInt32 {
  EQBOX_FULL = 0,      // the root, a line, a body slot, a matrix cell
  EQBOX_SCRIPT1 = 1,   // subscript, lower limit, index of a root, brace label
  EQBOX_SCRIPT2 = 2,   // superscript, upper limit
  EQBOX_OPERATOR = 4,  // the operator slot of templates 24-29 and 59
};

// Template kind (subtype of EQTYPE_TEMPLATE).
enum EQTEMP : SInt32 {
  EQTEMP_LEFT_RIGHT = 0,
  EQTEMP_LEFT = 1,
  EQTEMP_RIGHT = 2,
  EQTEMP_UPPER_HORIZONTAL = 3,
  EQTEMP_LOWER_HORIZONTAL = 4,
  EQTEMP_MID = 5,
  EQTEMP_VERTICAL_FRACTION = 6,
  EQTEMP_SCRIPT_VERTICAL_FRACTION = 7,
  EQTEMP_DIAGONAL_FRACTION = 8,
  EQTEMP_SCRIPT_DIAGONAL_FRACTION = 9,
  EQTEMP_SLASH_FRACTION = 10,
  EQTEMP_SQRT = 11,
  EQTEMP_ROOT_OF = 12,
  EQTEMP_DIVISION = 13,
  EQTEMP_DIVISION_QUOTIENT = 14,
  EQTEMP_SUBSCRIPT_SUPERSCRIPT = 15,
  EQTEMP_SUBSCRIPT = 16,
  EQTEMP_SUPERSCRIPT = 17,
  EQTEMP_LSUBSCRIPT_LSUPERSCRIPT = 18,
  EQTEMP_LSUBSCRIPT = 19,
  EQTEMP_LSUPERSCRIPT = 20,
  EQTEMP_UNDER_OVER_SCRIPT = 21,
  EQTEMP_UNDER_SCRIPT = 22,
  EQTEMP_OVER_SCRIPT = 23,
  EQTEMP_OP_SUB_SUPER = 24,
  EQTEMP_OP_SUB = 25,
  EQTEMP_OP_SUPER = 26,
  EQTEMP_OP_UNDER_OVER = 27,
  EQTEMP_OP_UNDER = 28,
  EQTEMP_OP_OVER = 29,
  EQTEMP_INT_BOX = 30,
  EQTEMP_INT_SUB_BOX = 31,
  EQTEMP_INT_SUB_SUPER_BOX = 32,
  EQTEMP_INT_UNDER_BOX = 33,
  EQTEMP_INT_UNDER_OVER_BOX = 34,
  EQTEMP_OP_BOX = 35,
  EQTEMP_OP_SUB_BOX = 36,
  EQTEMP_OP_SUB_SUPER_BOX = 37,
  EQTEMP_OP_UNDER_BOX = 38,
  EQTEMP_OP_UNDER_OVER_BOX = 39,
  EQTEMP_LONGARROW_UNDER_OVER = 40,
  EQTEMP_LONGARROW_UNDER = 41,
  EQTEMP_LONGARROW_OVER = 42,
  EQTEMP_UNDERARROW = 43,
  EQTEMP_OVERARROW = 44,
  EQTEMP_UNDER = 45,
  EQTEMP_OVER = 46,
  EQTEMP_MATRIX = 47,
  EQTEMP_LEFT_ACCENT = 48,
  EQTEMP_UPPER_ACCENT = 49,
  EQTEMP_RIGHT_ACCENT = 50,
  EQTEMP_EQUATION = 51,
  EQTEMP_BUILDREL = 52,
  EQTEMP_WIDE = 53,
  EQTEMP_RDIVISION = 54,
  EQTEMP_RDIVISION_QUOTIENT = 55,
  EQTEMP_NEGATE = 56,
  EQTEMP_TEMP_BOX = 57,
  EQTEMP_TEMP_SLOT_FULL = 58,
  EQTEMP_TEMP_SLOT_SYMBOL = 59,
  EQTEMP_ANGLE_DIVISION = 60,
  EQTEMP_RSQRT = 61,
  EQTEMP_RROOT_OF = 62,
  EQTEMP_CENTERARROW = 63,
};
inline constexpr SInt32 kTemplateKindCount = 64;

// Stretchy-symbol kind (subtype of EQTYPE_VARIABLE), 0-97. The kinds without a
// name here are known by number only.
enum EQVARIABLE : SInt32 {
  EQVARIABLE_SQRT = 0,
  EQVARIABLE_INTEGRAL = 1,
  EQVARIABLE_OINTEGRAL = 2,
  EQVARIABLE_LPAREN = 3,
  EQVARIABLE_RPAREN = 4,
  EQVARIABLE_LBRACKET = 5,
  EQVARIABLE_RBRACKET = 6,
  EQVARIABLE_LBRACE = 7,
  EQVARIABLE_RBRACE = 8,
  EQVARIABLE_LANGLE = 9,
  EQVARIABLE_RANGLE = 10,
  EQVARIABLE_LFLOOR = 11,
  EQVARIABLE_RFLOOR = 12,
  EQVARIABLE_LCEIL = 13,
  EQVARIABLE_RCEIL = 14,
  EQVARIABLE_OVERBRACE = 15,
  EQVARIABLE_UNDERBRACE = 16,
  EQVARIABLE_OVERBRACKET = 17,
  EQVARIABLE_UNDERBRACKET = 18,
  EQVARIABLE_OVERPAREN = 19,
  EQVARIABLE_UNDERPAREN = 20,
  EQVARIABLE_SLASH = 21,
  EQVARIABLE_LINE = 22,
  EQVARIABLE_LINE2 = 23,
  EQVARIABLE_VERTICAL_DOUBLE_LINE = 24,
  EQVARIABLE_HORIZONTAL_DOUBLE_LINE = 25,
  EQVARIABLE_UPARROW = 26,
  EQVARIABLE_DOWNARROW = 27,
  EQVARIABLE_UPDOWNARROW = 28,
  EQVARIABLE_LEFTARROW = 29,
  EQVARIABLE_RIGHTARROW = 30,
  EQVARIABLE_LEFTRIGHTARROW = 31,
  EQVARIABLE_DIVISION = 32,
  EQVARIABLE_LBBRACKET = 33,
  EQVARIABLE_RBBRACKET = 34,
  EQVARIABLE_RDIVISION = 35,
  EQVARIABLE_BACKSLASH = 36,
  EQVARIABLE_CROSS = 37,
  EQVARIABLE_BOX = 38,
  EQVARIABLE_LOPENBRACKET = 39,
  EQVARIABLE_ROPENBRACKET = 40,
  EQVARIABLE_OVERTILDE = 41,
  EQVARIABLE_OVERHAT = 42,
  EQVARIABLE_OINT_ARROWR = 43,
  EQVARIABLE_OINT_ARROWL = 44,
  EQVARIABLE_SRIGHT_LLEFT_ARROWS = 45,
  EQVARIABLE_LRIGHT_SLEFT_ARROWS = 46,
  EQVARIABLE_LRIGHT_LLEFT_ARROWS = 47,
  EQVARIABLE_SRIGHT_LLEFT_HARPOONS = 48,
  EQVARIABLE_LRIGHT_SLEFT_HARPOONS = 49,
  EQVARIABLE_LRIGHT_LLEFT_HARPOONS = 50,
  EQVARIABLE_LEFTHARPOON_UP = 51,
  EQVARIABLE_LEFTHARPOON_DOWN = 52,
  EQVARIABLE_RIGHTHARPOON_UP = 53,
  EQVARIABLE_RIGHTHARPOON_DOWN = 54,
  EQVARIABLE_ANGLE_DIVISION = 55,
  EQVARIABLE_ANGLE_DIVISION_VARIABLE_HEIGHT = 56,
  EQVARIABLE_VERTICAL_TRIPLE_LINE = 57,
  EQVARIABLE_HORIZONTAL_TRIPLE_LINE = 58,
  EQVARIABLE_RSQRT = 62,
  EQVARIABLE_ULCORNER = 63,
  EQVARIABLE_URCORNER = 64,
  EQVARIABLE_LLCORNER = 65,
  EQVARIABLE_LRCORNER = 66,
  EQVARIABLE_ULLCORNER = 67,
  EQVARIABLE_ULRCORNER = 68,
  EQVARIABLE_UNDERBBRACKET = 69,
  EQVARIABLE_OVERBBRACKET = 70,
  EQVARIABLE_UNDEROPENBRACKET = 71,
  EQVARIABLE_OVEROPENBRACKET = 72,
  EQVARIABLE_UNDERANGLE = 73,
  EQVARIABLE_OVERANGLE = 74,
  EQVARIABLE_UNDERTRIANGLE = 75,
  EQVARIABLE_OVERTRIANGLE = 76,
  EQVARIABLE_UNDERARC = 77,
  EQVARIABLE_OVERARC = 78,
  EQVARIABLE_OVAL = 79,
  EQVARIABLE_RECT = 80,
  EQVARIABLE_DOTTED_LINE = 81,
  EQVARIABLE_SQUAREDOTTED_LINE = 82,
  EQVARIABLE_RUP_ARROW = 83,
  EQVARIABLE_RDOWN_ARROW = 84,
  EQVARIABLE_LUP_ARROW = 85,
  EQVARIABLE_LDOWN_ARROW = 86,
  EQVARIABLE_LRUP_ARROW = 87,
  EQVARIABLE_LRDOWN_ARROW = 88,
  EQVARIABLE_UNDER_BRACKETLINE = 89,
  EQVARIABLE_OVER_BRACKETLINE = 90,
  EQVARIABLE_CENTER_BRACKETLINE = 91,
  EQVARIABLE_CENTER_BRACKETLINE_CENTER = 92,
  EQVARIABLE_WAVELINE = 93,
  EQVARIABLE_DIAMONDLINE = 94,
};
// The stretchy kinds the tables by kind hold (the drawing's, the names'):
// 0-94 named above and three more without a name.
inline constexpr SInt32 kVariableKindCount = 98;

// The font-table entry of the document whose font holds the pieces of a
// stretchy kind; 0 for a kind out of range.
SInt32 eq_variable_font_entry(SInt32 kind);

// Size class (CEq::m_size); indexes the document's size table.
enum EQSIZE : SInt32 {
  EQSIZE_FULL = 0,
  EQSIZE_SUBSCRIPT = 1,
  EQSIZE_SUBSUBSCRIPT = 2,
  EQSIZE_SYMBOL = 3,
  EQSIZE_SUBSYMBOL = 4,
  EQSIZE_USER1 = 5,
  EQSIZE_USER2 = 6,
  EQSIZE_USER3 = 7,
  EQSIZE_INTEGRAL = 8,     // measured with entry 3
  EQSIZE_SUBINTEGRAL = 9,  // measured with entry 4
  EQSIZE_SUBSUBSUBSCRIPT = 10,
};
inline constexpr SInt32 kSizeClassCount = 11;

// Style (CEq::m_style): 0-32 index the document's style table (of 36
// entries), 33-37 are fixed font families without a face.
enum EQSTYLE : SInt32 {
  EQSTYLE_MATH = 0,
  EQSTYLE_FUNCTION = 1,
  EQSTYLE_VARIABLE = 2,
  EQSTYLE_LGREEK = 3,
  EQSTYLE_UGREEK = 4,
  EQSTYLE_VECTOR = 5,
  EQSTYLE_NUMBER = 6,
  EQSTYLE_TEXT = 7,
  EQSTYLE_USER1 = 8,
  EQSTYLE_USER2 = 9,
  EQSTYLE_OPERATOR = 10,
  EQSTYLE_BLACKBOARD = 33,
  EQSTYLE_CALLIGRAPHIC = 34,
  EQSTYLE_FRAKTUR = 35,
  EQSTYLE_SANSSERIF = 36,
  EQSTYLE_MONOSPACE = 37,
};
inline constexpr SInt32 kStyleTableCount = 36;
// A style with this bit survives a reset of a subtree's styles.
inline constexpr SInt32 kStyleKeptBit = 0x20;

// Kind of a character run (subtype of EQTYPE_CHAR).
enum EQCHAR : SInt32 {
  EQCHAR_ONEBYTE = 0,  // a Mac OS Roman code 0-255
  EQCHAR_TWOBYTE = 1,  // the two bytes, first byte high
  EQCHAR_SYMBOL = 2,   // an index into the symbol table
};

// Position of an accent on a character run (subtype of EQTYPE_ACCENT); also
// the index of its list head in the run's accent information.
enum EQACCENT : SInt32 {
  EQACCENT_LEFT = 0,
  EQACCENT_RIGHT = 1,
  EQACCENT_UPPER = 2,
  EQACCENT_LOWER = 3,
  EQACCENT_THROUGH = 4,
};
inline constexpr SInt32 kAccentPositionCount = 5;

// Accent mark; each is drawn with one symbol of the symbol table.
enum ACCENT : SInt32 {
  ACCENT_NOT = 0,
  ACCENT_MIDBAR = 1,
  ACCENT_BAR = 2,
  ACCENT_VEC = 3,
  ACCENT_TILDE = 4,
  ACCENT_PRIME = 5,
  ACCENT_DOUBLEPRIME = 6,
  ACCENT_TRIPLEPRIME = 7,
  ACCENT_DOT = 8,
  ACCENT_DDOT = 9,
  ACCENT_DDDOT = 10,
  ACCENT_CHECK = 11,
  ACCENT_HAT = 12,
  ACCENT_BREVE = 13,
  ACCENT_ACUTE = 14,
  ACCENT_GRAVE = 15,
  ACCENT_BPRIME = 16,
  ACCENT_BACKSLASH = 17,
  ACCENT_CROSS = 18,
  ACCENT_H = 19,
  ACCENT_CIRCDOT = 20,
  ACCENT_DEGREE = 21,
  ACCENT_MIDBAR2 = 22,  // draws the same symbol as ACCENT_MIDBAR
  ACCENT_MID = 23,
  ACCENT_PARALLEL = 24,
  ACCENT_AFROWN = 25,
  ACCENT_LRVEC = 26,
  ACCENT_RVEC = 27,
  ACCENT_RHARPOONUP = 28,
  ACCENT_LHARPOONUP = 29,
};
inline constexpr SInt32 kAccentKindCount = 30;

// Integral kind (subtype of EQTYPE_INTEGRAL and of integral templates 30-34).
enum EQINTEGRAL : SInt32 {
  EQINTEGRAL_PLAIN = 0,
  EQINTEGRAL_CONTOUR = 1,
  EQINTEGRAL_CONTOUR_CLOCKWISE = 2,
  EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE = 3,
};

// Horizontal alignment of the lines of a multibox or the cells of a column.
enum EQALIGN_H : SInt32 {
  EQALIGN_H_LEFT = 0,
  EQALIGN_H_CENTER = 1,
  EQALIGN_H_RIGHT = 2,
  EQALIGN_H_EQUAL = 3,        // at "="; a line without one stays in place
  EQALIGN_H_EQUAL_MOVE = 4,   // at "="; a line without one moves to the column
  EQALIGN_H_PERIOD = 5,
  EQALIGN_H_COMMA = 6,
};

// Vertical alignment of the cells of a matrix row.
enum EQALIGN_V : SInt32 {
  EQALIGN_V_BASELINE = 0,
  EQALIGN_V_TOP = 1,
  EQALIGN_V_BOTTOM = 2,
};

// The alignment word of a template (first word of its template record).
using EQALIGN_FENCE = SInt32;  // fences 0, 1, 2, 5: 0 to 5
enum EQALIGN_TEMPLATE : SInt32 {
  EQALIGN_TEMPLATE_DEFAULT = 0,
  EQALIGN_TEMPLATE_CENTER = 1,
  EQALIGN_TEMPLATE_LOWEST = 2,
};
enum EQALIGN_LARGEOP : SInt32 {
  EQALIGN_LARGEOP_DEFAULT = 0,
  EQALIGN_LARGEOP_AXIS = 1,  // the operand's middle on the maths axis
};

// Outline of a box template's frame (0-38, the kinds without a name here are
// the cut corners 12-15 and the polygons 16-36); other values draw a placeholder.
enum BOX_STYLE : SInt32 {
  BOX_STYLE_ALL = 0,
  BOX_STYLE_TOP_LEFT = 1,
  BOX_STYLE_TOP_RIGHT = 2,
  BOX_STYLE_LEFT_BOTTOM = 3,
  BOX_STYLE_RIGHT_BOTTOM = 4,
  BOX_STYLE_TOP_BOTTOM = 5,
  BOX_STYLE_LEFT_RIGHT = 6,
  BOX_STYLE_OVAL = 7,
  BOX_STYLE_OVAL2 = 8,
  BOX_STYLE_ROUND = 9,
  BOX_STYLE_ROUND_SLOTS = 10,
  BOX_STYLE_ROUND_ARCS = 11,
  BOX_STYLE_OPEN_BOTTOM = 37,
  BOX_STYLE_OPEN_TOP = 38,
};

// Extra lines over a frame, one bit each (only the low 8 bits count).
enum BOX_LINE_STYLE : SInt32 {
  BOX_LINE_HMIDDLE = 0x1,
  BOX_LINE_VMIDDLE = 0x2,
  BOX_LINE_DIAGONAL_UP = 0x4,    // bottom left to top right
  BOX_LINE_DIAGONAL_DOWN = 0x8,  // top left to bottom right
  BOX_LINE_TOP = 0x10,
  BOX_LINE_BOTTOM = 0x20,
  BOX_LINE_LEFT = 0x40,
  BOX_LINE_RIGHT = 0x80,
};

// Underline of a box, kept as flag bits (EQFLAG_UNDERLINE4/8).
enum BOX_UNDERLINE : SInt32 {
  BOX_UNDERLINE_NONE = 0,
  BOX_UNDERLINE_4 = 4,
  BOX_UNDERLINE_8 = 8,
};

// Strut kind: 0-2 make types 11, 18, 19; 3-5 a horizontal strut (type 20)
// one em wide, 6-8 half an em.
enum MATH_STRUCT : SInt32 {
  MATH_STRUCT_MATH = 0,
  MATH_STRUCT_ASCENT = 1,
  MATH_STRUCT_DESCENT = 2,
  MATH_STRUCT_H_EM = 3,
  MATH_STRUCT_H_EM_LEFT = 4,
  MATH_STRUCT_H_EM_RIGHT = 5,
};

// Spacing class (CEq::m_part), also the rows and columns of the gap table.
enum EQPART : UInt16 {
  EQPART_ORDINARY = 0,
  EQPART_LARGEOP = 1,
  EQPART_UNARY = 2,
  EQPART_BINARY = 3,
  EQPART_RELATION = 4,
  EQPART_OPENING = 5,
  EQPART_CLOSING = 6,
  EQPART_PUNCTUATION = 7,
  EQPART_INNER = 8,
  EQPART_LETTER = 9,
  EQPART_DIGIT = 10,
};
inline constexpr SInt32 kSpacingClassCount = 11;

// Bits of CEq::m_flags.
enum : UInt32 {
  EQFLAG_MATHSTYLE = 0x1,        // read or written in the TeX dialect's \mathstyle mode
  EQFLAG_SIZE = 0x2,             // m_size set by hand
  EQFLAG_STYLE = 0x4,            // m_style set by hand
  EQFLAG_PART = 0x8,             // m_part set by hand
  EQFLAG_FONT = 0x10,            // own font name
  EQFLAG_FONT_SIZE = 0x20,       // own font size
  EQFLAG_FACE = 0x40,            // own face
  EQFLAG_COLOR = 0x80,           // m_color set by hand
  EQFLAG_ADDED = 0x100,          // its row not yet laid out with it
  EQFLAG_CALCED = 0x200,         // layout results valid
  EQFLAG_RECALC = 0x400,         // must be laid out again
  EQFLAG_DRAWN = 0x800,          // picture on screen still valid
  EQFLAG_ATTRIBUTE = 0x1000,
  EQFLAG_READER_MARKS = 0x1E000, // transient marks of the TeX dialect reader
  EQFLAG_FACE_SUPPRESSED = 0x20000,
  EQFLAG_MIN_ASCENT = 0x40000,
  EQFLAG_MIN_DESCENT = 0x80000,
  EQFLAG_UNDERLINE4 = 0x100000,
  EQFLAG_UNDERLINE8 = 0x200000,
  EQFLAG_BACK_COLOR = 0x400000,  // m_back_color given by an attribute list
};

// The largest own font size (EQFLAG_FONT_SIZE) in points: what the font
// size dialog takes; a larger size from outside text is held to it, so that
// the layout's 16-bit sizes and coordinates hold at every view scale.
inline constexpr float kLargestFontSize = 127.99f;
// The largest size class of a document's size table, against the largest
// full size (kLargestFontSize): eight times it, 800 per cent.
inline constexpr float kLargestSizeClassFactor = 8;

// The layout state bits and their three states.
inline constexpr UInt32 kEqStateMask = 0x700;
inline constexpr UInt32 kEqStateNew = 0x500;
inline constexpr UInt32 kEqStateRecalc = 0x400;
inline constexpr UInt32 kEqStateCalced = 0x200;
// Attribute bits that keep the automatic math style off a node, and the set
// the character-run writers use.
inline constexpr UInt32 kEqMathStyleAttributeMask = 0x30107E;
inline constexpr UInt32 kEqCharRunAttributeMask = 0x3010FE;
