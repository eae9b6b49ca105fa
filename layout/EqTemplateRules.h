// What the template layouts of fractions, fences, arrows, accents and the
// like share: the template's point size and its spacing lengths in whole
// view units, the thickness of a drawn rule, and the baseline a template's
// alignment word asks for.
#pragma once

#include "layout/CEqnLayout.h"

namespace template_rules {

// The spacing lengths of a template, against its own point size or against
// another size class, rounded to whole view units.
class Lengths {
 public:
  Lengths(const CEqn& doc, EQSIZE size);
  SInt32 operator()(Sp slot) const;
  SInt32 at(Sp slot, EQSIZE size) const;
  // Unrounded, in view units.
  float exact(Sp slot) const;
  // A gap that keeps ink apart: rounded, and at least one view unit when it
  // is positive, so that two strokes never merge at a small view rate.
  SInt32 clearance(Sp slot) const;
  float size() const { return m_size; }
  // One point at the view rate.
  float point() const;

 private:
  const CEqn& m_doc;
  float m_size;  // the template's point size
};

// The thickness of a rule drawn for `symbol`: spacing slot `slot` at point
// size `size`, thickened for a bold face by the per cent stored in the bold
// (or, for a face with bit 0x80, the extra bold) thickening slot, whatever
// that slot's unit; whole view units, at least one.
SInt32 rule_thickness(const CEqn& doc, CEq* symbol, Sp slot, float size);

// The lowest baseline of a slot, in its template's coordinates: its own or
// that of a box of its size class inside it, whichever is lower.
SInt32 lowest_baseline(CEqnLayout& layout, CEq* slot);

}  // namespace template_rules
