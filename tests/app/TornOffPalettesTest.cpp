// Torn-off palette windows against the real document window: made at once
// or by dragging a grid out, moved again rather than made twice, their
// clicks inserting or registering an item, Option closing them all, and the
// lists the preferences keep across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/window/CEqFrameWnd.h"
#include "editor/core/CEqEdit.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LTabs.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "toolwindows/CTearOffWindow.h"
#include "toolwindows/LTopFloatToolbar.h"
#include "toolwindows/PaletteStrips.h"
#include "toolwindows/TearOffLists.h"
#include "view/CEqView.h"

namespace {

using apptest::AppTest;

constexpr SInt16 kSymbolStripTop = 32;

class TornOffPalettes : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetManualTickCount(1000);
    CEqEdit::m_EqButtonHotKey.RemoveAll();
    ASSERT_TRUE(shell->Prepare());
    document = New();
    frame = document->GetFrameWnd();
  }
  void TearDown() override {
    CEqEdit::m_EqButtonHotKey.RemoveAll();
    ReleaseAllKeys();
    AppTest::TearDown();
  }

  static Point TopButton(bool templates, SInt16 i) {
    return Point{SInt16((templates ? 0 : kSymbolStripTop) + 16), SInt16(4 + 34 * i + 15)};
  }
  Point Global(Point port, LWindow& window) const {
    window.PortToGlobalPoint(port);
    return port;
  }
  void Post(EventKind what, Point global, EventModifiers modifiers = 0, UInt32 ticks = 0) {
    EventRecord e{};
    e.what = what;
    e.where = global;
    e.when = TickCount() + ticks;
    e.modifiers = modifiers;
    if (what == osEvt) e.message = UInt32(mouseMovedMessage) << 24;
    QueueEventRecord(e);
  }
  void Run() { RunQueuedEvents(); }

  // A Control-click on a top button: the grid torn off at once.
  void TearOff(bool templates, SInt16 top) {
    const Point at = Global(TopButton(templates, top), *frame);
    Post(mouseDown, at, controlKey);
    Post(mouseUp, at);
    Run();
  }
  // The last window made moved out of the document window's way (as the
  // desktop moves a window, without telling its record).
  static void MoveAside(std::vector<tearoffwindow>& list, SInt16 left, SInt16 top) {
    ASSERT_FALSE(list.empty());
    list.back().window->MoveWindowTo(left, top);
  }
  static CTearOffWindow* Window(const std::vector<tearoffwindow>& list, size_t i) {
    return i < list.size() ? dynamic_cast<CTearOffWindow*>(list[i].window) : nullptr;
  }
  // A press on a cell of a torn-off window, moved by (dh, dv) and released.
  void ClickCell(CTearOffWindow& window, SInt16 cell, SInt16 dh = 0, SInt16 dv = 0, EventModifiers modifiers = 0) {
    const Rect& r = window.Cells()[size_t(cell)];
    const Point at = Global(Point{SInt16(r.top + 15), SInt16(r.left + 15)}, window);
    const Point to{SInt16(at.v + dv), SInt16(at.h + dh)};
    Post(mouseDown, at, modifiers);
    if (dh != 0 || dv != 0) Post(osEvt, to);
    Post(mouseUp, to);
    Run();
  }
  std::string Content() const { return ContentOf(SavedText(*document)); }
  // What the first symbol grid's item 3 makes in a new document; the
  // document is closed again and the test's own one brought to the front.
  std::string ContentOfGridItem3() {
    CEqDocument* reference = New();
    reference->GetEqView()->RunCommand([](CEqEdit& e) { return e.ESymbol(18, 3); });
    const std::string content = ContentOf(SavedText(*reference));
    reference->GetFrameWnd()->ProcessCommand(cmd_Close, nullptr);
    frame->Select();
    return content;
  }

  CEqDocument* document = nullptr;
  CEqFrameWnd* frame = nullptr;
};

