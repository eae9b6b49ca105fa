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
  SWindowInfo info;
  info.attributes = kWindowCloseBoxAttribute;
  info.bounds = Rect{60, 40, 260, 360};
  window = new LWindow(info, app);
  window->Show();
  driver = DialogDriver(window);
}

void ToolWindowTest::TearDown() {
  delete app;
  LCommander::SwitchTarget(nullptr);
  QDResetWindows();
  ResetEventState();
  QDResetState();
}

void ToolWindowTest::SavePicture(const std::string& name) const {
  EXPECT_TRUE(dztest::WritePortPng(window->GetMacPort(), dztest::TestOutputPath("toolwindows/" + name + ".png")));
}

UInt32 ToolWindowTest::PixelAt(SInt16 h, SInt16 v) const {
  Rect bounds;
  GetPortBounds(window->GetMacPort(), &bounds);
  return QDGetPixel(window->GetMacPort(), SInt16(bounds.left + h), SInt16(bounds.top + v));
}

SPaneInfo PaneIn(PaneIDT id, SInt32 left, SInt32 top, SInt16 width, SInt16 height) {
  SPaneInfo info;
  info.paneID = id;
  info.left = left;
  info.top = top;
  info.width = width;
  info.height = height;
  return info;
}

SViewInfo ImageOf(SInt32 width, SInt32 height, SInt32 unit) {
  SViewInfo info;
  info.imageSize = SDimension32{width, height};
  info.scrollUnit = SPoint32{unit, unit};
  return info;
}

}  // namespace twtest
