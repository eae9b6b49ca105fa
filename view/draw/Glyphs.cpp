// The glyph-bearing leaves: character runs (one-byte, two-byte and symbol
// characters, with their accents), large operators, integrals with their
// contour marks and wide symbols, and the two text primitives the stretchy
// drawers share. Bounds are absolute while a node is drawn.
#include <cmath>
#include <cstring>

#include "foundation/HFontInfo.h"
#include "layout/EqStretchy.h"
#include "view/CEqPortDraw.h"
#include "view/ViewGeometry.h"
#include "view/ViewState.h"
#include "view/draw/Arrows.h"
#include "view/draw/DrawKit.h"

namespace {

SInt32 at_least_one(SInt32 v) { return v <= 1 ? 1 : v; }
SInt32 whole_points(float size) { return size >= 1 ? SInt32(size) : 0; }

// The font a character node is drawn in: its name, face and whole-point view size.
HFontInfo character_font(CEqn& doc, CEq* node) {
  HFontInfo font;
  font.m_name = doc.eq_get_font_name(node);
  font.m_face = doc.eq_get_font_face(node);
  font.m_size = float(whole_points(doc.eq_get_font_view_size(node)));
  return font;
}

bool name_begins_kv(const HString& name) { return name.view().substr(0, 2) == "KV"; }

// The dashes a one-byte run draws as a hyphen stretched over its frame: the
// program's minus-like codes everywhere, en and em dash in its own fonts
// (other fonts have dashes of their own).
bool drawn_as_stretched_hyphen(SInt32 value, const HString& font) {
  if (value == 464 || value == 465 || value == 301) return true;
  return (value == 208 || value == 209) && name_begins_kv(font);
}

// The code a symbol character draws: its row's, with the document's sum
// design, mapped out of the Greek coding for Greek in other fonts.
UInt16 symbol_code(CEqn& doc, CEq* node) {
  const SYMBOL_TABLE* row = eqdraw::symbol_row(node->m_value);
  if (row == nullptr) return 0;
  if (node->m_value == kSymbolSum) CEqnSymbolTables::eq_select_sum_symbol(doc.m_sum_index);
  UInt16 code = row->glyph;
  const bool greek = node->m_style == EQSTYLE_LGREEK || node->m_style == EQSTYLE_UGREEK;
  if (greek && !doc.isKVGreekCodedFont(node)) code = CEqnSymbolTables::m_GreekCodeMapTbl[code & 0xFF][0];
  return code;
}

// The glyph of a node's own symbol row, measured in the node's font as drawn.
HCharInfo node_row_glyph(CEqn& doc, CEq* node, UInt16 code) {
  return eqdraw::measured_glyph(doc.eq_get_font_name(node), doc.eq_get_font_face(node), doc.eq_get_font_view_size(node),
                                code);
}

// Large operators and integrals: the backdrop goes by the bold bit also when
// the face was folded into the font name, and is painted in pattern-or mode.
void large_bold_highlight(const CEqn& doc, CEq* node, SInt16 face) {
  const bool boldFace = (face & bold) != 0 || (node->m_flags & eqdraw::kFaceInName) != 0;
  if (boldFace && doc.m_show_bold_large_symbol != 0) eqdraw::paint_bold_highlight(node->m_bounds, patOr);
}

void draw_glyph(HCharInfo& g, SInt32 x, SInt32 y) {
  g.set_font();
  TextMode(srcOr);
  MoveTo(eqview::qd_coord(x), eqview::qd_coord(y));
  DrawChar(char(g.m_code));
}

void draw_contour_arrow(CEqn& doc, CEq* node, bool counterClockwise) {
  const SInt32 c = doc.eq_get_integral_circle_width(node);
  const float start = counterClockwise ? float(2 * node->m_char_info.m_width) : 0.0f;
  HCharInfo g = stretchy::circle_arrow_glyph(
      doc, node, counterClockwise ? stretchy::kSymbolCircleArrowLeft : stretchy::kSymbolCircleArrowRight, c, start);
  const HRect& b = node->m_bounds;
  const SInt32 nudge = SInt32(std::lround(c * 0.03));
  const SInt32 x = (b.left + b.right) / 2 - g.m_width / 2 + (counterClockwise ? nudge : -nudge);
  const SInt32 y = (b.top + b.bottom) / 2 + stretchy::ink_height(g) / 2;
  draw_glyph(g, x, y);
}

void fill(const HRect& r) {
  const Pattern pattern = eqdraw::fill_pattern();
  const Rect q = eqview::qd_rect(r);
  FillRect(&q, &pattern);
}

}  // namespace

