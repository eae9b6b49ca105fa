// The two places where a display backend joins the platform layer: the
// waiter that makes WaitNextEvent wait for the desktop, and the presenter
// that is told how the windows change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/windows/MacWindows.h"

namespace {

// A desktop that, on each wait, moves the test clock on by what it was
// offered (or `step`) and runs the next scripted action.
struct ScriptedDesktop {
  std::vector<UInt32> offered;  // the ticks each wait was offered
  std::vector<void (*)()> actions;
  UInt32 step = 0;  // 0: the whole offer passes
  size_t handsOverAt = size_t(-1);  // the wait at which it hands the program something besides events
};
// ScriptedWait is a plain function pointer and carries no state, so it reaches the running test's
// desktop through this global.
ScriptedDesktop* gDesktop = nullptr;

// Records the offer, moves the clock and then runs this call's action, so the action finds the
// time already passed. Returning true ends WaitNextEvent's wait though no event was posted. The
// default handsOverAt is the largest size_t, which no test's call count reaches.
bool ScriptedWait(UInt32 ticks) {
  gDesktop->offered.push_back(ticks);
  // The smaller of offer and step passes, so the clock never moves beyond what was offered: with a
  // step of 10, an offer of 60 moves it by 10.
  AdvanceTickCount(gDesktop->step ? std::min(ticks, gDesktop->step) : ticks);
  const size_t call = gDesktop->offered.size() - 1;
  if (call < gDesktop->actions.size() && gDesktop->actions[call]) gDesktop->actions[call]();
  return call == gDesktop->handsOverAt;
}

class EventWaiterTest : public ::testing::Test {
 protected:
  // The manual clock starts at 1000, so the times expected below are exact. gDesktop is set before
  // the waiter is installed because ScriptedWait dereferences it.
  void SetUp() override {
    ResetEventState();
    SetManualTickCount(1000);
    gDesktop = &desktop;
    SetEventWaiter(&ScriptedWait);
  }
  // The waiter goes first, so that nothing in the later resets can call ScriptedWait once gDesktop
  // is null.
  void TearDown() override {
    SetEventWaiter(nullptr);
    gDesktop = nullptr;
    QDResetWindows();
    ResetEventState();
  }
  ScriptedDesktop desktop;
};

TEST_F(EventWaiterTest, WaitsUntilTheDesktopPostsAnEvent) {
  desktop.step = 10;
  // Two waits pass 10 ticks each without an event; the third is offered 60 - 20 = 40 and posts the
  // key, which ends the loop.
  desktop.actions = {nullptr, nullptr, [] { PostEvent(keyDown, 'k'); }};
  EventRecord e;
  ASSERT_TRUE(WaitNextEvent(everyEvent, &e, 60, nullptr));
  EXPECT_EQ(e.what, keyDown);
  EXPECT_EQ(desktop.offered, (std::vector<UInt32>{60, 50, 40})) << "each wait is offered what is left";
}

TEST_F(EventWaiterTest, SleepTicksEndTheWaitWithANullEvent) {
  EventRecord e;
  EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 30, nullptr));
  EXPECT_EQ(e.what, nullEvent);
  // With no step set, one wait uses up the whole offer: 1000 + 30.
  EXPECT_EQ(e.when, 1030u);
  EXPECT_EQ(desktop.offered, (std::vector<UInt32>{30}));
}

// A menu choice or a launch's request is not an event: the wait ends at once
// with a null event so that the loop's pass takes it.
TEST_F(EventWaiterTest, WhatTheDesktopHandsOverEndsTheWait) {
  desktop.step = 10;
  // Calls count from 0, so the second wait hands over. Two steps of 10 have passed by then, hence
  // the time of 1020 and not 1600.
  desktop.handsOverAt = 1;
  EventRecord e;
  EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 600, nullptr));
  EXPECT_EQ(e.what, nullEvent);
  EXPECT_EQ(e.when, 1020u);
  EXPECT_EQ(desktop.offered.size(), 2u);
}

TEST_F(EventWaiterTest, NoSleepStillHandlesWhatTheDesktopHasPending) {
  desktop.actions = {[] { PostEvent(mouseDown, 0); }};
  EventRecord e;
  EXPECT_TRUE(WaitNextEvent(everyEvent, &e, 0, nullptr));
  EXPECT_EQ(e.what, mouseDown);
  // Even a sleep of 0 calls the waiter once, with an offer of 0, so that pending desktop input
  // gets in.
  EXPECT_EQ(desktop.offered, (std::vector<UInt32>{0}));
}

TEST_F(EventWaiterTest, AQueuedEventOrAWindowToDrawNeedsNoWait) {
  PostEvent(keyDown, 'a');
  EventRecord e;
  EXPECT_TRUE(WaitNextEvent(everyEvent, &e, 600, nullptr));
  const Rect bounds{50, 50, 150, 250};
  WindowRef w = nullptr;
  ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &w), noErr);
  ShowWindow(w);
  // The whole content in the window's own coordinates: bounds from 50 to 150 and 50 to 250 give
  // 100 by 200.
  const Rect all{0, 0, 100, 200};
  InvalWindowRect(w, &all);
  EXPECT_TRUE(WaitNextEvent(everyEvent, &e, 600, nullptr));
  EXPECT_EQ(e.what, updateEvt);
  // Checked after both calls: neither the queued key nor the update event reached the waiter,
  // though 600 ticks were allowed.
  EXPECT_TRUE(desktop.offered.empty());
}

