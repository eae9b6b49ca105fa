// Stretchy symbols drawn in one of three forms the layout and the document
// chose: strokes (brackets, floors and ceilings under the bracket-line
// switch), one ready-made glyph scaled into the bounds, or glyph pieces.
// Vertical fences, the horizontal braces, brackets and parentheses and the
// double brackets share this course; angle brackets are painted chevrons and
// the long-division signs a bar with a stretched curve.
#include <cmath>

#include "layout/EqStretchy.h"
#include "platform/fonts/Fonts.h"
#include "view/CEqPortDraw.h"
#include "view/ViewGeometry.h"
#include "view/draw/DrawKit.h"
#include "view/draw/StretchyForms.h"

namespace eqdraw {

// Accepts a null node and answers false, so drawers can use it as their null check too. The
// subtype is compared only once the type is known to be a variable.
bool is_variable(const CEq* node, SInt32 kind) {
  return node != nullptr && node->m_type == EQTYPE_VARIABLE && node->m_subtype == kind;
}

// Only a setting of exactly 1 selects strokes; any other value leaves the glyph forms in use.
bool brackets_as_lines(const CEqn& doc) { return doc.spacing(Sp::kDrawBracketsAsLines).value() == 1.0f; }

// The row indexes the symbol table directly, so it must already be in range. The buffer has room
// for the longest Pascal string, a length byte and 255 characters.
SInt16 row_family(const CEqn& doc, UInt16 row) {
  unsigned char name[256] = {};
  HString font = doc.font_entry(CEqnSymbolTables::m_EqSymbolTbl[row].font);
  font.to_pascal(name);
  return FMGetFontFamilyFromName(name);
}

// The fraction is dropped, not rounded: a view size of 11.9 gives 11.
SInt16 whole_view_size(const CEqn& doc, CEq* node) {
  return eqview::qd_coord(SInt32(std::trunc(doc.eq_get_font_view_size(node))));
}

void draw_ready_made(CEqPortDraw& view, CEq* node, UInt16 row, const HRect& r) {
  const CEqn& doc = *view.m_eqn;
  // The mask keeps bold (bit 0) and bit 7 and drops italic and the other style bits. Asking for
  // the face also clears the node's face-in-name flag.
  const SInt16 face = SInt16(stretchy_face(doc, node) & 0x81);
  // The stretch index counts on from the row's own glyph code, so the variants must sit at
  // consecutive codes in the font. The sum is cut to one byte.
  const char code = char(UInt8(CEqnSymbolTables::m_EqSymbolTbl[row].glyph + node->GetStretchIdx()));
  view.eq_draw_std_char(r, row_family(doc, row), face, whole_view_size(doc, node), code);
}

// The pen is a d by d square, matching the inset that the trace takes off the right and bottom
// edges. It stays that size afterwards, and the inner stroke of a double bracket relies on this.
void draw_corners(const HRect& b, SInt32 d, std::initializer_list<Corner> path) {
  PenSize(eqview::qd_coord(d), eqview::qd_coord(d));
  trace_corners(b, d, path);
}

// Leaves the pen size to the caller, which should set it to d for the strokes to fill the bounds
// exactly.
void trace_corners(const HRect& b, SInt32 d, std::initializer_list<Corner> path) {
  bool first = true;
  for (const Corner& c : path) {
    // The pen hangs right of and below its position, so right and bottom corners are pulled in by
    // d. With left 10, right 30 and d 2, the right corner is at 28 and the pen covers 28 and 29,
    // ending flush with the bounds.
    const SInt16 h = eqview::qd_coord(c.right ? b.right - d : b.left),
                 v = eqview::qd_coord(c.bottom ? b.bottom - d : b.top);
    if (first)
      MoveTo(h, v);
    else
      LineTo(h, v);
    first = false;
  }
}

}  // namespace eqdraw

