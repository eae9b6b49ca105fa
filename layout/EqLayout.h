// The layout engine of the equation: installs itself as the document's
// layout driver, and names the error a layout step raises on a tree it cannot
// lay out.
#pragma once

#include "platform/base/LException.h"

class CEqn;
class CEq;


// Makes every document lay its trees out with this engine from now on.
void eq_use_layout_driver();

// The two passes the document's eq_calc_all and eq_calc run: the text
// switches of the document are in force for the pass and restored after it.
void eq_layout_calc_all(CEqn& doc, CEq* root);
void eq_layout_calc(CEqn& doc, CEq* root);
