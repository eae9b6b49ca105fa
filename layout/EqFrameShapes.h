// The shapes of the frames of framed boxes, one table row per enclosure kind
// (BOX_STYLE): how wide the layout makes a frame around its box, and how the
// frame is outlined. The kinds outlined as polygons get their corners here,
// so that the screen and the picture export draw one and the same shape.
#pragma once

#include <vector>

#include "model/EqSpacingSlots.h"
#include "platform/base/MacTypes.h"

namespace frames {

// How wide a frame of height h is around a box of width w.
enum class Width : UInt8 {
  kPadded,         // w with the line and a side margin on each side; the box inside the margin
  kSquare,         // h
  kAtLeastSquare,  // padded, but at least h
  kWideTriangle,   // 2h / sqrt(3)
  kTallTriangle,   // h * sqrt(3) / 2
  kPentagon,       // a regular pentagon on the height, point up
  kHexagon,        // a regular hexagon on the height
};

// How a frame is outlined.
enum class Outline : UInt8 {
  kSides,      // some or all of the four sides
  kOval,       // the ellipse in the bounds
  kRoundEnds,  // a rectangle with half-round ends
  kRounded,    // a rectangle with rounded corners
  kConcave,    // a rectangle with quarter ellipses cut into its corners
  kPath,       // a closed polygon (frame_path)
};

struct FrameShape {
  SInt32 first, last;  // the enclosure kinds of this row
  Width width;
  bool oval;           // the oval line and gap
  Sp margin;           // the side margin of the padded widths
  Outline outline;
};

// The shape of an enclosure kind; null for a number no frame has (a damaged
// document, or a newer program's kind).
const FrameShape* find_frame_shape(SInt32 kind);

struct FramePoint {
  double x, y;
};

// What the corners of a polygon frame are computed from, in the caller's
// units (pixels on screen, 1/32 point in the export), y growing downward.
struct FrameGeometry {
  double left, top, right, bottom;  // the frame's bounds
  double line;                      // the line's width: the path runs along its middle, inside the bounds
  // The corner sizes across and down, already limited by the caller: the
  // notches of the cut corners, twice the steps of the stepped and looped
  // corners, the base of the slants.
  double cornerX, cornerY;
  double fontSize;  // the frame's font size, against which a slant leans
  double point;     // one point: the octagon is widened to the bounds in whole points
};

// The corners of the outline of a polygon frame in path order, without the
// closing return to the first (the star's path comes back to its first point
// by itself); empty for a kind that is not drawn as a polygon.
std::vector<FramePoint> frame_path(SInt32 kind, const FrameGeometry& g);

}  // namespace frames
