// Automatic spacing: how far a row moves on after each child. The advance of
// a node is its own width, adjusted by the side bearings of characters, plus
// the space that the document's gap table gives between the spacing classes
// of the node and its neighbour, with the rules for unary signs, function
// names, digit separators, scripts, accents, width struts and templates whose
// visible content lies inside them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "layout/CEqnLayout.h"
#include "layout/EqTemplateSlots.h"
#include "model/EqTemplateKinds.h"

namespace {

SInt32 adv(const CEq* n) { return n->m_char_info.m_width; }
// The character rules add adv(a) - lb(a) + lb(b), which swaps the left bearing of a for that of
// its neighbour: an advance of 10 with bearings 1 and 2 gives 11 before the gap is added.
SInt32 lb(const CEq* n) { return n->m_char_info.m_lsb; }

// Null is accepted and gives false, so callers can pass m_prev straight in at the start of a row.
bool is_char(const CEq* n, SInt32 kind) { return n != nullptr && n->m_type == EQTYPE_CHAR && n->m_subtype == kind; }
bool is_template(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_TEMPLATE; }
SInt32 kind_of(const CEq* n) { return is_template(n) ? n->m_subtype : -1; }
bool ordinary_like(SInt32 c) { return c == EQPART_ORDINARY || c == EQPART_LETTER || c == EQPART_DIGIT; }
bool script_size(EQSIZE s) { return s == EQSIZE_SUBSCRIPT || s == EQSIZE_SUBSUBSCRIPT || s == EQSIZE_SUBSUBSUBSCRIPT; }
// A binary sign that follows one of these classes has no left operand, so the pair rules turn it
// into a unary one.
bool unary_maker(SInt32 c) { return c == EQPART_BINARY || c == EQPART_RELATION || c == EQPART_OPENING; }
bool in_function_style(const CEq* n) { return n->m_style == EQSTYLE_FUNCTION; }
bool has_accents(const CEq* n) { return n->m_type == EQTYPE_CHAR && n->GetAccentInfo()->first != nullptr; }
bool has_right_accent(const CEq* n) {
  return n->m_type == EQTYPE_CHAR && n->GetAccentInfo()->position[EQACCENT_RIGHT] != nullptr;
}
bool has_left_accent(const CEq* n) {
  return n->m_type == EQTYPE_CHAR && n->GetAccentInfo()->position[EQACCENT_LEFT] != nullptr;
}
bool is_plus_or_minus(const CEq* n) { return n->m_value == kSymbolMinus || n->m_value == kSymbolPlus; }

// The class override of a node, when it has one.
bool overridden(const CEq* n) { return (n->m_flags & EQFLAG_PART) != 0; }

// Class of a one-byte character. An override stored in the node wins over the table, here and in
// the two functions below.
SInt32 table_class(const CEq* n) {
  if (overridden(n)) return n->m_part;
  return CEqn::eqn_get_part_relation_tbl(UInt32(n->m_value));
}
SInt32 symbol_class(const CEq* n) {
  if (overridden(n)) return n->m_part;
  return CEqn::eqn_get_part_symbol_tbl(UInt32(n->m_value));
}
// side 0: the class a template shows to its left neighbour; 1: to its right.
SInt32 template_class(const CEq* n, int side) {
  // An overridden template shows the same class on both sides; otherwise the two sides can differ.
  // A subtype without a kind entry counts as ordinary.
  if (overridden(n)) return n->m_part;
  const TemplateKind* kind = eq_template_kind(n->m_subtype);
  if (kind == nullptr) return EQPART_ORDINARY;
  return side == 0 ? kind->left_class : kind->right_class;
}

bool kind_in(SInt32 k, std::initializer_list<SInt32> kinds) {
  return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}
// This is a range test, so the script kinds must stay contiguous in the enum. The switches on
// these kinds let their default branch take the one kind they do not name.
bool is_script_kind(SInt32 k) { return k >= EQTEMP_SUBSCRIPT_SUPERSCRIPT && k <= EQTEMP_LSUPERSCRIPT; }

// The widths measured in the running pass, by document, rate, code and size
// (a pass measures a few dozen).
struct MeasuredSpace {
  // The document, rate, code and size form the key. The rate is part of it so that a change of
  // rate during a pass cannot return a width measured at the old one.
  const CEqn* doc;
  SInt16 rate;
  char code;
  float size;
  float width;
};
// Both variables are per thread, so passes on different threads share nothing and need no lock.
thread_local std::vector<MeasuredSpace> t_measured;
thread_local int t_open_passes = 0;

}  // namespace

StSpaceWidths::StSpaceWidths() {
  // Passes may nest. Just the outermost one empties the list, so an inner pass goes on using the
  // widths its caller has measured.
  if (t_open_passes++ == 0) t_measured.clear();
}

StSpaceWidths::~StSpaceWidths() {
  if (--t_open_passes == 0) t_measured.clear();
}

float StSpaceWidths::of(CEqn& doc, char code, float size) {
  // Outside a pass nothing is stored, because no destructor would come to discard the entry and a
  // later call could read a stale width.
  if (t_open_passes == 0) return doc.eq_get_space_width(code, size);
  // Sizes are compared exactly. A size that differs in its last bit is simply measured again and
  // gets its own entry, which costs time but not correctness.
  for (const MeasuredSpace& m : t_measured)
    if (m.doc == &doc && m.rate == doc.m_view_rate && m.code == code && m.size == size) return m.width;
  const float width = doc.eq_get_space_width(code, size);
  t_measured.push_back({&doc, doc.m_view_rate, code, size, width});
  return width;
}

