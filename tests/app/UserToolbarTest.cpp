// The user item toolbar against the real document window: its geometry and
// scrolling, palette items dropped into its slots, buttons dragged along it,
// onto an equation and onto the trash, clicks and keys that insert or
// remove, the insertion bar, the numbers, and what survives a restart.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/window/CEqFrameWnd.h"
#include "editor/core/CEqEdit.h"
#include "platform/alerts/Alerts.h"
#include "platform/drag/Drag.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LArrowControls.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "toolwindows/CTearOffWindow.h"
#include "toolwindows/CUserItemToolbar.h"
#include "toolwindows/LUserToolbar.h"
#include "toolwindows/PaletteStrips.h"
#include "toolwindows/TearOffLists.h"
#include "view/CEqView.h"

namespace {

using apptest::AppTest;
using apptest::Key;

// Global place of the toolbar window's top left corner; the drop outside all windows is reckoned
// from the same top.
constexpr SInt16 kToolbarLeft = 15, kToolbarTop = 700;
constexpr SInt16 kTemplateRow = 3;
constexpr UInt32 kBlack = 0x000000;

// The list is a static of CEqEdit, shared by the whole test process and not tied to a shell. So
// the fixture empties it both before and after a test.
CHotKey& Items() { return CEqEdit::m_EqButtonHotKey; }

// The items of the list, as their item numbers in their rows.
std::vector<SInt32> ItemNumbers() {
  std::vector<SInt32> numbers;
  for (UInt32 i = 0; i < Items().GetCount(); ++i) {
    CHotKey::Item item;
    // An item that cannot be read becomes -1 instead of being skipped, so positions still match
    // the buttons and a comparison fails where the bad item stands.
    numbers.push_back(Items().GetItem(i, item) ? item.item : -1);
  }
  return numbers;
}

// Stands for the desktop's drag: moves the pointer over the given points
// in turn, calling `look` at each, and drops nothing.
class ScriptedDrag : public DragPresenter {
 public:
  OSErr Track(DragRef drag, const EventRecord&) override {
    DropTracker tracker(drag);
    for (size_t i = 0; i < points.size(); ++i) {
      tracker.MoveTo(points[i]);
      // Called after the move, so `look` sees what the toolbar drew in answer to this point and
      // not the one before. It may be left unset.
      if (look) look(i);
    }
    // Reporting a cancelled drag tells the caller that nothing took the item.
    return kDragCanceledErr;
  }
  std::vector<Point> points;
  std::function<void(size_t)> look;
};

class UserToolbar : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetManualTickCount(1000);
    Items().RemoveAll();
    ResetAlerts();
    ASSERT_TRUE(shell->Prepare());
    document = New();
    frame = document->GetFrameWnd();
    shell->ObeyCommand(12301, nullptr);
    // Fetched after the command above, and checked, since the rest of the fixture goes through
    // this pointer.
    window = shell->UserToolbar();
    ASSERT_NE(window, nullptr);
    window->Show();
    window->MoveWindowTo(kToolbarLeft, kToolbarTop);
    toolbar = window->Toolbar();
    // Selected last, after the toolbar was shown and moved, so the tests begin with the document
    // window chosen.
    frame->Select();
  }
  void TearDown() override {
    // A presenter set by a test is a local of its body and is already destroyed here, so its
    // address must not stay registered.
    SetDragPresenter(nullptr);
    Items().RemoveAll();
    // A test that stops at a failed assertion may leave Control down; the next one must not start
    // with it held.
    ReleaseAllKeys();
    AppTest::TearDown();
  }

  // Template row 1's items 0 to n - 1 added as the palettes add them.
  void AddItems(SInt16 n) {
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with fewer
    // buttons.
    for (SInt16 i = 0; i < n; ++i) ASSERT_TRUE(FrontPaletteStrip(true).Do_Register(kTemplateRow, i));
    // Registering fills the list alone. The rectangles are rebuilt to match it before the toolbar
    // is told of the new item.
    toolbar->MakeButtonRects();
    toolbar->sendMessageAddItem();
  }

  // Converts in two steps, pane to port and port to screen. The result holds for the present
  // scroll position, so points are worked out anew after scrolling or moving the window.
  Point Global(Point local) const {
    toolbar->LocalToPortPoint(local);
    toolbar->PortToGlobalPoint(local);
    return local;
  }
  Point ButtonPoint(UInt32 i) const {
    const Rect r = user_toolbar::ButtonRect(i);
    return Global(Point{SInt16(r.top + 10), SInt16(r.left + 10)});
  }
  // One pixel inside the slot's left edge and 10 below its top: slot 2 starts at 4 + 2 * 34 = 72,
  // so the point is h 73, v 12 in the pane.
  Point SlotPoint(UInt32 slot) const {
    const Rect r = user_toolbar::SlotRect(slot);
    return Global(Point{SInt16(r.top + 10), SInt16(r.left + 1)});
  }

  void Post(EventKind what, Point global, EventModifiers modifiers = 0) {
    EventRecord e{};
    e.what = what;
    e.where = global;
    e.when = TickCount();
    e.modifiers = modifiers;
    // The high byte of an osEvt message tells which kind it is; without it the event would not
    // count as a mouse move.
    if (what == osEvt) e.message = UInt32(mouseMovedMessage) << 24;
    QueueEventRecord(e);
  }
  // A press at `from`, moved past the click slop, then to `to` and released.
  void Drag(Point from, Point to) {
    // All four events are queued before any is handled, so whatever tracks the mouse after the
    // press finds the moves and the release waiting.
    Post(mouseDown, from);
    Post(osEvt, Point{from.v, SInt16(from.h + 5)});
    Post(osEvt, to);
    Post(mouseUp, to);
    RunQueuedEvents();
  }
  void Click(Point at, EventModifiers modifiers = 0) {
    Post(mouseDown, at, modifiers);
    Post(mouseUp, at, modifiers);
    RunQueuedEvents();
  }

  // A torn-off window of template row 1, its record where the window stands.
  CTearOffWindow* TornOffRow() {
    // Point takes v before h. For row 3 this is v 16, h 4 + 102 + 15 = 121 in the frame's port,
    // pressed with Control down.
    Point top{16, SInt16(4 + 34 * kTemplateRow + 15)};
    frame->PortToGlobalPoint(top);
    Post(mouseDown, top, controlKey);
    Post(mouseUp, top);
    RunQueuedEvents();
    tearoffs::RefreshFrames();
    // Null when nothing was torn off or the window is of another class; callers assert on it
    // before taking cells.
    return tearoffs::Templates().empty() ? nullptr : dynamic_cast<CTearOffWindow*>(tearoffs::Templates()[0].window);
  }
  static Point CellPoint(CTearOffWindow& tearOff, SInt16 cell) {
    // The cell number indexes the row's cells unchecked, so it must be below their count.
    const Rect& r = tearOff.Cells()[size_t(cell)];
    Point at{SInt16(r.top + 15), SInt16(r.left + 15)};
    tearOff.PortToGlobalPoint(at);
    return at;
  }

  std::string Content() const { return ContentOf(SavedText(*document)); }
  // The content a fresh document has once its template palette inserted `item`.
  std::string ContentAfterChoosing(SInt16 row, SInt16 item) {
    // The new document is the one the palette acts on. It is closed and the test's own frame
    // selected again afterwards, so later events go to the test's document.
    CEqDocument* reference = New();
    FrontPaletteStrip(true).Do(row, item);
    const std::string content = ContentOf(SavedText(*reference));
    reference->GetFrameWnd()->ProcessCommand(cmd_Close, nullptr);
    frame->Select();
    return content;
  }
  // The pixel at a point of the window (the port's origin moves with each pane drawn).
  UInt32 Pixel(SInt16 h, SInt16 v) const {
    // Adding the port's present origin turns window coordinates into port ones: with bounds.left
    // at 73, window h 2 is read at 75.
    Rect bounds;
    GetPortBounds(window->GetMacPort(), &bounds);
    return QDGetPixel(window->GetMacPort(), SInt16(bounds.left + h), SInt16(bounds.top + v));
  }

  // Set in SetUp and never deleted here. They belong to the first shell's session, so a test that
  // resets the shell must not use them afterwards.
  CEqDocument* document = nullptr;
  CEqFrameWnd* frame = nullptr;
  LUserToolbar* window = nullptr;
  CUserItemToolbarBase* toolbar = nullptr;
};

