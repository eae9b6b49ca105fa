// The savers of drawing state put it back, also when an exception passes,
// and into the port it was saved from.
#include <gtest/gtest.h>

#include "platform/base/LException.h"
#include "platform/framework/core/UDrawingState.h"

namespace {

class DrawingState : public ::testing::Test {
 protected:
  void SetUp() override {
    QDResetState();
    const Rect bounds{0, 0, 20, 20};
    ASSERT_EQ(NewGWorld(&first, 32, &bounds, nullptr, nullptr, 0), noErr);
    ASSERT_EQ(NewGWorld(&second, 32, &bounds, nullptr, nullptr, 0), noErr);
    SetGWorld(first, nullptr);
  }
  void TearDown() override {
    DisposeGWorld(first);
    DisposeGWorld(second);
    QDResetState();
  }
  GWorldPtr first = nullptr;
  GWorldPtr second = nullptr;
};

constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};

TEST_F(DrawingState, PenAndColoursComeBackWhenAnExceptionPasses) {
  PenSize(2, 3);
  PenMode(patXor);
  RGBForeColor(&kRed);
  RGBBackColor(&kBlue);
  PenState before;
  GetPenState(&before);
  try {
    StColorPenState saved;
    StColorPenState::Normalize();
    PenSize(7, 7);
    MoveTo(5, 5);
    RGBForeColor(&kBlue);
    SetGWorld(second, nullptr);  // the drawing moved elsewhere when it failed
    throw LException(kInternalAssertError);
  } catch (const LException&) {
  }
  SetGWorld(first, nullptr);
  PenState after;
  GetPenState(&after);
  EXPECT_EQ(after.pnSize, before.pnSize);
  EXPECT_EQ(after.pnMode, patXor);
  EXPECT_EQ(after.pnLoc, before.pnLoc);
  RGBColor fore, back;
  GetForeColor(&fore);
  GetBackColor(&back);
  EXPECT_EQ(fore, kRed);
  EXPECT_EQ(back, kBlue);
}

TEST_F(DrawingState, ColoursClipAndPortEachComeBack) {
  {
    StGrafPortSaver port(second);
    CGrafPtr current;
    GetPort(&current);
    EXPECT_EQ(current, second);
    StColorState colours;
    StColorState::Normalize();
    RGBColor fore;
    GetForeColor(&fore);
    EXPECT_EQ(fore, (RGBColor{0, 0, 0}));
    StClipRgnState clip(Rect{2, 2, 4, 4});
    RgnHandle now = NewRgn();
    GetClip(now);
    Rect r;
    EXPECT_EQ(*GetRegionBounds(now, &r), (Rect{2, 2, 4, 4}));
    DisposeRgn(now);
  }
  CGrafPtr current;
  GetPort(&current);
  EXPECT_EQ(current, first);
  SetGWorld(second, nullptr);
  RgnHandle clip = NewRgn();
  GetClip(clip);
  Rect r;
  GetRegionBounds(clip, &r);
  EXPECT_LT(r.left, -1000) << "the wide-open clip of a new world";
  DisposeRgn(clip);
}

}  // namespace
