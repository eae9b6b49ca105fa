#include "MathMLConvert/elements/MlUpperLowerHorizontal.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

constexpr int kOverBrace = 15, kUnderBrace = 16;
constexpr int kOverBracket = 17, kUnderBracket = 18, kOverParenthesis = 19, kUnderParenthesis = 20;

// The braces of each side, and what the formats call them.
struct Brace {
  bool over;
  int variable;
  const char* detail;
};
constexpr Brace kBraces[] = {
    {true, kOverBrace, "horizontal over brace"},
    {true, kOverBracket, "horizontal over bracket"},
    {true, kOverParenthesis, "horizontal over parentheses"},
    {false, kUnderBrace, "horizontal upder brace"},
    {false, kUnderBracket, "horizontal under bracket"},
    {false, kUnderParenthesis, "horizontal under parentheses"},
};

// LaTeX's stretched braces, the command of each side and the package that
// gives it.
struct LatexBrace {
  int overVariable, underVariable;
  const char* over;
  const char* under;
  uint32_t package;
};
constexpr LatexBrace kLatexBraces[] = {
    {kOverBrace, kUnderBrace, "\\overbrace", "\\underbrace", 0},
    {kOverBracket, kUnderBracket, "\\overbracket", "\\underbracket", kMlMathToolsPackage},
    {kOverParenthesis, kUnderParenthesis, "\\overparen", "\\underparen", kMlMathAbxPackage},
};

const LatexBrace* LatexBraceOf(int variable) {
  for (const LatexBrace& brace : kLatexBraces)
    if (brace.overVariable == variable || brace.underVariable == variable) return &brace;
  return nullptr;
}

// The brace nearest to each of the model's own shapes LaTeX lacks; the
// others are written as the label alone over or under the expression.
struct NearestBrace {
  int variable;
  int nearest;
};
constexpr NearestBrace kNearestBraces[] = {
    {69, kOverBracket},     {70, kOverBracket},     {71, kOverBracket}, {72, kOverBracket},
    {77, kOverParenthesis}, {78, kOverParenthesis}, {89, kOverBracket}, {90, kOverBracket},
};

int NearestBraceOf(int variable) {
  for (const NearestBrace& row : kNearestBraces)
    if (row.variable == variable) return row.nearest;
  return -1;
}

}  // namespace

CMlUpperLowerHorizontal::CMlUpperLowerHorizontal(int templateNumber, int braceVariable)
    : m_iTemplate(templateNumber),
      m_iVariable(braceVariable),
      m_pExpression(AddChild(std::make_unique<CMlBox>())),
      m_pLabel(AddChild(std::make_unique<CMlBox>())) {}

int CMlUpperLowerHorizontal::VariableOfLatexBrace(std::string_view command, bool over) {
  for (const LatexBrace& brace : kLatexBraces)
    if (command == (over ? brace.over : brace.under)) return over ? brace.overVariable : brace.underVariable;
  return -1;
}

// The warning detail of a brace a format does not take.
std::string CMlUpperLowerHorizontal::Detail() const {
  for (const Brace& brace : kBraces)
    if (brace.over == IsOver() && brace.variable == m_iVariable) return brace.detail;
  return MlDecorationVariableDetail(m_iVariable);
}

// ---------------------------------------------------------------- MathML

// The expression with the brace as its script, and the label as the script
// of both.
bool CMlUpperLowerHorizontal::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent,
                                             bool contentMarkup, bool, const st_export_param& params) {
  const std::string entity = CMlEntities::GetVariableEntity(m_iVariable, params.nEntityMode);
  if (entity == "?") {
    context.SetError(3, "CMlUpperLowerHorizontal::GenerateMathML");
    return false;
  }
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  const char* layout = IsOver() ? "mover" : "munder";
  CMlXMLElement outer = MlAppendElement(doc, target, layout);
  CMlXMLElement inner = MlAppendElement(doc, outer, layout);
  if (!m_pExpression->GenerateMathML(context, doc, inner, false, true, params)) return false;
  CMlXMLElement mo = MlAppendElement(doc, inner, "mo");
  AppendEntityReference(entity, doc, mo);
  return m_pLabel->GenerateMathML(context, doc, outer, false, true, params);
}

// ---------------------------------------------------------------- KVF

std::string CMlUpperLowerHorizontal::GenerateKvf(CMlContext& context, const st_import_param& params) {
  return "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplate) + "){" +
         m_pExpression->GenerateKvf(context, params) + m_pLabel->GenerateKvf(context, params) + "\\V" +
         GenerateKvfAttribute(params, 1, true) + "(" + std::to_string(m_iVariable) + ")}";
}

// ---------------------------------------------------------------- text formats