namespace {

constexpr eqdraw::Corner LT{false, false}, RT{true, false}, LB{false, true}, RB{true, true};

// One fence-like kind: its line form (empty: none), its ready-made glyph row
// and its pieces.
struct Form {
  SInt32 kind;
  // The list only refers to its corner array. For the table below, that array lives as long as the
  // table; a Form built as a local and returned would be left pointing at a dead one.
  std::initializer_list<eqdraw::Corner> lines;
  UInt16 glyph;
  Pieces pieces;
  bool across;  // pieces laid out left to right
  // Two-piece forms use the first three rows and leave the fourth zero; three-piece forms use all
  // four. The order is the one the overlap calls take.
  UInt16 rows[4];
};

// Floors and ceilings borrow the square brackets' rows and repeat the middle one where they have
// no corner: the left bracket is 138, 137, 136, the left floor 137, 137, 136 and the left ceiling
// 138, 137, 137. The corner paths follow the same idea, leaving out the missing arm. An empty path
// means the kind is drawn from glyphs whatever the bracket-line switch says.
const Form kForms[] = {
    {EQVARIABLE_LPAREN, {}, 359, Pieces::kTwo, false, {490, 489, 488}},
    {EQVARIABLE_RPAREN, {}, 550, Pieces::kTwo, false, {493, 492, 491}},
    {EQVARIABLE_LBRACKET, {RT, LT, LB, RB}, 307, Pieces::kTwo, false, {138, 137, 136}},
    {EQVARIABLE_RBRACKET, {LT, RT, RB, LB}, 522, Pieces::kTwo, false, {141, 140, 139}},
    {EQVARIABLE_LBRACE, {}, 306, Pieces::kThree, false, {131, 130, 128, 129}},
    {EQVARIABLE_RBRACE, {}, 521, Pieces::kThree, false, {135, 134, 132, 133}},
    {EQVARIABLE_LFLOOR, {LT, LB, RB}, 338, Pieces::kTwo, false, {137, 137, 136}},
    {EQVARIABLE_RFLOOR, {RT, RB, LB}, 529, Pieces::kTwo, false, {140, 140, 139}},
    {EQVARIABLE_LCEIL, {RT, LT, LB}, 308, Pieces::kTwo, false, {138, 137, 137}},
    {EQVARIABLE_RCEIL, {LT, RT, RB}, 523, Pieces::kTwo, false, {141, 140, 140}},
    {EQVARIABLE_OVERBRACE, {}, 471, Pieces::kThree, true, {475, 474, 472, 473}},
    {EQVARIABLE_UNDERBRACE, {}, 646, Pieces::kThree, true, {650, 649, 647, 648}},
    {EQVARIABLE_OVERBRACKET, {LB, LT, RT, RB}, 476, Pieces::kTwo, true, {479, 478, 477}},
    {EQVARIABLE_UNDERBRACKET, {LT, LB, RB, RT}, 651, Pieces::kTwo, true, {654, 653, 652}},
    {EQVARIABLE_OVERPAREN, {}, 480, Pieces::kTwo, true, {483, 482, 481}},
    {EQVARIABLE_UNDERPAREN, {}, 655, Pieces::kTwo, true, {658, 657, 656}},
    {EQVARIABLE_LBBRACKET, {RT, LT, LB, RB}, 305, Pieces::kTwo, false, {86, 85, 84}},
    {EQVARIABLE_RBBRACKET, {LT, RT, RB, LB}, 520, Pieces::kTwo, false, {89, 88, 87}},
};

// Returns null for a kind without a row, such as the angle brackets and division signs, which have
// drawers of their own.
const Form* form_of(SInt32 kind) {
  for (const Form& f : kForms)
    if (f.kind == kind) return &f;
  return nullptr;
}

void draw_pieces(CEqPortDraw& view, CEq* node, const Form& f) {
  const UInt16* r = f.rows;
  if (f.pieces == Pieces::kThree)
    f.across ? view.eq_draw_horizental_overlap3(node, r[0], r[1], r[2], r[3])
             : view.eq_draw_vertical_overlap3(node, r[0], r[1], r[2], r[3]);
  else
    f.across ? view.eq_draw_horizental_overlap2(node, r[0], r[1], r[2])
             : view.eq_draw_vertical_overlap2(node, r[0], r[1], r[2]);
}

// The inner stroke of a double bracket in its line form: one pen width
// clear of the outer stroke, never past the opposite edge.
void double_bracket_inner(const HRect& b, SInt32 d, bool left) {
  // The inner stroke starts 2d from the outer one. With left 10, right 30 and d 2 the outer covers
  // 10 and 11, and the inner starts at 14. In a box 5 wide the gap drops to 5 - 2 = 3, so the
  // stroke covers 13 and 14 and still ends inside. A zero d still moves it one pixel.
  const UInt32 gap = std::min<UInt32>(d == 0 ? 1 : UInt32(2 * d), UInt32(std::abs(b.right - b.left) - d));
  const SInt32 x = left ? b.left + SInt32(gap) : b.right - d - SInt32(gap);
  MoveTo(eqview::qd_coord(x), eqview::qd_coord(b.top));
  LineTo(eqview::qd_coord(x), eqview::qd_coord(b.bottom - d));
}

// The common course: backdrop, then strokes, one glyph or pieces.
void draw_form(CEqPortDraw& view, CEq* node, SInt32 kind) {
  const Form* f = form_of(kind);
  // The node must be of the kind its caller names; a null or mismatched node draws nothing.
  if (f == nullptr || view.m_eqn == nullptr || !eqdraw::is_variable(node, kind)) return;
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  // The backdrop has to come before the symbol or it would cover it. It also leaves the pen in xor
  // mode, so line forms are then stroked in that mode over the grey.
  eqdraw::bold_highlight_if_wanted(*view.m_eqn, node);
  // Glyphs add only their ink, leaving the backdrop visible around them.
  TextMode(srcOr);
  // Strokes win over glyphs: a kind with a path never looks at its stretch glyph while the switch
  // is on.
  if (f->lines.size() != 0 && eqdraw::brackets_as_lines(*view.m_eqn)) {
    // For strokes, the node's value is the pen thickness in pixels.
    const SInt32 d = SInt16(node->m_value);
    draw_corners(node->m_bounds, d, f->lines);
    if (kind == EQVARIABLE_LBBRACKET || kind == EQVARIABLE_RBBRACKET)
      double_bracket_inner(node->m_bounds, d, kind == EQVARIABLE_LBBRACKET);
  } else if (node->GetStretchGlyph() != 0) {
    eqdraw::draw_ready_made(view, node, f->glyph, node->m_bounds);
  } else {
    // A zero stretch glyph means no single glyph was chosen, so the symbol is put together from
    // its rows.
    draw_pieces(view, node, *f);
  }
}

// An angle bracket: a chevron w pixels thick with its point at mid-height.
void draw_angle(CEqPortDraw& view, CEq* node, bool left) {
  if (view.m_eqn == nullptr || !eqdraw::is_variable(node, left ? EQVARIABLE_LANGLE : EQVARIABLE_RANGLE)) return;
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  eqdraw::bold_highlight_if_wanted(*view.m_eqn, node);
  const HRect& b = node->m_bounds;
  // Values below 2 all give a thickness of one pixel, so the chevron never collapses to nothing.
  const SInt32 w = node->m_value >= 2 ? node->m_value : 1, mid = (b.top + b.bottom) / 2;
  // The moves and lines up to ClosePoly are recorded as an outline instead of being drawn, so they
  // must all stay between the two calls.
  PolyHandle poly = OpenPoly();
  if (poly == nullptr) return;
  const auto to = [](SInt32 h, SInt32 v) { LineTo(eqview::qd_coord(h), eqview::qd_coord(v)); };
  if (left) {
    // With bounds 10 to 30 across, 0 to 40 down and w 3, the outline runs (27,0), (30,0), (13,20),
    // (30,40), (27,40), (10,20) and back to (27,0). Painting fills the inside of the outline with
    // no pen hanging past it, so unlike the stroked forms it goes right up to the right and bottom
    // edges.
    MoveTo(eqview::qd_coord(b.right - w), eqview::qd_coord(b.top));
    to(b.right, b.top), to(b.left + w, mid), to(b.right, b.bottom), to(b.right - w, b.bottom), to(b.left, mid);
    to(b.right - w, b.top);
  } else {
    MoveTo(eqview::qd_coord(b.left), eqview::qd_coord(b.top));
    to(b.left + w, b.top), to(b.right, mid), to(b.left + w, b.bottom), to(b.left, b.bottom), to(b.right - w, mid);
    to(b.left, b.top);
  }
  ClosePoly();
  PaintPoly(poly);
  // The polygon belongs to this function and must be released after painting.
  KillPoly(poly);
}

constexpr UInt16 kDivisionCurveRow = 550;  // "\rparen"

// A long-division sign: a bar p thick along the top (or, reversed, the
// bottom) and the right-parenthesis glyph stretched from the bar's middle to
// the far edge.
void draw_division(CEqPortDraw& view, CEq* node, bool reversed) {
  if (node == nullptr || view.m_eqn == nullptr || node->m_type != EQTYPE_VARIABLE) return;
  if (reversed && node->m_subtype != EQVARIABLE_RDIVISION) return;
  CEqn& doc = *view.m_eqn;
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  // The face is read before the face-in-name flag is cleared: a face folded
  // into the name counts as plain here.
  const SInt16 face = doc.eq_get_font_face(node);
  const SInt16 family = eqdraw::row_family(doc, kDivisionCurveRow);
  const SInt16 size = eqdraw::whole_view_size(doc, node);
  const char code = char(CEqnSymbolTables::m_EqSymbolTbl[kDivisionCurveRow].glyph);
  HCharInfo curve;
  curve.get_char_info(family, face, size, code);
  // The ink width alone sets how wide the curve's box is; its height comes from the node's bounds.
  const SInt32 gw = std::abs(curve.m_right - curve.m_left);
  const HRect& b = node->m_bounds;
  const float p = float(UInt32(node->m_value));
  // Cleared only now, after the face, family and size have been read.
  node->m_flags &= ~eqdraw::kFaceInName;
  if ((face & bold) != 0 && doc.m_show_bold_large_symbol != 0) eqdraw::paint_bold_highlight(node->m_bounds, patXor);
  // The bar's inner edge. With top 10 and p 3 it is 13, the pen is 3 high and the bar covers 10 to
  // 12. Reversed, with bottom 50, it is 47 and the bar covers 47 to 49.
  const SInt32 edge = reversed ? stretchy::trunc_px(b.bottom - p) : stretchy::trunc_px(b.top + p);
  PenSize(1, eqview::qd_coord(reversed ? b.bottom - edge : edge - b.top));
  // The pen hangs right of the path: the bar's path ends a pixel short.
  MoveTo(eqview::qd_coord(b.left), eqview::qd_coord(reversed ? edge : b.top));
  LineTo(eqview::qd_coord(b.right - 1), eqview::qd_coord(reversed ? edge : b.top));
  // Starting the curve halfway into the bar makes the two overlap, so no gap shows at the join. In
  // the example above the curve starts at (10 + 13) / 2 = 11, or, reversed, ends at (47 + 50) / 2
  // = 48.
  const HRect r = reversed ? HRect{b.left, b.top, b.left + gw - 1, (edge + b.bottom) / 2}
                           : HRect{b.left, (b.top + edge) / 2, b.left + gw - 1, b.bottom};
  view.eq_draw_std_char(r, family, face, size, code);
}

}  // namespace

