// Cutting a content text into elements: brace groups, symbols, commands of
// the three tables with their options and arguments, dollar pieces,
// comments, command words and characters.
#include <algorithm>
#include <bitset>
#include <limits>

#include "MathMLConvert/latex/MlLatex.h"

namespace {

constexpr uint32_t kUnclosed = std::numeric_limits<uint32_t>::max();

// Characters that end a command word, and that begin no element of their own
// unless a backslash escapes them.
bool IsSpecial(char c) {
  return c == '#' || c == '$' || c == '%' || c == '&' || c == '{' || c == '}' || c == '_';
}

std::string_view Between(std::string_view text, std::size_t from, std::size_t to) {
  return text.substr(from, to - from);
}

// Whether a name of the length, command or enclosure tables begins with c.
// Most characters of a content begin none, and a megabyte of letters must
// not search the tables once per letter.
bool BeginsATableName(char c) {
  static const std::bitset<256> firsts = [] {
    std::bitset<256> set;
    auto note = [&](std::string_view name) {
      if (!name.empty()) set.set(static_cast<unsigned char>(name.front()));
    };
    for (const LatexLengthRow& row : LatexLengths()) note(row.name);
    for (const LatexCommandRow& row : LatexCommands()) note(row.name);
    for (const LatexEnclosureRow& row : LatexEnclosures()) note(row.opening);
    return set;
  }();
  return firsts.test(static_cast<unsigned char>(c));
}

constexpr std::string_view kNewline = "\\newline";

// What TeX's text fonts make of quotes and dashes, longest first.
struct TextLigature {
  std::string_view typed, made;
};
constexpr TextLigature kTextLigatures[] = {
    {"``", "\xE2\x80\x9C"}, {"''", "\xE2\x80\x9D"}, {"`", "\xE2\x80\x98"},
    {"'", "\xE2\x80\x99"}, {"---", "\xE2\x80\x94"}, {"--", "\xE2\x80\x93"},
};

}  // namespace

// ---------------------------------------------------------------- braces

bool CMlLatexBraces::Build(std::string_view text, int maxDepth) {
  m_Groups.clear();
  std::vector<std::size_t> open;  // indexes into m_Groups
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!escaped && c == '{') {
      if (open.size() >= static_cast<std::size_t>(maxDepth)) return false;
      open.push_back(m_Groups.size());
      m_Groups.emplace_back(static_cast<uint32_t>(i), kUnclosed);
    } else if (!escaped && c == '}' && !open.empty()) {
      m_Groups[open.back()].second = static_cast<uint32_t>(i);
      open.pop_back();
    }
    escaped = c == '\\' && !escaped;
  }
  return true;
}

std::size_t CMlLatexBraces::GroupEnd(std::size_t open) const {
  const auto at = std::lower_bound(m_Groups.begin(), m_Groups.end(), open,
                                   [](const std::pair<uint32_t, uint32_t>& g, std::size_t o) { return g.first < o; });
  if (at == m_Groups.end() || at->first != open || at->second == kUnclosed) return std::string_view::npos;
  return at->second;
}

// ---------------------------------------------------------------- small recognisers

void CMlLatex::SkipBlank(std::string_view text, std::size_t& position) {
  while (position < text.size() && MlIsBlank(text[position])) ++position;
}

std::string_view CMlLatex::RemoveBlank(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && MlIsBlank(text[begin])) ++begin;
  // A blank a backslash escapes is a control space ("{a\ }"), content.
  while (end > begin && MlIsBlank(text[end - 1]) && !IsLatexEscaped(text, end - 1)) --end;
  return Between(text, begin, end);
}

std::optional<std::size_t> CMlLatex::OffsetInPiece(std::string_view text) const {
  const char* piece = m_strPiece.data();
  if (text.data() < piece || text.data() + text.size() > piece + m_strPiece.size()) return std::nullopt;
  return static_cast<std::size_t>(text.data() - piece);
}

