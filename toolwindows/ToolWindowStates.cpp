/*
 * Hides a floating tool window through its close box and records that in the preferences; when
 * TrackGoAway answers false, nothing is changed.
 */
#include "toolwindows/ToolWindowStates.h"

#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LWindow.h"
#include "platform/windows/MacWindows.h"
#include "preferences/CEqPref.h"

bool HideByCloseBox(LWindow& window, const EventRecord& event, ToolWindowShown shown) {
  if (!TrackGoAway(window.GetMacWindow(), event.where)) return false;
  window.Hide();
  CEqPref::sFloatWinState[shown] = 0;
  LCommander::SetUpdateCommandStatus(true);
  return true;
}