// The spacing context of one left node: its row's font size and the
// document's gap settings as they apply to it.
struct EqSpacing {
  CEqn& doc;
  CEq* a;
  EqLayoutSize v;  // of a's row
  float sf;        // full size, points

  EqSpacing(CEqn& d, CEq* left) : doc(d), a(left) {
    sf = doc.eq_get_size_full();
    // A node without a parent stands in for its own row, here and in row_size.
    v = doc.eq_get_layout_size(a->m_parent != nullptr ? a->m_parent : a);
  }
  EQSIZE row_size() const { return a->m_parent != nullptr ? a->m_parent->m_size : a->m_size; }
  // A setting scaled to the row and rounded to the nearest whole view unit, halves away from zero.
  SInt32 S(Sp slot) const { return SInt32(std::lround(doc.eq_get_view_value(doc.spacing(slot), v))); }
  // The width stays unrounded so that sp can scale it for a script row first and round once.
  float width(SInt32 code) const { return StSpaceWidths::of(doc, char(code), doc.eq_get_view_size(v.points)); }
  // A script row's spaces shrink once more by the row's share of the full
  // size; a row given a size of its own is a full-size row magnified, whose
  // share is whole.
  float script_shrunk(float w) const { return w * v.points / v.magnify / sf; }
  // The per-size switch of a size class; there is none past class 7, so
  // automatic space is on there.
  bool size_switch_on(EQSIZE size) const {
    // True means that automatic space is off for this size: code and function_code then answer 0.
    return doc.no_auto_space_at(size);
  }
  // The switch is looked up by the size of the node itself, while sp scales by the size of the
  // row.
  bool no_space() const { return size_switch_on(a->m_size); }
  UInt8 options() const { return doc.gap(Gap::kOptions); }
  // Function-name spacing is dropped only when the option bit is set and the left node has a
  // script size; at other sizes the bit has no effect.
  bool function_rules() const { return !((options() & kGapNoFunctionNamesInScripts) && script_size(a->m_size)); }
  SInt32 code(SInt32 left, SInt32 right) const {
    if (no_space()) return 0;
    // Letters and digits space as ordinary; a damaged class reads as ordinary.
    auto row = [](SInt32 c) { return c >= 0 && c <= EQPART_INNER ? c : 0; };
    // Both indices lie between 0 and EQPART_INNER here, whatever class an override has put into a
    // node, so the lookup stays inside the gap table.
    return doc.gap_code(row(left), row(right));
  }
  // The table byte is read as signed: a stored 255 is code -1.
  SInt32 function_code() const { return no_space() ? 0 : SInt32(SInt8(doc.gap(Gap::kFunctionNameCode))); }
  SInt32 wider(SInt32 c) const {
    // Codes are not ordered by width, so the measured widths are compared and not the numbers. On
    // a tie the pair's own code is kept.
    const SInt32 g = function_code();
    return width(g) > width(c) ? g : c;
  }
  // The space of a code, scaled to a script row.
  SInt32 sp(SInt32 c) const {
    // Rows of full or symbol size use the measured width as it is. In another row a width of 6 at
    // 7 points, magnification 1 and full size 12 becomes 6 * 7 / 12 = 3.5, which rounds to 4.
    const EQSIZE row = row_size();
    const float w = width(c);
    if (row != EQSIZE_FULL && row != EQSIZE_SYMBOL) return SInt32(std::lround(script_shrunk(w)));
    return SInt32(std::lround(w));
  }
};

