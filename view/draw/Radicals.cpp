// The radical sign drawn as strokes (opening right, or mirrored for
// right-to-left roots) with its bar over the radicand, and the stretchy
// integral: its signs as ready-made glyphs or pieces, with a contour ring or
// a circle arrow across them.
#include <cmath>

#include "layout/EqStretchy.h"
#include "platform/draw/QDRecording.h"
#include "view/CEqPortDraw.h"
#include "view/ViewGeometry.h"
#include "view/ViewState.h"
#include "view/draw/DrawKit.h"
#include "view/draw/StretchyForms.h"

namespace {

// ---- The radical sign ----

float percent(const CEqn& doc, Sp slot) { return doc.spacing(slot).value() / 100.0f; }

// The three pens of a radical: the bar and long rising stroke b, the tick
// h and the down-stroke g, thinner at script sizes. They are the full
// size's, magnified with a sign given a size of its own.
struct RadicalPens {
  SInt32 b, h, g;
};

RadicalPens radical_pens(const CEqn& doc, const CEq& node, SInt32 height) {
  const float magnify = doc.eq_get_layout_size(&node).magnify;
  const EqLayoutSize full{doc.eq_get_size_full() * magnify, magnify};
  const float fv = doc.eq_get_view_size(full.points);
  const float tick = stretchy::view_length(doc, Sp::kRadicalTickWidth, full) / 1.3f;
  const float stem = stretchy::view_length(doc, Sp::kRadicalStemWidth, full) / 1.3f;
  RadicalPens p;
  p.b = std::max<SInt32>(node.m_value, 1);
  p.h = std::max<SInt32>(stretchy::round_px(tick), 1);
  const float e = fv > 0 ? std::clamp(1.0f + 0.1f * (float(height) - 1.5f * fv) / fv, 1.0f, 2.0f) : 1.0f;
  p.g = std::max<SInt32>(stretchy::round_px(stem * e), p.b);
  const EQSIZE size = node.m_size;
  const float t = percent(doc, Sp::kRadicalScriptScale);
  if ((size == 1 || size == 2 || size == 10) && t > 0) {
    const SInt32 h = stretchy::round_px(tick * t), g = stretchy::round_px(stem * e * t);
    p.h = h > 1 ? h : 1;
    p.g = g > p.b ? g : p.b;
  }
  if (size == 10) {
    p.h = 0.75 * p.h > 1 ? SInt32(0.75 * p.h) : 1;
    p.g = 0.75 * p.g > p.b ? SInt32(0.75 * p.g) : p.b;
  }
  return p;
}

// Where the sign's vertices lie: x1 the tick's peak, x2 the bottom vertex, x3
// the top vertex (from the sign's open edge), growing with the height up to
// the widest extent.
struct RadicalShape {
  float x1, x2, x3, tickStart, rise;
  SInt32 gap;
};

RadicalShape radical_shape(const CEqn& doc, const CEq& node, SInt32 height, const RadicalPens& pens) {
  const EqLayoutSize fs = doc.eq_get_layout_size(&node);
  const float em = doc.eq_get_view_size(fs.points);
  const float a1 = percent(doc, Sp::kRadicalTickPeakX);
  const float a2 = a1 + percent(doc, Sp::kRadicalBottomVertexX);
  const float a3 = a2 + percent(doc, Sp::kRadicalTopVertexX);
  const float s = percent(doc, Sp::kRadicalHookGrowth);
  const float widest = std::roundf(stretchy::view_length(doc, Sp::kRadicalMaxHookWidth, fs));
  const float w = a3 > 0 && widest / a3 > em ? widest / a3 : em;
  const float Z = std::roundf(w);
  const auto val = [&](float a) { return em * a + (float(height) - em) * a * s; };
  RadicalShape r;
  r.x1 = std::min(Z * a1, std::max(1.0f, val(a1)));
  r.x2 = std::min(Z * a2, val(a2));
  r.x3 = std::min(Z * a3, val(a3));
  r.tickStart = std::max(1.0f, float(height) * percent(doc, Sp::kRadicalTickHeight));
  r.rise = float(height) * percent(doc, Sp::kRadicalTickRise);
  r.gap = std::max<SInt32>(0, pens.g - pens.h);
  return r;
}

void pen(SInt32 w) { PenSize(eqview::qd_coord(w), eqview::qd_coord(w)); }

// The outline the strokes of a radical are clipped to, so that the thick
// strokes keep to the sign's shape; null when no region can be had.
RgnHandle radical_outline(const HRect& b, const RadicalShape& s, const RadicalPens& p, float v) {
  RgnHandle outline = NewRgn();
  if (outline == nullptr) return nullptr;
  const SInt32 d = 2 * p.h >= 3 ? 2 * p.h / 3 : 1;
  PenState saved;
  GetPenState(&saved);
  PenSize(0, 0);
  OpenRgn();
  eqview::move_to(b.left, stretchy::trunc_px(b.bottom - s.tickStart - d));
  eqview::line_to(stretchy::trunc_px(b.left + s.x1 + s.gap), stretchy::trunc_px(b.bottom - s.tickStart - s.rise - d));
  eqview::line_to(stretchy::trunc_px(b.left + s.x3 - p.b), b.top);
  Line(eqview::qd_coord(stretchy::trunc_px(2 * p.b + v)), 0);
  eqview::line_to(stretchy::trunc_px(b.left + std::roundf(s.x2 + p.b)), b.bottom);
  eqview::line_to(b.left, b.bottom);
  eqview::line_to(b.left, stretchy::trunc_px(b.bottom - s.tickStart - d));
  CloseRgn(outline);
  SetPenState(&saved);
  return outline;
}

// Keeps the port's clip and narrows it to an outline for as long as it lives.
class StClippedTo {
 public:
  explicit StClippedTo(RgnHandle outline) : m_saved(NewRgn()) {
    if (m_saved == nullptr || outline == nullptr) return;
    GetClip(m_saved);
    RgnHandle both = NewRgn();
    if (both != nullptr) {
      SectRgn(m_saved, outline, both);
      SetClip(both);
      DisposeRgn(both);
    } else {
      SetClip(outline);
    }
    m_clipped = true;
  }
  ~StClippedTo() {
    if (m_clipped) SetClip(m_saved);
    if (m_saved != nullptr) DisposeRgn(m_saved);
  }
  StClippedTo(const StClippedTo&) = delete;
  StClippedTo& operator=(const StClippedTo&) = delete;

