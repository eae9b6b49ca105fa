#include "MathMLConvert/core/MlAlign.h"

bool CMlAlign::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool,
                              const st_export_param&) {
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  target.AppendChild(doc.CreateElement("malignmark"));
  return true;
}

std::string CMlAlign::GenerateKvf(CMlContext& context, const st_import_param&) { return "&"; }

// LaTeX has no alignment mark outside an aligned environment; with warning
// comments on, the place is marked by a comment (no warning is recorded).
std::string CMlAlign::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  if (params.nWarningComment != 1) return {};
  return AppendLatexWarningComment("The Equation was not converted", "align", MlFieldText(params.szLineEnd));
}

std::string CMlAlign::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath&) { return {}; }
std::string CMlAlign::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath&) { return {}; }
std::string CMlAlign::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech&) { return {}; }

bool CMlComment::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool, bool,
                                const st_export_param&) {
  parent.AppendChild(doc.CreateComment(m_strText));
  return true;
}

std::string CMlComment::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return "%" + m_strText + MlFieldText(params.szLineEnd);
}
