// Integrals: a sign (an integral object of a kind and a count, or a
// stretchy variable), an integrand and no limits, a lower limit, or both,
// beside the sign (templates 31, 32) or under and over it (33, 34).
#pragma once

#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/elements/MlStructureText.h"

enum : int {
  kMlIntegral = 30,
  kMlIntegralSub = 31,
  kMlIntegralSubSuper = 32,
  kMlIntegralUnder = 33,
  kMlIntegralUnderOver = 34,
};

class CMlIntegral : public CMlTemplate {
 public:
  // signIsObject: first is the kind (0 to 3) and second the count of an
  // integral object "\I"; else first is the stretchy variable of a "\V"
  // and second its value.
  CMlIntegral(int templateNumber, bool signIsObject, int first, int second);

  CMlBox* GetIntegrandBox() const { return m_pIntegrand; }
  CMlBox* GetUpperBox() const { return m_pUpper; }
  CMlBox* GetLowerBox() const { return m_pLower; }
  int GetTemplateNumber() const { return m_iTemplate; }
  void SetTemplateNumber(int templateNumber) { m_iTemplate = templateNumber; }
  bool SignIsObject() const { return m_bObject; }
  int GetFirstSignNumber() const { return m_iFirst; }
  int GetSecondSignNumber() const { return m_iSecond; }

  // False with error 5 for a sign that is no integral (an object kind
  // outside 0 to 3, a variable other than 1, 2, 43 and 44).
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  void SetMathMLScriptFontSize(int& level, const double& size1, const std::string& unit1, const double& size2,
                               const std::string& unit2) override;
  // The text formats: error 12 for a sign that is no integral.
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

  // The signs the node tells apart.
  enum class Sign {
    kSingle,
    kDouble,
    kTriple,  // object 0
    kContour,
    kSurface,
    kVolume,      // object 1
    kOtherCount,  // object 0 or 1, count not 1 to 3
    kClockwise,
    kAnticlockwise,  // objects 2 and 3
    kClockwiseVariable,
    kAnticlockwiseVariable,  // variables 43 and 44
    kUnsupported,
  };
  Sign GetSign() const;

 private:
  MlLimits Limits() const { return static_cast<MlLimits>(m_iTemplate - kMlIntegral); }
  bool IsKnown() const { return m_iTemplate >= kMlIntegral && m_iTemplate <= kMlIntegralUnderOver; }
  bool HasLower() const { return m_iTemplate != kMlIntegral; }
  bool HasUpper() const { return m_iTemplate == kMlIntegralSubSuper || m_iTemplate == kMlIntegralUnderOver; }
  bool LimitsBeside() const { return m_iTemplate == kMlIntegralSub || m_iTemplate == kMlIntegralSubSuper; }
  std::string LatexSign(const CMlContext& context, const st_export_param_ltx& params, std::string& hint,
                        uint32_t& hintPackages) const;

  int m_iTemplate;
  bool m_bObject;
  int m_iFirst, m_iSecond;
  CMlBox* m_pIntegrand;  // owned by the child list
  CMlBox* m_pUpper;      // owned by the child list
  CMlBox* m_pLower;      // owned by the child list
};
