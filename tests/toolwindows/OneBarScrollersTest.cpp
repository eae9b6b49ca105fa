// The one-bar scrollers: built from layouts with their bar where the indents
// put it (or none), the bar's range and value from the view, arrows and page
// areas stepping by the view's scroll unit, the thumb scrolling the view
// live and snapping back beyond the slop, the empty bar while inactive, and
// panes expanded inside the frame.
#include <gtest/gtest.h>

#include <vector>

#include "ToolWindowTest.h"
#include "platform/framework/controls/UControlLook.h"
#include "platform/framework/core/LActiveScroller.h"
#include "toolwindows/OneBarScrollers.h"

namespace twtest {
namespace {

constexpr PaneIDT kScroller = FourCC("scrl"), kScrolled = FourCC("sviw");
constexpr PaneIDT kHorizBar = CHorizontalScroller::kBarID, kVertBar = CVerticalScroller::kBarID;
// The scroller's frame in the window, and the scrolled view's image.
constexpr SInt16 kLeft = 10, kTop = 10, kWidth = 240, kHeight = 90;
constexpr SInt32 kImageWidth = 1000, kImageHeight = 600;
constexpr UInt32 kBackground = 0xFFFFFF;  // what the window and the control look erase to

// Stripes 50 pixels apart, so that a picture shows how far it is scrolled;
// records its scroll position each time it scrolls.
class ScrolledView : public LView {
 public:
  using LView::LView;
  void ScrollImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh) override {
    LView::ScrollImageBy(leftDelta, topDelta, refresh);
    SPoint32 at;
    GetScrollPosition(at);
    positions.push_back(at);
  }
  void DrawSelf() override {
    for (SInt32 x = 0; x < kImageWidth; x += 50) {
      const Rect stripe{0, SInt16(x), SInt16(kImageHeight), SInt16(x + 25)};
      UControlLook::Colour(x % 100 == 0 ? 0x3584E4 : 0xE66100);
      PaintRect(&stripe);
    }
  }
  std::vector<SPoint32> positions;
};

struct Indents {
  SInt16 horizLeft, horizRight, vertTop, vertBottom;
};

class OneBarScrollers : public ToolWindowTest {
 protected:
  // A scroller of that kind from a layout, holding a view 92 x 58 at (1, 1)
  // (its layout grows it along the bar) of the given scroll unit.
  template <class Scroller>
  Scroller* Make(const Indents& indents, SInt32 unit) {
    auto* scroller = MadeFromLayout<Scroller>(window, [&](LStream& s) {
      s << PaneAt(kScroller, nullptr, kLeft, kTop, kWidth, kHeight) << ImageOf(kWidth, kHeight) << indents.horizLeft
        << indents.horizRight << indents.vertTop << indents.vertBottom << kScrolled;
    });
    view = new ScrolledView(PaneAt(kScrolled, scroller, 1, 1, 92, 58), ImageOf(kImageWidth, kImageHeight, unit));
    scroller->FinishCreate();
    window->Refresh();  // a scroller made before this one leaves its pixels
    Run();
    return scroller;
  }
  CHorizontalScroller* MakeHorizontal(SInt32 unit, SInt16 leftIndent = 20) {
    return Make<CHorizontalScroller>(Indents{leftIndent, 20, -1, -1}, unit);
  }
  SInt32 ScrolledH() const {
    SPoint32 at;
    view->GetScrollPosition(at);
    return at.h;
  }
  Rect PortFrameOf(PaneIDT id) const {
    Rect frame{};
    driver.Find(id)->CalcPortFrameRect(frame);
    return frame;
  }

