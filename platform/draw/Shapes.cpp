// The pen's lines, the shapes in their five forms, polygons, and regions
// drawn or recorded from outlines.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/draw/QDPrivate.h"
#include "platform/memory/MacMemory.h"

namespace {

// A region that frees itself.
struct Region {
  pixman_region32_t r;
  Region() { pixman_region32_init(&r); }
  ~Region() { pixman_region32_fini(&r); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  void Set(const qd::Boxes& boxes) { qd::SetRegion(&r, boxes); }
};

// Paints `shape` in the op's form with the port's pen.
void Ink(CGrafPtr port, const QDDrawOp& op, const pixman_region32_t* shape) {
  switch (op.verb) {
    case QDDrawOp::kFrame:
    case QDDrawOp::kPaint: DrawShape(port, shape, qd::Ink::kPattern, port->pen.pnPat, port->pen.pnMode); break;
    case QDDrawOp::kErase: DrawShape(port, shape, qd::Ink::kErase, port->bkPat, patCopy); break;
    case QDDrawOp::kInvert: DrawShape(port, shape, qd::Ink::kInvert, port->pen.pnPat, patCopy); break;
    case QDDrawOp::kFill: DrawShape(port, shape, qd::Ink::kPattern, op.pat, patCopy); break;
  }
}

// A rectangle rounded by an oval ow x oh at its corners (none when either is
// 0; an oval when they are its size).
struct Rounded {
  Rect r;
  int ow = 0, oh = 0;
  bool Empty() const { return r.right <= r.left || r.bottom <= r.top; }
};

// The hole of a frame drawn with a pen pw x ph: the shape inset by the pen,
// an oval's an oval, a rectangle's square-cornered. Empty when the frame
// covers the whole shape.
Rounded FrameHole(const Rounded& s, int pw, int ph) {
  Rounded hole{s.r};
  InsetRect(&hole.r, SInt16(pw), SInt16(ph));
  if (hole.Empty()) return Rounded{};
  if (s.ow > 0 && s.oh > 0) {
    hole.ow = std::max(0, s.ow - 2 * pw);
    hole.oh = std::max(0, s.oh - 2 * ph);
  }
  if (s.ow >= s.r.right - s.r.left && s.oh >= s.r.bottom - s.r.top) {
    hole.ow = hole.r.right - hole.r.left;
    hole.oh = hole.r.bottom - hole.r.top;
  }
  return hole;
}

bool PenDraws(CGrafPtr port) { return port->pen.pnSize.h > 0 && port->pen.pnSize.v > 0; }

// The shape as filled, or as framed by the pen.
void ShapeOf(CGrafPtr port, const Rounded& s, bool frame, const pixman_box32_t& limit, Region& out) {
  qd::Boxes boxes;
  qd::RRectBoxes(s.r, s.ow, s.oh, limit, boxes);
  out.Set(boxes);
  if (!frame) return;
  if (!PenDraws(port)) {
    out.Set({});
    return;
  }
  const Rounded hole = FrameHole(s, port->pen.pnSize.h, port->pen.pnSize.v);
  if (hole.Empty()) return;
  qd::Boxes in;
  qd::RRectBoxes(hole.r, hole.ow, hole.oh, limit, in);
  Region holeRgn;
  holeRgn.Set(in);
  pixman_region32_subtract(&out.r, &out.r, &holeRgn.r);
}

// ---- Smooth outlines: the ideal shapes the exact rules cover by pixels ----

// Whether the op's form draws smooth in the port.
bool Smooth(CGrafPtr port, const QDDrawOp& op) {
  switch (op.verb) {
    case QDDrawOp::kFrame:
    case QDDrawOp::kPaint: return DrawsSmooth(port, qd::Ink::kPattern, port->pen.pnPat, port->pen.pnMode);
    case QDDrawOp::kFill: return DrawsSmooth(port, qd::Ink::kPattern, op.pat, patCopy);
    default: return false;
  }
}

// A quarter (or any part) of an ellipse centred at (cx, cy).
void EllipseArc(cairo_t* cr, double cx, double cy, double rx, double ry, double from, double to) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, from, to);
  cairo_restore(cr);
}

