// Two parts with a stretchy bar between them (template 5): the separator of
// a fenced group, the divides relation, a bra-ket.
#pragma once

#include "MathMLConvert/core/MlBox.h"

// The bar variables: a vertical line, a double and a triple one.
enum : int { kMlMidBar = 22, kMlMidDoubleBar = 24, kMlMidTripleBar = 57 };

// Whether the bar is one the template stretches between its parts; any
// other sign keeps its own height there.
inline bool MlIsStretchedMidBar(int variable) {
  return variable == kMlMidBar || variable == kMlMidDoubleBar || variable == kMlMidTripleBar;
}

class CMlMid : public CMlTemplate {
 public:
  explicit CMlMid(int barVariable);

  CMlBox* GetLeftBox() const { return m_pLeft; }
  CMlBox* GetRightBox() const { return m_pRight; }
  int GetBarVariable() const { return m_iBar; }

  // The bar LaTeX writes with "\middle" in a box that is the content of a
  // fence or the right part of such a bar: the box's only node, of a bar
  // LaTeX has, with no group around it (TeX takes "\middle" at the level
  // of "\left" only).
  static const CMlMid* LatexMiddleIn(const CMlTemplate& box);

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;

 private:
  bool IsLatexMiddle() const;

  int m_iBar;
  CMlBox* m_pLeft;   // owned by the child list
  CMlBox* m_pRight;  // owned by the child list
};
