// What is drawn that is not a glyph: box backgrounds and empty-box outlines,
// the rules between the lines of a multi-line box, and the grey control marks
// that make invisible nodes visible while editing (alignment marks, struts,
// phantoms, spaces and fills), shown only under the document's switches.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "layout/EqStretchy.h"
#include "view/CEqPortDraw.h"
#include "view/ViewGeometry.h"
#include "view/draw/DrawKit.h"

namespace {

constexpr RGBColor kWideSpaceRed{0xBB00, 0x5500, 0x5500};
constexpr SInt16 kPhantomBarPattern = 20001;
constexpr UInt32 kRuleUnderRow = 0x100000;     // as wide as the row
constexpr UInt32 kRuleUnderBoxRow = 0x200000;  // as wide as the box

// Fills the bounds in the box's background colour; nothing when the colour
// is not in the document's table or not applied (the current colour would
// paint over the content).
void fill_background(CEqPortDraw& view, CEq* box) {
  if (box->m_back_color == 0) return;
  CDrawingEnv env(&view);
  if (!env.prepare(box->m_back_color)) return;
  const Pattern pattern = eqdraw::fill_pattern();
  const Rect r = eqview::qd_rect(box->m_bounds);
  FillRect(&r, &pattern);
}

bool shows_empty_box_outline(const CEqn& doc) { return doc.m_show_empty_box != 0 && doc.m_show_nest_level == 0; }

// The ink box of a control mark, with its bounds' top-left at (h, v).
struct Mark {
  SInt32 L, R, T, B, M, rate;
};

Mark mark_at(const CEqn& doc, const CEq* node, SInt32 h, SInt32 v) {
  const HRect& f = node->m_frame;
  const SInt32 L = h + f.left, R = h + f.right;
  return Mark{L, R, v + f.top, v + f.bottom, (L + R) / 2, doc.m_view_rate};
}

// The drawing state of a control mark: the node's colour prepared, then the
// grey of control marks and a one-pixel pen. Inactive when the document does
// not show control marks.
class ControlMark {
 public:
  ControlMark(CEqPortDraw& view, CEq* node) : m_env(&view) {
    m_shown = node != nullptr && view.m_eqn != nullptr && view.m_eqn->m_show_control != 0;
    if (!m_shown) return;
    m_env.prepare(node->m_color);
    RGBForeColor(view.ControlMarkColour() ? &*view.ControlMarkColour() : &eqdraw::kControlGrey);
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
  const SInt32 at = other != nullptr ? other->m_bounds.left : eqview::width_of(row->m_bounds);
  return std::max<SInt32>(at, 0);
}

}  // namespace

// ---- Boxes ----

void CEqPortDraw::eq_draw_box(CEq* node) {
  if (node == nullptr || m_eqn == nullptr || node->m_type != EQTYPE_BOX) return;
  fill_background(*this, node);
  if (!shows_empty_box_outline(*m_eqn)) return;
  CDrawingEnv env(this);
  env.prepare(node->m_color);
  RGBForeColor(&eqdraw::kControlGrey);
  PenSize(1, 1);
  const HRect& b = node->m_bounds;
  eqview::segment(b.left, b.top, b.left, b.bottom);
  eqview::line_to(b.right, b.bottom);
  eqview::line_to(b.right, b.top);
  eqview::line_to(b.left, b.top);
}

HRect eqdraw::empty_box_reach(const CEqn& doc, const CEq& box) {
  const SInt32 pen = shows_empty_box_outline(doc) ? 1 : 0;
  return {0, 0, eqview::width_of(box.m_bounds) + pen, eqview::height_of(box.m_bounds) + pen};
}

void CEqPortDraw::eq_draw_box_background(CEq* box) {
  if (box == nullptr || m_eqn == nullptr || box->m_type != EQTYPE_BOX) return;
  fill_background(*this, box);
}

void CEqPortDraw::eq_draw_multibox(CEq* node) {
  if (node == nullptr || m_eqn == nullptr || node->m_type != EQTYPE_MULTIBOX || node->m_child == nullptr) return;
  const CEqn& doc = *m_eqn;
  const CEq* first = node->m_child;
  const EqLayoutSize size = doc.eq_get_layout_size(first);
  const float overhang = stretchy::view_length(doc, Sp::kLineRuleOverhang, size);
  const bool small = first->m_size == 1 || first->m_size == 2 || first->m_size == 4 || first->m_size == 9 ||
                     first->m_size == 10;
  float t = stretchy::view_length(doc, small ? Sp::kNestedFractionLineThickness : Sp::kFractionLineThickness, size);
  if (t <= 1) t = 1;
  const SInt32 o = SInt32(overhang);
  const HRect& box = node->m_bounds;
  CDrawingEnv env(this);
  PenSize(1, eqview::qd_coord(SInt32(std::roundf(t))));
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
    if (from != to) eqview::segment(from, y, to, y);
    RGBForeColor(&plain);
  }
}

