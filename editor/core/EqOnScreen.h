// What of the caret and the selection an editor has drawn through its
// view's drawing interface.
#pragma once

#include "platform/draw/Quickdraw.h"

struct EqOnScreen {
  EqOnScreen() = default;
  ~EqOnScreen() {
    if (blockRgn != nullptr) DisposeRgn(blockRgn);
  }
  EqOnScreen(const EqOnScreen&) = delete;
  EqOnScreen& operator=(const EqOnScreen&) = delete;

  UInt8 caretOn = 0;     // the caret is meant to be visible
  UInt8 caretDrawn = 0;  // the caret is drawn (inverted) now
  UInt8 blockDrawn = 0;  // the selection's highlight is drawn
  // What is highlighted of the selection, in the view's coordinates; owned,
  // null when no region could be made.
  RgnHandle blockRgn = nullptr;
};
