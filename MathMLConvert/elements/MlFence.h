// Content between stretchy fences: both (template 0), the left one only (1)
// or the right one only (2).
#pragma once

#include "MathMLConvert/core/MlBox.h"

class CMlFraction;
class CMlMatrix;

class CMlFence : public CMlTemplate {
 public:
  // The variables are stretchy kinds; a side the template lacks is -1.
  CMlFence(int templateNumber, int leftVariable, int rightVariable);

  // A fence's own style, which only the KVF text keeps (MathType data gives
  // fences styles of their own).
  void SetLeftAttribute(const CMlAttribute& attribute);
  void SetRightAttribute(const CMlAttribute& attribute);

  CMlBox* GetContentBox() const { return m_pContent; }
  int GetTemplateNumber() const { return m_iTemplate; }
  // A reader that learns the sides only after reading the content.
  void SetTemplateNumber(int templateNumber) { m_iTemplate = templateNumber; }
  void SetLeftVariable(int variable) { m_iLeft = variable; }
  void SetRightVariable(int variable) { m_iRight = variable; }
  int GetLeftVariable() const { return m_iLeft; }
  int GetRightVariable() const { return m_iRight; }
  // The template's fence alignment in the KVF text is the fixed 3 unless a
  // reader asks for the one the editor gives a fence it makes: 0 when the
  // first (or only) side is a vertical line, drawn so in the program.
  void TakeEditorAlignment();

  // The text of a fence in each format; empty where the format has none
  // (never in MathML: a fence the tables lack is a "?").
  static std::string GetFenceString(int variable, int entityMode);
  static std::string GetLatexFenceString(int variable, const st_export_param_ltx& params);
  static std::string GetAsciiMathFenceString(int variable, const st_export_param_asciimath& params);
  // The side of a fence AsciiMath has not ("{:" or ":}" goes around it):
  // the sign kept beside the content, where it has one; the loss recorded.
  static std::string InvisibleAsciiMathSide(const CMlContext& context, int variable);
  static std::string GetWolframAlphaFenceString(int variable, const st_export_param_asciimath& params);
  static std::string GetMathSpeechFenceString(int variable, const st_export_param_mathspeech& params);

  // The middle fence LaTeX writes between "\left" and "\right" with
  // "\middle": the content's only node, of a vertical bar, with no group of
  // its own around it (TeX takes "\middle" at the level of "\left" only).
  const CMlBase* LatexMiddle() const;
  // The content's only node when it is a stack without a bar between
  // parentheses: a binomial. Null otherwise.
  CMlFraction* BinomialStack() const;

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
  bool HasLeft() const { return m_iTemplate == 0 || m_iTemplate == 1; }
  bool HasRight() const { return m_iTemplate == 0 || m_iTemplate == 2; }
  std::string KvfSide(const st_import_param& params, int variable, bool ownSet, const CMlAttribute& own) const;
  // The content's only node when it is a matrix written in the colour
  // around it; null otherwise.
  const CMlMatrix* MatrixAlone() const;
  // The stack without a bar (the program's binomial, or a box over a box)
  // that is the content's only node in parentheses, spoken as a binomial.
  // Null otherwise.
  const CMlFraction* SpokenBinomial() const;

  int m_iTemplate;
  int m_iLeft;
  int m_iRight;
  int m_iAlignment = 3;
  CMlBox* m_pContent;  // the only child; owned by the child list
  bool m_bLeftSet = false;
  CMlAttribute m_LeftAttribute;
  bool m_bRightSet = false;
  CMlAttribute m_RightAttribute;
};