TEST_F(EventWaiterTest, LeavingTheMouseRegionEndsTheWait) {
  SetMouseState(Point{20, 20}, false);
  RgnHandle region = NewRgn();
  const Rect inside{0, 0, 50, 50};
  RectRgn(region, &inside);
  desktop.step = 5;
  // The mouse leaves the region during the second wait: 80 lies past the region's edge at 50. That
  // is why two waits are expected, not the 120 that 600 ticks in steps of 5 would take.
  desktop.actions = {nullptr, [] { SetMouseState(Point{80, 20}, false); }};
  EventRecord e;
  ASSERT_TRUE(WaitNextEvent(everyEvent, &e, 600, region));
  EXPECT_EQ(e.what, osEvt);
  // The kind of OS event sits in the top byte of the message.
  EXPECT_EQ(e.message >> 24, UInt32(mouseMovedMessage));
  EXPECT_EQ(e.where, (Point{80, 20}));
  EXPECT_EQ(desktop.offered.size(), 2u);
  EXPECT_FALSE(WaitNextEvent(everyEvent & ~osMask, &e, 600, region)) << "no OS events asked for: a null event";
  DisposeRgn(region);
}

// Uses no fixture, so no waiter is installed. The call returns at once, and the unchanged clock
// shows that none of the 6000 ticks were spent. The system clock is put back for the tests that
// follow.
TEST(EventWaiter, WithoutAWaiterNothingWaits) {
  ResetEventState();
  SetManualTickCount(1000);
  EventRecord e;
  EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 6000, nullptr));
  EXPECT_EQ(TickCount(), 1000u);
  UseSystemTickCount();
}

// ---- The presenter ----------------------------------------------------------------

struct ChangeLog : WindowPresenter {
  std::vector<std::string> lines;
  void WindowChanged(WindowRef, WindowChange change) override {
    // Indexed by the value of WindowChange, so the names must stay in the order of that
    // enumeration.
    static const char* const names[] = {"created", "shown", "hidden", "bounds", "title",
                                        "modified", "order", "pixels", "disposed"};
    const std::string name = names[size_t(change)];
    if (name == "pixels" && !lines.empty() && lines.back() == name) return;  // one line per run of drawing
    lines.push_back(name);
  }
};

class WindowPresenterTest : public ::testing::Test {
 protected:
  // Windows left from before are cleared before the log starts listening, so their changes do not
  // appear in it.
  void SetUp() override {
    QDResetWindows();
    SetWindowPresenter(&log);
  }
  // The log is a member of this fixture, so it is taken off before the windows are reset.
  void TearDown() override {
    SetWindowPresenter(nullptr);
    QDResetWindows();
  }
  WindowRef Make() {
    const Rect bounds{40, 40, 140, 240};
    WindowRef w = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute, &bounds, &w), noErr);
    return w;
  }
  ChangeLog log;
};

TEST_F(WindowPresenterTest, IsToldOfEachChangeOnceAsItIsMade) {
  struct Step {
    const char* what;
    void (*run)(WindowRef);
    std::vector<std::string> told;
  };
  // The steps run in order on one window and build on each other: "show again" and "same mark"
  // tell nothing because the step before already made the change. Moving to the front tells of the
  // bounds even at an unchanged position, then of the order. The title is a Pascal string, whose
  // first byte is its length, 4.
  const Step steps[] = {
      {"show", [](WindowRef w) { ShowWindow(w); }, {"shown"}},
      {"show again", [](WindowRef w) { ShowWindow(w); }, {}},
      {"title", [](WindowRef w) { SetWTitle(w, reinterpret_cast<ConstStr255Param>("\x04" "eq.k")); }, {"title"}},
      {"mark", [](WindowRef w) { SetWindowModified(w, true); }, {"modified"}},
      {"same mark", [](WindowRef w) { SetWindowModified(w, true); }, {}},
      {"move", [](WindowRef w) { MoveWindow(w, 60, 70, false); }, {"bounds"}},
      {"move to front", [](WindowRef w) { MoveWindow(w, 60, 70, true); }, {"bounds", "order"}},
      {"size", [](WindowRef w) { SizeWindow(w, 300, 120, true); }, {"bounds"}},
      {"select", [](WindowRef w) { SelectWindow(w); }, {"order"}},
      {"hide", [](WindowRef w) { HideWindow(w); }, {"hidden"}},
  };
  WindowRef w = Make();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"created"}));
  for (const Step& step : steps) {
    log.lines.clear();
    step.run(w);
    EXPECT_EQ(log.lines, step.told) << step.what;
  }
  log.lines.clear();
  DisposeWindow(w);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"disposed"}));
}

TEST_F(WindowPresenterTest, DrawingIntoAWindowsPortChangesItsPixelsAndNoOtherPorts) {
  WindowRef w = Make();
  ShowWindow(w);
  GrafPtr saved;
  GetPort(&saved);
  SetPort(GetWindowPort(w));
  // Cleared after the window is made and shown, so only the drawing below counts. However many
  // notices PaintRect and DrawString cause, ChangeLog folds them into one "pixels" line.
  log.lines.clear();
  const Rect r{10, 10, 20, 20};
  PaintRect(&r);
  MoveTo(5, 30);
  DrawString(reinterpret_cast<ConstStr255Param>("\x01x"));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"pixels"}));

  GWorldPtr world = nullptr;
  ASSERT_EQ(NewGWorld(&world, 32, &r, nullptr, nullptr, 0), noErr);
  SetGWorld(world, nullptr);
  log.lines.clear();
  PaintRect(&r);
  EXPECT_TRUE(log.lines.empty()) << "an off-screen world is nobody's window";
  // The window's earlier port is made current again before the world is disposed, so the current
  // port never refers to a world that is gone.
  SetPort(saved);
  DisposeGWorld(world);
}

}  // namespace
