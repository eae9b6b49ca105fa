// The fraction-like templates: stacked, script-sized, diagonal and slashed
// fractions, the stack without a bar and the long divisions.
#pragma once

#include "MathMLConvert/core/MlBox.h"

enum : int {
  kMlVerticalFraction = 6,
  kMlScriptVerticalFraction = 7,
  kMlDiagonalFraction = 8,
  kMlScriptDiagonalFraction = 9,
  kMlSlashFraction = 10,
  kMlDivision = 13,
  kMlDivisionQuotient = 14,
  kMlBuildRelation = 52,
  kMlReverseDivision = 54,
  kMlReverseDivisionQuotient = 55,
  kMlAngleDivision = 60,
};

class CMlFraction : public CMlTemplate {
 public:
  // The bars of a stack that are no fraction line: a relation sign with
  // the parts over and under it, or none at all (a binomial's).
  static constexpr int kDoubleBar = 25, kTripleBar = 58, kTransparentBar = 59;
  static bool IsFractionLine(int bar) { return bar != kDoubleBar && bar != kTripleBar && bar != kTransparentBar; }

  // barVariable: the stretchy kind of the bar, -1 when the source gave none
  // (the KVF text then names the template's usual bar).
  CMlFraction(int templateNumber, int barVariable);

  // Whether a template has only the numerator box (the dividend).
  static bool HasOneBox(int templateNumber);
  // Whether KVF text of the platform and version holds the lower part of a
  // stack without a bar first. The reader and the writer share this, so
  // each reads the other's text the right way round.
  static bool BuildRelationLowerFirst(int platform, int version);

  CMlBox* GetNumeBox() const { return m_pNumerator; }
  CMlBox* GetDenoBox() const { return m_pDenominator; }  // null for one box
  // The speech-text reader turns a fraction into a long division (13);
  // the boxes stay.
  void SetTemplateNumber(int templateNumber) { m_iTemplate = templateNumber; }
  int GetTemplateNumber() const { return m_iTemplate; }
  int GetBarVariable() const { return m_iBar; }
  // A stacked fraction (full-sized or script-sized) without a bar: what a
  // binomial holds between its parentheses.
  bool IsBarlessStack() const { return IsStacked(m_iTemplate) && m_iBar == kTransparentBar; }
  // A stack without a bar read where it stands alone in parentheses (a
  // binomial): the fraction with the transparent bar, as the program keeps
  // binomials.
  void BecomeBinomialStack() {
    if (m_iTemplate != kMlBuildRelation) return;
    m_iTemplate = kMlVerticalFraction;
    m_iBar = kTransparentBar;
  }
  // amsmath's binomial of the stack, "\binom" or in text style "\tbinom",
  // written in the fraction's own style.
  void WriteLatexBinomial(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out);

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  // The script-sized fractions (7, 9) put their parts one script level
  // deeper.
  void SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1, const double& size2,
                               const std::string& unit2) override;
  // Writes the script size of 7 (without AMS) and 9 into the node's own
  // attribute, which stays.
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

 private:
  void WarnIfBarless(const CMlContext& context) const;
  // The long divisions, the box over a box and the stack without a bar,
  // which AsciiMath has not, in the look-alike that keeps their boxes;
  // false for the others, which it writes as fractions (a stack of
  // relation signs with its loss recorded).
  bool WriteAsciiMathLookAlike(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out);
  bool WriteMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& target, const st_export_param& params);
  int KvfBarVariable() const;
  // The denominator's text in a format; empty for the one-box templates.
  template <class Params>
  std::string DenominatorText(std::string (CMlBase::*generate)(CMlContext&, const Params&), CMlContext& context,
                              const Params& params) {
    if (HasOneBox(m_iTemplate) || !m_pDenominator) return {};
    return (m_pDenominator->*generate)(context, params);
  }
  // The same, written into the output; nothing for the one-box templates.
  template <class Params>
  void WriteDenominator(void (CMlBase::*write)(CMlContext&, const Params&, MlStringSink&), CMlContext& context,
                        const Params& params, MlStringSink& out) {
    if (!HasOneBox(m_iTemplate) && m_pDenominator) (m_pDenominator->*write)(context, params, out);
  }
  // The linear forms' numerator and denominator, each grouped in
  // parentheses, around the sign between them.
  void WriteLinear(void (CMlBase::*write)(CMlContext&, const st_export_param_asciimath&, MlStringSink&),
                   CMlContext& context, const st_export_param_asciimath& params, const char* sign, MlStringSink& out);
  void ScaleToScriptSize(bool onlyWhenInherited);
  static bool IsStacked(int t) { return t == kMlVerticalFraction || t == kMlScriptVerticalFraction; }
  // The binomial this stack is the middle of: its box's only node, in
  // parentheses.
  bool InBinomial() const;

  int m_iTemplate;
  int m_iBar;
  CMlBox* m_pNumerator;    // owned by the child list
  CMlBox* m_pDenominator;  // owned by the child list; null for one box
};
