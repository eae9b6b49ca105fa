// The alignment of multiboxes and matrices (normal: the one around the
// caret; block: all in the selection), the alignment word of the nearest
// fence, big operator or aligned template, and the nudge list of a subtree.
//
// which: bit 1 horizontal, bit 2 vertical. A multibox takes the pair
// itself; a matrix on every column and on its own pair.
#pragma once

#include "model/EqKinds.h"

class CEq;
class CEqEdit;

// node and everything under it; true when anything took it.
bool ed_set_align(CEqEdit& edit, CEq* node, unsigned which, EQALIGN_H h, EQALIGN_V v);
// Every multibox and matrix in the selection (a single part beeps).
bool ed_set_block_align(CEqEdit& edit, unsigned which, EQALIGN_H h, EQALIGN_V v);
// The multibox or matrix around the caret, without a selection.
bool ed_set_normal_align(CEqEdit& edit, unsigned which, EQALIGN_H h, EQALIGN_V v);
// The multibox or matrix the normal alignment changes; null when none.
CEq* ed_normal_align_target(const CEqEdit& edit);

// The alignment word of the nearest fence, big operator or aligned
// template at the caret, swapped with value (the former in old); false
// with a selection or no such template.
bool ed_set_fence_align(CEqEdit& edit, SInt32 value, SInt32& old);
bool ed_set_largeOp_align(CEqEdit& edit, EQALIGN_LARGEOP value, EQALIGN_LARGEOP& old);
bool ed_set_template_align(CEqEdit& edit, EQALIGN_TEMPLATE value, EQALIGN_TEMPLATE& old);

// The value common to every multibox and matrix under node; false, found
// 1, when they differ, found 0 when there is none.
bool ed_get_align_h(CEq* node, unsigned char& found, EQALIGN_H& out);
bool ed_get_align_v(CEq* node, unsigned char& found, EQALIGN_V& out);
// Of the nearest multibox or matrix above the caret box: false, out left as
// it is, when there is none.
bool ed_get_normal_align(const CEqEdit& edit, EQALIGN_H& h, EQALIGN_V& v);
bool ed_get_normal_align_h(const CEqEdit& edit, EQALIGN_H& out);
bool ed_get_normal_align_v(const CEqEdit& edit, EQALIGN_V& out);
// Common to the selection's top nodes (those without any are passed over).
bool ed_get_block_align_h(CEqEdit& edit, unsigned char& found, EQALIGN_H& out);
bool ed_get_block_align_v(CEqEdit& edit, unsigned char& found, EQALIGN_V& out);

// Adds (reg non-zero) or removes every nudged node of node's subtree,
// accents and matrix lines included, to or from the nudge list.
void ed_adjust_register_nudge(CEqEdit& edit, CEq* node, unsigned char reg);
