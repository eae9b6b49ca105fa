// Decorations over and under a box: bars, braces, brackets, arcs and arrow
// lines (the under and over templates, and the horizontal templates, which
// add a label beyond the symbol), and the wide accent over a box. A
// decoration is sized to the box and overhangs it a little on each side; its
// baseline stands a baseline distance from the box's, and its ink never
// comes closer to the box's ink than an ink gap. A bar already inside the
// box keeps its own distance from the new one.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/EqStretchy.h"
#include "layout/EqTemplateSlots.h"

namespace {

// The four templates that lay a decoration out this way.
struct BarTemplate {
  EQTEMP kind;
  stretchy::Side side;
  SInt8 label_slot;  // -1: no label; the box is slot 0
  SInt8 symbol_slot;
  // A labelled template keeps the box's ink a gap from the symbol's frame;
  // the others keep it from the symbol's baseline.
  bool ink_gap_from_frame;
  // The over template sizes a wide tilde or hat with its own sizer; the
  // others size them as any unnamed kind.
  bool sizes_tilde_and_hat;
};

constexpr BarTemplate kUpperHorizontal{EQTEMP_UPPER_HORIZONTAL, stretchy::Side::kOver, 1, 2, true, false};
constexpr BarTemplate kLowerHorizontal{EQTEMP_LOWER_HORIZONTAL, stretchy::Side::kUnder, 1, 2, true, false};
constexpr BarTemplate kOver{EQTEMP_OVER, stretchy::Side::kOver, -1, 1, false, true};
constexpr BarTemplate kUnder{EQTEMP_UNDER, stretchy::Side::kUnder, -1, 1, false, false};

// The lengths of a decoration at the template's layout size, in view pixels.
struct BarMetrics {
  EqLayoutSize v;
  float point;
  SInt32 base_gap;   // the decoration's baseline from the box's
  SInt32 ink_gap;    // least gap between the two inks
  float inner_gap;   // least distance from a bar already inside
  float min_length;  // at least a point
  SInt32 ext_left, ext_right;
  float step;  // one step of the length adjustment
  SInt32 italic_ext;

