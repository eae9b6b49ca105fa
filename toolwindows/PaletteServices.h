// What the palette strips ask of the application: the torn-off windows of
// their grids, which the application keeps, and the user toolbar, which
// hears of every item added to it. Null entries do nothing.
#pragma once

#include "platform/base/MacTypes.h"

struct PaletteServices {
  // A grid torn off: the window of that palette's top button moves to
  // frame's top-left (shown and brought forward), or a new window of the
  // grid picture is made at frame (global).
  void (*tear_off)(bool templates, SInt16 top, Handle picture, const Rect& frame) = nullptr;
  // An item was added to the user toolbar's list.
  void (*user_toolbar_item_added)() = nullptr;
};

PaletteServices& palette_services();
