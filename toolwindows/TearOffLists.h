// The torn-off palette windows open now: one list for the template palette,
// one for the symbol palette. The palettes move a listed window when its
// grid is torn off again, the windows leave their list when they close, and
// the application saves the lists with the preferences at quit and makes
// the windows again from them at start-up. The lists do not own the windows.
#pragma once

#include <vector>

#include "platform/base/MacTypes.h"

class LWindow;

// A torn-off palette window: its frame (global), its top button within its
// palette (0 to 17 for both palettes), kind (1 template, 0 symbol) and window.
struct tearoffwindow {
  Rect frame;
  SInt16 row;
  SInt16 kind;
  LWindow* window;
};

namespace tearoffs {

inline constexpr SInt16 kTemplateKind = 1;
inline constexpr SInt16 kSymbolKind = 0;

std::vector<tearoffwindow>& Templates();
std::vector<tearoffwindow>& Symbols();
std::vector<tearoffwindow>& OfKind(SInt16 kind);
// The window leaves whichever list holds it.
void Forget(LWindow* window);
// The window is being deleted while its record stays (the program quits):
// the record keeps the window's last frame and no longer names it.
void Release(LWindow* window);
// The record of a window, or null.
tearoffwindow* Find(LWindow* window);
// Every record's frame from its window as it stands (the desktop may have
// moved a window without a drag of ours).
void RefreshFrames();

}  // namespace tearoffs