// ---- Geometry and scrolling ----

TEST(UserToolbarGeometry, ButtonsAndSlotsStand34Apart) {
  struct Case {
    UInt32 i;
    Rect button, slot;
  };
  // Rectangles read top, left, bottom, right. Left is 4 + 34i, so 174 for i = 5; a button is 32
  // wide, which leaves a gap of 2 before the next one.
  const Case cases[] = {
      {0, {2, 4, 34, 36}, {2, 4, 36, 34}},
      {1, {2, 38, 34, 70}, {2, 38, 36, 68}},
      {5, {2, 174, 34, 206}, {2, 174, 36, 204}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(user_toolbar::ButtonRect(c.i), c.button) << c.i;
    EXPECT_EQ(user_toolbar::SlotRect(c.i), c.slot) << c.i;
  }
  EXPECT_EQ(user_toolbar::PaneWidth(0), 3);
  EXPECT_EQ(user_toolbar::PaneWidth(5), 173);
}

TEST_F(UserToolbar, ThePaneFitsTheButtonsOrTheWindow) {
  SDimension16 pane;
  toolbar->GetFrameSize(pane);
  EXPECT_EQ(pane.width, 800) << "no buttons: 3 wide, widened to the window";
  EXPECT_EQ(toolbar->GetDandDButtonRects().size(), 1u) << "one slot";
  EXPECT_FALSE(window->IsScrolling());

  Rect bounds;
  window->GetGlobalBounds(bounds);
  // A window 100 wide cannot hold five buttons: the pane of 173 leaves 173 - 100 = 73 to scroll.
  bounds.right = SInt16(bounds.left + 100);
  window->DoSetBounds(bounds);
  AddItems(5);
  toolbar->GetFrameSize(pane);
  EXPECT_EQ(pane.width, 173) << "34n + 3";
  EXPECT_TRUE(window->IsScrolling());
  LScrollBar* bar = window->ScrollBar();
  EXPECT_EQ(bar->GetMaxValue(), 73);
  EXPECT_EQ(bar->GetValue(), 73) << "an added item scrolls to the end";

  // Arrows move a button (34), page areas a window less a button (66).
  struct Step {
    SInt16 part;
    SInt32 value;
  };
  // From 73 the arrows give 39, 5 and then 0, as 5 - 34 is held at the minimum. Down gives 34; a
  // page more would be 100, held at 73; a page back is 73 - 66 = 7.
  const Step steps[] = {{kControlUpButtonPart, 39}, {kControlUpButtonPart, 5}, {kControlUpButtonPart, 0},
                        {kControlDownButtonPart, 34}, {kControlPageDownPart, 73}, {kControlPageUpPart, 7}};
  for (const Step& s : steps) {
    // Broadcasting the scroll action stands in for a press on the bar's part. The bar's value is
    // read afresh for each step.
    SScrollMessage message{bar, s.part, bar->GetValue()};
    bar->BroadcastMessage(msg_ScrollAction, &message);
    EXPECT_EQ(bar->GetValue(), s.value) << s.part;
    SPoint32 at;
    toolbar->GetFrameLocation(at);
    EXPECT_EQ(at.h, -s.value) << "the pane follows the bar";
  }
  // A wheel notch over the window moves a button either way.
  MouseWheelRecord wheel;
  wheel.where = ButtonPoint(0);
  // Negative scrolls towards the end: 7 + 34 = 41, and the opposite notch brings it back to 7.
  wheel.delta = -1;
  CEqApp::RouteMouseWheel(wheel);
  EXPECT_EQ(bar->GetValue(), 41);
  wheel.delta = 1;
  CEqApp::RouteMouseWheel(wheel);
  EXPECT_EQ(bar->GetValue(), 7);
}

// ---- Drops ----

TEST_F(UserToolbar, PaletteItemsLandInTheSlotTheyAreDroppedOn) {
  // Were either item one the toolbar refuses, the drops below would fail for a reason that has
  // nothing to do with slots.
  for (SInt16 item : {7, 8}) ASSERT_FALSE(IsRefusedOnUserToolbar(kTemplateRow, item));
  AddItems(5);
  CTearOffWindow* tearOff = TornOffRow();
  ASSERT_NE(tearOff, nullptr);
  Drag(CellPoint(*tearOff, 7), SlotPoint(2));
  EXPECT_EQ(ItemNumbers(), (std::vector<SInt32>{0, 1, 7, 2, 3, 4})) << "slot 2: third";
  // The first drop made six buttons, so slot 6 is now the one past the last.
  Drag(CellPoint(*tearOff, 8), SlotPoint(6));
  EXPECT_EQ(ItemNumbers(), (std::vector<SInt32>{0, 1, 7, 2, 3, 4, 8})) << "the end slot: appended";
  Drag(CellPoint(*tearOff, 8), SlotPoint(0));
  EXPECT_EQ(Items().GetCount(), 7u) << "already there";
  EXPECT_EQ(LastAlertText(), Message(55));
}

// A palette item is placed by its slot alone, whatever button was dragged
// along the toolbar before.
TEST_F(UserToolbar, APaletteDropIgnoresTheLastReorder) {
  AddItems(5);
  Drag(ButtonPoint(3), SlotPoint(0));
  ASSERT_EQ(ItemNumbers(), (std::vector<SInt32>{3, 0, 1, 2, 4}));
  CTearOffWindow* tearOff = TornOffRow();
  ASSERT_NE(tearOff, nullptr);
  // Slot 4 lies before the fifth button, item 4, in the reordered list, so item 9 goes between 2
  // and 4.
  Drag(CellPoint(*tearOff, 9), SlotPoint(4));
  EXPECT_EQ(ItemNumbers(), (std::vector<SInt32>{3, 0, 1, 2, 9, 4}));
}

TEST_F(UserToolbar, AButtonDraggedAlongTheToolbarMoves) {
  struct Case {
    UInt32 slot;
    std::vector<SInt32> after;
  };
  // Slots are counted with the dragged button still in place. Slots 3 and 4 both touch button 3,
  // so neither changes anything; slot 5 puts it last, after item 4.
  const Case cases[] = {
      {3, {0, 1, 2, 3, 4}},  // its own slot
      {4, {0, 1, 2, 3, 4}},  // the slot after it
      {0, {3, 0, 1, 2, 4}},
      {5, {0, 1, 2, 4, 3}},
      {1, {0, 3, 1, 2, 4}},
  };
  for (const Case& c : cases) {
    // Each drag changes the order, so every case starts from a fresh 0 to 4.
    Items().RemoveAll();
    AddItems(5);
    Drag(ButtonPoint(3), SlotPoint(c.slot));
    EXPECT_EQ(ItemNumbers(), c.after) << "slot " << c.slot;
  }
}

TEST_F(UserToolbar, TheInsertionBarStandsBeforeTheSlotUnderThePointer) {
  AddItems(5);
  CTearOffWindow* tearOff = TornOffRow();
  ASSERT_NE(tearOff, nullptr);
  ScriptedDrag desktop;
  // Five buttons have six slots, the last one past the end.
  for (UInt32 slot = 0; slot <= 5; ++slot) desktop.points.push_back(SlotPoint(slot));
  std::vector<std::string> missing;
  desktop.look = [&](size_t slot) {
    for (UInt32 other = 0; other <= 5; ++other) {
      // The bar fills the two-pixel gap left of a slot: for slot 1, columns 36 and 37, between
      // button 0's right edge and button 1's left at 38. Five buttons fit the window, so pane and
      // window columns agree here.
      const SInt16 h = SInt16(2 + 34 * other);
      const bool bar = Pixel(h, 2) == kBlack && Pixel(SInt16(h + 1), 20) == kBlack && Pixel(h, 34) == kBlack;
      // Catches both a bar missing at the pointer's slot and one left standing at a slot the
      // pointer has passed.
      if (bar != (other == slot))
        missing.push_back("at slot " + std::to_string(slot) + ", slot " + std::to_string(other));
    }
    if (Pixel(SInt16(2 + 34 * slot), 35) == kBlack) missing.push_back("below the bar at " + std::to_string(slot));
  };
  SetDragPresenter(&desktop);
  // The press on the cell starts the drag; from there the presenter's own points count, so the
  // target given here does not matter.
  Drag(CellPoint(*tearOff, 7), CellPoint(*tearOff, 7));
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(missing.empty()) << missing.front();
  EXPECT_EQ(Items().GetCount(), 5u) << "nothing dropped";
}

TEST_F(UserToolbar, AButtonDroppedOnAnEquationInsertsItsItem) {
  AddItems(3);
  // Taken before the drop, from a separate document. Button 2 holds item 2 because AddItems
  // registers the items in order.
  const std::string expected = ContentAfterChoosing(kTemplateRow, 2);
  Point inView{60, 60};
  document->GetEqView()->LocalToPortPoint(inView);
  document->GetEqView()->PortToGlobalPoint(inView);
  Drag(ButtonPoint(2), inView);
  EXPECT_EQ(Content(), expected);
  EXPECT_EQ(Items().GetCount(), 3u);
}

TEST_F(UserToolbar, AButtonDroppedOutsideEveryWindowGoesAfterAsking) {
  AddItems(3);
  const Point desktop{SInt16(kToolbarTop + 300), 5};
  // The answer is scripted before the drag because the question comes up while the queued events
  // run. Item 2 cancels and item 1 agrees.
  ScriptAlertItem(2);
  Drag(ButtonPoint(1), desktop);
  EXPECT_EQ(Items().GetCount(), 3u) << "Cancel keeps it";
  ASSERT_FALSE(AlertsShown().empty());
  EXPECT_EQ(AlertsShown().back().alertID, 128);
  ScriptAlertItem(1);
  Drag(ButtonPoint(1), desktop);
  EXPECT_EQ(ItemNumbers(), (std::vector<SInt32>{0, 2}));
  EXPECT_EQ(LastAlertText(), Message(56));
}

// ---- Clicks and keys ----

TEST_F(UserToolbar, ClicksInsertOrRemove) {
  AddItems(3);
  const std::string inserted = ContentAfterChoosing(kTemplateRow, 1);
  const std::string empty = Content();
  Click(ButtonPoint(1));
  EXPECT_EQ(Content(), inserted) << "a click inserts";
  // Undo brings back the empty document, so the second click's result can be compared with the
  // same expected content.
  frame->ProcessCommand(cmd_Undo, nullptr);
  ASSERT_EQ(Content(), empty);
  Click(ButtonPoint(1), cmdKey | controlKey);
  EXPECT_EQ(Content(), inserted) << "Command-Control-click inserts";
  EXPECT_EQ(Items().GetCount(), 3u);

  ScriptAlertItem(1);
  Click(ButtonPoint(0), cmdKey);
  EXPECT_EQ(LastAlertText(), Message(56)) << "Command-click asks";
  EXPECT_EQ(ItemNumbers(), (std::vector<SInt32>{1, 2}));
}

TEST_F(UserToolbar, ControlShiftANumberInsertsThatButton) {
  CEqPref::sMagicShortcutKeyON = 1;
  AddItems(5);
  const std::string third = ContentAfterChoosing(kTemplateRow, 2);
  const std::string empty = Content();
  QueueEventRecord(Key(0x14, '3', controlKey | shiftKey));
  RunQueuedEvents();
  EXPECT_EQ(Content(), third);
  // Counted after the successful key, so the one extra beep expected below can come only from what
  // follows.
  const long beeps = BeepCount();
  frame->ProcessCommand(cmd_Undo, nullptr);
  QueueEventRecord(Key(0x19, '9', controlKey | shiftKey));
  RunQueuedEvents();
  EXPECT_EQ(BeepCount(), beeps + 1) << "no ninth button";
  EXPECT_EQ(Content(), empty);
}

TEST_F(UserToolbar, OnlyThe36FirstButtonsShowANumber) {
  CEqPref::sMagicShortcutKeyON = 1;
  // Refused items are skipped and the rows walked until 37 are listed. The results of Do_Register
  // are not looked at; the count asserted below stands for them.
  for (SInt16 row = 0; row < 18 && Items().GetCount() < 37; ++row)
    for (SInt16 item = 0; Items().GetCount() < 37 && item < FrontPaletteStrip(true).ItemCount(row); ++item)
      if (!IsRefusedOnUserToolbar(row, item)) FrontPaletteStrip(true).Do_Register(row, item);
  ASSERT_EQ(Items().GetCount(), 37u);
  toolbar->sendMessageAddItem();  // scrolled to the end: buttons 35 and 36 in sight
  window->UpdatePort();
  SPoint32 at;  // the pane scrolled left: its frame's place in the window
  toolbar->GetFrameLocation(at);
  // Reads the 10 by 10 pixels in a button's bottom right corner. Only h needs the pane's offset,
  // since the pane scrolls sideways; `at.h` is negative when scrolled.
  const auto numberBox = [&](UInt32 i) {
    const Rect r = user_toolbar::ButtonRect(i);
    std::vector<UInt32> pixels;
    for (SInt16 v = SInt16(r.bottom - 11); v < r.bottom - 1; ++v)
      for (SInt16 h = SInt16(r.right - 11); h < r.right - 1; ++h) pixels.push_back(Pixel(SInt16(h + at.h), v));
    return pixels;
  };
  // Both corners are read before Control goes down, as the pictures without numbers to compare
  // with.
  const auto before35 = numberBox(35), before36 = numberBox(36);
  SetKeyDown(kVK_Control, true);
  // Setting the key state posts no event; the toolbar notices the key when it is given idle time.
  // The release below needs another such call before the numbers go.
  toolbar->SpendTime(EventRecord{});
  // A picture for a person: the numbers, and none on the last button.
  EXPECT_TRUE(dztest::WritePortPng(window->GetMacPort(), dztest::TestOutputPath("app/user-toolbar-numbers.png")));
  EXPECT_TRUE(toolbar->NumbersShown());
  EXPECT_NE(numberBox(35), before35) << "button 36 shows \"z\"";
  EXPECT_EQ(numberBox(36), before36) << "button 37 shows none";
  SetKeyDown(kVK_Control, false);
  toolbar->SpendTime(EventRecord{});
  EXPECT_FALSE(toolbar->NumbersShown());
  EXPECT_EQ(numberBox(35), before35);
}

TEST_F(UserToolbar, ARefusedItemBeepsAndAddsNothing) {
  const long beeps = BeepCount();
  // A refusal must show in three ways: a false result, an unchanged list and one beep.
  EXPECT_FALSE(toolbar->RegisterButton(14, 1, 0));
  EXPECT_EQ(Items().GetCount(), 0u);
  EXPECT_EQ(BeepCount(), beeps + 1);
}

// ---- Lists out of step ----

TEST_F(UserToolbar, ListsOutOfStepAreLeftAlone) {
  AddItems(3);
  const HOTKEY extra{};
  // Goes into the shortcuts alone, leaving four of them against three pictures.
  Items().m_keys.Append(&extra, 1);  // one shortcut too many
  // Read after the lists were put out of step, so the last check compares the same damaged state
  // before and after the drag.
  const std::vector<SInt32> before = ItemNumbers();
  // Agreement is scripted so that a removal, if it were offered, would go through and show in the
  // picture count.
  ScriptAlertItem(1);
  Click(ButtonPoint(0), cmdKey);
  EXPECT_EQ(LastAlertText(), Message(35));
  EXPECT_EQ(Items().m_pictures.GetCount(), 3u) << "nothing removed";
  Drag(ButtonPoint(2), SlotPoint(0));
  EXPECT_EQ(ItemNumbers(), before) << "no reorder";
}

// ---- A restart ----

TEST_F(UserToolbar, AddedMovedAndRemovedItemsSurviveARestart) {
  // The list goes from 0, 1, 2, 3 to 3, 0, 1, 2 by the drag; removing the second button, item 0,
  // leaves 3, 1, 2.
  AddItems(4);
  Drag(ButtonPoint(3), SlotPoint(0));
  ScriptAlertItem(1);
  Click(ButtonPoint(1), cmdKey);
  ASSERT_EQ(ItemNumbers(), (std::vector<SInt32>{3, 1, 2}));

  shell.reset();  // writes the shortcut file
  // The static list outlives the shell. Emptied here, it can get its items back only from what was
  // written to disk.
  Items().RemoveAll();
  CEqPref::ResetStatics();
  CPref::ReloadDefault();
  shell = std::make_unique<CEqApp>();
  ASSERT_TRUE(shell->Prepare());
  EXPECT_EQ(ItemNumbers(), (std::vector<SInt32>{3, 1, 2}));
}

}  // namespace
