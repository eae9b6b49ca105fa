// The colours an equation uses, as the EPS header declares them: the
// process inks they need and the custom (spot) colours by name.
#pragma once

#include <string>

#include "export/eps/EpsProlog.h"
#include "model/CEqn.h"

// Whether colour id is used by node, its following siblings or anything
// inside them: a node's own colour (a box's background colour instead; a
// multibox is not itself tested), the background of a framed box's frame,
// and the rules of a matrix.
bool isColorUsedInEq(UInt32 id, const CEq* node);

// The process inks (1 cyan, 2 magenta, 4 yellow, 8 black) of the colours of
// the document's table that its equation uses. Custom colours add their
// "%%DocumentCustomColors:" and "%%CMYKCustomColor:" comments to header
// (names as PostScript strings) and bring in the spot-colour procedures.
UInt8 usedCMYKColor(const CEqn& doc, std::string& header, EpsPrologFlags& flags);
