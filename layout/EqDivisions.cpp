// Long divisions: a bracket with a rule, drawn as one stretchy symbol around
// the boxes. The long division hangs its dividend under the rule (and
// stands a quotient on it); the right division stands its box on the rule
// (and hangs a second box under it); the angle division stands its box on a
// rule that ends in a slanted stroke. Where a box holds several lines, the
// line next to the rule is the one measured.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/EqStretchy.h"
#include "layout/EqTemplateSlots.h"

namespace {

// The closing parenthesis, whose width the bracket of a division takes.
constexpr UInt16 kRparenRow = 550;

// The line of a box next to a rule above it (its first) or below it (its
// last); a box of one line is its own line.
const CEq* first_line(const CEq* box) {
  return box->m_type == EQTYPE_MULTIBOX && box->m_child != nullptr ? box->m_child : box;
}
const CEq* last_line(const CEq* box) {
  if (box->m_type != EQTYPE_MULTIBOX || box->m_child == nullptr) return box;
  const CEq* n = box->m_child;
  while (n->m_next != nullptr) n = n->m_next;
  return n;
}
// A line's top inside its box.
SInt32 top_in_box(const CEq* line, const CEq* box) { return line == box ? 0 : line->m_bounds.top; }
// A line's baseline in the template.
SInt32 line_baseline(const CEq* line, const CEq* box) {
  return top_in_box(line, box) + box->m_bounds.top + line->m_baseline;
}

// What every division reads: lengths in view pixels at the layout size of
// the node that sizes it (rounded), the rule's thickness and the bracket's
// width.
struct DivisionMetrics {
  EqLayoutSize v;
  float point;
  SInt32 ext, ink;
  SInt32 thickness;
  SInt32 bracket;

  DivisionMetrics(CEqnLayout& layout, CEq* t, CEq* sign, const CEq* sized) {
    CEqn& doc = layout.doc;
    v = doc.eq_get_layout_size(sized);
    point = doc.eq_get_view_size(v.magnify);
    ext = len(doc, Sp::kFractionBarOverhang, v);
    ink = len(doc, Sp::kFractionInkGap, v);
    thickness = stretchy::pen_width(doc, sign, layout.eq_size_line(t), v);
    sign->m_value = thickness;
    StGlyphMetrics::char_info(doc, t);
    const HCharInfo g = stretchy::measure_row(doc, kRparenRow, 0, 0, doc.eq_get_font_view_size(t));
    bracket = stretchy::ink_width(g);
  }
  static SInt32 len(const CEqn& doc, Sp s, const EqLayoutSize& size) {
    return stretchy::round_px(stretchy::view_length(doc, s, size));
  }
  static EqLayoutSize box_size(const CEqn& doc, const CEq* box) { return doc.eq_get_layout_size(box); }
};

void set_sign(CEq* sign, SInt32 width, SInt32 height) {
  sign->m_bounds = HRect{0, 0, width, height};
  sign->m_frame = sign->m_bounds;
}

// Ends a box `ext` before the sign's right end.
void end_before(CEq* box, const CEq* sign, SInt32 ext) {
  template_slots::move_by(box, template_slots::width_of(sign) - template_slots::width_of(box) - ext, 0);
}

// Puts the sign's rule under the last line of the box above it: gap below
// that line's baseline, or ink below the box's ink, whichever is lower, and
// the rule's thickness under that. The bracket, as tall as that line, may
// then reach above the box; the caller moves the parts below the template's
// top.
void rule_under(CEq* sign, const CEq* above, SInt32 gap, const DivisionMetrics& m) {
  const CEq* k = last_line(above);
  const SInt32 b = k->m_baseline;
  template_slots::move_by(sign, 0,
                          b + m.thickness + std::max(gap + top_in_box(k, above), above->m_frame.bottom + m.ink - b) -
                              template_slots::height_of(sign));
}

}  // namespace

// ---- The long division and the long division with a quotient ----

void CEqnLayout::eq_fix_division(CEq* t) {
  if (t == nullptr) return;
  CEq* dividend = template_slots::slot(t, 0);
  CEq* sign = template_slots::slot(t, 1);
  if (dividend == nullptr || sign == nullptr) return;
  const DivisionMetrics m(*this, t, sign, t);
  const SInt32 gd = m.len(doc, Sp::kDenominatorGap, m.box_size(doc, dividend));
  const CEq* j = first_line(dividend);

  set_sign(sign, stretchy::trunc_px(m.ext + template_slots::width_of(dividend) + 2 * m.point + m.bracket),
           stretchy::round_px(m.thickness + m.point + template_slots::height_of(j) + m.point));
  template_slots::move_by(dividend, stretchy::trunc_px(2 * m.point + m.bracket), 0);
  template_slots::move_by(dividend, 0, stretchy::round_px(std::max(gd - j->m_char_info.m_ascent, m.ink) + m.thickness));

  fix_frame(t);
  t->m_baseline = eq_template_baseline(t, dividend, t->m_char_info, line_baseline(j, dividend));
  fix_rect(t);
}

