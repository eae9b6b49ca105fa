#include "MathMLConvert/elements/MlMid.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

constexpr char kMidConstruct[] = "mid";

// Whether the node's LaTeX is its text alone: no colour, face, size or
// raise puts a group around it.
bool WritesNoGroup(const CMlBase& node) {
  if (!node.m_Attribute.m_bSet) return true;
  bool colour = false, size = false, face = false;
  node.CheckAttributeChange(colour, size, face, true);
  return !colour && !size && !face && node.m_Attribute.m_iNudgeY == 0;
}

}  // namespace

const CMlMid* CMlMid::LatexMiddleIn(const CMlTemplate& box) {
  // The bar may stand in a box of its own inside the box.
  const CMlTemplate* content = &box;
  const CMlBase* only = nullptr;
  while (content && content->GetNumOfChildren() == 1 && WritesNoGroup(*content)) {
    only = content->GetChild(0);
    content = dynamic_cast<const CMlBox*>(only);
  }
  const auto* mid = dynamic_cast<const CMlMid*>(only);
  if (!mid || !WritesNoGroup(*mid)) return nullptr;
  return mid->m_iBar == kMlMidBar || mid->m_iBar == kMlMidDoubleBar ? mid : nullptr;
}

// A bar is a "\middle" when it is the middle of a fence, or the right part
// of one is (each further "\middle" splits what follows the last again).
bool CMlMid::IsLatexMiddle() const {
  const CMlTemplate* holder = m_pParent;
  while (dynamic_cast<const CMlBox*>(holder)) holder = holder->m_pParent;
  if (const auto* fence = dynamic_cast<const CMlFence*>(holder)) return fence->LatexMiddle() == this;
  const auto* outer = dynamic_cast<const CMlMid*>(holder);
  return outer && outer->IsLatexMiddle() && LatexMiddleIn(*outer->m_pRight) == this;
}

CMlMid::CMlMid(int barVariable)
    : m_iBar(barVariable),
      m_pLeft(AddChild(std::make_unique<CMlBox>())),
      m_pRight(AddChild(std::make_unique<CMlBox>())) {}

bool CMlMid::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                            const st_export_param& params) {
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  CMlXMLElement row = doc.CreateElement("mrow");
  target.AppendChild(row);
  if (!m_pLeft->GenerateMathML(context, doc, row, false, true, params)) return false;
  MlAppendFenceOperator(doc, row, MlEntityReferenceText(CMlEntities::GetVariableEntity(m_iBar, params.nEntityMode)),
                        MlFenceRole::kSeparator);
  return m_pRight->GenerateMathML(context, doc, row, false, true, params);
}

std::string CMlMid::GenerateKvf(CMlContext& context, const st_import_param& params) {
  return "\\T" + GenerateKvfTemplateAttribute(params) + "(5){" + m_pLeft->GenerateKvf(context, params) +
         m_pRight->GenerateKvf(context, params) + "\\V" + GenerateKvfAttribute(params, 1, true) + "(" +
         std::to_string(m_iBar) + ")}";
}

// A bar LaTeX has no form for leaves the parts side by side, with the
// warning (or its comment line) in the bar's place. Between "\left" and
// "\right" the bar stretches with them ("\middle"); elsewhere it is the
// character.
std::string CMlMid::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  const bool middle = IsLatexMiddle();
  const std::string left = PutLatexParenthesis(m_pLeft->GenerateLatex(context, params), 1);
  const std::string rightText = m_pRight->GenerateLatex(context, params);
  // A further "\middle" in the right part stays at the level of "\left".
  const std::string right = middle && LatexMiddleIn(*m_pRight) ? rightText : PutLatexParenthesis(rightText, 1);
  std::string bar = m_iBar == kMlMidDoubleBar ? "\\Vert"
                    : m_iBar == kMlMidBar     ? "\\vert"
                                          : MlLatexNotConverted(context, kMlEquationNotConverted, kMidConstruct, params);
  if (middle) bar = "\\middle" + bar;
  return GenarateLatexAttribute(context, left + bar + right, params);
}

std::string CMlMid::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  const std::string left = m_pLeft->GenerateAsciiMath(context, params);
  const std::string right = m_pRight->GenerateAsciiMath(context, params);
  if (m_iBar == kMlMidDoubleBar) return MlStructureNotConverted(context, kMidConstruct);
  if (m_iBar == kMlMidBar) {
    // A bar between fences is a plain symbol in AsciiMath: it does not stretch.
    context.SetWarningOnce(kMlForBetterOutput, "AsciiMath has no middle fence: written as the character |");
    return left + "|" + right;
  }
  // Any other bar is lost; say so.
  MlStructureNotConverted(context, kMidConstruct);
  return left + right;
}

std::string CMlMid::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath&) {
  return MlStructureNotConverted(context, kMidConstruct);
}

std::string CMlMid::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech&) {
  return MlStructureNotConverted(context, kMidConstruct);
}