// ---- Control marks ----

namespace {

struct Stroke {
  SInt32 h0, v0, h1, v1;
};

// A control mark as the strokes of a one-pixel-wide pen (taller for wide
// spaces) and, for a vertical phantom, a patterned bar. Drawing and the
// reach of a mark are both read from it.
struct MarkStrokes {
  std::vector<Stroke> strokes;
  SInt16 penHeight = 1;
  bool wideSpace = false;
  HRect bar{};
};

void add_align(MarkStrokes& s, const CEq* node, const Mark& m) {
  const SInt32 high = m.B - m.rate / 50, mid = m.B - m.rate / 100;
  if (node->m_subtype == 1) {
    s.strokes = {{m.M, m.B, m.R, m.B},   {m.R, m.B, m.M, high},  {m.M, high, m.M, m.B},
                 {m.L - m.rate / 200 - 1, mid, m.M, mid}, {m.L, high, m.M, mid}, {m.M, mid, m.L, m.B}};
    return;
  }
  s.strokes = {{m.L, m.B, m.R, m.B}, {m.R, m.B, m.M, high}, {m.M, high, m.L, m.B}};
}

void add_mathstruct(MarkStrokes& s, const CEqn& doc, const Mark& m) {
  const SInt32 d1 = SInt32(doc.eq_get_view_size(1)), d2 = SInt32(doc.eq_get_view_size(2));
  s.strokes = {{m.L - d1, m.T, m.L - d1 + d2, m.T}, {m.L, m.T, m.L, m.B}, {m.L - d1, m.B, m.L - d1 + d2, m.B}};
}

void add_mathstruct_h(MarkStrokes& s, const CEq* node, const Mark& m) {
  const SInt32 g = std::abs(m.B - m.T);
  s.strokes = {{m.L, m.T, m.L, m.T + 2 * g}, {m.R, m.T, m.R, m.T + 2 * g}, {m.L, m.B, m.L + std::abs(m.R - m.L), m.B}};
  switch (node->m_value) {
    case MATH_STRUCT_H_EM: s.strokes.push_back({m.M, m.B, m.M, m.B + g}); break;
    case MATH_STRUCT_H_EM_LEFT: s.strokes.push_back({m.L + 1, m.B, m.L + 1 + g, m.B + g}); break;
    case MATH_STRUCT_H_EM_RIGHT: s.strokes.push_back({m.R - 1, m.B, m.R - 1 - g, m.B + g}); break;
    default: break;
  }
}

void add_vphantom(MarkStrokes& s, const Mark& m) {
  const SInt32 u = unit_of(m);
  s.strokes = {{m.L, m.T, m.R, m.T}, {m.L + u, m.T, m.L + u, m.B}, {m.L + 2 * u, m.T, m.L + 2 * u, m.B},
               {m.L, m.B, m.R, m.B}};
  s.bar = {m.L + u, m.T, m.L + 2 * u, m.B};
}

void add_hphantom(MarkStrokes& s, const Mark& m) {
  const SInt32 u = unit_of(m);
  const SInt32 c = (m.T + m.B) / 2;
  s.strokes = {{m.L, c - u, m.L, c + u}, {m.R, c - u, m.R, c + u}, {m.L, c, m.R, c}};
}

void add_space(MarkStrokes& s, const CEq* node, const Mark& m) {
  const SInt32 h = 2 * unit_of(m);
  const SInt8 code = SInt8(node->m_subtype);
  if (code == 0) {
    s.strokes = {{m.M, m.B - h, m.L, m.B - 1}, {m.M, m.B - h, m.R, m.B - 1}};
    return;
  }
  if (code >= 30 && code <= 39) {
    s.wideSpace = true;
    s.penHeight = 3;
  }
  s.strokes = {{m.L, m.B - h, m.L, m.B - 1}, {m.L, m.B - 1, m.R - 1, m.B - 1}, {m.R - 1, m.B - 1, m.R - 1, m.B - h}};
}

// The node's mark with its bounds' top-left at (h, v); no strokes for a node
// that is not a control mark (tabs have none).
MarkStrokes mark_strokes(const CEqn& doc, const CEq* node, SInt32 h, SInt32 v) {
  MarkStrokes s;
  const Mark m = mark_at(doc, node, h, v);
  switch (node->m_type) {
    case EQTYPE_ALIGN: add_align(s, node, m); break;
    case EQTYPE_MATHSTRUCT:
    case EQTYPE_MATHSTRUCT_ASCENT:
    case EQTYPE_MATHSTRUCT_DESCENT: add_mathstruct(s, doc, m); break;
    case EQTYPE_MATHSTRUCT_H: add_mathstruct_h(s, node, m); break;
    case EQTYPE_VPHANTOM: add_vphantom(s, m); break;
    case EQTYPE_HPHANTOM: add_hphantom(s, m); break;
    case EQTYPE_SPACE:
    case EQTYPE_HFILL: add_space(s, node, m); break;
    default: break;
  }
  return s;
}

void draw_control_mark(CEqPortDraw& view, CEq* node) {
  ControlMark shown(view, node);
  if (!shown) return;
  const MarkStrokes s = mark_strokes(*view.m_eqn, node, node->m_bounds.left, node->m_bounds.top);
  if (s.wideSpace) RGBForeColor(&kWideSpaceRed);
  PenSize(1, s.penHeight);
  for (const Stroke& stroke : s.strokes) eqview::segment(stroke.h0, stroke.v0, stroke.h1, stroke.v1);
  if (s.bar.right == s.bar.left) return;
  Pattern bar;
  GetQDGlobalsBlack(&bar);
  if (PatHandle h = GetPattern(kPhantomBarPattern)) bar = **h;
  const Rect r = eqview::qd_rect(s.bar);
  FillRect(&r, &bar);
}

}  // namespace

