// The undo and redo history of one editor: two stacks of the same fixed
// depth. The newest action of each stack is in its highest used slot; the
// slots above the count are null. The manager owns every action on either
// stack.
//
// After every change of the counts it tells the owning editor's document:
// the undo and redo counts go to the main toolbar when that document is the
// front one, and the document's view is marked modified (through the
// editor's drawing interface, so an edit of a document behind the front one
// marks that document, not the front one).
#pragma once

#include "editor/core/CAction.h"
#include "foundation/HArray.h"

// The stack slots. They do not own the actions: the manager deletes them.
class CActionArray : public HArray<CAction*> {};

class CActionMgr {
 public:
  static constexpr UInt32 kDefaultLimit = 10;
  static constexpr UInt32 kMaxLimit = 999;

  // owner: the editor whose history this is (its document is told of
  // changes); null tells nobody.
  explicit CActionMgr(CEqEdit* owner = nullptr);
  virtual ~CActionMgr();
  CActionMgr(const CActionMgr&) = delete;
  CActionMgr& operator=(const CActionMgr&) = delete;

  // Empties both stacks and gives them depth slots, clamped to 1-999; false
  // when a stack cannot be made (with no undo stack the depth is 0).
  UInt8 SetLimits(UInt32 depth);
  // Deletes every action and frees both stacks: counts, depth and the
  // typing run 0. Tells nobody.
  UInt8 Destroy();
  // Deletes every action but keeps the depth; counts and the typing run 0.
  // markModified false: the document is not marked modified (its content
  // was replaced as a whole, as opening it does).
  UInt8 Clear(bool markModified = true);
  // The newest action on the undo stack; null when it is empty.
  CAction* GetLastUndoAction() const;
  // Deletes every action on the redo stack.
  UInt8 ResetRedoBuffer();
  // Pushes a done action; the oldest goes when the stack is full. False for
  // null; true, storing nothing, while a typing run is open (the run's action
  // is already the newest).
  UInt8 RegisterUndoAction(CAction* action);
  // Pushes an undone action; false for null, for one not undone, and when
  // the stack is full.
  UInt8 RegisterRedoAction(CAction* action);
  // Undoes the newest action and moves it to the redo stack. False when
  // there is nothing to undo, or when its UnDo fails: the action then stays
  // where it is and the equation as it was. Ends the typing run.
  UInt8 Undo();
  // The same for the most recently undone action and ReDo.
  UInt8 Redo();
  // Whether an action of either stack holds colour uid (CAction::HoldsColor).
  bool AnyHoldsColor(UInt32 uid) const;

  UInt32 m_Limit = 0;
  UInt32 m_UndoCount = 0;
  UInt32 m_RedoCount = 0;
  UInt8 m_Merging = 0;  // 1 while the newest action takes the next keystroke
  CActionArray m_UndoStack;
  CActionArray m_RedoStack;

 private:
  static void DeleteAll(CActionArray& stack);
  CAction* Top(const CActionArray& stack, UInt32 count) const;
  // Ends the typing run and runs step on the newest action of a stack; on
  // success the action leaves the stack in that state and is returned.
  CAction* RunNewest(CActionArray& stack, UInt32& count, UInt8 (CAction::*step)(), CAction::State state);
  void Notify(bool markModified = true);

  CEqEdit* m_Owner;
};
