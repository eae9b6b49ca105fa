// How the view's pictures are scaled, the comments that describe them, and
// the pixels a bitmap picture is made from.
#pragma once

#include <functional>
#include <memory>

#include "editor/core/CEqEdit.h"
#include "foundation/HString.h"
#include "foundation/HUnit.h"
#include "platform/draw/Quickdraw.h"

namespace eqview {

// The scale of a picture from the copy options.
struct PictureScale {
  float resolution = 1;  // K: the resolution factor (dots per inch / 72)
  float rate = 1;        // w: the copy rate factor
  SInt16 view_rate = 100;  // the view rate the picture is drawn at
  // The resolution recorded in the picture: the pixels it has for an inch
  // of the equation at its own size (72 x the view rate / 100), so that a
  // receiver that honours it places the equation at its size in points
  // whatever the copy rate and resolution made its pixels.
  SInt16 dpi = 72;
  // What pixel sizes are divided by to give points in the comments: K's
  // whole part, or K itself when it is below 1 (its whole part would be 0).
  double comment_scale = 1;
};

// K from the resolution in dots per inch (1.0 below 72), or, for a bitmap
// picture above a copy rate of 300 %, resolution x 300 / 72 / copy rate; w
// from the copy rate in per cent (at most 8), 1 while the mouse button is
// down (the picture of a drag).
PictureScale picture_scale(UInt16 resolution, UInt16 copyRate, bool bitmap, bool mouseDown);

struct WorldDisposer {
  void operator()(GWorldPtr world) const { DisposeGWorld(world); }
};

// The pixels a bitmap picture of the equation shows, as drawn: the world the
// equation was drawn into, a little larger than the picture, and the
// picture's frame in the world's coordinates, with the resolution the picture
// records. An image of them needs no picture recorded and played back.
struct PicturePixels {
  std::unique_ptr<OpaqueGrafPort, WorldDisposer> world;
  Rect frame{};
  SInt16 dpi = 72;
};

// The same pixels drawn a band of rows at a time into one world the height
// of a band (CEqPortDraw::eq_draw_picture_bands), so that a large picture's
// pixels are never all held at once: the frame (the ink past it taken in,
// found before the first band) whose rows the bands hold, and the
// resolution.
struct PictureBands {
  Rect frame{};
  SInt16 dpi = 72;
};
// Takes a band: the world it is drawn in, in the frame's coordinates, and
// the rows of it that lie in the frame, top to bottom, all its columns;
// false stops the drawing.
using TakeBand = std::function<bool(GWorldPtr world, const Rect& rows)>;

}  // namespace eqview

// Installs the pictures of a windowless port drawer as the editor's
// clipboard pictures (editor/core/EqEditorServices.h).
void eq_use_view_pictures();

// Writes the three comments of an equation picture into the picture being
// recorded: the baseline (from frame's bottom edge to baselineY) and the size
// of frame in points, then the equation as packed KVF text (text, or edit's
// whole equation without one; nothing when that is empty). Nothing without
// an equation or an editor.
void MakeDezodavovPicComment(CEqn* eqn, CEqEdit* edit, HRect& frame, HString* text, long baselineY, double scale);
