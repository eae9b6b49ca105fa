// Panes and views: where they lie in each other's coordinates, which pane a
// point hits, how panes follow their views, and the inherited states.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "platform/framework/core/LView.h"

namespace fwtest {
namespace {

// The nested window with a small pane of the window on top of the outer
// view's corner.
class Nested : public NestedWindowTest {
 protected:
  void SetUp() override {
    NestedWindowTest::SetUp();
    over = new ProbePane(log, 0xFFFF00, PaneAt(FourCC("over"), window, 5, 5, 10, 10));
  }
  ProbePane* over = nullptr;
};

Rect PortFrame(const LPane* pane) {
  Rect r;
  EXPECT_TRUE(pane->CalcPortFrameRect(r));
  return r;
}

Rect LocalFrame(const LPane* pane) {
  Rect r;
  EXPECT_TRUE(pane->CalcLocalFrameRect(r));
  return r;
}

TEST_F(Nested, FramesLieInPortAndLocalCoordinates) {
  // Port coordinates add up the places in the images; a pane's local
  // coordinates are its view's image coordinates, a view's its own.
  EXPECT_EQ(PortFrame(outer), (Rect{10, 10, 110, 130}));
  EXPECT_EQ(PortFrame(inner), (Rect{40, 30, 60, 70}));
  EXPECT_EQ(PortFrame(leaf), (Rect{65, 65, 75, 75}));
  EXPECT_EQ(LocalFrame(inner), (Rect{30, 20, 50, 60}));
  EXPECT_EQ(LocalFrame(outer), (Rect{0, 0, 100, 120}));
  EXPECT_EQ(LocalFrame(leaf), (Rect{5, 5, 15, 15}));
  Point p{68, 67};  // port
  leaf->PortToLocalPoint(p);
  EXPECT_EQ(p, (Point{8, 7}));
  leaf->LocalToPortPoint(p);
  EXPECT_EQ(p, (Point{68, 67}));
  Point g{68, 67};
  leaf->PortToGlobalPoint(g);
  EXPECT_EQ(g, (Point{118, 167}));
  leaf->GlobalToPortPoint(g);
  EXPECT_EQ(g, (Point{68, 67}));
}

TEST_F(Nested, ScrollingMovesTheImageAndThePanesInIt) {
  outer->ScrollImageBy(5, 10, false);
  SPoint32 at;
  outer->GetScrollPosition(at);
  EXPECT_EQ(at, (SPoint32{5, 10}));
  EXPECT_EQ(PortFrame(outer), (Rect{10, 10, 110, 130}));  // the frame stays
  EXPECT_EQ(PortFrame(inner), (Rect{30, 25, 50, 65}));
  EXPECT_EQ(PortFrame(leaf), (Rect{55, 60, 65, 70}));
  EXPECT_EQ(LocalFrame(inner), (Rect{30, 20, 50, 60}));  // unchanged in the image
  EXPECT_EQ(LocalFrame(outer), (Rect{10, 5, 110, 125}));  // the frame shows another part of the image
  EXPECT_EQ(outer->GetPortOrigin(), (Point{0, -5}));
}

TEST_F(Nested, PinnedScrollingStopsAtTheImageEdges) {
  EXPECT_TRUE(outer->ScrollPinnedImageBy(1000, -50, false));
  SPoint32 at;
  outer->GetScrollPosition(at);
  EXPECT_EQ(at, (SPoint32{180, 0}));  // image 300 wide, frame 120
  EXPECT_FALSE(outer->ScrollPinnedImageBy(10, -10, false));
  EXPECT_TRUE(outer->ScrollPinnedImageBy(-200, 500, false));
  outer->GetScrollPosition(at);
  EXPECT_EQ(at, (SPoint32{0, 200}));
}

TEST_F(Nested, RevealedRectIsCutByEveryViewAbove) {
  auto* wide = new ProbePane(log, 0, PaneAt(FourCC("wide"), deep, 40, 30, 40, 40));  // reaches past deep's frame
  Rect r;
  EXPECT_TRUE(wide->CalcRevealedRect(r));
  EXPECT_EQ(r, (Rect{90, 100, 100, 120}));
  outer->ScrollImageBy(0, 100, false);  // deep scrolls out of outer's frame
  EXPECT_FALSE(wide->CalcRevealedRect(r));
}

TEST_F(Nested, PanesAreFoundByIdDepthFirst) {
  EXPECT_EQ(window->FindPaneByID(FourCC("leaf")), leaf);
  EXPECT_EQ(window->FindPaneByID(FourCC("outr")), outer);
  EXPECT_EQ(outer->FindPaneByID(FourCC("over")), nullptr);  // not inside it
  EXPECT_EQ(window->FindPaneByID(FourCC("none")), nullptr);
}

TEST_F(Nested, HitTestingFindsTheTopmostVisiblePane) {
  window->Show();
  struct Case {
    SInt32 h, v;
    LPane* shallow;  // hit among the window's panes
    LPane* deepest;
  };
  const Case cases[] = {
      {67, 68, outer, leaf},    // through outer and deep
      {80, 90, outer, deep},    // in deep, beside leaf
      {40, 45, outer, inner},   //
      {12, 12, over, over},     // over lies on top of outer's corner
      {150, 20, nullptr, nullptr},
      {130, 50, nullptr, nullptr},  // right and bottom edges are outside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window->FindSubPaneHitBy(c.h, c.v), c.shallow) << c.h << "," << c.v;
    EXPECT_EQ(window->FindDeepSubPaneContaining(c.h, c.v), c.deepest) << c.h << "," << c.v;
  }
  over->Hide();
  EXPECT_EQ(window->FindSubPaneHitBy(12, 12), outer);
  deep->Hide();  // hides leaf with it
  EXPECT_EQ(window->FindDeepSubPaneContaining(67, 68), outer);
}

TEST_F(Nested, PanesFollowTheirBindingsWhenTheViewIsResized) {
  struct Case {
    SBooleanRect binding;
    Rect after;  // port frame after outer grows by 30 x 20
  };
  const Case cases[] = {
      {{false, false, false, false}, Rect{40, 30, 60, 70}},
      {{true, true, false, false}, Rect{40, 30, 60, 70}},
      {{false, false, true, true}, Rect{60, 60, 80, 100}},  // moves with the far edges
      {{true, true, true, true}, Rect{40, 30, 80, 100}},    // stretches
      {{true, false, true, false}, Rect{40, 30, 60, 100}},  // stretches across only
  };
  for (const Case& c : cases) {
    inner->SetFrameBinding(c.binding);
    outer->ResizeFrameBy(30, 20, false);
    EXPECT_EQ(PortFrame(inner), c.after);
    outer->ResizeFrameBy(-30, -20, false);
    EXPECT_EQ(PortFrame(inner), (Rect{40, 30, 60, 70}));
  }
}

TEST_F(Nested, MovingAViewCarriesItsPanes) {
  outer->MoveBy(7, -3, false);
  EXPECT_EQ(PortFrame(outer), (Rect{7, 17, 107, 137}));
  EXPECT_EQ(PortFrame(leaf), (Rect{62, 72, 72, 82}));
  EXPECT_EQ(LocalFrame(leaf), (Rect{5, 5, 15, 15}));
  inner->PlaceInSuperImageAt(0, 0, false);
  EXPECT_EQ(LocalFrame(inner), (Rect{0, 0, 20, 40}));
}

TEST_F(Nested, PutInsideKeepsThePlaceInTheImage) {
  leaf->PutInside(outer);
  EXPECT_EQ(LocalFrame(leaf), (Rect{5, 5, 15, 15}));  // now in outer's image
  EXPECT_EQ(PortFrame(leaf), (Rect{15, 15, 25, 25}));
  EXPECT_EQ(outer->GetSubPanes().back(), leaf);
  EXPECT_TRUE(deep->GetSubPanes().empty());
}

TEST_F(Nested, AViewPutInsideTakesItsPanesAlong) {
  window->Show();
  auto* loose = new ProbeView(log, 0x808080, PaneAt(FourCC("lose"), nullptr, 0, 0, 40, 40), ImageOf(40, 40));
  auto* inLoose = new ProbePane(log, 0x404040, PaneAt(FourCC("inls"), loose, 5, 5, 10, 10));
  inLoose->Disable();
  loose->PutInside(outer);  // at (0, 0) of outer's image
  loose->PlaceInSuperImageAt(60, 10, false);
  EXPECT_EQ(PortFrame(loose), (Rect{20, 70, 60, 110}));
  EXPECT_EQ(PortFrame(inLoose), (Rect{25, 75, 35, 85}));
  EXPECT_TRUE(inLoose->IsVisible());
  EXPECT_TRUE(inLoose->IsActive());
  EXPECT_FALSE(inLoose->IsEnabled());  // disabled itself, it stays so
  EXPECT_EQ(window->FindDeepSubPaneContaining(80, 30), inLoose);
}

TEST_F(Nested, StatesFollowTheViewsAbove) {
  // Made in a hidden, inactive window: latent until the window is shown.
  EXPECT_FALSE(leaf->IsVisible());
  EXPECT_FALSE(leaf->IsActive());
  window->Show();
  EXPECT_TRUE(leaf->IsVisible());
  EXPECT_TRUE(leaf->IsActive());

  deep->Hide();
  EXPECT_FALSE(leaf->IsVisible());
  leaf->Hide();  // hidden itself: stays hidden when deep shows again
  deep->Show();
  EXPECT_FALSE(leaf->IsVisible());
  leaf->Show();
  EXPECT_TRUE(leaf->IsVisible());

  outer->Disable();
  EXPECT_FALSE(leaf->IsEnabled());
  outer->Enable();
  EXPECT_TRUE(leaf->IsEnabled());

  log.clear();
  outer->Deactivate();
  EXPECT_EQ(log, (Log{"deactivate outr", "deactivate innr", "deactivate deep", "deactivate leaf"}));
  log.clear();
  outer->Activate();
  EXPECT_EQ(log, (Log{"activate outr", "activate innr", "activate deep", "activate leaf"}));
}

TEST_F(Nested, DeletingAViewDeletesItsPanes) {
  struct Counted : LPane {
    explicit Counted(int& alive, const SPaneInfo& info) : LPane(info), mAlive(alive) { ++mAlive; }
    ~Counted() override { --mAlive; }
    int& mAlive;
  };
  int alive = 0;
  new Counted(alive, PaneAt(FourCC("cnt1"), deep, 0, 0, 5, 5));
  new Counted(alive, PaneAt(FourCC("cnt2"), deep, 0, 0, 5, 5));
  EXPECT_EQ(alive, 2);
  delete deep;
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(outer->GetSubPanes(), (std::vector<LPane*>{inner}));
}

}  // namespace
}  // namespace fwtest
