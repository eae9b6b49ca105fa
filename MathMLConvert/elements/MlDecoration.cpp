#include "MathMLConvert/elements/MlDecoration.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlLatexText.h"

std::string CMlDecoration::BracedLatex(CMlContext& context, const st_export_param_ltx& params) {
  return PutLatexParenthesis(m_pBox->GenerateLatex(context, params), 1);
}

std::string CMlDecoration::LatexContentOnly(CMlContext& context, const std::string& detail,
                                            const st_export_param_ltx& params) {
  const std::string content = StyledLatex(context, BracedLatex(context, params), params);
  return content + MlLatexNotConverted(context, kNotConverted, detail, params);
}

std::string CMlDecoration::ContentOnly(const CMlContext& context, const std::string& content,
                                       const std::string& detail) {
  context.SetWarning(kNotConverted, detail);
  return content;
}

CMlXMLElement CMlDecoration::AppendStyled(const char* name, bool contentMarkup, CMlXMLDocument& doc,
                                          CMlXMLElement& parent) {
  CMlXMLElement target = MakePresentationSementicsStyle(contentMarkup, doc, parent, true);
  CMlXMLElement element = doc.CreateElement(name);
  target.AppendChild(element);
  return element;
}

std::string CMlDecoration::KvfTemplate(CMlContext& context, const st_import_param& params, int number,
                                       const char* sign, const std::string& numbers) {
  return "\\T" + GenerateKvfTemplateAttribute(params) + "(" + std::to_string(number) + "){" +
         m_pBox->GenerateKvf(context, params) + sign +
         WithKvfBackground(GenerateKvfAttribute(params, 1, true), m_Background.index) + "(" + numbers + ")}";
}

std::string CMlDecoration::KvfAccentObject(CMlContext& context, const st_import_param& params,
                                           const std::string& numbers) {
  std::string content = m_pBox->GenerateKvf(context, params);
  if (content.size() >= 4 && content.compare(0, 3, "\\B{") == 0 && content.back() == '}')
    content = content.substr(3, content.size() - 4);
  return "\\A" + GenerateKvfAttribute(params, 1, true) + "(" + numbers + "){" + content + "}";
}

bool CMlDecoration::DecoratesOneLeaf() const {
  if (m_pBox->GetNumOfChildren() != 1) return false;
  const int kind = m_pBox->GetChild(0)->m_iKind;
  return kind == kMlKindCharacter || kind == kMlKindSymbol;
}