// ---- Text primitives ----

void CEqPortDraw::eq_draw_char(HFontInfo& font, long h, long v, short length, char* text) {
  if (m_eqn == nullptr || text == nullptr || length <= 0) return;
  eqdraw::StPortFont keepFont;
  eqview::StGlyphSwitches switches(m_eqn->m_outline_preferred != 0, m_eqn->m_preserve_glyph != 0);
  MoveTo(eqview::qd_coord(SInt32(h)), eqview::qd_coord(SInt32(v)));
  font.set_font();
  if (!IsOutline(Point{1, 1}, Point{1, 1})) SetOutlinePreferred(false);
  TextMode(srcOr);
  DrawText(text, 0, length);
}

void CEqPortDraw::eq_draw_std_char(HRect rect, short family, short face, short size, char code) {
  eqdraw::StPortFont keepFont;
  HCharInfo plain;
  plain.get_char_info(family, face, size, code);
  const SInt32 gw = at_least_one(stretchy::ink_width(plain)), gh = at_least_one(stretchy::ink_height(plain));
  const SInt32 W = at_least_one(eqview::width_of(rect)), H = at_least_one(eqview::height_of(rect));
  Point numer{eqview::qd_coord(H), eqview::qd_coord(W)};
  const Point denom{eqview::qd_coord(gh), eqview::qd_coord(gw)};
  HCharInfo scaled;
  scaled.get_std_info(numer, denom, family, face, size, code);
  // One correction for the rounding of the scaled outline.
  const SInt32 ws = stretchy::ink_width(scaled), hs = stretchy::ink_height(scaled);
  if (ws != W && ws > 0) numer.h = eqview::qd_coord(SInt32(float(W) * float(W) / float(ws)));
  if (hs != H && hs > 0) numer.v = eqview::qd_coord(SInt32(float(H) * float(H) / float(hs)));
  scaled.get_std_info(numer, denom, family, face, size, code);
  // The ink's lowest row is the rectangle's last (its bottom edge is past it).
  MoveTo(eqview::qd_coord(eqdraw::ink_at(rect.left, scaled)), eqview::qd_coord(rect.bottom + scaled.m_top));
  TextFont(family);
  TextFace(Style(face));
  TextSize(size);
  TextMode(srcOr);
  StdText(1, &code, numer, denom);
}

// ---- Character runs ----

namespace {

// Draws the accents (when the run has some), then `bytes` of the run in its
// font on its baseline.
void draw_run(CEqPortDraw& view, CEq* node, char* bytes, short length) {
  CEqn& doc = *view.m_eqn;
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  HFontInfo font = character_font(doc, node);
  const HRect& b = node->m_bounds;
  const HCharInfo& g = node->m_char_info;
  SInt32 y = b.bottom - stretchy::text_descent(g);
  if (node->GetAccentInfo()->first != nullptr) {
    view.eq_draw_accent(node);
    y = b.top + node->m_frame.bottom + g.m_top;
  }
  const SInt32 x = eqdraw::ink_at(b.left + node->m_frame.left, g);
  if (node->m_subtype == EQCHAR_ONEBYTE && drawn_as_stretched_hyphen(node->m_value, font.m_name)) {
    view.eq_draw_std_char(eqview::offset_by(node->m_frame, b.left, b.top), font.get_font_num(), font.m_face,
                          port_text_size(font.m_size), '-');
    return;
  }
  view.eq_draw_char(font, x, y, length, bytes);
}

}  // namespace

void CEqPortDraw::eq_draw_english(CEq* node) {
  if (node == nullptr || m_eqn == nullptr) return;
  char byte = char(node->m_value & 0xFF);
  draw_run(*this, node, &byte, 1);
}

void CEqPortDraw::eq_draw_twobyte(CEq* node) {
  if (node == nullptr || m_eqn == nullptr) return;
  char bytes[2] = {char((node->m_value >> 8) & 0xFF), char(node->m_value & 0xFF)};
  draw_run(*this, node, bytes, 2);
}

