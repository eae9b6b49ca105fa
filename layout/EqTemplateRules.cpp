/*
 * Turns spacing slots into view-unit lengths at a node's layout size, rounding only as the last
 * step, and derives from them a drawn rule's thickness and the lowest baseline of a slot.
 */
#include "layout/EqTemplateRules.h"

#include <algorithm>

#include "layout/EqStretchy.h"

namespace template_rules {

Lengths::Lengths(const CEqn& doc, const CEq* node) : m_doc(doc), m_size(doc.eq_get_layout_size(node)) {}

SInt32 Lengths::operator()(Sp slot) const { return stretchy::round_px(exact(slot)); }

SInt32 Lengths::at(Sp slot, const CEq* other) const {
  return stretchy::round_px(stretchy::view_length(m_doc, slot, m_doc.eq_get_layout_size(other)));
}

float Lengths::exact(Sp slot) const { return stretchy::view_length(m_doc, slot, m_size); }

SInt32 Lengths::clearance(Sp slot) const {
  const float v = exact(slot);
  return v > 0 ? std::max<SInt32>(1, stretchy::round_px(v)) : stretchy::round_px(v);
}

float Lengths::point() const { return m_doc.eq_get_view_size(m_size.magnify); }

SInt32 rule_thickness(const CEqn& doc, CEq* symbol, Sp slot, const EqLayoutSize& size) {
  const SInt16 face = stretchy::measuring_face(doc, symbol);
  const double v = stretchy::view_length(doc, slot, size);
  double t = v;
  if (face & 1) {
    // Bit 0x80 counts only together with bit 1. The percentage is applied before rounding: a
    // length of 2 with 25 per cent gives 2.5, which is then rounded.
    const Sp widen = (face & 0x80) ? Sp::kExtraBoldBarThickening : Sp::kBoldBarThickening;
    t = v * (1.0 + doc.spacing(widen).value() / 100.0);
  }
  return std::max(stretchy::round_px(t), 1);
}

SInt32 lowest_baseline(CEqnLayout& layout, CEq* slot) {
  const SInt32 inside = layout.eq_get_bottom_baseline(slot->m_child, EQSIZE(slot->m_size));
  // Both baselines count from the slot's top: with top 10, own 12 and inside 30, the result is 40.
  return slot->m_bounds.top + std::max(slot->m_baseline, inside);
}

}  // namespace template_rules
