#include "view/draw/Arrows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "layout/EqStretchy.h"
#include "platform/draw/Quickdraw.h"
#include "view/ViewGeometry.h"
#include "view/draw/DrawKit.h"

namespace eqdraw {
namespace {

// Points 0 and 4 are where the stem meets the head, 1 and 3 the barbs, 2 the
// tip.
constexpr int kJoin = 0, kTip = 2, kLastJoin = 4;

SInt32 rnd(double x) { return stretchy::round_px(x); }
SInt32 trunc(double x) { return stretchy::trunc_px(x); }

// The up and down records: the right and left ones with x and y exchanged.
stretchy::ArrowShape transposed(stretchy::ArrowShape a) {
  std::swap(a.record.width, a.record.height);
  for (GLYPH_PIECE &p : a.p) std::swap(p.x, p.y);
  return a;
}

// Pixels per design unit of a record at a point size.
float scale_of(const CEqn &doc, const stretchy::ArrowShape &a, float points) {
  return float(stretchy::arrow_scale(doc, points, a.record.value));
}

SInt32 point_count(const stretchy::ArrowShape &a) { return std::clamp<SInt32>(a.record.count, 0, kGlyphPieceCount); }

// Every head and stem reads the points 0 to 4 (joins, barbs and tip): a
// document whose records hold fewer (KVF allows 0 to 5) draws no arrow
// rather than points outside the set.
bool whole(const stretchy::ArrowShape &a) { return point_count(a) == kGlyphPieceCount; }
bool whole(const CEqn &doc) { return whole(stretchy::right_arrow(doc)) && whole(stretchy::left_arrow(doc)); }

struct XY {
  SInt32 x, y;
};

// How far a head reaches from its stem's line, at the least (pixels across
// its axis): smoothing spreads a head of a few pixels into one faint pixel,
// and the arrow reads as a bar; such a head is drawn out to this reach and
// painted in whole pixels. A head on one side of its line (a harpoon's
// barb) stands on its stem's row, and reaches a pixel further.
constexpr double kLeastHeadReach = 2;
// A pixel of a small head is painted when the head covers this many of its
// 4 x 4 sample points: thin barbs keep a pixel in every row they cross.
constexpr int kSamplesAPixel = 4, kLeastCoverage = 6;

struct Spot {
  double x, y;
};

// The convex hull of a few points, clockwise on the screen (y down), by the
// monotone chain.
std::vector<Spot> hull_of(std::vector<Spot> points) {
  std::sort(points.begin(), points.end(), [](Spot a, Spot b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  const auto turn = [](Spot o, Spot a, Spot b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Spot> hull(2 * points.size());
  size_t k = 0;
  for (size_t pass = 0; pass < 2; ++pass) {
    const size_t start = k;
    for (const Spot &p : points) {
      while (k >= start + 2 && turn(hull[k - 2], hull[k - 1], p) <= 0) --k;
      hull[k++] = p;
    }
    --k;  // the last point starts the other chain
    std::reverse(points.begin(), points.end());
  }
  hull.resize(k);
  return hull;
}

bool inside(const std::vector<Spot> &hull, double x, double y) {
  for (size_t i = 0; i < hull.size(); ++i) {
    const Spot a = hull[i], b = hull[(i + 1) % hull.size()];
    if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < 0) return false;
  }
  return hull.size() >= 3;
}

// A head's axis and its stem's line across it: the coordinate across the
// head (y for a head pointing sideways) that most of its vertices share
// (the joins and the tip of an arrow, the stem side of a harpoon).
struct HeadAxis {
  bool horizontal = true;
  SInt32 line = 0;
  SInt32 across(const XY &p) const { return horizontal ? p.y : p.x; }
  double &across(Spot &p) const { return horizontal ? p.y : p.x; }
  SInt32 reach(const std::vector<XY> &points) const {
    SInt32 r = 0;
    for (const XY &p : points) r = std::max(r, std::abs(across(p) - line));
    return r;
  }
  bool one_sided(const std::vector<XY> &points) const {
    const bool before = std::any_of(points.begin(), points.end(), [&](const XY &p) { return across(p) < line; });
    const bool after = std::any_of(points.begin(), points.end(), [&](const XY &p) { return across(p) > line; });
    return before != after;
  }
};

HeadAxis axis_of(const std::vector<XY> &points, const Rect &box) {
  HeadAxis axis;
  axis.horizontal = box.right - box.left >= box.bottom - box.top;
  long most = 0;
  for (const XY &p : points) {
    const long n =
        std::count_if(points.begin(), points.end(), [&](const XY &q) { return axis.across(q) == axis.across(p); });
    if (n > most) most = n, axis.line = axis.across(p);
  }
  return axis;
}

// Where a drawn-out head may paint: the equation's own rectangle (its
// bounds, widened to its frame), as the drawing pass has placed it. A head
// drawn out past the arrow's rectangle stays inside what a picture or a
// redraw of the equation keeps; at the equation's edge it is cut there.
HRect g_head_room;

class StHeadRoom {
 public:
  explicit StHeadRoom(const CEqn &doc) : m_saved(g_head_room) {
    const CEq *root = doc.m_root;
    if (root == nullptr) return;
    const HRect &b = root->m_bounds;
    g_head_room = {std::min(b.left, b.left + root->m_frame.left), b.top,
                   std::max(b.right, b.left + root->m_frame.right), b.bottom};
  }
  ~StHeadRoom() { g_head_room = m_saved; }
  StHeadRoom(const StHeadRoom &) = delete;
  StHeadRoom &operator=(const StHeadRoom &) = delete;

 private:
  HRect m_saved;
};

// A row of pixels of a small head, cut to the head's room.
void paint_head_row(SInt32 left, SInt32 right, SInt32 v) {
  if (v < g_head_room.top || v >= g_head_room.bottom) return;
  left = std::max(left, g_head_room.left), right = std::min(right, g_head_room.right);
  if (left >= right) return;
  const Rect r = eqview::qd_rect(left, v, right, v + 1);
  PaintRect(&r);
}

// A small head drawn out from its stem's line, filled in to the line (its
// notch, and under a harpoon's barb), painted as the whole pixels it covers
// enough of.
void paint_small_head(const std::vector<XY> &points, const HeadAxis &axis) {
  const double reach = kLeastHeadReach + (axis.one_sided(points) ? 1 : 0);
  const double stretch = reach / std::max<SInt32>(1, axis.reach(points));
  std::vector<Spot> spots;
  for (const XY &p : points) {
    Spot s{double(p.x), double(p.y)};
    axis.across(s) = axis.line + (axis.across(s) - axis.line) * stretch;
    spots.push_back(s);
    axis.across(s) = axis.line;  // its foot on the line
    spots.push_back(s);
  }
  const std::vector<Spot> hull = hull_of(spots);
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (const Spot &p : hull) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  for (SInt32 v = SInt32(std::floor(top)); v < SInt32(std::ceil(bottom)); ++v) {
    SInt32 run = -1;
    for (SInt32 h = SInt32(std::floor(left)); h <= SInt32(std::ceil(right)); ++h) {
      int covered = 0;
      for (int i = 0; i < kSamplesAPixel; ++i)
        for (int j = 0; j < kSamplesAPixel; ++j)
          covered += inside(hull, h + (i + 0.5) / kSamplesAPixel, v + (j + 0.5) / kSamplesAPixel);
      const bool in = covered >= kLeastCoverage;
      if (in && run < 0) run = h;
      if (!in && run >= 0) {
        paint_head_row(run, h, v);
        run = -1;
      }
    }
  }
}

// A head polygon through whole-pixel vertices; false when no polygon can be
// had.
bool paint_polygon(const std::vector<XY> &points) {
  PolyHandle poly = OpenPoly();
  if (poly == nullptr) return false;
  PenSize(0, 0);
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      MoveTo(eqview::qd_coord(points[i].x), eqview::qd_coord(points[i].y));
    else
      LineTo(eqview::qd_coord(points[i].x), eqview::qd_coord(points[i].y));
  }
  ClosePoly();
  const HeadAxis axis = axis_of(points, (*poly)->polyBBox);
  if (axis.reach(points) < kLeastHeadReach)
    paint_small_head(points, axis);
  else
    PaintPoly(poly);
  KillPoly(poly);
  return true;
}

// The head polygon, vertex i placed by place(i); false when no polygon can be
// had.
template <class Place>
bool paint_head(const stretchy::ArrowShape &a, Place place) {
  std::vector<XY> points;
  for (SInt32 i = 0; i < point_count(a); ++i) points.push_back(place(i));
  return paint_polygon(points);
}

bool up_head(const stretchy::ArrowShape &a, const HRect &r, float s) {
  return paint_head(a, [&](int i) {
    const GLYPH_PIECE &p = a.p[i];
    const double x = i == kLastJoin ? r.left + p.x * s - 1 : r.left + p.x * s;
    return XY{rnd(x), rnd(r.top + double(a.record.height - p.y) * s)};
  });
}
bool down_head(const stretchy::ArrowShape &a, const HRect &r, float s) {
  return paint_head(a, [&](int i) { return XY{rnd(r.left + a.p[i].x * s), rnd(r.bottom - a.p[i].y * s)}; });
}
bool right_head(const stretchy::ArrowShape &a, const HRect &r, float s) {
  return paint_head(a, [&](int i) {
    return XY{rnd(r.right + double(a.p[i].x - a.record.width) * s), rnd(r.top + a.p[i].y * s)};
  });
}
// k lifts the stem's upper junction by a pixel when the stem is thick.
bool left_head(const stretchy::ArrowShape &a, const HRect &r, float s, double t) {
  const SInt32 k = rnd(t / 2) < 1 ? rnd(t / 2) : 1;
  return paint_head(a, [&](int i) {
    const GLYPH_PIECE &p = a.p[i];
    const double x = i == kTip ? r.left + p.x * s - 1 : r.left + p.x * s;
    const double y = i == kJoin ? r.top + p.y * s - k : r.top + p.y * s;
    return XY{rnd(x), rnd(y)};
  });
}

// A vertical stem at x from y0 to y1 of thickness t: thinner than a pixel,
// a one-pixel pen with its true width announced to pictures.
void vertical_stem(double t, SInt32 thinX, SInt32 thinY0, SInt32 thinY1, SInt32 x, SInt32 y0, SInt32 y1) {
  if (t < 1) {
    SetPenRatio(t);
    PenSize(1, 1);
    MoveTo(eqview::qd_coord(thinX), eqview::qd_coord(thinY0));
    LineTo(eqview::qd_coord(thinX), eqview::qd_coord(thinY1));
    SetPenRatio(1);
    return;
  }
  PenSize(eqview::qd_coord(rnd(t)), 1);
  MoveTo(eqview::qd_coord(x), eqview::qd_coord(y0));
  LineTo(eqview::qd_coord(x), eqview::qd_coord(y1));
}

// A horizontal stem from x0 to x1 at the height of the right record's tip.
void horizontal_stem(double t, double tipY, SInt32 x0, SInt32 x1) {
  if (t < 1) {
    SetPenRatio(t);
    PenSize(1, 1);
    const SInt32 y = rnd(tipY);
    MoveTo(eqview::qd_coord(x0), eqview::qd_coord(y));
    LineTo(eqview::qd_coord(x1), eqview::qd_coord(y));
    SetPenRatio(1);
    return;
  }
  PenSize(1, eqview::qd_coord(rnd(t)));
  const SInt32 y = rnd(tipY - t / 2);
  MoveTo(eqview::qd_coord(x0), eqview::qd_coord(y));
  LineTo(eqview::qd_coord(x1), eqview::qd_coord(y));
}

void draw_up(const stretchy::ArrowShape &up, const HRect &r, float s) {
  const GLYPH_PIECE *p = up.p;
  const double t = std::abs(p[point_count(up) - 1].x * s - p[kJoin].x * s);
  if (!up_head(up, r, s)) return;
  vertical_stem(t, rnd(r.left + p[kTip].x * s), rnd(r.top + double(up.record.height - p[kJoin].y - 1) * s), r.bottom,
                rnd(r.left + p[kJoin].x * s), trunc(r.top + 0.75 * std::abs(p[kJoin].y - p[kTip].y) * s), r.bottom);
}

void draw_down(const stretchy::ArrowShape &dn, const HRect &r, float s) {
  const GLYPH_PIECE *p = dn.p;
  const double t = std::abs(p[kJoin].x * s - p[point_count(dn) - 1].x * s);
  if (!down_head(dn, r, s)) return;
  vertical_stem(t, rnd(r.left + p[kTip].x * s), r.top, rnd(r.bottom - (p[kJoin].y + 1) * s),
                rnd(r.left + p[kLastJoin].x * s), r.top, trunc(r.bottom - 0.75 * std::abs(p[kTip].y - p[kJoin].y) * s));
}

void draw_up_down(const stretchy::ArrowShape &up, const stretchy::ArrowShape &dn, const HRect &r, float s) {
  const GLYPH_PIECE *u = up.p, *d = dn.p;
  const double t = std::abs(u[point_count(up) - 1].x * s - u[kJoin].x * s);
  if (!up_head(up, r, s) || !down_head(dn, r, s)) return;
  vertical_stem(t, rnd(r.left + u[kTip].x * s), rnd(r.top + double(up.record.height - u[kJoin].y - 1) * s),
                rnd(r.bottom - (d[kJoin].y + 1) * s), rnd(r.left + u[kJoin].x * s),
                trunc(r.top + 0.75 * std::abs(u[kJoin].y - u[kTip].y) * s),
                trunc(r.bottom - 0.75 * std::abs(d[kTip].y - d[kJoin].y) * s));
}

// Where a right stem starts: two thirds of the way from the tip back to the
// junction.
SInt32 right_stem_start(const stretchy::ArrowShape &rt, const HRect &r, float s) {
  return rnd(r.right + (rt.p[kJoin].x - rt.p[kTip].x) * s * 2 / 3);
}
double right_thickness(const stretchy::ArrowShape &rt, float s) {
  return rt.p[point_count(rt) - 1].y * s - rt.p[kJoin].y * s;
}

void draw_right(const stretchy::ArrowShape &rt, const HRect &r, float s) {
  const double t = right_thickness(rt, s);
  if (!right_head(rt, r, s)) return;
  horizontal_stem(t, r.top + rt.p[kTip].y * s, right_stem_start(rt, r, s), r.left);
}

void draw_left(const stretchy::ArrowShape &lf, const stretchy::ArrowShape &rt, const HRect &r, float s) {
  const double t = lf.p[kJoin].y * s - lf.p[point_count(lf) - 1].y * s;
  if (!left_head(lf, r, s, t)) return;
  // The stem stands at the right record's tip height, like the right arrow's.
  horizontal_stem(t, r.top + rt.p[kTip].y * s, rnd(r.left + (lf.p[kJoin].x - lf.p[kTip].x) * s * 2 / 3), r.right - 1);
}

void draw_left_right(const stretchy::ArrowShape &lf, const stretchy::ArrowShape &rt, const HRect &r, float s) {
  const double t = right_thickness(rt, s);
  if (!right_head(rt, r, s) || !left_head(lf, r, s, t)) return;
  horizontal_stem(t, r.top + rt.p[kTip].y * s, right_stem_start(rt, r, s),
                  trunc(r.left + (lf.p[kJoin].x - lf.p[kTip].x) * s * 2 / 3));
}

// ---- Harpoons and pairs ----

struct Vertex {
  double x, y;
};

// A head polygon through vertices rounded half away from zero.
bool paint_vertices(std::initializer_list<Vertex> vertices) {
  std::vector<XY> points;
  for (const Vertex &v : vertices) points.push_back({rnd(v.x), rnd(v.y)});
  return paint_polygon(points);
}

// A stem of thickness t from x0 to x1 at row y (the pen hangs below y).
void stem(double t, SInt32 x0, SInt32 x1, SInt32 y) {
  if (t < 1) SetPenRatio(t);
  PenSize(1, t < 1 ? 1 : eqview::qd_coord(rnd(t)));
  MoveTo(eqview::qd_coord(x0), eqview::qd_coord(y));
  LineTo(eqview::qd_coord(x1), eqview::qd_coord(y));
  if (t < 1) SetPenRatio(1);
}

// The 0-or-1 pixel nudge of a stem of thickness t.
SInt32 nudge_of(double t) { return rnd(t / 2) < 1 ? rnd(t / 2) : 1; }

// Positions of a right-pointing head anchored at X and a left-pointing one
// anchored at X with vertical origin O.
struct RightHead {
  const stretchy::ArrowShape &a;
  double X, T, s;
  double x(int i) const { return X + double(a.p[i].x - a.record.width) * s; }
  double y(int i) const { return T + a.p[i].y * s; }
  SInt32 stem_start(bool rounded) const {
    const double x0 = X + (a.p[kJoin].x - a.p[kTip].x) * s * 2 / 3;
    return rounded ? rnd(x0) : trunc(x0);
  }
};
struct LeftHead {
  const stretchy::ArrowShape &a;
  double X, O, s;
  double x(int i) const { return X + a.p[i].x * s; }
  double y(int i) const { return O + a.p[i].y * s; }
  SInt32 stem_start() const { return rnd(X + (a.p[kJoin].x - a.p[kTip].x) * s * 2 / 3); }
};

// Stem thicknesses of the two records.
double thickness_right(const stretchy::ArrowShape &rt, double s) {
  return rt.p[point_count(rt) - 1].y * s - rt.p[kJoin].y * s;
}
double thickness_left(const stretchy::ArrowShape &lf, double s) {
  return lf.p[kJoin].y * s - lf.p[point_count(lf) - 1].y * s;
}

void harpoon(const stretchy::ArrowShape &rt, const stretchy::ArrowShape &lf, HarpoonKind kind, const HRect &r,
             double s) {
  if (kind == HarpoonKind::kLeftUp || kind == HarpoonKind::kLeftDown) {
    const double t = thickness_left(lf, s);
    const bool up = kind == HarpoonKind::kLeftUp;
    const LeftHead h{lf, double(r.left), up ? double(r.top) : double(r.top - rnd(lf.record.height * s / 2)), s};
    const bool painted =
        up ? paint_vertices({{h.x(0), h.y(0)}, {h.x(2) - 1, h.y(0)}, {h.x(3), h.y(3)}, {h.x(4), h.y(4) + nudge_of(t)}})
           : paint_vertices({{h.x(0), h.y(0)}, {h.x(1), h.y(1)}, {h.x(2) - 1, h.y(2)}, {h.x(4), h.y(2)}});
    if (!painted) return;
    const SInt32 y = up ? (t < 1 ? rnd(h.y(0)) - 1 : rnd(h.y(0) - rnd(t))) : rnd(h.y(2));
    stem(t, h.stem_start(), r.right - 1, y);
    return;
  }
  const double t = thickness_right(rt, s);
  if (kind == HarpoonKind::kRightUp) {
    const RightHead h{rt, double(r.right), double(r.top), s};
    if (!paint_vertices({{h.x(0), h.y(4)}, {h.x(0), h.y(0)}, {h.x(1), h.y(1)}, {h.x(2), h.y(4)}, {h.x(0), h.y(4)}}))
      return;
    stem(t, h.stem_start(true), r.left, t < 1 ? rnd(h.y(4)) - 1 : rnd(h.y(4)) - rnd(t));
    return;
  }
  // Its tip is the node's top-right corner, whatever the record's tip.
  const RightHead h{rt, double(r.right), double(r.top - rnd(rt.record.height * s / 2)), s};
  if (!paint_vertices({{double(r.right), double(r.top)}, {h.x(3), h.y(3)}, {h.x(4), h.y(4)}, {h.x(4), double(r.top)}}))
    return;
  stem(t, h.stem_start(true), r.left, r.top);
}

}  // namespace

void draw_harpoon(const CEqn &doc, HarpoonKind kind, const HRect &r, float points) {
  if (!whole(doc)) return;
  const StHeadRoom room(doc);
  const stretchy::ArrowShape right = stretchy::right_arrow(doc);
  const stretchy::ArrowShape left = stretchy::left_arrow(doc);
  const bool leftward = kind == HarpoonKind::kLeftUp || kind == HarpoonKind::kLeftDown;
  harpoon(right, left, kind, r, scale_of(doc, leftward ? left : right, points));
}

void draw_pair(const CEqn &doc, PairKind kind, bool shortRight, bool shortLeft, const HRect &r, float points) {
  if (!whole(doc)) return;
  const StHeadRoom room(doc);
  const stretchy::ArrowShape rt = stretchy::right_arrow(doc);
  const stretchy::ArrowShape lf = stretchy::left_arrow(doc);
  const double s = scale_of(doc, rt, points);
  const double tR = thickness_right(rt, s), tL = thickness_left(lf, s);
  const SInt32 k = nudge_of(tR);
  // A short member is pulled in at its head end and stops short of the far
  // edge.
  const double pullR = rt.record.width * 1.25 * s, pullL = lf.record.width * 1.25 * s;
  const double xRight = shortRight ? r.right - pullR * 0.8 : r.right;
  const double xLeft = shortLeft ? r.left + pullL * 0.8 : r.left;
  const RightHead top{rt, shortRight ? double(r.right - rnd(pullR * 0.8)) : double(r.right), double(r.top), s};
  const LeftHead bottom{lf, shortLeft ? double(r.left + rnd(pullL * 0.8)) : double(r.left),
                        double(rnd(r.bottom - lf.p[1].y * s)), s};
  const SInt32 endRight = shortRight ? rnd(r.left + pullR * 1.2) : r.left;
  const SInt32 endLeft = shortLeft ? trunc(r.right - 1 - pullL * 1.2) : r.right - 1;
  const RightHead topStem{rt, xRight, double(r.top), s};
  const LeftHead bottomStem{lf, xLeft, bottom.O, s};
  if (kind == PairKind::kArrows) {
    const RightHead &h = top;
    if (!paint_vertices(
            {{h.x(0), h.y(0)}, {h.x(1), h.y(1)}, {h.x(2), h.y(2)}, {h.x(3) - k, h.y(3)}, {h.x(4), h.y(4) - k}}))
      return;
    const double tipY = r.top + rt.p[kTip].y * s;
    stem(tR, topStem.stem_start(true), endRight, tR < 1 ? rnd(tipY - 0.5) : rnd(tipY - rnd(tR) / 2.0));
    const LeftHead &b = bottom;
    if (!paint_vertices(
            {{b.x(0), b.y(0) - k}, {b.x(1) + k, b.y(1)}, {b.x(2) - 1, b.y(2)}, {b.x(3), b.y(3)}, {b.x(4), b.y(4) + k}}))
      return;
    const double bottomTipY = b.O + lf.p[kTip].y * s;
    stem(tL, bottomStem.stem_start(), endLeft, tL < 1 ? rnd(bottomTipY) : rnd(bottomTipY - tL / 2));
    return;
  }
  // Harpoons: the top barb up, the bottom barb down; 48 has a short right
  // member, 49 a short left one, 50 none.
  const RightHead &h = top;
  const LeftHead &b = bottom;
  const double eR = r.top + rt.p[kLastJoin].y * s, eL = b.O + lf.p[kLastJoin].y * s;
  const double y0 = r.top + rt.p[kJoin].y * s;
  const bool both = !shortRight && !shortLeft;
  const double topStart = both ? std::min(y0 + k, eR) : shortLeft ? y0 + 1 : y0;
  if (!paint_vertices({{h.x(0), topStart}, {h.x(1) - (both ? 1 : 0), h.y(1)}, {h.x(2), eR}, {h.x(0), eR}})) return;
  stem(tR, topStem.stem_start(false), endRight, tR < 1 ? rnd(eR - 0.5) : rnd(eR - rnd(tR)));
  const bool like48 = !shortLeft;
  const double barbY = like48 ? std::max(b.y(0) - k, eL) : b.y(0) - k;
  if (!paint_vertices({{b.x(0), eL}, {b.x(0), barbY}, {b.x(1) + (like48 ? 1 : k), b.y(1)}, {b.x(2), eL}})) return;
  stem(shortRight ? tR : tL, bottomStem.stem_start(), endLeft, rnd(eL));
}

void draw_arrow(const CEqn &doc, ArrowKind kind, const HRect &r, float points) {
  if (!whole(doc)) return;
  const StHeadRoom room(doc);
  const stretchy::ArrowShape right = stretchy::right_arrow(doc);
  const stretchy::ArrowShape left = stretchy::left_arrow(doc);
  switch (kind) {
    case ArrowKind::kUp: {
      const stretchy::ArrowShape up = transposed(right);
      draw_up(up, r, scale_of(doc, up, points));
      break;
    }
    case ArrowKind::kDown: {
      const stretchy::ArrowShape down = transposed(left);
      draw_down(down, r, scale_of(doc, down, points));
      break;
    }
    case ArrowKind::kUpDown: {
      const stretchy::ArrowShape up = transposed(right);
      draw_up_down(up, transposed(left), r, scale_of(doc, up, points));
      break;
    }
    case ArrowKind::kLeft:
      draw_left(left, right, r, scale_of(doc, left, points));
      break;
    case ArrowKind::kRight:
      draw_right(right, r, scale_of(doc, right, points));
      break;
    case ArrowKind::kLeftRight:
      draw_left_right(left, right, r, scale_of(doc, left, points));
      break;
  }
}

// ---- Bent arrows ----

namespace {

// The up record holds its head tip down and the down record tip up (the
// straight arrows turn them round as they place each point); a bent arrow
// places its head's points as they stand, so the record is turned first.
stretchy::ArrowShape turned(stretchy::ArrowShape a) {
  for (GLYPH_PIECE &p : a.p) p.y = a.record.height - p.y;
  return a;
}

// One bent arrow in r: its head record (already turned), scale and shaft.
struct BentArrow {
  const stretchy::ArrowShape &a;
  const HRect &r;
  double s;
  bool up;
  double sw;  // the shaft's width
  bool thin;  // thinner than a pixel: a one-pixel pen, its true width announced
  double e;   // how far the shaft's run along the edge stands in from it

