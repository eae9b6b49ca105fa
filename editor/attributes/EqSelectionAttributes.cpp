// The character attributes of the selection, one family each: a setter of
// one node (which first sets the node's children), a setter over the
// selection, and a getter of the value every selected node shares.
#include <optional>

#include "editor/core/CEqEdit.h"
#include "editor/caret/EqSelectionWalk.h"
#include "layout/CEqnLayout.h"
#include "model/EqSymbolTable.h"

namespace {

// Laid out and drawn again.
void mark(CEq* node) {
  node->m_flags &= ~UInt32(EQFLAG_CALCED | EQFLAG_DRAWN);
  node->m_flags |= EQFLAG_RECALC;
}

// The nodes that carry character attributes of their own.
bool is_leaf(const CEq* node) { return node->m_type >= EQTYPE_CHAR && node->m_type <= EQTYPE_INTEGRAL; }

// The nodes a point size is given to: the leaves, and the boxes and
// templates around them, so that a template's gaps and strokes grow with
// what it holds.
bool takes_point_size(const CEq* node) { return node->m_type >= EQTYPE_BOX && node->m_type <= EQTYPE_INTEGRAL; }

bool is_onebyte(const CEq* node) { return node->m_type == EQTYPE_CHAR && node->m_subtype == EQCHAR_ONEBYTE; }

// Stretchy symbols, large operators, wide symbols and integrals: their face
// is bold or plain.
bool keeps_bold_only(const CEq* node) { return node->m_type >= EQTYPE_VARIABLE && node->m_type <= EQTYPE_INTEGRAL; }

// The letter tests of the C locale, whatever the user's.
bool is_capital(SInt32 c) { return c >= 'A' && c <= 'Z'; }
bool is_letter(SInt32 c) { return is_capital(c) || (c >= 'a' && c <= 'z'); }

// The styles whose fonts hold only some characters.
bool takes_style(const CEq* node, EQSTYLE style) {
  if (style == EQSTYLE(34)) return is_capital(node->m_value);
  if (style == EQSTYLE(33)) return is_letter(node->m_value);
  return true;
}

// Struts, alignment marks and spaces show no colour.
bool takes_colour(const CEq* node) {
  switch (node->m_type) {
    case EQTYPE_MATHSTRUCT:
    case EQTYPE_ALIGN:
    case EQTYPE_SPACE:
    case EQTYPE_MATHSTRUCT_ASCENT:
    case EQTYPE_MATHSTRUCT_DESCENT:
    case EQTYPE_MATHSTRUCT_H: return false;
    default: return true;
  }
}

void colour(CEq* node, unsigned id) {
  node->m_color = id;
  node->m_flags |= EQFLAG_COLOR;
  mark(node);
}

template <class Set>
void for_each_child(CEq* node, Set&& set) {
  for (CEq* child = node->m_child; child != nullptr; child = child->m_next) set(child);
}

// The value every selected top-level node gives; false when they differ,
// when a node does not qualify, or when there is none. first (when given)
// takes the first node's value.
template <class T, class Qualifies, class Value>
bool common_value(const CEqEdit& edit, Qualifies&& qualifies, Value&& value, T& out, std::optional<T>* first = nullptr) {
  std::optional<T> common;
  bool mixed = false;
  ed_for_each_selected_node(edit, [&](CEq* node) {
    if (mixed) return;
    if (!qualifies(node)) {
      mixed = true;
      return;
    }
    const T v = value(node);
    if (!common) {
      common = v;
      if (first != nullptr) *first = v;
    } else if (!(*common == v)) {
      mixed = true;
    }
  });
  if (mixed || !common) return false;
  out = *common;
  return true;
}

bool any_node(const CEq*) { return true; }

}  // namespace

// ---- The walk of the setters ----

void CEqEdit::ed_restyle(CEq* box) {
  eq_check_all_math_style(box);
  eq_set_all_flag(box, EQFLAG_CALCED | EQFLAG_DRAWN, 0);
}

