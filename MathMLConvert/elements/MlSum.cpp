#include "MathMLConvert/elements/MlSum.h"

#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlStructureText.h"
#include "MathMLConvert/elements/MlSymbol.h"

namespace {

// An operator's vocabulary. Null: the form has no word for it.
struct Operator {
  int symbol;
  const char* latex;
  const char* content;  // the content-markup element
  const char* asciiMath;
  const char* wolfram;
  const char* speech;
};

constexpr char kCoproduct[] = "co-product";

constexpr Operator kOperators[] = {
    {84, "\\bigcap", nullptr, "bigcap", "intersect", "intersection"},
    {86, "\\bigcup", nullptr, "bigcup", "union", "union"},
    // AsciiMath has no names for these: their own characters.
    {87, "\\bigodot", nullptr, "\u2A00", nullptr, nullptr},
    {88, "\\bigoplus", nullptr, "\u2A01", nullptr, nullptr},
    {89, "\\bigotimes", nullptr, "\u2A02", nullptr, nullptr},
    {90, "\\bigsqcup", nullptr, "\u2A06", nullptr, nullptr},
    {94, "\\biguplus", nullptr, "\u2A04", nullptr, nullptr},
    {95, "\\bigvee", nullptr, "bigvee", nullptr, nullptr},
    {96, "\\bigwedge", nullptr, "bigwedge", nullptr, nullptr},
    {145, "\\coprod", nullptr, "\u2210", nullptr, "coproduct"},
    {389, "\\prod", "product", "prod", "prod", "product"},
    {450, "\\sum", "sum", "sum", "sum", "sum"},
};
constexpr int kCoproductSymbol = 145;
constexpr int kEqualsSymbol = 187;

const Operator* Find(int symbol) {
  for (const Operator& op : kOperators)
    if (op.symbol == symbol) return &op;
  return nullptr;
}

// The operator's name in a text format, or the warning of one it has none
// for (the coproduct under its own name).
bool NameOf(const CMlContext& context, int symbol, const char* Operator::*field, std::string& name) {
  const Operator* op = Find(symbol);
  if (op && op->*field) {
    name = op->*field;
    return true;
  }
  MlStructureNotConverted(context, symbol == kCoproductSymbol ? kCoproduct : "big operator");
  return false;
}

bool IsEquals(const CMlBase& node) {
  // Only symbols and characters have these kinds.
  if (node.m_iKind == kMlKindSymbol) return static_cast<const CMlSymbol&>(node).m_iSymbol == kEqualsSymbol;
  if (node.m_iKind == kMlKindCharacter) return static_cast<const CMlCharacter&>(node).m_strText == "=";
  return false;
}

}  // namespace

CMlSum::CMlSum(int templateNumber, int symbol)
    : m_iTemplate(templateNumber),
      m_iSymbol(symbol),
      m_pOperand(AddChild(std::make_unique<CMlBox>())),
      m_pUpper(AddChild(std::make_unique<CMlBox>())),
      m_pLower(AddChild(std::make_unique<CMlBox>())) {}

// ---------------------------------------------------------------- MathML

// A lower limit "v = a" names the bound variable v and the limit a; any
// other lower limit is the limit alone, as one expression.
bool CMlSum::LowerLimitContent(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& apply,
                               const st_export_param& params) {
  // The limit's items, inside the box a reader may have put around them.
  CMlTemplate* limit = m_pLower;
  while (limit->m_vChildren.size() == 1 && limit->m_vChildren[0]->m_iKind == kMlKindBox)
    limit = static_cast<CMlTemplate*>(limit->m_vChildren[0].get());
  const auto& parts = limit->m_vChildren;
  if (parts.size() >= 3 && IsEquals(*parts[1])) {
    CMlXMLElement bvar = MlAppendElement(doc, apply, "bvar");
    if (!parts[0]->GenerateMathML(context, doc, bvar, true, true, params)) return false;
    CMlXMLElement low = MlAppendElement(doc, apply, "lowlimit");
    if (parts.size() > 3) return limit->GenerateRowMathML(context, doc, low, true, 2, params);
    return parts[2]->GenerateMathML(context, doc, low, true, true, params);
  }
  CMlXMLElement low = MlAppendElement(doc, apply, "lowlimit");
  return m_pLower->GenerateMathML(context, doc, low, true, true, params);
}

bool CMlSum::ContentMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, const char* element,
                           const st_export_param& params) {
  CMlXMLElement apply = MlAppendElement(doc, parent, "apply");
  MlAppendElement(doc, apply, element);
  if (HasLower() && !LowerLimitContent(context, doc, apply, params)) return false;
  if (HasUpper()) {
    CMlXMLElement up = MlAppendElement(doc, apply, "uplimit");
    if (!m_pUpper->GenerateMathML(context, doc, up, true, true, params)) return false;
  }
  return m_pOperand->GenerateMathML(context, doc, apply, true, true, params);
}

