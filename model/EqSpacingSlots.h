// Names for the entries of a document's spacing table (146 lengths and
// switches) and gap table (11 x 11 space codes and a row of settings), so
// that the code reads the quantity it means. The numbers are the places in
// the tables as KVF text and the preferences store them and never change.
// Values are per cent of the current font size unless their unit says
// otherwise.
#pragma once

#include "platform/base/MacTypes.h"

enum class Sp : UInt8 {
  kFenceOverhang = 0,                 // how far the ends of a fence reach past its content's ink
  kFenceGap = 1,                      // side gap between a fence and its content
  kLineFenceGap = 2,                  // side gap beside a line fence and both sides of a middle bar
  kFenceLineThickness = 3,            // pen width of fences, line fences, angles and drawn brackets
  kNumeratorGap = 4,                  // numerator baseline down to the bar's top; quotient gap of divisions
  kDenominatorGap = 5,                // bar down to the denominator's baseline; dividend gap of divisions
  kFractionBarOverhang = 6,           // the bar's reach past the wider part, each side
  kFractionLineThickness = 7,         // fraction and division rules; line rules at full sizes
  kNestedFractionLineThickness = 8,   // rules of script-sized and nested fractions and of script-sized lines
  kSlashFractionGap = 9,              // gap between a slash and the parts of a diagonal or slash fraction
  kOverLimitBaselineGap = 10,         // least distance from an over limit's baseline to the base's
  kUnderLimitBaselineGap = 11,        // least distance from the base's baseline to an under limit's
  kLimitInkGap = 12,                  // least ink clearance between a stacked limit and its base
  kSuperscriptRise = 13,              // superscript baseline above the base's
  kSubscriptDrop = 14,                // subscript baseline below the base's
  kSuperscriptLeadSpace = 15,         // space before a superscript after a character
  kSuperscriptTrailSpace = 16,        // space after a superscript
  kMatrixRowBaselineSkip = 17,        // least baseline distance between matrix rows
  kMatrixColumnGap = 18,              // space between matrix columns
  kMatrixRuleThickness = 19,          // matrix rule thickness
  kMatrixHRuleOverhang = 20,          // a horizontal rule's reach past the outer columns
  kMatrixVRuleOverhang = 21,          // a vertical rule's reach past the outer rows
  kRadicalMinAscent = 22,             // least distance from the bar's underside to the sign's baseline
  kRadicalMinDescent = 23,            // least depth of the sign below the baseline
  kRadicalIndexRaise = 24,            // the index's raise above the crook
  kRadicalIndexGap = 25,              // horizontal gap between the index and the crook
  kRadicalContentGap = 26,            // gap between the hook and the radicand
  kRadicalBarOverhang = 27,           // the bar's reach past the radicand
  kRadicalBarThickness = 28,          // radical bar thickness
  kRadicalBarClearance = 29,          // from the radicand's ink top to the bar
  kOpOverLimitGap = 30,               // over limit's baseline to the operator's ink top
  kOpUnderLimitGap = 31,              // operator's ink bottom to the under limit's baseline
  kOperatorBodyGap = 32,              // operator column to operand
  kOverBarBaselineGap = 33,           // over bar, brace or wide accent baseline to the content's
  kUnderBarBaselineGap = 34,          // content baseline to an under decoration's
  kHorizontalBarThickness = 35,       // under and over bars and horizontal braces
  kOverDecorationInkGap = 36,         // least gap from an over bar, arrow or wide accent to the content's ink
  kUpperAccentMinRaise = 37,          // lowest bottom of an upper accent above the baseline
  kUnused38 = 38,                     // not read
  kSideAccentRaise = 39,              // bottom of left and right accents above the baseline
  kUpperAccentGap = 40,               // gap between an upper accent and the character's ink
  kFrameMinAscent = 41,               // an enclosure's top at least this far above the content's baseline
  kFrameMinDescent = 42,              // an enclosure's bottom at least this far below it
  kFrameSideMargin = 43,              // side margin of plain enclosures
  kFramePadding = 44,                 // vertical gap between content and frame line
  kFrameLineThickness = 45,           // enclosure line thickness
  kNegationOverhangTop = 46,          // a negation stroke's reach above the box
  kStrikeLineThickness = 47,          // negation strokes and line accents
  kOverArrowBaselineGap = 48,         // over arrow's baseline down to the box's
  kUnderArrowBaselineGap = 49,        // box baseline down to an under arrow's
  kLongArrowUpperBoxDescent = 50,     // least room below the upper box of a long arrow
  kLongArrowLowerBoxAscent = 51,      // least ascent of the box under a long arrow
  kUnused52 = 52,                     // not read
  kUnused53 = 53,                     // not read
  kUnused54 = 54,                     // not read
  kLineSpacing = 55,                  // baseline step of a multi-line box at full sizes
  kScriptLineSpacing = 56,            // the same at script sizes
  kBBoxMarginLeft = 57,               // exported bounding box, left margin
  kBBoxMarginRight = 58,              // right margin
  kBBoxMarginTop = 59,                // top margin
  kBBoxMarginBottom = 60,             // bottom margin
  kLineFenceOverhang = 61,            // end clearance of line fences, angles and stretchy integrals
  kSubscriptLeadSpace = 62,           // space before a subscript after a character
  kSubscriptTrailSpace = 63,          // space after a subscript
  kLongArrowOverhang = 64,            // a long arrow's reach past the wider box, each side
  kMinLineGap = 65,                   // least space between the lines of a multi-line box
  kScriptMinLineGap = 66,             // the same at script sizes
  kVerticalGlyphMaxHeight = 67,       // tallest single-glyph fence before pieces are used
  kHorizontalGlyphMaxWidth = 68,      // widest single-glyph brace before pieces are used
  kIntegralGlyphMaxHeight = 69,       // the same for integrals (0: the largest variant)
  kMinArrowLength = 70,               // least length of over, under and centre arrows
  kMinHorizontalBarLength = 71,       // least length of bars and braces
  kArrowHeadOverhang = 72,            // an arrow's reach past the box at its head
  kHorizontalBarOverhangLeft = 73,    // a bar's reach past the content on the left
  kRadicalStemWidth = 74,             // width of the radical's thick down-stroke
  kRadicalMinContentWidth = 75,       // least radicand width
  kRadicalTickHeight = 76,            // where the crook starts, a share of the sign's height
  kRadicalTickRise = 77,              // the tick's rise, a share of the sign's height
  kRadicalTickPeakX = 78,             // first horizontal step of the hook
  kRadicalBottomVertexX = 79,         // second step
  kRadicalTopVertexX = 80,            // third step
  kRadicalHookGrowth = 81,            // widening of the hook per extra height
  kRadicalMaxHookWidth = 82,          // widest hook
  kFenceMinContentWidth = 83,         // least content width inside fences
  kFenceHeightStep = 84,              // one step of a fence's height adjustment
  kRadicalTickWidth = 85,             // tick stroke width
  kArrowTailOverhang = 86,            // an arrow's reach past the box at its tail
  kSuperscriptFrameOffset = 87,       // superscript baseline from the frame top of a template base
  kSubscriptFrameOffset = 88,         // subscript baseline below the base's frame bottom
  kTemplateSuperscriptSpace = 89,     // space before a superscript after a template
  kTemplateSubscriptSpace = 90,       // space before a subscript after a template
  kScriptSnapTolerance = 91,          // tolerance between the baseline and frame rules of scripts
  kTuckMaxBodyHeight = 92,            // largest body ink that may tuck between limits
  kMatrixRowGap = 93,                 // least ink gap between matrix rows
  kRadicalScriptScale = 94,           // radical stroke scale at script sizes
  kFractionInkGap = 95,               // least ink gap between the parts of a fraction and its rule
  kMinBoxAscent = 96,                 // a box's minimum ascent (flag 0x40000)
  kMinBoxDescent = 97,                // a box's minimum descent (flag 0x80000)
  kEmDescentShare = 98,               // share of the em box below the baseline (default baseline, maths axis)
  kBoldBarThickening = 99,            // thickening of bold lines, per cent
  kRightAccentGap = 100,              // ink to a right accent, and between right accents
  kLeftAccentGap = 101,               // ink to a left accent
  kRightAccentSpace = 102,            // extra advance beside a right accent
  kLeftSuperscriptSpace = 103,        // left superscript to its base
  kLeftSubscriptSpace = 104,          // left subscript to its base
  kHorizontalBarOverhangRight = 105,  // a bar's reach past the content on the right
  kBarItalicExtension = 106,          // extra bar length over an italic last character
  kArrowItalicExtension = 107,        // extra arrow length over an italic last character
  kRightAccentTemplateGap = 108,      // base ink to the accent of a right-accent template
  kUpperAccentTemplateGap = 109,      // accent ink to the base of an upper-accent template
  kLeftAccentTemplateGap = 110,       // accent ink to the base of a left-accent template
  kSideAccentTemplateDrop = 111,      // base lowered by this share of the accent's height
  kOverprintInkLevel = 112,           // ink level from which EPS overprints (a plain number)
  kIntegralSubscriptKern = 113,       // subscript offset at an integral
  kContourRingWidth = 114,            // a contour ring's width, per cent of the integral's advance
  kFenceSuperscriptSpace = 115,       // space before a superscript after a closing fence
  kFenceSubscriptSpace = 116,         // the same for a subscript
  kMaxLineWidth = 117,                // the maximum-width guide line
  kSubSuperOverlap = 118,             // overlap of a superscript template after a subscript template
  kIntegralBodyGap = 119,             // integral column to operand
  kRadicalIndexRaiseGrowth = 120,     // extra index raise for tall radicands
  kRootMultiboxBaselineMode = 121,    // baseline choice of a top-level multi-line box (1-6)
  kFakeBoldShift = 122,               // horizontal shift of a fake bold face
  kUseGlyphBearings = 123,            // switch (exactly 1): rows start at the glyph's left bearing
  kUnderDecorationInkGap = 124,       // least gap from the content's ink to an under bar or arrow
  kNestedBarGap = 125,                // gap to a bar or arrow already inside
  kAngleDivisionLean = 126,           // slant width of an angle division
  kAngleDivisionMinHeight = 127,      // height allowance of an angle division
  kLineRuleOverhang = 128,            // overhang of line rules; widening of frames
  kIntegralRaise = 129,               // an integral sign's raise
  kExportBaselineOffset = 130,        // added to the exported baseline
  kNegationOverhangBottom = 131,      // a negation stroke's reach below the box
  kNegationOverhangSide = 132,        // a negation stroke's reach past each side
  kDrawBracketsAsLines = 133,         // switch (exactly 1): brackets, floors and ceilings drawn as lines
  kLineBracketArmLength = 134,        // arm length of drawn brackets
  kOvalFrameLineThickness = 135,      // line of oval frames
  kOvalFramePadding = 136,            // content gap of oval frames
  kBoxCornerRadiusX = 137,            // corner of rounded frames, across
  kBoxCornerRadiusY = 138,            // corner of rounded frames, down
  kShapedFrameSideMargin = 139,       // side margin of the other padded frames
  kExtraBoldBarThickening = 140,      // thickening of lines of a face with bit 0x80
  kContourLineThickness = 141,        // pen width of a contour ring
  kHorizontalBarLengthStep = 142,     // one step of a bar's or brace's length adjustment
  kInsideContentSpacing = 143,        // switch: bars and arrows count as content inside
  kCenterArrowRaise = 144,            // a centre arrow's baseline above the box's middle
  kUnused145 = 145,                   // not read
};

enum class Gap : UInt8 {
  kFunctionNameCode = 121,      // between a function-name character and its ordinary neighbour
  kFunctionNamePairCode = 122,  // between two function-name characters
  kNoAutoSpaceSize0 = 123,      // 123-130: 1 turns automatic spacing off at size class 0-7
  kOptions = 131,               // option bits below
};

// The place of a named entry in its table.
constexpr SInt32 slot_index(Sp slot) { return SInt32(slot); }
constexpr SInt32 slot_index(Gap slot) { return SInt32(slot); }

// Bits of the gap table's option byte.
enum : UInt8 {
  kGapNoFunctionNamesInScripts = 0x04,  // no function-name rules at size classes 1, 2 and 10
  kGapNoSpaceDigitComma = 0x08,         // a comma between digits gets no space
};