void CEqPortDraw::eq_draw_symbol(CEq* node) {
  if (node == nullptr || m_eqn == nullptr) return;
  const UInt16 code = symbol_code(*m_eqn, node);
  node->m_char_info.m_code = code;
  m_eqn->eq_get_char_info(node);
  char byte = char(code & 0xFF);
  draw_run(*this, node, &byte, 1);
}

// ---- Large operators, integrals, wide symbols ----

void CEqPortDraw::eq_draw_large_symbol(CEq* node) {
  if (node == nullptr || m_eqn == nullptr) return;
  const SYMBOL_TABLE* row = eqdraw::symbol_row(node->m_subtype);
  if (row == nullptr) return;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  eqdraw::StPortFont keepFont;
  if (node->m_subtype == kSymbolSum) CEqnSymbolTables::eq_select_sum_symbol(m_eqn->m_sum_index);
  const SInt16 face = m_eqn->eq_get_font_face(node);
  HCharInfo g = node_row_glyph(*m_eqn, node, row->glyph);
  large_bold_highlight(*m_eqn, node, face);
  // Side by side at the advance, as the layout reserves them.
  const SInt32 n = eqdraw::bounded_count(node->GetParamLong(0));
  const HRect& b = node->m_bounds;
  for (SInt32 i = 0; i < n; ++i)
    draw_glyph(g, eqdraw::ink_at(b.left, node->m_char_info) + i * g.m_width, b.bottom + node->m_char_info.m_top);
}

void CEqPortDraw::eq_draw_int(CEq* node) {
  if (node == nullptr || m_eqn == nullptr) return;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  eqdraw::StPortFont keepFont;
  CEqnSymbolTables::eq_select_integral_symbols(m_eqn->m_int_index);
  const SInt16 face = m_eqn->eq_get_font_face(node);
  HCharInfo g = node_row_glyph(*m_eqn, node, CEqnSymbolTables::m_EqSymbolTbl[kSymbolInt].glyph);
  large_bold_highlight(*m_eqn, node, face);
  // The signs centred in the bounds, a half pixel going to the right.
  const SInt32 n = eqdraw::bounded_count(node->GetParamLong(1));
  const HRect& b = node->m_bounds;
  const SInt32 a = g.m_width;
  const SInt32 spare = eqview::width_of(b) - stretchy::ink_width(node->m_char_info) - (n - 1) * a + 1;
  const SInt32 offset = SInt32(std::floor(spare / 2.0));
  for (SInt32 i = 0; i < n; ++i)
    draw_glyph(g, eqdraw::ink_at(b.left + offset, node->m_char_info) + i * a, b.bottom + node->m_char_info.m_top);
  switch (node->m_subtype) {
    case EQINTEGRAL_CONTOUR: eq_draw_oval(node); break;
    case EQINTEGRAL_CONTOUR_CLOCKWISE: draw_contour_arrow(*m_eqn, node, false); break;
    case EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE: draw_contour_arrow(*m_eqn, node, true); break;
    default: break;
  }
}

void CEqPortDraw::eq_draw_oval(CEq* node) {
  if (node == nullptr || m_eqn == nullptr) return;
  const EqLayoutSize size = m_eqn->eq_get_layout_size(node);
  const Sp slot = node->m_type == EQTYPE_INTEGRAL ? Sp::kContourLineThickness : Sp::kOvalFrameLineThickness;
  const float p = stretchy::view_length(*m_eqn, slot, size);
  const SInt16 pen = p <= 0 ? 0 : p <= 1 ? 1 : eqview::qd_coord(SInt32(p));
  PenSize(pen, pen);
  const SInt32 c = m_eqn->eq_get_integral_circle_width(node);
  const SInt32 d = c + (eqdraw::bounded_count(node->GetParamLong(1)) - 1) * node->m_char_info.m_width;
  const HRect& b = node->m_bounds;
  const SInt32 left = (b.left + b.right) / 2 - d / 2;
  const SInt32 top = (b.top + b.bottom) / 2 - c / 2;
  const Rect r = eqview::qd_rect(left, top, left + d, top + c);
  FrameOval(&r);
}

