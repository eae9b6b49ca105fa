// Inside the drawing library: the port record, regions over pixman and the
// integer rasterisers of the shapes. Not for use outside platform/.
#pragma once

#include <pixman.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/draw/QDRecording.h"
#include "platform/draw/Quickdraw.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

struct OpaqueRgnHandle {
  pixman_region32_t r;
};

namespace qd {

// An outline being recorded between OpenRgn and CloseRgn.
struct OutlineRecord {
  std::vector<std::vector<Point>> contours;  // the pen's lines, one list per run of connected lines
  pixman_region32_t shapes;                  // framed shapes, combined by xor
};

}  // namespace qd

struct OpaqueGrafPort {
  Rect portRect;                 // local coordinates
  PixMap pixmap;                 // bounds are local coordinates of the pixels
  PixMap* pixmapMaster = nullptr;
  Point globalTopLeft;           // where pixel (0, 0) lies on the desktop
  UInt8* pixels = nullptr;       // owned (NewPtr); null for a port without pixels
  cairo_surface_t* surface = nullptr;
  int width = 0, height = 0, stride = 0;
  RgnHandle clipRgn = nullptr;
  RgnHandle visRgn = nullptr;
  PenState pen;
  SInt16 pnVis = 0;
  RGBColor fg{0, 0, 0};
  RGBColor bg{0xFFFF, 0xFFFF, 0xFFFF};
  Pattern bkPat;                 // white
  TextState text;                // made the font service's current state while the port is current
  std::vector<QDPortObserver*> observers;
  std::vector<std::string>* callLog = nullptr;
  qd::OutlineRecord* rgnSave = nullptr;
  PolyHandle polySave = nullptr;
  void* picSave = nullptr;
  bool isWorld = false;
  bool smoothShapes = true;
  RgnHandle changes = nullptr;   // where pixels changed since QDResetPortChanges
  UInt32 changesResets = 0;
};

namespace qd {

using Boxes = std::vector<pixman_box32_t>;

inline pixman_box32_t Box(int x1, int y1, int x2, int y2) { return pixman_box32_t{x1, y1, x2, y2}; }
inline pixman_box32_t BoxOf(const Rect& r) { return Box(r.left, r.top, r.right, r.bottom); }
inline bool BoxEmpty(const pixman_box32_t& b) { return b.x2 <= b.x1 || b.y2 <= b.y1; }
pixman_box32_t Intersect(const pixman_box32_t& a, const pixman_box32_t& b);

// Replaces out (initialised) with the union of boxes.
void SetRegion(pixman_region32_t* out, const Boxes& boxes);

// Shape rasterisers: append the boxes of the covered pixels that lie inside
// `limit` (so the work stays within what can be seen).
void RectBoxes(const Rect& r, const pixman_box32_t& limit, Boxes& out);
void OvalBoxes(const Rect& r, const pixman_box32_t& limit, Boxes& out);
void RRectBoxes(const Rect& r, int ovalWidth, int ovalHeight, const pixman_box32_t& limit, Boxes& out);
// Pixels of region `shape` (inside r's oval) whose direction lies in the arc.
void ArcFilter(const pixman_region32_t* shape, const Rect& r, int startAngle, int arcAngle, Boxes& out);
// Even-odd interior of closed contours.
void PolygonBoxes(const std::vector<std::vector<Point>>& contours, const pixman_box32_t& limit, Boxes& out);
// The pen rectangle carried along the line from a to b.
void LineBoxes(Point a, Point b, int penWidth, int penHeight, const pixman_box32_t& limit, Boxes& out);
// The outline of a filled shape: the shape minus the shape inset by the pen.
void InsetRegion(pixman_region32_t* rgn, int dh, int dv);

// Draws with the current port state. `shape` is in local coordinates.
enum class Ink { kPattern, kErase, kInvert };
void DrawShape(CGrafPtr port, const pixman_region32_t* shape, Ink ink, const Pattern& pat, SInt16 mode);
// Adds pixels a drawing call may have changed to the port's touched region.
void NoteTouched(CGrafPtr port, const pixman_region32_t* area);
void NoteTouched(CGrafPtr port, const pixman_box32_t& box);
// The clip of drawing: bitmap ∩ clip ∩ visible region (local coordinates).
void DrawingClip(CGrafPtr port, pixman_region32_t* out);

// Ink by coverage: `rows` rows of `width` coverage bytes (0-255), `stride`
// apart, with the top-left one at local (x, y).
struct CoverageMask {
  int x = 0, y = 0, width = 0, rows = 0, stride = 0;
  const UInt8* cover = nullptr;
};
// Blends the mask through `clip` in a transfer mode (copy, or, xor, bic; the
// low two bits): the fore colour laid over each pixel by its coverage (the
// background colour for bic; xor inverts where coverage is at least half).
// Ink laid on the same ink does not build up: where two shapes or glyphs
// overlap, a pixel keeps the larger coverage instead of darkening.
void BlendCoverage(CGrafPtr port, const CoverageMask& mask, const pixman_region32_t* clip, int mode);

// A shape's ideal outline, added to a Cairo path in local coordinates.
using OutlinePath = void (*)(cairo_t* cr, const void* shape);
// The program's anti-aliasing switch (SetAntiAliasedTextEnabled): it governs
// smooth shapes as well as text.
bool AntiAliasingOn();
// Whether a shape drawn with this ink, pattern and pen mode is drawn smooth.
bool DrawsSmooth(CGrafPtr port, Ink ink, const Pattern& pat, SInt16 mode);
// Fills the outline (even-odd) anti-aliased in the fore colour, inside the
// extents of `exact`, the pixels the shape covers by the exact rules.
void DrawSmooth(CGrafPtr port, const pixman_region32_t* exact, OutlinePath outline, const void* shape);
pixman_box32_t DrawingLimit(CGrafPtr port);

inline UInt32 PixelOf(const RGBColor& c) {
  return (UInt32(c.red >> 8) << 16) | (UInt32(c.green >> 8) << 8) | UInt32(c.blue >> 8);
}

CGrafPtr CurrentPort();  // never null: the default port when none was set
// The text settings of a port: the font service's current state for the
// current port, the port's own otherwise.
const TextState& TextOf(CGrafPtr port);
void Notify(CGrafPtr port, const QDDrawOp& op);
bool Visible(CGrafPtr port);  // the pen is shown and no outline is being recorded

// Call-log formatting.
void LogText(CGrafPtr port, const std::string& line);
inline std::string Arg(long v) { return std::to_string(v); }
inline std::string Arg(const Rect* r) {
  return r ? std::to_string(r->left) + "," + std::to_string(r->top) + "," + std::to_string(r->right) + "," +
                 std::to_string(r->bottom)
           : std::string("null");
}
inline std::string Arg(const RGBColor* c) {
  return c ? std::to_string(c->red) + "," + std::to_string(c->green) + "," + std::to_string(c->blue) : "null";
}
inline std::string Arg(const Pattern* p) {
  if (!p) return "null";
  char buf[17];
  for (int i = 0; i < 8; ++i) std::snprintf(buf + 2 * i, 3, "%02x", p->pat[i]);
  return buf;
}
inline std::string Args() { return {}; }
template <class T>
std::string Args(T a) { return Arg(a); }
template <class T, class... R>
std::string Args(T a, R... rest) { return Arg(a) + "," + Args(rest...); }

template <class... A>
void Log(const char* name, A... args) {
  CGrafPtr port = CurrentPort();
  if (port->callLog) LogText(port, std::string(name) + "(" + Args(args...) + ")");
}

}  // namespace qd
