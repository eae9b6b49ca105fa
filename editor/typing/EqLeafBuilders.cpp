// The builders of one leaf node at the caret (an alignment mark, a strut, a
// space, a character, a symbol) and of an accent on a character run, with
// the selection step every builder shares.
#include "editor/typing/EqLeafBuilders.h"

#include <new>
#include <string>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "editor/core/EqNodeRuns.h"
#include "editor/typing/EqInsertionRecord.h"
#include "layout/CEqnLayout.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "model/kvf/KvfReader.h"
#include "platform/alerts/Alerts.h"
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

CEq* stamped(const CEqEdit& e, CEq* node) {
  if (node != nullptr) ed_stamp_node(e, node);
  return node;
}

bool make_leaf(CEqEdit& e, do_info_t* info, SInt32 kind, CEq* node) {
  if (node == nullptr) return false;
  if (!ed_replace_selection(e, *info)) {
    eq_dispose_all(node);
    return false;
  }
  info->kind = kind;
  info->node = node;
  ed_link_at_caret(e, node);
  // With no selection taken out, the tree is as the last layout pass left it:
  // nothing is marked but what this mark reaches.
  using Others = CEqnLayout::OtherMarks;
  CEqnLayout(e).set_recalc_flag(node, info->removal == nullptr ? Others::kUnderMarkedRowsOnly : Others::kAny);
  return true;
}

// The model reads a character it cannot hold as a one-byte '?'.
bool is_unheld_character(const CEq* node) {
  return node->m_type == EQTYPE_CHAR && node->m_subtype == EQCHAR_ONEBYTE && node->m_value == '?';
}

// The one node the text readers make of a character, read into this
// document at the caret's size and taken out of the tree read; null when
// they make none, more than one, or one the model cannot hold.
CEq* node_of_character(CEqEdit& e, UInt32 codePoint) {
  const auto read = eq_editor_services().read_typed_character;
  std::string kvf;
  if (read == nullptr || !read(codePoint, kvf)) return nullptr;
  CKvfReader reader(e, KvfBudget(), KvfReadOptions{false});
  CEq* tree = reader.eq_load(kvf.c_str(), e.m_Style.size);
  if (tree == nullptr) return nullptr;
  CEq* node = tree->m_type == EQTYPE_BOX ? tree->m_child : nullptr;
  if (node == nullptr || node->m_next != nullptr || is_unheld_character(node)) {
    node = nullptr;
  } else {
    edrun::cut(node, node);
    node->m_parent = nullptr;
  }
  eq_dispose_all(tree);
  return node;
}

SInt32 record_kind(const CEq* node) {
  if (node->m_type == EQTYPE_TEMPLATE) return do_info_t::kTemplate;
  return node->m_type == EQTYPE_CHAR && node->m_subtype != EQCHAR_SYMBOL ? do_info_t::kText : do_info_t::kLeaf;
}

bool make_accent(CEqEdit& e, do_info_t* info, CEq* character, CEq* (*make)(CEq*, ACCENT), ACCENT kind) {
  if (info == nullptr) return false;
  CEq* accent = make(character, kind);
  if (accent == nullptr) return false;
  accent->m_color = character->m_color;
  accent->m_size = character->m_size;
  info->kind = do_info_t::kAccent;
  info->target = character;
  info->node = accent;
  CEqnLayout(e).set_recalc_flag(accent);
  return true;
}

}  // namespace

// ---- The selection step ----

bool ed_has_insertion_box(const CEqEdit& e) {
  if (e.ed_selection_has_content()) return true;  // the removal leaves the caret in a box
  if (e.m_Selection.active != 0 && e.m_Selection.start.box != nullptr) return true;
  return e.m_Caret.box != nullptr;
}

