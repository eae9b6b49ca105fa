#include "editor/core/CActionMgr.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "model/CEqDraw.h"
#include "platform/base/LException.h"

namespace {

// Adds count null slots to each stack, the undo stack first: each in one
// step, as every editor (a batch's windowless ones too) makes them.
void AddNullSlots(CActionArray& undo, CActionArray& redo, UInt32 count) {
  const std::vector<CAction*> none(count, nullptr);
  undo.Append(none.data(), count);
  redo.Append(none.data(), count);
}

}  // namespace

CActionMgr::CActionMgr(CEqEdit* owner) : m_Owner(owner) {
  m_UndoStack.SetGrowStep(5);
  m_RedoStack.SetGrowStep(5);
  SetLimits(kDefaultLimit);
  m_Merging = 0;
}

CActionMgr::~CActionMgr() { Destroy(); }

UInt8 CActionMgr::SetLimits(UInt32 depth) {
  depth = std::clamp<UInt32>(depth, 1, kMaxLimit);
  Destroy();
  try {
    m_UndoStack.Create(depth);
  } catch (const MemoryFullError&) {
    m_Limit = 0;
    return 0;
  }
  try {
    m_RedoStack.Create(depth);
    AddNullSlots(m_UndoStack, m_RedoStack, depth);
  } catch (const MemoryFullError&) {
    // Nothing usable: the undo stack goes too, so that no push finds a
    // stack shorter than the depth.
    m_UndoStack.Destroy();
    m_RedoStack.Destroy();
    m_Limit = 0;
    return 0;
  }
  m_UndoCount = m_RedoCount = 0;
  m_Limit = depth;
  return 1;
}

void CActionMgr::DeleteAll(CActionArray& stack) {
  // Deleting an action leaves the array's block where it is.
  for (UInt32 i = 0; i < stack.GetCount(); ++i) {
    CAction*& slot = *stack.Element(i);
    delete std::exchange(slot, nullptr);
  }
}

UInt8 CActionMgr::Destroy() {
  DeleteAll(m_UndoStack);
  DeleteAll(m_RedoStack);
  m_UndoStack.Destroy();
  m_RedoStack.Destroy();
  m_UndoCount = m_RedoCount = m_Limit = 0;
  m_Merging = 0;
  return 1;
}

UInt8 CActionMgr::Clear(bool markModified) {
  DeleteAll(m_UndoStack);
  DeleteAll(m_RedoStack);
  m_UndoCount = m_RedoCount = 0;
  m_Merging = 0;
  Notify(markModified);
  return 1;
}

CAction* CActionMgr::Top(const CActionArray& stack, UInt32 count) const {
  CAction* action = nullptr;
  if (count == 0 || !stack.Get(SInt32(count - 1), &action)) return nullptr;
  return action;
}

bool CActionMgr::AnyHoldsColor(UInt32 uid) const {
  for (const auto& [stack, count] : {std::pair{&m_UndoStack, m_UndoCount}, std::pair{&m_RedoStack, m_RedoCount}}) {
    for (UInt32 i = 0; i < count; ++i) {
      CAction* action = nullptr;
      if (stack->Get(SInt32(i), &action) && action != nullptr && action->HoldsColor(uid)) return true;
    }
  }
  return false;
}

CAction* CActionMgr::GetLastUndoAction() const { return Top(m_UndoStack, m_UndoCount); }

UInt8 CActionMgr::ResetRedoBuffer() {
  DeleteAll(m_RedoStack);
  m_RedoCount = 0;
  Notify();
  return 1;
}

UInt8 CActionMgr::RegisterUndoAction(CAction* action) {
  if (action == nullptr) return 0;
  if (m_Merging == 1) return 1;
  if (m_Limit == 0) {
    // No stack (it could not be made): the action cannot be kept.
    delete action;
    return 1;
  }
  if (m_UndoCount + 1 > m_Limit) {
    // Full: the oldest goes, the rest move down, the new one is the newest.
    CAction* oldest = nullptr;
    m_UndoStack.Get(0, &oldest);
    delete oldest;
    m_UndoStack.Set(0, &action, 1);
    m_UndoStack.RotateLeft();
  } else {
    m_UndoStack.Set(m_UndoCount, &action, 1);
    ++m_UndoCount;
  }
  Notify();
  return 1;
}

UInt8 CActionMgr::RegisterRedoAction(CAction* action) {
  if (action == nullptr || action->m_State != CAction::kUndone || m_RedoCount >= m_Limit) return 0;
  m_RedoStack.Set(m_RedoCount, &action, 1);
  ++m_RedoCount;
  Notify();
  return 1;
}

CAction* CActionMgr::RunNewest(CActionArray& stack, UInt32& count, UInt8 (CAction::*step)(), CAction::State state) {
  m_Merging = 0;
  CAction* action = Top(stack, count);
  if (action == nullptr) return nullptr;
  // A failed step changed nothing: the action stays the newest one, and the
  // nodes it holds (the user's, taken out by the edit) stay with it.
  CEqEdit* edit = action->m_Edit;
  const CAutoStyles::Snapshot shown(edit != nullptr ? edit->m_root : nullptr);
  if ((action->*step)() == 0) return nullptr;
  // The styles the relinking and its layout pass changed go back to what
  // they were on the other side of the action.
  if (edit != nullptr) {
    const CAutoStyles& styles = action->m_AutoStyles;
    if (state == CAction::kUndone ? styles.RestoreBefore(edit->m_root, shown) : styles.RestoreAfter(edit->m_root, shown))
      edit->ed_finish_change({});
  }
  action->m_State = state;
  action->Finished();
  CAction* const none = nullptr;
  stack.Set(count - 1, &none, 1);
  --count;
  return action;
}

UInt8 CActionMgr::Undo() {
  if (m_UndoCount == 0) return 0;
  CAction* action = RunNewest(m_UndoStack, m_UndoCount, &CAction::UnDo, CAction::kUndone);
  if (action == nullptr) return 0;
  // Both counts together never pass the depth, so there is room.
  if (RegisterRedoAction(action) == 0) {
    delete action;
    Notify();
  }
  return 1;
}

UInt8 CActionMgr::Redo() {
  if (m_RedoCount == 0) return 0;
  CAction* action = RunNewest(m_RedoStack, m_RedoCount, &CAction::ReDo, CAction::kDone);
  if (action == nullptr) return 0;
  RegisterUndoAction(action);  // never full here; with no stack it deletes the action
  return 1;
}

void CActionMgr::Notify(bool markModified) {
  if (m_Owner == nullptr) return;
  const EqEditorServices& services = eq_editor_services();
  if (services.show_undo_counts != nullptr && services.front_document != nullptr &&
      services.front_document() == m_Owner)
    services.show_undo_counts(m_UndoCount, m_RedoCount);
  if (markModified && m_Owner->m_draw != nullptr) m_Owner->m_draw->eq_document_changed();
}
