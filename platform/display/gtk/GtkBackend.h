// Inside the GTK backend: the desktop window of each window of the window
// service, and the parts that feed input. Not for use outside this folder.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "platform/windows/MacWindows.h"

namespace dzgtk {

struct ShownWindow {
  WindowRef ref = nullptr;
  GtkWidget* window = nullptr;  // the GtkWindow
  GtkWidget* area = nullptr;    // the drawing area that shows the port's pixels
  GtkIMContext* im = nullptr;
  Rect placed{};                // the content bounds the desktop shows
  std::vector<UInt32> shown;    // the pixels last handed to the desktop
  bool drawn = false;           // drawn into since they were handed over
};

// The shown window of a desktop window or drawing area, or null.
ShownWindow* ShownOf(GtkWidget* widget);
// Every shown window.
std::vector<ShownWindow*> AllShown();

// The window presenter (GtkWindows.cpp).
WindowPresenter& Presenter();
// Hands the pixels drawn since the last time to the desktop, as the
// rectangles that changed.
void PresentChangedPixels();
// While set, changes come from the desktop (a window the user moved), and
// the presenter does not send them back.
extern bool gApplyingDesktopChange;

// Input (GtkInput.cpp): connects the signals of a new window.
void ConnectInput(ShownWindow& shown);
// The screens' work areas, main screen first, into the window service.
void UpdateScreens();

}  // namespace dzgtk
