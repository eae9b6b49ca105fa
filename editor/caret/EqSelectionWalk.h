// The shapes a block selection takes, read once for every operation that
// works on the selected nodes (block copy, attribute setters and getters):
// one part of a template or character run, a whole box or multibox, a range
// across lines of one multibox, or a run of nodes in one box.
//
// The shape is read from the sibling chains, never from the index fields or
// the bounds, which may lag behind an edit. A selection whose ends do not
// fit together (an edge node outside its box, lines of different
// multiboxes, an empty run) has no shape: nothing is selected.
#pragma once

#include <functional>

#include "platform/base/MacTypes.h"

class CEq;
class CEqEdit;

struct SelectionShape {
  enum Kind : UInt8 {
    kNone,      // nothing to walk
    kPart,      // `first` (= `last`), one part of `box`, a template or run
    kWholeBox,  // `box`, a box or multibox, with everything in it
    kLines,     // lines `upper` to `lower` of the multibox `box`
    kRun,       // `first` to `last`, children of `box`
  };
  Kind kind = kNone;
  CEq* box = nullptr;
  // kLines: the first selected node of the upper line and the last of the
  // lower line; null when that line's part of the range is empty.
  CEq* first = nullptr;
  CEq* last = nullptr;
  CEq* upper = nullptr;
  CEq* lower = nullptr;
};

SelectionShape ed_selection_shape(const CEqEdit& edit);

// Calls visit with each top-level selected node in document order; nothing
// without a selection. Templates are visited as one node, never entered; a
// whole multibox gives the nodes of each of its lines.
void ed_for_each_selected_node(const CEqEdit& edit, const std::function<void(CEq*)>& visit);
// The same over a shape.
void ed_for_each_node_of(const SelectionShape& shape, const std::function<void(CEq*)>& visit);
// The pieces of a range across lines: the upper line's selected nodes, each
// whole line between, the lower line's selected nodes.
void ed_for_each_line_piece(const SelectionShape& shape, const std::function<void(CEq*)>& visit);
// The top nodes of the selection, which the attribute and alignment setters
// change whole: a part, the whole box, each node of a run, the pieces of a
// range across lines.
void ed_for_each_selected_top(const CEqEdit& edit, const std::function<void(CEq*)>& visit);
