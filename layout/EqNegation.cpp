// Negation: a box struck through by a stroke. Slashes and the cross span the
// box with a reach at each end, vertical rules span its height, horizontal
// rules its width; the upright strokes share the box's baseline, the
// horizontal rules cross the middle of its height.
#include <algorithm>
#include <cmath>

#include "layout/EqStretchy.h"
#include "layout/EqTemplateSlots.h"

namespace {

enum class Stroke : UInt8 {
  kSpanning,      // slash, backslash, cross: as wide and as high as the box reaches
  kVertical,      // one rule as high as a slash
  kVerticalPair,  // two rules a point apart, as high as a slash
  kHorizontal,    // one rule as wide as a slash
  kHorizontalPair,
  kUnsized,       // any other kind keeps its bounds
};

Stroke stroke_of(SInt32 kind) {
  switch (kind) {
    case EQVARIABLE_SLASH:
    case EQVARIABLE_BACKSLASH:
    case EQVARIABLE_CROSS: return Stroke::kSpanning;
    case EQVARIABLE_LINE: return Stroke::kVertical;
    case EQVARIABLE_VERTICAL_DOUBLE_LINE: return Stroke::kVerticalPair;
    case EQVARIABLE_LINE2: return Stroke::kHorizontal;
    case EQVARIABLE_HORIZONTAL_DOUBLE_LINE: return Stroke::kHorizontalPair;
    default: return Stroke::kUnsized;
  }
}

bool upright(Stroke s) { return s == Stroke::kSpanning || s == Stroke::kVertical || s == Stroke::kVerticalPair; }

// The stroke's bounds and baseline for a box: reaches past its top, bottom
// and each side in view pixels, th the rule's thickness.
void size_stroke(CEq* s, const CEq* box, Stroke k, SInt32 th, float over, float under, float side, float point) {
  const SInt32 across = std::max(stretchy::round_px(template_slots::width_of(box) + 2 * side), 1);
  const SInt32 high = std::max(stretchy::round_px(template_slots::height_of(box) + over + under), 1);
  const SInt32 pair = stretchy::trunc_px(point + 2 * th);
  switch (k) {
    case Stroke::kSpanning: s->m_bounds = HRect{0, 0, across, high}; break;
    case Stroke::kVertical: s->m_bounds = HRect{0, 0, th, high}; break;
    case Stroke::kVerticalPair: s->m_bounds = HRect{0, 0, pair, high}; break;
    case Stroke::kHorizontal: s->m_bounds = HRect{0, 0, across, th}; break;
    case Stroke::kHorizontalPair: s->m_bounds = HRect{0, 0, across, pair}; break;
    case Stroke::kUnsized: return;
  }
  const float baseline = box->m_baseline + box->m_bounds.top;
  s->m_baseline = stretchy::round_px(upright(k) ? baseline + over : baseline);
}

// Moves the narrower (shorter) of the two by half the difference.
void centre_across(CEq* a, CEq* b) {
  const SInt32 d = template_slots::width_of(a) - template_slots::width_of(b);
  template_slots::move_by(d > 0 ? b : a, stretchy::round_px(std::abs(d) * 0.5), 0);
}
void centre_down(CEq* a, CEq* b) {
  const SInt32 d = template_slots::height_of(a) - template_slots::height_of(b);
  template_slots::move_by(d > 0 ? b : a, 0, stretchy::round_px(std::abs(d) * 0.5));
}

}  // namespace

void CEqnLayout::eq_fix_negate(CEq* t) {
  if (t == nullptr) return;
  CEq* box = template_slots::slot(t, 0);
  CEq* stroke = template_slots::slot(t, 1);
  if (box == nullptr || stroke == nullptr) return;

  const EqLayoutSize v = doc.eq_get_layout_size(t);
  const auto len = [&](Sp s) { return stretchy::view_length(doc, s, v); };
  const SInt32 th = stretchy::pen_width(doc, stroke, Sp::kStrikeLineThickness, v);
  const Stroke k = stroke_of(stroke->m_subtype);
  size_stroke(stroke, box, k, th, len(Sp::kNegationOverhangTop), len(Sp::kNegationOverhangBottom),
              len(Sp::kNegationOverhangSide), doc.eq_get_view_size(v.magnify));
  if (upright(k)) {
    template_slots::align_baselines(box, stroke);
    centre_across(box, stroke);
  } else if (k != Stroke::kUnsized) {
    centre_across(box, stroke);
    centre_down(box, stroke);
  }
  stroke->m_frame = HRect{0, 0, template_slots::width_of(stroke), template_slots::height_of(stroke)};
  stroke->m_value = th;

  fix_frame(t);
  t->m_baseline = box->m_bounds.top + box->m_baseline;
  fix_rect(t);
}
