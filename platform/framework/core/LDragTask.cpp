/*
 * Builds one drag from a copy of the press, a drag reference and a region; DoDrag must let the
 * subclass fill both before Track hands them over.
 */
#include "platform/framework/core/LDragTask.h"

#include "platform/draw/Quickdraw.h"

LDragTask::LDragTask(const EventRecord& mouseDown) : mEventRecord(mouseDown) {
  NewDrag(&mDragRef);
  mDragRgn = NewRgn();
}

LDragTask::~LDragTask() {
  if (mDragRgn != nullptr) DisposeRgn(mDragRgn);
  if (mDragRef != nullptr) DisposeDrag(mDragRef);
}

OSErr LDragTask::DoDrag() {
  AddFlavors(mDragRef);
  MakeDragRegion(mDragRef, mDragRgn);
  return Track();
}

void LDragTask::AddRectDragItem(DragItemRef, const Rect& globalBounds) {
  RgnHandle rect = NewRgn();
  RectRgn(rect, &globalBounds);
  UnionRgn(mDragRgn, rect, mDragRgn);
  DisposeRgn(rect);
}

void LDragTask::OutlineDragRegion() {
  RgnHandle inner = NewRgn();
  CopyRgn(mDragRgn, inner);
  // Shrinking a copy by one pixel on each side leaves only the border when it is subtracted.
  InsetRgn(inner, 1, 1);
  DiffRgn(mDragRgn, inner, mDragRgn);
  DisposeRgn(inner);
}

OSErr LDragTask::Track() { return TrackDrag(mDragRef, &mEventRecord, mDragRgn); }