std::string_view CMlLatex::GetInside(int bracket, std::string_view text, std::size_t& position) const {
  static constexpr char kOpen[] = {'(', '{', '['};
  static constexpr char kClose[] = {')', '}', ']'};
  if (bracket < 1 || bracket > 3) return {};
  const char open = kOpen[bracket - 1], close = kClose[bracket - 1];
  std::size_t at = position;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size() || text[at] != open) return {};

  std::size_t end = std::string_view::npos;  // the closing bracket
  const std::optional<std::size_t> offset = OffsetInPiece(text);
  if (bracket == 2 && offset) {
    // Braces: the piece's map knows where the group ends.
    const std::size_t close_at = m_Braces.GroupEnd(*offset + at);
    if (close_at != std::string_view::npos && close_at - *offset < text.size()) end = close_at - *offset;
  } else {
    int depth = 0;
    for (std::size_t i = at + 1; i < text.size() && end == std::string_view::npos; ++i) {
      if (IsLatexEscaped(text, i)) continue;
      if (text[i] == open) ++depth;
      if (text[i] == close && depth-- == 0) end = i;
    }
  }
  if (end == std::string_view::npos) {
    position = text.size();
    return RemoveBlank(text.substr(at + 1));
  }
  position = end + 1;
  return RemoveBlank(Between(text, at + 1, end));
}

std::size_t CMlLatex::InsideStart(std::string_view text, const LatexEnclosureRow& row, std::size_t opening) {
  std::size_t start = opening + row.opening.size();
  std::string_view fence;
  if (row.kind == kLatexFence && !GetFenceCharacter(text, start, fence)) return std::string_view::npos;
  return start;
}

// The scan counts openings and closings of the row's own pair, and steps
// over a nested enclosure whose closing is noted already. Noting assumes a
// name of the pair can begin only at its backslash, so no name lies inside
// another: true of every pair but the one-character closings of "\verb",
// which are never noted. A nested enclosure's closing is the one the scan
// from its own start would find only if nothing of the pair stands between
// its opening and that start (the blanks and character of a fence), and a
// closing that ends in a letter ("\right") counts only before a
// non-letter, which the text's end may hide: such a closing is noted only
// where the character after it is in the text.
std::size_t CMlLatex::FindEnclosureClosing(std::string_view text, const LatexEnclosureRow& row,
                                           std::size_t position) const {
  const std::string_view opening = row.opening, closing = row.closing;
  const auto ownName = [](std::string_view name) { return name.size() > 1 && name.rfind('\\') == 0; };
  const std::optional<std::size_t> offset = ownName(opening) && ownName(closing) ? OffsetInPiece(text) : std::nullopt;
  const std::size_t kind = static_cast<std::size_t>(&row - LatexEnclosures().data());
  const auto noted = [&](std::size_t start) {
    if (!offset || start == std::string_view::npos) return std::string_view::npos;
    const std::size_t end = m_Closings.Find(kind, *offset + start);
    return end != std::string_view::npos && end - *offset + closing.size() <= text.size() ? end - *offset
                                                                                            : std::string_view::npos;
  };
  const auto note = [&](std::size_t start, std::size_t end) {
    if (offset && (end + closing.size() < text.size() || !MlIsAsciiLetter(closing.back())))
      m_Closings.Note(kind, *offset + start, *offset + end);
  };
  const auto isPair = [&](std::size_t i) { return LatexNameAt(text, i, closing) || LatexNameAt(text, i, opening); };

  if (const std::size_t end = noted(position); end != std::string_view::npos) return end;
  struct Nested {
    std::size_t start;  // where its own scan would begin; npos when its closing cannot be noted
  };
  std::vector<Nested> open;
  for (std::size_t i = position; i + closing.size() <= text.size(); ++i) {
    ++m_llClosingSteps;
    if (LatexNameAt(text, i, closing)) {
      if (open.empty()) {
        note(position, i);
        return i;
      }
      if (open.back().start != std::string_view::npos) note(open.back().start, i);
      open.pop_back();
    } else if (LatexNameAt(text, i, opening)) {
      std::size_t start = InsideStart(text, row, i);
      for (std::size_t k = i + opening.size(); start != std::string_view::npos && k < start; ++k)
        if (isPair(k)) start = std::string_view::npos;
      if (const std::size_t end = noted(start); end != std::string_view::npos) {
        i = end + closing.size() - 1;
      } else {
        open.push_back({start});
      }
    }
  }
  return std::string_view::npos;
}

