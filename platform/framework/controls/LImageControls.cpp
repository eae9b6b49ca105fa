/*
 * Draws a control from one picture or icon resource. The image type is fixed at construction,
 * where the two concrete classes choose it, while the id can change later. DrawSelf branches on
 * the type and layers background, image or fallback face, pressed ring and disabled veil in that
 * order.
 */
#include "platform/framework/controls/LImageControls.h"

#include "platform/framework/core/LStream.h"

namespace look = UControlLook;

LImageControl::LImageControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResType imageType,
                             ResIDT id)
    : LControl(paneInfo, controlInfo), mImageType(imageType), mImageID(id) {}

LImageControl::LImageControl(LStream* stream, ResType imageType) : LControl(stream), mImageType(imageType) {
  *stream >> mImageID;
}

void LImageControl::SetImageID(ResIDT id) {
  if (id == mImageID) return;
  mImageID = id;
  Refresh();
}

void LImageControl::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  const look::State state = LookState();
  look::EraseBackground(frame);
  const bool isIcon = mImageType == FourCC("cicn");
  const Rect image = isIcon ? look::IconBounds(mImageID) : look::PictureResourceBounds(mImageID);
  const Point at = look::CentredTopLeft(image, frame);
  // Id 0 skips the draw call, and a call that reports failure has the same effect: the button face
  // below takes the image's place.
  const bool drawn = mImageID != 0 && (isIcon ? look::DrawIcon(mImageID, at) : look::DrawPictureResource(mImageID, at));
  if (!drawn) look::DrawButtonFace(frame, state);
  if (state.pressed) {
    look::Colour(look::kAccentPressed);
    PenSize(2, 2);
    FrameRect(&frame);
    // The pen belongs to the port, so it goes back to normal size for later drawing.
    PenNormal();
  }
  if (!state.enabled) look::VeilDisabled(frame);
}

LPictureControl::LPictureControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResIDT pictID)
    : LImageControl(paneInfo, controlInfo, FourCC("PICT"), pictID) {}

LPictureControl::LPictureControl(LStream* stream) : LImageControl(stream, FourCC("PICT")) {}

LIconControl::LIconControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResIDT cicnID)
    : LImageControl(paneInfo, controlInfo, FourCC("cicn"), cicnID) {}

LIconControl::LIconControl(LStream* stream) : LImageControl(stream, FourCC("cicn")) {}
