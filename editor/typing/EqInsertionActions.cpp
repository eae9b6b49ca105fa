#include "editor/typing/EqInsertionActions.h"

#include <new>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqColorUse.h"
#include "editor/core/EqNodeRuns.h"
#include "editor/typing/CAction_Delete.h"
#include "editor/typing/EqInsertionRecord.h"
#include "editor/typing/EqLeafBuilders.h"
#include "foundation/alerts.h"
#include "model/EqSymbolTable.h"
#include "model/EqTree.h"
#include "platform/alerts/Alerts.h"
#include "platform/text/KeyScript.h"
#include "preferences/CEqPref.h"

namespace {

UInt8 g_lead_byte = 0;

// Virtual key codes of the modifier keys that pick a space's kind.
constexpr UInt16 kShiftKeys[] = {0x38, 0x3C};
constexpr UInt16 kControlKeys[] = {0x3B, 0x3E};

bool any_pressed(const UInt16 (&keys)[2]) { return is_pressed(keys[0]) != 0 || is_pressed(keys[1]) != 0; }

char space_kind() {
  if (any_pressed(kShiftKeys)) return char(CEqPref::sKindOfSpace_Shift);
  if (any_pressed(kControlKeys)) return char(CEqPref::sKindOfSpace_Ctrl);
  return char(CEqPref::sKindOfSpace);
}

// The symbol a key types in place of its character; 0 for none.
unsigned short symbol_of_key(unsigned char c) {
  switch (c) {
    case '+': return kSymbolPlus;
    case '-': return kSymbolMinus;
    case '=': return kSymbolEqual;
    default: return 0;
  }
}

// Lends a typing run's word case (or none) to the document's style passes
// while a key goes in.
class LentWordCase {
 public:
  LentWordCase(CEqn& doc, CEqWordCase* word) : m_doc(doc) { m_doc.m_typing_word = word; }
  ~LentWordCase() { m_doc.m_typing_word = nullptr; }
  LentWordCase(const LentWordCase&) = delete;
  LentWordCase& operator=(const LentWordCase&) = delete;

 private:
  CEqn& m_doc;
};

// Whether a new node or one of its accents is nudged.
bool carries_nudge(CEq* node) {
  if (node->m_nudge != HPoint()) return true;
  if (node->m_type == EQTYPE_CHAR)
    for (const CEq* a = node->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next)
      if (a->m_nudge != HPoint()) return true;
  return false;
}

}  // namespace

// ---- The removal scheme of insertions ----

bool CInsertionUndo::UnDo(CEqEdit& edit, CEq* box, CEq* prev, CEq* last, CEq* endBox) {
  if (m_InsertionRemoval != nullptr) {
    if (m_InsertionRemoval->ReDo() == 0) return false;
  } else {
    std::unique_ptr<CAction_BlockDelete> removal;
    try {
      removal = std::make_unique<CAction_BlockDelete>(&edit);
    } catch (const std::bad_alloc&) {
      return false;
    }
    // The run is selected for its removal; when that fails, the selection
    // and the caret go back as they were.
    const UInt8 block = edit.m_Selection.active;
    CEq* const saved[] = {edit.m_Selection.start.box, edit.m_Selection.start.node, edit.m_Selection.end.box, edit.m_Selection.end.node,
                          edit.m_Caret.node};
    edit.ed_select(box, prev, endBox != nullptr ? endBox : box, last);
    edit.m_Caret.node = nullptr;
    removal->m_ExactEdges = true;
    if (removal->Do() == 0) {
      edit.m_Selection.start.box = saved[0];
      edit.m_Selection.start.node = saved[1];
      edit.m_Selection.end.box = saved[2];
      edit.m_Selection.end.node = saved[3];
      edit.m_Caret.node = saved[4];
      edit.m_Selection.active = block;
      return false;
    }
    m_InsertionRemoval = std::move(removal);
  }
  if (m_SelectionRemoval != nullptr) m_SelectionRemoval->UnDo();
  return true;
}

bool CInsertionUndo::HoldsColor(UInt32 uid) const {
  return (m_SelectionRemoval != nullptr && m_SelectionRemoval->HoldsColor(uid)) ||
         (m_InsertionRemoval != nullptr && m_InsertionRemoval->HoldsColor(uid));
}

bool CInsertionUndo::ReDo() {
  if (m_InsertionRemoval == nullptr) return false;
  if (m_SelectionRemoval != nullptr) m_SelectionRemoval->ReDo();
  m_InsertionRemoval->UnDo();
  return true;
}

// ---- A typed character ----

UInt8 CAction_Char::PendingLeadByte() { return g_lead_byte; }
void CAction_Char::ResetPendingLeadByte() { g_lead_byte = 0; }

bool CAction_Char::CanExtend() const {
  const CEqEdit& e = *m_Edit;
  return m_State == kDone && e.m_Selection.active == 0 && e.m_Caret.box == m_Box && e.m_Caret.node == m_Last;
}

