// Radicals: the square root (11), the root with an index (12) and their
// right-to-left forms (61, 62), which only MathML and KVF tell apart.
#pragma once

#include "MathMLConvert/core/MlBox.h"

enum : int {
  kMlSquareRoot = 11,
  kMlRootOf = 12,
  kMlRightToLeftSquareRoot = 61,
  kMlRightToLeftRootOf = 62,
};

class CMlRoot : public CMlTemplate {
 public:
  // Makes the radicand box and the index box (empty for square roots).
  explicit CMlRoot(int templateNumber);

  CMlBox* GetRadicandBox() const { return m_pRadicand; }
  CMlBox* GetIndexBox() const { return m_pIndex; }
  int GetTemplateNumber() const { return m_iTemplate; }

  // Template numbers outside the four write nothing in MathML and give true.
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

 private:
  bool IsSquare() const { return m_iTemplate == kMlSquareRoot || m_iTemplate == kMlRightToLeftSquareRoot; }
  bool HasIndex() const { return m_iTemplate == kMlRootOf || m_iTemplate == kMlRightToLeftRootOf; }
  bool IsRightToLeft() const { return m_iTemplate == kMlRightToLeftSquareRoot || m_iTemplate == kMlRightToLeftRootOf; }
  bool ContentMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, const st_export_param& params);

  int m_iTemplate;
  CMlBox* m_pRadicand;  // owned by the child list
  CMlBox* m_pIndex;     // owned by the child list
};
