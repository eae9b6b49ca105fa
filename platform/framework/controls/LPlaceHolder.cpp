#include "platform/framework/controls/LPlaceHolder.h"

#include <utility>

#include "platform/framework/core/LAttachable.h"
#include "platform/framework/core/LStream.h"

// Rides on a pane the place holder points at; deleted with that pane, it
// tells the place holder, which then forgets the pane.
class LPlaceHolder::Watch final : public LAttachment {
 public:
  Watch(LPlaceHolder* holder, LAttachable* watched) : LAttachment(msg_Nothing), mHolder(holder) {
    watched->AddAttachment(this);
  }
  ~Watch() override {
    if (mHolder) mHolder->Forget(this);
  }
  // The place holder stops watching: it deletes the watch without being told.
  void Release() { mHolder = nullptr; }

 protected:
  void ExecuteSelf(MessageT, void*) override {}

 private:
  LPlaceHolder* mHolder;
};

LPlaceHolder::LPlaceHolder(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, EAlignment alignment)
    : LView(paneInfo, viewInfo), mAlignment(alignment) {}

LPlaceHolder::LPlaceHolder(LStream* stream) : LView(stream) {
  SInt16 alignment = kAlignTopLeft;
  *stream >> alignment;
  mAlignment = alignment == kAlignCenter ? kAlignCenter : alignment == kAlignFill ? kAlignFill : kAlignTopLeft;
}

// An occupant without a home to go back to stays and goes with the place holder.
LPlaceHolder::~LPlaceHolder() {
  if (mOccupantHome) RemoveOccupant();
  StopWatching();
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
  mOccupantWatch = new Watch(this, occupant);
  mOccupantHome = occupant->GetSuperView();
  occupant->GetFrameSize(mOccupantSize);
  if (mOccupantHome) {
    mOccupantPlace = PlaceInImage(*occupant);
    mHomeWatch = new Watch(this, mOccupantHome);
  }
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
  LView* home = mOccupantHome;
  StopWatching();
  mOccupant = nullptr;
  mOccupantHome = nullptr;
  if (home) {
    occupant->PutInside(home);
    occupant->ResizeFrameTo(mOccupantSize.width, mOccupantSize.height, false);
    occupant->PlaceInSuperImageAt(mOccupantPlace.h, mOccupantPlace.v, false);
  } else {
    occupant->PutInside(nullptr);
  }
  Refresh();
  return occupant;
}

void LPlaceHolder::Forget(const Watch* watch) {
  if (watch == mOccupantWatch) {
    mOccupantWatch = nullptr;
    mOccupant = nullptr;
    // With no occupant there is nothing to give back.
    delete std::exchange(mHomeWatch, nullptr);
    mOccupantHome = nullptr;
  } else if (watch == mHomeWatch) {
    mHomeWatch = nullptr;
    mOccupantHome = nullptr;
  }
}

void LPlaceHolder::StopWatching() {
  for (Watch** watch : {&mOccupantWatch, &mHomeWatch}) {
    if (*watch) (*watch)->Release();
    delete std::exchange(*watch, nullptr);
  }
}
