/*
 * Puts QuickDraw, event and commander state back to a known start around each test, builds the
 * application and its window in between, and reads the window's port back as pictures or single
 * pixels.
 */
#include "ToolWindowTest.h"

#include "platform/draw/Quickdraw.h"
#include "platform/events/Events.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/windows/MacWindows.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"

namespace twtest {

void ToolWindowTest::SetUp() {
  QDResetState();
  ResetEventState();
  SetManualTickCount(1000);
  UDesktop::Resume();
  LPane::SetDefaultView(nullptr);
  app = new Application;
  LCommander::SetDefaultCommander(app);
  LCommander::SwitchTarget(app);
  window = new LWindow(dztest::WindowAt(40, 60, 320, 200), app);
  window->Show();
  driver = DialogDriver(window);
}

// Deleting the application takes the window along, so a derived fixture must finish with both
// before calling this.
void ToolWindowTest::TearDown() {
  delete app;
  LCommander::SwitchTarget(nullptr);
  QDResetWindows();
  ResetEventState();
  QDResetState();
}

void ToolWindowTest::SavePicture(const std::string& name) const {
  // A failed write marks the test failed but lets it run on.
  EXPECT_TRUE(dztest::WritePortPng(window->GetMacPort(), dztest::TestOutputPath("toolwindows/" + name + ".png")));
}

UInt32 ToolWindowTest::PixelAt(SInt16 h, SInt16 v) const {
  Rect bounds;
  GetPortBounds(window->GetMacPort(), &bounds);
  // Offsets count from the port's own corner: with bounds.left at -5, h 20 reads column 15.
  return QDGetPixel(window->GetMacPort(), SInt16(bounds.left + h), SInt16(bounds.top + v));
}

}  // namespace twtest
