// The builders of one leaf node at the caret (an alignment mark, a strut, a
// space, a character, a symbol) and of an accent on a character run, with
// the selection step every builder shares.
#include <new>

#include "editor/core/CEqEdit.h"
#include "editor/typing/EqInsertionRecord.h"
#include "editor/core/EqNodeRuns.h"
#include "layout/CEqnLayout.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "preferences/CEqPref.h"

namespace {

// Bits of the automatic-style preference read here.
constexpr SInt16 kAutoStyleAtScript = 0x08;
constexpr SInt16 kAutoStyleAtScriptScript = 0x10;
constexpr SInt16 kAutoStyleAtSymbol = 0x20;

// Whether the automatic letter and digit styles apply at a size class.
bool auto_style_allowed(EQSIZE size) {
  const SInt16 bits = CEqPref::sAutoApplyStyle;
  switch (size) {
    case EQSIZE(1): return (bits & kAutoStyleAtScript) != 0;
    case EQSIZE(2): return (bits & kAutoStyleAtScriptScript) != 0;
    case EQSIZE(3): return (bits & kAutoStyleAtSymbol) != 0;
    default: return true;
  }
}

CEq* make_strut(MATH_STRUCT kind) {
  switch (kind) {
    case MATH_STRUCT_MATH: return eq_make_mathstruct();
    case MATH_STRUCT_ASCENT: return eq_make_mathstruct_ascent();
    case MATH_STRUCT_DESCENT: return eq_make_mathstruct_descent();
    default: return eq_make_mathstruct_horizontal(kind);
  }
}

}  // namespace

// ---- The selection step ----

bool CEqEdit::ed_has_insertion_box() const {
  if (ed_selection_has_content()) return true;  // the removal leaves the caret in a box
  if (m_Selection.active != 0 && m_Selection.start.box != nullptr) return true;
  return m_Caret.box != nullptr;
}

bool CEqEdit::ed_replace_selection(do_info_t& info) {
  if (m_Selection.active == 0) return true;
  if (!ed_selection_has_content()) {
    if (m_Selection.start.box != nullptr) m_Caret.box = m_Selection.start.box;
    m_Caret.node = nullptr;
    m_Selection.active = 0;
    m_Status |= kStatusModified | kStatusStyleStale | kStatusRecoveryDue;
    ed_set_current_index();
    return true;
  }
  std::unique_ptr<CAction_BlockDelete> removal;
  try {
    removal = std::make_unique<CAction_BlockDelete>(this);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (removal->Do() == 0) return false;
  info.removal = std::move(removal);
  return true;
}

void CEqEdit::ed_stamp_node(CEq* node) const {
  node->m_size = m_Style.size;
  node->m_char_info = m_Style.font;
  node->m_flags = (node->m_flags & ~EqCurrentStyle::kExplicitAttributeFlags) | (m_Style.flags & EqCurrentStyle::kExplicitAttributeFlags);
  node->m_color = m_current_color;
}

void CEqEdit::link_at_caret(CEq* node) {
  edrun::link_after(m_Caret.box, m_Caret.node, node, node);
  eq_reset_array(m_Caret.box);
  m_Caret.node = node;
}

bool CEqEdit::start_leaf(do_info_t* info) const {
  if (info == nullptr) return false;
  info->removal.reset();
  info->node = nullptr;
  // Without a box to link into nothing is made and nothing removed.
  return ed_has_insertion_box();
}

CEq* CEqEdit::stamped(CEq* node) const {
  if (node != nullptr) ed_stamp_node(node);
  return node;
}

// The steps after a leaf is made: the selection step, the record, the link
// at the caret and the mark for layout. The leaf is disposed of when the
// selection cannot be removed.
bool CEqEdit::make_leaf(do_info_t* info, SInt32 kind, CEq* node) {
  if (node == nullptr) return false;
  if (!ed_replace_selection(*info)) {
    eq_dispose_all(node);
    return false;
  }
  info->kind = kind;
  info->node = node;
  link_at_caret(node);
  CEqnLayout(*this).set_recalc_flag(node);
  return true;
}

// ---- Leaves ----

bool CEqEdit::ed_make_temp_align(do_info_t* info) {
  return start_leaf(info) && make_leaf(info, do_info_t::kLeaf, stamped(eq_make_align()));
}

bool CEqEdit::ed_make_temp_mathstruct(do_info_t* info, MATH_STRUCT kind) {
  return start_leaf(info) && UInt32(kind) <= UInt32(MATH_STRUCT_H_EM_RIGHT) &&
         make_leaf(info, do_info_t::kLeaf, stamped(make_strut(kind)));
}

bool CEqEdit::ed_make_temp_space(do_info_t* info, char space) {
  return start_leaf(info) && make_leaf(info, do_info_t::kLeaf, stamped(eq_make_space(space)));
}

bool CEqEdit::ed_make_temp_english(do_info_t* info, unsigned short code) {
  if (!start_leaf(info)) return false;
  // The model gives the automatic style of the code; the letter and digit
  // styles hold only at the size classes the preference allows.
  CEq* node = stamped(eq_create_node_char(EQCHAR_ONEBYTE, code));
  if (node != nullptr) {
    node->m_flags &= ~UInt32(EQFLAG_STYLE);
    if ((node->m_style == EQSTYLE_VARIABLE || node->m_style == EQSTYLE_NUMBER) && !auto_style_allowed(node->m_size))
      node->m_style = EQSTYLE_MATH;
  }
  return make_leaf(info, do_info_t::kText, node);
}

bool CEqEdit::ed_make_temp_symbol(do_info_t* info, unsigned short symbol) {
  if (!start_leaf(info)) return false;
  CEq* node = eq_create_node_char(EQCHAR_SYMBOL, symbol);
  if (node != nullptr) {
    // A symbol keeps its own font and style: only the size and colour.
    node->m_size = m_Style.size;
    node->m_color = m_current_color;
  }
  return make_leaf(info, do_info_t::kLeaf, node);
}

bool CEqEdit::ed_make_temp_twobyte(do_info_t* info, int first, int second) {
  if (!start_leaf(info)) return false;
  CEq* node = stamped(eq_create_node_char(EQCHAR_TWOBYTE, UInt16(((first & 0xFF) << 8) | (second & 0xFF))));
  if (node != nullptr) node->m_style = EQSTYLE_TEXT;
  return make_leaf(info, do_info_t::kText, node);
}

// ---- Accents on a character run ----

bool CEqEdit::make_accent(do_info_t* info, CEq* character, CEq* (*make)(CEq*, ACCENT), ACCENT kind) {
  if (info == nullptr) return false;
  CEq* accent = make(character, kind);
  if (accent == nullptr) return false;
  accent->m_color = character->m_color;
  accent->m_size = character->m_size;
  info->kind = do_info_t::kAccent;
  info->target = character;
  info->node = accent;
  CEqnLayout(*this).set_recalc_flag(accent);
  return true;
}

bool CEqEdit::ed_make_left_accent(do_info_t* info, CEq* character, ACCENT kind) {
  return make_accent(info, character, eq_make_left_accent, kind);
}
bool CEqEdit::ed_make_right_accent(do_info_t* info, CEq* character, ACCENT kind) {
  return make_accent(info, character, eq_make_right_accent, kind);
}
bool CEqEdit::ed_make_upper_accent(do_info_t* info, CEq* character, ACCENT kind) {
  return make_accent(info, character, eq_make_upper_accent, kind);
}
bool CEqEdit::ed_make_through(do_info_t* info, CEq* character, ACCENT kind) {
  return make_accent(info, character, eq_make_through_accent, kind);
}
