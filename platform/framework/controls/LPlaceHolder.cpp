#include "platform/framework/controls/LPlaceHolder.h"

#include "platform/framework/core/LStream.h"

LPlaceHolder::LPlaceHolder(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, EAlignment alignment)
    : LView(paneInfo, viewInfo), mAlignment(alignment) {}

LPlaceHolder::LPlaceHolder(LStream* stream) : LView(stream) {
  SInt16 alignment = kAlignTopLeft;
  *stream >> alignment;
  mAlignment = alignment == kAlignCenter ? kAlignCenter : alignment == kAlignFill ? kAlignFill : kAlignTopLeft;
}

// An occupant without a home of its own stays and goes with the place holder.
LPlaceHolder::~LPlaceHolder() {
  if (mOccupantHome) RemoveOccupant();
}

namespace {

// Where a pane's frame lies in its view's image.
SPoint32 PlaceInImage(const LPane& pane) {
  SPoint32 frame, image;
  pane.GetFrameLocation(frame);
  pane.GetSuperView()->GetImageLocation(image);
  return SPoint32{frame.h - image.h, frame.v - image.v};
}

}  // namespace

void LPlaceHolder::InstallOccupant(LPane* occupant) {
  RemoveOccupant();
  if (!occupant) return;
  mOccupant = occupant;
  mOccupantHome = occupant->GetSuperView();
  occupant->GetFrameSize(mOccupantSize);
  if (mOccupantHome) mOccupantPlace = PlaceInImage(*occupant);
  occupant->PutInside(this);
  SInt32 left = 0, top = 0;
  if (mAlignment == kAlignFill) {
    occupant->ResizeFrameTo(mFrameSize.width, mFrameSize.height, false);
  } else if (mAlignment == kAlignCenter) {
    left = (mFrameSize.width - mOccupantSize.width) / 2;
    top = (mFrameSize.height - mOccupantSize.height) / 2;
  }
  occupant->PlaceInSuperImageAt(left, top, false);
  Refresh();
}

LPane* LPlaceHolder::RemoveOccupant() {
  LPane* occupant = mOccupant;
  if (!occupant) return nullptr;
  mOccupant = nullptr;
  if (mOccupantHome) {
    occupant->PutInside(mOccupantHome);
    occupant->ResizeFrameTo(mOccupantSize.width, mOccupantSize.height, false);
    occupant->PlaceInSuperImageAt(mOccupantPlace.h, mOccupantPlace.v, false);
  } else {
    occupant->PutInside(nullptr);
  }
  Refresh();
  return occupant;
}
