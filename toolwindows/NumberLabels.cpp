/*
 * Renders the label strip into an offscreen world once per object and copies single cells from it;
 * the Shift mark is drawn from its picture each time.
 */
#include "toolwindows/NumberLabels.h"

#include "platform/framework/core/UDrawingState.h"
#include "platform/picture/Pictures.h"
#include "platform/resources/Resources.h"
#include "toolwindows/PaletteArt.h"

namespace {

constexpr ResID kLabelStripID = 128;
constexpr ResID kShiftMarkID = 11500;
constexpr SInt16 kLabelPitch = 9;

PicHandle PictureResource(ResID id) { return reinterpret_cast<PicHandle>(GetResource(FourCC("PICT"), id)); }

}  // namespace

NumberLabels::NumberLabels() : mWorld(palette_art::WorldOfPicture(PictureResource(kLabelStripID))) {}

NumberLabels::~NumberLabels() {
  if (mWorld != nullptr) DisposeGWorld(mWorld);
}

void NumberLabels::Draw(SInt16 label, const Rect& box) const {
  if (mWorld == nullptr || label < 0 || label >= kCount) return;
  // Neighbouring cells share a pixel column, the pitch being one less than the size: label 2 spans
  // 18 to 28.
  const Rect from{0, SInt16(kLabelPitch * label), kSize, SInt16(kLabelPitch * label + kSize)};
  CGrafPtr port = nullptr;
  GetPort(&port);
  StColorState colours;
  // CopyBits colours its result by the port's fore and back colours, so they must be black and
  // white here.
  StColorState::Normalize();
  CopyBits(GetPortBitMapForCopyBits(mWorld), GetPortBitMapForCopyBits(port), &from, &box, srcCopy, nullptr);
}

void NumberLabels::DrawShiftMark(const Rect& box) {
  if (PicHandle picture = PictureResource(kShiftMarkID)) DrawPicture(picture, &box);
}
