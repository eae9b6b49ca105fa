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
  MlWarnNearestDecoration(context, m_iVariable);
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

// The label beyond the brace: as a limit in LaTeX, over or under the whole
// in the wiki form. A variable of no brace keeps both slots, reported.
std::string CMlUpperLowerHorizontal::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  const std::string expression = PutLatexParenthesis(m_pExpression->GenerateLatex(context, params), 1);
  const std::string label = PutLatexParenthesis(m_pLabel->GenerateLatex(context, params), 1);
  const char* command = LatexBraceCommand(context, params);
  const std::string braced = command ? "{" + std::string(command) + expression + "}" : expression;
  const bool wiki = static_cast<uint16_t>(params.nMode) > 1;
  const std::string text = wiki ? std::string(IsOver() ? "\\overset" : "\\underset") + label + braced
                                : "\\mathop" + braced + "\\limits" + (IsOver() ? "^" : "_") + label;
  const std::string written = GenarateLatexAttribute(context, text, params);
  if (LatexBraceOf(m_iVariable) || MlIsModelDecoration(m_iVariable)) return written;
  return written + MlLatexNotConverted(context, Detail(), params);
}

// AsciiMath has the braces, their labels set as scripts ("obrace(x)^(n)"),
// and the over parenthesis, its label stacked over it. Of the others it
// keeps the expression and stacks the label.
std::string CMlUpperLowerHorizontal::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  const std::string expression = m_pExpression->GenerateAsciiMath(context, params);
  const std::string label = m_pLabel->GenerateAsciiMath(context, params);
  const bool labelled = !TrimBlanks(label).empty();
  if (m_iVariable == (IsOver() ? kOverBrace : kUnderBrace))
    return (IsOver() ? "obrace(" : "ubrace(") + expression + ")" +
           (labelled ? (IsOver() ? "^(" : "_(") + label + ")" : "");
  const std::string stack = IsOver() ? "overset(" : "underset(";
  const std::string text =
      IsOver() && m_iVariable == kOverParenthesis
          ? "overarc(" + expression + ")"
          : MlAsciiMathLookAlike(context, MlIsModelDecoration(m_iVariable) ? kMlAsciiMathModelDecoration : Detail(),
                                 labelled ? "its content with the label stacked" : "its content", expression);
  return labelled ? stack + label + ")(" + text + ")" : text;
}

std::string CMlUpperLowerHorizontal::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath&) {
  return MlStructureNotConverted(context, Detail());
}

std::string CMlUpperLowerHorizontal::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech&) {
  return MlStructureNotConverted(context, Detail());
}
