// Style attributes of MathML elements: variant, size, colour, weight and
// slant, font family, applied to a copy of the attribute in force. Values
// are read without the process locale.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlPreference.h"
#include "MathMLConvert/mathml/MathMLReader.h"
#include "MathMLConvert/mathml/MathMLText.h"

namespace {


struct MathColor {
  unsigned colour;
  const char* name;
};
// The colour names MathML attributes may use.
constexpr MathColor astMathColor[] = {
    {0x00FFFF, "aqua"},   {0x000000, "black"},  {0x0000FF, "blue"},  {0xFF00FF, "fuchsia"},
    {0x808080, "gray"},   {0x008000, "green"},  {0x00FF00, "lime"},  {0x800000, "maroon"},
    {0x000080, "navy"},   {0x808000, "olive"},  {0x800080, "purple"}, {0xFF0000, "red"},
    {0xC0C0C0, "silver"}, {0x008080, "teal"},   {0xFFFFFF, "white"}, {0xFFFF00, "yellow"},
};

struct VariantFace {
  const char* value;
  int face;
};
// "sans-serifitalic" as the settings of old documents spell it.
constexpr VariantFace kVariantFaces[] = {
    {"bold-italic", 6}, {"sans-serif-bold-italic", 6}, {"bold", 2},       {"bold-fraktur", 2}, {"bold-script", 2},
    {"bold-sans-serif", 2}, {"italic", 4},            {"sans-serifitalic", 4}, {"normal", 0},
};

// Points per unit of a length; em and ex follow the size in force.
struct LengthUnit {
  const char* unit;
  double points;
  bool relative;  // a multiple of the size in force
};
constexpr LengthUnit kLengthUnits[] = {{"pt", 1, false},         {"px", 0.75, false},        {"pc", 12, false},
                                       {"in", 72, false},        {"cm", 72 / 2.54, false},   {"mm", 72 / 25.4, false},
                                       {"em", 1, true},          {"ex", 0.5, true}};

// The points of `number` units, a relative unit of `size` points; none for
// a unit that is not a length, or a relative one without a size.
std::optional<double> PointsOf(double number, std::string_view unit, double size) {
  for (const LengthUnit& u : kLengthUnits) {
    if (unit != u.unit) continue;
    if (u.relative && size <= 0) return std::nullopt;
    return number * u.points * (u.relative ? size : 1);
  }
  return std::nullopt;
}

// The first family of a CSS "font-family" declaration in a style attribute,
// unquoted; empty without one. Generic families (serif, monospace ...) name
// no font.
std::string CssFontFamily(std::string_view style) {
  const std::string_view value = MlCssValue(style, "font-family");
  std::string family;
  const std::string_view first = MlTrimmed(value.substr(0, value.find(',')));
  const bool quoted = first.size() >= 2 && (first.front() == '\'' || first.front() == '"') && first.back() == first.front();
  const std::string_view name = quoted ? first.substr(1, first.size() - 2) : first;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 1 < name.size()) ++i;
    family += name[i];
  }
  for (std::string_view generic : {"serif", "sans-serif", "monospace", "cursive", "fantasy", "math", "system-ui"})
    if (!quoted && family == generic) return {};
  return family;
}

bool EqualNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (MlLowerAscii(a[i]) != b[i]) return false;
  return i == a.size() && !b[i];
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (MlLowerAscii(c) >= 'a' && MlLowerAscii(c) <= 'f'); }

}  // namespace

bool CMlMathML::GetAttribute(const CMlXMLNode& element, CMlAttribute& attribute) {
  // Most elements have none: eight look-ups would each find nothing.
  if (!element.HasAttributes()) return true;
  const auto value = [&](const char* name) { return element.GetAttrValue(name); };
  const auto applyColour = [&](const std::string& text) {
    if (text.empty()) return true;
    if (const std::optional<unsigned> colour = GetAttributeColor(text)) return SetColour(attribute, *colour);
    Warn(kMlIgnoredValue, text);
    return true;
  };

  const std::string variant = value("mathvariant");
  for (const VariantFace& v : kVariantFaces)
    if (variant == v.value) attribute.m_iFace = v.face;
  const double sizeBefore = attribute.m_dSize;
  if (const std::string size = value("mathsize"); !size.empty()) GetUnit(size, attribute);
  if (!applyColour(value("mathcolor"))) return false;
  if (const std::string size = value("fontsize"); !size.empty()) GetUnit(size, attribute);
  // A delimiter of a fixed height is its sign drawn that much larger,
  // centred on the axis.
  if (const std::string height = FixedHeight(element); !height.empty()) {
    const double size = attribute.m_dSize;
    GetUnit(height, attribute);
    if (size > 0 && attribute.m_dSize > size) attribute.m_iNudgeY += MlAxisCentringNudge(size, attribute.m_dSize);
  }
  // A size the settings have a record for (our writer's sizes: subscript,
  // large symbol ...) is that record, which follows the document's sizes.
  if (attribute.m_dSize != sizeBefore && attribute.m_dSize > 0)
    attribute.m_SizeRecord = {Context().Settings().SizeIndexOfPoints(attribute.m_dSize), attribute.m_dSize};

  const std::string weight = value("fontweight"), slant = value("fontstyle");
  if (!weight.empty() || !slant.empty()) {
    if (weight == "bold") attribute.m_iFace = slant == "italic" ? 6 : 2;
    else if (slant == "italic") attribute.m_iFace = 4;
    else if (weight == "normal" && slant == "normal") attribute.m_iFace = 0;
  }
  if (!applyColour(value("color"))) return false;
  // Temml writes \color as a CSS colour of the token.
  if (value("mathcolor").empty() && value("color").empty() &&
      !applyColour(std::string(MlCssValue(value("style"), "color"))))
    return false;
  // A font the source names is the items' own, in the document's font list.
  std::string family = value("fontfamily");
  if (family.empty()) family = CssFontFamily(value("style"));
  if (!family.empty()) {
    attribute.m_strFontName = family;
    attribute.m_iFontIndex = Context().Settings().GetFontNameIndex(family, true);
  }
  return true;
}