void AddRounded(cairo_t* cr, const Rounded& s) {
  const double w = s.r.right - s.r.left, h = s.r.bottom - s.r.top;
  const double rx = std::min<double>(s.ow, w) / 2, ry = std::min<double>(s.oh, h) / 2;
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, s.r.left, s.r.top, w, h);
    return;
  }
  cairo_new_sub_path(cr);
  EllipseArc(cr, s.r.right - rx, s.r.top + ry, rx, ry, -M_PI / 2, 0);
  EllipseArc(cr, s.r.right - rx, s.r.bottom - ry, rx, ry, 0, M_PI / 2);
  EllipseArc(cr, s.r.left + rx, s.r.bottom - ry, rx, ry, M_PI / 2, M_PI);
  EllipseArc(cr, s.r.left + rx, s.r.top + ry, rx, ry, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// A filled shape, or a frame's ring, cut to a wedge for an arc.
struct RoundedOutline {
  Rounded shape, hole;  // an empty hole: filled
  bool wedge = false;
  int start = 0, arc = 0;  // degrees clockwise from 12 o'clock, arc > 0
};

void RoundedPath(cairo_t* cr, const void* p) {
  const auto& o = *static_cast<const RoundedOutline*>(p);
  if (o.wedge) {
    // In the rectangle's proportions, as the exact rule measures angles.
    const Rect& r = o.shape.r;
    cairo_save(cr);
    cairo_translate(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    cairo_scale(cr, std::max(1.0, (r.right - r.left) / 2.0), std::max(1.0, (r.bottom - r.top) / 2.0));
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, 2, (o.start - 90) * M_PI / 180, (o.start + o.arc - 90) * M_PI / 180);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_clip(cr);
  }
  AddRounded(cr, o.shape);
  if (!o.hole.Empty()) AddRounded(cr, o.hole);
}

RoundedOutline OutlineOf(CGrafPtr port, const Rounded& s, bool frame) {
  RoundedOutline o{s, {}};
  if (frame) o.hole = FrameHole(s, port->pen.pnSize.h, port->pen.pnSize.v);
  return o;
}

// The pen's band from a to b: as thick as the pen across the line's longer
// axis, and as long as the steps the exact rule takes along it (the pen at
// one place per step), so the smooth line weighs what the exact one does.
struct LineOutline {
  Point a, b;
  int pw, ph;
};

void LinePath(cairo_t* cr, const void* p) {
  const auto& l = *static_cast<const LineOutline*>(p);
  double corners[4][2];
  if (std::abs(l.b.h - l.a.h) >= std::abs(l.b.v - l.a.v)) {
    const Point& from = l.a.h <= l.b.h ? l.a : l.b;
    const Point& to = l.a.h <= l.b.h ? l.b : l.a;
    const double band[4][2] = {{double(from.h), double(from.v)},
                               {double(to.h + l.pw), double(to.v)},
                               {double(to.h + l.pw), double(to.v + l.ph)},
                               {double(from.h), double(from.v + l.ph)}};
    std::memcpy(corners, band, sizeof corners);
  } else {
    const Point& from = l.a.v <= l.b.v ? l.a : l.b;
    const Point& to = l.a.v <= l.b.v ? l.b : l.a;
    const double band[4][2] = {{double(from.h), double(from.v)},
                               {double(from.h + l.pw), double(from.v)},
                               {double(to.h + l.pw), double(to.v + l.ph)},
                               {double(to.h), double(to.v + l.ph)}};
    std::memcpy(corners, band, sizeof corners);
  }
  cairo_move_to(cr, corners[0][0], corners[0][1]);
  for (int i = 1; i < 4; ++i) cairo_line_to(cr, corners[i][0], corners[i][1]);
  cairo_close_path(cr);
}

void PolygonPath(cairo_t* cr, const void* p) {
  const auto& pts = *static_cast<const std::vector<Point>*>(p);
  cairo_move_to(cr, pts[0].h, pts[0].v);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].h, pts[i].v);
  cairo_close_path(cr);
}

