#include "MathMLConvert/elements/MlScript.h"

#include "MathMLConvert/asciimath/AsciiMathTables.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

// What each template writes, from 21 to 29.
struct ScriptForm {
  const char* mathml;            // the script element
  const char* asciiMathWarning;  // the construct AsciiMath cannot place, or null
  const char* wolframHead;       // the under/over function, or null for side scripts
  const char* spokenOpening;
  const char* spokenLower;
  const char* spokenUpper;
  const char* spokenEnd;
};

constexpr ScriptForm kForms[] = {
    {"munderover", "over under script", "Underoverscript", "underoverscript", "under", "over", "end underoverscript"},
    {"munder", "under script", "Underscript", "underscript", "under", nullptr, "end underscript"},
    {"mover", "over script", "Overscript", "overscript", nullptr, "over", "end overscript"},
    {"msubsup", nullptr, nullptr, "subsuperscript", "sub", "super", "end subsuperscript"},
    {"msub", nullptr, nullptr, "subscript", "sub", nullptr, "end subscript"},
    {"msup", nullptr, nullptr, "superscript", nullptr, "super", "end superscript"},
    {"munderover", "over under script", "Underoverscript", "underoverscript", "under", "over", "end underoverscript"},
    {"munder", "under script", "Underscript", "underscript", "under", nullptr, "end underscript"},
    {"mover", "over script", "Overscript", "overscript", nullptr, "over", "end overscript"},
};

// The enlarged base of the operator templates: 1.4 times its surroundings.
constexpr char kOperatorMathSize[] = "140%";
constexpr double kOperatorScale = 1.4;

// The size in force above the node: the nearest set attribute that has one.
double InheritedSize(const CMlBase& node) {
  for (const CMlBase* above = node.m_pParent; above; above = above->m_pParent)
    if (above->m_Attribute.m_bSet && above->m_Attribute.m_dSize > 0) return above->m_Attribute.m_dSize;
  return -1;
}

}  // namespace

CMlScript::CMlScript(int templateNumber)
    : m_iTemplateNumber(templateNumber),
      m_pBaseBox(AddChild(std::make_unique<CMlBox>())),
      m_pLowerBox(AddChild(std::make_unique<CMlBox>())),
      m_pUpperBox(AddChild(std::make_unique<CMlBox>())) {
  m_iKind = kMlKindScript;
}

bool CMlScript::HasLower(int number) {
  return number == kMlUnderOverScript || number == kMlUnderScript || number == kMlOpSubSuper || number == kMlOpSub ||
         number == kMlOpUnderOver || number == kMlOpUnder;
}

bool CMlScript::HasUpper(int number) {
  return number == kMlUnderOverScript || number == kMlOverScript || number == kMlOpSubSuper || number == kMlOpSuper ||
         number == kMlOpUnderOver || number == kMlOpOver;
}

// ---------------------------------------------------------------- MathML

bool CMlScript::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                               bool, const st_export_param& params) {
  if (!IsKnown()) return false;
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  CMlXMLElement script = doc.CreateElement(kForms[m_iTemplateNumber - kMlUnderOverScript].mathml);
  target.AppendChild(script);
  CMlXMLElement base = script;
  if (IsOperator(m_iTemplateNumber)) {
    base = doc.CreateElement("mstyle");
    script.AppendChild(base);
    base.SetAttribute("mathsize", kOperatorMathSize);
    base.SetAttribute("displaystyle", "true");
  }
  if (!m_pBaseBox->GenerateMathML(context, doc, base, false, true, params)) return false;
  if (HasLower(m_iTemplateNumber) && !m_pLowerBox->GenerateMathML(context, doc, script, false, true, params))
    return false;
  return !HasUpper(m_iTemplateNumber) || m_pUpperBox->GenerateMathML(context, doc, script, false, true, params);
}

// ---------------------------------------------------------------- KVF

std::string CMlScript::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string out = "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplateNumber) + "){" +
                    m_pBaseBox->GenerateKvf(context, params);
  if (HasLower(m_iTemplateNumber)) out += m_pLowerBox->GenerateKvf(context, params);
  if (HasUpper(m_iTemplateNumber)) out += m_pUpperBox->GenerateKvf(context, params);
  return out + "}";
}

// Scripts sit one level deeper than their base.
void CMlScript::SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1, const double& size2,
                                        const std::string& unit2) {
  m_pBaseBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  ++level;
  m_pLowerBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  m_pUpperBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
  --level;
}

// ---------------------------------------------------------------- LaTeX

// The operator's base carries a size command for 1.4 times the size in
// force. The base gets the surrounding style with that size and no nudges
// of its own: the node's nudges already place the whole construct.
void CMlScript::EnlargeBaseForLatex() {
  const double size = InheritedSize(*this);
  const CMlAttribute* outer = GetExistAttribute();
  if (size <= 0 || !outer) return;
  CMlAttribute larger = *outer;
  larger.m_dSize = size * kOperatorScale;
  larger.m_iNudgeX = larger.m_iNudgeY = 0;
  m_pBaseBox->SetAttribute(larger);
}

