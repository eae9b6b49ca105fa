/*
 * Saves parts of the QuickDraw state in constructors and restores them in destructors. The colour,
 * pen and clip savers remember their port and restore through InPort, which switches to that port
 * and back, so the caller's current port is left as it was.
 */
#include "platform/framework/core/UDrawingState.h"

#include "platform/base/LException.h"

namespace {

CGrafPtr CurrentPort() {
  CGrafPtr port;
  GetPort(&port);
  return port;
}

// Runs `restore` with `port` current, then makes the port current again
// that was current before.
template <class F>
void InPort(CGrafPtr port, F restore) {
  const CGrafPtr current = CurrentPort();
  SetPort(port);
  restore();
  SetPort(current);
}

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

}  // namespace

StGrafPortSaver::StGrafPortSaver() { GetGWorld(&mPort, &mDevice); }

StGrafPortSaver::StGrafPortSaver(GrafPtr port) : StGrafPortSaver() { SetPort(port); }

StGrafPortSaver::~StGrafPortSaver() { SetGWorld(mPort, mDevice); }

StColorState::StColorState() : mPort(CurrentPort()) {
  GetForeColor(&mFore);
  GetBackColor(&mBack);
}

StColorState::~StColorState() {
  InPort(mPort, [this] {
    RGBForeColor(&mFore);
    RGBBackColor(&mBack);
  });
}

// Saves nothing itself: the old colours come back only if a StColorState is in scope.
void StColorState::Normalize() {
  RGBForeColor(&kBlack);
  RGBBackColor(&kWhite);
}

StColorPenState::StColorPenState() : mPort(CurrentPort()) { GetPenState(&mPen); }

// The colours come back after, as mColours goes.
StColorPenState::~StColorPenState() {
  InPort(mPort, [this] { SetPenState(&mPen); });
}

void StColorPenState::Normalize() {
  PenNormal();
  StColorState::Normalize();
}

StClipRgnState::StClipRgnState() : mPort(CurrentPort()), mClip(NewRgn()) {
  // Thrown before the object is complete, so the destructor won't run with a null region.
  if (!mClip) throw MemoryFullError();
  GetClip(mClip);
}

StClipRgnState::StClipRgnState(const Rect& clip) : StClipRgnState() { ClipRect(&clip); }

StClipRgnState::~StClipRgnState() {
  // SetClip copies the region into the port, so the saved one can be disposed of next.
  InPort(mPort, [this] { SetClip(mClip); });
  DisposeRgn(mClip);
}
