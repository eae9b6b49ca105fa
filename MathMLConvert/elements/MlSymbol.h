// The leaf of one symbol of the engine's symbol table (a "\S" item).
#pragma once

#include "MathMLConvert/core/MlBase.h"

class CMlSymbol : public CMlBase {
 public:
  CMlSymbol(int symbolId, int strutKind) : CMlBase(kMlKindSymbol), m_iSymbol(symbolId), m_iStrut(strutKind) {}
  CMlSymbol(int symbolId, int strutKind, const CMlAttribute& attribute)
      : CMlBase(kMlKindSymbol, attribute), m_iSymbol(symbolId), m_iStrut(strutKind) {}

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  // A symbol the KVF version being written lacks (above the context's
  // highest id) becomes a "?" in the context's error colour, with a warning.
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;
  // A symbol with a character of its own carries it.
  bool CarryOverlay(char32_t overlay) override;

  // The character of the symbol's row; 0 where the row names none.
  char32_t Character() const;
  // A Greek letter drawn in a plain upright face: its own, or its style's
  // (a capital's, by default) when it has none and the settings name it.
  bool IsUprightGreek(const CMlContext& context) const;

  int m_iSymbol;
  int m_iStrut;  // as for the character leaf
  char32_t m_cOverlay = 0;  // written after the character in its token; 0 none
};
