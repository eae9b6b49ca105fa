/*
 * Erases the frame and draws the picture with the current id, which comes from the caller or the
 * stream and can be replaced later.
 */
#include "platform/framework/controls/LPicture.h"

#include "platform/framework/core/LStream.h"
#include "platform/framework/controls/UControlLook.h"

LPicture::LPicture(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, ResIDT pictID)
    : LView(paneInfo, viewInfo), mPictureID(pictID) {}

LPicture::LPicture(LStream* stream) : LView(stream) { *stream >> mPictureID; }

void LPicture::SetPictureID(ResIDT pictID) {
  // Setting the id already shown causes no redraw.
  if (pictID == mPictureID) return;
  mPictureID = pictID;
  Refresh();
}

void LPicture::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  UControlLook::EraseBackground(frame);
  if (mPictureID != 0) UControlLook::DrawPictureResource(mPictureID, Point{0, 0});
}
