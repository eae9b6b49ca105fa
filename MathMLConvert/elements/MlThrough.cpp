#include "MathMLConvert/elements/MlThrough.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlAccent.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

constexpr int kTemplateNegate = 56;
constexpr int kSlash = 21;
constexpr int kHorizontal = 23;

struct Strike {
  int variable;
  const char* notation;
  bool doubled;  // drawn twice side by side, which no notation says: one strike, with a warning
  const char* detail;
  // Overlays of a through accent, set before the braced content: for
  // LaTeX documents and for MediaWiki; null where LaTeX has none.
  const char* latex;
  const char* wiki;
};

constexpr Strike kStrikes[] = {
    {kSlash, "updiagonalstrike", false, "slash through equation", "\\rlap{/}", "\\diagup\\!\\!\\!\\!"},
    {22, "verticalstrike", false, "vertical through equation", nullptr, nullptr},
    {kHorizontal, "horizontalstrike", false, "horizontal through equation", "\\rlap{--}", "{-}\\!\\!\\!"},
    {24, "verticalstrike", true, "vertical double through equation", nullptr, nullptr},
    {25, "horizontalstrike", true, "horizontal double through equation", nullptr, nullptr},
    {36, "downdiagonalstrike", false, "backslash through equation", nullptr, nullptr},
    {37, "updiagonalstrike downdiagonalstrike", false, "cross through equation", nullptr, nullptr},
    {60, "downdiagonalstrike", false, "left-up right-down line through equation", nullptr, nullptr},
    {61, "updiagonalstrike", false, "left-down right-up line through equation", nullptr, nullptr},
};
// A variable the node does not know keeps its content and is reported.
constexpr Strike kUnknownStrike = {-1, nullptr, false, "through equation", nullptr, nullptr};

const Strike& StrikeOf(int variable) {
  for (const Strike& s : kStrikes)
    if (s.variable == variable) return s;
  return kUnknownStrike;
}

// Through-accent kinds drawn with a strike variable of another number.
constexpr struct {
  int accentKind;
  int variable;
} kAccentStrikes[] = {{0, kSlash}, {1, kHorizontal}, {17, 36}, {18, 37}, {22, 25}, {23, 22}, {24, 24}};

}  // namespace

CMlThrough::CMlThrough(int variable, int accentKind)
    : m_iAccentKind(accentKind), m_iVariable(variable == -1 ? StrikeOfAccent(accentKind) : variable) {}

int CMlThrough::StrikeOfAccent(int accentKind) {
  for (const auto& a : kAccentStrikes)
    if (a.accentKind == accentKind) return a.variable;
  if (accentKind <= 16) return accentKind;
  return accentKind - 17;
}

bool CMlThrough::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                bool, const st_export_param& params) {
  const Strike& strike = StrikeOf(m_iVariable);
  if (!strike.notation) {
    ContentOnly(context, {}, strike.detail);
    CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
    return ContentMathML(context, doc, target, params);
  }
  // A doubled strike and the two stretchy lines are drawn otherwise than
  // the strikes whose notations they borrow.
  if (strike.doubled || strike.variable == 60 || strike.variable == 61)
    context.SetWarning(kMlForBetterOutput, std::string("MathML has no ") + strike.detail + ": written as " +
                                               (strike.doubled ? "one " : "") + strike.notation);
  else if (m_iAccentKind != -1)
    // The strike is the negate template's: read back, the accent is that template.
    context.SetWarning(kMlForBetterOutput, "MathML has no through accent: written as a strike through its content");
  CMlXMLElement enclose = AppendStyled("menclose", contentMarkup, doc, parent);
  enclose.SetAttribute("notation", strike.notation);
  return ContentMathML(context, doc, enclose, params);
}

std::string CMlThrough::GenerateKvf(CMlContext& context, const st_import_param& params) {
  // A through accent on one character stays the accent object the editor
  // makes; anything else strikes through the negate template.
  if (m_iAccentKind != -1 && DecoratesOneLeaf())
    return KvfAccentObject(context, params, std::to_string(kAccentThrough) + "," + std::to_string(m_iAccentKind));
  return KvfTemplate(context, params, kTemplateNegate, "\\V", std::to_string(m_iVariable));
}

// The negate template has no overlay of its own: only a through accent
// names which of the two overlays it is.
std::string CMlThrough::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  const Strike& strike = StrikeOf(m_iVariable);
  const char* overlay = MlLatexDocumentMode(params) ? strike.latex : strike.wiki;
  if (!overlay || m_iAccentKind == -1) return LatexContentOnly(context, strike.detail, params);
  return StyledLatex(context, overlay + BracedLatex(context, params), params);
}

std::string CMlThrough::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return ContentOnly(context, m_pBox->GenerateAsciiMath(context, params), StrikeOf(m_iVariable).detail);
}

std::string CMlThrough::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return ContentOnly(context, m_pBox->GenerateWolframAlpha(context, params), StrikeOf(m_iVariable).detail);
}

std::string CMlThrough::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  const std::string content = m_pBox->GenerateMathSpeech(context, params);
  if (m_iVariable != kSlash) return ContentOnly(context, content, StrikeOf(m_iVariable).detail);
  const std::string end = params.nAllEndClause == 1 ? AddDash("end crossout", params, 1) : ",";
  return AddDash("crossout", params, 2) + content + end;
}
