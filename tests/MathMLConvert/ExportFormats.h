// Every export of the engine with the options the end-to-end test and the
// conversion benchmark run it with: MathML and the XHTML page, the four
// LaTeX forms, AsciiMath, WolframAlpha input and spoken text.
#pragma once

#include <cstring>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlLatexText.h"

namespace exporttest {

// The packages of the LaTeX forms: amsmath and amssymb, color, latexsym,
// textcomp, mathtools and cancel.
inline constexpr uint32_t kLatexPackages = 0x1 | 0x2 | 0x4 | 0x400 | kMlMathToolsPackage | kMlCancelPackage;

inline st_export_param MathMLOptions(int16_t page) {
  st_export_param p{};
  p.nNamespace = 2;
  p.nReserved = 1;
  p.nHTMLPage = page;
  return p;
}

// AMS LaTeX in the mode's form; the article form is a whole document.
// Mode 0 is LaTeX as the program's options first ask for it: no package,
// inline math in a whole document with warning comments.
inline st_export_param_ltx LatexOptions(int16_t mode) {
  st_export_param_ltx p{};
  p.nMode = mode;
  p.ulPackages = mode == 2 || mode == 0 ? 0 : kLatexPackages;
  p.nMathMode = mode == 0 ? 0 : 1;
  p.nDocumentClass = mode == 1 || mode == 0 ? 1 : 0;
  p.nWarningComment = mode == 0 ? 1 : 0;
  std::strncpy(p.szLineEnd, "\n", sizeof p.szLineEnd - 1);
  return p;
}

inline bool ToMathML(const std::string& kvf, std::string& out) {
  return ExportToMathML(kvf, out, MathMLOptions(0), "", "KVF.x.kvf", "");
}
inline bool ToXhtmlPage(const std::string& kvf, std::string& out) {
  return ExportToMathML(kvf, out, MathMLOptions(1), "", "", "");
}
// Mode 4 is the bare formula, 2 MediaWiki, 3 a math-mode fragment, 1 the
// article (AMS LaTeX), 0 the article in plain LaTeX.
template <int16_t Mode>
bool ToLatex(const std::string& kvf, std::string& out) {
  constexpr bool article = Mode == 1 || Mode == 0;
  return ExportToLatex(kvf, out, LatexOptions(Mode), article ? "T" : "", article ? "KVF.x.kvf" : "", "");
}
inline bool ToAsciiMath(const std::string& kvf, std::string& out) { return ExportToAsciiMath(kvf, out, {0, 1}); }
inline bool ToWolframAlpha(const std::string& kvf, std::string& out) {
  return ExportToWolframAlpha(kvf, out, {0, 0});
}
inline bool ToSpokenText(const std::string& kvf, std::string& out) {
  return ExportToMathSpeech(kvf, out, st_export_param_mathspeech{});
}

// Whether the text is well-formed UTF-8 (no overlong lead, no cut sequence).
inline bool ValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                                : (lead & 0xF8) == 0xF0 ? 4
                                                                         : 0;
    if (length == 0 || (length > 1 && lead < 0xC2) || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

struct Format {
  const char* name;  // MathML, XHTML (the page), the LaTeX forms bare, MediaWiki, fragment and article,
                     // AsciiMath, WolframAlpha, speech, plain LaTeX
  bool (*convert)(const std::string& kvf, std::string& out);
};

inline constexpr Format kFormats[] = {
    {"MathML", ToMathML},
    {"XHTML", ToXhtmlPage},
    {"bare", ToLatex<4>},
    {"MediaWiki", ToLatex<2>},
    {"fragment", ToLatex<3>},
    {"article", ToLatex<1>},
    {"AsciiMath", ToAsciiMath},
    {"WolframAlpha", ToWolframAlpha},
    {"speech", ToSpokenText},
    {"LaTeX", ToLatex<0>},
};

}  // namespace exporttest
