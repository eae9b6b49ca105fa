// The caret: the place just after `node` in `box` (a null node is the box's
// start), and what drawing it and moving it up and down derive from that
// place.
#pragma once

#include "foundation/HUnit.h"

class CEq;

struct EqCaret {
  CEq* box = nullptr;
  CEq* node = nullptr;
  // The place of node among box's children; -1 for none.
  SInt32 nodeIndex = -1;
  // Where the caret is drawn: the absolute bounds (nudges included) and the
  // frame of box, and the caret's offset from the box's left edge.
  HRect bounds;
  HRect frame;
  SInt32 offset = 0;
  // The x that Up and Down aim for (absolute, without nudges).
  SInt32 refX = 0;
};