bool ed_replace_selection(CEqEdit& e, do_info_t& info) {
  if (e.m_Selection.active == 0) return true;
  if (!e.ed_selection_has_content()) {
    if (e.m_Selection.start.box != nullptr) e.m_Caret.box = e.m_Selection.start.box;
    e.m_Caret.node = nullptr;
    e.m_Selection.active = 0;
    e.m_Status |= CEqEdit::kStatusModified | CEqEdit::kStatusStyleStale | CEqEdit::kStatusRecoveryDue;
    e.ed_set_current_index();
    return true;
  }
  std::unique_ptr<CAction_BlockDelete> removal;
  try {
    removal = std::make_unique<CAction_BlockDelete>(&e);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (removal->Do() == 0) return false;
  info.removal = std::move(removal);
  return true;
}

void ed_stamp_node(const CEqEdit& e, CEq* node) {
  node->m_size = e.m_Style.size;
  node->m_char_info = e.m_Style.font;
  node->m_flags = (node->m_flags & ~EqCurrentStyle::kExplicitAttributeFlags) |
                  (e.m_Style.flags & EqCurrentStyle::kExplicitAttributeFlags);
  node->m_color = e.m_current_color;
}

void ed_link_at_caret(CEqEdit& e, CEq* node) {
  edrun::link_after(e.m_Caret.box, e.m_Caret.node, node, node);
  e.eq_array_linked(e.m_Caret.box, node, e.m_Caret.nodeIndex);
  e.m_Caret.node = node;
}

bool ed_start_leaf(const CEqEdit& e, do_info_t* info) {
  if (info == nullptr) return false;
  info->removal.reset();
  info->node = nullptr;
  // Without a box to link into nothing is made and nothing removed.
  return ed_has_insertion_box(e);
}

// The steps after a leaf is made: the selection step, the record, the link
// at the caret and the mark for layout. The leaf is disposed of when the
// selection cannot be removed.
// ---- Leaves ----

bool ed_make_temp_align(CEqEdit& e, do_info_t* info) {
  return ed_start_leaf(e, info) && make_leaf(e, info, do_info_t::kLeaf, stamped(e, eq_make_align()));
}

bool ed_make_temp_mathstruct(CEqEdit& e, do_info_t* info, MATH_STRUCT kind) {
  return ed_start_leaf(e, info) && UInt32(kind) <= UInt32(MATH_STRUCT_H_EM_RIGHT) &&
         make_leaf(e, info, do_info_t::kLeaf, stamped(e, make_strut(kind)));
}

bool ed_make_temp_space(CEqEdit& e, do_info_t* info, char space) {
  return ed_start_leaf(e, info) && make_leaf(e, info, do_info_t::kLeaf, stamped(e, eq_make_space(space)));
}

bool ed_make_temp_english(CEqEdit& e, do_info_t* info, unsigned short code) {
  if (!ed_start_leaf(e, info)) return false;
  // The model gives the automatic style of the code; the letter and digit
  // styles hold only at the size classes the preference allows.
  CEq* node = stamped(e, eq_create_node_char(EQCHAR_ONEBYTE, code));
  if (node != nullptr) {
    node->m_flags &= ~UInt32(EQFLAG_STYLE);
    if ((node->m_style == EQSTYLE_VARIABLE || node->m_style == EQSTYLE_NUMBER) && !auto_style_allowed(node->m_size))
      node->m_style = EQSTYLE_MATH;
  }
  return make_leaf(e, info, do_info_t::kText, node);
}

bool ed_make_temp_symbol(CEqEdit& e, do_info_t* info, unsigned short symbol) {
  if (!ed_start_leaf(e, info)) return false;
  CEq* node = eq_create_node_char(EQCHAR_SYMBOL, symbol);
  if (node != nullptr) {
    // A symbol keeps its own font and style: only the size and colour.
    node->m_size = e.m_Style.size;
    node->m_color = e.m_current_color;
  }
  return make_leaf(e, info, do_info_t::kLeaf, node);
}

bool ed_make_temp_twobyte(CEqEdit& e, do_info_t* info, int first, int second) {
  if (!ed_start_leaf(e, info)) return false;
  CEq* node = stamped(e, eq_create_node_char(EQCHAR_TWOBYTE, UInt16(((first & 0xFF) << 8) | (second & 0xFF))));
  if (node != nullptr) node->m_style = EQSTYLE_TEXT;
  return make_leaf(e, info, do_info_t::kText, node);
}

bool ed_make_temp_unicode(CEqEdit& e, do_info_t* info, UInt32 codePoint) {
  if (!ed_start_leaf(e, info)) return false;
  CEq* node = node_of_character(e, codePoint);
  if (node == nullptr) {
    SysBeep(1);
    return false;
  }
  // As a typed symbol takes them; the font and style are the mapping's.
  node->m_size = e.m_Style.size;
  node->m_color = e.m_current_color;
  return make_leaf(e, info, record_kind(node), node);
}

// ---- Accents on a character run ----

bool ed_make_left_accent(CEqEdit& e, do_info_t* info, CEq* character, ACCENT kind) {
  return make_accent(e, info, character, eq_make_left_accent, kind);
}
bool ed_make_right_accent(CEqEdit& e, do_info_t* info, CEq* character, ACCENT kind) {
  return make_accent(e, info, character, eq_make_right_accent, kind);
}
bool ed_make_upper_accent(CEqEdit& e, do_info_t* info, CEq* character, ACCENT kind) {
  return make_accent(e, info, character, eq_make_upper_accent, kind);
}
bool ed_make_through(CEqEdit& e, do_info_t* info, CEq* character, ACCENT kind) {
  return make_accent(e, info, character, eq_make_through_accent, kind);
}
