// Long arrows with a short text under them (41), over them (42) or both
// (40); the arrow is a stretchy variable: an arrow, a stacked pair of
// arrows or harpoons, or any other stretchy symbol.
#pragma once

#include <string_view>

#include "MathMLConvert/core/MlBox.h"

enum : int {
  kMlLongArrowUnderOver = 40,
  kMlLongArrowUnder = 41,
  kMlLongArrowOver = 42,
};

// The class of a long arrow's element in an XHTML page, by which the page's
// stylesheet reaches the arrow past its labels.
inline constexpr char kMlPageLongArrowClass[] = "dz-long-arrow";

class CMlLongArrow : public CMlTemplate {
 public:
  // Makes the under-text box and the over-text box.
  CMlLongArrow(int templateNumber, int arrowVariable);

  CMlBox* GetUnderBox() const { return m_pUnder; }
  CMlBox* GetOverBox() const { return m_pOver; }
  int GetTemplateNumber() const { return m_iTemplate; }
  int GetArrowVariable() const { return m_iVariable; }
  // The stacked pair of arrows whose LaTeX text (inside its braces) the
  // text is, as the LaTeX writer draws it; -1 for none.
  static int VariableOfLatexStack(std::string_view text);

  // An arrow without an entity is left out with a warning (true).
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  // The text formats take a few arrows; the others are not converted.
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;

 private:
  bool HasUnder() const { return m_iTemplate == kMlLongArrowUnderOver || m_iTemplate == kMlLongArrowUnder; }
  bool HasOver() const { return m_iTemplate == kMlLongArrowUnderOver || m_iTemplate == kMlLongArrowOver; }
  bool IsKnown() const { return m_iTemplate >= kMlLongArrowUnderOver && m_iTemplate <= kMlLongArrowOver; }
  void AppendArrow(CMlXMLDocument& doc, CMlXMLElement& layout, const std::string& entity, int entityMode);
  // A harpoon: mathtools' extensible command, the label under it as its
  // option and the one over it as its argument; without mathtools the
  // kernel's sign with the labels as its limits.
  void WriteHarpoonLatex(CMlContext& context, const char* command, const char* sign, bool unequal,
                         const st_export_param_ltx& params, MlStringSink& out);
  // The labels stacked on the arrow with \underset and \overset.
  void WriteStackedLatex(CMlContext& context, const char* arrow, const st_export_param_ltx& params,
                         MlStringSink& out);

  int m_iTemplate;
  int m_iVariable;
  CMlBox* m_pUnder;  // owned by the child list
  CMlBox* m_pOver;   // owned by the child list
};