bool CMlSum::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                            const st_export_param& params) {
  const Operator* op = Find(m_iSymbol);
  if (params.nContentMarkup != 0 && op && op->content && IsKnown())
    return ContentMathML(context, doc, parent, op->content, params);
  const std::string entity = CMlEntities::GetSymbolEntity(m_iSymbol, params.nEntityMode);
  if (entity == "?") {
    context.SetError(3, "CMlSum::GenerateMathML");
    return false;
  }
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  CMlXMLElement row = MlAppendElement(doc, target, "mrow");
  if (IsKnown() && !MlLimitsMathML(context, doc, row, Limits(), *this, entity, *m_pLower, *m_pUpper, params))
    return false;
  return m_pOperand->GenerateMathML(context, doc, row, false, true, params);
}

// ---------------------------------------------------------------- KVF

std::string CMlSum::GenerateKvf(CMlContext& context, const st_import_param& params) {
  const bool secondNumber = params.nPlatform == 1 && params.nVersion >= 570;
  std::string out = "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplate) +
                    (secondNumber ? ",0){" : "){") + m_pOperand->GenerateKvf(context, params);
  if (HasLower()) out += m_pLower->GenerateKvf(context, params);
  if (HasUpper()) out += m_pUpper->GenerateKvf(context, params);
  return out + "\\L" + GenerateKvfAttribute(params, 1, false) + "(" + std::to_string(m_iSymbol) + ",1)}";
}

// Limits sit one level deeper than the operator and the operand.
void CMlSum::SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1, const double& size2,
                                     const std::string& unit2) {
  m_pOperand->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  ++level;
  m_pUpper->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  m_pLower->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  --level;
}

// ---------------------------------------------------------------- LaTeX

std::string CMlSum::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  const Operator* op = Find(m_iSymbol);
  const std::string c = op ? op->latex : "";
  const std::string o = PutLatexParenthesis(m_pOperand->GenerateLatex(context, params), 1);
  const std::string l = HasLower() ? PutLatexParenthesis(m_pLower->GenerateLatex(context, params), 1) : "";
  const std::string u = HasUpper() ? PutLatexParenthesis(m_pUpper->GenerateLatex(context, params), 1) : "";
  std::string text;
  if (IsKnown()) text = MlLatexWithLimits(c, Limits(), static_cast<uint16_t>(params.nMode) > 1, l, u, o);
  return GenarateLatexAttribute(context, text, params);
}

// ---------------------------------------------------------------- text formats

std::string CMlSum::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  const std::string operand = m_pOperand->GenerateAsciiMath(context, params);
  std::string text;
  if (!NameOf(context, m_iSymbol, &Operator::asciiMath, text) || !IsKnown()) return {};
  if (LimitsBeside())
    context.SetWarning(kMlForBetterOutput, "AsciiMath has no large operator with limits beside: written as limits under and over");
  if (HasLower()) text += "_" + PutAsciiMathParenthesis(m_pLower->GenerateAsciiMath(context, params));
  if (HasUpper()) text += "^" + PutAsciiMathParenthesis(m_pUpper->GenerateAsciiMath(context, params));
  return text + AsciiMathOperand(operand);
}

// The operand stands after a blank, so that a number in it cannot join the
// operator's name; a lower limit alone runs to infinity.
std::string CMlSum::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  const std::string operand = m_pOperand->GenerateWolframAlpha(context, params);
  std::string name;
  if (!NameOf(context, m_iSymbol, &Operator::wolfram, name) || !IsKnown()) return {};
  const std::string text = name + " " + operand;
  if (!HasLower()) return text;
  const std::string lower = TrimBlanks(m_pLower->GenerateWolframAlpha(context, params));
  std::string upper = "\\[Infinity]";
  if (HasUpper()) {
    upper = m_pUpper->GenerateWolframAlpha(context, params);
    upper = TrimBlanks(LimitsBeside() ? PutAsciiMathParenthesis(upper) : upper);
  }
  return text + " from " + lower + " to " + upper;
}

std::string CMlSum::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  const std::string operand = m_pOperand->GenerateMathSpeech(context, params);
  std::string text;
  if (!NameOf(context, m_iSymbol, &Operator::speech, text) || !IsKnown()) return {};
  if (!HasLower()) return text + " " + operand;
  const std::string lower = m_pLower->GenerateMathSpeech(context, params);
  const std::string upper = HasUpper() ? m_pUpper->GenerateMathSpeech(context, params) : "";
  return MlSpokenWithLimits(text, LimitsBeside(), lower, HasUpper() ? &upper : nullptr, operand, params);
}
