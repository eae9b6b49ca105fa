// The scroller keeps its bars in step with the view it scrolls and scrolls it
// by arrow and page steps.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "platform/framework/core/LActiveScroller.h"

namespace fwtest {
namespace {

class Scroller : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    window = new LWindow(WindowAt(0, 40, 300, 200), app);
    scroller = new LActiveScroller(PaneAt(FourCC("EQSR"), window, 0, 0, 120, 100), ImageOf(120, 100), true, true);
    SViewInfo image = ImageOf(400, 130);
    image.scrollUnit = SPoint32{34, 10};
    view = new LView(PaneAt(FourCC("EQVW"), scroller, 0, 0, 100, 80), image);
    scroller->InstallView(view);
  }
  SPoint32 Scrolled() const {
    SPoint32 at;
    view->GetScrollPosition(at);
    return at;
  }
  LWindow* window = nullptr;
  LActiveScroller* scroller = nullptr;
  LView* view = nullptr;
};

TEST_F(Scroller, TheBarsCountTheUnitsTheImageReachesBeyondTheFrame) {
  // 300 pixels beyond horizontally in units of 34, 50 vertically in units of 10.
  EXPECT_EQ(scroller->GetHorizontalBar().maximum, 9);
  EXPECT_EQ(scroller->GetHorizontalBar().value, 0);
  EXPECT_EQ(scroller->GetVerticalBar().maximum, 5);
  view->ResizeImageTo(400, 85, false);  // the view tells its scroller
  EXPECT_EQ(scroller->GetVerticalBar().maximum, 1);
  view->ScrollImageBy(35, 0, false);
  scroller->AdjustScrollBars();
  EXPECT_EQ(scroller->GetHorizontalBar().value, 2);
}

TEST_F(Scroller, ArrowsAndPagesScrollByTheirStepsNoFurtherThanTheImage) {
  struct Case {
    SInt16 part;
    SInt32 expectedH;
  };
  // A frame 100 wide holds 2 units of 34: a page is 1 unit.
  const Case cases[] = {
      {LActiveScroller::kArrowTowardsEnd, 34},  {LActiveScroller::kPageTowardsEnd, 68},
      {LActiveScroller::kArrowTowardsStart, 34}, {LActiveScroller::kPageTowardsStart, 0},
      {LActiveScroller::kArrowTowardsStart, 0},  // already at the start
      {99, 0},                                   // not a part
  };
  for (const Case& c : cases) {
    scroller->HorizScroll(c.part);
    EXPECT_EQ(Scrolled().h, c.expectedH) << c.part;
  }
  for (int i = 0; i < 20; ++i) scroller->HorizScroll(LActiveScroller::kPageTowardsEnd);
  EXPECT_EQ(Scrolled().h, 300);
  EXPECT_EQ(scroller->GetHorizontalBar().value, 9);
  scroller->VertScroll(LActiveScroller::kPageTowardsEnd);  // 80 / 10 = 8 units: a page of 7
  EXPECT_EQ(Scrolled().v, 50);
}

TEST_F(Scroller, ResizingTheScrollerSetsTheBarsAgain) {
  view->SetFrameBinding(SBooleanRect{true, true, true, true});
  scroller->ResizeFrameBy(100, 0, false);  // the view grows with it: 200 of 400 seen
  EXPECT_EQ(scroller->GetHorizontalBar().maximum, 6);
}

}  // namespace
}  // namespace fwtest
