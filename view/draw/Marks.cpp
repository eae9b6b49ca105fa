// What is drawn that is not a glyph: box backgrounds and empty-box outlines,
// the rules between the lines of a multi-line box, and the grey control marks
// that make invisible nodes visible while editing (alignment marks, struts,
// phantoms, spaces and fills), shown only under the document's switches.
#include <cmath>

#include "layout/EqStretchy.h"
#include "view/CEqView.h"
#include "view/ViewGeometry.h"
#include "view/draw/DrawKit.h"

using namespace eqview;
using namespace eqdraw;

namespace {

constexpr RGBColor kWideSpaceRed{0xBB00, 0x5500, 0x5500};
constexpr SInt16 kPhantomBarPattern = 20001;
constexpr UInt32 kRuleUnderRow = 0x100000;     // as wide as the row
constexpr UInt32 kRuleUnderBoxRow = 0x200000;  // as wide as the box

void move(SInt32 h, SInt32 v) { MoveTo(qd_coord(h), qd_coord(v)); }
void line_to(SInt32 h, SInt32 v) { LineTo(qd_coord(h), qd_coord(v)); }
void segment(SInt32 h0, SInt32 v0, SInt32 h1, SInt32 v1) {
  move(h0, v0);
  line_to(h1, v1);
}

// Fills the bounds in the box's background colour; nothing when the colour
// is not in the document's table or not applied (the current colour would
// paint over the content).
void fill_background(CEqView& view, CEq* box) {
  if (box->m_back_color == 0) return;
  CDrawingEnv env(&view);
  if (!env.prepare(box->m_back_color)) return;
  const Pattern pattern = fill_pattern();
  const Rect r = qd_rect(box->m_bounds);
  FillRect(&r, &pattern);
}

// The ink box of a control mark, in surface coordinates.
struct Mark {
  SInt32 L, R, T, B, M, rate;
};

Mark mark_of(const CEqn& doc, const CEq* node) {
  const HRect& b = node->m_bounds;
  const HRect& f = node->m_frame;
  const SInt32 L = b.left + f.left, R = b.left + f.right;
  return Mark{L, R, b.top + f.top, b.top + f.bottom, (L + R) / 2, doc.m_view_rate};
}

// The drawing state of a control mark: the node's colour prepared, then the
// grey of control marks and a one-pixel pen. Inactive when the document does
// not show control marks.
class ControlMark {
 public:
  ControlMark(CEqView& view, CEq* node) : m_env(&view) {
    m_shown = node != nullptr && view.m_eqn != nullptr && view.m_eqn->m_show_control != 0;
    if (!m_shown) return;
    m_env.prepare(node->m_color);
    RGBForeColor(&kControlGrey);
    PenSize(1, 1);
  }
  explicit operator bool() const { return m_shown; }

 private:
  CDrawingEnv m_env;
  bool m_shown = false;
};

// One unit of the phantom and space marks: a pixel per 100 %, in 8 bits.
SInt32 unit_of(const Mark& m) { return SInt32(UInt8(m.rate / 100)); }

// Where a row's rule starts when its first children are alignment marks: at
// its first other child (the row's width when there is none). Children are
// placed relative to their row already.
SInt32 rule_indent(const CEq* box, const CEq* row) {
  const CEq* first = row->m_child;
  if (first == nullptr || first->m_type != EQTYPE_ALIGN || box->GetAlignH() == 1) return 0;
  const CEq* other = first;
  while (other != nullptr && other->m_type == EQTYPE_ALIGN) other = other->m_next;
  const SInt32 at = other != nullptr ? other->m_bounds.left : width_of(row->m_bounds);
  return std::max<SInt32>(at, 0);
}

}  // namespace

// ---- Boxes ----

void CEqView::eq_draw_box(CEq* node) {
  if (node == nullptr || m_eqn == nullptr || node->m_type != EQTYPE_BOX) return;
  fill_background(*this, node);
  if (m_eqn->m_show_empty_box == 0 || m_eqn->m_show_nest_level != 0) return;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  RGBForeColor(&kControlGrey);
  PenSize(1, 1);
  const HRect& b = node->m_bounds;
  segment(b.left, b.top, b.left, b.bottom);
  line_to(b.right, b.bottom);
  line_to(b.right, b.top);
  line_to(b.left, b.top);
}

void CEqView::eq_draw_box_background(CEq* box) {
  if (box == nullptr || m_eqn == nullptr || box->m_type != EQTYPE_BOX) return;
  fill_background(*this, box);
}