// The Shift extension ends with a typed key; a done action takes one only
// while the caret stands after its run.
bool CAction_Char::TakesKey() {
  m_Edit->m_Selection.extending = 0;
  return m_State != kDone || CanExtend();
}

// The node build makes becomes the run's first or its newest; a pending
// lead byte goes with whatever the key made of it.
template <class Build>
UInt8 CAction_Char::insert(Build&& build) {
  CEqEdit& e = *m_Edit;
  do_info_t info;
  bool made = false;
  // Without a selection a key changes its own row only: the builder marks
  // the new node, and the layout reaches that row and its ancestors'
  // places, not what the row holds nested.
  const bool inRow = e.m_Selection.active == 0;
  try {
    // Only to a key that takes nothing out: removing a selection changes the
    // row after the caret as well as before it.
    const LentWordCase lent(e, inRow ? &m_WordCase : nullptr);
    made = build(info);
  } catch (...) {
    g_lead_byte = 0;
    throw;
  }
  g_lead_byte = 0;
  if (!made) {
    e.m_ActionMgr.m_Merging = 0;
    return 0;
  }
  // The next key goes in after this node: what is kept of the word must
  // stand at or before it (the pass may have asked letters after it).
  m_WordCase.starts_upper(info.node);
  if (m_State == kNew) {
    m_First = info.node;
    m_Box = m_First->m_parent;
    m_Prev = m_First->m_prev;
    m_Removals.m_SelectionRemoval = std::move(info.removal);
  }
  m_Last = info.node;
  if (inRow) {
    // Nothing left the tree: when the one node that came in carries no
    // nudge, the nudged nodes are the ones there were.
    if (!carries_nudge(info.node)) KeepNudges();
    e.ed_finish_marked_edit();
  } else {
    // The removed selection's rows: the typed character's box is laid out
    // and drawn anew.
    e.eq_set_all_flag(e.m_Caret.box, kEqStateNew, 1);
    e.eq_set_all_flag(e.m_Caret.box, EQFLAG_CALCED | EQFLAG_DRAWN, 0);
    e.ed_finish_edit();
  }
  m_State = kDone;
  return 1;
}

UInt8 CAction_Char::Do(unsigned char c) {
  if (!TakesKey()) return 0;
  if (g_lead_byte == 0 && c >= 0x80 && IsTwoByteScript(GetScriptManagerVariable(smKeyScript))) {
    g_lead_byte = c;
    return 0;
  }
  return insert([this, c](do_info_t& info) { return build(c, info); });
}

UInt8 CAction_Char::DoUnicode(UInt32 codePoint) {
  if (!TakesKey()) return 0;
  return insert([this, codePoint](do_info_t& info) { return ed_make_temp_unicode(*m_Edit, &info, codePoint); });
}

bool CAction_Char::build(unsigned char c, do_info_t& info) {
  CEqEdit& e = *m_Edit;
  if (g_lead_byte != 0) return ed_make_temp_twobyte(e, &info, g_lead_byte, c);
  if (c == ' ') return ed_make_temp_space(e, &info, space_kind());
  if (const unsigned short symbol = symbol_of_key(c)) return ed_make_temp_symbol(e, &info, symbol);
  return ed_make_temp_english(e, &info, c);
}

bool CAction_Char::HoldsColor(UInt32 uid) const { return m_Removals.HoldsColor(uid); }

UInt8 CAction_Char::UnDo() {
  if (m_State != kDone || !m_Removals.UnDo(*m_Edit, m_Box, m_Prev, m_Last)) return 0;
  m_State = kUndone;
  return 1;
}

UInt8 CAction_Char::ReDo() {
  if (m_State != kUndone || !m_Removals.ReDo()) return 0;
  m_State = kDone;
  return 1;
}

// ---- A new line ----

CAction_Return::~CAction_Return() {
  if (m_State != kUndone) return;
  // Out of the tree: the lines this action made, emptied, and the multibox
  // it wrapped the box into.
  for (CEq* line = m_FirstLine; line != nullptr;) {
    CEq* next = line == m_LastLine ? nullptr : line->m_next;
    eq_dispose_all(line);
    line = next;
  }
  if (m_Wrapped == kWrapped && m_Lines->m_parent == nullptr && m_Lines != m_Edit->m_root) eq_dispose_all(m_Lines);
}

// What the destructor would free, and the removed selection.
bool CAction_Return::HoldsColor(UInt32 uid) const {
  if (m_SelectionRemoval != nullptr && m_SelectionRemoval->HoldsColor(uid)) return true;
  if (m_State != kUndone) return false;
  if (m_FirstLine != nullptr && ed_color_used_in(uid, m_FirstLine, m_LastLine)) return true;
  return m_Wrapped == kWrapped && m_Lines->m_parent == nullptr && m_Lines != m_Edit->m_root &&
         ed_color_held_by(uid, m_Lines);
}