std::string CMlScript::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  if (!IsKnown()) return GenarateLatexAttribute(context, "", params);
  if (IsOperator(m_iTemplateNumber)) EnlargeBaseForLatex();
  const std::string b = PutLatexParenthesis(m_pBaseBox->GenerateLatex(context, params), 1);
  const std::string l =
      HasLower(m_iTemplateNumber) ? PutLatexParenthesis(m_pLowerBox->GenerateLatex(context, params), 1) : "";
  const std::string u =
      HasUpper(m_iTemplateNumber) ? PutLatexParenthesis(m_pUpperBox->GenerateLatex(context, params), 1) : "";
  const bool limits = static_cast<uint16_t>(params.nMode) <= 1;
  std::string text;
  switch (m_iTemplateNumber) {
    case kMlUnderOverScript:
    case kMlOpUnderOver:
      text =
          limits ? "\\mathop" + b + "\\limits_" + l + "\\limits^" + u : "\\underset" + l + "{\\overset" + u + b + "}";
      break;
    case kMlUnderScript:
    case kMlOpUnder:
      text = limits ? "\\mathop" + b + "\\limits_" + l : "\\underset" + l + b;
      break;
    case kMlOverScript:
    case kMlOpOver:
      text = limits ? "\\mathop" + b + "\\limits^" + u : "\\overset" + u + b;
      break;
    case kMlOpSubSuper:
      text = "\\mathop" + b + "\\nolimits_" + l + "\\nolimits^" + u;
      break;
    case kMlOpSub:
      text = "\\mathop" + b + "\\nolimits_" + l;
      break;
    case kMlOpSuper:
      text = "\\mathop" + b + "\\nolimits^" + u;
      break;
    default:
      break;
  }
  return GenarateLatexAttribute(context, text, params);
}

// ---------------------------------------------------------------- text formats

// A base with its side scripts: "_" and "^", each script grouped when
// longer than one character.
std::string CMlScript::SideScripts(const std::string& base,
                                   const std::function<std::string(CMlBox*)>& scriptText) const {
  std::string text = base;
  if (HasLower(m_iTemplateNumber)) text += "_" + PutAsciiMathParenthesis(scriptText(m_pLowerBox));
  if (HasUpper(m_iTemplateNumber)) text += "^" + PutAsciiMathParenthesis(scriptText(m_pUpperBox));
  return text;
}

std::string CMlScript::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  if (!IsKnown()) return {};
  const ScriptForm& form = kForms[m_iTemplateNumber - kMlUnderOverScript];
  const std::string base = m_pBaseBox->GenerateAsciiMath(context, params);
  // AsciiMath sets the scripts of its limit words ("lim_(h->0)") under and
  // over them; of the operator templates' bases it knows none.
  const bool limitWord = !IsOperator(m_iTemplateNumber) && AsciiMathIsUnderOverWord(TrimBlanks(base));
  if (form.asciiMathWarning && !limitWord) return MlStructureNotConverted(context, form.asciiMathWarning);
  if (IsOperator(m_iTemplateNumber))
    context.SetWarning(kMlForBetterOutput, "AsciiMath has no enlarged operator with scripts beside: written as its sign's scripts");
  return SideScripts(base, [&](CMlBox* box) { return box->GenerateAsciiMath(context, params); });
}

std::string CMlScript::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  if (!IsKnown()) return {};
  const ScriptForm& form = kForms[m_iTemplateNumber - kMlUnderOverScript];
  const std::string base = m_pBaseBox->GenerateWolframAlpha(context, params);
  auto text = [&](CMlBox* box) { return box->GenerateWolframAlpha(context, params); };
  if (!form.wolframHead) return SideScripts(base, text);
  std::string out = std::string(form.wolframHead) + "[" + TrimBlanks(base);
  if (HasLower(m_iTemplateNumber)) out += "," + TrimBlanks(text(m_pLowerBox));
  if (HasUpper(m_iTemplateNumber)) out += "," + TrimBlanks(text(m_pUpperBox));
  return out + "]";
}

std::string CMlScript::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  if (!IsKnown()) return {};
  const ScriptForm& form = kForms[m_iTemplateNumber - kMlUnderOverScript];
  std::string text = AddDash(form.spokenOpening, params, 2) + m_pBaseBox->GenerateMathSpeech(context, params);
  if (form.spokenLower) text += AddDash(form.spokenLower, params, 3) + m_pLowerBox->GenerateMathSpeech(context, params);
  if (form.spokenUpper) text += AddDash(form.spokenUpper, params, 3) + m_pUpperBox->GenerateMathSpeech(context, params);
  return text + MlSpokenClosing(form.spokenEnd, params);
}

bool CMlScript::CheckGenerateWolframAlphaLimit(CMlContext& context, const st_export_param_asciimath& params,
                                               std::string& limit) {
  if (m_iTemplateNumber != kMlUnderScript && m_iTemplateNumber != kMlOpUnder) return false;
  if (m_pBaseBox->GenerateWolframAlpha(context, params) != " lim ") return false;
  limit = m_pLowerBox->GenerateWolframAlpha(context, params);
  return true;
}
