// Two parts with a stretchy bar between them (template 5): the separator of
// a fenced group, the divides relation, a bra-ket.
#pragma once

#include "MathMLConvert/core/MlBox.h"

// The bar variables: a vertical line and a double one.
enum : int { kMlMidBar = 22, kMlMidDoubleBar = 24 };

class CMlMid : public CMlTemplate {
 public:
  explicit CMlMid(int barVariable);

  CMlBox* GetLeftBox() const { return m_pLeft; }
  CMlBox* GetRightBox() const { return m_pRight; }
  int GetBarVariable() const { return m_iBar; }

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;

 private:
  int m_iBar;
  CMlBox* m_pLeft;   // owned by the child list
  CMlBox* m_pRight;  // owned by the child list
};