  ScrolledView* view = nullptr;
};

TEST_F(OneBarScrollers, TheLayoutPutsTheBarAlongTheBottomOrTheRight) {
  struct Case {
    const char* kind;
    PaneIDT bar;
    Rect barFrame;  // in the window
    SInt16 viewWidth, viewHeight;
  };
  const Case cases[] = {
      // left indent 20 and right 30; top 16 above the bottom, 10 high; the view 8 wider.
      {"horizontal", kHorizBar, {kTop + 74, kLeft + 20, kTop + 84, kLeft + 210}, 100, 58},
      // 12 wide at the right, from the top indent 10 down; the view 12 taller.
      {"vertical", kVertBar, {kTop + 10, kLeft + 228, kTop + 90, kLeft + 240}, 92, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    COneBarScroller* scroller = c.bar == kHorizBar ? static_cast<COneBarScroller*>(Make<CHorizontalScroller>(
                                                         Indents{20, 30, -1, -1}, 10))
                                                   : Make<CVerticalScroller>(Indents{-1, -1, 10, 0}, 10);
    ASSERT_NE(scroller->GetScrollBar(), nullptr);
    const Rect bar = PortFrameOf(c.bar);
    EXPECT_EQ(bar.top, c.barFrame.top);
    EXPECT_EQ(bar.left, c.barFrame.left);
    EXPECT_EQ(bar.bottom, c.barFrame.bottom);
    EXPECT_EQ(bar.right, c.barFrame.right);
    EXPECT_TRUE(scroller->GetScrollBar()->IsVisible());
    SDimension16 size;
    view->GetFrameSize(size);
    EXPECT_EQ(size.width, c.viewWidth);
    EXPECT_EQ(size.height, c.viewHeight);
    EXPECT_EQ(scroller->GetScrollingView(), view);
    SavePicture(std::string("scroller-") + c.kind);
    delete scroller;
  }
}

TEST_F(OneBarScrollers, TheBarCountsTheUnitsTheViewCanScroll) {
  struct Case {
    SInt32 imageWidth, unit, scrolled;
    SInt32 maximum, value;
  };
  const Case cases[] = {
      {110, 34, 0, 1, 0},      // 10 pixels beyond the frame: one unit
      {100, 34, 0, 0, 0},      // the image fits
      {1000, 34, 34, 27, 1},   // 866 beyond and 34 back
      {1000, 20, 35, 45, 2},   // a part of a unit scrolled counts whole
      {110, 34, 40, 2, 2},     // scrolled past the image's end: back to 0
      {110, 34, -20, 1, 0},    // scrolled before its start: the longer way
      {110, 0, 0, 10, 0},      // a unit of 0 counts as 1
  };
  CHorizontalScroller* scroller = MakeHorizontal(34);
  LScrollBar* bar = scroller->GetScrollBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.imageWidth << " wide, unit " << c.unit << ", at " << c.scrolled);
    view->SetScrollUnit(SPoint32{c.unit, c.unit});
    view->ResizeImageTo(c.imageWidth, kImageHeight, false);
    view->ScrollImageTo(c.scrolled, 0, false);
    scroller->AdjustScrollBars();
    EXPECT_EQ(bar->GetMaxValue(), c.maximum);
    EXPECT_EQ(bar->GetValue(), c.value);
  }
  scroller->InstallView(nullptr);
  EXPECT_EQ(bar->GetMaxValue(), 0);
}

TEST_F(OneBarScrollers, PageAreasStepAFrameLessAUnitOrOneUnit) {
  struct Case {
    SInt32 unit;
    SInt32 pageUnits;  // a view 100 wide
  };
  const Case cases[] = {{34, 1}, {20, 4}, {100, 1}, {150, 1}, {0, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit);
    CHorizontalScroller* scroller = MakeHorizontal(c.unit);
    const SInt32 pixels = c.pageUnits * std::max<SInt32>(c.unit, 1);
    Run({[](DialogDriver& d) { d.ClickAt(kHorizBar, Point{5, 170}); }});  // right of the thumb
    EXPECT_EQ(ScrolledH(), pixels);
    EXPECT_EQ(scroller->GetScrollBar()->GetValue(), c.pageUnits);
    if (c.unit == 20) SavePicture("scroller-paged");
    Run({[](DialogDriver& d) { d.ClickAt(kHorizBar, Point{5, 17}); }});  // left of it
    EXPECT_EQ(ScrolledH(), 0);
    delete scroller;
  }
}

TEST_F(OneBarScrollers, ArrowsStepOneUnitWhileTheyAreHeld) {
  CHorizontalScroller* scroller = MakeHorizontal(10);
  // The press steps once, and once more for each move the pointer makes in
  // the arrow; moves outside it do not step.
  Run({[](DialogDriver& d) { d.DragThrough(kHorizBar, Point{5, 190}, {{4, 190}, {40, 190}, {5, 191}}); }});
  EXPECT_EQ(ScrolledH(), 30);
  EXPECT_EQ(scroller->GetScrollBar()->GetValue(), 3);
  Run({[](DialogDriver& d) { d.ClickAt(kHorizBar, Point{5, 28}); }});  // the thumb, not moved
  EXPECT_EQ(ScrolledH(), 30);
  Run({[](DialogDriver& d) { d.ClickAt(kHorizBar, Point{5, 8}); }});
  EXPECT_EQ(ScrolledH(), 20);
  scroller->HorizScroll(99);  // not a part
  EXPECT_EQ(ScrolledH(), 20);
}

