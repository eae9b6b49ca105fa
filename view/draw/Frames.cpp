// The frames of framed boxes: the outline of each enclosure kind with its
// extra lines, and the fill the drawing pass paints behind the box's content
// first. The polygon kinds take their corners from the frame shapes the
// layout sizes them by, the same the picture export draws.
#include <algorithm>
#include <vector>

#include "layout/EqFrameShapes.h"
#include "layout/EqStretchy.h"
#include "view/CEqPortDraw.h"
#include "view/ViewGeometry.h"
#include "view/draw/DrawKit.h"
#include "view/draw/StretchyForms.h"

namespace {

constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr eqdraw::Corner kTopLeft{false, false}, kTopRight{true, false}, kBottomRight{true, true},
    kBottomLeft{false, true};

// What a frame is drawn from, in view pixels. The pen hangs right of and
// below its position, so strokes along the right and bottom edges run at
// right - p and bottom - p.
struct Frame {
  HRect b;
  SInt32 p;              // the pen, the frame's value
  SInt32 width, height;  // of the bounds, positive
  double cornerX, cornerY;    // the corner sizes
  double cornerX1, cornerY1;  // rounded, at least a point
  double fontSize;
  double point;

  SInt32 right() const { return b.right - p; }
  SInt32 bottom() const { return b.bottom - p; }
};

Frame measure(const CEqn& doc, const CEq* frame, const HRect& b) {
  const EqLayoutSize size = doc.eq_get_layout_size(frame);
  const double point = doc.eq_get_view_size(size.magnify);
  const double cx = stretchy::view_length(doc, Sp::kBoxCornerRadiusX, size);
  const double cy = stretchy::view_length(doc, Sp::kBoxCornerRadiusY, size);
  // A damaged document's pen is kept to what the drawing layer can take.
  const SInt32 p = SInt32(std::min<UInt32>(UInt32(frame->m_value), 0x7FFF));
  return Frame{b,
               p,
               eqview::width_of(b),
               eqview::height_of(b),
               cx,
               cy,
               std::max<double>(stretchy::round_px(cx), point),
               std::max<double>(stretchy::round_px(cy), point),
               doc.eq_get_view_size(size.points),
               point};
}

// ---- Polygons ----

// The corner sizes a polygon kind is drawn with: the cut corners keep a
// pen's width of straight side, the others stay within half the bounds.
frames::FramePoint corner_sizes(const Frame& f, SInt32 kind) {
  const double halfW = f.width / 2, halfH = f.height / 2;
  switch (kind) {
    case 12: return {std::min(f.cornerX1, halfW - f.p), std::min(f.cornerY1, halfH - f.p)};
    case 13:
    case 15: return {std::min(f.cornerX1, halfW), std::min(f.cornerY1, halfH)};
    default: return {std::min(f.cornerX1, f.width * 0.5), std::min(f.cornerY1, f.height * 0.5)};
  }
}

// The shape's path for the pen, which hangs right of and below it: half a
// pen up and left of the middle of the line, where the export strokes.
std::vector<frames::FramePoint> path_of(const Frame& f, SInt32 kind) {
  const double half = f.p / 2.0;
  const frames::FramePoint corner = corner_sizes(f, kind);
  const frames::FrameGeometry g{f.b.left - half, f.b.top - half, f.b.right - half, f.b.bottom - half, double(f.p),
                                corner.x,        corner.y,        f.fontSize,        f.point};
  return frames::frame_path(kind, g);
}

void trace(const std::vector<frames::FramePoint>& path) {
  if (path.empty()) return;
  const auto line_to = [](const frames::FramePoint& v) {
    LineTo(eqview::qd_coord(stretchy::trunc_px(v.x)), eqview::qd_coord(stretchy::trunc_px(v.y)));
  };
  MoveTo(eqview::qd_coord(stretchy::trunc_px(path.front().x)), eqview::qd_coord(stretchy::trunc_px(path.front().y)));
  for (size_t i = 1; i < path.size(); ++i) line_to(path[i]);
  const frames::FramePoint& last = path.back();
  if (last.x != path.front().x || last.y != path.front().y) line_to(path.front());
}

void paint_path(const std::vector<frames::FramePoint>& path) {
  RgnHandle region = NewRgn();
  if (region == nullptr) return;
  OpenRgn();
  trace(path);
  CloseRgn(region);
  PaintRgn(region);
  DisposeRgn(region);
}

// ---- Sides, rounded and concave corners ----

void sides(const Frame& f, SInt32 kind) {
  const HRect& b = f.b;
  const SInt32 p = f.p;
  switch (kind) {
    case 0: eqdraw::trace_corners(b, p, {kTopLeft, kTopRight, kBottomRight, kBottomLeft, kTopLeft}); break;
    case 1:
      eqdraw::trace_corners(b, p, {kTopLeft, kTopRight});
      eqdraw::trace_corners(b, p, {kTopLeft, kBottomLeft});
      break;
    case 2: eqdraw::trace_corners(b, p, {kTopLeft, kTopRight, kBottomRight}); break;
    case 3: eqdraw::trace_corners(b, p, {kTopLeft, kBottomLeft, kBottomRight}); break;
    case 4: eqdraw::trace_corners(b, p, {kTopRight, kBottomRight, kBottomLeft}); break;
    case 5:
      eqdraw::trace_corners(b, p, {kTopLeft, kTopRight});
      eqdraw::trace_corners(b, p, {kBottomRight, kBottomLeft});
      break;
    case 6:
      eqdraw::trace_corners(b, p, {kTopLeft, kBottomLeft});
      eqdraw::trace_corners(b, p, {kTopRight, kBottomRight});
      break;
    case 37:
      eqdraw::trace_corners(b, p, {kTopLeft, kTopRight, kBottomRight});
      eqdraw::trace_corners(b, p, {kTopLeft, kBottomLeft});
      break;
    case 38: eqdraw::trace_corners(b, p, {kTopLeft, kBottomLeft, kBottomRight, kTopRight}); break;
    default: break;
  }
}

// The corner ovals of rounded rectangles, within the bounds: the outline's
// twice the corner size (2 for a size of a pixel or less), the fill's twice
// the rounded size.
SInt16 outline_corner(double size, SInt32 extent) {
  return eqview::qd_coord(stretchy::trunc_px(std::min<double>(size > 1 ? 2 * size : 2, extent)));
}
SInt16 fill_corner(double size1, SInt32 extent) {
  return eqview::qd_coord(stretchy::trunc_px(std::min<double>(2 * size1, extent)));
}

// The quarter ellipses of concave corners: an oval of twice the corner size
// centred on each corner of the bounds, of which the quarter inside them is
// given to `arc` with its angles.
template <class Arc>
void concave_corners(const Frame& f, Arc arc) {
  const double rx = std::min(f.cornerX1, f.width * 0.5), ry = std::min(f.cornerY1, f.height * 0.5);
  const HRect oval = eqview::offset_by(
      HRect{f.b.left, f.b.top, f.b.left + stretchy::round_px(2 * rx), f.b.top + stretchy::round_px(2 * ry)},
      -stretchy::round_px(rx), -stretchy::round_px(ry));
  struct Quarter {
    bool right, bottom;
    SInt16 start;
  };
  for (const Quarter& q : {Quarter{false, false, 90}, Quarter{false, true, 0}, Quarter{true, true, 270},
                           Quarter{true, false, 180}}) {
    const Rect r = eqview::qd_rect(eqview::offset_by(oval, q.right ? f.width : 0, q.bottom ? f.height : 0));
    arc(&r, q.start, SInt16(90));
  }
}

void concave_outline(const Frame& f) {
  concave_corners(f, [](const Rect* r, SInt16 start, SInt16 angle) { FrameArc(r, start, angle); });
  const SInt32 rx = stretchy::round_px(std::min(f.cornerX1, f.width * 0.5));
  const SInt32 ry = stretchy::round_px(std::min(f.cornerY1, f.height * 0.5));
  const HRect& b = f.b;
  const SInt32 halfPenDown = stretchy::trunc_px(b.top + ry - f.p * 0.5);
  eqview::segment(b.left + rx - f.p, b.top, b.right - rx, b.top);
  eqview::segment(f.right(), halfPenDown, f.right(), b.bottom - ry);
  eqview::segment(b.right - rx, f.bottom(), b.left + rx - f.p, f.bottom());
  eqview::segment(b.left, b.bottom - ry, b.left, halfPenDown);
}

// The concave corners of a fill are cut out in the document's background,
// shown as the rest of the background is (grey under the grey switch);
// white when the document has none.
void cut_concave_corners(CEqPortDraw& view, const Frame& f) {
  RGBBackColor(&kWhite);
  view.eq_apply_background_color();
  concave_corners(f, [](const Rect* r, SInt16 start, SInt16 angle) { EraseArc(r, start, angle); });
}

void draw_outline(const Frame& f, SInt32 kind, frames::Outline shape) {
  const Rect r = eqview::qd_rect(f.b);
  switch (shape) {
    case frames::Outline::kSides: sides(f, kind); break;
    case frames::Outline::kOval: FrameOval(&r); break;
    case frames::Outline::kRoundEnds: FrameRoundRect(&r, eqview::qd_coord(f.height), eqview::qd_coord(f.height)); break;
    case frames::Outline::kRounded:
      FrameRoundRect(&r, outline_corner(f.cornerX, f.width), outline_corner(f.cornerY, f.height));
      break;
    case frames::Outline::kConcave: concave_outline(f); break;
    case frames::Outline::kPath: trace(path_of(f, kind)); break;
  }
}

// A number no frame has: a one-pixel red rectangle with its rising
// diagonal (the right and bottom sides where the frame's own pen puts them).
void placeholder(const Frame& f) {
  PenSize(1, 1);
  RGBForeColor(&eqdraw::kPlaceholderRed);
  eqdraw::trace_corners(f.b, f.p, {kTopLeft, kBottomLeft, kBottomRight, kTopRight, kTopLeft});
  eqdraw::trace_corners(f.b, f.p, {kBottomLeft, kTopRight});
}

// The extra lines over any outline, in the order of their bits.
void extra_lines(const Frame& f, UInt32 bits) {
  const HRect& b = f.b;
  if ((bits & BOX_LINE_HMIDDLE) != 0) {
    const SInt32 y = stretchy::trunc_px((double(b.top) + b.bottom - f.p) * 0.5);
    eqview::segment(b.left, y, f.right(), y);
  }
  if ((bits & BOX_LINE_VMIDDLE) != 0) {
    const SInt32 x = stretchy::trunc_px((double(b.left) + b.right - f.p) * 0.5);
    eqview::segment(x, b.top, x, f.bottom());
  }
  struct Stroke {
    UInt32 bit;
    eqdraw::Corner from, to;
  };
  constexpr Stroke kStrokes[] = {
      {BOX_LINE_DIAGONAL_UP, kBottomLeft, kTopRight}, {BOX_LINE_DIAGONAL_DOWN, kTopLeft, kBottomRight},
      {BOX_LINE_TOP, kTopLeft, kTopRight},            {BOX_LINE_BOTTOM, kBottomLeft, kBottomRight},
      {BOX_LINE_LEFT, kTopLeft, kBottomLeft},         {BOX_LINE_RIGHT, kTopRight, kBottomRight}};
  for (const Stroke& s : kStrokes)
    if ((bits & s.bit) != 0) eqdraw::trace_corners(b, f.p, {s.from, s.to});
}

}  // namespace

