// What the preferences need from the subsystems above them (the shortcut
// tables, the torn-off palettes, picture recording): each is handed
// in by the program at start-up, so the preferences depend only downwards.
// Left unset, the preferences go without the service as described.
#pragma once

#include <vector>

#include "platform/base/MacTypes.h"

// One open torn-off palette window, in the application's list order.
struct TornOffPalette {
  Rect frame;         // global, host order
  SInt16 row;         // palette row, from 0
  SInt16 popupType;
};

struct PreferenceServices {
  // The button and macro shortcut tables (ids 20000 and 20001), read and
  // written in their own files at the moments the preference file is; each
  // tells the user of its own files' troubles. A write that could not store
  // them all gives false.
  void (*readShortcuts)() = nullptr;
  bool (*writeShortcuts)() = nullptr;
  // The torn-off template (symbol) palette windows open now.
  std::vector<TornOffPalette> (*tornOffTemplatePalettes)() = nullptr;
  std::vector<TornOffPalette> (*tornOffSymbolPalettes)() = nullptr;
  // Records the pop-up grid picture of one palette row with the placard
  // background and the strip under it (32 bits deep, whichever the palette).
  // Unset: the grid picture is kept as it is.
  Handle (*composeGridPicture)(Handle grid, Handle strip, bool templates) = nullptr;
};

PreferenceServices& preference_services();
