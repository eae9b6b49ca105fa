// Which colours an equation still names. A colour may leave a document's
// colour table only when nothing names it: no node of the tree, not the
// document's background, and nothing an undo or redo action holds, since
// undoing would bring those nodes or colours back.
#pragma once

#include "platform/base/MacTypes.h"

class CEq;
class CEqEdit;

// Whether node or a sibling after it, up to and including stop (null: to
// the end of the chain), names colour uid, together with everything they
// hold: children, the accents of a character run, the rules of a matrix and
// the box a phantom measures. A box names its background colour, a framed
// box the fill of its frame, a multibox nothing of its own, any other node
// its colour. Siblings are walked in a loop; only what a node holds takes a
// level of recursion.
bool ed_color_used_in(UInt32 uid, const CEq* node, const CEq* stop = nullptr);
// The same for one node and what it holds; false for null.
inline bool ed_color_held_by(UInt32 uid, const CEq* node) { return ed_color_used_in(uid, node, node); }

// Whether the editor's document names colour uid: its tree, its background
// colour, or an action of its undo or redo history.
bool ed_is_color_in_use(const CEqEdit& edit, UInt32 uid);
