#include "toolwindows/LineSpacingSteps.h"

#include <algorithm>
#include <array>

#include "editor/core/CEqEdit.h"
#include "model/CEq.h"
#include "model/EqKinds.h"
#include "model/EqSpacingSlots.h"
#include "platform/alerts/Alerts.h"
#include "toolwindows/LengthText.h"
#include "view/CEqView.h"

namespace linespacing {

namespace {

// Indexed by unit code; row 0 stands for every code outside 1 to 6.
constexpr std::array<Limits, 7> kLimits = {{
    {1, 0.1f, 120, 60, 0},                          // unknown
    {10, 1, 1000, 200, -100},                       // %
    {1, 0.1f, 120, 60, -30},                        // pt
    {1, 0.1f, 150, 75, -35},                        // q
    {1, 0.1f, 50, 25, -10},                         // mm
    {0.1f, 0.01f, 2, 1, -0.5f},                     // in
    {1.0f / 12, 1.0f / 120, 5, 5, -2},              // pc
}};

bool IsKnownUnit(char unit) { return unit >= HUnit::kPercent && unit <= HUnit::kPica; }

float StepOf(const Limits& limits, bool fine) { return fine ? limits.fineStep : limits.step; }

char SignMark(float value) { return value > 0 ? '+' : value < 0 ? '-' : '='; }

}  // namespace

const Limits& LimitsOf(char unit) { return kLimits[IsKnownUnit(unit) ? size_t(unit) : 0]; }

Stepped StepDocument(const HUnit& spacing, bool up, bool fine) {
  const Limits& limits = LimitsOf(spacing.unit());
  const float step = StepOf(limits, fine);
  if (up) return {std::min(spacing.value() + step, limits.documentMax), false};
  return {std::max(spacing.value() - step, 0.0f), false};
}

Stepped StepLine(const HUnit& space, bool up, bool fine, bool outer) {
  const Limits& limits = LimitsOf(space.unit());
  const float step = StepOf(limits, fine);
  if (up) return {std::min(space.value() + step, limits.lineMax), false};
  const float value = std::max(space.value() - step, limits.lineMin);
  if (value >= 0) return {value, false};
  // Below 0 only towards a neighbouring line; an unknown unit stops at 0.
  if (outer) return {0, true};
  return {value, false};
}

std::string ButtonText(const HUnit& spacing, const HUnit& above, const HUnit& below) {
  std::string text = LengthText(spacing, kStepDecimals);
  if (above.value() != 0 || below.value() != 0) {
    text += ' ';
    text += SignMark(above.value());
    text += SignMark(below.value());
  }
  return text;
}

namespace {

// A line's space above (1) or below (2). A space never set has no unit:
// it is 0 points, which steps as points do.
HUnit LineSpace(const CEq& line, SInt32 which) {
  const HUnit space = line.GetLineSpacing(which);
  return space.unit() == 0 ? HUnit(HUnit::kPoint, space.value()) : space;
}

}  // namespace

Outcome Step(CEqView& view, bool up, bool shift, bool option, bool control) {
  CEqEdit& edit = *view.GetEditor();
  CEq* line = edit.m_Caret.box;
  if (line == nullptr) return Outcome::kNothing;
  const bool onLine = shift || option;
  if (onLine && (line->m_parent == nullptr || line->m_parent->m_type != EQTYPE_MULTIBOX)) {
    SysBeep(1);
    return Outcome::kBeeped;
  }
  // The new values first: a step that changes nothing leaves no undo step.
  HUnit table[kSpacingTableCount];
  std::copy(std::begin(edit.m_spacing), std::end(edit.m_spacing), table);
  HUnit above = LineSpace(*line, 1), below = LineSpace(*line, 2);
  HUnit& changed = !onLine ? table[size_t(Sp::kLineSpacing)] : option ? below : above;
  const HUnit before = changed;
  const bool outer = option ? line->m_next == nullptr : line->m_prev == nullptr;
  const Stepped stepped = onLine ? StepLine(before, up, control, outer) : StepDocument(before, up, control);
  if (stepped.beep) SysBeep(1);
  changed = HUnit(before.unit(), stepped.value);
  if (changed == before) return stepped.beep ? Outcome::kBeeped : Outcome::kNothing;
  view.RunCommand([&](CEqEdit& e) {
    const UInt8 done =
        onLine ? e.ELineSpacing(&above, &below) : e.EDefine_Spacing(table, reinterpret_cast<const char*>(e.m_gap));
    // Line spacing moves every line: the whole tree is laid out and drawn anew.
    e.eq_set_all_flag(e.m_root, kEqStateNew, 1);
    e.eq_set_all_flag(e.m_root, EQFLAG_CALCED | EQFLAG_DRAWN, 0);
    e.eq_calc_all(e.m_root);
    return done;
  });
  return stepped.beep ? Outcome::kBeeped : Outcome::kChanged;
}

}  // namespace linespacing
