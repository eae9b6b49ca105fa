// One drag from a press: a subclass adds its flavours and the drag region,
// then DoDrag tracks it. The task lives for one drag.
#pragma once

#include "platform/drag/Drag.h"

class LDragTask {
 public:
  explicit LDragTask(const EventRecord& mouseDown);
  virtual ~LDragTask();
  LDragTask(const LDragTask&) = delete;
  LDragTask& operator=(const LDragTask&) = delete;

  // Adds the flavours, makes the region and tracks the drag.
  virtual OSErr DoDrag();

  DragRef GetDragReference() const { return mDragRef; }
  RgnHandle GetDragRegion() const { return mDragRgn; }

 protected:
  virtual void AddFlavors(DragRef drag) {}
  virtual void MakeDragRegion(DragRef drag, RgnHandle region) {}
  // Adds a rectangle (global) to the drag region, for one item.
  void AddRectDragItem(DragItemRef item, const Rect& globalBounds);
  // The region becomes its one-pixel outline.
  void OutlineDragRegion();
  OSErr Track();

  EventRecord mEventRecord;
  DragRef mDragRef = nullptr;
  RgnHandle mDragRgn = nullptr;
};
