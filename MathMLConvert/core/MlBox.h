// Boxes (the child list of one slot of a template), the full and symbol
// slot templates, and LaTeX phantoms.
#pragma once

#include "MathMLConvert/core/MlTemplate.h"

// The two function applications a box recognises among its children in
// WolframAlpha text, asked of the script nodes that may stand for them.
class CMlWolframAlphaLimit {
 public:
  virtual ~CMlWolframAlphaLimit() = default;
  // True for a limit; the limit's condition (the text under "lim") then.
  virtual bool CheckGenerateWolframAlphaLimit(CMlContext& context, const st_export_param_asciimath& params,
                                              std::string& limit) = 0;
};
class CMlWolframAlphaLog {
 public:
  virtual ~CMlWolframAlphaLog() = default;
  // True for a logarithm to a base; the base's text then.
  virtual bool CheckIsWolframAlphaLog(CMlContext& context, const st_export_param_asciimath& params,
                                      std::string& base) = 0;
};

class CMlBox : public CMlTemplate {
 public:
  CMlBox() { m_iKind = kMlKindBox; }

  // The content, in a style that fills the background and gives the box's
  // own colour (a box's colour goes with its background).
  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  // Children `first` up to `last` as the box writes them all, in its style:
  // a piece of a line that is cut into cells.
  bool GeneratePieceMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, std::size_t first,
                           std::size_t last, const st_export_param& params);
  // A box with a background keeps its own list.
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  // The children's texts, with a limit, a logarithm (to a base) and a
  // partial derivative written as the function applications they are.
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;
  // Exactly one child, a symbol or a character.
  bool HasSingleLetter() const;
  // Whether the box has a background or a colour of its own, which its
  // content is written in a style for.
  bool HasOwnStyle() const;

 private:
  CMlXMLElement AppendOwnStyle(CMlXMLDocument& doc, CMlXMLElement& parent) const;
};

// KVF templates 58 (full slot) and 59 (symbol slot, written larger).
// The slots' KVF templates: content at full size wherever it stands, and
// content at the size of a large symbol.
inline constexpr int kMlFullSizedSlot = 58, kMlSymbolSizedSlot = 59;

class CMlSlot : public CMlTemplate {
 public:
  explicit CMlSlot(int templateNumber);

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  // The slot's template around its box, which the readers that know the
  // slot (of MathML and LaTeX too) read back as the slot.
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  void WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) override;
  void WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) override;
  void WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) override;

  int m_iTemplate;
  CMlBox* m_pBox;  // the only child; owned by the child list
};

// Content that keeps its room and draws nothing: the model's horizontal
// phantom keeps the content's whole extent, its vertical one the height
// alone, at no width.
class CMlPhantom : public CMlTemplate {
 public:
  enum Extent { kWholeExtent, kHeightOnly };
  explicit CMlPhantom(Extent extent = kWholeExtent) : m_Extent(extent) {}

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  // Everything under a phantom takes the phantom colour.
  void SetPhantomColor(unsigned colour, int colourIndex, bool force) override;

  Extent m_Extent;
};
