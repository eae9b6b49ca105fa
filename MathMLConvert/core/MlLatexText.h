// Text made for LaTeX: document characters escaped so that they typeset
// themselves and never run commands, pieces joined so that a control word
// never swallows the letters after it, and function names written as
// commands LaTeX defines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CMlContext;
// The forms of a LaTeX export (st_export_param_ltx::nMode).
enum MlLatexMode : int16_t {
  kMlLatex = 0,
  kMlAmsLatex = 1,
  kMlMediaWiki = 2,
  kMlLatexFragment = 3,
  kMlBareFormula = 4,
};

// Bits of the LaTeX packages a writer may use (st_export_param_ltx::ulPackages).
inline constexpr uint32_t kMlAmsPackage = 0x001, kMlColorPackage = 0x002, kMlMathAbxPackage = 0x008,
                          kMlTxFontsPackage = 0x010, kMlPxFontsPackage = 0x020, kMlMnSymbolPackage = 0x080,
                          kMlMathDesignPackage = 0x100, kMlMathToolsPackage = 0x1000, kMlCancelPackage = 0x2000;
// The text-mode switch to Zapf Chancery, in which script lower-case letters
// (which \mathcal lacks) are written: "\text{" switch "ab}".
inline constexpr char kMlLatexScriptFontSwitch[] = "\\usefont{OT1}{pzc}{m}{it}";
// Plain LaTeX's rows aligned at a sign: an array of pairs of a right and a
// left column, each left cell beginning by taking back the gap between the
// two (twice \arraycolsep), so that they join as "r@{}l" would join them,
// which KaTeX refuses.
inline constexpr char kMlLatexAlignedPair[] = "rl";
inline constexpr char kMlLatexPairGapTakenBack[] = "\\kern-10pt";
// The full-sized slot: its content in a group of text style, which sets it
// at full size wherever it stands ("{" switch "{x}}").
inline constexpr char kMlLatexFullSizedSlot[] = "\\textstyle";
// Each of these gives \mathbb and \mathfrak: amssymb, txfonts and pxfonts.
inline constexpr uint32_t kMlBlackboardPackages = kMlAmsPackage | kMlTxFontsPackage | kMlPxFontsPackage;

// The text with each character that means something to TeX replaced by the
// form that typesets it ("\%", "\backslash", ...).
std::string MlLatexEscape(const std::string& text);
// The form of one character: its escape, or the character itself (a view
// of c, which must outlive it).
std::string_view MlLatexCharacterForm(const char& c);

// LaTeX pieces joined so that a control word never swallows the letters
// after it: a blank ends a control word at the end of the text when the
// next piece begins with a letter ("\alpha" then "x" is "\alpha x").
// Whether the text ends with a control word is learnt from the last piece
// alone, so each join looks only at the piece it adds and a long run of
// joins stays linear. The joiner keeps only what it learnt of the last
// piece: the text it joins into is the caller's (a shared output).
class MlLatexJoiner {
 public:
  // Joins the text's characters from `mark` on, written there as one piece,
  // to those before it.
  void Joined(std::string& text, std::size_t mark);
  void Append(std::string& text, std::string_view piece) {
    const std::size_t mark = text.size();
    text += piece;
    Joined(text, mark);
  }

 private:
  bool m_bEndsWithControlWord = false;
  bool m_bEndsWithUprightLetters = false;
};

// The joiner with a text of its own.
class MlLatexJoin {
 public:
  MlLatexJoin& operator+=(std::string_view piece) {
    m_joiner.Append(m_text, piece);
    return *this;
  }
  const std::string& Text() const { return m_text; }
  std::string Take() { return std::move(m_text); }

 private:
  std::string m_text;
  MlLatexJoiner m_joiner;
};

// A function name as an operator: "\sin" for the names LaTeX defines as
// operators without argument, "\operatorname{cosec}" (AMS) or
// "\mathrm{cosec}" for the others.
std::string MlLatexFunctionName(const std::string& name, uint32_t packages);

struct st_export_param_ltx;

// What a leaf that LaTeX cannot write gives: the warning is recorded, and
// its text is the warning's comment line when comments are on, else empty.
std::string MlLatexNotConverted(const CMlContext& context, const std::string& message, const std::string& detail,
                                const st_export_param_ltx& params);

// Whether the parameters ask for a document (LaTeX or AMS LaTeX) rather
// than MediaWiki text.
bool MlLatexDocumentMode(const st_export_param_ltx& params);