bool CMlLatex::GetInsideEnclose(std::string_view text, const LatexEnclosureRow& row, std::string_view& inside,
                                std::size_t& position) const {
  if (position >= text.size()) {
    inside = {};
    position = text.size();
    return true;
  }
  const std::size_t end = FindEnclosureClosing(text, row, position);
  // A one-character closing ("\verb|...|") that never comes leaves the
  // rest of the text inside; a closing word must be there.
  if (end == std::string_view::npos && row.closing.size() > 1) return Fail(8, "GetInsideEnclose");
  if (end == std::string_view::npos) {
    inside = text.substr(position);
    position = text.size();
    return true;
  }
  inside = Between(text, position, end);
  position = end + row.closing.size();
  return true;
}

void CMlLatex::GetOption(std::string_view text, std::size_t& position, std::string_view& option) const {
  option = {};
  SkipBlank(text, position);
  if (position < text.size() && text[position] == '[') option = GetInside(3, text, position);
}

bool CMlLatex::GetSizeParameter(std::string_view text, std::size_t& position, std::string_view& number,
                                std::string_view& unit) const {
  SkipBlank(text, position);
  if (position >= text.size()) return Fail(8, "GetSizeParameter");
  const bool braced = text[position] == '{';
  if (braced) {
    ++position;
    SkipBlank(text, position);
  }
  const std::size_t start = position;
  if (position < text.size() && text[position] == '-') ++position;
  bool digits = false;
  while (position < text.size() && (MlIsAsciiDigit(text[position]) || text[position] == '.')) {
    digits = digits || MlIsAsciiDigit(text[position]);
    ++position;
  }
  // An exponent ("1e12em") belongs to the number: no unit begins with "e"
  // and a digit, and the shift it gives is held to the budget.
  if (digits && position + 1 < text.size() && (text[position] == 'e' || text[position] == 'E')) {
    std::size_t at = position + 1;
    if (text[at] == '-' || text[at] == '+') ++at;
    if (at < text.size() && MlIsAsciiDigit(text[at])) {
      while (at < text.size() && MlIsAsciiDigit(text[at])) ++at;
      position = at;
    }
  }
  number = Between(text, start, position);
  if (braced) {
    const std::size_t close = std::min(text.find('}', position), text.size());
    unit = RemoveBlank(Between(text, position, close));
    position = std::min(close + 1, text.size());
  } else {
    unit = {};
    std::size_t at = position;
    SkipBlank(text, at);
    for (std::string_view u : LatexUnits())
      if (text.substr(at, u.size()) == u) {
        unit = u;
        position = at + u.size();
        break;
      }
  }
  if (!digits) return Fail(8, "GetSizeParameter");
  return true;
}

bool CMlLatex::GetFenceCharacter(std::string_view text, std::size_t& position, std::string_view& fence) {
  SkipBlank(text, position);
  if (position >= text.size()) return false;
  const std::size_t start = position;
  if (text[position] == '\\') {
    ++position;
    if (position < text.size() && std::string_view(".{|}").find(text[position]) != std::string_view::npos) {
      ++position;
    } else {
      while (position < text.size() && MlIsAsciiLetter(text[position])) ++position;
    }
  } else {
    position += LatexCharacterLength(text, position);
  }
  fence = Between(text, start, position);
  return true;
}

// ---------------------------------------------------------------- elements

CMlLatex::Cut CMlLatex::GetNextElement(std::string_view text, std::size_t& position, st_latexconvertcommand& element) {
  SkipBlank(text, position);
  if (position >= text.size()) return Cut::kEnd;
  element = st_latexconvertcommand();
  if (text[position] == '{') {
    element.kind = kLatexGroup;
    element.name = GetInside(2, text, position);
    return Cut::kElement;
  }
  return GetCommand(text, position, element);
}

