/*
 * Turns the place of the caret or selection into five lines of text. describe picks one node
 * through described_node and then takes one of three paths by its type: a character-like node
 * fills all the lines (font, size, point size, character, context), a space fills the third and
 * perhaps the last, and anything else is told from the caret's box. Lines that do not apply stay
 * empty. The code keeps no state of its own and reads everything from the editor, its nodes and
 * the symbol and name tables.
 */
#include "app/window/CurrentCharacterInfo.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "editor/core/CEqEdit.h"
#include "foundation/HString.h"
#include "model/EqNames.h"
#include "model/EqSymbolTable.h"
#include "model/OpenTypeFontNames.h"
#include "platform/fonts/Fonts.h"

namespace charinfo {

namespace {

std::string format(const char* pattern, ...) DZ_PRINTF_FORMAT(1, 2);
std::string format(const char* pattern, ...) {
  char text[1024];
  va_list args;
  va_start(args, pattern);
  // vsnprintf returns the length the full text would have had, or a negative number on failure.
  // The clamp below turns 1500 into 1023, the characters really in the buffer, and a failure into
  // an empty string.
  const int n = std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  // A '%c' of 0 is a character of the line like any other.
  return std::string(text, size_t(std::clamp(n, 0, int(sizeof text) - 1)));
}

std::string decimal(float x, unsigned decimals, bool plus = false) {
  char text[64];
  float2str(x, decimals, text, plus);
  return text;
}

// Accepts null, so callers can pass a parent unchecked; the two tests below do not.
bool is_template(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_TEMPLATE; }
// Relies on the order of the type constants: everything from EQTYPE_NONE up to and including
// EQTYPE_MULTIBOX counts.
bool is_equation_box(const CEq* n) { return n->m_type >= EQTYPE_NONE && n->m_type <= EQTYPE_MULTIBOX; }
bool is_character_like(const CEq* n) {
  switch (n->m_type) {
    case EQTYPE_CHAR: case EQTYPE_ACCENT: case EQTYPE_VARIABLE: case EQTYPE_LARGEOP: case EQTYPE_INTEGRAL: return true;
    default: return false;
  }
}

// Null for an index outside the table; the callers then leave their line empty.
const SYMBOL_TABLE* symbol_entry(SInt32 index) {
  return index >= 0 && UInt32(index) < kEqSymbolCount ? &CEqn::m_EqSymbolTbl[index] : nullptr;
}

// Face suffixes by the face after the OpenType expansion.
const char* face_suffix(SInt16 face) {
  // 129 and 131 are the bold faces 1 and 3 with 128 added; 128 or 130 would read as unknown.
  switch (face) {
    case 0: return "";
    case 1: return ", Bold";
    case 2: return ", Italic";
    case 3: return ", Bold Italic";
    case 129: return ", ExtraBold";
    case 131: return ", ExtraBold Italic";
    default: return ", Unknown";
  }
}

std::string font_line(CEqEdit& edit, CEq* node) {
  HString family = edit.eq_get_font_name(node);
  SInt16 face = edit.eq_get_font_face(node);
  unsigned char pascal[256] = {}, full[256] = {};
  family.to_pascal(pascal);
  std::string name(family.view());
  // The full name replaces the family name only when the expansion succeeds. It is a Pascal
  // string, with its length in full[0] and its text from full[1]. The suffix and the font kind
  // must be worked out after this call, as face_suffix expects the expanded face.
  if (Expand_OTF_FamilyAndStyle_Into_Fullname(pascal, face, full)) name.assign(reinterpret_cast<char*>(full + 1), full[0]);
  std::string line = name + face_suffix(face);
  // Read even when isOpenTypeFont answers no, to tell the remaining kinds apart; a kind that
  // matches none adds nothing to the line.
  unsigned long kind = 0;
  if (isOpenTypeFont(family, face, &kind)) return line + (kind == kFMFormatTrueType ? "  (TrueType)" : "  (OpenType)");
  if (kind == kFMFormatType1 || kind == FourCC("typ1")) return line + "  (PostScript Type 1)";
  if (kind == FourCC("ttcf")) return line + "  (TrueType)";  // a collection
  return line;
}

std::string size_line(CEqEdit& edit, CEq* node) {
  const SInt32 size = node->m_size;
  std::string line = eq_size_name(size);
  // A size outside the table has no entry to read, so its line carries the name alone.
  if (size >= 0 && size < kSizeTableCount) {
    const HUnit& entry = edit.m_size[size];
    // Room for three characters and the closing zero.
    char unit[4] = {};
    entry.get_unit_string(unit);
    const std::string value = decimal(entry.value(), 2);
    line = entry.unit() == HUnit::kPercent ? format("%s (%s%s of Full size)", line.c_str(), value.c_str(), unit)
                                           : format("%s (%s %s)", line.c_str(), value.c_str(), unit);
  }
  char style[64];
  // The subtype means a symbol only on a character node. On other types it holds something else,
  // such as a large operator's index in the symbol table, so the type is tested first.
  eq_style_name(node->m_style, node->m_type == EQTYPE_CHAR && node->m_subtype == EQCHAR_SYMBOL, style, sizeof style);
  return format("%s  /  %s ", line.c_str(), style);
}

// The frame's height comes before its width, and abs makes the order of the edges irrelevant: top
// -12 and bottom 4 give 16.
std::string point_size_line(CEqEdit& edit, CEq* node) {
  const float points = edit.eq_get_font_size(node);
  return format("%s pt  (View size: %s pt, Bound H x W: %d x %d pt)", decimal(points, 2).c_str(),
                decimal(edit.eq_get_view_size(points), 2).c_str(), int(std::abs(node->m_frame.bottom - node->m_frame.top)),
                int(std::abs(node->m_frame.right - node->m_frame.left)));
}

// Stretchy kinds drawn from glyphs of the program's fonts; the others are drawn as lines.
bool is_glyph_stretchy(SInt32 kind) {
  // For example, 8 and 11 are glyphs while 9 and 10 between them are lines.
  return (kind >= 1 && kind <= 8) || (kind >= 11 && kind <= 20) || kind == 33 || kind == 34 ||
         (kind >= 39 && kind <= 44) || kind == 81;
}

// What identifies the character depends on the type: variables, large operators and integrals are
// looked up by subtype. For characters and accents the subtype tells the kind of code, and m_value
// holds the code itself.
std::string character_line(const CEq* node) {
  const int value = int(node->m_value);
  switch (node->m_type) {
    case EQTYPE_VARIABLE: {
      const SInt32 kind = node->m_subtype;
      // Guards the name table below against an index outside it.
      if (kind < 0 || kind > EQVARIABLE_DIAMONDLINE) return "Variable symbol or Direct drawing (Unknown name)";
      return format(is_glyph_stretchy(kind) ? "%s (Variable symbol)" : "%s (Direct drawing)", g_VariableNameTable[kind]);
    }
    case EQTYPE_LARGEOP: {
      const SYMBOL_TABLE* entry = symbol_entry(node->m_subtype);
      if (!entry) return {};
      return format("'%c' (Code in the above font: 0x%0X,  Symbol Name: %s)", entry->glyph, entry->glyph, entry->name);
    }
    case EQTYPE_INTEGRAL: {
      const SYMBOL_TABLE* entry = symbol_entry(node->m_subtype);
      if (!entry) return {};
      return format("'%c' (Code in the above font: 0x%0X,  Symbol Name: Inegral)", entry->glyph, entry->glyph);
    }
    default: break;
  }
  switch (node->m_subtype) {
    case EQCHAR_SYMBOL: {
      const SYMBOL_TABLE* entry = symbol_entry(value);
      if (!entry) return {};
      // Greek is decided by the symbol's index, not by the glyph code that the line prints.
      const bool greek = CEqn::m_LGreek_Tbl.Contains(UInt32(value)) || CEqn::m_UGreek_Tbl.Contains(UInt32(value));
      return format(greek ? "'%c'  (Greek : ASCII: %d, Hexa: 0x%0X, Symbol Name: %s)"
                          : "'%c'  (Symbol :  ASCII: %d, Hexa: 0x%0X, Symbol Name: %s)",
                    entry->glyph, entry->glyph, entry->glyph, entry->name);
    }
    case EQCHAR_TWOBYTE:
      // The high byte is printed first: 0x8140 gives the bytes 0x81 and 0x40 between the quotes
      // and 0x8140 as the number.
      return format("'%c%c'  (Two Byte :  Hexa: 0x%0X)", (value >> 8) & 0xFF, value & 0xFF, unsigned(value));
    // The value 0x41 reads 'A', ASCII 65, Hexa 0x41. For a value above 255 the quotes hold just
    // the low byte, while the numbers show all of it.
    case EQCHAR_ONEBYTE: return format("'%c'  (Character :  ASCII: %d, Hexa: 0x%0X)", value & 0xFF, value, unsigned(value));
    default: return format("'%c'  (Unknown :  ASCII: %d, Hexa: 0x%0X)", value & 0xFF, value, unsigned(value));
  }
}

// The context line of a character-like node: the template of its box, or
// what kind of box holds it.
std::string character_context(const CEq* node) {
  const CEq* parent = node->m_parent;
  const CEq* grand = parent != nullptr ? parent->m_parent : nullptr;
  // Templates are looked for first: above the node's box, then directly above the node, then
  // through a multibox. The multibox test must precede the equation box test, which would accept a
  // multibox too.
  if (is_template(grand)) return template_line(grand);
  if (is_template(parent)) return template_line(parent);
  if (grand != nullptr && grand->m_type == EQTYPE_MULTIBOX && is_template(grand->m_parent))
    return template_line(grand->m_parent);
  // Reached only when none of the places tested above holds a template.
  if (node->m_type == EQTYPE_ACCENT) return "Character";
  if (parent != nullptr && (grand == nullptr || is_equation_box(grand))) return "Equation Box";
  if (grand != nullptr && grand->m_type == EQTYPE_ROWBOX) return "Matrix Box";
  return {};
}

Lines space_lines(CEqEdit& edit, const CEq* node) {
  const CEq* box = node->m_parent;
  const float full = edit.eq_get_size_full();
  // The size comes from the box that holds the space, not from the space node, and is worked out
  // against the full size. A space without a box is measured at the full size.
  const float size = box != nullptr ? edit.eq_get_value(edit.eq_get_size_unit(box->m_size), full) : full;
  const char code = char(SInt8(node->m_subtype));
  // Measured at the view size, so the width shown changes with the view scale.
  const float width = edit.eq_get_space_width(code, edit.eq_get_view_size(size));
  const CEq* grand = box != nullptr ? box->m_parent : nullptr;
  Lines lines;
  lines[2] = format("%s  (View Rate Width: %s pt)", eq_space_name(code), decimal(width, 2).c_str());
  if (is_template(grand)) lines[4] = template_line(grand);
  return lines;
}

// A box or template at the caret, or no node: the caret's box tells.
Lines box_lines(const CEqEdit& edit, bool noNode) {
  Lines lines;
  const CEq* box = edit.m_Caret.box;
  // Without a caret box all five lines stay empty, which clears whatever was shown before.
  if (box == nullptr) return lines;
  const CEq* parent = box->m_parent;
  if (is_template(parent)) {
    lines[4] = template_line(parent);
    lines[2] = "(Alt-click on a Template symbol to select it)";  // Alt is the desktop's Option
  } else if (noNode && parent != nullptr && parent->m_type == EQTYPE_MULTIBOX && is_template(parent->m_parent)) {
    lines[4] = template_line(parent->m_parent);
  } else if (parent == nullptr || is_equation_box(parent)) {
    lines[4] = "Equation Box";
  } else if (parent->m_type == EQTYPE_ROWBOX) {
    lines[4] = "Matrix Box";
  }
  return lines;
}

}  // namespace

// The template is used without a null check; the callers here test it with is_template first. At
// level 0 the name stands alone. At level 2, kind 45 is labelled with a width level and kind 5
// with a height level, and a positive level asks for a plus sign.
std::string template_line(const CEq* tmpl) {
  std::string line = eq_template_name(tmpl->m_subtype);
  const SInt16 level = tmpl->GetTemplateOption();
  if (level == 0) return line;
  const SInt32 kind = tmpl->m_subtype;
  const bool width = kind == 3 || kind == 4 || kind == 45 || kind == 46;
  return line + (width ? " (Width Level: " : " (Height Level: ") + decimal(level, 1, level > 0) + ")";
}

CEq* described_node(const CEqEdit& edit) {
  // Without a selection, a caret that has no node stands for the first child of its box; the
  // result is null when the box is empty or missing.
  if (edit.m_Selection.active == 0) return edit.m_Caret.node != nullptr ? edit.m_Caret.node : (edit.m_Caret.box ? edit.m_Caret.box->m_child : nullptr);
  CEq* end = edit.m_Selection.end.node;
  if (edit.m_Selection.start.node == end) return end;
  const bool oneBox = edit.m_Selection.start.box == edit.m_Selection.end.box;
  // Positions in one box compare by node, those in different boxes by box.
  const bool endLater = oneBox ? edit.m_Selection.start.nodeIndex < edit.m_Selection.end.nodeIndex
                               : edit.m_Selection.start.boxIndex < edit.m_Selection.end.boxIndex;
  // Suppose a box holds A, B and C. A selection that starts at A and ends at C describes C; one
  // that starts at C and ends at A describes B, the node after its end.
  if (endLater) {
    if (end != nullptr) return end;
    return oneBox || edit.m_Selection.end.box == nullptr ? nullptr : edit.m_Selection.end.box->m_child;
  }
  // In a backward selection a null end node stands before the first child, so that child is
  // described. The result may be null when nothing follows, which describe accepts.
  if (end != nullptr) return end->m_next;
  const CEq* box = oneBox ? edit.m_Selection.start.box : edit.m_Selection.end.box;
  return box != nullptr ? box->m_child : nullptr;
}

Lines describe(CEqEdit& edit) {
  CEq* node = described_node(edit);
  Lines lines;
  if (node == nullptr) {
    lines = box_lines(edit, true);
  } else if (node->m_type == EQTYPE_SPACE) {
    lines = space_lines(edit, node);
  } else if (is_character_like(node)) {
    // The order of this list is the order of the panes that show it.
    lines = {font_line(edit, node), size_line(edit, node), point_size_line(edit, node), character_line(node),
             character_context(node)};
  } else {
    lines = box_lines(edit, false);
  }
  // The cut is by bytes and comes last, so it covers every path above, and callers can rely on the
  // limit when they copy a line into a fixed buffer.
  for (std::string& line : lines)
    if (line.size() > kMaxLine) line.resize(kMaxLine);
  return lines;
}

}  // namespace charinfo
