/*
 * Runs a palette entry and keeps what is needed to undo and redo it. Insert copies the entry's
 * record into the action according to its kind; UnDo and ReDo then move m_State between kDone and
 * kUndone, and each returns 0 from any other starting state. For accents the state also decides
 * ownership: the action frees only those that are off their node. CAction_User turns a toolbar
 * index into a palette pair and then goes through the same Insert.
 */
#include "editor/palette/EqPaletteActions.h"

#include "editor/core/CEqEdit.h"
#include "editor/core/EqColorUse.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/typing/EqInsertionRecord.h"
#include "editor/palette/EqPaletteTable.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "layout/CEqnLayout.h"
#include "model/EqTree.h"
#include "platform/alerts/Alerts.h"


namespace {


// Attaches an accent again at the position it was made for.
void reattach_accent(CEq* node, CEq* accent) {
  // The accent's own subtype tells which side it belongs to, so the action need not store it
  // separately.
  switch (accent->m_subtype) {
    case EQACCENT_LEFT: eq_set_left_accent(node, accent); break;
    case EQACCENT_RIGHT: eq_set_right_accent(node, accent); break;
    case EQACCENT_UPPER: eq_set_upper_accent(node, accent); break;
    case EQACCENT_LOWER: eq_set_lower_accent(node, accent); break;
    case EQACCENT_THROUGH: eq_set_through_accent(node, accent); break;
    default: break;
  }
}

}  // namespace

CPaletteInsertion::~CPaletteInsertion() {
  if (m_Kind == do_info_t::kAccent && m_State == kUndone && m_Node != nullptr) eq_dispose_all(m_Node);
  if (m_Kind == do_info_t::kAccentsOff && m_State == kDone) {
    for (CEq* accent = m_SavedAccents.first; accent != nullptr;) {
      // The link is read before the accent holding it is freed.
      CEq* next = accent->m_accent_next;
      eq_dispose_all(accent);
      accent = next;
    }
  }
}

// What the destructor would free, and the removals.
bool CPaletteInsertion::HoldsColor(UInt32 uid) const {
  if (m_Removals.HoldsColor(uid)) return true;
  if (m_Kind == do_info_t::kAccent && m_State == kUndone) return ed_color_held_by(uid, m_Node);
  if (m_Kind == do_info_t::kAccentsOff && m_State == kDone)
    for (const CEq* accent = m_SavedAccents.first; accent != nullptr; accent = accent->m_accent_next)
      if (ed_color_held_by(uid, accent)) return true;
  return false;
}

bool CPaletteInsertion::Insert(SInt32 row, SInt32 item) {
  CEqEdit& e = *m_Edit;
  const PaletteEntry entry = palette_entry(row, item);
  if ((e.m_Selection.active != 0 && e.ed_is_single_part_selected()) || entry == nullptr) {
    SysBeep(1);
    return false;
  }
  do_info_t info;
  if (!entry(&e, &info)) return false;
  m_Kind = info.kind;
  switch (info.kind) {
    case do_info_t::kTemplate:
    case do_info_t::kLeaf:
    case do_info_t::kText:
      m_Node = info.node;
      m_Box = m_Node->m_parent;
      // m_Prev must precede the whole run. If Do_Space_36 puts a space, "-" and a space after x,
      // node is the last space and first the first one, so m_Prev is x. With first null, the
      // single node is both ends.
      m_Prev = (info.first != nullptr ? info.first : m_Node)->m_prev;
      // The removal is moved out because info ends with this call, while undo needs the replaced
      // selection later.
      m_Removals.m_SelectionRemoval = std::move(info.removal);
      break;
    case do_info_t::kAccent:
      m_Node = info.node;
      m_Prev = info.target;
      m_Box = info.target->m_parent;
      break;
    case do_info_t::kAccentsOff:
      // The entry has already emptied the node's accent record, so this copy is what leads back to
      // the accents.
      m_SavedAccents = info.accents;
      m_Prev = info.target;
      m_Box = info.target->m_parent;
      break;
    default: m_Kind = do_info_t::kNone;
  }
  e.ed_finish_change({});
  m_State = kDone;
  return true;
}

void CPaletteInsertion::restore_caret() {
  CEqEdit& e = *m_Edit;
  e.ed_end_selection();
  if (m_Box != nullptr) e.m_Caret.box = m_Box;
  e.m_Caret.node = m_Prev;
}

UInt8 CPaletteInsertion::UnDo() {
  if (m_State != kDone) return 0;
  CEqEdit& e = *m_Edit;
  switch (m_Kind) {
    case do_info_t::kTemplate:
    case do_info_t::kLeaf:
    case do_info_t::kText:
      // A failure returns before m_State changes, so the action still counts as done.
      if (!m_Removals.UnDo(e, m_Box, m_Prev, m_Node)) return 0;
      break;
    case do_info_t::kAccent:
      // m_Node keeps pointing to the accent taken off, so ReDo can attach the same one again.
      eq_remove_accent(m_Prev);
      restore_caret();
      break;
    case do_info_t::kAccentsOff:
      *m_Prev->GetAccentInfo() = m_SavedAccents;
      restore_caret();
      break;
    default: break;
  }
  e.ed_finish_change({});
  m_State = kUndone;
  return 1;
}

UInt8 CPaletteInsertion::ReDo() {
  if (m_State != kUndone) return 0;
  CEqEdit& e = *m_Edit;
  switch (m_Kind) {
    case do_info_t::kTemplate:
    case do_info_t::kLeaf:
    case do_info_t::kText:
      if (!m_Removals.ReDo()) return 0;
      break;
    case do_info_t::kAccent:
      reattach_accent(m_Prev, m_Node);
      restore_caret();
      break;
    case do_info_t::kAccentsOff:
      *m_Prev->GetAccentInfo() = CEqAccentInfo();
      restore_caret();
      break;
    default: break;
  }
  e.ed_finish_change({});
  m_State = kDone;
  return 1;
}

UInt8 CAction_User::Do(long index) {
  CEqEdit& e = *m_Edit;
  if (e.m_Selection.active != 0 && e.ed_is_single_part_selected()) {
    SysBeep(1);
    return 0;
  }
  const CHotKey& items = CEqEdit::m_EqButtonHotKey;
  // The three lists are parallel, one index reaching the same item in each, so unequal counts stop
  // the lookup.
  if (items.m_keys.GetCount() != items.m_pictures.GetCount() || items.m_keys.GetCount() != items.m_items.GetCount()) {
    NoteAlertToUser(kMessageStrings, msg::kUserListsDisagree);
    return 0;
  }
  CHotKey::Item item;
  // The sign is tested before the cast, which would turn -1 into a huge unsigned index.
  if (index < 0 || !items.GetItem(UInt32(index), item)) return 0;
  // The item comes from the shortcut file: the pair is checked like any.
  return Insert(SInt16(item.row), SInt16(item.item)) ? 1 : 0;
}
