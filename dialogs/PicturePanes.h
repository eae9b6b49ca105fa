// The picture panes of the dialogs' layouts, each drawing its picture scaled
// to the pane's frame: HPictureRsrcView ('PicR') a picture it is handed,
// HPictureView ('HPIC') one of a numbered run of the application's picture
// resources, chosen by index.
#pragma once

#include "foundation/HOwningArrays.h"
#include "platform/framework/core/LView.h"
#include "platform/picture/Pictures.h"

// Picture `id` of the application's own resources, whatever file is
// current (never a document's opened above them); null when there is none.
PicHandle ApplicationPicture(int id);

class HPictureRsrcView : public LView {
 public:
  static constexpr ClassIDT class_ID = FourCC("PicR");

  HPictureRsrcView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo) : LView(paneInfo, viewInfo) {}
  // Layout: the view's.
  explicit HPictureRsrcView(LStream* stream) : LView(stream) {}
  ~HPictureRsrcView() override;

  // Holds the picture, which the pane owns from now on (null: none),
  // disposing of the one held before unless it is the same. No redraw: the
  // caller refreshes the pane.
  void SetPictureHandle(PicHandle picture);
  PicHandle GetPictureHandle() const { return mPicture; }

  void DrawSelf() override;

 private:
  PicHandle mPicture = nullptr;
};

// Shows picture base + index of the application's own resources (never of
// a document's file opened above them); a negative index or a missing
// picture shows picture base - 1, the run's stand-in for "none"; base 0
// shows nothing. The handle list is the owner's, freed with the pane.
class HPictureView : public LView, public HHandleMgr {
 public:
  static constexpr ClassIDT class_ID = FourCC("HPIC");

  HPictureView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, ResIDT baseID);
  // Layout: the view's description, then a byte and a 32-bit value (not
  // used) and the base picture id (16-bit).
  explicit HPictureView(LStream* stream);

  ResIDT GetBaseID() const { return mBaseID; }
  SInt16 GetViewIndex() const { return mIndex; }
  // Shows picture base + index; refreshes the pane.
  void SetViewIndex(SInt16 index);

  void DrawSelf() override;

 private:
  ResIDT mBaseID = 0;
  SInt16 mIndex = 0;
};
