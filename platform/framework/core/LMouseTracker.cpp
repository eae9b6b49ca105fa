/*
 * On each call looks up the pane under the pointer and compares it with the one remembered in a
 * static, so a change sends MouseLeave to the old pane before MouseEnter to the new.
 */
#include "platform/framework/core/LMouseTracker.h"

#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/windows/MacWindows.h"

namespace {

// The deepest visible pane under a global point, and the point in its
// window's port.
LPane* PaneAt(Point global, Point& outPort) {
  if (UDesktop::IsSuspended()) return nullptr;
  WindowRef macWindow = nullptr;
  if (FindWindow(global, &macWindow) != inContent) return nullptr;
  LWindow* window = LWindow::FetchWindowObject(macWindow);
  if (!window) return nullptr;
  outPort = global;
  window->GlobalToPortPoint(outPort);
  LPane* pane = window->FindDeepSubPaneContaining(outPort.h, outPort.v);
  // A point in the content outside the window's panes belongs to the window itself.
  return pane ? pane : window;
}

}  // namespace

LMouseTracker::~LMouseTracker() { sPaneUnderMouse = nullptr; }

void LMouseTracker::SpendTime(const EventRecord& event) {
  Point port;
  LPane* pane = PaneAt(event.where, port);
  if (pane == sPaneUnderMouse) {
    if (pane) pane->MouseWithin(port, event);
    return;
  }
  if (LPane* left = sPaneUnderMouse) {
    sPaneUnderMouse = nullptr;
    left->MouseLeave();
  }
  // Recorded before MouseEnter runs, so if the pane is destroyed in there, ForgetPane can still
  // clear it.
  sPaneUnderMouse = pane;
  if (pane) pane->MouseEnter(port, event);
}

void LMouseTracker::ForgetPane(LPane* pane) {
  if (sPaneUnderMouse == pane) sPaneUnderMouse = nullptr;
}