namespace {

// The advance of a character after a horizontal width strut: the strut's
// frame width, whatever follows.
bool after_width_strut(const CEq* a, SInt32& advance) {
  // Only the node directly before counts. The callers test this before anything else, so after a
  // strut neither classes nor accents matter; on false, advance is left unset and must not be
  // read.
  if (a->m_prev != nullptr && a->m_prev->m_type == EQTYPE_MATHSTRUCT_H) {
    advance = template_slots::frame_width(a->m_prev);
    return true;
  }
  return false;
}

// Step 8: character to character, rule A (english on the left) or B.
SInt32 char_char(const EqSpacing& x, CEq* a, CEq* b, SInt32 code, bool rule_a) {
  const SInt32 sp = x.sp(code);
  // The blank already present between the two frames: what a leaves on its right plus what b
  // leaves on its left.
  SInt32 gap = template_slots::width_of(a) - a->m_frame.right + b->m_frame.left;
  // A positive space is a minimum and is not added to the blank, while a negative one is taken off
  // it. With a width of 10, a right frame edge of 9 and a left one of 1 the blank is 2: a space of
  // 3 gives 3, a space of 1 leaves 2, and -1 gives 1.
  gap = sp < 0 ? gap + sp : std::max(gap, sp);
  const SInt32 r = has_right_accent(a) ? x.S(Sp::kRightAccentSpace) : 0;
  // Under rule A a left accent on b settles the advance alone: the class space and any accents on
  // a are passed over.
  if (rule_a && has_left_accent(b)) return template_slots::width_of(a) + x.S(Sp::kRightAccentSpace);
  if (has_accents(a)) {
    // Here the frame fills the whole width of a and b starts at its own edge, so the plain formula
    // still holds and just the accent space is added. The returns below start from the full width
    // of a, because its bare advance would leave out what the accents add.
    if (template_slots::width_of(a) == template_slots::frame_width(a) && b->m_frame.left == 0)
      return r + gap + adv(a) - lb(a) + lb(b);
    if (rule_a) return r + sp + lb(b) + template_slots::width_of(a);
    // Under rule B two accented characters in a row get no class space, only the room for a right
    // accent.
    return has_accents(b) ? r + template_slots::width_of(a) : r + sp + template_slots::width_of(a) + lb(b);
  }
  return gap + adv(a) - lb(a) + lb(b);
}

// Class of a symbol on the left: binary is unary at the start of a row or
// after an operator, relation or opening.
SInt32 left_symbol_class(const CEq* a) {
  SInt32 c = symbol_class(a);
  if (c == EQPART_BINARY) {
    // The operator test looks at the direct neighbour, the start-of-row test at the nearest node
    // with width. In "=-x" the minus follows a relation and becomes unary; in "a-x" it stays
    // binary. A template before the sign is no operator, so the sign stays binary there too.
    const CEq* p = a->m_prev;
    bool after_operator = false;
    if (is_char(p, EQCHAR_ONEBYTE)) after_operator = unary_maker(table_class(p));
    if (is_char(p, EQCHAR_SYMBOL)) after_operator = unary_maker(symbol_class(p));
    if (a->GetPrevWithWidth() == nullptr || after_operator) c = EQPART_UNARY;
  }
  return c;
}
SInt32 left_english_class(const CEq* a) {
  SInt32 c = table_class(a);
  // Unlike a symbol, a one-byte sign on the left becomes unary only at the start of the row; a
  // preceding operator does not change it.
  if (c == EQPART_BINARY && a->GetPrevWithWidth() == nullptr) c = EQPART_UNARY;
  return c;
}
// A plus or minus that ends or begins a script row counts as ordinary.
bool lone_script_sign(const CEq* n, bool at_end) {
  // With at_end the sign must have nothing with width after it, otherwise nothing with width
  // before it.
  const CEq* neighbour = at_end ? n->GetNextWithWidth() : n->GetPrevWithWidth();
  return neighbour == nullptr && script_size(n->m_size) && is_plus_or_minus(n);
}

// The first / last node of a template's first slot box that takes width,
// when the box is a plain slot; null otherwise.
CEq* slot_box(CEqnLayout& layout, CEq* t) {
  CEq* box = layout.eq_get_first_box(t->m_child);
  // Boxes that sit in a multibox or a rowbox are refused, and the callers then fall back to the
  // ordinary class gap.
  if (box == nullptr || box->m_parent == nullptr) return nullptr;
  const EQTYPE p = box->m_parent->m_type;
  if (p == EQTYPE_MULTIBOX || p == EQTYPE_ROWBOX) return nullptr;
  return box;
}
CEq* first_visible(CEqnLayout& layout, CEq* t) {
  CEq* box = slot_box(layout, t);
  if (box == nullptr) return nullptr;
  // The node t itself is never returned: the caller would hand the same pair back to
  // __eq_fix_auto_space and recurse without end.
  for (CEq* n = box->m_child; n != nullptr; n = n->m_next)
    if (!eq_is_zero_width_type(n->m_type)) return n == t ? nullptr : n;
  return nullptr;
}
CEq* last_visible(CEqnLayout& layout, CEq* t) {
  CEq* box = slot_box(layout, t);
  if (box == nullptr) return nullptr;
  // The walk runs to the end of the box, since later zero-width nodes must not hide the last node
  // that takes width.
  CEq* found = nullptr;
  for (CEq* n = box->m_child; n != nullptr; n = n->m_next)
    if (!eq_is_zero_width_type(n->m_type)) found = n;
  return found == t ? nullptr : found;
}
// The left of n in the coordinates of its ancestor t.
SInt32 offset_in(const CEq* n, const CEq* t) {
  // Adds the left edges of n and of each ancestor below t: a node at 2 in a box at 5 gives 7. The
  // left edge of t itself is not included.
  SInt32 s = 0;
  for (const CEq* p = n; p != nullptr && p != t; p = p->m_parent) s += p->m_bounds.left;
  return s;
}

// Asked of a template on the right of a pair: whether the space is measured to its first inner
// node. The second group of kinds joins in only while the setting is exactly 1.
bool inside_right(const EqSpacing& x, SInt32 k) {
  if (kind_in(k, {21, 22, 23, 48, 49, 50})) return true;
  return x.doc.spacing(Sp::kInsideContentSpacing).value() == 1.0f && kind_in(k, {43, 44, 45, 46, 63});
}
// The counterpart for a template on the left, whose last inner node then sets the space. It covers
// everything inside_right accepts and the box kinds in the range as well.
bool inside_left(const EqSpacing& x, SInt32 k) {
  return inside_right(x, k) || (k >= EQTEMP_INT_BOX && k <= EQTEMP_OP_UNDER_OVER_BOX);
}

}  // namespace

// ---- Entry points ----

SInt32 CEqnLayout::eq_fix_auto_space(CEq* node) {
  // A zero-width node never moves the row on, and the loop below skips such nodes on the right, so
  // the pair rules see the neighbour that is really visible.
  if (node == nullptr || eq_is_zero_width_type(node->m_type)) return 0;
  CEq* next = node->m_next;
  while (next != nullptr && eq_is_zero_width_type(next->m_type)) next = next->m_next;
  return __eq_fix_auto_space(node, next);
}

