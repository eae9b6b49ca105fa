// A horizontal brace, bracket or parenthesis stretched over (3) or under
// (4) an expression, with a label beyond it. The brace is a stretchy
// variable; the node's own attribute is its style.
#pragma once

#include <string_view>

#include "MathMLConvert/core/MlBox.h"

enum : int {
  kMlUpperHorizontal = 3,
  kMlLowerHorizontal = 4,
};

class CMlUpperLowerHorizontal : public CMlTemplate {
 public:
  // Makes the expression box and the label box.
  CMlUpperLowerHorizontal(int templateNumber, int braceVariable);

  CMlBox* GetExpressionBox() const { return m_pExpression; }
  CMlBox* GetLabelBox() const { return m_pLabel; }
  int GetTemplateNumber() const { return m_iTemplate; }
  int GetBraceVariable() const { return m_iVariable; }
  // The brace variable of a LaTeX command the writer gives for the side
  // ("\\overbracket": 17); -1 for any other.
  static int VariableOfLatexBrace(std::string_view command, bool over);

  // A brace without a sign fails the conversion, except the equation
  // model's own decorations, written without a sign with a warning.
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  // LaTeX has the braces, brackets (mathtools) and parentheses (mathabx);
  // the model's other shapes are written as the nearest with a warning.
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;

 private:
  bool IsOver() const { return m_iTemplate == kMlUpperHorizontal; }
  std::string Detail() const;
  const char* LatexBraceCommand(const CMlContext& context, const st_export_param_ltx& params) const;

  int m_iTemplate;
  int m_iVariable;
  CMlBox* m_pExpression;  // owned by the child list
  CMlBox* m_pLabel;       // owned by the child list
};
