// What every floating tool window keeps in the preferences: whether it
// shows (a byte of CEqPref::sFloatWinState) and where it was dragged.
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
// The window dragged as the platform drags it; its global bounds then go
// into `place`.
void DragAndKeepPlace(LWindow& window, const EventRecord& event, Rect& place);