// Chooses the rule by the types of the pair. The template rules call back into it with a node from
// inside a template, so a and b need not be siblings.
SInt32 CEqnLayout::__eq_fix_auto_space(CEq* a, CEq* b) {
  if (a == nullptr || a->m_parent == nullptr) return 0;
  if (b == nullptr) {
    // The last node of a row has no gap. With glyph bearings on, a character takes at least its
    // advance less its left bearing: a width of 8, an advance of 11 and a bearing of 1 give 10.
    if (a->m_type == EQTYPE_CHAR && doc.spacing(Sp::kUseGlyphBearings).value() == 1.0f)
      return std::max(template_slots::width_of(a), adv(a) - lb(a));
    return template_slots::width_of(a);
  }
  // This range check also keeps the row index into kPairs within bounds; the test on b further
  // down does the same for the column.
  const bool a_char = a->m_type == EQTYPE_CHAR && a->m_subtype >= EQCHAR_ONEBYTE && a->m_subtype <= EQCHAR_SYMBOL;
  const bool b_char = b->m_type == EQTYPE_CHAR;
  if (a->m_type == EQTYPE_TEMPLATE) {
    if (b->m_type == EQTYPE_TEMPLATE) return eq_fix_template_template(a, b);
    if (b->m_type == EQTYPE_SPACE) {
      const SInt32 c = SInt8(b->m_subtype);
      // After a template, a space node with one of these codes adds a measured space at the font
      // size of the row. Other nonzero codes add nothing here, and code 0 pulls the row back by
      // one point. The sums are truncated, not rounded.
      if (c >= 30 && c <= 39) {
        const float row = doc.eq_get_font_size(a->m_parent);
        return SInt32(float(template_slots::width_of(a)) + StSpaceWidths::of(doc, char(c), doc.eq_get_view_size(row)));
      }
      if (c != 0) return template_slots::width_of(a);
      return SInt32(float(template_slots::width_of(a)) - doc.eq_get_view_size(1));
    }
    if (b_char) {
      switch (b->m_subtype) {
        case EQCHAR_ONEBYTE: return eq_fix_template_english(a, b);
        case EQCHAR_TWOBYTE: return eq_fix_template_twobyte(a, b);
        case EQCHAR_SYMBOL: return eq_fix_template_symbol(a, b);
        default: return template_slots::width_of(a);
      }
    }
    return template_slots::width_of(a);
  }
  if (a_char) {
    if (b->m_type == EQTYPE_TEMPLATE) {
      switch (a->m_subtype) {
        case EQCHAR_ONEBYTE: return eq_fix_english_template(a, b);
        case EQCHAR_TWOBYTE: return eq_fix_twobyte_template(a, b);
        default: return eq_fix_symbol_template(a, b);
      }
    }
    if (b->m_type == EQTYPE_SPACE) {
      // After a character only code 0 is special; the codes 30 to 39 get no extra width as they do
      // after a template.
      if (SInt8(b->m_subtype) != 0) return template_slots::width_of(a);
      return SInt32(float(template_slots::width_of(a)) - doc.eq_get_view_size(1));
    }
    if (b_char && b->m_subtype >= EQCHAR_ONEBYTE && b->m_subtype <= EQCHAR_SYMBOL) {
      using Pair = SInt32 (CEqnLayout::*)(CEq*, CEq*);
      // Rows follow the subtype of the left character and columns that of the right one, so the
      // order must match the values of the EQCHAR constants.
      static constexpr Pair kPairs[3][3] = {
          {&CEqnLayout::eq_fix_english_english, &CEqnLayout::eq_fix_english_twobyte, &CEqnLayout::eq_fix_english_symbol},
          {&CEqnLayout::eq_fix_twobyte_english, &CEqnLayout::eq_fix_twobyte_twobyte, &CEqnLayout::eq_fix_twobyte_symbol},
          {&CEqnLayout::eq_fix_symbol_english, &CEqnLayout::eq_fix_symbol_twobyte, &CEqnLayout::eq_fix_symbol_symbol}};
      return (this->*kPairs[a->m_subtype][b->m_subtype])(a, b);
    }
    return template_slots::width_of(a);
  }
  if (a->m_type == EQTYPE_SPACE) return a->m_bounds.right - a->m_bounds.left;
  // Before a character the strut moves on by its plain width, and the character after it then
  // takes the strut's frame width through after_width_strut.
  if (a->m_type == EQTYPE_MATHSTRUCT_H && !b_char) return template_slots::frame_width(a);
  return template_slots::width_of(a);
}

// ---- Character to character ----

SInt32 CEqnLayout::eq_fix_english_english(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_ONEBYTE) || !is_char(b, EQCHAR_ONEBYTE)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  SInt32 left = left_english_class(a);
  SInt32 right = table_class(b);
  // The test uses the table class of a and not left, which may already have been turned from
  // binary to unary. A second sign after a sign that opens the row is thus still seen as unary.
  if (right == EQPART_BINARY && unary_maker(table_class(a))) right = EQPART_UNARY;
  // In "1,000" this works on two pairs: for "1," the comma counts as ordinary, and for ",0" the
  // comma on the left does. No punctuation space then splits the number.
  if (x.options() & kGapNoSpaceDigitComma) {
    if (left == EQPART_DIGIT && b->m_value == ',')
      right = EQPART_ORDINARY;
    else if (right == EQPART_DIGIT && a->m_value == ',')
      left = EQPART_ORDINARY;
  }
  SInt32 code = x.code(left, right);
  // Both sides must be ordinary, letter or digit, so an operator next to a function name keeps its
  // own gap. Two characters in the function style use the pair code; where just one has it, as in
  // "sin x", the wider of the two spaces wins.
  if (x.function_rules() && ordinary_like(left) && ordinary_like(right)) {
    const bool fa = in_function_style(a), fb = in_function_style(b);
    if (fa && fb)
      code = x.no_space() ? 0 : SInt32(SInt8(doc.gap(Gap::kFunctionNamePairCode)));
    else if (fa || fb)
      code = x.wider(code);
  }
  return char_char(x, a, b, code, true);
}

