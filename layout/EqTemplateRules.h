// What the template layouts of fractions, fences, arrows, accents and the
// like share: the template's point size and its spacing lengths in whole
// view units, the thickness of a drawn rule, and the baseline a template's
// alignment word asks for.
#pragma once

#include "layout/CEqnLayout.h"

namespace template_rules {

// The spacing lengths of a template (or a box) at its layout size, or at
// the layout size of another node, rounded to whole view units.
class Lengths {
 public:
  Lengths(const CEqn& doc, const CEq* node);
  SInt32 operator()(Sp slot) const;
  SInt32 at(Sp slot, const CEq* other) const;
  // Unrounded, in view units.
  float exact(Sp slot) const;
  // A gap that keeps ink apart: rounded, and at least one view unit when it
  // is positive, so that two strokes never merge at a small view rate.
  SInt32 clearance(Sp slot) const;
  const EqLayoutSize& size() const { return m_size; }
  // One point at the view rate, magnified as lengths are.
  float point() const;

 private:
  const CEqn& m_doc;
  EqLayoutSize m_size;
};

// The thickness of a rule drawn for `symbol`: spacing slot `slot` at a
// layout size, thickened for a bold face by the per cent stored in the bold
// (or, for a face with bit 0x80, the extra bold) thickening slot, whatever
// that slot's unit; whole view units, at least one.
SInt32 rule_thickness(const CEqn& doc, CEq* symbol, Sp slot, const EqLayoutSize& size);

// The lowest baseline of a slot, in its template's coordinates: its own or
// that of a box of its size class inside it, whichever is lower.
SInt32 lowest_baseline(CEqnLayout& layout, CEq* slot);

}  // namespace template_rules
