// The typing, deletion and zoom commands, and the removal of a selection
// that keeps nothing for undo.
#include "editor/typing/CAction_BlockDelete.h"
#include "editor/typing/CAction_Delete.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqCommandLayer.h"
#include "editor/typing/EqInsertionActions.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/WalkHops.h"

namespace {

// A Delete or Backspace grows the open run only while it removes one more
// node of the same run.
template <class Action>
UInt8 delete_key(CEqEdit& edit, ACTION_TYPE type) {
  return edcmd::typing<Action>(
      edit, type, [](Action& a) { return a.m_Kind == Action::kRun && a.CanGrowRun(); },
      [](Action& a) { return a.Do(); }, [](const Action& a) { return a.m_Kind == Action::kRun; });
}

}  // namespace

UInt8 CEqEdit::EChar(unsigned char c) {
  DZ_WALK_HOP();
  return edcmd::typing<CAction_Char>(
      *this, ACTION_CHAR, [](CAction_Char& a) { return a.CanExtend(); }, [c](CAction_Char& a) { return a.Do(c); },
      [](const CAction_Char&) { return true; });
}

UInt8 CEqEdit::EUnicodeChar(UInt32 codePoint) {
  return edcmd::typing<CAction_Char>(
      *this, ACTION_CHAR, [](CAction_Char& a) { return a.CanExtend(); },
      [codePoint](CAction_Char& a) { return a.DoUnicode(codePoint); }, [](const CAction_Char&) { return true; });
}

UInt8 CEqEdit::EReturn() {
  edcmd::typing<CAction_Return>(
      *this, ACTION_RETURN, [](CAction_Return& a) { return a.CanExtend(); }, [](CAction_Return& a) { return a.Do(); },
      [](const CAction_Return&) { return true; });
  return 0;
}

UInt8 CEqEdit::EDel() { return delete_key<CAction_Delete>(*this, ACTION_DELETE); }

UInt8 CEqEdit::EBackDelete() { return delete_key<CAction_BackDelete>(*this, ACTION_BACK_DELETE); }

UInt8 CEqEdit::EBlockDelete() {
  return edcmd::kept<CAction_BlockDelete>(*this, [](CAction_BlockDelete& a) { return a.Do(); });
}

UInt8 CEqEdit::EView(short rate) {
  return edcmd::one_shot<CAction_ViewRate>(*this, [rate](CAction_ViewRate& a) { return a.Do(rate); });
}

bool CEqEdit::ed_block_delete() {
  if (m_Selection.active == 0) return false;
  if (ed_is_single_part_selected()) {
    SysBeep(1);
    return false;
  }
  if (m_Selection.start.box == nullptr || m_Selection.end.box == nullptr) return false;
  if (m_Selection.start.box == m_Selection.end.box && m_Selection.start.box->m_type != EQTYPE_MULTIBOX &&
      m_Selection.start.box->m_child == nullptr) {
    ed_place_caret(m_Selection.start.box, nullptr);
    return true;
  }
  // The same removal as the undoable one; the action frees what it took
  // out as it goes.
  CAction_BlockDelete removal(this);
  return removal.Do() != 0;
}
