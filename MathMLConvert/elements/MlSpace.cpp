#include "MathMLConvert/elements/MlSpace.h"

#include <charconv>
#include <cmath>
#include <span>
#include <string_view>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlSpaceTable.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

bool OpenTo(int minWindows, int minMac, int platform, int version) {
  return (platform == 0 ? minWindows : minMac) <= version;
}

template <class Match>
int FirstOpenKind(int platform, int version, Match match) {
  for (const stspace& row : astSpace)
    if (match(row) && OpenTo(row.minWindows, row.minMac, platform, version)) return row.kind;
  return -1;
}

// A decimal number read as the "C" locale reads it; 0 when it is none.
double ReadNumber(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  while (begin < text.data() + text.size() && *begin == ' ') ++begin;
  if (begin < text.data() + text.size() && *begin == '+') ++begin;
  if (std::from_chars(begin, text.data() + text.size(), value).ec != std::errc()) return 0;
  return value;
}

using SpaceForm = char (stspace::*)[20];

// The first kind written as the same text of a format: the kind a reader
// takes it for.
int FirstKindWrittenAs(SpaceForm form, const char* text) {
  for (const stspace& row : astSpace)
    if (std::string_view(row.*form) == text) return row.kind;
  return -1;
}

}  // namespace

CMlSpace::CMlSpace(int spaceKind) : CMlBase(kMlKindSpace), m_iSpace(spaceKind), m_strWidth(GetSpaceWidth(spaceKind)) {}

std::string CMlSpace::GetSpaceWidth(int spaceKind) {
  const stspace* row = FindSpaceRow(spaceKind);
  return row ? row->width : "";
}

std::string CMlSpace::GetLatexSpace(int spaceKind) {
  const stspace* row = FindSpaceRow(spaceKind);
  return row ? row->latex : "";
}

std::string CMlSpace::GetWikiSpace(int spaceKind) {
  const stspace* row = FindSpaceRow(spaceKind);
  return row ? row->wiki : "";
}

int CMlSpace::GetEqSpace(std::string width, int platform, int version) {
  return FirstOpenKind(platform, version, [&](const stspace& row) { return width == row.width; });
}

int CMlSpace::GetEqSpaceByLatex(std::string command, int platform, int version) {
  if (command == "~" || command == "\\ ") command = "\\;";
  return FirstOpenKind(platform, version, [&](const stspace& row) { return command == row.latex; });
}

// There are no negative kinds in em.
int CMlSpace::GetEqSpaceBySize(const std::string& number, const std::string& unit, int platform, int version) {
  const double value = ReadNumber(number);
  const std::span<const stspacesize> all(astSpaceSize);
  std::span<const stspacesize> rows;
  if (unit == "em" && value >= 0) rows = all.first(7);
  else if (unit == "pt") rows = value >= 0 ? all.subspan(7, 5) : all.subspan(12);
  for (const stspacesize& row : rows)
    if (std::abs(row.largest) >= std::abs(value) && OpenTo(row.minWindows, row.minMac, platform, version))
      return row.kind;
  return -1;
}

bool CMlSpace::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                              const st_export_param& params) {
  // A kind the table does not hold is left out with a warning, so that one
  // of them does not cost the whole equation.
  if (m_strWidth.empty()) {
    if (params.nWarningComment == 1) AppendWarningComment(kMlEquationNotConverted, m_iSpace, doc, parent);
    context.SetWarning(kMlEquationNotConverted, m_iSpace);
    return true;
  }
  // A few kinds share their width with an earlier kind, which they read
  // back as.
  if (FirstKindWrittenAs(&stspace::width, m_strWidth.c_str()) != m_iSpace && m_strWidth != "0")
    context.SetWarning(kMlForBetterOutput, "MathML has no space of kind " + std::to_string(m_iSpace) +
                                               ": written as mspace " + m_strWidth);
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  CMlXMLElement space = doc.CreateElement("mspace");
  space.SetAttribute("width", m_strWidth);
  target.AppendChild(space);
  return true;
}

std::string CMlSpace::GenerateKvf(CMlContext&, const st_import_param&) {
  return "\\SP(" + std::to_string(m_iSpace) + ")";
}

std::string CMlSpace::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  const stspace* row = FindSpaceRow(m_iSpace);
  // As in MathML: a kind without a row does not cost the whole equation.
  if (!row) return MlLatexNotConverted(context, kMlEquationNotConverted, std::to_string(m_iSpace), params);
  if (!MlLatexDocumentMode(params)) return row->wiki;
  // A few kinds share their text with an earlier kind of another width.
  if (FirstKindWrittenAs(&stspace::latex, row->latex) != m_iSpace && std::string_view(row->width) != "0")
    context.SetWarning(kMlForBetterOutput, "LaTeX has no space of kind " + std::to_string(m_iSpace) + ": written as " +
                                               row->latex);
  return row->latex;
}

// The kinds AsciiMath's own spaces read back as; any other kind is written
// as the table's count of backslash-blanks, which reads back narrower or wider.
struct AsciiMathSpace {
  int kind;
  const char* word;
};
constexpr AsciiMathSpace kAsciiMathSpaces[] = {{5, "\\ "}, {6, " quad "}, {14, " qquad "}};

std::string CMlSpace::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath&) {
  for (const AsciiMathSpace& space : kAsciiMathSpaces)
    if (space.kind == m_iSpace) return space.word;
  const stspace* row = FindSpaceRow(m_iSpace);
  std::string out;
  for (int i = 0; row && i < row->blanks; ++i) out += "\\ ";
  if (row && std::string_view(row->width) == "0") return out;  // nothing to lose
  context.SetWarningOnce(kMlForBetterOutput,
                     std::string("AsciiMath has no space of this width: written as ") + (out.empty() ? "nothing" : "blanks"));
  return out;
}

std::string CMlSpace::GenerateWolframAlpha(CMlContext&, const st_export_param_asciimath&) { return " "; }

// Only a space of two blanks or more is heard; the table has none.
std::string CMlSpace::GenerateMathSpeech(CMlContext&, const st_export_param_mathspeech&) {
  const stspace* row = FindSpaceRow(m_iSpace);
  return row && row->blanks >= 2 ? " " : "";
}