CEq* CAction_Return::new_line() const {
  const CEqEdit& e = *m_Edit;
  const CEq* model = e.m_Selection.active != 0 ? e.m_Selection.start.box : e.m_Caret.box;
  if (model != nullptr && model->m_type == EQTYPE_MULTIBOX) model = model->m_child;
  return eq_create_node(model != nullptr ? EQBOX(model->m_subtype) : EQBOX(0));
}

// The multibox whose line box is, wrapping box into a new one when it is
// none; false when that cannot be made.
bool CAction_Return::find_lines(CEq* box) {
  CEqEdit& e = *m_Edit;
  CEq* lines = box->m_parent;
  SInt32 wrapping = kWasLine;
  if (lines == nullptr || lines->m_type != EQTYPE_MULTIBOX) {
    const bool root = e.m_root == box;
    lines = eq_make_multibox(box);
    if (lines == nullptr) return false;
    if (root) e.m_root = lines;
    if (lines->m_parent != nullptr) e.eq_reset_array(lines->m_parent);
    wrapping = kWrapped;
  }
  if (m_State == kNew) m_Wrapped = wrapping;
  m_Lines = lines;
  return true;
}

bool CAction_Return::CanExtend() const {
  const CEqEdit& e = *m_Edit;
  return m_State == kDone && e.m_Selection.active == 0 && e.m_Caret.box == m_LastLine && e.m_Caret.node == nullptr;
}

UInt8 CAction_Return::Do() {
  CEqEdit& e = *m_Edit;
  if (m_State != kNew && !CanExtend()) return 0;
  if (e.m_Selection.active != 0) {
    if (e.ed_is_single_part_selected()) {
      SysBeep(1);
      return 0;
    }
  }
  if (!ed_has_insertion_box(e)) return 0;
  CEq* line = new_line();
  if (line == nullptr) return 0;
  do_info_t selection;
  if (!ed_replace_selection(e, selection)) {
    eq_dispose_all(line);
    return 0;
  }
  CEq* box = e.m_Caret.box;
  if (box->m_type != EQTYPE_BOX || !find_lines(box)) {
    if (selection.removal != nullptr) selection.removal->UnDo();
    eq_dispose_all(line);
    return 0;
  }
  if (m_State == kNew) {
    m_Box = box;
    m_CaretNode = e.m_Caret.node;
    m_FirstLine = line;
    m_SelectionRemoval = std::move(selection.removal);
  }
  line->m_char_info = box->m_char_info;
  line->m_baseline = box->m_baseline;
  line->m_size = box->m_size;
  line->m_color = e.m_Style.color;
  edrun::link_after(m_Lines, box, line, line);
  edrun::move_children_after(box, e.m_Caret.node, line);
  if (e.m_Caret.node != nullptr) {
    e.eq_check_all_math_style(box);
    e.eq_check_all_math_style(line);
  }
  e.eq_reset_array(box);  // on a later Return of the run, the line before
  m_LastLine = line;
  e.ed_place_caret(line, nullptr);
  finish();
  m_State = kDone;
  return 1;
}

UInt8 CAction_Return::UnDo() {
  if (m_State != kDone) return 0;
  CEqEdit& e = *m_Edit;
  edrun::move_children_after(m_LastLine, nullptr, m_Box);
  edrun::cut(m_FirstLine, m_LastLine);
  // Only a multibox this action made goes again; one the box already was a
  // line of keeps its alignment and its place.
  if (m_Wrapped == kWrapped && m_Box->m_prev == nullptr && m_Box->m_next == nullptr) {
    edrun::cut(m_Box, m_Box);
    edrun::replace(e, m_Lines, m_Box);
  }
  e.ed_place_caret(m_Box, m_CaretNode);
  finish();
  if (m_SelectionRemoval != nullptr) m_SelectionRemoval->UnDo();
  m_State = kUndone;
  return 1;
}

UInt8 CAction_Return::ReDo() {
  if (m_State != kUndone) return 0;
  CEqEdit& e = *m_Edit;
  if (m_SelectionRemoval != nullptr) m_SelectionRemoval->ReDo();
  if (m_Box->m_parent != m_Lines) {
    edrun::replace(e, m_Box, m_Lines);
    edrun::link_after(m_Lines, nullptr, m_Box, m_Box);
  }
  edrun::link_after(m_Lines, m_Box, m_FirstLine, m_LastLine);
  edrun::move_children_after(m_Box, m_CaretNode, m_LastLine);
  if (m_CaretNode != nullptr) {
    e.eq_check_all_math_style(m_Box);
    e.eq_check_all_math_style(m_LastLine);
  }
  e.ed_place_caret(m_LastLine, nullptr);
  finish();
  m_State = kDone;
  return 1;
}

void CAction_Return::finish() { m_Edit->ed_finish_change({m_Box, m_Box->m_parent, m_LastLine, m_Lines, m_Lines->m_parent}); }

// ---- Zoom ----

UInt8 CAction_ViewRate::Do(short rate) {
  if (rate < kMinRate || rate > kMaxRate) return 0;
  m_Edit->eq_set_view_rate(rate);
  return 1;
}