  BarMetrics(const CEqn& doc, const CEq* t, stretchy::Side side) {
    v = doc.eq_get_layout_size(t);
    point = doc.eq_get_view_size(v.magnify);
    const auto len = [&](Sp s) { return stretchy::view_length(doc, s, v); };
    const bool over = side == stretchy::Side::kOver;
    base_gap = stretchy::round_px(len(over ? Sp::kOverBarBaselineGap : Sp::kUnderBarBaselineGap));
    ink_gap = std::max(stretchy::round_px(len(over ? Sp::kOverDecorationInkGap : Sp::kUnderDecorationInkGap)), 0);
    inner_gap = len(Sp::kNestedBarGap);
    min_length = std::max(float(stretchy::round_px(len(Sp::kMinHorizontalBarLength))), point);
    ext_left = stretchy::round_px(len(Sp::kHorizontalBarOverhangLeft));
    ext_right = stretchy::round_px(len(Sp::kHorizontalBarOverhangRight));
    step = len(Sp::kHorizontalBarLengthStep);
    italic_ext = stretchy::round_px(len(Sp::kBarItalicExtension));
  }
};

// ---- Sizing the symbol ----

using Sizer = void (CEqnLayout::*)(CEq*, CEq*);

// How a kind is sized on a side of the box: by a horizontal sizer, keeping
// its baseline or putting it on the frame's edge towards the box, possibly
// made as high as an arrow head.
struct SizedShape {
  Sizer sizer;
  bool sizers_baseline;
  bool arrow_head;
};

constexpr bool in(SInt32 kind, SInt32 first, SInt32 last) { return kind >= first && kind <= last; }

SizedShape sized_shape(SInt32 kind, stretchy::Side side, bool sizes_tilde_and_hat) {
  const bool over = side == stretchy::Side::kOver;
  switch (kind) {
    case EQVARIABLE_OVERBRACE: return {&CEqnLayout::eq_size_variable_overbrace, over, false};
    case EQVARIABLE_UNDERBRACE: return {&CEqnLayout::eq_size_variable_underbrace, !over, false};
    case EQVARIABLE_OVERBRACKET: return {&CEqnLayout::eq_size_variable_overbracket, over, false};
    case EQVARIABLE_UNDERBRACKET: return {&CEqnLayout::eq_size_variable_underbracket, !over, false};
    case EQVARIABLE_OVERPAREN: return {&CEqnLayout::eq_size_variable_overparen, over, false};
    case EQVARIABLE_UNDERPAREN: return {&CEqnLayout::eq_size_variable_underparen, !over, false};
    default: break;
  }
  if (over && sizes_tilde_and_hat && kind == EQVARIABLE_OVERTILDE)
    return {&CEqnLayout::eq_size_variable_overtilde, true, false};
  if (over && sizes_tilde_and_hat && kind == EQVARIABLE_OVERHAT)
    return {&CEqnLayout::eq_size_variable_overhat, true, false};
  if (in(kind, 77, 78))  // elliptical arcs
    return {over ? &CEqnLayout::eq_size_variable_overparen : &CEqnLayout::eq_size_variable_underparen, false, false};
  if (in(kind, 83, 90))  // side arrows and bracket lines
    return {over ? &CEqnLayout::eq_size_variable_overbrace : &CEqnLayout::eq_size_variable_underbrace, false, true};
  return {over ? &CEqnLayout::eq_size_variable_overbracket : &CEqnLayout::eq_size_variable_underbracket, false, false};
}

// The horizontal rules: one, two or three lines a point apart.
SInt32 rule_count(SInt32 kind) {
  switch (kind) {
    case EQVARIABLE_LINE2: return 1;
    case EQVARIABLE_HORIZONTAL_DOUBLE_LINE: return 2;
    case EQVARIABLE_HORIZONTAL_TRIPLE_LINE: return 3;
    default: return 0;
  }
}

// Rules of thickness t: the baseline runs through the middle of the line
// next to the box.
void size_rules(CEq* s, SInt32 rules, SInt32 t, float point, stretchy::Side side) {
  const SInt32 height = rules == 1 ? t : stretchy::round_px(rules * t + (rules - 1) * point);
  const double middle = std::round(t * 0.5);
  s->m_bounds = HRect{0, 0, 0, height};
  s->m_baseline = stretchy::round_px(side == stretchy::Side::kOver ? (rules - 1) * (t + point) + middle : middle);
}

// A side arrow or bracket line is at least as high as the arrow head.
void make_room_for_arrow_head(const CEqn& doc, CEq* s, float v) {
  const stretchy::ArrowShape a = stretchy::right_arrow(doc);
  const double scale = stretchy::arrow_scale(doc, v, a.record.value);
  const double shaft = std::abs(a.p[a.record.count - 1].x - a.p[0].x) * scale;
  s->m_bounds.bottom = std::max(template_slots::height_of(s), stretchy::round_px(shaft + a.record.width * scale * 1.5));
  s->m_frame = s->m_bounds;
}

void size_symbol(CEqnLayout& layout, const BarTemplate& k, CEq* s, CEq* box, SInt32 t, const BarMetrics& m) {
  const SInt32 kind = s->m_subtype;
  if (const SInt32 rules = rule_count(kind); rules > 0) {
    size_rules(s, rules, t, m.point, k.side);
    return;
  }
  const SizedShape shape = sized_shape(kind, k.side, k.sizes_tilde_and_hat);
  (layout.*shape.sizer)(s, box);
  if (shape.arrow_head) make_room_for_arrow_head(layout.doc, s, m.v.points);
  if (!shape.sizers_baseline) s->m_baseline = k.side == stretchy::Side::kOver ? s->m_frame.bottom : s->m_frame.top;
  // The named braces, brackets and parentheses keep the pen their sizer set.
  if (!in(kind, EQVARIABLE_OVERBRACE, EQVARIABLE_UNDERPAREN)) s->m_value = t;
}

// ---- Length and place across ----

// A box whose only child is a bar template: the decoration is as wide as
// the box, the inner one already overhangs.
bool nested_decoration(const CEq* box) {
  const CEq* c = box->m_child;
  if (c == nullptr || c->m_next != nullptr || c->m_type != EQTYPE_TEMPLATE) return false;
  return c->m_subtype == EQTEMP_UPPER_HORIZONTAL || c->m_subtype == EQTEMP_LOWER_HORIZONTAL ||
         c->m_subtype == EQTEMP_UNDER || c->m_subtype == EQTEMP_OVER;
}

// The symbol's length: the box's width with its overhangs, at least the
// least length (the shortfall taken evenly from both sides), changed by the
// user's steps but never below half the least length.
void size_length(CEq* s, const CEq* t, const CEq* box, const BarMetrics& m, bool nested, SInt32& ext_left,
                 SInt32& ext_right) {
  const SInt32 w = template_slots::width_of(box);
  if (float(ext_left + ext_right + w) < m.min_length) {
    const SInt32 d = stretchy::trunc_px(float(ext_left + ext_right + w) - m.min_length) / 2;
    ext_left -= d;
    ext_right -= d;
  }
  s->m_bounds.left = 0;
  s->m_bounds.right = nested ? w : stretchy::trunc_px(std::max(m.min_length, float(ext_left + ext_right + w)));
  if (const SInt16 steps = t->GetTemplateOption(); steps != 0) {
    s->m_bounds.right = stretchy::trunc_px(s->m_bounds.right + std::round(steps * m.step));
    if (float(s->m_bounds.right - s->m_bounds.left) <= m.min_length / 2)
      s->m_bounds.right = stretchy::trunc_px(s->m_bounds.left + m.min_length / 2);
  }
}

// Centres the label and the box on each other and the symbol on the box,
// with its overhangs; nothing is left of the template's left edge.
void place_across(CEq* box, CEq* s, CEq* label, bool nested, SInt32 ext_left, SInt32 ext_right) {
  const SInt32 w = template_slots::width_of(box);
  const CEq* reference = box;
  if (label != nullptr) {
    const SInt32 lw = template_slots::width_of(label);
    if (lw < w) {
      template_slots::move_by(label, (w - lw) / 2, 0);
    } else {
      template_slots::move_by(box, (lw - w) / 2, 0);
      template_slots::move_by(s, (lw - w) / 2, 0);
      reference = label;
    }
  }
  template_slots::move_by(s, (w - template_slots::width_of(s)) / 2, 0);
  if (!nested && ext_left != ext_right) template_slots::move_by(s, -(ext_left - ext_right) / 2, 0);
  if (const SInt32 d = reference->m_bounds.left - s->m_bounds.left; d > 0) {
    template_slots::move_by(box, d, 0);
    template_slots::move_by(s, d, 0);
    if (label != nullptr) template_slots::move_by(label, d, 0);
  }
}

// A character in an italic face, or in a font whose name says italic.
bool is_italic(CEqn& doc, CEq* n) {
  constexpr SInt16 kItalic = 2;
  if (n == nullptr || n->m_type != EQTYPE_CHAR) return false;
  if (doc.eq_get_font_face(n) & kItalic) return true;
  HFontInfo font;
  font.m_name = doc.eq_get_font_name(n);
  return (font.get_font_face_from_OpenType_name() & kItalic) != 0;
}

// ---- Stacking ----

// Over: the label (if any) on top, the symbol a point under its ink, the box
// under the symbol.
void stack_over(CEqnLayout& layout, const BarTemplate& k, CEq* box, CEq* s, CEq* label, const BarMetrics& m) {
  if (label != nullptr)
    template_slots::move_by(s, 0, stretchy::trunc_px(m.point + label->m_bounds.top + label->m_frame.bottom));
  const SInt32 line = template_slots::baseline_in_parent(s);
  const SInt32 inner_gap = stretchy::round_px(m.inner_gap);
  const SInt32 to_baseline = line + m.base_gap - template_slots::baseline_in_parent(box);
  SInt32 y = 0;
  SInt32 down;
  if (inner_gap > 0 && layout.is_over_bar_or_arrow_inside(box, y)) {
    down = std::max(line + inner_gap - (box->m_bounds.top + y), to_baseline);
  } else {
    const SInt32 ink = k.ink_gap_from_frame ? s->m_bounds.top + s->m_frame.bottom : line;
    down = std::max(to_baseline, ink + m.ink_gap - (box->m_bounds.top + box->m_frame.top));
  }
  template_slots::move_by(box, 0, down);
}

// Under: the box on top, the symbol under it, the label a point under the
// symbol.
void stack_under(CEqnLayout& layout, CEq* box, CEq* s, CEq* label, const BarMetrics& m) {
  const SInt32 line = template_slots::baseline_in_parent(s);
  const SInt32 to_baseline = template_slots::baseline_in_parent(box) + m.base_gap - line;
  SInt32 y = 0;
  SInt32 down;
  if (m.inner_gap > 0 && layout.is_under_bar_or_arrow_inside(box, y))
    down = std::max(box->m_bounds.top + y + stretchy::round_px(m.inner_gap) - line, to_baseline);
  else
    down = std::max(to_baseline, box->m_bounds.top + box->m_frame.bottom + m.ink_gap - line);
  template_slots::move_by(s, 0, down);
  if (label != nullptr)
    template_slots::move_by(
        label, 0, stretchy::trunc_px(m.point + s->m_bounds.bottom - (label->m_bounds.top + label->m_frame.top)));
}

void fix_bar(CEqnLayout& layout, CEq* t, const BarTemplate& k) {
  CEq* box = template_slots::slot(t, 0);
  CEq* s = template_slots::slot(t, k.symbol_slot);
  CEq* label = k.label_slot >= 0 ? template_slots::slot(t, k.label_slot) : nullptr;
  if (box == nullptr || s == nullptr || (k.label_slot >= 0 && label == nullptr)) return;
  CEqn& doc = layout.doc;

  const BarMetrics m(doc, t, k.side);
  const double dotted = s->m_subtype == EQVARIABLE_SQUAREDOTTED_LINE ? 2.0 : 1.0;
  const SInt32 thickness = stretchy::pen_width(doc, s, Sp::kHorizontalBarThickness, m.v, dotted);
  s->m_value = thickness;
  layout.eq_refresh_line_metrics(t);
  size_symbol(layout, k, s, box, thickness, m);

  const bool nested = nested_decoration(box);
  SInt32 ext_left = m.ext_left, ext_right = m.ext_right;
  size_length(s, t, box, m, nested, ext_left, ext_right);
  place_across(box, s, label, nested, ext_left, ext_right);
  if (k.side == stretchy::Side::kOver && is_italic(doc, layout.eq_get_end_node(box->m_child)))
    s->m_bounds.right += m.italic_ext;
  s->m_frame = HRect{0, 0, template_slots::width_of(s), template_slots::height_of(s)};

  if (k.side == stretchy::Side::kOver)
    stack_over(layout, k, box, s, label, m);
  else
    stack_under(layout, box, s, label, m);

  layout.fix_frame(t);
  t->m_baseline = layout.eq_template_baseline(t, box, t->m_char_info, template_slots::baseline_in_parent(box));
  layout.fix_rect(t);
}

}  // namespace