void CEqEdit::set_over_selection(const std::function<void(CEq*)>& set, const std::function<void(CEq*)>& upper_line) {
  const SelectionShape s = ed_selection_shape(*this);
  CEqnLayout layout(*this);
  switch (s.kind) {
    case SelectionShape::kPart:
    case SelectionShape::kWholeBox:
      layout.set_recalc_flag(s.box);
      set(s.kind == SelectionShape::kPart ? s.first : s.box);
      break;
    case SelectionShape::kRun:
      ed_for_each_node_of(s, set);
      ed_restyle(s.box);
      layout.set_recalc_flag(s.box);
      break;
    case SelectionShape::kLines:
      if (upper_line) upper_line(s.upper);
      ed_for_each_line_piece(s, set);
      ed_restyle(s.box);
      layout.set_recalc_flag(s.box);
      break;
    case SelectionShape::kNone: break;
  }
}

// ---- Font name ----

void CEqEdit::ed_set_style_font_name(CEq* node, HString& name) {
  if (node == nullptr || name.is_empty()) return;
  for_each_child(node, [&](CEq* child) { ed_set_style_font_name(child, name); });
  if (node->m_type == EQTYPE_CHAR) {
    const bool symbol = node->m_subtype == EQCHAR_SYMBOL;
    const bool sign = node->m_value == kSymbolPlus || node->m_value == kSymbolMinus || node->m_value == kSymbolEqual;
    if (!symbol || sign) {
      node->m_char_info.m_name = name;
      node->m_flags |= EQFLAG_FONT;
      if (node->m_subtype != EQCHAR_TWOBYTE) {
        node->m_style = EQSTYLE(0);
        node->m_flags &= ~UInt32(EQFLAG_STYLE);
      }
    }
  }
  mark(node);
}

void CEqEdit::ed_block_set_style_font_name(HString& name) {
  if (name.is_empty()) return;
  set_over_selection([&](CEq* node) { ed_set_style_font_name(node, name); });
}

bool CEqEdit::ed_block_get_style_font_name(HString& out) {
  struct Name {
    HString text;
    bool operator==(const Name& o) const { return text.compare(o.text) == 0; }
  };
  Name common;
  if (!common_value<Name>(*this, is_leaf, [this](CEq* n) { return Name{eq_get_font_name(n)}; }, common)) return false;
  out = common.text;
  return true;
}

// ---- Face ----

void CEqEdit::ed_set_style_font_face(CEq* node, short face, short on) {
  if (node == nullptr) return;
  for_each_child(node, [&](CEq* child) { ed_set_style_font_face(child, face, on); });
  if (!is_leaf(node)) {
    mark(node);
    return;
  }
  const short effective = keeps_bold_only(node) ? short(face & 1) : face;
  SInt16 result = 0;
  if (face != 0) {
    // A style this node cannot show (italic on a large operator) leaves
    // its face as it is; only Plain clears it.
    if (effective == 0) return;
    const SInt16 current = eq_get_font_face(node);
    result = on != 0 ? SInt16(current | effective) : SInt16(current & ~effective);
    if (result & 0x80) result |= 1;
  }
  node->m_char_info.m_face = result;
  node->m_flags |= EQFLAG_FACE;
  mark(node);
}

void CEqEdit::ed_block_set_style_font_face(short face, short on) {
  set_over_selection([&](CEq* node) { ed_set_style_font_face(node, face, on); });
}

bool CEqEdit::ed_block_get_style_font_face(short& out) {
  return common_value<short>(*this, is_leaf, [this](CEq* n) { return short(eq_get_font_face(n)); }, out);
}

// ---- Point size ----

void CEqEdit::ed_set_style_font_size(CEq* node, float size, bool relative) {
  if (node == nullptr || size == 0) return;
  for_each_child(node, [&](CEq* child) { ed_set_style_font_size(child, size, relative); });
  if (takes_point_size(node)) {
    float& own = node->m_char_info.m_size;
    if (relative) {
      float base = eq_get_font_size(node);
      if (!(base > 0)) base = own;
      own = base + size > 0 ? base + size : base;
    } else if (size > 0) {
      own = size;
    }
    node->m_flags |= EQFLAG_FONT_SIZE;
    node->m_flags &= ~UInt32(EQFLAG_SIZE);
  }
  mark(node);
}

void CEqEdit::ed_block_set_style_font_size(float size, bool relative) {
  if (size == 0) return;
  set_over_selection([&](CEq* node) { ed_set_style_font_size(node, size, relative); });
}

bool CEqEdit::ed_block_get_style_font_size(float& out) {
  std::optional<float> first;
  if (common_value<float>(*this, is_leaf, [this](CEq* n) { return eq_get_font_size(n); }, out, &first)) return true;
  if (first) out = *first;
  return false;
}

// ---- Style class ----