TEST_F(OneBarScrollers, TheThumbScrollsTheViewLiveAndSnapsBackBeyondTheSlop) {
  // A view 100 wide of 1000 in units of 10: 90 units over a track of 152
  // pixels (a bar 200 wide less its arrows and its 16-pixel thumb).
  CHorizontalScroller* scroller = MakeHorizontal(10);
  LScrollBar* bar = scroller->GetScrollBar();
  view->positions.clear();
  const Point grip{5, 24};  // the thumb's centre
  Run({[grip](DialogDriver& d) {
    d.DragThrough(kHorizBar, grip,
                  {{20, 100},    // 76 pixels on, 15 below the bar (within the slop): 45
                   {5, 176},     // the whole track: 90
                   {65, 176},    // 30 pixels below the slop: back to 0
                   {5, 100},     // back within it: 45 again
                   {5, 343},     // 30 pixels past the slop beyond the bar's end: 0
                   {5, 100}});   // and back: 45
  }});
  const std::vector<SInt32> expected{450, 900, 0, 450, 0, 450};
  ASSERT_EQ(view->positions.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(view->positions[i].h, expected[i]) << i;
  EXPECT_EQ(bar->GetValue(), 45);
  EXPECT_EQ(ScrolledH(), bar->GetValue() * 10);
  EXPECT_FALSE(scroller->IsTrackingThumb());
  SavePicture("scroller-thumb-dragged");
}

TEST_F(OneBarScrollers, AThumbThatCannotMoveKeepsItsValue) {
  CHorizontalScroller* scroller = MakeHorizontal(10);
  view->ResizeImageTo(100, kImageHeight, false);  // nothing to scroll: the thumb fills the track
  ASSERT_EQ(scroller->GetScrollBar()->GetMaxValue(), 0);
  view->positions.clear();
  Run({[](DialogDriver& d) { d.DragThrough(kHorizBar, Point{5, 40}, {{5, 120}, {5, 60}}); }});
  EXPECT_EQ(scroller->GetScrollBar()->GetValue(), 0);
  EXPECT_EQ(ScrolledH(), 0);
}

TEST_F(OneBarScrollers, ANegativeIndentMakesNoBar) {
  CHorizontalScroller* scroller = MakeHorizontal(10, -1);
  EXPECT_EQ(scroller->GetScrollBar(), nullptr);
  EXPECT_EQ(window->FindPaneByID(kHorizBar), nullptr);
  scroller->AdjustScrollBars();
  scroller->HorizScroll(LActiveScroller::kPageTowardsEnd);  // it still scrolls its view
  EXPECT_EQ(ScrolledH(), 90);
  window->Refresh();
  Run();
  SavePicture("scroller-without-bar");
  // No line along the bar's top, no bar: the background.
  EXPECT_EQ(PixelAt(kLeft + 150, kTop + kHeight - 16), kBackground);
  EXPECT_EQ(PixelAt(kLeft + 150, kTop + kHeight - 10), kBackground);
}

TEST_F(OneBarScrollers, AnInactiveScrollerShowsAnEmptyBar) {
  CHorizontalScroller* scroller = MakeHorizontal(10);
  EXPECT_EQ(PixelAt(kLeft + 150, kTop + kHeight - 16), UInt32(UControlLook::kBorder)) << "the line over the bar";
  window->Deactivate();
  Run();
  EXPECT_FALSE(scroller->GetScrollBar()->IsVisible());
  SavePicture("scroller-inactive");
  EXPECT_EQ(PixelAt(kLeft + 20, kTop + 80), UInt32(UControlLook::kBorderDisabled)) << "the bar's outline";
  EXPECT_EQ(PixelAt(kLeft + 100, kTop + 80), kBackground) << "and nothing in it";
  window->Activate();
  Run();
  EXPECT_TRUE(scroller->GetScrollBar()->IsVisible());
}

TEST_F(OneBarScrollers, AnExpandedPaneFillsTheFrameBesideTheBar) {
  struct Case {
    const char* what;
    bool vertical, bar, across, down;
    Rect expected;  // in the scroller
  };
  const Case cases[] = {
      {"both ways above a bar", false, true, true, true, {1, 1, kHeight - 16, kWidth - 1}},
      {"across only", false, true, true, false, {20, 1, 30, kWidth - 1}},
      {"down only", false, true, false, true, {1, 30, kHeight - 16, 40}},
      {"no bar", false, false, true, true, {1, 1, kHeight - 1, kWidth - 1}},
      {"beside a vertical bar", true, true, true, true, {1, 1, kHeight - 1, kWidth - 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COneBarScroller* scroller =
        c.vertical ? static_cast<COneBarScroller*>(Make<CVerticalScroller>(Indents{-1, -1, SInt16(c.bar ? 0 : -1), 0}, 1))
                   : MakeHorizontal(1, c.bar ? 0 : -1);
    LPane* pane = new LPane(PaneAt(FourCC("expd"), scroller, 30, 20, 10, 10));
    scroller->ExpandSubPane(pane, c.across, c.down);
    Rect frame, outer;
    pane->CalcPortFrameRect(frame);
    scroller->CalcPortFrameRect(outer);
    OffsetRect(&frame, SInt16(-outer.left), SInt16(-outer.top));
    EXPECT_EQ(frame.top, c.expected.top);
    EXPECT_EQ(frame.left, c.expected.left);
    EXPECT_EQ(frame.bottom, c.expected.bottom);
    EXPECT_EQ(frame.right, c.expected.right);
    delete scroller;
  }
}

}  // namespace
}  // namespace twtest
