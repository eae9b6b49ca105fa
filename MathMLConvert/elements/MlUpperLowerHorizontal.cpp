#include "MathMLConvert/elements/MlUpperLowerHorizontal.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

constexpr int kOverBrace = 15, kUnderBrace = 16;

// The braces of each side, and what the formats call them.
struct Brace {
  bool over;
  int variable;
  const char* detail;
};
constexpr Brace kBraces[] = {
    {true, kOverBrace, "horizontal over brace"}, {true, 17, "horizontal over bracket"},
    {true, 19, "horizontal over parentheses"},   {false, kUnderBrace, "horizontal upder brace"},
    {false, 18, "horizontal under bracket"},     {false, 20, "horizontal under parentheses"},
};

}  // namespace

CMlUpperLowerHorizontal::CMlUpperLowerHorizontal(int templateNumber, int braceVariable)
    : m_iTemplate(templateNumber),
      m_iVariable(braceVariable),
      m_pExpression(AddChild(std::make_unique<CMlBox>())),
      m_pLabel(AddChild(std::make_unique<CMlBox>())) {}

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

// The label beyond the brace: as a limit in LaTeX, over or under the whole
// in the wiki form.
std::string CMlUpperLowerHorizontal::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  const std::string expression = PutLatexParenthesis(m_pExpression->GenerateLatex(context, params), 1);
  const std::string label = PutLatexParenthesis(m_pLabel->GenerateLatex(context, params), 1);
  if (m_iVariable != (IsOver() ? kOverBrace : kUnderBrace)) return MlLatexNotConverted(context, Detail(), params);
  const bool wiki = static_cast<uint16_t>(params.nMode) > 1;
  const std::string brace = IsOver() ? "\\overbrace" : "\\underbrace";
  const std::string text =
      wiki ? std::string(IsOver() ? "\\overset" : "\\underset") + label + "{" + brace + expression + "}"
           : "\\mathop{" + brace + expression + "}\\limits" + (IsOver() ? "^" : "_") + label;
  return GenarateLatexAttribute(context, text, params);
}

// AsciiMath has the braces, their labels set as scripts: "obrace(x)^(n)".
std::string CMlUpperLowerHorizontal::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  if (m_iVariable != (IsOver() ? kOverBrace : kUnderBrace)) return MlStructureNotConverted(context, Detail());
  std::string text = (IsOver() ? "obrace(" : "ubrace(") + m_pExpression->GenerateAsciiMath(context, params) + ")";
  const std::string label = m_pLabel->GenerateAsciiMath(context, params);
  if (!TrimBlanks(label).empty()) text += (IsOver() ? "^(" : "_(") + label + ")";
  return text;
}

std::string CMlUpperLowerHorizontal::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath&) {
  return MlStructureNotConverted(context, Detail());
}

std::string CMlUpperLowerHorizontal::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech&) {
  return MlStructureNotConverted(context, Detail());
}
