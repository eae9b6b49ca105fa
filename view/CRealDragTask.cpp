/*
 * Runs a one-item drag in a fixed order: the flavours and the item's rectangle go into the drag
 * first, then the image is drawn offscreen and attached, and only then does tracking start.
 */
#include "view/CRealDragTask.h"

#include "editor/clipboard/EqClipboard.h"
#include "platform/memory/MacMemory.h"

bool SetPictureDragImage(DragRef drag, PicHandle picture, SInt16 width, SInt16 height, Point offset) {
  if (picture == nullptr) return false;
  const Rect bounds{0, 0, height, width};
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr) return false;
  CGrafPtr savedPort = nullptr;
  GDHandle savedDevice = nullptr;
  // DrawPicture draws into the current port, so the caller's port and device are saved here and
  // put back before the world is disposed of.
  GetGWorld(&savedPort, &savedDevice);
  SetGWorld(world, nullptr);
  DrawPicture(picture, &bounds);
  SetGWorld(savedPort, savedDevice);
  const bool set = SetDragImage(drag, world, offset) == noErr;
  DisposeGWorld(world);
  return set;
}

// The flavour's bytes are copied, a null pointer or a length of zero or less giving an empty
// string, but the picture handles are merely stored and must stay valid through DoDrag.
CRealDragTask::CRealDragTask(const EventRecord& mouseDown, const Rect& itemBounds, DragItemRef item,
                             FlavorType flavor, const void* data, long length, FlavorFlags flags, PicHandle image,
                             PicHandle picture)
    : LDragTask(mouseDown),
      mItemBounds(itemBounds),
      mItem(item),
      mFlavor(flavor),
      mData(data != nullptr && length > 0 ? std::string(static_cast<const char*>(data), size_t(length))
                                          : std::string()),
      mFlags(flags),
      mImage(image),
      mPicture(picture) {}

void CRealDragTask::AddFlavors(DragRef drag) {
  AddDragItemFlavor(drag, mItem, mFlavor, mData.data(), Size(mData.size()), mFlags);
  if (mPicture == nullptr) return;
  const Handle picture = reinterpret_cast<Handle>(mPicture);
  // The handle is locked because *picture is a bare pointer, which would go stale if the block
  // moved during the call.
  HLock(picture);
  AddDragItemFlavor(drag, mItem, edclip::kFlavorPICT, *picture, GetHandleSize(picture), 0);
  HUnlock(picture);
}

void CRealDragTask::MakeDragRegion(DragRef, RgnHandle) { AddRectDragItem(mItem, mItemBounds); }

OSErr CRealDragTask::DoDrag() {
  AddFlavors(mDragRef);
  MakeDragRegion(mDragRef, mDragRgn);
  if (mImage == nullptr) return noErr;
  // Pointer to item corner, v before h: an item at top 100, left 40 pressed at v 110, h 55 gives
  // (-10, -15), so the image starts exactly over the item.
  const Point offset{SInt16(mItemBounds.top - mEventRecord.where.v), SInt16(mItemBounds.left - mEventRecord.where.h)};
  if (!SetPictureDragImage(mDragRef, mImage, SInt16(mItemBounds.right - mItemBounds.left),
                           SInt16(mItemBounds.bottom - mItemBounds.top), offset))
    return noErr;
  SetDragTakesTrash(mDragRef, mTakesTrash);
  OutlineDragRegion();
  return Track();
}
