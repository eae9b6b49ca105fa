/*
 * Ties a pane to the drag tracking by staying registered from constructor to destructor. The
 * subclass decides through ItemIsAcceptable, which is asked while the drag is judged and again for
 * each item at the drop.
 */
#include "platform/framework/core/LDropArea.h"

#include "platform/framework/core/LPane.h"

LDropArea::LDropArea(LPane* pane) : mPane(pane) { RegisterDropTarget(this); }

LDropArea::~LDropArea() { UnregisterDropTarget(this); }

WindowRef LDropArea::DropWindow() const { return mPane->GetMacWindow(); }

bool LDropArea::ContainsGlobal(Point where) const {
  if (!mPane->IsVisible() || !mPane->IsEnabled()) return false;
  Rect revealed;
  if (!mPane->CalcRevealedRect(revealed)) return false;
  // `where` is a by-value copy, so it can be converted in place to the port coordinates that the
  // revealed rectangle uses.
  mPane->GlobalToPortPoint(where);
  return PtInRect(where, &revealed);
}

bool LDropArea::DragIsAcceptable(DragRef drag) {
  UInt16 count = 0;
  CountDragItems(drag, &count);
  for (UInt16 i = 1; i <= count; ++i) {
    DragItemRef item = 0;
    if (GetDragItemReferenceNumber(drag, i, &item) == noErr && ItemIsAcceptable(drag, item)) return true;
  }
  return false;
}

void LDropArea::EnterDropArea(DragRef, bool) {
  mHilited = true;
  mPane->Refresh();
}

void LDropArea::LeaveDropArea(DragRef) {
  mHilited = false;
  mPane->Refresh();
}

bool LDropArea::ReceiveDrag(DragRef drag) {
  DragAttributes attributes = 0;
  GetDragAttributes(drag, &attributes);
  Rect bounds{};
  mPane->CalcPortFrameRect(bounds);
  UInt16 count = 0;
  CountDragItems(drag, &count);
  bool taken = false;
  for (UInt16 i = 1; i <= count; ++i) {
    DragItemRef item = 0;
    // The call stands left of `||` so that later items are still received after one was taken.
    if (GetDragItemReferenceNumber(drag, i, &item) == noErr && ItemIsAcceptable(drag, item))
      taken = ReceiveDragItem(drag, attributes, item, bounds) || taken;
  }
  return taken;
}
