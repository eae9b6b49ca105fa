// Two small leaves: the alignment mark of a multi-line, and a kept comment.
#pragma once

#include "MathMLConvert/core/MlBase.h"

class CMlAlign : public CMlBase {
 public:
  CMlAlign() = default;

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
};

class CMlComment : public CMlBase {
 public:
  explicit CMlComment(std::string text) : m_strText(std::move(text)) {}

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;

  std::string m_strText;
};