SInt32 CEqnLayout::eq_fix_english_twobyte(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_ONEBYTE) || !is_char(b, EQCHAR_TWOBYTE)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  SInt32 code = x.code(left_english_class(a), EQPART_ORDINARY);
  if (x.function_rules() && in_function_style(a)) code = x.wider(code);
  return char_char(x, a, b, code, true);
}

SInt32 CEqnLayout::eq_fix_english_symbol(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_ONEBYTE) || !is_char(b, EQCHAR_SYMBOL)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  SInt32 right = symbol_class(b);
  // A plus that closes a superscript has no right operand and is spaced as ordinary. This comes
  // before the unary test, and a class override on the sign switches it off.
  if (!overridden(b) && lone_script_sign(b, true))
    right = EQPART_ORDINARY;
  else if (right == EQPART_BINARY && unary_maker(table_class(a)))
    right = EQPART_UNARY;
  SInt32 code = x.code(left_english_class(a), right);
  if (x.function_rules() && in_function_style(a) && ordinary_like(right)) code = x.wider(code);
  return char_char(x, a, b, code, true);
}

SInt32 CEqnLayout::eq_fix_twobyte_english(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_TWOBYTE) || !is_char(b, EQCHAR_ONEBYTE)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  SInt32 code = x.code(overridden(a) ? SInt32(a->m_part) : SInt32(EQPART_ORDINARY), table_class(b));
  if (x.function_rules() && in_function_style(b)) code = x.wider(code);
  return char_char(x, a, b, code, false);
}

SInt32 CEqnLayout::eq_fix_twobyte_twobyte(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_TWOBYTE) || !is_char(b, EQCHAR_TWOBYTE)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  const SInt32 code = x.code(overridden(a) ? a->m_part : 0, overridden(b) ? b->m_part : 0);
  return char_char(x, a, b, code, false);
}

SInt32 CEqnLayout::eq_fix_twobyte_symbol(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_TWOBYTE) || !is_char(b, EQCHAR_SYMBOL)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  SInt32 code = x.code(overridden(a) ? SInt32(a->m_part) : SInt32(EQPART_ORDINARY), symbol_class(b));
  // The name's space only fills in where the table gives code 0; it never replaces another code,
  // even a narrower one.
  if (x.function_rules() && in_function_style(a) && code == 0 && x.width(x.function_code()) > 0)
    code = x.function_code();
  return char_char(x, a, b, code, false);
}

SInt32 CEqnLayout::eq_fix_symbol_english(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_SYMBOL) || !is_char(b, EQCHAR_ONEBYTE)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  // The script test must come first, because left_symbol_class would make a sign at the start of a
  // row unary. A minus that opens an exponent therefore counts as ordinary.
  const SInt32 left = !overridden(a) && lone_script_sign(a, false) ? EQPART_ORDINARY : left_symbol_class(a);
  SInt32 right = table_class(b);
  if (right == EQPART_BINARY && unary_maker(symbol_class(a))) right = EQPART_UNARY;
  SInt32 code = x.code(left, right);
  if (x.function_rules() && in_function_style(b) && ordinary_like(left)) code = x.wider(code);
  return char_char(x, a, b, code, false);
}

SInt32 CEqnLayout::eq_fix_symbol_twobyte(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_SYMBOL) || !is_char(b, EQCHAR_TWOBYTE)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  SInt32 code = x.code(left_symbol_class(a), overridden(b) ? SInt32(b->m_part) : SInt32(EQPART_ORDINARY));
  if (x.function_rules() && in_function_style(a) && code == 0 && x.width(x.function_code()) > 0)
    code = x.function_code();
  return char_char(x, a, b, code, false);
}

SInt32 CEqnLayout::eq_fix_symbol_symbol(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_SYMBOL) || !is_char(b, EQCHAR_SYMBOL)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  SInt32 right = symbol_class(b);
  // A run of signs is handled pair by pair: in "=-" the minus is unary as the right node here, and
  // left_symbol_class finds it unary again when it becomes the left node.
  if (right == EQPART_BINARY && unary_maker(symbol_class(a))) right = EQPART_UNARY;
  return char_char(x, a, b, x.code(left_symbol_class(a), right), false);
}

// ---- Character to template ----

