// The program's two drags. CKVDragTask drags a selection out of an equation
// view in several flavours at once: the program's own record for its other
// views, PDF, picture and text for other programs, the TeX dialect text for
// the program's TeX-aware places. CRealDragTask drags one item of one flavour
// with its picture (palette, user toolbar and macro clip buttons).
#pragma once

#include <string>
#include <string_view>

#include "editor/core/CEqEdit.h"
#include "platform/framework/core/LDragTask.h"
#include "platform/picture/Pictures.h"
#include "view/EqDragAndDrop.h"

class CKVDragTask : public LDragTask {
 public:
  // Takes the record's blocks over (the record keeps none) and frees each
  // once; the outline stays the view's. No record: the task's stays empty.
  CKVDragTask(const EventRecord& mouseDown, KVFlavorData* record, CEqEdit* editor);
  ~CKVDragTask() override;

  // paramErr (-50) without a picture, nothing dragged; throws 'nilP' when
  // the front regular window has no equation view. Else the tracking's result.
  OSErr DoDrag() override;

  const KVFlavorData& Record() const { return mRecord; }

 protected:
  // On item 1, in order: 'kvap', 'PDF ', 'PICT', 'urln', 'TEXT'.
  void AddFlavors(DragRef drag) override;
  void AddFlavorsPDF(DragRef drag, const ScrapFlavorMaker& pdf);
  void AddFlavorsPicture(DragRef drag, PicHandle picture);
  void AddFlavorsTeXurln(DragRef drag, Handle tex);
  void AddFlavorsTextExpression(DragRef drag, Handle text);
  void MakeDragRegion(DragRef drag, RgnHandle region) override;

 private:
  KVFlavorData mRecord;
  CEqEdit* mEditor;
};

class CRealDragTask : public LDragTask {
 public:
  // One item `item` of `itemBounds` (global) with the flavour's bytes, and a
  // second picture, if any, as 'PICT'. The caller keeps the pictures.
  CRealDragTask(const EventRecord& mouseDown, const Rect& itemBounds, DragItemRef item, FlavorType flavor,
                const void* data, long length, FlavorFlags flags, PicHandle image, PicHandle picture);

  // 0 without an image, nothing tracked; else the tracking's result.
  OSErr DoDrag() override;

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
};

// The drag image: the picture played into a new 32-bit world of that size,
// set as the drag's image `offset` from the pointer; false when the picture
// or the world cannot be had.
bool SetPictureDragImage(DragRef drag, PicHandle picture, SInt16 width, SInt16 height, Point offset);

// The editor's drag of a selection (EqEditorServices run_drag): the task
// runs and frees the record's blocks; false when no drag could be made.
bool RunEquationDrag(const EventRecord& mouseDown, KVFlavorData& record, CEqEdit& editor);
// The PNG that other programs get of a 'PICT' flavour; false when none.
bool PictureToPngImage(std::string_view picture, std::string* png);
