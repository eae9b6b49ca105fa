// The panel view whose panels hold lists: switching moves activation and the
// keys to the list of the panel shown; the panel shown, panel 0 and panels
// past the last behave as the view promises; a panel disposed of is made
// again from its layout when it is shown next.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ToolWindowTest.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LTableView.h"
#include "toolwindows/KVMultiPanelView.h"

namespace twtest {
namespace {

constexpr PaneIDT kPanels = FourCC("kvpn");
constexpr ResIDT kFirstLayout = 901, kSecondLayout = 902;
constexpr PaneIDT kList = KVMultiPanelView::kPanelListBox;

// How many times each panel layout was made.
std::map<ResIDT, int> gMade;

// The panel of a layout: a view filling the panel view, holding a list box
// 25000 whose items name the layout.
LView* MakePanel(ResIDT layout, LView* into) {
  ++gMade[layout];
  SDimension16 size;
  into->GetFrameSize(size);
  auto* panel =
      new LView(PaneAt(FourCC("panl"), into, 0, 0, size.width, size.height), ImageOf(size.width, size.height));
  const SPaneInfo list = PaneAt(kList, panel, 10, 10, SInt16(size.width - 20), SInt16(size.height - 20));
  const std::string name = std::to_string(layout);
  new LListBox(list, kList, msg_Nothing, {"first of " + name, "second of " + name, "third of " + name});
  return panel;
}

class PanelSwitching : public ToolWindowTest {
 protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    gMade.clear();
    LMultiPanelView::SetPanelBuilder(MakePanel);
    view = MadeFromLayout<KVMultiPanelView>(window, [](LStream& s) {
      s << PaneAt(kPanels, nullptr, 20, 20, 200, 120) << ImageOf(200, 120) << PaneIDT(0) << SInt16(2)
        << kFirstLayout << kSecondLayout;
    });
    view->FinishCreate();
    Run();
  }
  void TearDown() override {
    LMultiPanelView::SetPanelBuilder(nullptr);
    ToolWindowTest::TearDown();
  }
  LListBox* ListOf(SInt16 panel) const {
    LView* shown = view->GetPanel(panel);
    return shown ? dynamic_cast<LListBox*>(shown->FindPaneByID(kList)) : nullptr;
  }
  void TypeDownArrow() {
    Run({[](DialogDriver& d) { d.Key(kVK_DownArrow, 0x1F); }});
  }

  KVMultiPanelView* view = nullptr;
};

TEST_F(PanelSwitching, TheNewPanelsListTakesTheKeys) {
  ASSERT_EQ(view->CountPanels(), 2);
  EXPECT_EQ(view->GetCurrentIndex(), 1);
  view->SwitchToPanel(2);
  Run();
  LListBox* first = ListOf(1);
  LListBox* second = ListOf(2);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(view->GetPanel(1)->IsVisible());
  EXPECT_TRUE(view->GetPanel(2)->IsVisible());
  EXPECT_FALSE(first->IsActive());
  EXPECT_TRUE(second->IsActive());
  EXPECT_TRUE(second->IsTarget());
  TypeDownArrow();
  TypeDownArrow();
  EXPECT_EQ(second->GetValue(), 2);
  EXPECT_EQ(first->GetValue(), 0);
  SavePicture("panels-second-shown");
}

TEST_F(PanelSwitching, ThePanelShownAndPanelsPastTheLastChangeNothing) {
  view->SwitchToPanel(2);
  LCommander::SwitchTarget(app);
  for (SInt16 index : {SInt16(2), SInt16(3), SInt16(-1)}) {
    view->SwitchToPanel(index, true);
    EXPECT_EQ(view->GetCurrentIndex(), 2) << index;
    EXPECT_TRUE(view->GetPanel(2)->IsVisible()) << index;
    EXPECT_TRUE(app->IsTarget()) << index << ": the target stays";
  }
}

TEST_F(PanelSwitching, PanelZeroOnlyLeavesThePanelShown) {
  view->SwitchToPanel(2);
  view->SwitchToPanel(0);
  Run();
  EXPECT_EQ(view->GetCurrentIndex(), 0);
  EXPECT_FALSE(view->GetPanel(1)->IsVisible());
  EXPECT_FALSE(view->GetPanel(2)->IsVisible());
  EXPECT_FALSE(ListOf(2)->IsActive());
  EXPECT_EQ(gMade[kSecondLayout], 1) << "hidden, not disposed of";
  SavePicture("panels-none-shown");
  view->SwitchToPanel(1);
  EXPECT_TRUE(ListOf(1)->IsTarget());
}

TEST_F(PanelSwitching, APanelDisposedOfIsMadeAgainWhenShown) {
  view->SwitchToPanel(2);
  TypeDownArrow();
  view->SwitchToPanel(1, true);
  EXPECT_EQ(view->GetPanel(2), nullptr);
  EXPECT_TRUE(ListOf(1)->IsTarget());
  view->SwitchToPanel(2);
  Run();
  EXPECT_EQ(gMade[kSecondLayout], 2);
  ASSERT_NE(ListOf(2), nullptr);
  EXPECT_EQ(ListOf(2)->GetValue(), 0) << "a new list";
  EXPECT_TRUE(ListOf(2)->IsTarget());
  TypeDownArrow();
  EXPECT_EQ(ListOf(2)->GetValue(), 1);
  SavePicture("panels-second-made-again");
}

}  // namespace
}  // namespace twtest