// Frames add their shape to an outline being recorded.
void AddToOutline(CGrafPtr port, const pixman_region32_t* shape) {
  qd::OutlineRecord* rec = port->rgnSave;
  Region ab, ba;
  pixman_region32_subtract(&ab.r, &rec->shapes, const_cast<pixman_region32_t*>(shape));
  pixman_region32_subtract(&ba.r, const_cast<pixman_region32_t*>(shape), &rec->shapes);
  pixman_region32_union(&rec->shapes, &ab.r, &ba.r);
}

const pixman_box32_t kEverything = {-65536, -65536, 65536, 65536};

void RoundShape(QDDrawOp op, int ow, int oh) {
  CGrafPtr port = qd::CurrentPort();
  if (op.verb != QDDrawOp::kFrame || !port->rgnSave) qd::Notify(port, op);
  if (op.verb == QDDrawOp::kFrame && port->rgnSave) {
    Region filled;
    qd::Boxes boxes;
    qd::RRectBoxes(op.rect, ow, oh, kEverything, boxes);
    filled.Set(boxes);
    AddToOutline(port, &filled.r);
    return;
  }
  if (!qd::Visible(port)) return;
  const Rounded rounded{op.rect, ow, oh};
  const bool frame = op.verb == QDDrawOp::kFrame;
  Region shape;
  ShapeOf(port, rounded, frame, qd::DrawingLimit(port), shape);
  if (ow > 0 && oh > 0 && Smooth(port, op)) {
    const RoundedOutline outline = OutlineOf(port, rounded, frame);
    qd::DrawSmooth(port, &shape.r, RoundedPath, &outline);
    return;
  }
  Ink(port, op, &shape.r);
}

QDDrawOp ShapeOp(QDDrawOp::Kind kind, QDDrawOp::Verb verb, const Rect* r, const Pattern* pat = nullptr) {
  QDDrawOp op;
  op.kind = kind;
  op.verb = verb;
  op.rect = *r;
  if (pat) op.pat = *pat;
  return op;
}

void DoRect(QDDrawOp::Verb verb, const Rect* r, const Pattern* pat) {
  if (!r) return;
  RoundShape(ShapeOp(QDDrawOp::kRect, verb, r, pat), 0, 0);
}

void DoOval(QDDrawOp::Verb verb, const Rect* r, const Pattern* pat) {
  if (!r) return;
  RoundShape(ShapeOp(QDDrawOp::kOval, verb, r, pat), r->right - r->left, r->bottom - r->top);
}

void DoRRect(QDDrawOp::Verb verb, const Rect* r, SInt16 ow, SInt16 oh, const Pattern* pat) {
  if (!r) return;
  QDDrawOp op = ShapeOp(QDDrawOp::kRRect, verb, r, pat);
  op.a = ow;
  op.b = oh;
  RoundShape(op, ow, oh);
}

void DoArc(QDDrawOp::Verb verb, const Rect* r, SInt16 start, SInt16 arc, const Pattern* pat) {
  if (!r) return;
  QDDrawOp op = ShapeOp(QDDrawOp::kArc, verb, r, pat);
  op.a = start;
  op.b = arc;
  CGrafPtr port = qd::CurrentPort();
  qd::Notify(port, op);
  if (!qd::Visible(port)) return;  // arcs add nothing to an outline
  const Rounded oval{*r, r->right - r->left, r->bottom - r->top};
  const bool frame = verb == QDDrawOp::kFrame;
  Region ring;
  ShapeOf(port, oval, frame, qd::DrawingLimit(port), ring);
  qd::Boxes boxes;
  qd::ArcFilter(&ring.r, *r, start, arc, boxes);
  Region wedge;
  wedge.Set(boxes);
  if (arc != 0 && Smooth(port, op)) {
    RoundedOutline outline = OutlineOf(port, oval, frame);
    outline.wedge = arc < 360 && arc > -360;
    outline.start = arc < 0 ? start + arc : start;
    outline.arc = std::abs(int(arc));
    qd::DrawSmooth(port, &wedge.r, RoundedPath, &outline);
    return;
  }
  Ink(port, op, &wedge.r);
}

