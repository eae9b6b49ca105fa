#include "MathMLConvert/latex/LatexPieces.h"

#include <array>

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

namespace {

// The characters a delimiter of the table opens with: every other place is
// passed over with one look-up, which keeps a long text free of math cheap.
const std::array<bool, 256>& OpeningStarts() {
  static const std::array<bool, 256> starts = [] {
    std::array<bool, 256> table{};
    for (const LatexDelimiterRow& row : LatexDelimiters())
      if (!row.opening.empty()) table[static_cast<unsigned char>(row.opening.front())] = true;
    return table;
  }();
  return starts;
}

bool OpensAt(std::string_view text, std::size_t position, std::string_view opening) {
  return text.compare(position, opening.size(), opening) == 0;
}

}  // namespace

LatexFound CMlLatexPieceFinder::Next(LatexPiece& piece) {
  const std::array<bool, 256>& starts = OpeningStarts();
  // An escaped "$" ("\$") is a dollar sign, no delimiter.
  bool escaped = IsLatexEscaped(m_Text, m_Position);
  for (; m_Position < m_Text.size(); ++m_Position) {
    const char c = m_Text[m_Position];
    const bool candidate = !escaped && starts[static_cast<unsigned char>(c)];
    escaped = c == '\\' && !escaped;
    if (!candidate) continue;
    const LatexDelimiterRow* opened = nullptr;
    for (const LatexDelimiterRow& row : LatexDelimiters())
      if (OpensAt(m_Text, m_Position, row.opening)) {
        opened = &row;
        break;
      }
    if (!opened) continue;

    // The braces of the candidate piece are counted as the scan goes; a
    // closing text ends the piece where they balance.
    const std::size_t begin = m_Position + opened->opening.size();
    long balance = 0;
    bool inner = false;  // the character at j follows an odd run of backslashes
    for (std::size_t j = begin; j < m_Text.size(); ++j) {
      const char d = m_Text[j];
      if (balance == 0 && !inner && d == opened->closing.front() && OpensAt(m_Text, j, opened->closing)) {
        piece = {begin, j, opened->kind};
        m_Position = j + opened->closing.size();
        return LatexFound::kPiece;
      }
      if (!inner && d == '{') ++balance;
      if (!inner && d == '}') --balance;
      inner = d == '\\' && !inner;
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

namespace {

// Whether an environment's word ("\begin", "\end") ends the text.
bool EndsInEnvironmentWord(std::string_view text) {
  for (std::string_view word : {std::string_view("\\begin"), std::string_view("\\end")})
    if (text.ends_with(word) && !IsLatexEscaped(text, text.size() - word.size())) return true;
  return false;
}

}  // namespace

std::string StripLatexPiece(std::string_view piece) {
  std::string out;
  out.reserve(piece.size());
  for (std::size_t i = 0; i < piece.size();) {
    const char c = piece[i];
    // "\end {matrix}" is "\end{matrix}", as TeX reads it.
    if ((c == ' ' || c == '\t' || IsLineEnd(c)) && EndsInEnvironmentWord(out)) {
      const std::size_t next = piece.find_first_not_of(" \t\r\n", i);
      if (next != std::string_view::npos && piece[next] == '{') {
        i = next;
        continue;
      }
    }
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
