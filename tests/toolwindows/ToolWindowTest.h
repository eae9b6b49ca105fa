// The tool window tests' fixture: a shown window under a small application
// (the top of the commander chain and the event loop), the event clock in
// the test's hands, a person in front of the window (DialogDriver) and
// pictures of what the window shows, written to the build folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LEventDispatcher.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/core/LWindow.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/PaneDescriptions.h"

namespace twtest {

class ToolWindowTest : public ::testing::Test {
 protected:
  struct Application : LCommander, LEventDispatcher {
    Application() : LCommander(nullptr) {}
  };

  void SetUp() override;
  void TearDown() override;

  // Carries the steps' events through the application's loop, then draws
  // what waits to be drawn.
  void Run(const std::vector<DialogDriver::Step>& steps = {}) { driver.RunLoop(*app, steps); }
  // The window's pixels as toolwindows/<name>.png.
  void SavePicture(const std::string& name) const;
  // The pixel at a point of the window's port, as 0xRRGGBB.
  UInt32 PixelAt(SInt16 h, SInt16 v) const;

  Application* app = nullptr;  // owns the window
  LWindow* window = nullptr;   // 320 x 200
  DialogDriver driver;
};

using dztest::ImageOf;
using dztest::PaneAt;

// A layout's object, made as the reanimator makes it: put into `window`, from
// the bytes `write` puts into a stream.
template <class T, class Write>
T* MadeFromLayout(LWindow* window, Write write) {
  LHandleStream stream;
  write(stream);
  stream.SetMarker(0);
  LPane::SetDefaultView(window);
  T* made = new T(&stream);
  LPane::SetDefaultView(nullptr);
  return made;
}

}  // namespace twtest
