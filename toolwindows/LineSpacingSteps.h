// The main toolbar's line spacing: one step up or down of the document's
// line spacing, or of the space above or below the line at the caret, and
// the text the toolbar's line spacing button shows. The arithmetic stands
// apart from the window so that every unit's limits are checked alone.
#pragma once

#include <string>

#include "foundation/HUnit.h"

class CEqView;

namespace linespacing {

// The steps and limits of a unit (HUnit's codes; another code has its own
// row).
struct Limits {
  float step;
  float fineStep;  // while Control is held
  float documentMax;
  float lineMax;
  float lineMin;
};
const Limits& LimitsOf(char unit);

// A value after one step; beep when the step was refused.
struct Stepped {
  float value;
  bool beep;
};
// The document's line spacing: up to the unit's maximum, down to 0.
Stepped StepDocument(const HUnit& spacing, bool up, bool fine);
// The space above or below a line. A first line's space above and a last
// line's space below cannot pull towards a neighbour it has not: `outer`
// says so, and going below 0 there beeps and gives 0.
Stepped StepLine(const HUnit& space, bool up, bool fine, bool outer);

// Decimals (trailing zeros dropped) of the texts the toolbar shows.
inline constexpr unsigned kDefaultDecimals = 4;  // the default of new documents
inline constexpr unsigned kStepDecimals = 3;     // a document's own

// The button's text: the document's spacing, then " +", " -" or " =" by the
// sign of the space above the line and "+", "-" or "=" by that below, when
// either is not 0.
std::string ButtonText(const HUnit& spacing, const HUnit& above, const HUnit& below);

// What a step of the buttons (Shift: the space above the caret's line,
// Option: the space below; otherwise the document's spacing) did.
enum class Outcome { kNothing, kBeeped, kChanged };
// Steps the front view's document as one undoable change, lays the whole
// equation out again and redraws it. Shift or Option outside a multi-line
// box beeps.
Outcome Step(CEqView& view, bool up, bool shift, bool option, bool control);

}  // namespace linespacing
