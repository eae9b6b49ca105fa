// What every floating tool window keeps in the preferences: whether it
// shows (a byte of CEqPref::sFloatWinState) and where it was dragged: each
// stores its global bounds in its place preference when it is dragged
// (LWindow::WindowDragged), by a drag of the program's or on the desktop.
#pragma once

#include "platform/base/MacTypes.h"

class LWindow;
struct EventRecord;

// The bytes of CEqPref::sFloatWinState.
enum ToolWindowShown : SInt16 {
  kMainToolbarShown = 0,
  kUserToolbarShown = 1,
  kClipWindowShown = 2,
  kColorWindowShown = 3,
  kNudgeWindowShown = 4,
  kPalettesShown = 5,
  kSizeWindowShown = 6,
};

// The close box tracked to the end hides the window, clears its byte and
// asks for the menus to be brought up to date; false when let go outside.
bool HideByCloseBox(LWindow& window, const EventRecord& event, ToolWindowShown shown);
