// A pane that takes drops. While it exists it is a drop target of its
// window: the drag tracking tells it when a drag enters, moves inside and
// leaves it, and hands it the items of a drop that it finds acceptable.
#pragma once

#include "platform/drag/Drag.h"

class LPane;

class LDropArea : public DropTarget {
 public:
  explicit LDropArea(LPane* pane);
  ~LDropArea() override;
  LDropArea(const LDropArea&) = delete;
  LDropArea& operator=(const LDropArea&) = delete;

  WindowRef DropWindow() const override;
  // In the part of the pane in sight, while it is visible and enabled.
  bool ContainsGlobal(Point where) const override;
  // Whether some item of the drag is acceptable.
  bool DragIsAcceptable(DragRef drag) override;
  virtual bool ItemIsAcceptable(DragRef drag, DragItemRef item) = 0;
  // The defaults show and hide the drag highlight.
  void EnterDropArea(DragRef drag, bool dragHasLeftSender) override;
  void InsideDropArea(DragRef drag) override {}
  void LeaveDropArea(DragRef drag) override;
  // Each acceptable item in turn; true when one was taken.
  bool ReceiveDrag(DragRef drag) override;
  virtual bool ReceiveDragItem(DragRef drag, DragAttributes attributes, DragItemRef item, Rect& itemBounds) = 0;

  bool IsHilited() const { return mHilited; }

 private:
  LPane* mPane;
  bool mHilited = false;
};
