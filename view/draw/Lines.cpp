// Stretchy symbols made of strokes: the slash, backslash and cross that
// strike through a box, single, double and triple lines, the six single
// arrows and the six bent ones, whose heads are painted from the document's
// arrow records.
#include "layout/EqStretchy.h"
#include "view/CEqPortDraw.h"
#include "view/ViewGeometry.h"
#include "view/draw/Arrows.h"
#include "view/draw/DrawKit.h"
#include "view/draw/StretchyForms.h"

namespace {

// The frame of every stroke drawer: kind check, the node's colour, the
// backdrop of a bold node (whose pen mode the strokes keep), the strokes.
template <class Strokes>
void draw_strokes(CEqPortDraw& view, CEq* node, std::initializer_list<SInt32> kinds, Strokes strokes) {
  if (view.m_eqn == nullptr || node == nullptr) return;
  bool accepted = false;
  for (SInt32 k : kinds) accepted |= eqdraw::is_variable(node, k);
  if (!accepted) return;
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  eqdraw::bold_highlight_if_wanted(*view.m_eqn, node);
  strokes(node->m_bounds);
}

// The pen of the slashes: the node's value, rounded. Its square hangs right
// of and below the path, so the strokes end a pen short of the right and
// bottom edges.
float slash_pen(const CEq* node) {
  const float p = float(UInt32(node->m_value));
  const SInt16 pen = eqview::qd_coord(stretchy::round_px(p));
  PenSize(pen, pen);
  return p;
}

// A pen width read from the node: its value, 1 below 2.
SInt32 line_width(const CEq* node) { return UInt32(node->m_value) < 2 ? 1 : node->m_value; }

// A stroke down the rows top to bottom (exclusive) at x, and one along the
// columns left to right (exclusive) at y: the pen hangs below and right of
// the path, so the path ends one pixel short of the edge it fills up to.
void down(SInt32 x, SInt32 top, SInt32 bottom) { eqview::segment(x, top, x, bottom - 1); }
void across(SInt32 y, SInt32 left, SInt32 right) { eqview::segment(left, y, right - 1, y); }

void vertical_pair(const HRect& b, SInt32 w) {
  PenSize(eqview::qd_coord(w), 1);
  down(b.left, b.top, b.bottom);
  down(b.right - w, b.top, b.bottom);
}

void horizontal_pair(const HRect& b, SInt32 w) {
  PenSize(1, eqview::qd_coord(w));
  across(b.top, b.left, b.right);
  across(b.bottom - w, b.left, b.right);
}

// The frame of the arrow drawers: kind check and the node's colour; arrows
// read no face and paint no backdrop.
template <class Shape>
void arrow(CEqPortDraw& view, CEq* node, SInt32 kind, Shape shape) {
  if (view.m_eqn == nullptr || !eqdraw::is_variable(node, kind)) return;
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  draw_arrow(*view.m_eqn, shape, node->m_bounds, view.m_eqn->eq_get_font_size(node));
}

}  // namespace

void CEqPortDraw::eq_draw_variable_slash(CEq* node) {
  draw_strokes(*this, node, {EQVARIABLE_SLASH}, [&](const HRect& b) {
    const float p = slash_pen(node);
    eqview::segment(stretchy::trunc_px(b.right - p), b.top, b.left, stretchy::trunc_px(b.bottom - p));
  });
}

void CEqPortDraw::eq_draw_variable_backslash(CEq* node) {
  draw_strokes(*this, node, {EQVARIABLE_BACKSLASH}, [&](const HRect& b) {
    const float p = slash_pen(node);
    eqview::segment(b.left, b.top, stretchy::trunc_px(b.right - p), stretchy::trunc_px(b.bottom - p));
  });
}

void CEqPortDraw::eq_draw_variable_cross(CEq* node) {
  draw_strokes(*this, node, {EQVARIABLE_CROSS}, [&](const HRect& b) {
    const float p = slash_pen(node);
    eqview::segment(stretchy::trunc_px(b.right - p), b.top, b.left, stretchy::trunc_px(b.bottom - p));
    eqview::segment(b.left, b.top, stretchy::trunc_px(b.right - p), stretchy::trunc_px(b.bottom - p));
  });
}

// Kinds 22 (vertical) and 23 (horizontal): a stroke as wide (or as high) as
// the node. The table sends kind 59 here too, which is not drawn.
void CEqPortDraw::eq_draw_variable_line(CEq* node) {
  draw_strokes(*this, node, {EQVARIABLE_LINE, EQVARIABLE_LINE2}, [&](const HRect& b) {
    const SInt32 r = std::max(b.right, b.left + 1), bottom = std::max(b.bottom, b.top + 1);
    if (node->m_subtype == EQVARIABLE_LINE) {
      PenSize(eqview::qd_coord(std::max<SInt32>(r - b.left, 1)), 1);
      down(b.left, b.top, bottom);
    } else {
      PenSize(1, eqview::qd_coord(std::max<SInt32>(bottom - b.top, 1)));
      across(b.top, b.left, r);
    }
  });
}

void CEqPortDraw::eq_draw_variable_vertical_double_line(CEq* node) {
  draw_strokes(*this, node, {EQVARIABLE_VERTICAL_DOUBLE_LINE},
               [&](const HRect& b) { vertical_pair(b, line_width(node)); });
}

void CEqPortDraw::eq_draw_variable_horizontal_double_line(CEq* node) {
  draw_strokes(*this, node, {EQVARIABLE_HORIZONTAL_DOUBLE_LINE},
               [&](const HRect& b) { horizontal_pair(b, line_width(node)); });
}

