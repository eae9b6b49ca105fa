// The mouse tracker tells panes when the pointer enters, moves within and leaves them.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "platform/framework/core/LMouseTracker.h"

namespace fwtest {
namespace {

struct TrackedPane : LPane {
  TrackedPane(Log& log, const SPaneInfo& info) : LPane(info), mLog(log) {}
  void MouseEnter(Point port, const EventRecord&) override { mLog.push_back("enter " + Id(GetPaneID()) + " " + PointText(port)); }
  void MouseWithin(Point port, const EventRecord&) override { mLog.push_back("within " + Id(GetPaneID()) + " " + PointText(port)); }
  void MouseLeave() override { mLog.push_back("leave " + Id(GetPaneID())); }
  Log& mLog;
};

class MouseTrackerTest : public FrameworkTest {
 protected:
  void Idle(SInt16 h, SInt16 v) {
    EventRecord event;
    event.where = Point{v, h};
    tracker.SpendTime(event);
  }
  LMouseTracker tracker;
};

TEST_F(MouseTrackerTest, EnterWithinLeave) {
  auto* window = new LWindow(WindowAt(100, 50, 200, 150), app);
  new TrackedPane(log, PaneAt(FourCC("pnA "), window, 10, 10, 50, 50));
  auto* b = new TrackedPane(log, PaneAt(FourCC("pnB "), window, 100, 10, 50, 50));
  window->Show();
  Idle(120, 70);  // over A at port (20, 20)
  Idle(121, 70);
  Idle(210, 70);  // over B
  delete b;       // the pane under the pointer goes away: it is never told anything again
  Idle(5, 5);     // the desk
  Idle(120, 70);
  EXPECT_EQ(log, (Log{"enter pnA  20,20", "within pnA  21,20", "leave pnA ", "enter pnB  110,20", "enter pnA  20,20"}));
}

}  // namespace
}  // namespace fwtest
