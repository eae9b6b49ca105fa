#include "layout/EqStretchyPieces.h"

#include <algorithm>

#include "layout/EqStretchy.h"

namespace {

SInt32 lo(const HCharInfo& g) { return g.m_top; }
SInt32 hi(const HCharInfo& g) { return g.m_bottom; }

// A run of extenders from `from` toward `limit`, each placed by `put` at the
// run's position and followed by a step of `step`. It stops when the room
// left is less than one more extender (or no more than one, with
// stop_at_exact_fit) or when a step would bring it no closer; it returns the
// room left and leaves `from` at the position reached.
template <typename Put>
SInt32 run(SInt32& from, SInt32 limit, SInt32 extender, double step, bool stop_at_exact_fit, Put put) {
  for (;;) {
    const SInt32 room = std::abs(limit - from);
    if (stop_at_exact_fit ? extender >= room : extender > room) return room;
    put(from);
    const SInt32 next = stretchy::trunc_px(from + step);
    if (std::abs(limit - next) >= room) return room;
    from = next;
  }
}

}  // namespace

PieceGlyphs eq_measure_pieces(const CEqn& doc, CEq* node, const StretchyRows& shape) {
  PieceGlyphs g;
  const SInt16 face = stretchy::measuring_face(doc, node);
  const float size = doc.eq_get_font_view_size(node);
  const auto measure = [&](UInt16 row) { return stretchy::measure_row(doc, row, 0, face, size); };
  const UInt16* r = shape.rows;
  if (shape.pieces == Pieces::kTwo) {
    g.start = measure(r[0]);
    g.extender = measure(r[1]);
    g.end = measure(r[2]);
  } else if (shape.pieces == Pieces::kThree) {
    g.start = measure(r[0]);
    g.middle = measure(r[1]);
    g.end = measure(r[2]);
    g.extender = measure(r[3]);
  }
  return g;
}

std::vector<PiecePlace> eq_place_vertical_overlap2(const HRect& r, double v, const PieceGlyphs& g) {
  const HCharInfo &t = g.start, &e = g.extender, &b = g.end;
  std::vector<PiecePlace> out;
  // The end piece with the smaller bearing starts at the left edge.
  const SInt32 x = r.left - std::min(t.m_lsb, b.m_lsb);
  out.push_back({Piece::kStart, x, r.top + hi(t)});
  out.push_back({Piece::kEnd, x, r.bottom + lo(b)});
  const auto extender_at = [&](SInt32 ink_top) { out.push_back({Piece::kExtender, x, ink_top + hi(e)}); };
  // From a point inside the top piece to a point inside the bottom one.
  SInt32 y = stretchy::trunc_px(r.top + hi(t) - v);
  const SInt32 limit = stretchy::trunc_px(r.bottom - stretchy::ink_height(b) + v);
  const SInt32 room = run(y, limit, stretchy::ink_height(e), stretchy::ink_height(e) - v, true, extender_at);
  extender_at(y + room - stretchy::ink_height(e));
  return out;
}

