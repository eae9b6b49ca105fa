// Finding the math pieces of a LaTeX text: "$...$", "\[...\]", the math
// environments and "<math>" tags. One forward pass finds them all, in order:
// at each place the first delimiter of the table that opens there, then the
// first closing text after it before which the piece's braces balance.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "MathMLConvert/latex/LatexTables.h"

struct LatexPiece {
  std::size_t begin = 0;  // the math, between its delimiters
  std::size_t end = 0;
  LatexPieceKind kind = kLatexInline;
};

enum class LatexFound {
  kPiece,
  kNone,        // no further opening delimiter
  kUnbalanced,  // an opening delimiter without a closing one that balances
};

class CMlLatexPieceFinder {
 public:
  explicit CMlLatexPieceFinder(std::string_view text) : m_Text(text) {}

  // The next piece; after kNone or kUnbalanced there is none.
  LatexFound Next(LatexPiece& piece);

 private:
  std::string_view m_Text;
  std::size_t m_Position = 0;
};

// Whether the character at the position is escaped: an odd run of
// backslashes stands right before it (in "\\{" the brace is not escaped).
bool IsLatexEscaped(std::string_view text, std::size_t position);

// Whether the text's first math piece opens inside a brace group of the text
// around it: then the text is one formula with math in its text
// ("x \text{ for $a<b$}"), not a text with a formula in it.
bool FirstLatexPieceIsInAGroup(std::string_view text);

// The piece as the reader reads it: comments (from a "%" that is not
// escaped to the end of its line) are dropped, every other line end is a
// blank, and blanks between "\begin" or "\end" and the brace of its
// environment's name are dropped, as TeX reads them.
std::string StripLatexPiece(std::string_view piece);
