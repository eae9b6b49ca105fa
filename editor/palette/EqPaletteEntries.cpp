// The palette entries that do more than call one builder: accents and their
// removal, negation, scripts and roots with prepared content, matrices with
// dots, the three-node space, the preferences item, negated symbols and
// styled letters, and the empty and dialog items.
#include <algorithm>
#include <utility>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqCommandLayer.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqEditorServices.h"
#include "editor/core/EqNodeRuns.h"
#include "editor/palette/EqPaletteTable.h"
#include "editor/typing/EqInsertionRecord.h"
#include "editor/typing/EqLeafBuilders.h"
#include "editor/typing/EqTemplateBuilders.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "model/EqSymbolTable.h"
#include "model/EqTree.h"
#include "platform/alerts/Alerts.h"
#include "preferences/CEqPref.h"

namespace eqpalette {

namespace {

// The preferences dialog's spacing tab.
constexpr SInt32 kSpacingTab = 4;

constexpr unsigned short kSymbolCdots = 148;
constexpr unsigned short kSymbolVdots = 694;
constexpr unsigned short kSymbolDdots = 203;

bool refuse_with_beep() {
  SysBeep(1);
  return false;
}

bool refuse_with_message(UInt16 message) {
  NoteAlertToUser(kMessageStrings, message);
  return false;
}

// How an entry that acts on one node says no: the accent entries with a
// message, the negation entries with a beep.
enum class Voice { kAccent, kNegation };

bool refuse_selection(Voice voice, UInt16 message) {
  return voice == Voice::kAccent ? refuse_with_message(message) : refuse_with_beep();
}

// A selection is reduced to the one node it spans, which becomes the caret
// node; false (refused) when it spans anything else.
bool reduce_selection_to_node(CEqEdit& e, Voice voice) {
  if (e.m_Selection.active == 0) return true;
  if (e.m_Selection.start.box != e.m_Selection.end.box || e.m_Selection.start.box == nullptr || e.m_Selection.start.box->m_child == nullptr)
    return refuse_with_beep();
  e.ed_set_current_index();
  if (std::abs(e.m_Selection.start.nodeIndex - e.m_Selection.end.nodeIndex) != 1)
    return refuse_selection(voice, msg::kNotOneNode);
  if (e.m_Selection.start.nodeIndex > e.m_Selection.end.nodeIndex) {
    std::swap(e.m_Selection.start.node, e.m_Selection.end.node);
    e.ed_set_current_index();
  }
  e.m_Caret.node = e.m_Selection.end.node;
  return true;
}

bool is_accent_template(const CEq* node) {
  return node->m_type == EQTYPE_TEMPLATE &&
         (node->m_subtype == EQTEMP_LEFT_ACCENT || node->m_subtype == EQTEMP_UPPER_ACCENT ||
          node->m_subtype == EQTEMP_RIGHT_ACCENT);
}

// A one-byte character of prepared content: a digit in the number style.
CEq* prepared_char(const CEqEdit& e, unsigned short code, EQSIZE size, EQSTYLE style) {
  CEq* node = eq_create_node_char(EQCHAR_ONEBYTE, code);
  if (node == nullptr) return nullptr;
  node->m_style = style;
  node->m_color = e.m_current_color;
  node->m_size = size;
  return node;
}

CEq* prepared_symbol(const CEqEdit& e, unsigned short symbol, EQSTYLE style) {
  CEq* node = eq_create_node_char(EQCHAR_SYMBOL, symbol);
  if (node == nullptr) return nullptr;
  node->m_style = style;
  node->m_color = e.m_current_color;
  node->m_size = e.m_Style.size;
  return node;
}

// A superscript with content prepared in it. Without a kept selection the
// caret comes back after the template; with one, the prepared content goes
// after the kept content, which stays selected.
bool superscript_with(CEqEdit* e, do_info_t* info, std::initializer_list<std::pair<unsigned short, bool>> content) {
  CEq* const outer = e->m_Caret.box;
  if (!ed_make_temp_superscript(*e, info)) return false;
  const EQSIZE size = CEqn::eq_size_script(e->m_Style.size);
  CEq* first = nullptr;
  for (const auto& [code, symbol] : content) {
    CEq* node = symbol ? eq_create_node_char(EQCHAR_SYMBOL, code) : prepared_char(*e, code, size, EQSTYLE_NUMBER);
    if (node == nullptr) break;
    if (symbol) {
      node->m_style = EQSTYLE_OPERATOR;
      node->m_color = e->m_current_color;
      node->m_size = size;
    }
    if (first == nullptr) first = node;
    else eq_set_append(first, node);
  }
  if (first == nullptr) return true;
  CEq* slot = e->m_Caret.box;
  if (slot->m_child != nullptr) eq_set_append(slot->m_child, first);
  else eq_set_leaf(slot, first);
  e->eq_reset_array(slot);
  if (e->m_Selection.active == 0) {
    if (outer != nullptr) e->m_Caret.box = outer;
    e->m_Caret.node = info->node;
  }
  return true;
}

// A root of with its index holding a digit.
bool root_with_index(CEqEdit* e, do_info_t* info, unsigned short digit, bool own_size) {
  if (!ed_make_temp_root_of(*e, info)) return false;
  CEq* index = e->m_Caret.box->m_next;
  if (index == nullptr) return true;
  CEq* node = prepared_char(*e, digit, own_size ? index->m_size : CEqn::eq_size_script(e->m_Style.size), EQSTYLE_NUMBER);
  if (node == nullptr) return true;
  eq_set_leaf(index, node);
  e->eq_reset_array(index);
  return true;
}

// A symbol placed in a cell of a matrix (column, row counted from 1).
struct Dot {
  int column, row;
  unsigned short symbol;
};

// A matrix of columns x rows with dots in cells: all of them, or none when
// one cannot be made.
bool matrix_with_dots(CEqEdit* e, do_info_t* info, int columns, int rows, std::initializer_list<Dot> dots,
                      EQSTYLE style, bool font_at_caret) {
  if (!ed_make_temp_matrix(*e, info, columns, rows, EQALIGN_H(1), EQALIGN_V(0))) return false;
  CEq* made[9] = {};
  size_t count = 0;
  for (const Dot& dot : dots) {
    CEq* node = prepared_symbol(*e, dot.symbol, style);
    if (node == nullptr) {
      for (size_t i = 0; i < count; ++i) eq_dispose_all(made[i]);
      return true;
    }
    if (font_at_caret) node->m_char_info = e->m_Style.font;
    made[count++] = node;
  }
  size_t i = 0;
  for (const Dot& dot : dots) {
    CEq* column = info->node->m_child;
    for (int c = 1; c < dot.column && column != nullptr; ++c) column = column->m_next;
    CEq* cell = column != nullptr ? column->m_child : nullptr;
    for (int r = 1; r < dot.row && cell != nullptr; ++r) cell = cell->m_next;
    if (cell == nullptr) {
      eq_dispose_all(made[i++]);
      continue;
    }
    eq_set_leaf(cell, made[i++]);
    e->eq_reset_array(cell);
  }
  return true;
}

// Takes back an entry's insertion that could not be completed: the new
// nodes from first to the caret node go, the selection they replaced comes
// back; false.
bool take_back(CEqEdit& e, do_info_t& info, CEq* first) {
  CEq* const last = e.m_Caret.node;
  e.m_Caret.node = first->m_prev;
  edrun::cut(first, last);
  edrun::free_chain(first);
  e.eq_reset_array(e.m_Caret.box);
  if (info.removal != nullptr) info.removal->UnDo();
  info.removal.reset();
  info.kind = do_info_t::kNone;
  info.node = nullptr;
  return false;
}

}  // namespace

// ---- Empty items, silent refusals and dialog items ----

bool Do_Msg_Not_Supported(CEqEdit*, do_info_t*) {
  say_notify_id(kMessageStrings, msg::kItemNotAvailable);
  return false;
}

bool Do_Nothing(CEqEdit*, do_info_t*) { return false; }

// ---- Accents and negation ----

bool do_accent(CEqEdit* e, do_info_t* info, AccentAt at, ACCENT kind, bool loud) {
  if (!reduce_selection_to_node(*e, Voice::kAccent)) return false;
  CEq* node = e->m_Caret.node;
  if (node == nullptr) return refuse_with_message(msg::kNothingBeforeCaret);
  if (node->m_type == EQTYPE_TEMPLATE) {
    switch (at) {
      case AccentAt::kLeft: return ed_make_temp_left_accent(*e, info, kind);
      case AccentAt::kRight: return ed_make_temp_right_accent(*e, info, kind);
      case AccentAt::kUpper: return ed_make_temp_upper_accent(*e, info, kind);
    }
  }
  if (node->m_type == EQTYPE_CHAR) {
    switch (at) {
      case AccentAt::kLeft: return ed_make_left_accent(*e, info, node, kind);
      case AccentAt::kRight: return ed_make_right_accent(*e, info, node, kind);
      case AccentAt::kUpper: return ed_make_upper_accent(*e, info, node, kind);
    }
  }
  return loud ? refuse_with_beep() : false;
}

bool do_negation(CEqEdit* e, do_info_t* info, ACCENT kind) {
  if (!reduce_selection_to_node(*e, Voice::kNegation)) return false;
  CEq* node = e->m_Caret.node;
  if (node == nullptr || node->m_type != EQTYPE_CHAR) return refuse_with_beep();
  return ed_make_through(*e, info, node, kind);
}

bool Do_Accent_1(CEqEdit* e, do_info_t* info) {
  if (e->m_Selection.active != 0) {
    if (e->m_Caret.node != nullptr && e->m_Caret.node->m_type == EQTYPE_TEMPLATE) return refuse_with_beep();
    if (!reduce_selection_to_node(*e, Voice::kAccent)) return false;
  }
  CEq* node = e->m_Caret.node;
  if (node == nullptr) return refuse_with_message(msg::kNothingBeforeCaret);
  if (node->m_type == EQTYPE_TEMPLATE) {
    if (!is_accent_template(node)) return refuse_with_beep();
    // The Backspace keeps its own undo step; this entry records nothing.
    e->EBackDelete();
    return false;
  }
  if (node->m_type != EQTYPE_CHAR) return refuse_with_beep();
  CEqAccentInfo* accents = node->GetAccentInfo();
  if (accents->first == nullptr) return false;
  info->kind = do_info_t::kAccentsOff;
  info->target = node;
  info->accents = *accents;
  *accents = CEqAccentInfo();
  return true;
}

// ---- Prepared content ----

bool Do_Script_7(CEqEdit* e, do_info_t* info) { return superscript_with(e, info, {{'2', false}}); }
bool Do_Script_8(CEqEdit* e, do_info_t* info) { return superscript_with(e, info, {{'3', false}}); }
bool Do_Script_9(CEqEdit* e, do_info_t* info) {
  return superscript_with(e, info, {{kSymbolMinus, true}, {'1', false}});
}

bool Do_Sqrt_9(CEqEdit* e, do_info_t* info) { return root_with_index(e, info, '3', false); }
bool Do_Sqrt_10(CEqEdit* e, do_info_t* info) { return root_with_index(e, info, '4', true); }

bool Do_Matrix_10(CEqEdit* e, do_info_t* info) {
  return matrix_with_dots(e, info, 3, 1, {{2, 1, kSymbolCdots}}, EQSTYLE_NUMBER, true);
}
bool Do_Matrix_11(CEqEdit* e, do_info_t* info) {
  return matrix_with_dots(e, info, 1, 3, {{1, 2, kSymbolVdots}}, EQSTYLE_MATH, false);
}
bool Do_Matrix_12(CEqEdit* e, do_info_t* info) {
  return matrix_with_dots(e, info, 3, 3,
                          {{1, 2, kSymbolVdots},
                           {3, 2, kSymbolVdots},
                           {2, 1, kSymbolCdots},
                           {2, 3, kSymbolCdots},
                           {2, 2, kSymbolDdots}},
                          EQSTYLE_MATH, false);
}

// ---- Spaces ----

// One insertion of three nodes: the first takes the selection's removal,
// and the record spans all three, so that one Undo takes them back and
// brings the selection back.
bool Do_Space_36(CEqEdit* e, do_info_t* info) {
  if (!ed_make_temp_space(*e, info, 0)) return false;
  CEq* const first = info->node;
  do_info_t later;
  if (!ed_make_temp_english(*e, &later, '-') || !ed_make_temp_space(*e, &later, 0)) return take_back(*e, *info, first);
  info->first = first;
  info->node = later.node;
  return true;
}

bool Do_Space_42(CEqEdit*, do_info_t*) {
  auto* open = eq_editor_services().open_preferences;
  if (open == nullptr) return false;
  CEqPref::sPrefWinTab = kSpacingTab;
  open(kSpacingTab);
  return false;
}

// ---- Symbol rows ----

bool do_negated_symbol(CEqEdit* e, do_info_t* info, unsigned short symbol, ACCENT stroke) {
  if (!ed_make_temp_symbol(*e, info, symbol)) return false;
  CEq* accent = eq_make_through_accent(info->node, stroke);
  if (accent == nullptr) return take_back(*e, *info, info->node);
  accent->m_color = info->node->m_color;
  accent->m_size = info->node->m_size;
  return true;
}

bool Do_StyledChar(CEqEdit* e, do_info_t* info, char letter, EQSTYLE style) {
  edcmd::warn_style_font_missing(style);
  if (!ed_make_temp_english(*e, info, UInt8(letter))) return false;
  if (info->node != nullptr) {
    info->node->m_style = style;
    info->node->m_flags |= EQFLAG_STYLE;
  }
  return true;
}

}  // namespace eqpalette