// The brace's LaTeX command for the side, or null where there is none: a
// brace whose package is missing, or a shape LaTeX lacks, is written as
// its nearest (the label alone where none is near) with the warning; a
// variable of no brace is left to the caller.
const char* CMlUpperLowerHorizontal::LatexBraceCommand(const CMlContext& context,
                                                       const st_export_param_ltx& params) const {
  const char* shape = MlModelDecorationName(m_iVariable);
  const LatexBrace* brace = LatexBraceOf(shape ? NearestBraceOf(m_iVariable) : m_iVariable);
  if (!brace && !shape) return nullptr;
  const bool packaged = brace && (params.ulPackages & brace->package) == brace->package;
  const LatexBrace* written = packaged ? brace : brace ? &kLatexBraces[0] : nullptr;
  const char* command = written ? (IsOver() ? written->over : written->under) : nullptr;
  if (shape)
    context.SetWarning(kMlForBetterOutput, std::string("LaTeX has no ") + (IsOver() ? "over " : "under ") + shape +
                                               ": written as " + (command ? command : "its label alone"));
  else if (!packaged)
    context.SetWarning(kMlForBetterOutput, "LaTeX has no " + Detail() + ": written as " + command +
                                               GetAvailablePackageComment(brace->package));
  return command;
}

std::string CMlUpperLowerHorizontal::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

// The label beyond the brace: as a limit in LaTeX, over or under the whole
// in the wiki form. A variable of no brace keeps both slots, reported. The
// expression reports first, then the label, then the brace.
void CMlUpperLowerHorizontal::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  const std::size_t mark = out.Size();
  MlHeldReport brace(context);
  const char* command = LatexBraceCommand(context, params);
  brace.Hold();
  const auto braced = [&] {
    out.Write(command ? "{" : "");
    out.Write(command ? command : "");
    m_pExpression->WriteLatexInBraces(context, params, out);
    out.Write(command ? "}" : "");
  };
  if (static_cast<uint16_t>(params.nMode) > 1) {
    out.Write(IsOver() ? "\\overset" : "\\underset");
    MlHeldReport label(context);
    m_pLabel->WriteLatexInBraces(context, params, out);
    label.Hold();
    braced();
    label.PutBack();
  } else {
    out.Write("\\mathop");
    braced();
    out.Write(IsOver() ? "\\limits^" : "\\limits_");
    m_pLabel->WriteLatexInBraces(context, params, out);
  }
  brace.PutBack();
  WrapLatexAttribute(context, out, mark, params);
  if (!LatexBraceOf(m_iVariable) && !MlIsModelDecoration(m_iVariable))
    out.Write(MlLatexNotConverted(context, Detail(), params));
}

std::string CMlUpperLowerHorizontal::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

// AsciiMath has the braces, their labels set as scripts ("obrace(x)^(n)"),
// and the over parenthesis, its label stacked over it. Of the others it
// keeps the expression and stacks the label. The expression reports before
// the label.
void CMlUpperLowerHorizontal::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params,
                                             MlStringSink& out) {
  std::string& text = out.Text();
  // The label and whether it holds more than blanks.
  const auto label = [&](const char* open) {
    const std::size_t start = text.size();
    out.Write(open);
    m_pLabel->WriteAsciiMath(context, params, out);
    const bool labelled = !BlanksTrimmed(std::string_view(text).substr(start + std::string_view(open).size())).empty();
    if (!labelled) text.resize(start);
    return labelled;
  };
  if (m_iVariable == (IsOver() ? kOverBrace : kUnderBrace)) {
    out.Write(IsOver() ? "obrace(" : "ubrace(");
    m_pExpression->WriteAsciiMath(context, params, out);
    out.Write(")");
    if (label(IsOver() ? "^(" : "_(")) out.Write(")");
    return;
  }
  MlHeldReport labelReport(context);
  const bool labelled = label(IsOver() ? "overset(" : "underset(");
  labelReport.Hold();
  out.Write(labelled ? ")(" : "");
  const bool arc = IsOver() && m_iVariable == kOverParenthesis;
  out.Write(arc ? "overarc(" : "");
  m_pExpression->WriteAsciiMath(context, params, out);
  out.Write(arc ? ")" : "");
  out.Write(labelled ? ")" : "");
  labelReport.PutBack();
  if (!arc)
    MlNoteAsciiMathLookAlike(context, MlIsModelDecoration(m_iVariable) ? kMlAsciiMathModelDecoration : Detail(),
                             labelled ? "its content with the label stacked" : "its content");
}

std::string CMlUpperLowerHorizontal::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath&) {
  return MlStructureNotConverted(context, Detail());
}

std::string CMlUpperLowerHorizontal::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech&) {
  return MlStructureNotConverted(context, Detail());
}