std::vector<Point> PolyPoints(PolyHandle poly) {
  std::vector<Point> pts;
  if (!poly || !*poly) return pts;
  Size bytes = GetHandleSize(reinterpret_cast<Handle>(poly));
  long n = ((*poly)->polySize - 10) / 4;
  long room = (bytes - long(offsetof(Polygon, polyPoints))) / long(sizeof(Point));
  n = std::max(0L, std::min(n, room));
  pts.assign((*poly)->polyPoints, (*poly)->polyPoints + n);
  return pts;
}

void StrokeLine(CGrafPtr port, Point from, Point to) {
  if (!qd::Visible(port)) return;
  qd::Boxes boxes;
  qd::LineBoxes(from, to, port->pen.pnSize.h, port->pen.pnSize.v, qd::DrawingLimit(port), boxes);
  if (boxes.empty()) return;
  Region shape;
  shape.Set(boxes);
  const bool slanted = from.h != to.h && from.v != to.v;
  if (slanted && DrawsSmooth(port, qd::Ink::kPattern, port->pen.pnPat, port->pen.pnMode)) {
    const LineOutline outline{from, to, port->pen.pnSize.h, port->pen.pnSize.v};
    qd::DrawSmooth(port, &shape.r, LinePath, &outline);
    return;
  }
  DrawShape(port, &shape.r, qd::Ink::kPattern, port->pen.pnPat, port->pen.pnMode);
}

void AddLineToOutlines(CGrafPtr port, Point from, Point to) {
  if (port->rgnSave) {
    auto& contours = port->rgnSave->contours;
    if (contours.empty() || contours.back().empty() || !(contours.back().back() == from))
      contours.push_back({from});
    contours.back().push_back(to);
  }
  if (port->polySave) {
    Handle h = reinterpret_cast<Handle>(port->polySave);
    long n = ((*port->polySave)->polySize - 10) / 4;
    auto add = [&](Point p) {
      SetHandleSize(h, Size(offsetof(Polygon, polyPoints) + (n + 1) * sizeof(Point)));
      if (MemError() != noErr) return;
      (*port->polySave)->polyPoints[n++] = p;
      (*port->polySave)->polySize = SInt16(10 + 4 * n);
    };
    if (n == 0) add(from);
    if (n < 8000) add(to);
  }
}

void DoPoly(QDDrawOp::Verb verb, PolyHandle poly, const Pattern* pat) {
  std::vector<Point> pts = PolyPoints(poly);
  if (pts.empty()) return;
  CGrafPtr port = qd::CurrentPort();
  QDDrawOp op;
  op.kind = QDDrawOp::kPoly;
  op.verb = verb;
  op.poly = poly;
  op.rect = (*poly)->polyBBox;
  if (pat) op.pat = *pat;
  if (verb != QDDrawOp::kFrame || !port->rgnSave) qd::Notify(port, op);
  if (verb == QDDrawOp::kFrame) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      if (port->rgnSave) AddLineToOutlines(port, pts[i], pts[i + 1]);
      StrokeLine(port, pts[i], pts[i + 1]);
    }
    if (!pts.empty()) port->pen.pnLoc = pts.back();
    return;
  }
  if (!qd::Visible(port)) return;
  qd::Boxes boxes;
  qd::PolygonBoxes({pts}, qd::DrawingLimit(port), boxes);
  Region shape;
  shape.Set(boxes);
  if (Smooth(port, op)) {
    qd::DrawSmooth(port, &shape.r, PolygonPath, &pts);
    return;
  }
  Ink(port, op, &shape.r);
}