std::vector<PiecePlace> eq_place_vertical_overlap3(const HRect& r, double v, const PieceGlyphs& g) {
  const HCharInfo &t = g.start, &m = g.middle, &b = g.end, &e = g.extender;
  std::vector<PiecePlace> out;
  const SInt32 x = r.left - std::min(m.m_lsb, b.m_lsb);
  const SInt32 H = stretchy::height_of(r);
  const SInt32 hm = stretchy::ink_height(m);
  out.push_back({Piece::kStart, x, r.top + hi(t)});
  // The middle piece's ink is centred in the bounds.
  out.push_back({Piece::kMiddle, x, stretchy::trunc_px(r.top + (H + hm) * 0.5 + lo(m))});
  out.push_back({Piece::kEnd, x, r.bottom + lo(b)});
  const auto extender_at = [&](SInt32 ink_top) { out.push_back({Piece::kExtender, x, ink_top + hi(e)}); };
  const double step = hi(e) - v;

  SInt32 y = stretchy::trunc_px(r.top + hi(t) - v);
  const SInt32 tuck = hi(m) - m.m_ascent >= 2 ? hi(m) - m.m_ascent : 1;
  const SInt32 limit_above = stretchy::trunc_px(r.top + (H - hm) * 0.5 + tuck + v);
  const SInt32 room = run(y, limit_above, stretchy::ink_height(e), step, false, extender_at);
  extender_at(y + room - stretchy::ink_height(e));

  y = stretchy::trunc_px(r.top + (H - hm) * 0.5 + hm - v);
  const SInt32 limit_below = stretchy::trunc_px(r.bottom + hi(b) - b.m_ascent - stretchy::ink_height(b) + v);
  run(y, limit_below, stretchy::ink_height(e), step, false, extender_at);
  // The last one stands on the bottom piece's ink.
  out.push_back({Piece::kExtender, x, r.bottom - stretchy::ink_height(b)});
  return out;
}

namespace {

// The pen of an extender whose ink starts at x, and of one whose ink ends there.
SInt32 ink_from(const HCharInfo& e, SInt32 x) { return x - e.m_lsb; }
SInt32 ink_to(const HCharInfo& e, SInt32 x) { return x - e.m_lsb - stretchy::ink_width(e); }

// Extenders from a pen position past one piece to one inside the next, the
// last one ending at the limit.
void horizontal_run(std::vector<PiecePlace>& out, SInt32 x, SInt32 limit, SInt32 y, double v, const HCharInfo& e) {
  const auto extender_at = [&](SInt32 ink_left) { out.push_back({Piece::kExtender, ink_from(e, ink_left), y}); };
  run(x, limit, stretchy::ink_width(e), e.m_width - e.m_lsb - v, true, extender_at);
  out.push_back({Piece::kExtender, ink_to(e, limit), y});
}

}  // namespace

std::vector<PiecePlace> eq_place_horizental_overlap2(const HRect& r, double v, const PieceGlyphs& g) {
  const HCharInfo &l = g.start, &e = g.extender, &rt = g.end;
  std::vector<PiecePlace> out;
  const SInt32 y = r.bottom + lo(l);
  const SInt32 left_pen = r.left - l.m_lsb;
  const SInt32 right_pen = r.right - rt.m_lsb - stretchy::ink_width(rt);
  out.push_back({Piece::kStart, left_pen, y});
  out.push_back({Piece::kEnd, right_pen, y});
  horizontal_run(out, stretchy::trunc_px(left_pen + l.m_width - v), stretchy::trunc_px(right_pen + v), y, v, e);
  return out;
}

std::vector<PiecePlace> eq_place_horizental_overlap3(const HRect& r, double v, const PieceGlyphs& g) {
  const HCharInfo &l = g.start, &m = g.middle, &rt = g.end, &e = g.extender;
  std::vector<PiecePlace> out;
  // The piece whose ink top is lower rests on the bottom edge.
  const SInt32 y = r.bottom + lo(hi(l) <= hi(m) ? l : m);
  const SInt32 left_pen = r.left - l.m_lsb;
  const SInt32 middle_pen = r.left + stretchy::width_of(r) / 2 - stretchy::ink_width(m) / 2 - m.m_lsb;
  const SInt32 right_pen = r.right - rt.m_lsb - stretchy::ink_width(rt);
  out.push_back({Piece::kStart, left_pen, y});
  out.push_back({Piece::kMiddle, middle_pen, y});
  out.push_back({Piece::kEnd, right_pen, y});
  horizontal_run(out, stretchy::trunc_px(left_pen + l.m_width - v), stretchy::trunc_px(middle_pen + v), y, v, e);
  horizontal_run(out, stretchy::trunc_px(middle_pen + m.m_width - v), stretchy::trunc_px(right_pen + v), y, v, e);
  return out;
}
