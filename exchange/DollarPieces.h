// A "$$" piece of LaTeX ("$$...$$", as the LaTeX reader hands it back) read
// into an equation: the step of LatexEquations.h for such a piece. The
// program writes its TeX dialect between "$$" pairs, so the dialect reader
// reads the program's own texts: the pieces it reads whole and writes back
// as they stand. LaTeX from elsewhere is the LaTeX reader's, as in any other
// delimiters, where that reads it without a warning or keeps fewer command
// or environment words as text than the dialect ("\begin pmatrixa"); so is
// text of UTF-8, which the dialect reads as its own two-byte text.
#pragma once

#include <string>
#include <vector>

#include "MathMLConvert/core/MlParam.h"

class CEq;

struct DollarPieceReading {
  CEq* tree = nullptr;  // the dialect's root box, the caller's (TexParser::dispose_tree); or
  std::string kvf;      // the LaTeX reader's KVF text
  // What the reading kept out or kept as text, "message : detail" each.
  std::vector<std::string> warnings;
  // Neither reader read it: the LaTeX reader's message, and what it found
  // wrong with the text (CMlError::Reason), which fit LaTeX.
  std::string message, detail;
  bool Read() const { return tree != nullptr || !kvf.empty(); }
};

// The piece (with its "$$" pair) read; the LaTeX reader imports it with
// params. written: the piece as it stands in its text, line ends and
// comments kept (the LaTeX reader hands a piece back with its line ends
// made blanks), by which its hand is judged; the piece itself when empty.
DollarPieceReading ReadDollarPiece(const std::string& piece, const st_import_param& params,
                                   std::string_view written = {});
