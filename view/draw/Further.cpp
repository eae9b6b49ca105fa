// Further stretchy shapes: the open brackets, the wide tilde and hat, and the
// placeholder shown for a kind the screen has no drawing for.
#include <string>

#include "layout/EqStretchy.h"
#include "view/CEqView.h"
#include "view/ViewGeometry.h"
#include "view/draw/DrawKit.h"
#include "view/draw/StretchyForms.h"

using namespace eqview;
using namespace eqdraw;

namespace {

constexpr RGBColor kPlaceholderRed{0xFFFF, 0x0000, 0x0000};

// The thin pen Q of a value.
SInt32 thin_pen(const CEq* node) { return node->m_value > 3 ? node->m_value / 2 : 1; }

// The common frame: kind check, colour, backdrop of a bold node.
template <class Shape>
void draw_shape(CEqView& view, CEq* node, SInt32 kind, Shape shape) {
  if (view.m_eqn == nullptr || !is_variable(node, kind)) return;
  CDrawingEnv env(&view);
  env.prepare(node->m_color);
  bold_highlight_if_wanted(*view.m_eqn, node);
  shape(node->m_bounds);
}

struct OpenBracket {
  SInt32 kind;
  UInt16 glyph;
  UInt16 top, extender, bottom;
  bool left;
};
constexpr OpenBracket kLeftOpen{EQVARIABLE_LOPENBRACKET, 357, 464, 463, 462, true};
constexpr OpenBracket kRightOpen{EQVARIABLE_ROPENBRACKET, 549, 467, 466, 465, false};

// An open bracket: strokes under the bracket-line switch, else pieces or one
// glyph. Both sides take their glyph's family from its own symbol row.
void open_bracket(CEqView& view, CEq* node, const OpenBracket& o) {
  draw_shape(view, node, o.kind, [&](const HRect& b) {
    if (brackets_as_lines(*view.m_eqn)) {
      const SInt32 p = SInt16(node->m_value), q = thin_pen(node);
      const SInt32 g = std::abs(b.right - b.left) * 3 / 4;
      PenSize(qd_coord(p), qd_coord(q));
      const SInt32 near = o.left ? b.right - p : b.left, far = o.left ? b.left : b.right - p;
      MoveTo(qd_coord(near), qd_coord(b.top));
      LineTo(qd_coord(far), qd_coord(b.top + g));
      LineTo(qd_coord(far), qd_coord(b.bottom - (g + q)));
      LineTo(qd_coord(near), qd_coord(b.bottom - q));
    } else if (node->GetStretchGlyph() == 0) {
      view.eq_draw_vertical_overlap2(node, o.top, o.extender, o.bottom);
    } else {
      draw_ready_made(view, node, o.glyph, b);
    }
  });
}

}  // namespace

void CEqView::eq_draw_variable_lopenbracket(CEq* node) { open_bracket(*this, node, kLeftOpen); }
void CEqView::eq_draw_variable_ropenbracket(CEq* node) { open_bracket(*this, node, kRightOpen); }

void CEqView::eq_draw_variable_overtilde(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_OVERTILDE, [&](const HRect& b) { draw_ready_made(*this, node, 705, b); });
}

void CEqView::eq_draw_variable_overhat(CEq* node) {
  draw_shape(*this, node, EQVARIABLE_OVERHAT, [&](const HRect& b) { draw_ready_made(*this, node, 707, b); });
}

// A red diagonal across the bounds and the kind's number.
void CEqView::eq_draw_variable_unknown(CEq* node) {
  if (m_eqn == nullptr || node == nullptr) return;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  RGBForeColor(&kPlaceholderRed);
  const HRect& b = node->m_bounds;
  MoveTo(qd_coord(b.left), qd_coord(b.bottom));
  PenSize(1, 1);
  LineTo(qd_coord(b.right), qd_coord(b.top));
  const std::string number = std::to_string(node->m_subtype);
  Str255 text;
  text[0] = UInt8(number.size());
  std::copy(number.begin(), number.end(), text + 1);
  MoveTo(qd_coord(b.left), qd_coord(b.bottom));
  TextSize(qd_coord(stretchy::round_px(m_eqn->eq_get_font_view_size(node) / 3)));
  TextMode(srcOr);
  DrawString(text);
}