void CEqPortDraw::eq_draw_wide_symbol(CEq* node) {
  if (node == nullptr || m_eqn == nullptr) return;
  const SYMBOL_TABLE* row = eqdraw::symbol_row(node->m_value);
  if (row == nullptr) return;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  eqdraw::StPortFont keepFont;
  HCharInfo g = node_row_glyph(*m_eqn, node, row->glyph);
  draw_glyph(g, eqdraw::ink_at(node->m_bounds.left, node->m_char_info),
             node->m_bounds.bottom + node->m_char_info.m_top);
}

// ---- Accents ----

namespace {

bool is_arrow_accent(SInt32 kind) {
  return kind == ACCENT_VEC || (kind >= ACCENT_LRVEC && kind <= ACCENT_LHARPOONUP);
}

void draw_accent_glyph(CEqPortDraw& view, CEq* accent, const HRect& r) {
  CEqn& doc = *view.m_eqn;
  const SYMBOL_TABLE* row = eqdraw::symbol_row(accent->m_value);
  if (row == nullptr) return;
  HFontInfo font = character_font(doc, accent);
  char byte = char(row->glyph & 0xFF);
  view.eq_draw_char(font, eqdraw::ink_at(r.left, accent->m_char_info), r.bottom + accent->m_char_info.m_top, 1, &byte);
}

// One accent in r, by its kind; a bar's thickness is its value.
void draw_accent_in(CEqPortDraw& view, CEq* accent, const HRect& r) {
  const SInt32 kind = accent->GetParamLong(0);
  const SInt32 t = accent->m_value;
  const float points = view.m_eqn->eq_get_font_size(accent);
  if (is_arrow_accent(kind) && view.m_eqn->m_vector_accent != 0) {
    draw_accent_glyph(view, accent, r);
    return;
  }
  switch (kind) {
    case ACCENT_MIDBAR:
    case ACCENT_MID: fill(r); break;
    case ACCENT_MIDBAR2:
      fill(HRect{r.left, r.top, r.right, r.top + t});
      fill(HRect{r.left, r.bottom - t, r.right, r.bottom});
      break;
    case ACCENT_PARALLEL:
      fill(HRect{r.left, r.top, r.left + t, r.bottom});
      fill(HRect{r.right - t, r.top, r.right, r.bottom});
      break;
    case ACCENT_VEC: draw_arrow(*view.m_eqn, eqdraw::ArrowKind::kRight, r, points); break;
    case ACCENT_LRVEC: draw_arrow(*view.m_eqn, eqdraw::ArrowKind::kLeftRight, r, points); break;
    case ACCENT_RVEC: draw_arrow(*view.m_eqn, eqdraw::ArrowKind::kLeft, r, points); break;
    case ACCENT_RHARPOONUP: draw_harpoon(*view.m_eqn, eqdraw::HarpoonKind::kRightUp, r, points); break;
    case ACCENT_LHARPOONUP: draw_harpoon(*view.m_eqn, eqdraw::HarpoonKind::kLeftUp, r, points); break;
    default: draw_accent_glyph(view, accent, r); break;
  }
}

}  // namespace

void CEqPortDraw::eq_draw_accent(CEq* node) {
  if (node == nullptr || m_eqn == nullptr) return;
  if (node->m_type == EQTYPE_ACCENT) {
    // Nudged, drawn by itself in its own (absolute) bounds.
    CDrawingEnv env(this);
    env.prepare(node->m_color);
    draw_accent_in(*this, node, node->m_bounds);
    return;
  }
  if (node->m_type != EQTYPE_CHAR) return;
  const HRect& run = node->m_bounds;
  const HRect& work = m_eqn->m_rect1;
  for (CEq* accent = node->GetAccentInfo()->first; accent != nullptr; accent = accent->m_accent_next) {
    if (eqview::is_nudged(*accent)) continue;  // drawn by itself where its nudge puts it
    const HRect r = eqview::offset_by(accent->m_bounds, run.left, run.top);
    {
      CDrawingEnv env(this);
      env.prepare(accent->m_color);
      draw_accent_in(*this, accent, r);
    }
    __draw_bound__(m_eqn, eqview::qd_rect(eqview::offset_by(r, -work.left, -work.top)),
                   eqview::qd_rect(accent->m_frame), accent->m_baseline, accent);
  }
}