 private:
  RgnHandle m_saved;
  bool m_clipped = false;
};

void draw_sqrt(const CEqn& doc, const CEq& node) {
  const HRect& b = node.m_bounds;
  const SInt32 height = eqview::height_of(b);
  const RadicalPens p = radical_pens(doc, node, height);
  const RadicalShape s = radical_shape(doc, node, height, p);
  {
    RgnHandle outline = radical_outline(b, s, p, doc.eq_get_view_size(doc.eq_get_layout_size(&node).magnify));
    StClippedTo clipped(outline);
    if (outline != nullptr) DisposeRgn(outline);
    pen(p.h);
    eqview::move_to(b.left, stretchy::trunc_px(b.bottom - s.tickStart));
    eqview::line_to(stretchy::trunc_px(b.left + s.x1 + s.gap), stretchy::trunc_px(b.bottom - s.tickStart - s.rise));
    pen(p.g);
    eqview::line_to(stretchy::trunc_px(b.left + std::roundf(s.x2)), b.bottom);
    pen(p.b);
    Move(eqview::qd_coord((p.b - p.g) / 2), 0);
    eqview::line_to(stretchy::trunc_px(b.left + s.x3), b.top);
  }
  eqview::line_to(b.right - p.b, b.top);  // the bar, outside the outline; the pen hangs right of its end
}

void draw_rsqrt(const CEqn& doc, const CEq& node) {
  const HRect& b = node.m_bounds;
  const SInt32 height = eqview::height_of(b);
  const RadicalPens p = radical_pens(doc, node, height);
  const RadicalShape s = radical_shape(doc, node, height, p);
  pen(p.b);
  eqview::move_to(b.left, b.top);
  eqview::line_to(stretchy::trunc_px(b.right - p.b - s.x3), b.top);
  eqview::line_to(stretchy::trunc_px(b.right - p.b - std::roundf(s.x2)), b.bottom - p.b);
  pen(p.g);
  eqview::line_to(stretchy::trunc_px(b.right - p.g - p.h / 2 - s.x1 + s.gap),
                  stretchy::trunc_px(b.bottom - s.tickStart - s.rise));
  pen(p.h);
  Line(eqview::qd_coord(p.h / 2), 0);
  eqview::line_to(b.right - p.h, stretchy::trunc_px(b.bottom - s.tickStart));
}

// ---- Integrals ----

constexpr UInt16 kRowXint = kSymbolXint;
constexpr UInt16 kIntegralTop = 291, kIntegralExtender = 290, kIntegralBottom = 289;

bool is_integral_kind(SInt32 kind) {
  return kind == EQVARIABLE_INTEGRAL || kind == EQVARIABLE_OINTEGRAL || kind == EQVARIABLE_OINT_ARROWR ||
         kind == EQVARIABLE_OINT_ARROWL;
}

// The number of signs: one at least, and no more than a sane count.
SInt32 sign_count(const CEq& node) { return std::max<SInt32>(1, eqdraw::bounded_count(node.m_value)); }

void draw_circle_arrow(CEqPortDraw& view, CEq* node, bool right) {
  if (view.m_eqn == nullptr || !eqdraw::is_variable(node, right ? EQVARIABLE_OINT_ARROWR : EQVARIABLE_OINT_ARROWL))
    return;
  CEqn& doc = *view.m_eqn;
  eqdraw::StPortFont keepFont;
  view.eq_draw_variable_integral(node);
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  const SInt32 cw = doc.eq_get_integral_circle_width(node);
  HCharInfo g = stretchy::circle_arrow_glyph(
      doc, node, right ? stretchy::kSymbolCircleArrowRight : stretchy::kSymbolCircleArrowLeft, cw, 0);
  g.set_font();
  const HRect& b = node->m_bounds;
  eqview::move_to(stretchy::circle_arrow_pen_x(g, b.left, b.right, right),
                  (b.top + b.bottom) / 2 + stretchy::ink_height(g) / 2);
  TextMode(srcOr);
  DrawChar(char(g.m_code));
}

}  // namespace