void CEqPortDraw::eq_draw_variable_frame(CEq* frame) {
  if (m_eqn == nullptr || !eqdraw::is_variable(frame, EQVARIABLE_BOX)) return;
  const Frame f = measure(*m_eqn, frame, frame->m_bounds);
  const SInt32 kind = frame->GetParamLong(0);
  CDrawingEnv env(this);
  env.prepare(frame->m_color);
  PenSize(eqview::qd_coord(f.p), eqview::qd_coord(f.p));
  if (const frames::FrameShape* shape = frames::find_frame_shape(kind))
    draw_outline(f, kind, shape->outline);
  else
    placeholder(f);
  extra_lines(f, UInt32(frame->GetParamLong(1)));
}

// The frame symbol's bounds are still relative to its template, whose own
// are absolute by now.
void CEqPortDraw::eq_draw_variable_frame_background(CEq* frameBox, CEq* frameSymbol) {
  if (m_eqn == nullptr || frameBox == nullptr || !eqdraw::is_variable(frameSymbol, EQVARIABLE_BOX) ||
      frameSymbol->m_back_color == 0)
    return;
  const SInt32 kind = frameSymbol->GetParamLong(0);
  const frames::FrameShape* shape = frames::find_frame_shape(kind);
  if (shape == nullptr) return;
  const Frame f = measure(*m_eqn, frameSymbol,
                          eqview::offset_by(frameSymbol->m_bounds, frameBox->m_bounds.left, frameBox->m_bounds.top));
  CDrawingEnv env(this);
  // A colour the table does not hold, or does not apply, would fill the box
  // in whatever colour the port has.
  if (!env.prepare(frameSymbol->m_back_color)) return;
  PenSize(eqview::qd_coord(f.p), eqview::qd_coord(f.p));
  const Rect r = eqview::qd_rect(f.b);
  switch (shape->outline) {
    case frames::Outline::kSides: PaintRect(&r); break;
    case frames::Outline::kOval: PaintOval(&r); break;
    case frames::Outline::kRoundEnds: PaintRoundRect(&r, eqview::qd_coord(f.height), eqview::qd_coord(f.height)); break;
    case frames::Outline::kRounded:
      PaintRoundRect(&r, fill_corner(f.cornerX1, f.width), fill_corner(f.cornerY1, f.height));
      break;
    case frames::Outline::kConcave:
      PaintRect(&r);
      cut_concave_corners(*this, f);
      break;
    case frames::Outline::kPath: paint_path(path_of(f, kind)); break;
  }
}