  BentArrow(const stretchy::ArrowShape &head, const HRect &bounds, float scale, bool pointsUp)
      : a(head), r(bounds), s(scale), up(pointsUp) {
    sw = std::abs(a.p[point_count(a) - 1].x - a.p[kJoin].x) * s;
    thin = sw < 1;
    e = thin ? 1 : sw;
  }

  // Up heads hang from the top edge, down heads stand on the bottom edge.
  double head_x(int i, bool right) const {
    return right ? r.right - double(a.record.width - a.p[i].x) * s : r.left + a.p[i].x * s;
  }
  double head_y(int i) const { return up ? r.top + a.p[i].y * s : r.bottom - a.record.height * s + a.p[i].y * s; }
  bool paint(bool right) const {
    return paint_head(a, [&](int i) { return XY{rnd(head_x(i, right)), rnd(head_y(i))}; });
  }

  // The shaft stands on the tip; a thin one at the tip's own column, save
  // the left up shaft, which is centred on it either way.
  SInt32 shaft_x(bool right) const {
    const double tip = head_x(kTip, right);
    return rnd(thin && (right || !up) ? tip : tip - sw / 2);
  }
  // The shaft starts inside the head, two thirds of the head's stem depth
  // in from the head box's top, and runs to the edge the arrow bends along.
  SInt32 head_end() const {
    const SInt32 k = rnd(2 * std::abs(a.p[kJoin].y - a.p[kTip].y) * s / 3);
    return up ? r.top + k : trunc(r.bottom - a.record.height * s + k - (thin ? 0 : sw - 1));
  }
  SInt32 edge() const { return up ? trunc(r.bottom - e) : r.top; }