CMlLatex::Cut CMlLatex::GetCommand(std::string_view text, std::size_t& position, st_latexconvertcommand& element) {
  const char c = text[position];
  // The second backslash of "\\" is no escape: it stands alone.
  if (c == '\\' && IsLatexEscaped(text, position)) {
    element.kind = kLatexSymbol;
    element.name = text.substr(position++, 1);
    return Cut::kElement;
  }
  // "\\" outside a table: a line break, with its "*" and extra space.
  if (c == '\\' && position + 1 < text.size() && text[position + 1] == '\\') {
    element.kind = kLatexLineBreak;
    element.name = text.substr(position, 2);
    position = LatexAfterRowEnd(text, position + 2);
    return Cut::kElement;
  }
  // "\newline" breaks the line as "\\" does.
  if (c == '\\' && LatexNameAt(text, position, kNewline)) {
    element.kind = kLatexLineBreak;
    element.name = text.substr(position, kNewline.size());
    position += kNewline.size();
    return Cut::kElement;
  }
  if (c == '\\') {
    std::size_t end = position + 1;
    while (end < text.size() && MlIsAsciiLetter(text[end])) ++end;
    // "\\|" is the one control symbol that names a sign: the double bar.
    if (end == position + 1 && end < text.size() && text[end] == '|') ++end;
    const std::string_view word = Between(text, position, end);
    // A command of the tables wins over a symbol of the same name: "\bar"
    // with its argument is an accent, not the bar alone.
    bool commandWord = false;
    for (const LatexCommandRow* row : LatexCommandsAt(word, 0)) commandWord = commandWord || row->name == word;
    if (word.size() > 1 && !commandWord && SymbolOfControlWord(word) >= 0) {
      element.kind = kLatexSymbol;
      element.name = word;
      position = end;
      return Cut::kElement;
    }
  }
  if (BeginsATableName(c)) {
    for (const LatexLengthRow* row : LatexLengthsAt(text, position)) {
      if (!LatexNameAt(text, position, row->name)) continue;
      element.kind = row->kind;
      element.name = row->name;
      position += row->name.size();
      std::string_view number, unit;
      if (!GetSizeParameter(text, position, number, unit)) return Cut::kFailed;
      element.options = {number, unit};
      return Cut::kElement;
    }
    const Cut table = CutTableCommand(text, position, element);
    if (table != Cut::kEnd) return table;
    const Cut enclosure = CutEnclosure(text, position, element);
    if (enclosure != Cut::kEnd) return enclosure;
    const Cut sign = CutSizedSign(text, position, element);
    if (sign != Cut::kEnd) return sign;
  }
  if (c == '$') {
    // Up to the next "$" outside the piece's groups.
    int depth = 1;
    for (std::size_t i = position + 1; i < text.size(); ++i) {
      if (IsLatexEscaped(text, i)) continue;
      if (text[i] == '{') ++depth;
      if (text[i] == '}') --depth;
      if (text[i] == '$' && depth == 1) {
        element.kind = kLatexDollarPiece;
        element.name = Between(text, position + 1, i);
        position = i + 1;
        return Cut::kElement;
      }
    }
    element.name = text.substr(position++, 1);
    return Cut::kStray;
  }
  if (m_bTextMode) {
    // In text, quotes and dashes are typed as TeX's fonts make them.
    for (const TextLigature& ligature : kTextLigatures) {
      if (text.compare(position, ligature.typed.size(), ligature.typed) != 0) continue;
      element.kind = kLatexCharacter;
      element.name = ligature.made;
      position += ligature.typed.size();
      return Cut::kElement;
    }
  }
  if (c == '\'') {
    // In math a prime is a superscript: "f'" is f^{\prime}, "f''" f^{\prime\prime}.
    static constexpr std::string_view kPrimes[] = {"\\prime", "\\prime\\prime", "\\prime\\prime\\prime",
                                                   "\\prime\\prime\\prime\\prime"};
    std::size_t count = 0;
    while (count < std::size(kPrimes) && position + count < text.size() && text[position + count] == '\'') ++count;
    element.kind = kLatexSuperscript;
    element.name = Between(text, position, position + count);
    element.arguments = {kPrimes[count - 1]};
    position += count;
    return Cut::kElement;
  }
  if (c == '%' && !IsLatexEscaped(text, position)) {
    // A comment runs to the end of its line, or of the text.
    const std::size_t end = std::min(text.find_first_of("\r\n", position), text.size());
    element.kind = kLatexComment;
    element.name = Between(text, position, end);
    position = end;
    return Cut::kElement;
  }
  return CutWordOrCharacter(text, position, element);
}

