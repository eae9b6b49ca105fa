// Stretchy symbols assembled from glyph pieces of the piece font: two ends
// with extenders between them, or two ends and a middle with a run of
// extenders on each side. Where each piece goes is the layout's piece
// placement, which ends every run of extenders (also when a step would not
// bring it closer to its end); here the pieces are drawn there.
#include "layout/EqStretchyPieces.h"
#include "view/CEqPortDraw.h"
#include "view/ViewGeometry.h"
#include "view/draw/DrawKit.h"

namespace {

using Placement = std::vector<PiecePlace> (*)(const HRect&, double, const PieceGlyphs&);

HCharInfo& glyph_of(PieceGlyphs& g, Piece piece) {
  switch (piece) {
    case Piece::kStart: return g.start;
    case Piece::kMiddle: return g.middle;
    case Piece::kEnd: return g.end;
    case Piece::kExtender: break;
  }
  return g.extender;
}

void draw_pieces(CEqPortDraw& view, CEq* node, const StretchyRows& shape, Placement place) {
  if (node == nullptr || view.m_eqn == nullptr) return;
  CEqn& doc = *view.m_eqn;
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  eqdraw::StPortFont keepFont;
  PieceGlyphs g = eq_measure_pieces(doc, node, shape);
  for (const PiecePlace& p : place(node->m_bounds, eqdraw::view_point(doc, node), g)) {
    HCharInfo& piece = glyph_of(g, p.piece);
    piece.set_font();
    TextMode(srcOr);
    MoveTo(eqview::qd_coord(p.x), eqview::qd_coord(p.y));
    DrawChar(char(piece.m_code));
  }
}

StretchyRows two_pieces(int start, int extender, int end) {
  return StretchyRows{0, 0, Pieces::kTwo, {UInt16(start), UInt16(extender), UInt16(end), 0}};
}
StretchyRows three_pieces(int start, int middle, int end, int extender) {
  return StretchyRows{0, 0, Pieces::kThree, {UInt16(start), UInt16(middle), UInt16(end), UInt16(extender)}};
}

}  // namespace

void CEqPortDraw::eq_draw_vertical_overlap2(CEq* node, int top, int extender, int bottom) {
  draw_pieces(*this, node, two_pieces(top, extender, bottom), eq_place_vertical_overlap2);
}

void CEqPortDraw::eq_draw_vertical_overlap3(CEq* node, int top, int middle, int bottom, int extender) {
  draw_pieces(*this, node, three_pieces(top, middle, bottom, extender), eq_place_vertical_overlap3);
}

void CEqPortDraw::eq_draw_horizental_overlap2(CEq* node, int left, int extender, int right) {
  draw_pieces(*this, node, two_pieces(left, extender, right), eq_place_horizental_overlap2);
}

void CEqPortDraw::eq_draw_horizental_overlap3(CEq* node, int left, int middle, int right, int extender) {
  draw_pieces(*this, node, three_pieces(left, middle, right, extender), eq_place_horizental_overlap3);
}
