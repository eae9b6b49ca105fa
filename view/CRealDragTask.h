// The drag of one item of one flavour with its picture: a palette button, a
// user toolbar button, a macro of the clip window. The tool windows make
// one per drag; the equation view takes what they drag.
#pragma once

#include <string>

#include "platform/framework/core/LDragTask.h"
#include "platform/picture/Pictures.h"

class CRealDragTask : public LDragTask {
 public:
  // One item `item` of `itemBounds` (global) with the flavour's bytes, and a
  // second picture, if any, as 'PICT'. The caller keeps the pictures.
  CRealDragTask(const EventRecord& mouseDown, const Rect& itemBounds, DragItemRef item, FlavorType flavor,
                const void* data, long length, FlavorFlags flags, PicHandle image, PicHandle picture);

  // A drop outside every window of the program counts as a drop on the
  // trash (the sender removes what it dragged); call before DoDrag.
  void TakeTrash() { mTakesTrash = true; }
  // 0 without an image, nothing tracked; else the tracking's result.
  OSErr DoDrag() override;
  // After DoDrag: whether the drop landed on the trash.
  bool DroppedOnTrash() const { return DragDroppedOnTrash(mDragRef); }

 protected:
  void AddFlavors(DragRef drag) override;
  void MakeDragRegion(DragRef drag, RgnHandle region) override;

 private:
  Rect mItemBounds;
  DragItemRef mItem;
  FlavorType mFlavor;
  std::string mData;
  FlavorFlags mFlags;
  PicHandle mImage;
  PicHandle mPicture;
  bool mTakesTrash = false;
};

// The drag image: the picture played into a new 32-bit world of that size,
// set as the drag's image `offset` from the pointer; false when the picture
// or the world cannot be had.
bool SetPictureDragImage(DragRef drag, PicHandle picture, SInt16 width, SInt16 height, Point offset);