void CEqView::eq_draw_multibox(CEq* node) {
  if (node == nullptr || m_eqn == nullptr || node->m_type != EQTYPE_MULTIBOX || node->m_child == nullptr) return;
  const CEqn& doc = *m_eqn;
  const CEq* first = node->m_child;
  const float size = stretchy::size_value(doc, first->m_size);
  const float overhang = stretchy::view_length(doc, Sp::kLineRuleOverhang, size);
  const bool small = first->m_size == 1 || first->m_size == 2 || first->m_size == 4 || first->m_size == 9 ||
                     first->m_size == 10;
  float t = stretchy::view_length(doc, small ? Sp::kNestedFractionLineThickness : Sp::kFractionLineThickness, size);
  if (t <= 1) t = 1;
  const SInt32 o = SInt32(overhang);
  const HRect& box = node->m_bounds;
  CDrawingEnv env(this);
  PenSize(1, qd_coord(SInt32(std::roundf(t))));
  for (const CEq* row = first; row != nullptr && row->m_next != nullptr; row = row->m_next) {
    if ((row->m_flags & (kRuleUnderRow | kRuleUnderBoxRow)) == 0) continue;
    const CEq* next = row->m_next;
    // Rows are relative to the box: the rule lies in the middle of the gap.
    const SInt32 gap = (next->m_bounds.top + next->m_frame.top) - (row->m_bounds.top + row->m_frame.bottom);
    const SInt32 y = SInt32(float(box.top + row->m_bounds.top + row->m_frame.bottom + gap / 2) - t / 2);
    const SInt32 i = rule_indent(node, row);
    const bool rowWide = (row->m_flags & kRuleUnderRow) != 0;
    const SInt32 from = (rowWide ? box.left + row->m_bounds.left : box.left) + i - o;
    const SInt32 to = (rowWide ? box.left + row->m_bounds.right : box.right) + o;
    RGBColor plain;
    GetForeColor(&plain);
    env.prepare(row->m_color);
    if (from != to) segment(from, y, to, y);
    RGBForeColor(&plain);
  }
}

// ---- Control marks ----

void CEqView::eq_draw_align(CEq* node) {
  ControlMark shown(*this, node);
  if (!shown) return;
  const Mark m = mark_of(*m_eqn, node);
  const SInt32 high = m.B - m.rate / 50, mid = m.B - m.rate / 100;
  if (node->m_subtype == 1) {
    segment(m.M, m.B, m.R, m.B);
    line_to(m.M, high);
    line_to(m.M, m.B);
    segment(m.L - m.rate / 200 - 1, mid, m.M, mid);
    segment(m.L, high, m.M, mid);
    line_to(m.L, m.B);
    return;
  }
  segment(m.L, m.B, m.R, m.B);
  line_to(m.M, high);
  line_to(m.L, m.B);
}

void CEqView::eq_draw_tab(CEq*) {}

void CEqView::eq_draw_mathstruct(CEq* node) {
  ControlMark shown(*this, node);
  if (!shown) return;
  const Mark m = mark_of(*m_eqn, node);
  const SInt32 d1 = SInt32(m_eqn->eq_get_view_size(1)), d2 = SInt32(m_eqn->eq_get_view_size(2));
  segment(m.L - d1, m.T, m.L - d1 + d2, m.T);
  segment(m.L, m.T, m.L, m.B);
  segment(m.L - d1, m.B, m.L - d1 + d2, m.B);
}

void CEqView::eq_draw_mathstruct_h(CEq* node) {
  ControlMark shown(*this, node);
  if (!shown) return;
  const Mark m = mark_of(*m_eqn, node);
  const SInt32 g = std::abs(m.B - m.T);
  segment(m.L, m.T, m.L, m.T + 2 * g);
  segment(m.R, m.T, m.R, m.T + 2 * g);
  segment(m.L, m.B, m.L + std::abs(m.R - m.L), m.B);
  switch (node->m_value) {
    case MATH_STRUCT_H_EM: segment(m.M, m.B, m.M, m.B + g); break;
    case MATH_STRUCT_H_EM_LEFT: segment(m.L + 1, m.B, m.L + 1 + g, m.B + g); break;
    case MATH_STRUCT_H_EM_RIGHT: segment(m.R - 1, m.B, m.R - 1 - g, m.B + g); break;
    default: break;
  }
}

void CEqView::eq_draw_vphantom(CEq* node) {
  ControlMark shown(*this, node);
  if (!shown) return;
  const Mark m = mark_of(*m_eqn, node);
  const SInt32 u = unit_of(m);
  segment(m.L, m.T, m.R, m.T);
  segment(m.L + u, m.T, m.L + u, m.B);
  segment(m.L + 2 * u, m.T, m.L + 2 * u, m.B);
  segment(m.L, m.B, m.R, m.B);
  Pattern bar;
  GetQDGlobalsBlack(&bar);
  if (PatHandle h = GetPattern(kPhantomBarPattern)) bar = **h;
  const Rect r = qd_rect(m.L + u, m.T, m.L + 2 * u, m.B);
  FillRect(&r, &bar);
}

void CEqView::eq_draw_hphantom(CEq* node) {
  ControlMark shown(*this, node);
  if (!shown) return;
  const Mark m = mark_of(*m_eqn, node);
  const SInt32 u = unit_of(m);
  const SInt32 c = (node->m_bounds.top * 2 + node->m_frame.top + node->m_frame.bottom) / 2;
  segment(m.L, c - u, m.L, c - u + 2 * u);
  segment(m.R, c - u, m.R, c - u + 2 * u);
  segment(m.L, c, m.R, c);
}

void CEqView::eq_draw_space(CEq* node) {
  ControlMark shown(*this, node);
  if (!shown) return;
  const Mark m = mark_of(*m_eqn, node);
  const SInt32 h = 2 * unit_of(m);
  const SInt8 code = SInt8(node->m_subtype);
  if (code == 0) {
    segment(m.M, m.B - h, m.L, m.B - 1);
    segment(m.M, m.B - h, m.R, m.B - 1);
    return;
  }
  if (code >= 30 && code <= 39) {
    RGBForeColor(&kWideSpaceRed);
    PenSize(1, 3);
  }
  segment(m.L, m.B - h, m.L, m.B - 1);
  line_to(m.R - 1, m.B - 1);
  line_to(m.R - 1, m.B - h);
}
