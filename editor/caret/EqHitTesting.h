// Hit testing. Points are in equation coordinates; the searches place nodes
// by the origin they are given and change nothing in the tree. parts 0 asks
// for a caret position, 1 for a part (a template's symbol, an accent, a
// matrix rule).
#pragma once

#include "foundation/HUnit.h"

class CEq;
class CEqEdit;

// The deepest box of start's subtree under point, start's bounds placed
// at origin's left and top, and the caret node (or part) in it; false
// when none. Nudged nodes are passed over with all below them.
bool ed_get_node_in_frame(CEqEdit& edit, CEq*& box, CEq*& node, CEq* start, HRect origin, HPoint point,
                          unsigned char parts);
// Whether point lies in box's area, box standing at bounds (equation
// coordinates, right and bottom as the caller extends them), and the
// caret node (by the one-third rule) or the part under it.
bool ed_get_node_in_box(CEqEdit& edit, CEq*& node, CEq* box, const HRect& bounds, HPoint point, unsigned char parts);
// From the box start upwards, the first enclosing box (each line of a
// multibox in turn) whose area holds point, and the caret node in it.
bool ed_get_ascend_node(CEqEdit& edit, CEq*& box, CEq*& node, CEq* start, HPoint point);
// The first node of the nudge list with a hit at its nudged place.
bool ed_hit_nudged_node(CEqEdit& edit, HPoint point, unsigned char parts, CEq*& box, CEq*& node);