bool eqdraw::is_control_mark(const CEq& node) {
  switch (node.m_type) {
    case EQTYPE_ALIGN:
    case EQTYPE_MATHSTRUCT:
    case EQTYPE_MATHSTRUCT_ASCENT:
    case EQTYPE_MATHSTRUCT_DESCENT:
    case EQTYPE_MATHSTRUCT_H:
    case EQTYPE_VPHANTOM:
    case EQTYPE_HPHANTOM:
    case EQTYPE_SPACE:
    case EQTYPE_HFILL: return true;
    default: return false;
  }
}

std::optional<HRect> eqdraw::control_mark_reach(const CEqn& doc, const CEq& node) {
  if (doc.m_show_control == 0 || !is_control_mark(node)) return std::nullopt;
  const MarkStrokes s = mark_strokes(doc, &node, 0, 0);
  if (s.strokes.empty()) return std::nullopt;
  // A stroke's pen hangs right of and below each point it passes.
  HRect reach{s.strokes.front().h0, s.strokes.front().v0, s.strokes.front().h0, s.strokes.front().v0};
  for (const Stroke& stroke : s.strokes) {
    reach.left = std::min({reach.left, stroke.h0, stroke.h1});
    reach.top = std::min({reach.top, stroke.v0, stroke.v1});
    reach.right = std::max({reach.right, stroke.h0 + 1, stroke.h1 + 1});
    reach.bottom = std::max({reach.bottom, stroke.v0 + s.penHeight, stroke.v1 + s.penHeight});
  }
  if (s.bar.right > s.bar.left && s.bar.bottom > s.bar.top) reach = {std::min(reach.left, s.bar.left), std::min(reach.top, s.bar.top), std::max(reach.right, s.bar.right), std::max(reach.bottom, s.bar.bottom)};
  return reach;
}

void CEqPortDraw::eq_draw_align(CEq* node) { draw_control_mark(*this, node); }
void CEqPortDraw::eq_draw_tab(CEq*) {}
void CEqPortDraw::eq_draw_mathstruct(CEq* node) { draw_control_mark(*this, node); }
void CEqPortDraw::eq_draw_mathstruct_h(CEq* node) { draw_control_mark(*this, node); }
void CEqPortDraw::eq_draw_vphantom(CEq* node) { draw_control_mark(*this, node); }
void CEqPortDraw::eq_draw_hphantom(CEq* node) { draw_control_mark(*this, node); }
void CEqPortDraw::eq_draw_space(CEq* node) { draw_control_mark(*this, node); }