// Each entry point fixes the kind it draws, and the shared drawer checks it against the node's
// subtype.
void CEqPortDraw::eq_draw_variable_lparen(CEq* node) { draw_form(*this, node, EQVARIABLE_LPAREN); }
void CEqPortDraw::eq_draw_variable_rparen(CEq* node) { draw_form(*this, node, EQVARIABLE_RPAREN); }
void CEqPortDraw::eq_draw_variable_lbracket(CEq* node) { draw_form(*this, node, EQVARIABLE_LBRACKET); }
void CEqPortDraw::eq_draw_variable_rbracket(CEq* node) { draw_form(*this, node, EQVARIABLE_RBRACKET); }
void CEqPortDraw::eq_draw_variable_lbrace(CEq* node) { draw_form(*this, node, EQVARIABLE_LBRACE); }
void CEqPortDraw::eq_draw_variable_rbrace(CEq* node) { draw_form(*this, node, EQVARIABLE_RBRACE); }
void CEqPortDraw::eq_draw_variable_langle(CEq* node) { draw_angle(*this, node, true); }
void CEqPortDraw::eq_draw_variable_rangle(CEq* node) { draw_angle(*this, node, false); }
void CEqPortDraw::eq_draw_variable_lfloor(CEq* node) { draw_form(*this, node, EQVARIABLE_LFLOOR); }
void CEqPortDraw::eq_draw_variable_rfloor(CEq* node) { draw_form(*this, node, EQVARIABLE_RFLOOR); }
void CEqPortDraw::eq_draw_variable_lceil(CEq* node) { draw_form(*this, node, EQVARIABLE_LCEIL); }
void CEqPortDraw::eq_draw_variable_rceil(CEq* node) { draw_form(*this, node, EQVARIABLE_RCEIL); }
void CEqPortDraw::eq_draw_variable_overbrace(CEq* node) { draw_form(*this, node, EQVARIABLE_OVERBRACE); }
void CEqPortDraw::eq_draw_variable_underbrace(CEq* node) { draw_form(*this, node, EQVARIABLE_UNDERBRACE); }
void CEqPortDraw::eq_draw_variable_overbracket(CEq* node) { draw_form(*this, node, EQVARIABLE_OVERBRACKET); }
void CEqPortDraw::eq_draw_variable_underbracket(CEq* node) { draw_form(*this, node, EQVARIABLE_UNDERBRACKET); }
void CEqPortDraw::eq_draw_variable_overparen(CEq* node) { draw_form(*this, node, EQVARIABLE_OVERPAREN); }
void CEqPortDraw::eq_draw_variable_underparen(CEq* node) { draw_form(*this, node, EQVARIABLE_UNDERPAREN); }
void CEqPortDraw::eq_draw_variable_lbbracket(CEq* node) { draw_form(*this, node, EQVARIABLE_LBBRACKET); }
void CEqPortDraw::eq_draw_variable_rbbracket(CEq* node) { draw_form(*this, node, EQVARIABLE_RBBRACKET); }
void CEqPortDraw::eq_draw_variable_division(CEq* node) { draw_division(*this, node, false); }
void CEqPortDraw::eq_draw_variable_rdivision(CEq* node) { draw_division(*this, node, true); }