// A length becomes points; a percentage scales the size in force. A value
// that is no length (a name such as "big", a negative size, an unknown
// unit) leaves the size as it was, with a warning.
void CMlMathML::GetUnit(const std::string& text, CMlAttribute& attribute) {
  std::size_t digits = 0;
  while (digits < text.size() && ((text[digits] >= '0' && text[digits] <= '9') || text[digits] == '.')) ++digits;
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + digits, number);
  const std::string unit = text.substr(digits);
  if (digits == 0 || error != std::errc() || end != text.data() + digits || !std::isfinite(number)) {
    Warn(kMlIgnoredValue, text);
    return;
  }
  if (unit == "%") {
    attribute.m_dSize = number / 100 * attribute.m_dSize;
    return;
  }
  if (unit.empty()) {
    attribute.m_dSize = number;
    attribute.m_strSizeUnit = "pt";
    return;
  }
  if (const std::optional<double> points = PointsOf(number, unit, attribute.m_dSize)) {
    attribute.m_dSize = *points;
    attribute.m_strSizeUnit = "pt";
    return;
  }
  Warn(kMlIgnoredValue, text);
}

std::string CMlMathML::FixedHeight(const CMlXMLNode& mo) {
  std::string height = mo.GetAttrValue("minsize");
  return height == mo.GetAttrValue("maxsize") ? height : std::string();
}

// A signed length ("+" and "-" as the older increments from 0, which is
// where an offset starts) in nudge units; 0 for anything else: a
// percentage, a pseudo-unit such as "2 width", a named space.
int CMlMathML::NudgeOfLength(const std::string& text, double size) {
  const char* begin = text.data();
  const char* const end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  double number = 0;
  const auto [unit, error] = std::from_chars(begin, end, number);
  if (error != std::errc() || !std::isfinite(number)) return 0;
  const std::optional<double> points = PointsOf(number, std::string_view(unit, end - unit), size);
  // Past a few metres nothing is a nudge.
  constexpr double kLargest = 1e5;
  if (!points || std::fabs(*points) > kLargest) return 0;
  return static_cast<int>(std::lround(*points * kMlNudgesPerPoint));
}

std::optional<unsigned> CMlMathML::GetAttributeColor(const std::string& text) {
  if (!text.empty() && text[0] == '#') {
    std::string digits = text.substr(1);
    if (digits.size() != 3 && digits.size() != 6) return std::nullopt;
    for (char c : digits)
      if (!IsHex(c)) return std::nullopt;
    if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    unsigned colour = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), colour, 16);
    return colour;
  }
  for (const MathColor& row : astMathColor)
    if (EqualNoCase(text, row.name)) return row.colour;
  return std::nullopt;
}

std::optional<unsigned> CMlMathML::BackgroundColour(const CMlXMLNode& element) {
  const std::string value = element.GetAttrValue("mathbackground");
  if (value.empty() || EqualNoCase(value, "transparent")) return std::nullopt;
  const std::optional<unsigned> rgb = GetAttributeColor(value);
  if (!rgb) Warn(kMlIgnoredValue, value);
  return rgb;
}

CMlTemplate* CMlMathML::OnBackground(const CMlXMLNode& element, CMlTemplate& parent) {
  if (FramesAlone(element)) return &parent;
  const std::optional<unsigned> rgb = BackgroundColour(element);
  if (!rgb) return &parent;
  CMlBox* box = CMlImportReader::Append(parent, std::make_unique<CMlBox>());
  return box && SetBackground(*box, *rgb) ? box : nullptr;
}
