// Helpers of the framework tests: a small application (the top commander and
// the event dispatcher), panes and views that record what reaches them and
// paint themselves in a colour of their own, and the injection of gestures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LEventDispatcher.h"
#include "platform/framework/core/LWindow.h"
#include "tests/support/PaneDescriptions.h"

namespace fwtest {

// What reached the probes, one line each, in order.
using Log = std::vector<std::string>;

std::string Id(PaneIDT id);  // a four-character id as text
std::string PointText(Point p);

// Records clicks, activation and drawing, and paints its local frame.
template <class Base>
class Probe : public Base {
 public:
  template <class... Args>
  Probe(Log& log, UInt32 colour, Args&&... args) : Base(std::forward<Args>(args)...), mLog(log), mColour(colour) {}

  void ClickSelf(const SMouseDownEvent& e) override {
    mLog.push_back("click " + Id(this->GetPaneID()) + " " + PointText(e.whereLocal));
  }
  void DrawSelf() override;
  void SetColour(UInt32 colour) { mColour = colour; }
  int DrawCount() const { return mDraws; }

 protected:
  void ActivateSelf() override { mLog.push_back("activate " + Id(this->GetPaneID())); }
  void DeactivateSelf() override { mLog.push_back("deactivate " + Id(this->GetPaneID())); }

 private:
  Log& mLog;
  UInt32 mColour;
  int mDraws = 0;
};

using ProbePane = Probe<LPane>;
using ProbeView = Probe<LView>;

template <class Base>
void Probe<Base>::DrawSelf() {
  ++mDraws;
  mLog.push_back("draw " + Id(this->GetPaneID()));
  Rect frame;
  this->CalcLocalFrameRect(frame);
  const RGBColor c{UInt16(((mColour >> 16) & 0xFF) * 0x101), UInt16(((mColour >> 8) & 0xFF) * 0x101),
                   UInt16((mColour & 0xFF) * 0x101)};
  RGBForeColor(&c);
  PaintRect(&frame);
}

using dztest::ImageOf;
using dztest::PaneAt;
using dztest::WindowAt;

// The top of the commander chain and the event loop. Records the commands
// and keys that reach it; handles command `kAppCommand`.
class TestApp : public LCommander, public LEventDispatcher {
 public:
  static constexpr CommandT kAppCommand = 2000;
  explicit TestApp(Log& log) : LCommander(nullptr), mLog(log) {}
  bool ObeyCommand(CommandT command, void* ioParam) override;
  bool HandleKeyPress(const EventRecord& event) override;

  // Passes of the loop until no event is waiting and no window needs drawing.
  void RunUntilIdle();

 private:
  Log& mLog;
};

// Posts a press and a release at a global point.
void PostClick(Point global, EventModifiers modifiers = 0);
// Posts a press, pointer moves through `path`, and the release at its end.
void PostDrag(Point from, std::initializer_list<Point> path, EventModifiers modifiers = 0);
void PostKey(char character, UInt8 keyCode, EventModifiers modifiers = 0, EventKind kind = keyDown);

// Resets the drawing, window and event state and the target around a test,
// with the test clock at 1000 ticks.
class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Log log;
  TestApp* app = nullptr;  // deleted last; owns the windows made under it
};

// A window (200 x 150 at global (100, 50)) holding a view 'outr' at (10, 10),
// image 300 x 300, with a pane 'innr' at (20, 30) and a view 'deep' at
// (50, 50) holding a pane 'leaf' at (5, 5); each probe paints its colour.
class NestedWindowTest : public FrameworkTest {
 protected:
  void SetUp() override;

  LWindow* window = nullptr;
  ProbeView* outer = nullptr;
  ProbePane* inner = nullptr;
  ProbeView* deep = nullptr;
  ProbePane* leaf = nullptr;
};

// The pixel at a port point of a window, as 0xRRGGBB.
UInt32 PixelAt(LWindow* window, SInt16 h, SInt16 v);
// Writes the window's pixels as a PNG in the build folder, for a person to look at.
void SavePicture(LWindow* window, const std::string& name);

}  // namespace fwtest