// A row of the command table at the position, with its options and
// arguments; kEnd when no row stands there.
CMlLatex::Cut CMlLatex::CutTableCommand(std::string_view text, std::size_t& position,
                                        st_latexconvertcommand& element) {
  for (const LatexCommandRow* found : LatexCommandsAt(text, position)) {
    const LatexCommandRow& row = *found;
    if (!LatexNameAt(text, position, row.name)) continue;
    const std::size_t start = position;
    element.kind = row.kind;
    element.name = row.name;
    position += row.name.size();
    for (int i = 0; i < row.options; ++i) {
      std::string_view option;
      GetOption(text, position, option);
      if (!option.empty()) element.options.push_back(option);
    }
    for (int i = 0; i < row.arguments; ++i) {
      const std::size_t begin = position;
      st_latexconvertcommand argument;
      const Level level(*this);
      if (!level.ok()) return Cut::kFailed;
      const Cut cut = GetNextElement(text, position, argument);
      if (cut == Cut::kFailed) return cut;
      if (cut != Cut::kElement) {
        // An argument missing: the command alone is skipped.
        element = st_latexconvertcommand();
        element.name = row.name;
        position = start + row.name.size();
        return Cut::kStray;
      }
      element.arguments.push_back(RemoveBlank(Between(text, begin, position)));
    }
    return Cut::kElement;
  }
  return Cut::kEnd;
}

// "\Big(": the sign after the word, kept with the word that sizes it. TeX
// pairs none of them, "\bigl" and "\bigr" included: each is the sign alone.
CMlLatex::Cut CMlLatex::CutSizedSign(std::string_view text, std::size_t& position, st_latexconvertcommand& element) {
  for (const LatexSizedDelimiterRow* found : LatexSizedDelimitersAt(text, position)) {
    const LatexSizedDelimiterRow& row = *found;
    if (!LatexNameAt(text, position, row.name)) continue;
    std::size_t after = position + row.name.size();
    std::string_view fence;
    if (!GetFenceCharacter(text, after, fence)) return Cut::kEnd;
    position = after;
    element = st_latexconvertcommand();
    element.kind = kLatexSizedSign;
    element.name = row.name;
    element.options = {fence};
    return Cut::kElement;
  }
  return Cut::kEnd;
}

// An enclosure opening at the position, read to its closing text; kEnd
// when none opens there.
CMlLatex::Cut CMlLatex::CutEnclosure(std::string_view text, std::size_t& position, st_latexconvertcommand& element) {
  for (const LatexEnclosureRow* found : LatexEnclosuresAt(text, position)) {
    const LatexEnclosureRow& row = *found;
    if (!LatexNameAt(text, position, row.opening)) continue;
    const std::size_t start = position;
    element.kind = row.kind;
    element.name = row.opening;
    element.closing = row.closing;
    position += row.opening.size();
    auto stray = [&] {
      element = st_latexconvertcommand();
      element.name = row.opening;
      position = start + row.opening.size();
      return Cut::kStray;
    };
    std::string_view fence, inside;
    if (row.kind == kLatexFence) {
      if (!GetFenceCharacter(text, position, fence)) return stray();
      element.options.push_back(fence);
    }
    if (!GetInsideEnclose(text, row, inside, position)) return Cut::kFailed;
    if (row.kind == kLatexBuildrel) {
      const std::size_t begin = position;
      st_latexconvertcommand after;
      const Level level(*this);
      if (!level.ok()) return Cut::kFailed;
      const Cut cut = GetNextElement(text, position, after);
      if (cut == Cut::kFailed) return cut;
      if (cut != Cut::kElement) return stray();
      element.options.push_back(RemoveBlank(Between(text, begin, position)));
    } else if (row.kind == kLatexFence) {
      if (!GetFenceCharacter(text, position, fence)) return stray();
      element.options.push_back(fence);
    }
    if (row.kind == kLatexArray) {
      std::size_t at = 0;
      std::string_view option;
      GetOption(inside, at, option);
      if (!option.empty()) element.options.push_back(option);
      st_latexconvertcommand columns;
      const Level level(*this);
      if (!level.ok()) return Cut::kFailed;
      const Cut cut = GetNextElement(inside, at, columns);
      if (cut == Cut::kFailed) return cut;
      if (cut != Cut::kElement) return stray();
      element.arguments = {RemoveBlank(columns.name), inside.substr(at)};
    } else {
      element.arguments = {inside};
    }
    return Cut::kElement;
  }
  return Cut::kEnd;
}

