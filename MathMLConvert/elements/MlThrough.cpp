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
  // The cancel package's strike of the same lines; null where it has none.
  const char* cancel;
};

constexpr Strike kStrikes[] = {
    {kSlash, "updiagonalstrike", false, "slash through equation", "\\rlap{/}", "\\diagup\\!\\!\\!\\!", "\\cancel"},
    // A thin space moves the narrow bar in from the letter's left edge.
    {22, "verticalstrike", false, "vertical through equation", "\\rlap{\\,\\textbar}", nullptr, nullptr},
    {kHorizontal, "horizontalstrike", false, "horizontal through equation", "\\rlap{--}", "{-}\\!\\!\\!", nullptr},
    {24, "verticalstrike", true, "vertical double through equation", "\\rlap{\\textbardbl}", nullptr, nullptr},
    {25, "horizontalstrike", true, "horizontal double through equation", "\\rlap{=}", nullptr, nullptr},
    {36, "downdiagonalstrike", false, "backslash through equation", nullptr, nullptr, "\\bcancel"},
    {37, "updiagonalstrike downdiagonalstrike", false, "cross through equation", nullptr, nullptr, "\\xcancel"},
    {60, "downdiagonalstrike", false, "left-up right-down line through equation", nullptr, nullptr, nullptr},
    {61, "updiagonalstrike", false, "left-down right-up line through equation", nullptr, nullptr, nullptr},
};
// A variable the node does not know keeps its content and is reported.
constexpr Strike kUnknownStrike = {-1, nullptr, false, "through equation", nullptr, nullptr, nullptr};

const Strike& StrikeOf(int variable) {
  for (const Strike& s : kStrikes)
    if (s.variable == variable) return s;
  return kUnknownStrike;
}

// The program draws no line of the two stretchy lines: their content alone
// is all there is to see, which the text forms write without a word.
bool DrawsNothing(int variable) { return variable == 60 || variable == 61; }

// Through-accent kinds drawn with a strike variable of another number.
constexpr struct {
  int accentKind;
  int variable;
} kAccentStrikes[] = {{0, kSlash}, {1, kHorizontal}, {17, 36}, {18, 37}, {22, 25}, {23, 22}, {24, 24}};

// The through accents Unicode has a combining overlay of: the long solidus,
// the long stroke, the reverse solidus, the long vertical line and the
// double vertical stroke. The cross and the doubled bar have none.
constexpr struct {
  int accentKind;
  char32_t overlay;
} kAccentOverlays[] = {{0, 0x0338}, {1, 0x0336}, {17, 0x20E5}, {23, 0x20D2}, {24, 0x20E6}};

}  // namespace

CMlThrough::CMlThrough(int variable, int accentKind)
    : m_iAccentKind(accentKind), m_iVariable(variable == -1 ? StrikeOfAccent(accentKind) : variable) {}

int CMlThrough::AccentOfStrike(int variable) {
  for (const auto& a : kAccentStrikes)
    if (a.variable == variable) return a.accentKind;
  return -1;
}

int CMlThrough::StrikeOfLatexOverlay(std::string_view overlay) {
  for (const Strike& s : kStrikes)
    if (s.latex && overlay == s.latex) return s.variable;
  return -1;
}

char32_t CMlThrough::OverlayOfAccent(int accentKind) {
  for (const auto& a : kAccentOverlays)
    if (a.accentKind == accentKind) return a.overlay;
  return 0;
}

int CMlThrough::AccentOfOverlay(char32_t code) {
  for (const auto& a : kAccentOverlays)
    if (a.overlay == code) return a.accentKind;
  return -1;
}

int CMlThrough::StrikeOfAccent(int accentKind) {
  for (const auto& a : kAccentStrikes)
    if (a.accentKind == accentKind) return a.variable;
  if (accentKind <= 16) return accentKind;
  return accentKind - 17;
}

