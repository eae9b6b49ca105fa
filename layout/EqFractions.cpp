// Fractions and the relation over: a vertical fraction stacks its parts over
// and under a rule (one, two or three lines) whose middle sits on the maths
// axis; the diagonal and slash fractions lean a slash between their parts
// by the font's slope; the relation over centres its base under the part
// set above it.
#include <algorithm>
#include <cmath>
#include <memory>

#include "layout/CEqnLayout.h"
#include "layout/EqLayoutState.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateRules.h"
#include "layout/EqTemplateSlots.h"

namespace {

// The rule of a fraction: its line slot (thinner in scripts and nested
// fractions) against the template's size, thickened for bold.
SInt32 fraction_rule(CEqnLayout& layout, CEq* t, CEq* rule, const template_rules::Lengths& len) {
  return template_rules::rule_thickness(layout.doc, rule, layout.eq_size_line(t), len.size());
}

// The rule's height: one line, or two or three lines a point apart.
SInt32 rule_height(SInt32 kind, SInt32 th, float pt) {
  switch (kind) {
    case EQVARIABLE_HORIZONTAL_DOUBLE_LINE: return stretchy::trunc_px(pt + 2.0f * float(th));
    case EQVARIABLE_HORIZONTAL_TRIPLE_LINE: return stretchy::trunc_px(pt + 3.0f * float(th) + pt);
    default: return th;
  }
}

// The baseline a part is stacked from: a multi-line part's last line.
SInt32 stacking_baseline(const CEq* part) {
  if (part->m_type != EQTYPE_MULTIBOX || part->m_child == nullptr) return part->m_baseline;
  const CEq* last = part->m_child;
  while (last->m_next != nullptr) last = last->m_next;
  return last->m_bounds.top + last->m_baseline;
}

// The font's slope: how far a slash leans right per unit of rise.
double font_slope(const CEq* t) {
  const double a = t->m_char_info.m_ascent, d = t->m_char_info.m_descent;
  return a + d > 0 ? a / (a + d) : 0.0;
}

// Moves the parts together so that the leftmost of the first part and the
// slash starts at 0.
void shift_to_origin(CEq* first, CEq* second, CEq* slash) {
  const SInt32 left = std::min(first->m_bounds.left, slash->m_bounds.left);
  for (CEq* p : {first, second, slash}) template_slots::move_by(p, -left, 0);
}

void set_slash(CEq* slash, SInt32 th) {
  slash->m_frame = HRect{0, 0, template_slots::width_of(slash), stretchy::height_of(slash->m_bounds)};
  slash->m_value = th;
}

CEqStackMeasures::For stack_asked_for(const CEqn& doc, const CEq* t, const CEq* upper, const CEq* lower,
                                      const CEq* bar) {
  return {doc.m_view_rate, t->m_size, upper->m_size, lower->m_size, t->m_style, bar->m_style, bar->m_subtype};
}

// The measures are taken over in a pass after an edit (a whole layout, as
// after a change of settings, asks them anew) when the change lies inside
// one part: the rule and the other part were not laid out again in this
// pass (a change to the fraction itself, its size or its font, lays them all
// out again), and every size they were asked for is the same.
const CEqStackMeasures* kept_measures(const CEqn& doc, const CEq* t, const CEq* upper, const CEq* lower,
                                      const CEq* bar) {
  const CEqStackMeasures* kept = t->m_stack_measures.get();
  const bool onePartChanged = layout_state::clean(upper) || layout_state::clean(lower);
  if (kept == nullptr || !onePartChanged || !layout_state::clean(bar)) return nullptr;
  return kept->asked == stack_asked_for(doc, t, upper, lower, bar) ? kept : nullptr;
}

}  // namespace

