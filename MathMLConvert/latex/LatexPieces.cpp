#include "MathMLConvert/latex/LatexPieces.h"

namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The length of the line end at the position: CR LF is one.
std::size_t LineEndLength(std::string_view text, std::size_t position) {
  if (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n') return 2;
  return 1;
}

}  // namespace

bool IsLatexEscaped(std::string_view text, std::size_t position) {
  std::size_t run = 0;
  while (position > run && text[position - run - 1] == '\\') ++run;
  return run % 2 == 1;
}

LatexFound CMlLatexPieceFinder::Next(LatexPiece& piece) {
  for (; m_Position < m_Text.size(); ++m_Position) {
    const LatexDelimiterRow* opened = nullptr;
    // An escaped "$" ("\$") is a dollar sign, no delimiter.
    if (IsLatexEscaped(m_Text, m_Position)) continue;
    for (const LatexDelimiterRow& row : LatexDelimiters())
      if (m_Text.substr(m_Position, row.opening.size()) == row.opening) {
        opened = &row;
        break;
      }
    if (!opened) continue;

    // The braces of the candidate piece are counted as the scan goes; a
    // closing text ends the piece where they balance.
    const std::size_t begin = m_Position + opened->opening.size();
    long balance = 0;
    bool escaped = false;  // the character at j follows an odd run of backslashes
    for (std::size_t j = begin; j < m_Text.size(); ++j) {
      if (balance == 0 && !escaped && m_Text.substr(j, opened->closing.size()) == opened->closing) {
        piece = {begin, j, opened->kind};
        m_Position = j + opened->closing.size();
        return LatexFound::kPiece;
      }
      const char c = m_Text[j];
      if (!escaped && c == '{') ++balance;
      if (!escaped && c == '}') --balance;
      escaped = c == '\\' && !escaped;
    }
    m_Position = m_Text.size();
    return LatexFound::kUnbalanced;
  }
  return LatexFound::kNone;
}

bool FirstLatexPieceIsInAGroup(std::string_view text) {
  LatexPiece piece;
  if (CMlLatexPieceFinder(text).Next(piece) != LatexFound::kPiece) return false;
  long open = 0;
  for (std::size_t i = 0; i < piece.begin; ++i) {
    if (text[i] == '{' && !IsLatexEscaped(text, i)) ++open;
    if (text[i] == '}' && !IsLatexEscaped(text, i) && open > 0) --open;
  }
  return open > 0;
}

std::string StripLatexPiece(std::string_view piece) {
  std::string out;
  out.reserve(piece.size());
  for (std::size_t i = 0; i < piece.size();) {
    const char c = piece[i];
    if (c == '%' && !IsLatexEscaped(piece, i)) {
      while (i < piece.size() && !IsLineEnd(piece[i])) ++i;
      if (i < piece.size()) i += LineEndLength(piece, i);
    } else if (IsLineEnd(c)) {
      out += ' ';
      i += LineEndLength(piece, i);
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}
