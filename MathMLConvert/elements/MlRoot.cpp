#include "MathMLConvert/elements/MlRoot.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

// The radical sign's stretchy kind in KVF text.
constexpr int kSquareRootSign = 0, kRightToLeftSquareRootSign = 62;

// LaTeX and AsciiMath have only the root that opens to the right.
void WarnOfReverseRoot(const CMlContext& context, const char* format) {
  context.SetWarning(kMlForBetterOutput, std::string(format) + " has no reverse root: written as a root");
}

}  // namespace

CMlRoot::CMlRoot(int templateNumber)
    : m_iTemplate(templateNumber),
      m_pRadicand(AddChild(std::make_unique<CMlBox>())),
      m_pIndex(AddChild(std::make_unique<CMlBox>())) {}

// ---------------------------------------------------------------- MathML

// Content markup: "apply" of "root", with the index as its "degree".
bool CMlRoot::ContentMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent,
                            const st_export_param& params) {
  if (!IsSquare() && !HasIndex()) return true;
  CMlXMLElement apply = MlAppendElement(doc, parent, "apply");
  MlAppendElement(doc, apply, "root");
  if (HasIndex()) {
    CMlXMLElement degree = MlAppendElement(doc, apply, "degree");
    if (!m_pIndex->GenerateMathML(context, doc, degree, true, true, params)) return false;
  }
  return m_pRadicand->GenerateMathML(context, doc, apply, true, true, params);
}

bool CMlRoot::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                             const st_export_param& params) {
  if (params.nContentMarkup != 0) return ContentMathML(context, doc, parent, params);
  if (!IsSquare() && !HasIndex()) return true;
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  if (IsRightToLeft()) {
    target = MlAppendElement(doc, target, "mrow");
    target.SetAttribute("dir", "rtl");
  }
  CMlXMLElement radical = MlAppendElement(doc, target, IsSquare() ? "msqrt" : "mroot");
  if (!m_pRadicand->GenerateMathML(context, doc, radical, false, true, params)) return false;
  return IsSquare() || m_pIndex->GenerateMathML(context, doc, radical, false, true, params);
}

// ---------------------------------------------------------------- KVF

std::string CMlRoot::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string out = "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(m_iTemplate) + ", 0){" +
                    m_pRadicand->GenerateKvf(context, params);
  if (HasIndex()) out += m_pIndex->GenerateKvf(context, params);
  const int sign = IsRightToLeft() ? kRightToLeftSquareRootSign : kSquareRootSign;
  return out + "\\V" + GenerateKvfAttribute(params, 1, true) + "(" + std::to_string(sign) + ")}";
}

// ---------------------------------------------------------------- text formats

// The index is braced inside the brackets, so that a "]" in it cannot end
// the optional argument.
std::string CMlRoot::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  std::string text;
  if (IsSquare() || HasIndex()) {
    if (IsRightToLeft()) WarnOfReverseRoot(context, "LaTeX");
    const std::string radicand = PutLatexParenthesis(m_pRadicand->GenerateLatex(context, params), 1);
    text = "\\sqrt";
    if (HasIndex()) text += PutLatexParenthesis(PutLatexParenthesis(m_pIndex->GenerateLatex(context, params), 1), 2);
    text += radicand;
  }
  return GenarateLatexAttribute(context, text, params);
}

std::string CMlRoot::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  if (!IsSquare() && !HasIndex()) return {};
  if (IsRightToLeft()) WarnOfReverseRoot(context, "AsciiMath");
  const std::string radicand = PutAsciiMathParenthesis(m_pRadicand->GenerateAsciiMath(context, params));
  if (IsSquare()) return "sqrt" + radicand;
  return "root" + PutAsciiMathParenthesis(m_pIndex->GenerateAsciiMath(context, params)) + radicand;
}

// The n-th root as the power 1/n, the exponent grouped whole: x^(1/(n)).
std::string CMlRoot::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  if (!IsSquare() && !HasIndex()) return {};
  const std::string radicand = PutAsciiMathParenthesis(m_pRadicand->GenerateWolframAlpha(context, params));
  if (IsSquare()) return "sqrt" + radicand;
  return radicand + "^(1/(" + m_pIndex->GenerateWolframAlpha(context, params) + "))";
}

std::string CMlRoot::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  if (!IsSquare() && !HasIndex()) return {};
  const std::string radicand = m_pRadicand->GenerateMathSpeech(context, params);
  if (IsSquare()) return AddDash("squareroot", params, 2) + radicand + MlSpokenClosing("end squareroot", params);
  const std::string index = m_pIndex->GenerateMathSpeech(context, params);
  std::string text;
  if (index == "3")
    text = AddDash("cuberoot", params, 2) + radicand;
  else if (index == "4")
    text = AddDash("quadroot", params, 2) + radicand;
  else
    text = AddDash("root index", params, 2) + index + AddDash("root", params, 3) + radicand;
  return text + MlSpokenClosing("end root", params);
}