bool CMlThrough::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                bool, const st_export_param& params) {
  // The character's own token carries the overlay, which a reader takes
  // back as this accent on the character.
  if (OverlaysOneLeaf()) {
    CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
    return ContentMathML(context, doc, target, params);
  }
  const Strike& strike = StrikeOf(m_iVariable);
  if (!strike.notation) {
    NoteWrittenAsContent(context, "MathML", strike.detail);
    CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
    return ContentMathML(context, doc, target, params);
  }
  // A doubled strike and the two stretchy lines are drawn otherwise than
  // the strikes whose notations they borrow.
  if (strike.doubled || DrawsNothing(strike.variable))
    context.SetWarning(kMlForBetterOutput, std::string("MathML has no ") + strike.detail + ": written as " +
                                               (strike.doubled ? "one " : "") + strike.notation);
  else if (m_iAccentKind != -1)
    // The strike is the negate template's: read back, the accent is that template.
    context.SetWarning(kMlForBetterOutput, "MathML has no through accent: written as a strike through its content");
  CMlXMLElement enclose = AppendStyled("menclose", contentMarkup, doc, parent);
  enclose.SetAttribute("notation", strike.notation);
  return ContentMathML(context, doc, enclose, params);
}

bool CMlThrough::OverlaysOneLeaf() {
  const char32_t overlay = OverlayOfAccent(m_iAccentKind);
  return overlay != 0 && DecoratesOneLeaf() && m_pBox->GetChild(0)->CarryOverlay(overlay);
}

std::string CMlThrough::GenerateKvf(CMlContext& context, const st_import_param& params) {
  // A through accent on one character stays the accent object the editor
  // makes; anything else strikes through the negate template.
  if (m_iAccentKind != -1 && DecoratesOneLeaf())
    return KvfAccentObject(context, params, std::to_string(kAccentThrough) + "," + std::to_string(m_iAccentKind));
  return KvfTemplate(context, params, kTemplateNegate, "\\V", std::to_string(m_iVariable));
}

// A through accent keeps its overlay; the negate template, and a strike
// without an overlay, take the cancel package's strike where it has one.
void CMlThrough::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  const Strike& strike = StrikeOf(m_iVariable);
  const char* overlay = m_iAccentKind == -1 ? nullptr : MlLatexDocumentMode(params) ? strike.latex : strike.wiki;
  if (!overlay && strike.cancel && (params.ulPackages & kMlCancelPackage)) overlay = strike.cancel;
  if (!overlay && DrawsNothing(m_iVariable)) return WriteStyledLatex(context, params, out, {});
  if (!overlay) return WriteLatexContentOnly(context, strike.detail, params, out);
  WriteStyledLatex(context, params, out, overlay);
}

// AsciiMath's one strike is the slash, "cancel".
void CMlThrough::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  if (DrawsNothing(m_iVariable)) return m_pBox->WriteAsciiMath(context, params, out);
  if (m_iVariable != kSlash) return WriteAsciiMathContentOnly(context, params, out, StrikeOf(m_iVariable).detail);
  out.Write("cancel(");
  m_pBox->WriteAsciiMath(context, params, out);
  out.Write(")");
}

void CMlThrough::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  if (DrawsNothing(m_iVariable)) return m_pBox->WriteWolframAlpha(context, params, out);
  WriteContentOnly(&CMlBase::WriteWolframAlpha, context, params, out, "WolframAlpha", StrikeOf(m_iVariable).detail);
}

void CMlThrough::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  if (DrawsNothing(m_iVariable)) return m_pBox->WriteMathSpeech(context, params, out);
  if (m_iVariable != kSlash)
    return WriteContentOnly(&CMlBase::WriteMathSpeech, context, params, out, "spoken text", StrikeOf(m_iVariable).detail);
  out.Write(AddDash("crossout", params, 2));
  m_pBox->WriteMathSpeech(context, params, out);
  out.Write(params.nAllEndClause == 1 ? AddDash("end crossout", params, 1) : ",");
}
