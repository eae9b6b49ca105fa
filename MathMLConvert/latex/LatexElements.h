// What the LaTeX tokeniser cuts a content text into: a flat list of
// elements, each a view into the piece being read (no text is copied), and
// the map of the piece's brace groups that lets it step over a group at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "MathMLConvert/latex/LatexTables.h"

struct st_latexconvertcommand {
  LatexKind kind = kLatexCharacter;
  // The command as matched, or what the element carries: a group's inside,
  // a character, the text between two dollar signs ...
  std::string_view name;
  std::string_view closing;  // an enclosure's closing text
  // Options; for a length command, its number and unit.
  std::vector<std::string_view> options;
  // Each argument's text as written, braces kept; an enclosure's inside.
  std::vector<std::string_view> arguments;
  // Blanks stand between this element and the one before it.
  bool blankBefore = false;
};

// The element's n-th argument; empty when it has fewer.
inline std::string_view LatexArgument(const st_latexconvertcommand& element, std::size_t n) {
  return n < element.arguments.size() ? element.arguments[n] : std::string_view();
}

// Where each brace group of a text ends. A brace after an odd run of
// backslashes is a character, not a group.
class CMlLatexBraces {
 public:
  // Maps the text's groups; false when they nest deeper than maxDepth.
  bool Build(std::string_view text, int maxDepth);
  // The position of the brace that closes the group opening at the
  // position; npos when it is not closed.
  std::size_t GroupEnd(std::size_t open) const;

 private:
  std::vector<std::pair<uint32_t, uint32_t>> m_Groups;  // open, close; by open
};
