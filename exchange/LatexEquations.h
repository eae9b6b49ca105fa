// LaTeX from outside the program read into an equation: the one reading
// behind Paste and drag and drop of text, opening a .tex file, File > Import
// TeX, the TeX annotation of MathML, the command line's export and the
// converter tool, so that every route gives the same equation.
//
// A "$$" piece is read as DollarPieces.h chooses (the TeX dialect for the
// program's own texts), every other piece by the LaTeX reader. A LaTeX
// document gives its displays ("$$", "\[", and the equation, align, gather
// and multline environments), or its inline math when it has no display;
// never its markup. Every letter comes in the style LaTeX sets it in: a
// letter in math italic is a variable, whatever the automatic math style
// (which is for what the user types) would make of the word it stands in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LatexEquation {
  enum class Reader { kNone, kLatex, kDialect };
  Reader reader = Reader::kNone;
  std::string kvf;  // the whole KVF text: information, settings, content
  // What the reading kept out or kept as text, "message : detail" each.
  std::vector<std::string> warnings;
  // No equation: the reader's message and what it found wrong with the
  // text (CMlError::Reason), with the engine's code for it (10, no math,
  // for a document without any); pieceRefused when it was a "$$" piece
  // that neither reader read.
  std::string message, detail;
  int code = 0;
  bool pieceRefused = false;

  explicit operator bool() const { return reader != Reader::kNone; }
  // The reason for an alert: the message and what was wrong ("Illegal
  // Latex format: more than 100000 nodes").
  std::string Refusal() const;
};

// The ordinal-th equation of the text (1 the first).
LatexEquation ReadLatexEquation(std::string_view text, int ordinal = 1);

// How many equations ReadLatexEquation finds in the text, in its order: the
// pieces of a text, the displays (or inline math) of a document.
int CountLatexEquations(std::string_view text);

// Whether the text is a LaTeX document rather than math: it has a
// "\documentclass" or a "\begin{document}".
bool IsLatexDocument(std::string_view text);

// The reason given for a LaTeX document without math.
inline constexpr std::string_view kNoMathInDocument = "The LaTeX document holds no math";