TEST_F(TornOffPalettes, AControlClickMakesAWindowBelowTheGridAndAgainMovesIt) {
  TearOff(true, 3);
  ASSERT_EQ(tearoffs::Templates().size(), 1u);
  CTearOffWindow* window = Window(tearoffs::Templates(), 0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(tearoffs::Templates()[0].row, 3);
  Point grid{31, SInt16(4 + 34 * 3)};
  frame->PortToGlobalPoint(grid);
  Rect bounds;
  window->GetGlobalBounds(bounds);
  EXPECT_EQ(bounds.left, grid.h + 1);
  EXPECT_EQ(bounds.top, std::max<SInt16>(SInt16(grid.v + 1), 42) + 16);
  EXPECT_EQ(window->Cells().size(), 24u) << "template row 3: 24 items";

  window->MoveWindowTo(300, 400);
  TearOff(true, 3);
  ASSERT_EQ(tearoffs::Templates().size(), 1u) << "the same window, moved";
  EXPECT_EQ(Window(tearoffs::Templates(), 0), window);
  window->GetGlobalBounds(bounds);
  EXPECT_EQ(bounds.left, grid.h + 1);
  EXPECT_EQ(tearoffs::Templates()[0].frame, bounds);

  TearOff(false, 2);
  ASSERT_EQ(tearoffs::Symbols().size(), 1u);
  EXPECT_EQ(tearoffs::Symbols()[0].row, 2) << "the top button within its palette";
  EXPECT_EQ(Window(tearoffs::Symbols(), 0)->Cells().size(), 94u) << "row 20: 94 items, no spare cells";
}

TEST_F(TornOffPalettes, AClickInsertsAMoveOfThreePixelsDoesNot) {
  TearOff(false, 0);
  CTearOffWindow* window = Window(tearoffs::Symbols(), 0);
  ASSERT_NE(window, nullptr);
  frame->Select();
  const std::string expected = ContentOfGridItem3();
  const std::string empty = Content();

  ClickCell(*window, 3, 3, 0);
  EXPECT_EQ(Content(), empty) << "3 pixels: a drag";
  ClickCell(*window, 3, 2, 2);
  EXPECT_EQ(Content(), expected) << "2 pixels: a click";
}

// Moved 3 pixels a press drags the item: onto the equation it inserts as a
// click would; onto a place that takes no drop, nothing.
TEST_F(TornOffPalettes, ACellDraggedOntoTheEquationInsertsItsItem) {
  TearOff(false, 0);
  MoveAside(tearoffs::Symbols(), 700, 460);
  CTearOffWindow* window = Window(tearoffs::Symbols(), 0);
  ASSERT_NE(window, nullptr);
  const std::string expected = ContentOfGridItem3();
  const std::string empty = Content();
  const Rect& cell = window->Cells()[3];
  const Point from = Global(Point{SInt16(cell.top + 15), SInt16(cell.left + 15)}, *window);
  const auto dragTo = [&](Point to) {
    Post(mouseDown, from);
    Post(osEvt, Point{from.v, SInt16(from.h + 3)});
    Post(osEvt, to);
    Post(mouseUp, to);
    Run();
  };
  dragTo(Global(TopButton(true, 2), *frame));
  EXPECT_EQ(Content(), empty) << "the palette strip takes no drop";
  Point inView{60, 60};
  document->GetEqView()->LocalToPortPoint(inView);
  dragTo(Global(inView, *frame));
  EXPECT_EQ(Content(), expected);
}

TEST_F(TornOffPalettes, CommandClickRegistersOnceThenTellsTheUser) {
  TearOff(true, 1);
  CTearOffWindow* window = Window(tearoffs::Templates(), 0);
  ASSERT_NE(window, nullptr);
  frame->Select();
  ClickCell(*window, 2, 0, 0, cmdKey);
  ASSERT_EQ(CEqEdit::m_EqButtonHotKey.GetCount(), 1u);
  ClickCell(*window, 2, 0, 0, cmdKey);
  EXPECT_EQ(CEqEdit::m_EqButtonHotKey.GetCount(), 1u);
  EXPECT_EQ(LastAlertText(), Message(55));
}

TEST_F(TornOffPalettes, OptionOnOneCloseBoxClosesThemAll) {
  TearOff(true, 1);
  MoveAside(tearoffs::Templates(), 700, 60);
  TearOff(true, 5);
  MoveAside(tearoffs::Templates(), 700, 260);
  TearOff(false, 7);
  MoveAside(tearoffs::Symbols(), 700, 460);
  ASSERT_EQ(tearoffs::Templates().size() + tearoffs::Symbols().size(), 3u);
  CTearOffWindow* window = Window(tearoffs::Templates(), 1);
  ASSERT_NE(window, nullptr);
  SetKeyDown(kVK_Option, true);
  Rect bounds;
  window->GetGlobalBounds(bounds);
  // The close box at the left of the title bar.
  const Point box{SInt16(bounds.top - 8), SInt16(bounds.left + 10)};
  Post(mouseDown, box);
  Post(mouseUp, box);
  Run();
  EXPECT_TRUE(tearoffs::Templates().empty());
  EXPECT_TRUE(tearoffs::Symbols().empty());
}

// Close All Palettes (2222) closes the real windows and empties the lists.
TEST_F(TornOffPalettes, CloseAllPalettesClosesEveryWindow) {
  TearOff(true, 2);
  MoveAside(tearoffs::Templates(), 700, 60);
  TearOff(false, 3);
  ASSERT_EQ(tearoffs::Templates().size() + tearoffs::Symbols().size(), 2u);
  const LWindow* made[] = {tearoffs::Templates()[0].window, tearoffs::Symbols()[0].window};
  shell->ProcessCommand(2222);
  EXPECT_TRUE(tearoffs::Templates().empty());
  EXPECT_TRUE(tearoffs::Symbols().empty());
  for (const LWindow* window : made) {
    WindowRef ref = FrontWindow();
    for (; ref != nullptr; ref = GetNextWindow(ref)) EXPECT_NE(LWindow::FetchWindowObject(ref), window);
  }
}

// A drag of the title bar: the record follows the window.
TEST_F(TornOffPalettes, DraggingAWindowKeepsItsRecordCurrent) {
  TearOff(true, 2);
  CTearOffWindow* window = Window(tearoffs::Templates(), 0);
  ASSERT_NE(window, nullptr);
  Rect before;
  window->GetGlobalBounds(before);
  const Point title{SInt16(before.top - 8), SInt16(before.left + 60)};
  const Point moved{SInt16(title.v + 120), SInt16(title.h + 200)};
  Post(mouseDown, title);
  Post(osEvt, moved);
  Post(mouseUp, moved);
  Run();
  Rect after;
  window->GetGlobalBounds(after);
  EXPECT_EQ(after.left, before.left + 200);
  EXPECT_EQ(after.top, before.top + 120);
  EXPECT_EQ(tearoffs::Templates()[0].frame, after);
}

// What the lists hold at quit comes back at the next start, moved windows
// where they were left.
TEST_F(TornOffPalettes, TheWindowsComeBackAfterARestart) {
  TearOff(true, 4);
  MoveAside(tearoffs::Templates(), 700, 60);
  TearOff(false, 6);
  MoveAside(tearoffs::Symbols(), 500, 400);
  Rect templateFrame, symbolFrame;
  tearoffs::Templates()[0].window->GetGlobalBounds(templateFrame);
  tearoffs::Symbols()[0].window->GetGlobalBounds(symbolFrame);

  shell.reset();  // writes the preference file
  EXPECT_TRUE(tearoffs::Templates().empty());
  CEqPref::ResetStatics();
  CPref::ReloadDefault();
  shell = std::make_unique<CEqApp>();
  ASSERT_TRUE(shell->Prepare());
  shell->StartingUp(false);
  ASSERT_EQ(tearoffs::Templates().size(), 1u);
  ASSERT_EQ(tearoffs::Symbols().size(), 1u);
  EXPECT_EQ(tearoffs::Templates()[0].row, 4);
  EXPECT_EQ(tearoffs::Symbols()[0].row, 6);
  EXPECT_EQ(tearoffs::Templates()[0].frame, templateFrame);
  EXPECT_EQ(tearoffs::Symbols()[0].frame, symbolFrame);
  EXPECT_EQ(Window(tearoffs::Symbols(), 0)->Cells().size(), 28u) << "row 24: 28 items";
}

// Show or hide palettes (2217, and the main toolbar's button 1022): the
// first template window decides for every window of both lists; without
// windows the button is disabled, without the toolbar the command fails.
TEST_F(TornOffPalettes, ShowHidePalettesFollowsTheFirstWindowForAllOfThem) {
  EXPECT_THROW(shell->ObeyCommand(2217, nullptr), LException) << "no main toolbar yet";
  shell->ObeyCommand(12300, nullptr);
  auto* toolbar = dynamic_cast<LTopFloatToolbar*>(MainToolbar());
  ASSERT_NE(toolbar, nullptr);
  auto* button = dynamic_cast<LControl*>(toolbar->FindPaneByID(LTopFloatToolbar::kPalettes));
  ASSERT_NE(button, nullptr);
  toolbar->UpdateButtons();
  EXPECT_FALSE(button->IsEnabled());

  TearOff(true, 2);
  MoveAside(tearoffs::Templates(), 700, 60);
  TearOff(false, 4);
  MoveAside(tearoffs::Symbols(), 700, 300);
  ASSERT_EQ(tearoffs::Templates().size() + tearoffs::Symbols().size(), 2u);
  toolbar->UpdateButtons();
  EXPECT_TRUE(button->IsEnabled());
  const auto shown = [] {
    std::vector<bool> visible;
    for (const auto* list : {&tearoffs::Templates(), &tearoffs::Symbols()})
      for (const tearoffwindow& t : *list) visible.push_back(t.window->IsVisible());
    return visible;
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, true}));
  shell->ObeyCommand(2217, nullptr);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false}));
  EXPECT_EQ(CEqPref::sFloatWinState[5], 0);
  // A symbol window shown alone does not decide while a template window exists.
  tearoffs::Symbols()[0].window->Show();
  button->SimulateHotSpotClick(kControlButtonPart);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true}));
  EXPECT_EQ(CEqPref::sFloatWinState[5], 1);
  shell->ObeyCommand(2222, nullptr);
  toolbar->UpdateButtons();
  EXPECT_FALSE(button->IsEnabled()) << "every window closed";
}

// Quit deletes every window before the preferences are written: the lists
// keep each window's last frame, and the windows come back there.
TEST_F(TornOffPalettes, QuitKeepsTheWindowsForTheNextStart) {
  TearOff(true, 2);
  MoveAside(tearoffs::Templates(), 640, 80);
  Rect frame;
  tearoffs::Templates()[0].window->GetGlobalBounds(frame);
  shell->ObeyCommand(cmd_Quit, nullptr);
  ASSERT_EQ(tearoffs::Templates().size(), 1u);
  EXPECT_EQ(tearoffs::Templates()[0].window, nullptr) << "the window went, its record stays";
  Restart();
  ASSERT_EQ(tearoffs::Templates().size(), 1u);
  EXPECT_EQ(tearoffs::Templates()[0].frame, frame);
}

}  // namespace
