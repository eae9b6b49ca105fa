// The event queue, the clock and the live keyboard and mouse state.
#include <gtest/gtest.h>

#include "platform/events/Events.h"
#include "platform/windows/MacWindows.h"

namespace {

class EventQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEventState();
    SetManualTickCount(500);
  }
  void TearDown() override {
    QDResetWindows();
    ResetEventState();
  }

  static void Post(EventKind what, SInt16 h = 0, SInt16 v = 0, UInt32 message = 0) {
    EventRecord e;
    e.what = what;
    e.where = Point{v, h};
    e.message = message;
    QueueEventRecord(e);
  }
  static void PostMove(SInt16 h, SInt16 v) { Post(osEvt, h, v, UInt32(mouseMovedMessage) << 24); }
};

TEST_F(EventQueue, TheTestClockMovesOnlyWhenTold) {
  EXPECT_EQ(TickCount(), 500u);
  EXPECT_EQ(TickCount(), 500u);
  AdvanceTickCount(7);
  UInt32 after = 0;
  Delay(30, &after);
  EXPECT_EQ(after, 537u);
  EXPECT_EQ(TickCount(), 537u);
  UseSystemTickCount();
  const UInt32 a = TickCount();
  EXPECT_GE(TickCount(), a);
}

TEST_F(EventQueue, EventsComeInOrderByMaskAndPeekingLeavesThem) {
  Post(keyDown, 0, 0, 'a');
  Post(mouseDown, 10, 20);
  Post(keyDown, 0, 0, 'b');
  EventRecord e;
  EXPECT_TRUE(EventAvail(mDownMask, &e));
  EXPECT_EQ(e.what, mouseDown);
  EXPECT_TRUE(GetNextEvent(keyDownMask, &e));
  EXPECT_EQ(e.message & charCodeMask, UInt32('a'));
  EXPECT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, mouseDown);
  EXPECT_EQ(e.where, (Point{20, 10}));
  EXPECT_TRUE(Button()) << "taking a press puts the button down";
  EXPECT_TRUE(WaitNextEvent(everyEvent, &e, 60, nullptr));
  EXPECT_EQ(e.message & charCodeMask, UInt32('b'));
  EXPECT_FALSE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, nullEvent);
  EXPECT_EQ(e.when, 500u);
  EXPECT_EQ(e.where, (Point{20, 10}));
}

TEST_F(EventQueue, FlushingStopsAtTheFirstEventOfTheStopMask) {
  Post(mouseDown);
  Post(keyDown, 0, 0, 'a');
  Post(mouseUp);
  Post(mouseDown);
  FlushEvents(mDownMask | mUpMask, keyDownMask);
  EventRecord e;
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, keyDown);
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, mouseUp);  // after the stop: kept
}

TEST_F(EventQueue, PostEventStampsTheStateOfNowAndRefusesWhatOnlyTheSystemMakes) {
  SetMouseState(Point{30, 40}, false);
  SetKeyDown(kVK_Shift, true);
  EXPECT_EQ(PostEvent(keyDown, 'q'), noErr);
  EXPECT_EQ(PostEvent(nullEvent, 0), paramErr);
  EXPECT_EQ(PostEvent(updateEvt, 0), paramErr);
  EventRecord e;
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.when, 500u);
  EXPECT_EQ(e.where, (Point{30, 40}));
  EXPECT_EQ(e.modifiers, shiftKey | btnState);
}

TEST_F(EventQueue, ModifiersComeFromTheKeysHeldDown) {
  struct Case {
    UInt8 key;
    UInt32 modifier;
  };
  const Case cases[] = {{kVK_Command, cmdKey},       {kVK_Shift, shiftKey},         {kVK_RightShift, shiftKey},
                        {kVK_CapsLock, alphaLock},   {kVK_Option, optionKey},       {kVK_RightOption, optionKey},
                        {kVK_Control, controlKey},   {kVK_RightControl, controlKey}, {kVK_Space, 0}};
  for (const Case& c : cases) {
    ReleaseAllKeys();
    SetKeyDown(c.key, true);
    EXPECT_EQ(GetCurrentKeyModifiers(), c.modifier | btnState) << int(c.key);
    KeyMap keys;
    GetKeys(keys);
    EXPECT_TRUE((reinterpret_cast<const UInt8*>(keys)[c.key / 8] >> (c.key % 8)) & 1);
  }
  SetMouseState(Point{}, true);
  ReleaseAllKeys();
  EXPECT_EQ(GetCurrentKeyModifiers(), 0u);
}

TEST_F(EventQueue, APressIsTrackedThroughItsMovesToItsRelease) {
  Post(mouseDown, 5, 5);
  PostMove(6, 7);
  Post(keyDown, 0, 0, 'k');  // not a mouse event: stays for later
  PostMove(8, 9);
  Post(mouseUp, 10, 11);
  EventRecord e;
  GetNextEvent(mDownMask, &e);
  std::vector<Point> seen;
  while (WaitMouseUp()) {
    Point p;
    GetGlobalMouse(&p);
    seen.push_back(p);
  }
  EXPECT_EQ(seen, (std::vector<Point>{Point{7, 6}, Point{9, 8}}));
  Point end;
  GetGlobalMouse(&end);
  EXPECT_EQ(end, (Point{11, 10}));
  EXPECT_FALSE(Button());
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, keyDown);
  EXPECT_FALSE(GetNextEvent(everyEvent, &e)) << "the release was taken";
}

TEST_F(EventQueue, StillDownLeavesTheReleaseAndANewPressEndsTheOldOne) {
  Post(mouseDown);
  Post(mouseUp);
  EventRecord e;
  GetNextEvent(everyEvent, &e);
  EXPECT_FALSE(StillDown());
  EXPECT_TRUE(EventAvail(mUpMask, &e));

  FlushEvents(everyEvent, 0);
  Post(mouseDown);
  GetNextEvent(everyEvent, &e);
  Post(mouseDown);
  EXPECT_FALSE(WaitMouseUp());
  EXPECT_TRUE(EventAvail(mDownMask, &e)) << "the new press stays queued";
}

TEST_F(EventQueue, APressWithNothingScriptedEndsAtOnce) {
  Post(mouseDown);
  EventRecord e;
  GetNextEvent(everyEvent, &e);
  EXPECT_FALSE(WaitMouseUp());  // headless: nobody holds the button
  EXPECT_FALSE(Button());
}

TEST_F(EventQueue, WindowsThatNeedDrawingGiveUpdateEventsAfterQueuedEvents) {
  WindowRef back, front;
  const Rect b1{10, 10, 60, 60}, b2{100, 100, 150, 150};
  ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &b1, &back), noErr);
  ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &b2, &front), noErr);
  const Rect part{0, 0, 5, 5};
  InvalWindowRect(back, &part);
  InvalWindowRect(front, &part);
  EventRecord e;
  EXPECT_FALSE(EventAvail(updateMask, &e)) << "hidden windows are not drawn";
  ShowWindow(back);
  ShowWindow(front);
  Post(keyDown, 0, 0, 'x');
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, keyDown);
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, updateEvt);
  EXPECT_EQ(reinterpret_cast<WindowRef>(e.message), front);
  BeginUpdate(front);
  EndUpdate(front);
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(reinterpret_cast<WindowRef>(e.message), back);
  BeginUpdate(back);
  EndUpdate(back);
  EXPECT_FALSE(GetNextEvent(everyEvent, &e));
}

}  // namespace