void CEqPortDraw::eq_draw_variable_sqrt(CEq* node) {
  if (m_eqn == nullptr || !eqdraw::is_variable(node, EQVARIABLE_SQRT)) return;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  draw_sqrt(*m_eqn, *node);
}

void CEqPortDraw::eq_draw_variable_rsqrt(CEq* node) {
  if (m_eqn == nullptr || !eqdraw::is_variable(node, EQVARIABLE_RSQRT)) return;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  draw_rsqrt(*m_eqn, *node);
}

void CEqPortDraw::eq_draw_variable_integral(CEq* node) {
  if (node == nullptr || m_eqn == nullptr || node->m_type != EQTYPE_VARIABLE || !is_integral_kind(node->m_subtype))
    return;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  CEqnSymbolTables::eq_select_integral_symbols(m_eqn->m_int_index);
  eqdraw::bold_highlight_if_wanted(*m_eqn, node);
  const SInt32 n = sign_count(*node);
  const SInt32 adv = node->m_char_info.m_width;
  const SInt32 inkWidth = stretchy::ink_width(node->m_char_info);
  const HRect bounds = node->m_bounds;
  // The signs stand in the frame's columns: a contour's mark may need the
  // bounds wider than they are.
  for (SInt32 k = 0; k < n; ++k) {
    const SInt32 left = bounds.left + node->m_frame.left + k * adv;
    if (node->GetStretchGlyph() != 0) {
      eqdraw::draw_ready_made(*this, node, kRowXint, HRect{left, bounds.top, left + inkWidth, bounds.bottom});
    } else {
      node->m_bounds = HRect{left, bounds.top, left + adv, bounds.bottom};
      eq_draw_vertical_overlap2(node, kIntegralTop, kIntegralExtender, kIntegralBottom);
    }
  }
  node->m_bounds = bounds;
}

void CEqPortDraw::eq_draw_variable_ointegral(CEq* node) {
  if (m_eqn == nullptr || !eqdraw::is_variable(node, EQVARIABLE_OINTEGRAL)) return;
  eqdraw::StPortFont keepFont;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  const EqLayoutSize fs = m_eqn->eq_get_layout_size(node);
  const SInt32 width = stretchy::trunc_px(stretchy::view_length(*m_eqn, Sp::kContourLineThickness, fs));
  const SInt32 ringPen = width > 1 ? width : 1;
  const SInt32 cw = m_eqn->eq_get_integral_circle_width(node);
  const SInt32 w = cw + (sign_count(*node) - 1) * node->m_char_info.m_width;
  const HRect& b = node->m_bounds;
  const SInt32 left = (b.left + b.right) / 2 - w / 2, top = (b.top + b.bottom) / 2 - cw / 2;
  eq_draw_variable_integral(node);
  pen(ringPen);
  const Rect ring = eqview::qd_rect(left, top, left + w, top + cw);
  FrameOval(&ring);
}

void CEqPortDraw::eq_draw_variable_oint_arrowR(CEq* node) { draw_circle_arrow(*this, node, true); }
void CEqPortDraw::eq_draw_variable_oint_arrowL(CEq* node) { draw_circle_arrow(*this, node, false); }