void DoRgn(QDDrawOp::Verb verb, RgnHandle rgn, const Pattern* pat) {
  if (!rgn) return;
  CGrafPtr port = qd::CurrentPort();
  QDDrawOp op;
  op.kind = QDDrawOp::kRgn;
  op.verb = verb;
  op.rgn = rgn;
  GetRegionBounds(rgn, &op.rect);
  if (pat) op.pat = *pat;
  if (verb != QDDrawOp::kFrame || !port->rgnSave) qd::Notify(port, op);
  if (verb == QDDrawOp::kFrame && port->rgnSave) {
    AddToOutline(port, &rgn->r);
    return;
  }
  if (!qd::Visible(port)) return;
  if (verb != QDDrawOp::kFrame) {
    Ink(port, op, &rgn->r);
    return;
  }
  int pw = port->pen.pnSize.h, ph = port->pen.pnSize.v;
  if (pw <= 0 || ph <= 0) return;
  Region inner;
  pixman_region32_copy(&inner.r, &rgn->r);
  qd::InsetRegion(&inner.r, pw, ph);
  Region ring;
  pixman_region32_subtract(&ring.r, &rgn->r, &inner.r);
  Ink(port, op, &ring.r);
}

}  // namespace

// ---- Lines ------------------------------------------------------------------------

void MoveTo(SInt16 h, SInt16 v) {
  qd::Log("MoveTo", h, v);
  qd::CurrentPort()->pen.pnLoc = Point{v, h};
}

void Move(SInt16 dh, SInt16 dv) {
  qd::Log("Move", dh, dv);
  Point& loc = qd::CurrentPort()->pen.pnLoc;
  loc = Point{SInt16(loc.v + dv), SInt16(loc.h + dh)};
}

void LineTo(SInt16 h, SInt16 v) {
  qd::Log("LineTo", h, v);
  CGrafPtr port = qd::CurrentPort();
  QDDrawOp op;
  op.kind = QDDrawOp::kLine;
  op.from = port->pen.pnLoc;
  op.to = Point{v, h};
  // A line that only shapes an outline draws nothing, so pictures leave it out.
  if (!port->rgnSave && !port->polySave) qd::Notify(port, op);
  AddLineToOutlines(port, op.from, op.to);
  StrokeLine(port, op.from, op.to);
  port->pen.pnLoc = op.to;
}

void Line(SInt16 dh, SInt16 dv) {
  qd::Log("Line", dh, dv);
  std::vector<std::string>* log = qd::CurrentPort()->callLog;
  qd::CurrentPort()->callLog = nullptr;  // one entry for the call
  Point loc = qd::CurrentPort()->pen.pnLoc;
  LineTo(SInt16(loc.h + dh), SInt16(loc.v + dv));
  qd::CurrentPort()->callLog = log;
}

// ---- Shapes ------------------------------------------------------------------------

void FrameRect(const Rect* r) {
  qd::Log("FrameRect", r);
  DoRect(QDDrawOp::kFrame, r, nullptr);
}
void PaintRect(const Rect* r) {
  qd::Log("PaintRect", r);
  DoRect(QDDrawOp::kPaint, r, nullptr);
}
void EraseRect(const Rect* r) {
  qd::Log("EraseRect", r);
  DoRect(QDDrawOp::kErase, r, nullptr);
}
void InvertRect(const Rect* r) {
  qd::Log("InvertRect", r);
  DoRect(QDDrawOp::kInvert, r, nullptr);
}
void FillRect(const Rect* r, const Pattern* p) {
  qd::Log("FillRect", r, p);
  if (p) DoRect(QDDrawOp::kFill, r, p);
}

