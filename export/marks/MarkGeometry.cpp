/*
 * Computes the shapes, inks and glyph placements that recorded marks stand for. Lines, frames and
 * arcs each have their own function and need only the mark's numbers. Text goes in steps:
 * mark_text_run resolves font, scale and pen positions, mark_characters splits the bytes, and
 * mark_glyphs joins both into one matrix for each strike. Its results are valid only for a run
 * that mark_text_run accepted.
 */
#include "export/marks/MarkGeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/fonts/QuickDrawText.h"

namespace {

// Twice the signed area of the triangle o, a, b; zero when the three lie on one line. Hull drops
// the middle point at zero or below, so collinear and repeated points go too.
double Cross(const MarkPoint& o, const MarkPoint& a, const MarkPoint& b) {
  return (a.h - o.h) * (b.v - o.v) - (a.v - o.v) * (b.h - o.h);
}

// The convex hull of the points (monotone chain), in path order.
std::vector<MarkPoint> Hull(std::vector<MarkPoint> pts) {
  std::sort(pts.begin(), pts.end(),
            [](const MarkPoint& a, const MarkPoint& b) { return a.h < b.h || (a.h == b.h && a.v < b.v); });
  std::vector<MarkPoint> hull(2 * pts.size());
  size_t k = 0;
  for (const MarkPoint& p : pts) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // The second chain walks back from the last but one point. The bound lower keeps it from popping
  // points that belong to the finished first chain.
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The walk back ends on the starting point, which is then in the list twice; the copy is cut
  // off.
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

}  // namespace

bool mark_line_band(const Mark& mark) {
  // The mask folds the pattern modes onto the source modes: patCopy, 8, becomes 0 and patOr, 9,
  // becomes 1.
  const SInt16 mode = mark.mode & 7;  // 0 copy, 1 or, in either family (src or pat)
  return mark.smooth && mark.solid() && (mode == 0 || mode == 1);
}

std::vector<MarkPoint> mark_line_outline(Point from, Point to, Point pen, bool band) {
  const double pw = pen.h, ph = pen.v;
  if (band && from.h != to.h && from.v != to.v) {
    // The smooth line's band, as the library outlines it.
    if (std::abs(to.h - from.h) >= std::abs(to.v - from.v)) {
      // With the left end first, the pen's width is added at the right end only. In (h, v), a line
      // from (0,0) to (10,4) with a 1 by 1 pen gives (0,0), (11,4), (11,5), (0,1).
      if (from.h > to.h) std::swap(from, to);
      return {{double(from.h), double(from.v)}, {to.h + pw, double(to.v)}, {to.h + pw, to.v + ph}, {double(from.h), from.v + ph}};
    }
    if (from.v > to.v) std::swap(from, to);
    return {{double(from.h), double(from.v)}, {from.h + pw, double(from.v)}, {to.h + pw, to.v + ph}, {double(to.h), to.v + ph}};
  }
  // The pen rectangle's corners at both ends; their hull is the swept area. Horizontal and
  // vertical lines come here even with band set and give a plain rectangle.
  std::vector<MarkPoint> corners;
  for (const Point& p : {from, to})
    for (double dx : {0.0, pw})
      for (double dy : {0.0, ph}) corners.push_back({p.h + dx, p.v + dy});
  return Hull(corners);
}

std::optional<MarkBox> mark_frame_hole(const MarkBox& shape, Point pen) {
  MarkBox hole{shape.left + pen.h, shape.top + pen.v, shape.right - pen.h, shape.bottom - pen.v};
  if (hole.right <= hole.left || hole.bottom <= hole.top) return std::nullopt;
  if (shape.ow > 0 && shape.oh > 0) {
    // Each side loses one pen width, so a corner's oval loses two: a shape 40 wide with ow 10 and
    // a pen of 2 leaves a hole 36 wide with ow 6. An oval is refitted to the hole instead, so that
    // it keeps no straight edges.
    const bool oval = shape.ow >= shape.right - shape.left && shape.oh >= shape.bottom - shape.top;
    hole.ow = oval ? hole.right - hole.left : std::max(0.0, shape.ow - 2 * pen.h);
    hole.oh = oval ? hole.bottom - hole.top : std::max(0.0, shape.oh - 2 * pen.v);
  }
  return hole;
}

std::optional<MarkArc> mark_arc(const Mark& mark) {
  const Rect& r = mark.rect;
  if (r.right <= r.left || r.bottom <= r.top || mark.b == 0) return std::nullopt;
  // A negative angle runs counter-clockwise from the start: the same wedge
  // as its positive span from its other end.
  const int arc = std::clamp<int>(mark.b, -360, 360);
  // A start of 30 with an angle of -90 becomes start -60, sweep 90. The start is not brought back
  // into 0 to 360, so callers must accept negative values.
  return MarkArc{(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, (r.right - r.left) / 2.0,
                 (r.bottom - r.top) / 2.0, arc < 0 ? mark.a + arc : mark.a, std::abs(arc)};
}

namespace {

MarkInk Solid(const RGBColor& c) {
  MarkInk ink;
  ink.kind = MarkInk::kSolid;
  ink.colour = c;
  return ink;
}

MarkInk Patterned(const Mark& mark, const RGBColor& on, const RGBColor& off, bool offPainted) {
  MarkInk ink;
  ink.kind = MarkInk::kPattern;
  ink.on = on;
  ink.off = off;
  ink.off_painted = offPainted;
  const bool inverse = (mark.mode & 4) != 0;
  for (size_t i = 0; i < 8; ++i) ink.rows[i] = inverse ? UInt8(~mark.pattern.pat[i]) : mark.pattern.pat[i];
  return ink;
}

}  // namespace

MarkInk mark_ink(const Mark& mark) {
  if (mark.verb == QDDrawOp::kInvert) return {};
  const SInt16 mode = mark.mode & 7;
  const bool inverse = (mode & 4) != 0;
  switch (mode & 3) {
    case 2: return {};  // xor: only ever used to show and hide marks on screen
    case 3:             // bic: the pattern's ink clears to the background
      if (mark.solid() != inverse) return Solid(mark.back);
      return Patterned(mark, inverse ? mark.fore : mark.back, mark.fore, false);
    default: break;
  }
  // In or mode the off bits leave what lies beneath. An erase covers its whole shape, so it never
  // counts as or mode.
  const bool orMode = (mode & 3) == 1 && mark.verb != QDDrawOp::kErase;
  bool allInk = mark.solid();
  bool noInk = std::all_of(std::begin(mark.pattern.pat), std::end(mark.pattern.pat), [](UInt8 r) { return r == 0; });
  // Inversion makes a full pattern empty and an empty one full; a full pattern in inverted copy
  // mode therefore paints the background colour.
  if (inverse) std::swap(allInk, noInk);
  if (allInk) return Solid(mark.fore);
  if (noInk) return orMode ? MarkInk{} : Solid(mark.back);
  return Patterned(mark, inverse ? mark.back : mark.fore, inverse ? mark.fore : mark.back, !orMode);
}

bool mark_text_run(const Mark& mark, MarkTextRun& run) {
  if (mark.text.empty() || mark.advances.size() != mark.text.size()) return false;
  const TextState state{mark.font, SInt16(mark.face), kTextModeSrcOr, mark.size};
  run.font = ResolvePortFont(state, &run.synthetic);
  if (run.font == kInvalidFont) return false;
  const int size = mark.size > 0 ? mark.size : kDefaultTextSize;
  run.sx = mark_glyph_size64(size, mark.numer.h, mark.denom.h);
  run.sy = mark_glyph_size64(size, mark.numer.v, mark.denom.v);
  // A scale that is not positive came back as 0 from mark_glyph_size64, so this one test catches
  // it along with sizes too large.
  if (run.sx <= 0 || run.sy <= 0 || run.sx > kMarkLargestSize64 || run.sy > kMarkLargestSize64) return false;
  run.at.resize(mark.text.size());
  long long x = 0;
  for (size_t i = 0; i < run.at.size(); ++i) {
    // Advances are 16.16 fixed point. The running sum stays exact and only each position is
    // rounded, so errors do not add up: advances of 5.4 put the glyphs at 0, 5, 11 and 16, where
    // rounding each advance would give 0, 5, 10 and 15.
    run.at[i] = mark.from.h + double((x + 0x8000) >> 16);
    x += mark.advances[i];
  }
  run.width = double((x + 0x8000) >> 16);
  return true;
}

void mark_cubic_outline(std::vector<GlyphPathOp>& path) {
  double x0 = 0, y0 = 0;  // the current point
  for (GlyphPathOp& op : path) {
    if (op.kind == GlyphPathOp::kQuad) {
      const double cx = op.x[0], cy = op.y[0], ex = op.x[1], ey = op.y[1];
      // Each cubic control point lies two thirds of the way from an end to the quadratic's control
      // point: (0,0), (3,3), (6,0) gets the controls (2,2) and (4,2).
      op = {GlyphPathOp::kCubic,
            {x0 + 2 * (cx - x0) / 3, ex + 2 * (cx - ex) / 3, ex},
            {y0 + 2 * (cy - y0) / 3, ey + 2 * (cy - ey) / 3, ey}};
    }
    // A piece converted just above is already a cubic here, so its end is read from entry 2. The
    // next quadratic depends on this point being current.
    const int end = op.kind == GlyphPathOp::kCubic ? 2 : 0;
    if (op.kind != GlyphPathOp::kClose) x0 = op.x[end], y0 = op.y[end];
  }
}

std::vector<MarkCharacter> mark_characters(const Mark& mark, const MarkTextRun& run) {
  std::vector<MarkCharacter> characters;
  const auto* bytes = reinterpret_cast<const UInt8*>(mark.text.data());
  for (size_t i = 0; i < run.at.size();) {
    const FMCharacter drawn = FMGetCharacter(run.font, bytes + i, run.at.size() - i);
    characters.push_back({i, drawn});
    // Stepping by at least one byte keeps the loop moving if a character reports length 0.
    i += std::max<size_t>(drawn.length, 1);
  }
  return characters;
}

std::vector<MarkGlyph> mark_glyphs(const Mark& mark, const MarkTextRun& run, double emUnits) {
  // At 12 pixels sx is 768, so with 1000 units to the em kx is 0.012. One emUnits serves the whole
  // run, even where c.drawn.font differs from run.font, and it must not be zero.
  const double kx = run.sx / 64.0 / emUnits, ky = run.sy / 64.0 / emUnits;
  const double shear = (run.synthetic & kFMStyleItalic) ? kMarkSlant * ky : 0;
  // The layer's synthetic bold widens each glyph by a pixel: two copies half a pixel either side.
  const std::vector<double> copies =
      (run.synthetic & kFMStyleBold) ? std::vector<double>{-0.5, 0.5} : std::vector<double>{0};
  std::vector<MarkGlyph> glyphs;
  for (const MarkCharacter& c : mark_characters(mark, run))
    for (double dx : copies) glyphs.push_back({c.drawn.font, c.drawn.glyph, kx, shear, -ky, run.at[c.at] + dx, double(mark.from.v), c.at});
  return glyphs;
}
