/*
 * Carries a selection out of an equation view as one drag item with several flavours.
 * RunEquationDrag builds a CKVDragTask, which takes over the record's blocks, and DoDrag then adds
 * the flavours, sets the region and the drag image and starts tracking. The task's destructor
 * releases the blocks however the drag ends, even by an exception. PictureToPngImage stands apart
 * and converts picture bytes to PNG.
 */
#include "app/DragTasks.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "editor/clipboard/EqClipboard.h"
#include "editor/core/EqEditorServices.h"
#include "export/raster/RasterExport.h"
#include "platform/base/LException.h"
#include "platform/framework/core/LWindow.h"
#include "platform/scrap/DesktopFlavors.h"
#include "preferences/CPref.h"
#include "view/CEqView.h"

namespace {

constexpr FlavorType kFlavorDrag = FourCC("kvap");
constexpr DragItemRef kEquationItem = 1;

// Writes the high byte first whatever the machine's byte order: 0x01020304 becomes the bytes 1, 2,
// 3, 4.
std::string TokenBytes(UInt32 token) {
  return {char(token >> 24), char(token >> 16), char(token >> 8), char(token)};
}

// Adds a block's bytes, locked while they are copied.
void AddBlock(DragRef drag, FlavorType type, Handle block) {
  if (block == nullptr) return;
  // A handle's block may be moved when memory is allocated, which would leave the *block pointer
  // passed below stale.
  HLock(block);
  AddDragItemFlavor(drag, kEquationItem, type, *block, GetHandleSize(block), 0);
  HUnlock(block);
}

// The equation view of the front regular window; throws 'nilP' without one.
CEqView& FrontEquationView() {
  LWindow* window = LWindow::FetchWindowObject(FrontNonFloatingWindow());
  CEqView* view = window != nullptr ? dynamic_cast<CEqView*>(window->FindPaneByID(CEqView::class_ID)) : nullptr;
  if (view == nullptr || view->GetEditor() == nullptr) LException::Throw(kNilPointerError);
  return *view;
}

Rect PictureFrame(PicHandle picture) {
  Rect frame{};
  QDGetPictureBounds(picture, &frame);
  return frame;
}

}  // namespace

// ---- CKVDragTask ----

CKVDragTask::CKVDragTask(const EventRecord& mouseDown, KVFlavorData* record, CEqEdit* editor)
    : LDragTask(mouseDown), mEditor(editor) {
  if (record == nullptr) return;
  mRecord = std::move(*record);
  // The blocks are the task's now: the record keeps none to free.
  record->picture = nullptr;
  // Handles are plain pointers that a move can leave standing in the source; since the destructor
  // releases the task's copies, any left here could be freed twice.
  record->tex = record->text = nullptr;
  record->pdf = nullptr;
}

CKVDragTask::~CKVDragTask() { mRecord.Release(); }

void CKVDragTask::AddFlavors(DragRef drag) {
  const CPref& o = CPref::GetDefault();
  // The record's number, for this process's views only.
  const std::string token = TokenBytes(mRecord.token);
  AddDragItemFlavor(drag, kEquationItem, kFlavorDrag, token.data(), Size(token.size()), flavorSenderOnly);
  // The preferences hold back only the PDF and the plain text; the token is added every time, and
  // picture and TeX whenever the record has them.
  if (o.clipPutPDF != 0 && mRecord.pdf) AddFlavorsPDF(drag, mRecord.pdf);
  if (mRecord.picture != nullptr) AddFlavorsPicture(drag, mRecord.picture);
  if (mRecord.tex != nullptr) AddFlavorsTeXurln(drag, mRecord.tex);
  if (o.clipPutText != 0 && mRecord.text != nullptr) AddFlavorsTextExpression(drag, mRecord.text);
}

void CKVDragTask::AddFlavorsPDF(DragRef drag, const ScrapFlavorMaker& pdf) {
  // Hands over the maker and not the bytes, so the PDF need not be made before a receiver asks for
  // it.
  AddDragItemFlavorPromise(drag, kEquationItem, edclip::kFlavorPDF, 0, pdf);
}

void CKVDragTask::AddFlavorsPicture(DragRef drag, PicHandle picture) {
  AddBlock(drag, edclip::kFlavorPICT, reinterpret_cast<Handle>(picture));
}

void CKVDragTask::AddFlavorsTeXurln(DragRef drag, Handle tex) { AddBlock(drag, edclip::kFlavorURLName, tex); }

void CKVDragTask::AddFlavorsTextExpression(DragRef drag, Handle text) { AddBlock(drag, edclip::kFlavorText, text); }

void CKVDragTask::MakeDragRegion(DragRef, RgnHandle region) {
  if (mRecord.outline != nullptr) UnionRgn(region, mRecord.outline, region);
}

OSErr CKVDragTask::DoDrag() {
  AddFlavors(mDragRef);
  // Must come before the bounds are read, as the image offset is worked out from them.
  MakeDragRegion(mDragRef, mDragRgn);
  Rect regionBounds{};
  GetRegionBounds(mDragRgn, &regionBounds);
  CEqView& view = FrontEquationView();
  if (mRecord.picture == nullptr) return paramErr;
  // The picture is made at 100 %; the image shows it at the view's rate.
  const double scale = view.GetEditor()->m_view_rate / 100.0;
  const Rect frame = PictureFrame(mRecord.picture);
  // At a view rate of 150 the scale is 1.5, so a length of 31 gives 46.5 and rounds to 47.
  const auto scaled = [scale](int length) { return SInt16(std::lround(length * scale)); };
  // The image's top left corner measured from the mouse-down point: region top 100, frame top 0
  // and a click at 110 give -10, ten above the pointer.
  const Point offset{SInt16(regionBounds.top + frame.top - mEventRecord.where.v),
                     SInt16(regionBounds.left + frame.left - mEventRecord.where.h)};
  if (!SetPictureDragImage(mDragRef, mRecord.picture, scaled(frame.right - frame.left),
                           scaled(frame.bottom - frame.top), offset))
    return paramErr;
  OutlineDragRegion();
  return Track();
}

// ---- The editor's drag ----

bool RunEquationDrag(const EventRecord& mouseDown, KVFlavorData& record, CEqEdit& editor) {
  CKVDragTask task(mouseDown, &record, &editor);
  // Any result but paramErr counts as a drag that was made, other errors from Track included.
  return task.DoDrag() != paramErr;
}

bool PictureToPngImage(std::string_view picture, std::string* png) {
  Handle pict = NewHandle(Size(picture.size()));
  if (pict == nullptr) return false;
  std::memcpy(*pict, picture.data(), picture.size());
  Handle made = ExportPNG(nullptr, reinterpret_cast<PicHandle>(pict), nullptr);
  // The copy is freed before the result is tested, so both ways out leave it disposed of.
  DisposeHandle(pict);
  if (made == nullptr) return false;
  png->assign(*made, size_t(GetHandleSize(made)));
  DisposeHandle(made);
  return true;
}