namespace {

SInt32 char_template(CEqnLayout& layout, CEq* a, CEq* b, SInt32 left, bool weights, bool script_rule, SInt32 code) {
  CEqn& doc = layout.doc;
  const EqSpacing x(doc, a);
  const SInt32 k = b->m_subtype;
  // The template's visible content lies inside it: space to that content.
  if (inside_right(x, k)) {
    if (CEq* e = first_visible(layout, b)) {
      // The rule for a and the inner node is run first. Its advance f is taken when it is negative
      // or exceeds the offset s of that node: f = 12 with s = 3 gives 12, while f = 3 with s = 5
      // gives the width of a. Cast to unsigned, a negative s becomes huge and also selects the
      // width.
      const SInt32 f = layout.__eq_fix_auto_space(a, e);
      const SInt32 s = offset_in(e, b);
      return f < 0 || UInt32(s) < UInt32(f) ? f : template_slots::width_of(a);
    }
  }
  SInt32 g = 0;
  if (script_rule && is_script_kind(k)) {
    SInt32 wsup = 0, wsub = 0;
    if (weights) {
      // The weights pull a script towards a particular character and are looked up by its byte
      // value and face column. A negative column means there is no entry for the face, and the
      // weights stay 0.
      const SInt32 face = CEqnLayout::script_weight_column(doc.eq_get_font_face(a));
      const UInt8 ch = UInt8(a->m_value);
      const short size = short(doc.eq_get_font_view_size(a));
      if (face >= 0) {
        // Columns from 4 on serve a character with the template on its right; template_char reads
        // the columns without that offset for a character that follows left scripts.
        wsup = SInt32(layout.fix_get_script_weight(size, CEqnLayout::m_SuperScriptWeightTbl[ch][4 + face]));
        wsub = SInt32(layout.fix_get_script_weight(size, CEqnLayout::m_SubScriptWeightTbl[ch][4 + face]));
      }
    }
    const SInt32 sup = x.S(Sp::kSuperscriptLeadSpace), sub = x.S(Sp::kSubscriptLeadSpace);
    switch (k) {
      // With both scripts the larger lead and the smaller weight are used, so the pair stands no
      // closer than either script would alone. Leads 3 and 1 with weights 2 and 1 give 3 - 1 = 2,
      // against 1 and 0 alone.
      case EQTEMP_SUBSCRIPT_SUPERSCRIPT: g = std::max(sup, sub) - std::min(wsup, wsub); break;
      case EQTEMP_SUBSCRIPT: g = sub - wsub; break;
      case EQTEMP_SUPERSCRIPT: g = sup - wsup; break;
      // Left scripts belong to the character after them, so the weights of a are not taken off
      // here.
      case EQTEMP_LSUBSCRIPT_LSUPERSCRIPT: g = std::max(sup, sub); break;
      case EQTEMP_LSUBSCRIPT: g = sub; break;
      default: g = sup; break;
    }
  } else {
    g = x.sp(code);
  }
  (void)left;
  if (has_accents(a)) {
    const SInt32 r = has_right_accent(a) ? x.S(Sp::kRightAccentSpace) : 0;
    // A subscript sits below the accents and ignores the room for a right one. A left accent has
    // shifted the base character, so its right edge and gap are added.
    if (k == EQTEMP_SUBSCRIPT) {
      if (const CEq* la = a->GetAccentInfo()->position[EQACCENT_LEFT])
        return x.S(Sp::kLeftAccentGap) + g + la->m_bounds.right + adv(a) - lb(a);
      return g + adv(a) - lb(a);
    }
    // Where width and frame width differ, the advance of the bare glyph is not enough and the full
    // width is used.
    if (template_slots::width_of(a) != template_slots::frame_width(a)) return r + g + template_slots::width_of(a);
    return r + g + adv(a) - lb(a);
  }
  return g + adv(a) - lb(a);
}

}  // namespace

SInt32 CEqnLayout::eq_fix_english_template(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_ONEBYTE) || !is_template(b)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  const SInt32 left = left_english_class(a);
  SInt32 code = x.code(left, template_class(b, 0));
  if (x.function_rules() && in_function_style(a)) code = x.wider(code);
  // One-byte characters are the only ones that use the weight tables. After an operator or another
  // class that is not ordinary, a script template gets the class gap and not the script lead.
  return char_template(*this, a, b, left, true, ordinary_like(left), code);
}

SInt32 CEqnLayout::eq_fix_twobyte_template(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_TWOBYTE) || !is_template(b)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  const SInt32 left = overridden(a) ? SInt32(a->m_part) : SInt32(EQPART_ORDINARY);
  // A two-byte character uses the script leads whatever its class, but without weights.
  return char_template(*this, a, b, left, false, true, x.code(left, template_class(b, 0)));
}

SInt32 CEqnLayout::eq_fix_symbol_template(CEq* a, CEq* b) {
  if (!is_char(a, EQCHAR_SYMBOL) || !is_template(b)) return 0;
  SInt32 strut;
  if (after_width_strut(a, strut)) return strut;
  const EqSpacing x(doc, a);
  const SInt32 left = left_symbol_class(a);
  return char_template(*this, a, b, left, false, ordinary_like(left), x.code(left, template_class(b, 0)));
}

// ---- Template to character ----

