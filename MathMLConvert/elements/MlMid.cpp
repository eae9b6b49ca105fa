#include "MathMLConvert/elements/MlMid.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlStructureText.h"

namespace {

constexpr char kMidConstruct[] = "mid";

}  // namespace

const CMlMid* CMlMid::LatexMiddleIn(const CMlTemplate& box) {
  const auto* mid = dynamic_cast<const CMlMid*>(MlLatexOnlyNode(box));
  if (!mid || !MlLatexWritesNoGroup(*mid)) return nullptr;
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
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

void CMlMid::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  const std::size_t mark = out.Size();
  const bool middle = IsLatexMiddle();
  const bool known = m_iBar == kMlMidDoubleBar || m_iBar == kMlMidBar;
  m_pLeft->WriteLatexInBraces(context, params, out);
  if (middle) out.Write("\\middle");
  out.Write(m_iBar == kMlMidDoubleBar ? "\\Vert"
            : m_iBar == kMlMidBar     ? "\\vert"
                                      : MlLatexNotConvertedComment(kMidConstruct, params));
  // A further "\middle" in the right part stays at the level of "\left".
  if (middle && LatexMiddleIn(*m_pRight))
    m_pRight->WriteLatex(context, params, out);
  else
    m_pRight->WriteLatexInBraces(context, params, out);
  // The lost bar is reported after both parts.
  if (!known) context.SetWarning(kMlEquationNotConverted, kMidConstruct);
  WrapLatexAttribute(context, out, mark, params);
}

std::string CMlMid::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

void CMlMid::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  const std::size_t mark = out.Size();
  m_pLeft->WriteAsciiMath(context, params, out);
  if (m_iBar == kMlMidBar) out.Write("|");
  m_pRight->WriteAsciiMath(context, params, out);
  if (m_iBar == kMlMidBar) {
    // A bar between fences is a plain symbol in AsciiMath: it does not stretch.
    context.SetWarningOnce(kMlForBetterOutput, "AsciiMath has no middle fence: written as the character |");
    return;
  }
  // A double bar loses the parts with it; any other bar is lost alone.
  if (m_iBar == kMlMidDoubleBar) out.Text().resize(mark);
  MlStructureNotConverted(context, kMidConstruct);
}

std::string CMlMid::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath&) {
  return MlStructureNotConverted(context, kMidConstruct);
}

std::string CMlMid::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech&) {
  return MlStructureNotConverted(context, kMidConstruct);
}
