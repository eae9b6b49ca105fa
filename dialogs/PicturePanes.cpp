/*
 * Draws pictures scaled to a pane's frame: one pane keeps the handle it was given, the other looks
 * its resource up afresh at each draw and stores only numbers.
 */
#include "dialogs/PicturePanes.h"

#include <limits>

#include "platform/framework/core/LStream.h"
#include "platform/resources/Resources.h"

PicHandle ApplicationPicture(int id) {
  // ResID is 16 bits, so the cast below would wrap: base 32767 with index 1 gives 32768, which
  // would fetch picture -32768.
  if (id < std::numeric_limits<ResID>::min() || id > std::numeric_limits<ResID>::max()) return nullptr;
  const ResFileRefNum saved = CurResFile();
  // Get1Resource searches the current file alone, so the application's is made current, then the
  // caller's restored even when nothing was found.
  UseResFile(kApplicationResFile);
  auto* picture = reinterpret_cast<PicHandle>(Get1Resource(FourCC("PICT"), ResID(id)));
  UseResFile(saved);
  return picture;
}

namespace {

// Scaled into a rectangle of the pane's size at the local origin.
void DrawInFrame(const LPane& pane, PicHandle picture) {
  SDimension16 size;
  pane.GetFrameSize(size);
  // Rect's order is top, left, bottom, right, hence height before width.
  const Rect frame{0, 0, size.height, size.width};
  DrawPicture(picture, &frame);
}

}  // namespace

// ---- HPictureRsrcView ----

HPictureRsrcView::~HPictureRsrcView() { KillPicture(mPicture); }

void HPictureRsrcView::SetPictureHandle(PicHandle picture) {
  // Setting the held handle again must not dispose of it, or mPicture would dangle.
  if (picture != mPicture) KillPicture(mPicture);
  mPicture = picture;
}

void HPictureRsrcView::DrawSelf() {
  if (mPicture) DrawInFrame(*this, mPicture);
}

// ---- HPictureView ----

HPictureView::HPictureView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, ResIDT baseID)
    : LView(paneInfo, viewInfo), mBaseID(baseID) {}

HPictureView::HPictureView(LStream* stream) : LView(stream) {
  UInt8 unusedByte = 0;
  UInt32 unusedLong = 0;
  *stream >> unusedByte >> unusedLong >> mBaseID;
}

void HPictureView::SetViewIndex(SInt16 index) {
  mIndex = index;
  Refresh();
}

void HPictureView::DrawSelf() {
  if (mBaseID == 0) return;
  // With base 500, index 2 draws 502; index -1 skips the lookup and falls to 499.
  PicHandle picture = mIndex >= 0 ? ApplicationPicture(mBaseID + mIndex) : nullptr;
  if (picture == nullptr) picture = ApplicationPicture(mBaseID - 1);
  if (picture) DrawInFrame(*this, picture);
}
