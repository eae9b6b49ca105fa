// The drag of a selection: CKVDragTask drags it out of an equation
// view in several flavours at once: the program's own record for its other
// views, PDF, picture and text for other programs, the TeX dialect text for
// the program's TeX-aware places. The drag of one button is the view's
// CRealDragTask.
#pragma once

#include <string>
#include <string_view>

#include "editor/core/CEqEdit.h"
#include "platform/framework/core/LDragTask.h"
#include "platform/picture/Pictures.h"
#include "view/CRealDragTask.h"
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

// The editor's drag of a selection (EqEditorServices run_drag): the task
// runs and frees the record's blocks; false when no drag could be made.
bool RunEquationDrag(const EventRecord& mouseDown, KVFlavorData& record, CEqEdit& editor);
// The PNG that other programs get of a 'PICT' flavour; false when none.
bool PictureToPngImage(std::string_view picture, std::string* png);