// A command word (a backslash and letters, or a backslash alone), an escaped
// special character, or one character.
CMlLatex::Cut CMlLatex::CutWordOrCharacter(std::string_view text, std::size_t& position,
                                           st_latexconvertcommand& element) {
  const std::size_t start = position;
  if (text[position] == '\\') {
    ++position;
    if (position < text.size() && IsSpecial(text[position])) {
      element.kind = kLatexCharacter;
      element.name = text.substr(position++, 1);
      return Cut::kElement;
    }
    while (position < text.size() && MlIsAsciiLetter(text[position])) ++position;
    element.kind = kLatexSymbol;
    element.name = Between(text, start, position);
    return Cut::kElement;
  }
  if (IsSpecial(text[position])) {
    element.name = text.substr(position++, 1);
    return Cut::kStray;
  }
  position += LatexCharacterLength(text, position);
  element.kind = kLatexCharacter;
  element.name = Between(text, start, position);
  return Cut::kElement;
}

// ---------------------------------------------------------------- lists

bool CMlLatex::GetArrayOfCommands(std::string_view text, std::vector<st_latexconvertcommand>& elements) {
  elements.clear();
  std::size_t position = 0;
  // What was cut is charged: an infix fraction ends the cut where it stands,
  // and each level of a chain of them cuts only up to the next one.
  const auto charged = [&](bool result) {
    ChargeTokenised(position);
    return result;
  };
  while (position < text.size()) {
    st_latexconvertcommand element;
    const std::size_t before = position;
    SkipBlank(text, position);
    const std::size_t start = position;
    const Cut cut = GetNextElement(text, position, element);
    element.blankBefore = start > before;
    if (cut == Cut::kEnd) break;
    if (cut == Cut::kFailed) return charged(false);
    if (cut == Cut::kStray) {
      Warn("The Command was ignored", element.name);
      continue;
    }
    if (element.kind == kLatexInfixFraction) {
      // "a \over b": the command divides the whole list.
      element.arguments = {text.substr(0, start), text.substr(position)};
      elements.assign(1, element);
      return charged(true);
    }
    // Every element becomes a node at least: a list past the node budget
    // is refused before it grows any further.
    if (elements.size() >= static_cast<std::size_t>(Budget().nodes)) return charged(FailOverNodeBudget());
    elements.push_back(std::move(element));
  }
  RewriteRows(elements);
  return charged(true);
}

// Rows each ended by "\cr" become one element of rows.
void CMlLatex::RewriteRows(std::vector<st_latexconvertcommand>& elements) {
  if (elements.empty() || elements.size() % 2 != 0) return;
  for (std::size_t i = 1; i < elements.size(); i += 2)
    if (elements[i].kind != kLatexSymbol || elements[i].name != "\\cr") return;
  st_latexconvertcommand rows;
  rows.kind = kLatexCrRows;
  for (std::size_t i = 0; i < elements.size(); i += 2) rows.arguments.push_back(elements[i].name);
  elements.assign(1, rows);
}