  void shaft(SInt32 x, SInt32 xEnd) const {
    if (thin) SetPenRatio(sw);
    const SInt16 pen = thin ? 1 : eqview::qd_coord(trunc(sw));
    PenSize(pen, pen);
    MoveTo(eqview::qd_coord(x), eqview::qd_coord(head_end()));
    LineTo(eqview::qd_coord(x), eqview::qd_coord(edge()));
    LineTo(eqview::qd_coord(xEnd), eqview::qd_coord(edge()));
    if (thin) SetPenRatio(1);
  }
};

void draw_bent(const BentArrow &b, bool right, bool left) {
  if (right && !b.paint(true)) return;
  if (left && !b.paint(false)) return;
  // Alone, a shaft runs to the far edge; of two, each runs to the middle.
  const SInt32 middle = (b.r.left + b.r.right) / 2;
  if (right) b.shaft(b.shaft_x(true), left ? middle - 1 : b.r.left);
  if (left) b.shaft(b.shaft_x(false), right ? trunc(b.thin ? middle + 1 : middle - b.sw + 1) : trunc(b.r.right - b.e));
}

}  // namespace

void draw_arrow(const CEqn &doc, BentArrowKind kind, const HRect &r, float points) {
  if (!whole(doc)) return;
  const StHeadRoom room(doc);
  const bool up = kind == BentArrowKind::kRightUp || kind == BentArrowKind::kLeftUp || kind == BentArrowKind::kBothUp;
  const stretchy::ArrowShape head =
      turned(up ? transposed(stretchy::right_arrow(doc)) : transposed(stretchy::left_arrow(doc)));
  const BentArrow b(head, r, scale_of(doc, head, points), up);
  const bool right = kind != BentArrowKind::kLeftUp && kind != BentArrowKind::kLeftDown;
  const bool left = kind != BentArrowKind::kRightUp && kind != BentArrowKind::kRightDown;
  draw_bent(b, right, left);
}

}  // namespace eqdraw