namespace {

enum class RightKind { kEnglish, kTwobyte, kSymbol };

// A subscript right after a character with a right accent keeps clear of
// the accent.
SInt32 subscript_correction(CEqnLayout& layout, CEq* a) {
  if (kind_of(a) != EQTEMP_SUBSCRIPT) return 0;
  CEq* p = a->m_prev;
  if (!is_char(p, EQCHAR_ONEBYTE) || !has_right_accent(p)) return 0;
  // Measures how far the end of the subscript falls short of the right edge of the character. A
  // width of 10, an advance of 7 to the subscript and a subscript 2 wide leave 1, which is added
  // after the subscript; a subscript that reaches further adds nothing.
  const SInt16 d =
      SInt16(template_slots::width_of(p) - layout.eq_fix_english_template(p, a) - template_slots::width_of(a));
  return d > 0 ? d : 0;
}

// Whether the template is the right scripts of a function name: the node
// before it with width is a character in the function-name style.
bool scripts_function_name(const EqSpacing& x, const CEq* t) {
  // Left scripts are ruled out, since their base is the character after them.
  const SInt32 k = t->m_subtype;
  if (k != EQTEMP_SUBSCRIPT_SUPERSCRIPT && k != EQTEMP_SUBSCRIPT && k != EQTEMP_SUPERSCRIPT) return false;
  const CEq* base = t->GetPrevWithWidth();
  return x.function_rules() && base != nullptr && base->m_type == EQTYPE_CHAR && in_function_style(base);
}

SInt32 template_char(CEqnLayout& layout, CEq* a, CEq* b, RightKind kind) {
  CEqn& doc = layout.doc;
  const EqSpacing x(doc, a);
  const SInt32 k = a->m_subtype;
  if (inside_left(x, k)) {
    if (CEq* o = last_visible(layout, a)) {
      // The advance t runs from the last inner node o to b, and s carries it into the coordinates
      // of a. With a width of 20 and s = 14, t = 8 exceeds the remaining 6 and gives 22, while t =
      // 5 leaves 20. An o beyond the right edge makes the difference huge once unsigned, which
      // also selects the width.
      const SInt32 t = layout.__eq_fix_auto_space(o, b);
      const SInt32 s = offset_in(o, a);
      const SInt32 u = k == EQTEMP_RIGHT_ACCENT ? x.S(Sp::kRightAccentSpace) + lb(b) : 0;
      return t < 0 || UInt32(template_slots::width_of(a) - s) < UInt32(t) ? u + s + t : u + template_slots::width_of(a);
    }
  }
  SInt32 b_class = EQPART_ORDINARY;
  if (kind == RightKind::kEnglish) b_class = table_class(b);
  if (kind == RightKind::kSymbol) b_class = symbol_class(b);
  if (kind == RightKind::kTwobyte && overridden(b)) b_class = b->m_part;
  bool script_rule = is_script_kind(k);
  // Before an operator or a function name the class gap applies in place of the script space, so
  // the operator keeps its space. Symbols take the class gap in every case.
  if (kind == RightKind::kEnglish) script_rule = script_rule && ordinary_like(b_class) && !in_function_style(b);
  if (kind == RightKind::kSymbol) script_rule = false;
  SInt32 g = 0;
  if (script_rule) {
    SInt32 wsup = 0, wsub = 0;
    if (kind == RightKind::kEnglish) {
      const SInt32 face = CEqnLayout::script_weight_column(doc.eq_get_font_face(b));
      const UInt8 ch = UInt8(b->m_value);
      const short size = short(doc.eq_get_font_view_size(b));
      if (face >= 0) {
        wsup = SInt32(layout.fix_get_script_weight(size, CEqnLayout::m_SuperScriptWeightTbl[ch][face]));
        wsub = SInt32(layout.fix_get_script_weight(size, CEqnLayout::m_SubScriptWeightTbl[ch][face]));
      }
    }
    switch (k) {
      case EQTEMP_SUBSCRIPT_SUPERSCRIPT: g = std::max(x.S(Sp::kSuperscriptTrailSpace), x.S(Sp::kSubscriptTrailSpace)); break;
      case EQTEMP_SUBSCRIPT: g = x.S(Sp::kSubscriptTrailSpace); break;
      case EQTEMP_SUPERSCRIPT: g = x.S(Sp::kSuperscriptTrailSpace); break;
      // Left scripts lean on the character that follows, so its weight is taken off. As in
      // char_template, the larger space and the smaller weight are paired.
      case EQTEMP_LSUBSCRIPT_LSUPERSCRIPT: g = std::max(x.S(Sp::kLeftSuperscriptSpace), x.S(Sp::kLeftSubscriptSpace)) - std::min(wsup, wsub); break;
      case EQTEMP_LSUBSCRIPT: g = x.S(Sp::kLeftSubscriptSpace) - wsub; break;
      default: g = x.S(Sp::kLeftSuperscriptSpace) - wsup; break;
    }
    // The scripts of a function name ("log₂ x", "sin² x") stand between the
    // name and its operand: the operand keeps the name's space.
    if (scripts_function_name(x, a)) g = std::max(g, x.sp(x.function_code()));
  } else {
    SInt32 code = x.code(template_class(a, 1), b_class);
    if (kind == RightKind::kEnglish && x.function_rules() && in_function_style(b)) code = x.wider(code);
    const SInt32 sp = x.sp(code);
    // Again a positive space is a minimum, measured against the blank inside the left edge of b,
    // and a negative space is taken off that blank.
    g = sp < 0 ? b->m_frame.left + sp : std::max(b->m_frame.left, sp);
    if (k == EQTEMP_RIGHT_ACCENT) g += x.S(Sp::kRightAccentSpace);
  }
  // This is 0 unless a is a subscript directly after a one-byte character with a right accent, so
  // it can be added for every kind.
  g += subscript_correction(layout, a);
  return template_slots::width_of(a) + g + lb(b);
}

}  // namespace

SInt32 CEqnLayout::eq_fix_template_english(CEq* a, CEq* b) {
  if (!is_template(a) || !is_char(b, EQCHAR_ONEBYTE)) return 0;
  return template_char(*this, a, b, RightKind::kEnglish);
}

SInt32 CEqnLayout::eq_fix_template_twobyte(CEq* a, CEq* b) {
  if (!is_template(a) || !is_char(b, EQCHAR_TWOBYTE)) return 0;
  return template_char(*this, a, b, RightKind::kTwobyte);
}

SInt32 CEqnLayout::eq_fix_template_symbol(CEq* a, CEq* b) {
  if (!is_template(a) || !is_char(b, EQCHAR_SYMBOL)) return 0;
  return template_char(*this, a, b, RightKind::kSymbol);
}

// ---- Template to template ----

namespace {

bool full_frame(const CEq* t) {
  if (kind_of(t) != EQTEMP_TEMP_BOX || t->m_child == nullptr) return false;
  // The frame is the second child and its first parameter is the border style. The range test
  // needs the styles from all sides to left and right to stay contiguous.
  const CEq* frame = t->m_child->m_next;
  if (frame == nullptr || frame->m_type != EQTYPE_VARIABLE) return false;
  const SInt32 style = frame->GetParamLong(0);
  return (style >= BOX_STYLE_ALL && style <= BOX_STYLE_LEFT_RIGHT) || style == BOX_STYLE_OPEN_BOTTOM ||
         style == BOX_STYLE_OPEN_TOP;
}

}  // namespace