void CEqEdit::ed_set_style(CEq* node, EQSTYLE style) {
  if (node == nullptr) return;
  for_each_child(node, [&](CEq* child) { ed_set_style(child, style); });
  if (is_onebyte(node)) {
    if (!takes_style(node, style)) return;
    node->m_style = style;
    node->m_flags |= EQFLAG_STYLE;
    node->m_flags &= ~UInt32(EQFLAG_FONT | EQFLAG_FACE);
    node->m_char_info.m_name.empty();
    node->m_char_info.m_face = 0;
  }
  mark(node);
}

void CEqEdit::ed_block_set_style(EQSTYLE style) {
  set_over_selection([&](CEq* node) { ed_set_style(node, style); });
}

bool CEqEdit::ed_block_get_style(EQSTYLE& out) {
  return common_value<EQSTYLE>(*this, is_leaf, [](CEq* n) { return n->m_style; }, out);
}

// ---- Size class ----

void CEqEdit::ed_set_size(CEq* node, EQSIZE size) {
  if (node == nullptr) return;
  for_each_child(node, [&](CEq* child) { ed_set_size(child, size); });
  node->m_size = size;
  node->m_flags |= EQFLAG_SIZE;
  node->m_flags &= ~UInt32(EQFLAG_FONT_SIZE);
  mark(node);
}

void CEqEdit::ed_block_set_size(EQSIZE size) {
  set_over_selection([&](CEq* node) { ed_set_size(node, size); });
}

bool CEqEdit::ed_block_get_size(EQSIZE& out) {
  return common_value<EQSIZE>(*this, any_node, [](CEq* n) { return n->m_size; }, out);
}

// ---- Colour ----

void CEqEdit::ed_set_color(CEq* node, unsigned id) {
  if (node == nullptr) return;
  for_each_child(node, [&](CEq* child) { ed_set_color(child, id); });
  if (node->m_type == EQTYPE_CHAR)
    for (CEq* a = node->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) colour(a, id);
  if (node->m_type == EQTYPE_TEMPLATE && node->m_subtype == EQTEMP_MATRIX && node->FindMatrixInfo() != nullptr) {
    CEqMatrixRecord& m = *node->GetMatrixInfo();
    for (SInt32 i = 0; i < m.m_rows && i < CEqMatrixRecord::kMaxRules; ++i)
      if (CEq* rule = m.HRule(i)->rule()) colour(rule, id);
    for (SInt32 i = 0; i < m.m_columns && i < CEqMatrixRecord::kMaxRules; ++i)
      if (CEq* rule = m.VRule(i)->rule()) colour(rule, id);
  }
  if (takes_colour(node)) colour(node, id);
  mark(node);
}

void CEqEdit::ed_block_set_color(unsigned id) {
  // The upper line of a range across lines takes the colour itself, so
  // that what is typed at its start has it.
  set_over_selection([&](CEq* node) { ed_set_color(node, id); }, [&](CEq* line) { colour(line, id); });
}

bool CEqEdit::ed_block_get_color(unsigned& out) {
  return common_value<unsigned>(*this, any_node, [](CEq* n) { return unsigned(n->m_color); }, out);
}

// ---- Default style ----

void CEqEdit::ed_block_set_default_style() {
  const SelectionShape s = ed_selection_shape(*this);
  CEqnLayout layout(*this);
  auto size_of = [](const CEq* node) { return node != nullptr ? node->m_size : EQSIZE_FULL; };
  switch (s.kind) {
    case SelectionShape::kPart:
      layout.set_recalc_flag(s.box);
      set_default(size_of(s.box->m_parent), s.first);
      break;
    case SelectionShape::kWholeBox:
      layout.set_recalc_flag(s.box);
      set_default(size_of(s.box->m_parent), s.box);
      break;
    case SelectionShape::kRun: {
      const EQSIZE size = s.box->m_size;
      ed_for_each_node_of(s, [&](CEq* node) { set_default(size, node); });
      ed_restyle(s.box);
      layout.set_recalc_flag(s.box);
      break;
    }
    case SelectionShape::kLines: {
      const EQSIZE size = s.box->m_size;
      ed_for_each_line_piece(s, [&](CEq* node) { set_default(size, node); });
      eq_check_all_math_style(s.upper);
      eq_check_all_math_style(s.lower);
      ed_restyle(s.box);
      layout.set_recalc_flag(s.box);
      break;
    }
    case SelectionShape::kNone: break;
  }
}
