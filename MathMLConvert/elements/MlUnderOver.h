// A stretchy decoration under, over or through an expression: an arrow or
// harpoon (43 under, 44 over, 63 through the middle), or a line, double
// line, brace, bracket or parenthesis (45 under, 46 over; over it also a
// tilde or a hat). The decoration is a stretchy variable; the node's own
// attribute is its style.
#pragma once

#include "MathMLConvert/core/MlBox.h"

enum : int {
  kMlUnderArrow = 43,
  kMlOverArrow = 44,
  kMlUnderDecoration = 45,
  kMlOverDecoration = 46,
  kMlCentreArrow = 63,
};

class CMlUnderOver : public CMlTemplate {
 public:
  // Makes the content box.
  CMlUnderOver(int templateNumber, int variable);

  CMlBox* GetBox() const { return m_pBox; }
  int GetTemplateNumber() const { return m_iTemplateNumber; }
  int GetVariable() const { return m_iVariable; }

  // A variable without a sign fails the conversion, except the equation
  // model's own decorations, whose content is written alone with a warning.
  // The centre arrow is an "menclose" of the arrow notation of its direction.
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  // The text formats take the pairs of template and decoration they have a
  // form for; every other pair is not converted (empty text, a warning).
  // None has an arrow through its content: the centre arrow is written as
  // the arrow over it, and said so.
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

 private:
  // The content written for its warnings alone and taken back: a pair the
  // format has no form for; a known one is named as not converted.
  template <class Params>
  void WriteLost(void (CMlBase::*write)(CMlContext&, const Params&, MlStringSink&), CMlContext& context,
                 const Params& params, MlStringSink& out);
  bool IsKnown() const {
    return (m_iTemplateNumber >= kMlUnderArrow && m_iTemplateNumber <= kMlOverDecoration) || IsCentreArrow();
  }
  bool IsCentreArrow() const { return m_iTemplateNumber == kMlCentreArrow; }
  // The template whose text forms this one takes: the centre arrow is
  // written as the over arrow.
  int WrittenTemplate() const { return IsCentreArrow() ? kMlOverArrow : m_iTemplateNumber; }
  bool IsUnder() const { return m_iTemplateNumber == kMlUnderArrow || m_iTemplateNumber == kMlUnderDecoration; }
  // What a format without a form of the node is said to lack.
  std::string Detail() const;
  bool CentreArrowMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                         const st_export_param& params);

  int m_iTemplateNumber;
  int m_iVariable;
  CMlBox* m_pBox;  // owned by the child list
};
