// A "$$" piece of LaTeX ("$$...$$", as the LaTeX reader hands it back) read
// into an equation, for Paste and for opening a .tex file. The program writes
// its TeX dialect between "$$" pairs, so the dialect reader reads such a piece
// first: it reads the program's own texts exactly. LaTeX from elsewhere that
// the dialect refuses, or reads only by keeping command or environment words
// as text ("\begin pmatrixa"), is read by the LaTeX reader when that keeps
// fewer words as text; so is text of UTF-8, which the dialect reads as its
// own two-byte text.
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

// The piece (with its "$$" pair) read; the LaTeX reader imports it with params.
DollarPieceReading ReadDollarPiece(const std::string& piece, const st_import_param& params);