void FrameOval(const Rect* r) {
  qd::Log("FrameOval", r);
  DoOval(QDDrawOp::kFrame, r, nullptr);
}
void PaintOval(const Rect* r) {
  qd::Log("PaintOval", r);
  DoOval(QDDrawOp::kPaint, r, nullptr);
}
void EraseOval(const Rect* r) {
  qd::Log("EraseOval", r);
  DoOval(QDDrawOp::kErase, r, nullptr);
}
void InvertOval(const Rect* r) {
  qd::Log("InvertOval", r);
  DoOval(QDDrawOp::kInvert, r, nullptr);
}
void FillOval(const Rect* r, const Pattern* p) {
  qd::Log("FillOval", r, p);
  if (p) DoOval(QDDrawOp::kFill, r, p);
}

void FrameRoundRect(const Rect* r, SInt16 ow, SInt16 oh) {
  qd::Log("FrameRoundRect", r, ow, oh);
  DoRRect(QDDrawOp::kFrame, r, ow, oh, nullptr);
}
void PaintRoundRect(const Rect* r, SInt16 ow, SInt16 oh) {
  qd::Log("PaintRoundRect", r, ow, oh);
  DoRRect(QDDrawOp::kPaint, r, ow, oh, nullptr);
}
void EraseRoundRect(const Rect* r, SInt16 ow, SInt16 oh) {
  qd::Log("EraseRoundRect", r, ow, oh);
  DoRRect(QDDrawOp::kErase, r, ow, oh, nullptr);
}
void InvertRoundRect(const Rect* r, SInt16 ow, SInt16 oh) {
  qd::Log("InvertRoundRect", r, ow, oh);
  DoRRect(QDDrawOp::kInvert, r, ow, oh, nullptr);
}
void FillRoundRect(const Rect* r, SInt16 ow, SInt16 oh, const Pattern* p) {
  qd::Log("FillRoundRect", r, ow, oh, p);
  if (p) DoRRect(QDDrawOp::kFill, r, ow, oh, p);
}

void FrameArc(const Rect* r, SInt16 s, SInt16 a) {
  qd::Log("FrameArc", r, s, a);
  DoArc(QDDrawOp::kFrame, r, s, a, nullptr);
}
void PaintArc(const Rect* r, SInt16 s, SInt16 a) {
  qd::Log("PaintArc", r, s, a);
  DoArc(QDDrawOp::kPaint, r, s, a, nullptr);
}
void EraseArc(const Rect* r, SInt16 s, SInt16 a) {
  qd::Log("EraseArc", r, s, a);
  DoArc(QDDrawOp::kErase, r, s, a, nullptr);
}
void InvertArc(const Rect* r, SInt16 s, SInt16 a) {
  qd::Log("InvertArc", r, s, a);
  DoArc(QDDrawOp::kInvert, r, s, a, nullptr);
}
void FillArc(const Rect* r, SInt16 s, SInt16 a, const Pattern* p) {
  qd::Log("FillArc", r, s, a, p);
  if (p) DoArc(QDDrawOp::kFill, r, s, a, p);
}

// ---- Polygons -----------------------------------------------------------------------

PolyHandle OpenPoly() {
  qd::Log("OpenPoly");
  CGrafPtr port = qd::CurrentPort();
  if (port->polySave) return nullptr;  // one polygon at a time
  Handle h = NewHandleClear(Size(offsetof(Polygon, polyPoints)));
  if (!h) return nullptr;
  auto poly = reinterpret_cast<PolyHandle>(h);
  (*poly)->polySize = 10;
  port->polySave = poly;
  return poly;
}