const CEqStackMeasures& CEqnLayout::stack_measures(CEq* t, CEq* upper, CEq* lower, CEq* bar) {
  if (m_after_edit)
    if (const CEqStackMeasures* kept = kept_measures(doc, t, upper, lower, bar)) return *kept;
  if (t->m_stack_measures == nullptr) t->m_stack_measures = std::make_unique<CEqStackMeasures>();
  CEqStackMeasures& m = *t->m_stack_measures;
  m.asked = stack_asked_for(doc, t, upper, lower, bar);
  const template_rules::Lengths len(doc, t);
  m.upperGap = len.at(Sp::kNumeratorGap, upper);
  m.lowerGap = len.at(Sp::kDenominatorGap, lower);
  m.overhang = len(Sp::kFractionBarOverhang);
  m.inkGap = len.clearance(Sp::kFractionInkGap);
  m.rule = fraction_rule(*this, t, bar, len);
  m.ruleHeight = rule_height(bar->m_subtype, m.rule, len.point());
  StGlyphMetrics::char_info(doc, t);
  m.axis = stretchy::minus_middle(doc, doc.eq_get_font_view_size(t));
  return m;
}

void CEqnLayout::eq_fix_vertical_fraction(CEq* t) {
  if (t == nullptr) return;
  CEq* lower = template_slots::slot(t, 0);
  CEq* upper = template_slots::slot(t, 1);
  CEq* bar = template_slots::slot(t, 2);
  if (lower == nullptr || upper == nullptr || bar == nullptr) return;

  const CEqStackMeasures& m = stack_measures(t, upper, lower, bar);
  const SInt32 upper_gap = m.upperGap, lower_gap = m.lowerGap, overhang = m.overhang, ink_gap = m.inkGap;
  const SInt32 th = m.rule;
  const float axis = m.axis;

  bar->m_bounds = HRect{0, 0, std::max(template_slots::width_of(upper), template_slots::width_of(lower)) + 2 * overhang,
                        m.ruleHeight};
  bar->m_frame = bar->m_bounds;
  bar->m_value = th;
  template_slots::move_by(
      upper, stretchy::round_px((template_slots::width_of(bar) - template_slots::width_of(upper)) * 0.5), 0);
  template_slots::move_by(
      lower, stretchy::round_px((template_slots::width_of(bar) - template_slots::width_of(lower)) * 0.5), 0);

  // The rule's top lies the numerator gap below the upper part's baseline,
  // or the ink gap below its ink, whichever is lower.
  const SInt32 r = stacking_baseline(upper);
  template_slots::move_by(bar, 0, r + std::max(upper_gap, upper->m_frame.bottom + ink_gap - r));
  // The lower part's baseline the denominator gap below the rule (sharing its
  // last row), its ink at least the ink gap below it; since the last row is
  // shared, a one-unit gap would leave no row clear between the rule and a
  // rule or stroke at the top of the lower part.
  const SInt32 ascent = lower->m_char_info.m_ascent;
  const SInt32 lower_ink_gap = ink_gap > 0 ? std::max<SInt32>(ink_gap, 2) : ink_gap;
  template_slots::move_by(
      lower, 0, (bar->m_bounds.bottom - 1) + std::max(lower_gap - ascent, lower_ink_gap - lower->m_frame.top));

  fix_frame(t);
  const SInt32 on_axis = stretchy::round_px((bar->m_bounds.top + bar->m_bounds.bottom) * 0.5 + axis);
  t->m_baseline = eq_template_baseline(t, lower, t->m_char_info, on_axis);
  fix_rect(t);
}

void CEqnLayout::eq_fix_diagonal_fraction(CEq* t) {
  if (t == nullptr) return;
  CEq* upper = template_slots::slot(t, 0);
  CEq* lower = template_slots::slot(t, 1);
  CEq* slash = template_slots::slot(t, 2);
  if (upper == nullptr || lower == nullptr || slash == nullptr) return;

  const template_rules::Lengths len(doc, t);
  const SInt32 th = fraction_rule(*this, t, slash, len);
  const SInt32 gap = len(Sp::kSlashFractionGap);
  StGlyphMetrics::char_info(doc, t);
  const SInt32 a = t->m_char_info.m_ascent, d = t->m_char_info.m_descent;

  // The lower part starts one unit below the upper part's ink.
  const SInt32 below_upper = upper->m_bounds.top + upper->m_frame.bottom + 1;
  template_slots::move_by(lower, stretchy::round_px(upper->m_bounds.right + th + 2 * gap), below_upper);

  // The slash passes through (J, H) and leans by the font's slope.
  const double J = gap + upper->m_bounds.right + 1, H = below_upper, slope = font_slope(t);
  const auto x = [&](double y) { return J - (y - H) * slope; };
  const SInt32 G = lower->m_bounds.top + lower->m_frame.bottom;
  slash->m_bounds = HRect{stretchy::round_px(x(G)), 0, stretchy::round_px(x(upper->m_bounds.top) + th), G};

  shift_to_origin(upper, lower, slash);
  set_slash(slash, th);

  fix_frame(t);
  const SInt32 split = stretchy::round_px(lower->m_bounds.top + a - (a + d) / 2);
  t->m_baseline = eq_template_baseline(t, lower, t->m_char_info, split);
  fix_rect(t);
}

