#include "MathMLConvert/core/MlBox.h"

std::string CMlBox::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return GenarateLatexAttribute(context, CMlTemplate::GenerateLatex(context, params), params);
}

bool CMlBox::HasSingleLetter() const {
  return m_vChildren.size() == 1 &&
         (m_vChildren[0]->m_iKind == kMlKindSymbol || m_vChildren[0]->m_iKind == kMlKindCharacter);
}

CMlSlot::CMlSlot(int templateNumber) : m_iTemplate(templateNumber), m_pBox(AddChild(std::make_unique<CMlBox>())) {}

bool CMlSlot::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                             const st_export_param& params) {
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  CMlXMLElement style = doc.CreateElement("mstyle");
  target.AppendChild(style);
  if (m_iTemplate == 59) style.SetAttribute("mathsize", "145%");
  return m_pBox->GenerateMathML(context, doc, style, false, false, params);
}

std::string CMlSlot::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  if (m_iTemplate == 59) {
    // The symbol slot is written 1.4 times the size around it.
    if (const CMlAttribute* outer = GetExistAttribute()) {
      CMlAttribute larger = *outer;
      if (larger.m_dSize > 0) larger.m_dSize *= 1.4;
      m_pBox->SetAttribute(larger);
    }
  }
  return m_pBox->GenerateLatex(context, params);
}

std::string CMlSlot::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return m_pBox->GenerateAsciiMath(context, params);
}

std::string CMlSlot::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return m_pBox->GenerateWolframAlpha(context, params);
}

bool CMlPhantom::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                bool wrapRow, const st_export_param& params) {
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  CMlXMLElement phantom = doc.CreateElement("mphantom");
  target.AppendChild(phantom);
  return CMlTemplate::GenerateMathML(context, doc, phantom, contentMarkup, wrapRow, params);
}

std::string CMlPhantom::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return GenarateLatexAttribute(context, "\\phantom{" + CMlTemplate::GenerateLatex(context, params) + "}", params);
}

std::string CMlPhantom::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath&) { return {}; }

void CMlPhantom::SetPhantomColor(unsigned colour, int colourIndex, bool) {
  CMlTemplate::SetPhantomColor(colour, colourIndex, true);
}
