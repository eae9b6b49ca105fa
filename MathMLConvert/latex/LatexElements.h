// What the LaTeX tokeniser cuts a content text into: a flat list of
// elements, each a view into the piece being read (no text is copied), and
// the map of the piece's brace groups that lets it step over a group at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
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

// Where the piece's enclosures close, as the scans for their closings found
// them: by the enclosure's row and the offset in the piece where the scan
// for its closing begins, the offset of the closing. A scan steps over the
// enclosures of its own kind nested in it and notes where each of those
// closes, so reading a nested one scans nothing again: a matrix nested
// 10,000 times is scanned once, not once a level.
class CMlLatexClosings {
 public:
  void Clear() { m_Closings.clear(); }
  // The closing noted for the scan; npos when none was.
  std::size_t Find(std::size_t row, std::size_t start) const {
    const auto at = m_Closings.find(Key(row, start));
    return at == m_Closings.end() ? std::string_view::npos : at->second;
  }
  void Note(std::size_t row, std::size_t start, std::size_t closing) {
    m_Closings.emplace(Key(row, start), static_cast<uint32_t>(closing));
  }

 private:
  static uint64_t Key(std::size_t row, std::size_t start) { return static_cast<uint64_t>(start) << 8 | row; }
  std::unordered_map<uint64_t, uint32_t> m_Closings;
};
