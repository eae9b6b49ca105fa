/*
 * Keeps each window object's active state in line with the window service's order and visibility.
 * Selecting, showing, hiding, suspending and resuming first make their change, then call
 * ActivateWindows, which compares what every window is with what it should be and calls Deactivate
 * or Activate on the difference. The window list is read afresh each time; the suspended flag is
 * the one piece of state kept here.
 */
#include "platform/framework/core/UDesktop.h"

#include <vector>

#include "platform/framework/core/LWindow.h"
#include "platform/windows/MacWindows.h"

namespace {

bool gSuspended = false;

bool IsModal(WindowRef w) {
  WindowClass c = 0;
  GetWindowClass(w, &c);
  return c == kAlertWindowClass || c == kMovableAlertWindowClass || c == kModalWindowClass ||
         c == kMovableModalWindowClass;
}

// The first visible window object, front to back, that passes the test.
template <class Test>
LWindow* FrontMost(Test test) {
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
    LWindow* window = LWindow::FetchWindowObject(w);
    if (window && IsWindowVisible(w) && test(window)) return window;
  }
  return nullptr;
}

bool ShouldBeActive(LWindow* window) {
  WindowRef w = window->GetMacWindow();
  // While suspended this is false for every window, so ActivateWindows then deactivates all active
  // ones and activates none.
  return !gSuspended && IsWindowVisible(w) && (window->IsFloating() || w == FrontNonFloatingWindow());
}

// The windows whose state differs from what the order asks, as window
// service references: a window's own activation code may delete windows.
std::vector<WindowRef> Mismatched(bool active) {
  std::vector<WindowRef> found;
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
    LWindow* window = LWindow::FetchWindowObject(w);
    if (window && window->IsActive() == active && ShouldBeActive(window) != active) found.push_back(w);
  }
  return found;
}

}  // namespace

LWindow* UDesktop::FetchTopRegular() {
  return FrontMost([](LWindow* w) { return !w->IsFloating() && !IsModal(w->GetMacWindow()); });
}

LWindow* UDesktop::FetchTopFloater() {
  return FrontMost([](LWindow* w) { return w->IsFloating(); });
}

bool UDesktop::FrontWindowIsModal() {
  // Walks the service's list itself, so a window without an LWindow counts too. The first visible
  // one decides.
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w))
    if (IsWindowVisible(w)) return IsModal(w);
  return false;
}

void UDesktop::ActivateWindows() {
  // Looked up and tested again, since an earlier Deactivate may have deleted a window or changed
  // the order.
  for (WindowRef w : Mismatched(true))
    if (LWindow* window = LWindow::FetchWindowObject(w); window && !ShouldBeActive(window)) window->Deactivate();
  // Collected only after the deactivations, so it follows the order they left. If B is selected
  // over A, A goes off above and B comes on here.
  for (WindowRef w : Mismatched(false))
    if (LWindow* window = LWindow::FetchWindowObject(w); window && ShouldBeActive(window)) window->Activate();
}

void UDesktop::SelectDeskWindow(LWindow* window) {
  SelectWindow(window->GetMacWindow());
  ActivateWindows();
}

void UDesktop::ShowDeskWindow(LWindow* window) {
  ShowWindow(window->GetMacWindow());
  ActivateWindows();
}

void UDesktop::HideDeskWindow(LWindow* window) {
  HideWindow(window->GetMacWindow());
  ActivateWindows();
}

void UDesktop::WindowIsGoingAway(LWindow* window) {
  // Hidden first, so that no later look for a front or active window picks the one being deleted.
  HideWindow(window->GetMacWindow());
  if (window->IsActive()) window->Deactivate();
}

void UDesktop::Suspend() {
  gSuspended = true;
  ActivateWindows();
}

void UDesktop::Resume() {
  gSuspended = false;
  ActivateWindows();
}

bool UDesktop::IsSuspended() { return gSuspended; }