void CEqnLayout::eq_fix_division_quotient(CEq* t) {
  if (t == nullptr) return;
  CEq* dividend = template_slots::slot(t, 0);
  CEq* quotient = template_slots::slot(t, 1);
  CEq* sign = template_slots::slot(t, 2);
  if (dividend == nullptr || quotient == nullptr || sign == nullptr) return;
  const DivisionMetrics m(*this, t, sign, t);
  const SInt32 gq = m.len(doc, Sp::kNumeratorGap, m.box_size(doc, quotient));
  const SInt32 gd = m.len(doc, Sp::kDenominatorGap, m.box_size(doc, dividend));
  const CEq* j = first_line(dividend);
  const CEq* k = last_line(quotient);

  set_sign(sign,
           stretchy::trunc_px(m.ext + 2 * m.point + m.bracket +
                              std::max(template_slots::width_of(quotient), template_slots::width_of(dividend))),
           stretchy::round_px(m.thickness + m.point + template_slots::height_of(j) + m.point));
  end_before(quotient, sign, m.ext);
  end_before(dividend, sign, m.ext);
  template_slots::move_by(
      sign, 0,
      k->m_baseline + std::max(gq + top_in_box(k, quotient), quotient->m_frame.bottom + m.ink - k->m_baseline));
  template_slots::move_by(
      dividend, 0,
      stretchy::trunc_px(sign->m_bounds.top + m.thickness + std::max(gd - dividend->m_char_info.m_ascent, m.ink)));

  fix_frame(t);
  t->m_baseline = eq_template_baseline(t, dividend, t->m_char_info, line_baseline(j, dividend));
  fix_rect(t);
}

// ---- The right division and the right division with a second box ----

void CEqnLayout::eq_fix_rdivision(CEq* t) {
  if (t == nullptr) return;
  CEq* above = template_slots::slot(t, 0);
  CEq* sign = template_slots::slot(t, 1);
  if (above == nullptr || sign == nullptr) return;
  const DivisionMetrics m(*this, t, sign, t);
  const SInt32 ga = stretchy::trunc_px(stretchy::view_length(doc, Sp::kNumeratorGap, m.box_size(doc, above)));
  const CEq* k = last_line(above);

  set_sign(sign, stretchy::trunc_px(m.ext + 2 * m.point + m.bracket + template_slots::width_of(above)),
           stretchy::trunc_px(template_slots::height_of(k) + m.point + m.thickness));
  end_before(above, sign, m.ext);
  rule_under(sign, above, ga, m);
  template_slots::move_below_top(t);

  fix_frame(t);
  t->m_baseline = eq_template_baseline(t, above, t->m_char_info, line_baseline(k, above));
  fix_rect(t);
}

void CEqnLayout::eq_fix_rdivision_quotient(CEq* t) {
  if (t == nullptr) return;
  CEq* below = template_slots::slot(t, 0);
  CEq* above = template_slots::slot(t, 1);
  CEq* sign = template_slots::slot(t, 2);
  if (below == nullptr || above == nullptr || sign == nullptr) return;
  const DivisionMetrics m(*this, t, sign, t);
  const SInt32 ga = m.len(doc, Sp::kNumeratorGap, m.box_size(doc, above));
  const SInt32 gb = m.len(doc, Sp::kDenominatorGap, m.box_size(doc, below));
  const CEq* k = last_line(above);

  set_sign(sign,
           stretchy::trunc_px(m.ext + 2 * m.point + m.bracket +
                              std::max(template_slots::width_of(above), template_slots::width_of(below))),
           stretchy::trunc_px(template_slots::height_of(k) + m.point + m.thickness));
  end_before(above, sign, m.ext);
  end_before(below, sign, m.ext);
  rule_under(sign, above, ga, m);
  template_slots::move_by(below, 0, sign->m_bounds.bottom + std::max(gb - below->m_char_info.m_ascent, m.ink));
  template_slots::move_below_top(t);

  fix_frame(t);
  t->m_baseline = eq_template_baseline(t, below, t->m_char_info, line_baseline(k, above));
  fix_rect(t);
}

// ---- The angle division ----

// Every length, the rule and the symbol's size class follow the box, not
// the template: the symbol belongs to the box.
void CEqnLayout::eq_fix_angle_division(CEq* t) {
  if (t == nullptr) return;
  CEq* above = template_slots::slot(t, 0);
  CEq* sign = template_slots::slot(t, 1);
  if (above == nullptr || sign == nullptr) return;
  const EqLayoutSize size = DivisionMetrics::box_size(doc, above);
  const DivisionMetrics m(*this, t, sign, above);
  sign->m_size = above->m_size;
  const SInt32 ga = stretchy::trunc_px(stretchy::view_length(doc, Sp::kNumeratorGap, size));
  const SInt32 lean = m.len(doc, Sp::kAngleDivisionLean, size);
  SInt32 room = m.len(doc, Sp::kAngleDivisionMinHeight, size);
  if (sign->m_subtype == EQVARIABLE_ANGLE_DIVISION_VARIABLE_HEIGHT)
    room = std::max(room, std::abs(above->m_frame.bottom - above->m_frame.top));
  const CEq* k = last_line(above);

  set_sign(sign, template_slots::width_of(above) + lean + 2 * m.ext, m.thickness + ga + room);
  end_before(above, sign, m.ext);
  rule_under(sign, above, ga, m);
  template_slots::move_below_top(t);

  fix_frame(t);
  t->m_baseline = eq_template_baseline(t, above, t->m_char_info, line_baseline(k, above));
  fix_rect(t);
}