void CEqnLayout::eq_fix_upper_horizontal(CEq* t) {
  if (t != nullptr) fix_bar(*this, t, kUpperHorizontal);
}

void CEqnLayout::eq_fix_lower_horizontal(CEq* t) {
  if (t != nullptr) fix_bar(*this, t, kLowerHorizontal);
}

void CEqnLayout::eq_fix_over(CEq* t) {
  if (t == nullptr) return;
  if (t->m_subtype != EQTEMP_OVER) throw InternalAssertError("not an over template");
  fix_bar(*this, t, kOver);
}

void CEqnLayout::eq_fix_under(CEq* t) {
  if (t == nullptr) return;
  if (t->m_subtype != EQTEMP_UNDER) throw InternalAssertError("not an under template");
  fix_bar(*this, t, kUnder);
}

// The wide accent stands over the box at least a baseline distance above
// its baseline and an ink gap above its ink; the narrower of the two is
// centred on the wider.
void CEqnLayout::eq_fix_wide(CEq* t) {
  if (t == nullptr) return;
  CEq* box = template_slots::slot(t, 0);
  CEq* accent = template_slots::slot(t, 1);
  if (box == nullptr || accent == nullptr) return;
  const EqLayoutSize v = doc.eq_get_layout_size(t);
  const float base_gap = stretchy::view_length(doc, Sp::kOverBarBaselineGap, v);
  const float ink_gap = stretchy::view_length(doc, Sp::kOverDecorationInkGap, v);
  eq_size_wide_symbol(accent);
  const SInt32 d = template_slots::width_of(box) - template_slots::width_of(accent);
  template_slots::move_by(d > 0 ? accent : box, std::abs(d) / 2, 0);
  template_slots::move_by(box, 0,
                          stretchy::trunc_px(std::max(accent->m_frame.bottom + ink_gap - box->m_frame.top,
                                                      accent->m_baseline + base_gap - box->m_baseline)));
  fix_frame(t);
  t->m_baseline = template_slots::baseline_in_parent(box);
  fix_rect(t);
}
