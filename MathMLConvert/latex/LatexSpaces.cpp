// Spaces and shifts: space commands become space nodes; negative spaces,
// kerns and raises become nudges of the element that follows.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/latex/MlLatex.h"

namespace {

constexpr int kThinSpaceBack = -55;  // "\!" in nudge units
// The unit ratios count in horizontal nudge units (220 to the em, 140 to the
// ex); a vertical nudge counts 220 to the ex.
constexpr double kVerticalScale = 220.0 / 140.0;

// The math unit: an eighteenth of an em.
constexpr double kMuPerEm = 18;

double NumberOf(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && std::isfinite(value) ? value : 0;
}

}  // namespace

bool CMlLatex::NudgesAllowed() const {
  if (Platform() == 1) return Version() >= 570;
  if (Platform() == 0) return Version() >= 370;
  return true;
}

long CMlLatex::LengthInNudges(std::string_view number, std::string_view unit, bool vertical) const {
  const double value = NumberOf(number);
  const double ratio = CMlAttribute::GetUnitRatio(std::string(unit)) * (vertical ? kVerticalScale : 1.0);
  const double nudges = std::trunc(value * ratio);
  const double limit = static_cast<double>(Budget().nudge);
  return static_cast<long>(std::clamp(nudges, -limit, limit));
}

bool CMlLatex::ReadSpace(const st_latexconvertcommand& element, LatexCommandCall& call) {
  // The glue that pushes a long division's quotient to the right: the
  // layout aligns it by itself.
  if (element.name == "\\hfill") return true;
  const int kind = CMlSpace::GetEqSpaceByLatex(std::string(element.name), Platform(), Version());
  if (kind < 0) {
    Warn(kMlCommandIgnored, element.name);
    return true;
  }
  return Make<CMlSpace>("CMlLatex::ReadMSpace", call.parent, nullptr, kind) != nullptr;
}

bool CMlLatex::ReadMinusSpace(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (NudgesAllowed()) call.shift = kThinSpaceBack;
  else Warn(kMlCommandIgnored, element.name);
  return true;
}

bool CMlLatex::ReadHSpace(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (element.arguments.empty()) return true;
  const std::string_view argument = element.arguments[0];
  int kind = CMlSpace::GetEqSpaceByLatex("\\hspace" + std::string(argument), Platform(), Version());
  if (kind < 0) {
    std::size_t position = 0;
    std::string_view number, unit;
    if (!GetSizeParameter(argument, position, number, unit)) return false;
    if (unit == "mu") return ReadMuSpace(number, call);
    kind = CMlSpace::GetEqSpaceBySize(std::string(number), std::string(unit), Platform(), Version());
  }
  if (kind < 0) {
    Warn(kMlCommandIgnored, element.name);
    return true;
  }
  return Make<CMlSpace>("CMlLatex::ReadMSpace", call.parent, nullptr, kind) != nullptr;
}

bool CMlLatex::ReadKern(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (element.options.size() == 2 && element.options[1] == "mu") return ReadMuSpace(element.options[0], call);
  if (element.options.size() < 2 || !NudgesAllowed()) {
    Warn(kMlCommandIgnored, element.name);
    return true;
  }
  call.shift = static_cast<int>(LengthInNudges(element.options[0], element.options[1]));
  return true;
}

// "\mkern18mu", "\mspace{3mu}": the editor's space of that width in em, or
// the next wider (18mu is the em, 3mu the thin space); past the widest, a
// shift of what follows, as "\kern" gives.
bool CMlLatex::ReadMuSpace(std::string_view number, LatexCommandCall& call) {
  const std::string em = std::to_string(NumberOf(number) / kMuPerEm);
  if (const int kind = CMlSpace::GetEqSpaceBySize(em, "em", Platform(), Version()); kind >= 0)
    return Make<CMlSpace>("CMlLatex::ReadMSpace", call.parent, nullptr, kind) != nullptr;
  if (NudgesAllowed()) call.shift = static_cast<int>(LengthInNudges(em, "em"));
  return true;
}

bool CMlLatex::ReadRaiseLower(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (element.options.size() < 2 || !NudgesAllowed()) {
    Warn(kMlCommandIgnored, element.name);
    return true;
  }
  // The second nudge is positive downwards.
  const long length = LengthInNudges(element.options[0], element.options[1], true);
  call.raise = static_cast<int>(element.kind == kLatexRaise ? -length : length);
  call.raised = true;
  return true;
}
