// What changes the attribute a content's nodes get: the style and size
// commands at the start of a content, the font commands and "\color"; and
// the colour boxes.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/elements/MlTempBox.h"
#include "MathMLConvert/latex/MlLatex.h"

namespace {

struct NamedColour {
  std::string_view name;
  unsigned rgb;
};

constexpr NamedColour kColours[] = {
    {"aqua", 0x00FFFF},   {"black", 0x000000},   {"blue", 0x0000FF},   {"cyan", 0x00FFFF},
    {"fuchsia", 0xFF00FF}, {"gray", 0x808080},   {"green", 0x008000},  {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},   {"olive", 0x808000},
    {"purple", 0x800080}, {"red", 0xFF0000},     {"silver", 0xC0C0C0}, {"teal", 0x008080},
    {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
};

enum class StyleChange {
  kDisplay,
  kText,
  kScript,
  kScriptScript,
  kBoldMath,
  kBold,
  kItalic,
  kRoman,
  kSansSerif,
  kMonospace,
  kIgnored
};

struct StyleCommand {
  std::string_view name;
  StyleChange change;
};

// Tried in order; a size command ("\tiny" ... "\Huge") is tried first.
constexpr StyleCommand kStyleCommands[] = {
    {"\\displaystyle", StyleChange::kDisplay},
    {"\\textstyle", StyleChange::kText},
    {"\\scriptstyle", StyleChange::kScript},
    {"\\scriptscriptstyle", StyleChange::kScriptScript},
    {"\\boldmath", StyleChange::kBoldMath},
    {"\\bf", StyleChange::kBold},
    {"\\it", StyleChange::kItalic},
    {"\\rm", StyleChange::kRoman},
    // The old font switches that math keeps as \mathsf and \mathtt; LaTeX
    // sets nothing by \sl and \em in math.
    {"\\sf", StyleChange::kSansSerif},
    {"\\tt", StyleChange::kMonospace},
    {"\\sl", StyleChange::kIgnored},
    {"\\em", StyleChange::kIgnored},
};

int FaceBits(const CMlAttribute& a) { return std::max(a.m_iFace, 0); }

void ScaleSize(CMlAttribute& a, double factor) {
  if (a.m_dSize > 0) a.m_dSize *= factor;
}

// The font commands of kind 28: face bits, and the style number of a
// special alphabet (0 for none).
struct FontFace {
  std::string_view name;
  int face;  // -1: unchanged; 2: bold in place of bold and italic
  int addedFace;  // bits added to the face: 4 italic, 2 bold
  int style;
};

// \boldsymbol is read as \boldmath is: bold italic letters, bold upright
// Greek (a digit comes out bold italic, which TeX sets upright); \bm (the
// bm package) and \pmb are the same bold symbols. \bold is amsmath's old
// name of \mathbf; \mathscr's script letters are the editor's one script
// alphabet, \mathcal's.
constexpr FontFace kFontFaces[] = {
    {"\\mathbf", 2, 0, 0},  {"\\textbf", 2, 0, 0},  {"\\bold", 2, 0, 0},   {"\\boldsymbol", -1, 6, 0},
    {"\\bm", -1, 6, 0},     {"\\pmb", -1, 6, 0},    {"\\mathit", -1, 4, 0}, {"\\textit", -1, 4, 0},
    {"\\emph", -1, 4, 0},   {"\\mathrm", 1, 0, 0},  {"\\textrm", 1, 0, 0},  {"\\mathbb", 1, 0, 33},
    {"\\mathcal", 1, 0, 34}, {"\\mathscr", 1, 0, 34}, {"\\mathfrak", 1, 0, 35}, {"\\mathsf", 1, 0, 36},
    {"\\mathtt", 1, 0, 37}, {"\\textsf", 1, 0, 36}, {"\\texttt", 1, 0, 37},
};

// A component as a number; 0 when it is not one.
double ComponentValue(std::string_view text) {
  text = CMlLatex::RemoveBlank(text);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace

LatexBody CMlLatex::GetAttribute(std::string_view text, CMlAttribute& attribute, int& pieceKind) {
  std::size_t position = 0;
  SkipBlank(text, position);
  bool taken = false;
  for (;;) {
    const std::size_t start = position;
    double size = 0;
    const std::string head(text.substr(position, 24));
    if (const unsigned long length = Context().Settings().GetFontSizeFromLatex(head, 0, &size); length > 0) {
      attribute.m_dSize = size;
      position += length;
    } else {
      for (const StyleCommand& command : kStyleCommands) {
        if (!LatexNameAt(text, position, command.name)) continue;
        position += command.name.size();
        ApplyStyleCommand(command.name, attribute, pieceKind);
        break;
      }
    }
    if (position == start) break;
    taken = true;
    // "\bf \it x" and "\bf\it x" take both commands.
    if (position >= text.size() || (!MlIsBlank(text[position]) && text[position] != '\\')) break;
    SkipBlank(text, position);
  }
  SkipBlank(text, position);
  if (!taken) return {text, {}};
  attribute.m_bSet = true;
  // The style goes on after a group: "\bf{x} y" is all bold.
  if (position < text.size() && text[position] == '{') {
    const std::string_view inside = GetInside(2, text, position);
    return {inside, text.substr(position)};
  }
  return {text.substr(position), {}};
}

void CMlLatex::ApplyStyleCommand(std::string_view name, CMlAttribute& attribute, int& pieceKind) {
  double size = 0;
  if (Context().Settings().GetFontSizeFromLatex(std::string(name), 0, &size) == name.size()) {
    attribute.m_dSize = size;
    return;
  }
  const auto command = std::find_if(std::begin(kStyleCommands), std::end(kStyleCommands),
                                    [&](const StyleCommand& row) { return row.name == name; });
  if (command == std::end(kStyleCommands)) return;
  switch (command->change) {
    case StyleChange::kDisplay:
      ScaleSize(attribute, 1.2);
      pieceKind = kLatexDisplay;
      break;
    case StyleChange::kText:
      pieceKind = kLatexInline;
      break;
    case StyleChange::kScript:
      ScaleSize(attribute, 0.7);
      break;
    case StyleChange::kScriptScript:
      ScaleSize(attribute, 0.5);
      break;
    case StyleChange::kBoldMath:
      attribute.m_iFace = FaceBits(attribute) | 6;
      break;
    case StyleChange::kBold:
      attribute.m_iFace = (FaceBits(attribute) & ~6) | 2;
      break;
    case StyleChange::kItalic:
      attribute.m_iFace = FaceBits(attribute) | 4;
      break;
    case StyleChange::kRoman:
      attribute.m_iFace = 1;
      break;
    case StyleChange::kSansSerif:
    case StyleChange::kMonospace:
      if (!AlphabetsAllowed()) break;
      attribute.m_iFace = 1;
      attribute.m_iStyle = command->change == StyleChange::kSansSerif ? kMlSansSerif : kMlMonospace;
      break;
    case StyleChange::kIgnored:
      Warn(kMlCommandIgnored, command->name);
      break;
  }
}

bool CMlLatex::AlphabetsAllowed() const {
  return (Platform() == 0 && Version() > 371) || (Platform() == 1 && Version() >= 585);
}

bool CMlLatex::ReadFontFace(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (element.arguments.empty()) return true;
  CMlAttribute a = call.attribute;
  for (const FontFace& font : kFontFaces) {
    if (font.name != element.name) continue;
    if (font.style != 0 && !AlphabetsAllowed()) break;
    a.m_bSet = true;
    if (font.addedFace != 0) a.m_iFace = FaceBits(a) | font.addedFace;
    else if (font.face == 2) a.m_iFace = (FaceBits(a) & ~6) | 2;
    else a.m_iFace = font.face;
    if (font.style != 0) a.m_iStyle = font.style;
    break;
  }
  // "\textbf{a b}" and the like are text: their blanks are spaces.
  if (element.name.starts_with("\\text") || element.name == "\\emph")
    return ReadInTextMode(element.arguments[0], a, call);
  return ReadNested(element.arguments[0], a, call.parent, false);
}

unsigned CMlLatex::GetAttributeColor(std::string_view text, bool bytes) {
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = i < 2 ? text.find(',') : std::string_view::npos;
    parts[i] = text.substr(0, comma);
    if (comma == std::string_view::npos) {
      // Without a first comma there is no colour; without a second, green
      // and blue are 0.
      if (i == 0) return 0;
      if (i == 1) parts[1] = text, parts[2] = {};
      break;
    }
    text.remove_prefix(comma + 1);
  }
  unsigned rgb = 0;
  for (std::string_view part : parts) {
    const double value = ComponentValue(part);
    // A fraction written to six digits (127/255 as 0.498039) falls just
    // short of its byte: it is taken up to it.
    constexpr double kSixDigitsShort = 1e-3;
    const double scaled = bytes ? std::clamp(std::trunc(value), 0.0, 255.0)
                                : std::min(std::clamp(value, 0.0, 1.0) * 255 + kSixDigitsShort, 255.0);
    rgb = (rgb << 8) | static_cast<unsigned>(scaled);
  }
  return rgb;
}

std::optional<unsigned> CMlLatex::ArgumentColour(const st_latexconvertcommand& element, std::size_t n) {
  std::size_t position = 0;
  std::string_view colourText = element.arguments[n];
  if (!colourText.empty() && colourText[0] == '{') colourText = GetInside(2, colourText, position);
  const std::string name = MlLowerAscii(colourText);
  if (element.options.empty()) {
    const auto* row = std::find_if(std::begin(kColours), std::end(kColours),
                                   [&](const NamedColour& c) { return c.name == name; });
    if (row != std::end(kColours)) return row->rgb;
  } else if (element.options[0] == "rgb" || element.options[0] == "RGB") {
    return GetAttributeColor(name, element.options[0] == "RGB");
  }
  Warn(kMlCommandIgnored, element.options.empty() ? colourText : element.options[0]);
  return std::nullopt;
}

bool CMlLatex::ReadColor(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (element.arguments.size() < 2) return true;
  CMlAttribute a = call.attribute;
  // An unknown colour keeps the colour around it.
  if (const std::optional<unsigned> rgb = ArgumentColour(element, 0)) {
    a.m_bSet = true;
    a.m_uiColor = *rgb;
    a.m_iColorIndex = ColourIndex(*rgb);
    if (a.m_iColorIndex < 0) return false;
  }
  return ReadNested(element.arguments[1], a, call.parent, false);
}

// "\colorbox[model]{fill}{text}": the text in a box on the fill.
bool CMlLatex::ReadColorBox(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (element.arguments.size() < 2) return true;
  auto* box = Make<CMlBox>("CMlLatex::ReadColorBox", call.parent, nullptr);
  if (!box) return false;
  const std::optional<unsigned> fill = ArgumentColour(element, 0);
  if (fill && !SetBackground(*box, *fill)) return false;
  return ReadBox(LatexArgument(element, 1), call.attribute, *box);
}

// "\fcolorbox[model]{frame}{fill}{text}": the text framed in the frame's
// colour, on the fill.
bool CMlLatex::ReadFColorBox(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (element.arguments.size() < 3) return true;
  CMlAttribute frameStyle = call.attribute;
  if (const std::optional<unsigned> frame = ArgumentColour(element, 0); frame && *frame != frameStyle.m_uiColor) {
    frameStyle.m_bSet = true;
    frameStyle.m_uiColor = *frame;
    frameStyle.m_iColorIndex = ColourIndex(*frame);
    if (frameStyle.m_iColorIndex < 0) return false;
  }
  auto* node = Make<CMlTempBox>("CMlLatex::ReadFColorBox", call.parent, &frameStyle, 0);
  if (!node) return false;
  const std::optional<unsigned> fill = ArgumentColour(element, 1);
  if (fill && !SetBackground(*node, *fill)) return false;
  return ReadBox(LatexArgument(element, 2), call.attribute, *node->m_pBox);
}
