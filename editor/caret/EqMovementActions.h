// The movement actions: one-shot commands that move the caret (or collapse
// a selection to one of its ends) and select everything. They never reach
// the undo history; a movement that succeeds ends the typing run.
//
// Without a selection, or while Shift extends one, each runs its movement
// primitive; with a selection it collapses it to the end its direction
// names. The anchor stays where it is.
#pragma once

#include "editor/core/CAction.h"
#include "editor/core/CEqEdit.h"

class CAction_Movement : public CAction {
 public:
  enum class Collapse : UInt8 { kToStart, kToEnd };
  // What a kind does: its movement, the end a selection collapses to, and
  // what its UnDo and ReDo report.
  struct Kind {
    void (*move)(CEqEdit&);
    Collapse collapse;
    UInt8 undoResult;
  };

  CAction_Movement(CEqEdit* edit, ACTION_TYPE type, const Kind& kind)
      : CAction(edit, type, 0), m_Kind(kind) {}

  UInt8 Do() override;
  UInt8 UnDo() override { return m_Kind.undoResult; }
  UInt8 ReDo() override { return m_Kind.undoResult; }

 protected:
  const Kind& m_Kind;
};

#define DZ_MOVEMENT_ACTION(Name)                                 \
  class CAction_##Name : public CAction_Movement {               \
   public:                                                       \
    explicit CAction_##Name(CEqEdit* edit);                      \
  };
DZ_MOVEMENT_ACTION(Left)
DZ_MOVEMENT_ACTION(Right)
DZ_MOVEMENT_ACTION(Up)
DZ_MOVEMENT_ACTION(Down)
DZ_MOVEMENT_ACTION(Home)
DZ_MOVEMENT_ACTION(End)
DZ_MOVEMENT_ACTION(Top)
DZ_MOVEMENT_ACTION(Bottom)
DZ_MOVEMENT_ACTION(BackTab)
#undef DZ_MOVEMENT_ACTION

// Tab also records itself done (UnDo and ReDo flip its state).
class CAction_Tab : public CAction_Movement {
 public:
  explicit CAction_Tab(CEqEdit* edit);
  UInt8 Do() override;
  UInt8 UnDo() override;
  UInt8 ReDo() override;
};

// Selects the whole equation and lays it out again.
class CAction_Select_All : public CAction {
 public:
  explicit CAction_Select_All(CEqEdit* edit) : CAction(edit, ACTION_SELECT_ALL, 0) {}
  UInt8 Do() override;
  UInt8 UnDo() override { return 0; }
  UInt8 ReDo() override { return 0; }
};