// The middle stroke of a triple line lies one point after the first.
void CEqPortDraw::eq_draw_variable_vertical_triple_line(CEq* node) {
  draw_strokes(*this, node, {EQVARIABLE_VERTICAL_TRIPLE_LINE}, [&](const HRect& b) {
    const SInt32 w = line_width(node);
    vertical_pair(b, w);
    const double v = eqdraw::view_point(*m_eqn, node);
    const SInt32 x = stretchy::trunc_px(b.left + w + v);
    PenSize(eqview::qd_coord(stretchy::trunc_px(b.left + 2 * w + v) - x), 1);
    down(x, b.top, b.bottom);
  });
}

void CEqPortDraw::eq_draw_variable_horizontal_triple_line(CEq* node) {
  draw_strokes(*this, node, {EQVARIABLE_HORIZONTAL_TRIPLE_LINE}, [&](const HRect& b) {
    const SInt32 w = line_width(node);
    horizontal_pair(b, w);
    const SInt32 y = stretchy::trunc_px(b.top + w + eqdraw::view_point(*m_eqn, node));
    PenSize(1, eqview::qd_coord(w));
    across(y, b.left, b.right);
  });
}

void CEqPortDraw::eq_draw_variable_uparrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_UPARROW, eqdraw::ArrowKind::kUp);
}
void CEqPortDraw::eq_draw_variable_downarrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_DOWNARROW, eqdraw::ArrowKind::kDown);
}
void CEqPortDraw::eq_draw_variable_updownarrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_UPDOWNARROW, eqdraw::ArrowKind::kUpDown);
}
void CEqPortDraw::eq_draw_variable_leftarrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_LEFTARROW, eqdraw::ArrowKind::kLeft);
}
void CEqPortDraw::eq_draw_variable_rightarrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_RIGHTARROW, eqdraw::ArrowKind::kRight);
}
void CEqPortDraw::eq_draw_variable_leftrightarrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_LEFTRIGHTARROW, eqdraw::ArrowKind::kLeftRight);
}

void CEqPortDraw::eq_draw_variable_rup_arrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_RUP_ARROW, eqdraw::BentArrowKind::kRightUp);
}
void CEqPortDraw::eq_draw_variable_rdown_arrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_RDOWN_ARROW, eqdraw::BentArrowKind::kRightDown);
}
void CEqPortDraw::eq_draw_variable_lup_arrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_LUP_ARROW, eqdraw::BentArrowKind::kLeftUp);
}
void CEqPortDraw::eq_draw_variable_ldown_arrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_LDOWN_ARROW, eqdraw::BentArrowKind::kLeftDown);
}
void CEqPortDraw::eq_draw_variable_lrup_arrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_LRUP_ARROW, eqdraw::BentArrowKind::kBothUp);
}
void CEqPortDraw::eq_draw_variable_lrdown_arrow(CEq* node) {
  arrow(*this, node, EQVARIABLE_LRDOWN_ARROW, eqdraw::BentArrowKind::kBothDown);
}

// ---- Harpoons and pairs: no kind check, so that accents draw through them too ----

namespace {

void harpoon(CEqPortDraw& view, CEq* node, eqdraw::HarpoonKind kind) {
  if (view.m_eqn == nullptr || node == nullptr) return;
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  draw_harpoon(*view.m_eqn, kind, node->m_bounds, view.m_eqn->eq_get_font_size(node));
}

void pair(CEqPortDraw& view, CEq* node, eqdraw::PairKind kind, bool shortRight, bool shortLeft) {
  if (view.m_eqn == nullptr || node == nullptr) return;
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  draw_pair(*view.m_eqn, kind, shortRight, shortLeft, node->m_bounds, view.m_eqn->eq_get_font_size(node));
}

}  // namespace

void CEqPortDraw::eq_draw_variable_left_harpoon_up(CEq* node) { harpoon(*this, node, eqdraw::HarpoonKind::kLeftUp); }
void CEqPortDraw::eq_draw_variable_left_harpoon_down(CEq* node) {
  harpoon(*this, node, eqdraw::HarpoonKind::kLeftDown);
}
void CEqPortDraw::eq_draw_variable_right_harpoon_up(CEq* node) { harpoon(*this, node, eqdraw::HarpoonKind::kRightUp); }
void CEqPortDraw::eq_draw_variable_right_harpoon_down(CEq* node) {
  harpoon(*this, node, eqdraw::HarpoonKind::kRightDown);
}
void CEqPortDraw::eq_draw_variable_sright_lleft_arrows(CEq* node) {
  pair(*this, node, eqdraw::PairKind::kArrows, true, false);
}
void CEqPortDraw::eq_draw_variable_lright_sleft_arrows(CEq* node) {
  pair(*this, node, eqdraw::PairKind::kArrows, false, true);
}
void CEqPortDraw::eq_draw_variable_lright_lleft_arrows(CEq* node) {
  pair(*this, node, eqdraw::PairKind::kArrows, false, false);
}
void CEqPortDraw::eq_draw_variable_sright_lleft_harpoons(CEq* node) {
  pair(*this, node, eqdraw::PairKind::kHarpoons, true, false);
}
void CEqPortDraw::eq_draw_variable_lright_sleft_harpoons(CEq* node) {
  pair(*this, node, eqdraw::PairKind::kHarpoons, false, true);
}
void CEqPortDraw::eq_draw_variable_lright_lleft_harpoons(CEq* node) {
  pair(*this, node, eqdraw::PairKind::kHarpoons, false, false);
}
