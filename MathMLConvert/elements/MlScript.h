// Scripts under, over and beside a base: the under/over templates 21 to 23
// and the operator templates 24 to 29, whose base is drawn enlarged.
#pragma once

#include "MathMLConvert/core/MlBox.h"

enum : int {
  kMlUnderOverScript = 21,
  kMlUnderScript = 22,
  kMlOverScript = 23,
  kMlOpSubSuper = 24,
  kMlOpSub = 25,
  kMlOpSuper = 26,
  kMlOpUnderOver = 27,
  kMlOpUnder = 28,
  kMlOpOver = 29,
};

class CMlScript : public CMlTemplate, public CMlWolframAlphaLimit {
 public:
  // Makes the base, lower and upper boxes, whatever the number.
  explicit CMlScript(int templateNumber);

  CMlBox* GetBaseBox() const { return m_pBaseBox; }
  CMlBox* GetLowerBox() const { return m_pLowerBox; }
  CMlBox* GetUpperBox() const { return m_pUpperBox; }
  int GetTemplateNumber() const { return m_iTemplateNumber; }
  void SetTemplateNumber(int templateNumber) { m_iTemplateNumber = templateNumber; }

  // The templates that use the lower script, the upper script; whether the
  // base is an enlarged operator.
  static bool HasLower(int number);
  static bool HasUpper(int number);
  static bool IsOperator(int number) { return number >= kMlOpSubSuper && number <= kMlOpOver; }

  // False, writing nothing, for a number outside 21 to 29.
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  void SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1, const double& size2,
                               const std::string& unit2) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

  // A "lim" with a script under it (templates 22 and 28): the lower
  // script's text, untrimmed, as the limit.
  bool CheckGenerateWolframAlphaLimit(CMlContext& context, const st_export_param_asciimath& params,
                                      std::string& limit) override;

 private:
  bool IsKnown() const { return m_iTemplateNumber >= kMlUnderOverScript && m_iTemplateNumber <= kMlOpOver; }
  void EnlargeBaseForLatex();
  void WriteLatexForm(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out);
  void WriteSideScripts(void (CMlBase::*write)(CMlContext&, const st_export_param_asciimath&, MlStringSink&),
                        CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out);
  void WriteStackedScripts(CMlContext& context, const st_export_param_asciimath& params, std::size_t base,
                           MlStringSink& out);

  int m_iTemplateNumber;
  CMlBox* m_pBaseBox;   // owned by the child list
  CMlBox* m_pLowerBox;  // owned by the child list
  CMlBox* m_pUpperBox;  // owned by the child list
};
