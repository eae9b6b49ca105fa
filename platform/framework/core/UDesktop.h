// The desktop's windows as the framework sees them: which window is in front
// of each layer, and which windows are active. After every change of order
// or visibility the active windows are set again: the front visible window
// that does not float, and every visible floating window, are active, the
// rest are not; nothing is active while the program is suspended (another
// program is in front).
#pragma once

class LWindow;

class UDesktop {
 public:
  // The frontmost visible window that neither floats nor is modal (a
  // document's window), and the frontmost visible floating window.
  static LWindow* FetchTopRegular();
  static LWindow* FetchTopFloater();
  // Whether the front visible window is modal (an alert or a dialog).
  static bool FrontWindowIsModal();

  static void SelectDeskWindow(LWindow* window);
  static void ShowDeskWindow(LWindow* window);
  static void HideDeskWindow(LWindow* window);
  // Called by a window that is being deleted, before it goes.
  static void WindowIsGoingAway(LWindow* window);

  static void Suspend();
  static void Resume();
  static bool IsSuspended();

  // Activates and deactivates windows to match the order (deactivations first).
  static void ActivateWindows();
};
