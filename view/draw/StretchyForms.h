// Pieces of the course the fence-like stretchy drawers share: the kind
// check, the bracket-line switch, a ready-made glyph scaled into bounds and
// polylines along the corners of the bounds.
#pragma once

#include <initializer_list>

#include "view/CEqPortDraw.h"

namespace eqdraw {

// Whether node is a stretchy symbol of that kind.
bool is_variable(const CEq* node, SInt32 kind);

// The document asks for brackets, floors, ceilings and open brackets drawn
// as strokes (the switch's value is exactly 1).
bool brackets_as_lines(const CEqn& doc);

// The font family of a symbol row's font-table name.
SInt16 row_family(const CEqn& doc, UInt16 row);

// The node's font view size cut to whole pixels.
SInt16 whole_view_size(const CEqn& doc, CEq* node);

// The size variant the layout chose (the row's code plus the node's index,
// in 8 bits), its ink scaled to fill r.
void draw_ready_made(CEqPortDraw& view, CEq* node, UInt16 row, const HRect& r);

// A corner of a node's bounds as a pen of d hangs from it: the right and
// bottom edges are drawn at right - d and bottom - d.
struct Corner {
  bool right;
  bool bottom;
};
// A polyline through corners of b with a d x d pen.
void draw_corners(const HRect& b, SInt32 d, std::initializer_list<Corner> path);
// The same polyline with the pen as it is.
void trace_corners(const HRect& b, SInt32 d, std::initializer_list<Corner> path);

}  // namespace eqdraw
