// The leaf of one character given by its code point (a "\u" item).
#pragma once

#include <cstdint>

#include "MathMLConvert/core/MlBase.h"

// The warning of a character a format has no form for.
inline constexpr char kMlUnicodeNotConverted[] = "The Unicode was not converted";

class CMlUnicode : public CMlBase {
 public:
  CMlUnicode(uint32_t codePoint, int strutKind) : m_uiCode(codePoint), m_iStrut(strutKind) {}

  bool GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup, bool wrapRow,
                      const st_export_param& params) override;
  std::string GenerateKvf(CMlContext& context, const st_import_param& params) override;
  // Written only in AMS LaTeX, whose packages the table's forms assume.
  std::string GenerateLatex(CMlContext& context, const st_export_param_ltx& params) override;
  std::string GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) override;
  // WolframAlpha and spoken text take the forms of the symbol with this
  // code point, never another format's.
  std::string GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) override;
  std::string GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) override;

  // True with the code point's LaTeX form in out; false, the warning
  // recorded, with what stands in its place (empty or a comment line).
  static bool LatexForm(const CMlContext& context, uint32_t code, const st_export_param_ltx& params,
                        std::string& out);

  // AsciiMath passes a character it has no name for as itself: the code
  // point in UTF-8; empty for a code point of no character or in ASCII.
  static std::string AsciiMathCharacter(uint32_t code);

  uint32_t m_uiCode;  // 32-bit: characters outside the first plane stay whole
  int m_iStrut;       // as for the character leaf
};
