// Big operators (sum, product, coproduct, n-ary union, intersection and the
// other n-ary operators) with an operand and up to two limits, beside the
// operator (templates 36, 37) or under and over it (38, 39).
#pragma once

#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/elements/MlStructureText.h"

enum : int {
  kMlOperator = 35,
  kMlOperatorSub = 36,
  kMlOperatorSubSuper = 37,
  kMlOperatorUnder = 38,
  kMlOperatorUnderOver = 39,
};

class CMlSum : public CMlTemplate {
 public:
  // symbol: the operator's id in the symbol table.
  CMlSum(int templateNumber, int symbol);

  CMlBox* GetOperandBox() const { return m_pOperand; }
  CMlBox* GetUpperBox() const { return m_pUpper; }
  CMlBox* GetLowerBox() const { return m_pLower; }
  int GetTemplateNumber() const { return m_iTemplate; }
  void SetTemplateNumber(int templateNumber) { m_iTemplate = templateNumber; }
  int GetSymbol() const { return m_iSymbol; }

  // Content markup for a sum or a product, else presentation; error 3 for
  // an operator the symbol table lacks.
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  void SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1, const double& size2,
                               const std::string& unit2) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  // The text formats name five operators; the others are not converted.
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

 private:
  MlLimits Limits() const { return static_cast<MlLimits>(m_iTemplate - kMlOperator); }
  bool IsKnown() const { return m_iTemplate >= kMlOperator && m_iTemplate <= kMlOperatorUnderOver; }
  bool HasLower() const { return m_iTemplate != kMlOperator; }
  bool HasUpper() const { return m_iTemplate == kMlOperatorSubSuper || m_iTemplate == kMlOperatorUnderOver; }
  bool LimitsBeside() const { return m_iTemplate == kMlOperatorSub || m_iTemplate == kMlOperatorSubSuper; }
  bool ContentMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, const char* element,
                     const st_export_param& params);
  // The parts written for their reports, their text taken back: an operator
  // of no known template.
  template <class Params>
  void WriteLost(void (CMlBase::*write)(CMlContext&, const Params&, MlStringSink&), CMlContext& context,
                 const Params& params, MlStringSink& out);
  // The same for the operand alone, where a text format has no name for the
  // operator (reported after it) or the template is not known.
  template <class Params>
  void WriteOperandOnlyLost(void (CMlBase::*write)(CMlContext&, const Params&, MlStringSink&), CMlContext& context,
                            const Params& params, MlStringSink& out, const char* name);
  bool LowerLimitContent(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& apply, const st_export_param& params);

  int m_iTemplate;
  int m_iSymbol;
  CMlBox* m_pOperand;  // owned by the child list
  CMlBox* m_pUpper;    // owned by the child list
  CMlBox* m_pLower;    // owned by the child list
};
