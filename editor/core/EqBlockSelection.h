// The block selection: from its start (where it began) to its end (where it
// was extended to), not necessarily in document order, and the anchor that
// a mouse or Shift selection grows from.
#pragma once

#include "platform/base/MacTypes.h"

class CEq;

// One end of the selection: the place after `node` in `box` (a null node is
// the box's start), and where both stand in document order.
struct EqBlockEnd {
  CEq* box = nullptr;
  CEq* node = nullptr;
  SInt32 boxIndex = -1;   // of box among its parent's children; 0 without a parent
  SInt32 nodeIndex = -1;  // of node in box; -1 for none
};

struct EqBlockSelection {
  UInt8 active = 0;  // a selection is made; the ends mean nothing otherwise
  EqBlockEnd start;
  EqBlockEnd end;
  // The fixed end of a mouse or Shift selection.
  CEq* anchorBox = nullptr;
  CEq* anchorNode = nullptr;
  UInt8 extending = 0;  // a Shift movement extends the selection
};