void ClosePoly() {
  qd::Log("ClosePoly");
  CGrafPtr port = qd::CurrentPort();
  PolyHandle poly = port->polySave;
  if (!poly) return;
  port->polySave = nullptr;
  std::vector<Point> pts = PolyPoints(poly);
  Rect bb{};
  if (!pts.empty()) {
    bb = Rect{pts[0].v, pts[0].h, pts[0].v, pts[0].h};
    for (const Point& p : pts) {
      bb.left = std::min(bb.left, p.h);
      bb.right = std::max(bb.right, p.h);
      bb.top = std::min(bb.top, p.v);
      bb.bottom = std::max(bb.bottom, p.v);
    }
  }
  (*poly)->polyBBox = bb;
}

void KillPoly(PolyHandle poly) {
  qd::Log("KillPoly");
  if (!poly) return;
  CGrafPtr port = qd::CurrentPort();
  if (port->polySave == poly) port->polySave = nullptr;
  DisposeHandle(reinterpret_cast<Handle>(poly));
}

void OffsetPoly(PolyHandle poly, SInt16 dh, SInt16 dv) {
  if (!poly || !*poly) return;
  std::vector<Point> pts = PolyPoints(poly);
  for (size_t i = 0; i < pts.size(); ++i) {
    (*poly)->polyPoints[i].h = SInt16(pts[i].h + dh);
    (*poly)->polyPoints[i].v = SInt16(pts[i].v + dv);
  }
  OffsetRect(&(*poly)->polyBBox, dh, dv);
}

void FramePoly(PolyHandle poly) {
  qd::Log("FramePoly");
  DoPoly(QDDrawOp::kFrame, poly, nullptr);
}
void PaintPoly(PolyHandle poly) {
  qd::Log("PaintPoly");
  DoPoly(QDDrawOp::kPaint, poly, nullptr);
}
void ErasePoly(PolyHandle poly) {
  qd::Log("ErasePoly");
  DoPoly(QDDrawOp::kErase, poly, nullptr);
}
void InvertPoly(PolyHandle poly) {
  qd::Log("InvertPoly");
  DoPoly(QDDrawOp::kInvert, poly, nullptr);
}
void FillPoly(PolyHandle poly, const Pattern* p) {
  qd::Log("FillPoly", p);
  if (p) DoPoly(QDDrawOp::kFill, poly, p);
}

// ---- Regions drawn and recorded ------------------------------------------------------------

void OpenRgn() {
  qd::Log("OpenRgn");
  CGrafPtr port = qd::CurrentPort();
  if (port->rgnSave) return;
  port->rgnSave = new qd::OutlineRecord;
  pixman_region32_init(&port->rgnSave->shapes);
}

void CloseRgn(RgnHandle dst) {
  qd::Log("CloseRgn");
  CGrafPtr port = qd::CurrentPort();
  qd::OutlineRecord* rec = port->rgnSave;
  if (!rec) return;
  port->rgnSave = nullptr;
  if (dst) {
    qd::Boxes boxes;
    qd::PolygonBoxes(rec->contours, kEverything, boxes);
    Region lines;
    lines.Set(boxes);
    pixman_region32_copy(&dst->r, &lines.r);
    OpaqueRgnHandle shapes;
    shapes.r = rec->shapes;
    XorRgn(dst, &shapes, dst);
  }
  pixman_region32_fini(&rec->shapes);
  delete rec;
}

void FrameRgn(RgnHandle rgn) {
  qd::Log("FrameRgn");
  DoRgn(QDDrawOp::kFrame, rgn, nullptr);
}
void PaintRgn(RgnHandle rgn) {
  qd::Log("PaintRgn");
  DoRgn(QDDrawOp::kPaint, rgn, nullptr);
}
void EraseRgn(RgnHandle rgn) {
  qd::Log("EraseRgn");
  DoRgn(QDDrawOp::kErase, rgn, nullptr);
}
void InvertRgn(RgnHandle rgn) {
  qd::Log("InvertRgn");
  DoRgn(QDDrawOp::kInvert, rgn, nullptr);
}
void FillRgn(RgnHandle rgn, const Pattern* p) {
  qd::Log("FillRgn", p);
  if (p) DoRgn(QDDrawOp::kFill, rgn, p);
}