void CEqnLayout::eq_fix_slash_fraction(CEq* t) {
  if (t == nullptr) return;
  CEq* left = template_slots::slot(t, 0);
  CEq* right = template_slots::slot(t, 1);
  CEq* slash = template_slots::slot(t, 2);
  if (left == nullptr || right == nullptr || slash == nullptr) return;

  const template_rules::Lengths len(doc, t);
  const SInt32 th = fraction_rule(*this, t, slash, len);
  const SInt32 gap = len(Sp::kSlashFractionGap);
  StGlyphMetrics::char_info(doc, t);
  const SInt32 d = t->m_char_info.m_descent;

  // One baseline: the part whose baseline is higher moves down.
  const SInt32 dy = left->m_baseline - right->m_baseline;
  template_slots::move_by(dy > 0 ? right : left, 0, std::abs(dy));

  // The slash passes through (w, m) beside the left part, below its
  // baseline, and leans by half the font's slope.
  const double w = left->m_bounds.right + gap;
  const double m =
      template_slots::baseline_in_parent(left) + gap + std::max(d, left->m_frame.bottom - left->m_baseline);
  const double slope = font_slope(t) / 2;
  const auto x = [&](double y) { return w - (y - m) * slope; };
  const SInt32 g = std::max(left->m_bounds.bottom, right->m_bounds.bottom);
  slash->m_bounds = HRect{stretchy::round_px(x(g)), 0, stretchy::round_px(x(0) + th), g};

  // The left part's right edge meets the slash at its bottom; the right part
  // starts the gap right of the slash at its top.
  template_slots::move_by(left, stretchy::round_px(x(left->m_bounds.bottom) - w), 0);
  template_slots::move_by(right, stretchy::round_px(gap + x(right->m_bounds.top) + th), 0);
  set_slash(slash, th);
  shift_to_origin(left, right, slash);

  fix_frame(t);
  const SInt32 common = std::max(template_slots::baseline_in_parent(left), template_slots::baseline_in_parent(right));
  CEq* lower = template_rules::lowest_baseline(*this, left) > template_rules::lowest_baseline(*this, right) ? left
                                                                                                            : right;
  t->m_baseline = eq_template_baseline(t, lower, t->m_char_info, common);
  fix_rect(t);
}

void CEqnLayout::eq_fix_buildrel(CEq* t) {
  if (t == nullptr) return;
  CEq* base = template_slots::slot(t, 0);
  CEq* over = template_slots::slot(t, 1);
  if (base == nullptr || over == nullptr) return;

  StGlyphMetrics::char_info(doc, t);
  // The narrower part is centred on the wider.
  const SInt32 wb = template_slots::width_of(base), wo = template_slots::width_of(over);
  if (wo > wb)
    template_slots::move_by(base, (wo - wb) / 2, 0);
  else
    template_slots::move_by(over, (wb - wo) / 2, 0);
  // The base's ink one point below the upper part's ink.
  const double pt = doc.m_view_rate / 100.0 * doc.eq_get_layout_size(t).magnify;
  template_slots::move_by(base, 0,
                          stretchy::trunc_px(pt + over->m_bounds.top + over->m_frame.bottom - base->m_frame.top));

  fix_frame(t);
  t->m_baseline = template_slots::baseline_in_parent(base);
  fix_rect(t);
}
