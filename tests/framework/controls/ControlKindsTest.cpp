// Every kind of control, driven only as a person would drive it: a click or
// keys change the value and broadcast (message, value) once; a disabled
// control neither changes nor broadcasts; setting the value it has says
// nothing. The pictures of each kind in each state go to the build folder.
#include <gtest/gtest.h>

#include <functional>

#include "ControlsTestSupport.h"
#include "platform/framework/controls/LArrowControls.h"
#include "platform/framework/controls/LButtons.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LImageControls.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LTableView.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/controls/LToggles.h"

namespace fwtest {
namespace {

// How to make one kind, how a person changes it, and what that does.
struct ControlKind {
  // Shown through SCOPED_TRACE, so a failure inside a loop over the table tells which kind it
  // belongs to.
  const char* name;
  SDimension16 size;
  // Gets the pane's place and ID from the caller, so one entry serves both the single-control
  // tests and the picture grid.
  std::function<LControl*(const SPaneInfo&)> make;
  // Works through the driver and the pane ID, never through a pointer, so the control has to be
  // findable in the driver's window when this runs.
  std::function<void(DialogDriver&, PaneIDT)> use;
  // Has to match the value that `make` starts with: the tests assert it, and setting it again must
  // count as no change.
  SInt32 before;
  SInt32 after;            // a push button's value stays; it broadcasts all the same
  SInt16 pressedPart = 0;  // shown pressed in the pictures (0: no such state)
};

// Because the message equals the pane ID, a Recorder built with that ID reads the value that comes
// with the broadcast.
SControlInfo Info(PaneIDT id, SInt32 value, SInt32 minValue, SInt32 maxValue) {
  return SControlInfo{id, value, minValue, maxValue};  // the pane ID is the value message
}

// The pop-ups in the table are made with a range of 1 to 1, so they need these items before a
// choice such as item 3 can be expected to give 3.
LStdPopupMenu* WithItems(LStdPopupMenu* popup) {
  for (const char* item : {"Small", "Medium", "Large", "Huge"}) popup->AppendItem(item);
  return popup;
}

// The table is built on the first call and shared by the tests. The push button must stay first:
// PicturesOfEachState checks pixels in the top row and expects push buttons there.
const std::vector<ControlKind>& Kinds() {
  static const std::vector<ControlKind> kinds = {
      {"push button", {90, 24},
       [](const SPaneInfo& p) { return new LStdButton(p, Info(p.paneID, 0, 0, 0), PStr("Apply")); },
       [](DialogDriver& d, PaneIDT id) { d.Click(id); }, 0, 0, kControlButtonPart},
      {"check box", {130, 20},
       [](const SPaneInfo& p) { return new LStdCheckBox(p, Info(p.paneID, 0, 0, 1), PStr("Show grid")); },
       [](DialogDriver& d, PaneIDT id) { d.Click(id); }, 0, 1, kControlButtonPart},
      {"radio button", {130, 20},
       [](const SPaneInfo& p) { return new LStdRadioButton(p, Info(p.paneID, 0, 0, 1), PStr("Inline")); },
       [](DialogDriver& d, PaneIDT id) { d.Click(id); }, 0, 1, kControlButtonPart},
      {"text button", {90, 20},
       [](const SPaneInfo& p) { return new LTextButton(p, Info(p.paneID, 0, 0, 1), PStr("Bold"), bold); },
       [](DialogDriver& d, PaneIDT id) { d.Click(id); }, 0, 1, kControlButtonPart},
      {"bevel button", {90, 24},
       [](const SPaneInfo& p) {
         // The toggle behaviour is what lets one click take the value from 0 to 1, as the entry
         // expects.
         return new LBevelButton(p, Info(p.paneID, 0, 0, 1), PStr("Wrap"), LBevelButton::kToggleButton, 0);
       },
       [](DialogDriver& d, PaneIDT id) { d.Click(id); }, 0, 1, kControlButtonPart},
      {"picture button", {40, 24},
       [](const SPaneInfo& p) { return new LButton(p, Info(p.paneID, 0, 0, 0), FourCC("PICT"), 0, 0); },
       [](DialogDriver& d, PaneIDT id) { d.Click(id); }, 0, 0, kControlButtonPart},
      {"icon button", {40, 24},
       [](const SPaneInfo& p) { return new LCicnButton(p, Info(p.paneID, 0, 0, 0), 0, 0); },
       [](DialogDriver& d, PaneIDT id) { d.Click(id); }, 0, 0, kControlButtonPart},
      {"icon radio button", {20, 20},
       [](const SPaneInfo& p) { return new LRadioButton(p, Info(p.paneID, 0, 0, 1), 0, 0); },
       [](DialogDriver& d, PaneIDT id) { d.Click(id); }, 0, 1, kControlButtonPart},
      {"picture control", {24, 24},
       [](const SPaneInfo& p) { return new LPictureControl(p, Info(p.paneID, 0, 0, 0), 0); },
       [](DialogDriver& d, PaneIDT id) { d.Click(id); }, 0, 0, kControlButtonPart},
      {"icon control", {24, 24},
       [](const SPaneInfo& p) { return new LIconControl(p, Info(p.paneID, 0, 0, 0), 0); },
       [](DialogDriver& d, PaneIDT id) { d.Click(id); }, 0, 0, kControlButtonPart},
      {"pop-up menu", {170, 22},
       [](const SPaneInfo& p) { return WithItems(new LStdPopupMenu(p, Info(p.paneID, 1, 1, 1), PStr("Size:"), 50, 0)); },
       [](DialogDriver& d, PaneIDT id) { d.Choose(id, 3); }, 1, 3, kControlButtonPart},
      {"pop-up button", {120, 22},
       [](const SPaneInfo& p) { return WithItems(new LPopupButton(p, Info(p.paneID, 1, 1, 1), PStr(""), 0, 0)); },
       [](DialogDriver& d, PaneIDT id) { d.Choose(id, 2); }, 1, 2, kControlButtonPart},
      {"little arrows", {14, 24},
       [](const SPaneInfo& p) { return new LLittleArrows(p, Info(p.paneID, 5, 0, 10)); },
       [](DialogDriver& d, PaneIDT id) { d.ClickAt(id, Point{4, 7}); }, 5, 6, kControlUpButtonPart},
      {"scroll bar", {120, 16},
       [](const SPaneInfo& p) { return new LScrollBar(p, Info(p.paneID, 0, 0, 20), 5); },
       [](DialogDriver& d, PaneIDT id) { d.ClickAt(id, Point{8, 112}); }, 0, 1, kControlIndicatorPart},
      {"tabs", {200, 50},
       [](const SPaneInfo& p) {
         // The three labels match the range 1 to 3, with the first tab current at the start.
         return new LTabsControl(p, Info(p.paneID, 1, 1, 3), {"General", "Spacing", "Fonts"});
       },
       [](DialogDriver& d, PaneIDT id) {
         auto* tabs = dynamic_cast<LTabsControl*>(d.Find(id));
         Rect tab = tabs->TabRect(2), frame;
         tabs->CalcLocalFrameRect(frame);
         // ClickAt takes an offset from the pane's corner, vertical part first, so the frame's
         // origin is taken off the tab's centre. With a frame at top 20 and a tab from 20 to 40,
         // the vertical offset is 60 / 2 - 20 = 10.
         d.ClickAt(id, Point{SInt16((tab.top + tab.bottom) / 2 - frame.top), SInt16((tab.left + tab.right) / 2 - frame.left)});
       },
       1, 2, 2},
      {"list box", {120, 56},
       [](const SPaneInfo& p) {
         // The pane ID is passed in place of an SControlInfo, and msg_Nothing stands where a
         // double-click message would go. The value starts at 0, with no row selected, and the
         // click 27 down is expected to land in row 2.
         return new LListBox(p, p.paneID, msg_Nothing, {"Roman", "Italic", "Bold"});
       },
       [](DialogDriver& d, PaneIDT id) { d.ClickAt(id, Point{27, 20}); }, 0, 2},
      {"edit text", {100, 22},
       [](const SPaneInfo& p) { return new LEditText(p, p.paneID, "", 10, IntegerFilter); },
       [](DialogDriver& d, PaneIDT id) { d.Type(id, "7"); }, 0, 7},
  };
  return kinds;
}

// The control under test goes by this one ID, so the loops delete each control before they make
// the next; otherwise the driver could find the wrong one.
constexpr PaneIDT kID = 1234;

class ControlKinds : public ControlsTest {
 protected:
  // Places the control at (20, 20) in the fixture's window and attaches the recorder. The loops
  // delete the returned control themselves at the end of each pass.
  LControl* Make(const ControlKind& kind) {
    LControl* control = kind.make(PaneAt(kID, window, 20, 20, kind.size.width, kind.size.height));
    control->AddListener(&heard);
    return control;
  }
  // Knows kID as a message with a value; whatever else a control sends is recorded with the value
  // 0.
  Recorder heard{{kID}};
};

TEST_F(ControlKinds, AClickOrKeysChangeTheValueAndBroadcastItOnce) {
  for (const ControlKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    LControl* control = Make(kind);
    // Guards the table itself: with a wrong starting value, the check after the click would prove
    // nothing.
    ASSERT_EQ(control->GetValue(), kind.before);
    Run({[&](DialogDriver& d) { kind.use(d, kID); }});
    EXPECT_EQ(driver.Value(kID), kind.after);
    // Only the value message is compared, since a scroll bar also sends msg_ScrollAction.
    // Comparing the whole vector checks the count too: the pop-up menu must give exactly {kID, 3},
    // and the push button {kID, 0} although its value stays.
    EXPECT_EQ(heard.Of(kID), (std::vector<Heard>{{kID, kind.after}}));
    delete control;
    // Without this the next kind's broadcasts would be added to this one's and the comparison
    // would fail.
    heard.heard.clear();
  }
}

TEST_F(ControlKinds, ADisabledControlNeitherChangesNorBroadcasts) {
  for (const ControlKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    LControl* control = Make(kind);
    control->Disable();
    Run({[&](DialogDriver& d) { kind.use(d, kID); }});
    EXPECT_FALSE(driver.IsEnabled(kID));
    EXPECT_EQ(control->GetValue(), kind.before);
    // Looks at the whole record, not just kID, so a message of any sort fails the test. Nothing
    // needs clearing between kinds, because the record has to be empty each time.
    EXPECT_TRUE(heard.heard.empty());
    // The count is not reset between kinds, so one beep also fails the kinds that follow; the
    // first trace reported is the one to look at.
    EXPECT_EQ(BeepCount(), 0);
    delete control;
  }
}

TEST_F(ControlKinds, SettingTheValueItHasSaysNothing) {
  for (const ControlKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    LControl* control = Make(kind);
    // Set directly on the control, without the event loop, so a broadcast could come only from
    // SetValue itself.
    control->SetValue(kind.before);
    EXPECT_TRUE(heard.heard.empty());
    delete control;
  }
}

// A picture of every kind in five states (normal, pressed, disabled,
// focused or default, and with the value a person gave it), one row per
// kind, for a person to look at.
TEST_F(ControlKinds, PicturesOfEachState) {
  constexpr SInt16 kColumn = 220, kGap = 12;
  SInt16 height = kGap;
  // Adds up the same steps that `top` takes below. The push button's row gives 12 + 24 + 12 = 48,
  // which is where the check box's row starts.
  for (const ControlKind& kind : Kinds()) height = SInt16(height + kind.size.height + kGap);
  // Replaces the 400 by 300 window from SetUp with one 5 * 220 = 1100 wide, so it must come before
  // any control is made.
  MakeWindow(5 * kColumn, height);
  std::vector<LCommander*> focusable;
  SInt16 top = kGap;
  PaneIDT id = 1;
  for (const ControlKind& kind : Kinds()) {
    LControl* states[5];
    for (int column = 0; column < 5; ++column) {
      // Each picture gets its own ID: push buttons 1 to 5, check boxes 6 to 10. Left edges fall at
      // 12, 232, 452, 672 and 892, and the widest kind, the tabs at 200, still ends before the
      // next column.
      states[column] = kind.make(PaneAt(id++, window, column * kColumn + kGap, top, kind.size.width, kind.size.height));
    }
    if (kind.pressedPart != 0) states[1]->HiliteControl(kind.pressedPart);
    states[2]->Disable();
    if (auto* button = dynamic_cast<LStdButton*>(states[3])) button->SetDefaultButton(true);
    // Only kinds that are also commanders can become the target; the others keep their ordinary
    // look in this column.
    if (auto* commander = dynamic_cast<LCommander*>(states[3])) focusable.push_back(commander);
    if (auto* field = dynamic_cast<LEditText*>(states[4]))
      field->SetText("7");
    else
      states[4]->SetValue(kind.after);
    top = SInt16(top + kind.size.height + kGap);
  }
  // The whole grid is drawn first, so that the focused drawings below go over it and are not
  // painted out.
  window->UpdatePort();
  // One target at a time: each focused field is drawn while it is the target.
  for (LCommander* commander : focusable) {
    LCommander::SwitchTarget(commander);
    // The list holds commanders, so the cast goes across to the pane side of the same object to
    // draw it.
    dynamic_cast<LPane*>(commander)->Draw(nullptr);
  }
  SavePicture(window, "controls_states");
  // The pressed push button's face is darker than the normal one's.
  EXPECT_EQ(PixelAt(window, kGap + 20, kGap + 4), UInt32(UControlLook::kFace));
  // The same spot one column to the right: x is 220 + 12 + 20 = 252 against 32 in the normal
  // column, and y is 16 in both.
  EXPECT_EQ(PixelAt(window, kColumn + kGap + 20, kGap + 4), UInt32(UControlLook::kFacePressed));
}

}  // namespace
}  // namespace fwtest
