// Boxes (the child list of one slot of a template), the full and symbol
// slot templates, and LaTeX phantoms.
#pragma once

#include "MathMLConvert/core/MlTemplate.h"

class CMlBox : public CMlTemplate {
 public:
  CMlBox() { m_iKind = kMlKindBox; }

  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  // Exactly one child, a symbol or a character.
  bool HasSingleLetter() const;
};

// KVF templates 58 (full slot) and 59 (symbol slot, written larger).
class CMlSlot : public CMlTemplate {
 public:
  explicit CMlSlot(int templateNumber);

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;

  int m_iTemplate;
  CMlBox* m_pBox;  // the only child; owned by the child list
};

class CMlPhantom : public CMlTemplate {
 public:
  CMlPhantom() = default;

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  // Everything under a phantom takes the phantom colour.
  void SetPhantomColor(unsigned colour, int colourIndex, bool force) override;
};
