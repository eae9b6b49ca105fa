// Caret movement: each step changes the caret and selection fields only; a
// step with nowhere to go changes nothing. The checked ones throw
// InternalAssertError before anything changes.
#pragma once

#include "platform/base/MacTypes.h"

class CEq;
class CEqEdit;

void ed_left(CEqEdit& edit);
void ed_right(CEqEdit& edit);
// One step over a whole node (Shift movement); at a box's edge, out of
// the enclosing template.
void ed_skip_left(CEqEdit& edit);
void ed_skip_right(CEqEdit& edit);
// Up and down to the place nearest the reference x (equation coordinates).
void ed_up(CEqEdit& edit, SInt32 x);
void ed_down(CEqEdit& edit, SInt32 x);
void ed_home(CEqEdit& edit);
void ed_end(CEqEdit& edit);
// The start of the equation's first line, the end of its last.
void ed_top(CEqEdit& edit);
void ed_bottom(CEqEdit& edit);
// The next or previous box in Tab order.
void ed_tab(CEqEdit& edit);
void ed_back_tab(CEqEdit& edit);
// Collapses the selection to its start or end (the caret goes there; the
// selection flag is the caller's).
void ed_goto_block_begin(CEqEdit& edit);
void ed_goto_block_end(CEqEdit& edit);
// The slot of box's template above or below it: the first in child order
// whose middle lies higher (lower); a multibox gives its last (first)
// line; null when none.
CEq* ed_get_up_near_box(CEqEdit& edit, CEq* box);
CEq* ed_get_down_near_box(CEqEdit& edit, CEq* box);
// The nearest box at or before node, entering multiboxes and columns at
// their last child.
CEq* ed_prev_box(CEq* node);
// Where the next Tab (Shift-Tab) step goes from (box, node): the box, and
// in outNode the caret node in it; null when nowhere. For Tab, node is the
// node after the caret; for Shift-Tab, the caret node.
CEq* ed_get_next_box(CEqEdit& edit, CEq* start, CEq* box, CEq* node, CEq*& outNode);
CEq* ed_get_prev_box(CEqEdit& edit, CEq* first, CEq* box, CEq* node, CEq*& outNode);