SInt32 CEqnLayout::eq_fix_template_template(CEq* a, CEq* b) {
  if (!is_template(a) || !is_template(b)) return 0;
  const EqSpacing x(doc, a);
  const SInt32 ka = a->m_subtype, kb = b->m_subtype;
  // Two framed boxes abut.
  if (full_frame(a) && full_frame(b)) return template_slots::width_of(a);

  CEq* l = nullptr;
  CEq* h = nullptr;
  // The inside of a is tried first. When b has inner content as well, the recursive call meets it
  // as the right node and handles it there. If a has nothing visible inside, the general rule
  // below applies, even if b is an inside kind.
  if (inside_left(x, ka)) {
    l = last_visible(*this, a);
    h = b;
  } else if (inside_right(x, kb)) {
    l = a;
    h = first_visible(*this, b);
  }
  if (l != nullptr && h != nullptr) {
    const SInt32 m = __eq_fix_auto_space(l, h);
    const SInt32 s = l == a ? 0 : offset_in(l, a);
    const SInt32 o = ka == EQTEMP_RIGHT_ACCENT && kb != EQTEMP_SUBSCRIPT ? x.S(Sp::kRightAccentSpace) : 0;
    // The same choice as in template_char: s + m when m is negative or reaches past the right edge
    // of a, otherwise the width of a.
    return m < 0 || UInt32(template_slots::width_of(a) - s) < UInt32(m) ? o + s + m : o + template_slots::width_of(a);
  }

  // A superscript template after a subscript template is drawn back over it by the setting, but
  // never to the left of where a starts: a width of 8 with -6 gives 2, with -10 it gives 0.
  if (ka == EQTEMP_SUBSCRIPT && kb == EQTEMP_SUPERSCRIPT)
    return std::max(0, template_slots::width_of(a) + x.S(Sp::kSubSuperOverlap));

  // The plain width is taken here and not sp, because the whole gap is shrunk at the end; sp would
  // shrink this part twice in a script row.
  SInt32 g = SInt32(std::lround(x.width(x.code(template_class(a, 1), template_class(b, 0)))));
  if (ka == EQTEMP_SUBSCRIPT_SUPERSCRIPT) g += std::max(x.S(Sp::kSuperscriptTrailSpace), x.S(Sp::kSubscriptTrailSpace));
  if (ka == EQTEMP_SUPERSCRIPT) g += x.S(Sp::kSuperscriptTrailSpace);
  if (ka == EQTEMP_SUBSCRIPT) g += x.S(Sp::kSubscriptTrailSpace);
  // A script on the right replaces the gap built up so far, trailing space included; the accent
  // space and the subscript correction below are still added.
  if (is_script_kind(kb)) {
    const bool curved = isRightSideCurvedFence(a);
    const SInt32 sup = curved ? x.S(Sp::kFenceSuperscriptSpace) : x.S(Sp::kTemplateSuperscriptSpace);
    const SInt32 sub = curved ? x.S(Sp::kFenceSubscriptSpace) : x.S(Sp::kTemplateSubscriptSpace);
    if (kb == EQTEMP_SUBSCRIPT_SUPERSCRIPT || kb == EQTEMP_LSUBSCRIPT_LSUPERSCRIPT)
      g = std::max(sup, sub);
    else if (kb == EQTEMP_SUBSCRIPT || kb == EQTEMP_LSUBSCRIPT)
      g = sub;
    else
      g = sup;
  }
  if (ka == EQTEMP_RIGHT_ACCENT && kb != EQTEMP_SUBSCRIPT) g += x.S(Sp::kRightAccentSpace);
  g += subscript_correction(*this, a);
  const EQSIZE row = x.row_size();
  // Only a gap after a class that is not ordinary shrinks with the script row, and this sum is
  // truncated. For an ordinary right side the gap stays at its full amount.
  if (template_class(a, 1) != EQPART_ORDINARY && row != EQSIZE_FULL && row != EQSIZE_SYMBOL)
    return SInt32(x.script_shrunk(float(g)) + float(template_slots::width_of(a)));
  return template_slots::width_of(a) + g;
}

bool CEqnLayout::isRightSideCurvedFence(CEq* node) {
  if (node == nullptr || node->m_type != EQTYPE_TEMPLATE) return false;
  CEq* fence = nullptr;
  // With both fences present the right one is the third child; with a right fence alone it is the
  // second.
  if (node->m_subtype == EQTEMP_LEFT_RIGHT && node->m_child != nullptr && node->m_child->m_next != nullptr)
    fence = node->m_child->m_next->m_next;
  else if (node->m_subtype == EQTEMP_RIGHT && node->m_child != nullptr)
    fence = node->m_child->m_next;
  if (fence == nullptr || fence->m_type != EQTYPE_VARIABLE) return false;
  return fence->m_subtype == EQVARIABLE_RPAREN || fence->m_subtype == EQVARIABLE_RBRACE ||
         fence->m_subtype == EQVARIABLE_RANGLE;
}

float CEqnLayout::fix_get_script_weight(short view_size, float weight) {
  const float full = doc.eq_get_size_full();
  // Weights are stored for the full size and scale in proportion: a weight of 4 at view size 6 and
  // full size 12 gives 2. A full size of 0 gives 0 and avoids the division.
  return full > 0 ? float(view_size) / full * weight : 0;
}
