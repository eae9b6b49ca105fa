// Clicks and drags turned into caret positions and selections.
#pragma once

#include "foundation/HUnit.h"

class CEqEdit;

// Places the caret at point (a part with Option, or a quick click on a
// symbol, selects it; Option elsewhere selects the whole box); false,
// the anchor cleared, when nothing is there.
bool ed_do_click(CEqEdit& edit, HPoint point);
// The run of like nodes around the caret the click placed; false when
// there is none (a part selection stays as it is).
bool ed_do_dbl_click(CEqEdit& edit);
// The whole current box (line).
bool ed_do_triple_click(CEqEdit& edit);
// Extends the selection from its anchor to where the mouse is released.
bool ed_do_shift_click(CEqEdit& edit);
// Follows the mouse while its button is down, scrolling near the view's
// edges, and grows the selection from the anchor; false without a view
// or over a part selection.
bool ed_do_drag(CEqEdit& edit);
// Rebuilds the selection from the anchor to the caret.
void ed_set_blocking(CEqEdit& edit);
