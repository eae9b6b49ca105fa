// Accents on whole expressions: an accent template sets its accent node to
// the left of, above or to the right of its base box, a gap from the base's
// ink; side accents lower the base by a share of the accent's height.
#include <algorithm>
#include <cstdlib>

#include "layout/CEqnLayout.h"
#include "layout/EqStretchy.h"
#include "layout/EqTemplateRules.h"
#include "layout/EqTemplateSlots.h"

using stretchy::round_px;
using template_rules::Lengths;
using template_slots::move_by;
using template_slots::slot;

namespace {

SInt32 frame_width(const CEq* n) { return std::abs(n->m_frame.right - n->m_frame.left); }

// A gap of the accent templates, kept as the 16-bit value it is stored as.
SInt32 short_gap(const Lengths& len, Sp slot) { return SInt16(len(slot)); }

// How far a side accent lowers its base: a share of the accent's height.
SInt32 side_drop(const CEqn& doc, const CEq* accent) {
  const double share = doc.spacing(Sp::kSideAccentTemplateDrop).value() / 100.0;
  return accent->m_bounds.top + round_px(share * stretchy::height_of(accent->m_bounds));
}

}  // namespace

void CEqnLayout::eq_fix_accent_template(CEq* t) {
  CEq* base = slot(t, 0);
  CEq* accent = slot(t, 1);
  if (base == nullptr || accent == nullptr) return;
  const Lengths len(doc, EQSIZE(t->m_size));
  switch (t->m_subtype) {
    case EQTEMP_LEFT_ACCENT:
      move_by(base, short_gap(len, Sp::kLeftAccentTemplateGap) + accent->m_frame.right, side_drop(doc, accent));
      break;
    case EQTEMP_RIGHT_ACCENT:
      move_by(accent, short_gap(len, Sp::kRightAccentTemplateGap) + base->m_frame.right, 0);
      move_by(base, 0, side_drop(doc, accent));
      break;
    default: {  // the upper accent
      move_by(base, 0, short_gap(len, Sp::kUpperAccentTemplateGap) + accent->m_bounds.top + accent->m_frame.bottom);
      const SInt32 wb = frame_width(base), wa = frame_width(accent);
      move_by(wb < wa ? base : accent, std::abs(wa - wb) / 2, 0);
      break;
    }
  }
  fix_frame(t);
  t->m_baseline = base->m_baseline + base->m_bounds.top;
  fix_rect(t);
}

void CEqnLayout::eq_fix_left_accent(CEq* t) { if (t != nullptr) eq_fix_accent_template(t); }
void CEqnLayout::eq_fix_upper_accent(CEq* t) { if (t != nullptr) eq_fix_accent_template(t); }
void CEqnLayout::eq_fix_right_accent(CEq* t) { if (t != nullptr) eq_fix_accent_template(t); }