void CEqPortDraw::eq_draw_variable_angle_division(CEq* node) {
  if (node == nullptr || m_eqn == nullptr || node->m_type != EQTYPE_VARIABLE) return;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  const EqLayoutSize size = m_eqn->eq_get_layout_size(node);
  // The slant's horizontal run is a document spacing scaled to the node's size. It is rounded,
  // while the pen thickness below is truncated.
  const SInt32 lean = stretchy::round_px(stretchy::view_length(*m_eqn, Sp::kAngleDivisionLean, size));
  eqdraw::bold_highlight_if_wanted(*m_eqn, node);
  const float p = float(UInt32(node->m_value));
  const SInt16 pen = eqview::qd_coord(stretchy::trunc_px(p));
  PenSize(pen, pen);
  const HRect& b = node->m_bounds;
  // Raised by the thickness so the pen, hanging below the path, ends at the bounds' bottom: bottom
  // 50 and p 3 give 47, covering 47 to 49.
  const SInt32 bottom = stretchy::trunc_px(b.bottom - p);
  // One continuous path: down the slant from lean pixels in at the top to the bottom-left corner,
  // then along the base. With left 10, right 60, lean 8 and pen 3 it starts at x 18, turns at 10
  // and stops at 57.
  MoveTo(eqview::qd_coord(b.left + lean), eqview::qd_coord(b.top));
  LineTo(eqview::qd_coord(b.left), eqview::qd_coord(bottom));
  LineTo(eqview::qd_coord(b.right - pen), eqview::qd_coord(bottom));  // the square pen hangs right of the end
}
