// The AsciiMath tokeniser: a line of math cut into tokens by the alias,
// fence, symbol and command tables, quoted text and font modifiers.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>

#include "MathMLConvert/asciimath/AsciiMathTables.h"
#include "MathMLConvert/asciimath/MlAsciiMath.h"
#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlUtf8.h"

namespace {

// A matrix larger than this is no formula anyone types.
constexpr std::size_t kMatrixLimit = 32;

constexpr int kInvisibleFence = 0;  // "{:" and ":}"
constexpr int kBarFence = 10;       // "|", which only another "|" closes
constexpr std::size_t kFenceNames = std::size(g_AsciiMathOpenFence);
constexpr std::size_t kLongestFenceName = 8;  // "lceiling"

// The fence names that begin with one byte, in table order: the one pass
// compares at each byte only the few names that can stand there (at a "{"
// the two opening names "{:" and "{", no closing name).
struct FenceNamesAt {
  std::uint8_t open[kFenceNames], close[kFenceNames];
  std::uint8_t opens = 0, closes = 0;
};
using FenceNamesByByte = std::array<FenceNamesAt, 256>;

const FenceNamesByByte& FenceNamesByFirstByte() {
  static const FenceNamesByByte byByte = [] {
    FenceNamesByByte names{};
    for (std::size_t i = 0; i < kFenceNames; ++i) {
      FenceNamesAt& open = names[static_cast<unsigned char>(g_AsciiMathOpenFence[i][0])];
      open.open[open.opens++] = static_cast<std::uint8_t>(i);
      FenceNamesAt& close = names[static_cast<unsigned char>(g_AsciiMathCloseFence[i][0])];
      close.close[close.closes++] = static_cast<std::uint8_t>(i);
    }
    return names;
  }();
  return byByte;
}

// The first of the names (indices into the table) that stands at the
// position; -1 for none.
int FirstNameAt(std::string_view text, std::size_t position, const std::uint8_t* indices, std::size_t count,
                const std::string_view (&names)[kFenceNames]) {
  for (std::size_t k = 0; k < count; ++k)
    if (MlStartsAt(text, position, names[indices[k]])) return indices[k];
  return -1;
}

// The length of the sign at the position whose name holds a bar ("|->",
// "_|_"), none for another: such a bar opens or closes no fence.
std::size_t SignWithBarAt(std::string_view text, std::size_t position) {
  static constexpr std::string_view kSigns[] = {"|->", "|==", "|--", "|><|", "|><", "><|", "_|_"};
  if (position >= text.size() || (text[position] != '|' && text[position] != '>' && text[position] != '_')) return 0;
  for (const std::string_view sign : kSigns)
    if (MlStartsAt(text, position, sign)) return sign.size();
  return 0;
}

// A column whose every cell is a lone "|" between two others marks a rule
// between them ("[(1,2,|,3),(4,5,|,6)]"): the column goes, its rule is
// set right of the column before it. The columns left.
std::size_t TakeColumnRules(std::vector<std::string_view>& cells, std::size_t rows, std::size_t columns,
                            std::uint32_t& rules) {
  const auto isRule = [&](std::size_t c) {
    for (std::size_t r = 0; r < rows; ++r)
      if (CMlAsciiMath::RemoveBlank(cells[r * columns + c]) != "|") return false;
    return true;
  };
  std::vector<bool> rule(columns, false);
  for (std::size_t c = 1; c + 1 < columns; ++c) rule[c] = !rule[c - 1] && isRule(c);
  std::size_t kept = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    if (rule[c]) rules |= 1u << (kept - 1);
    else ++kept;
  }
  if (kept == columns) return columns;
  std::vector<std::string_view> left;
  left.reserve(rows * kept);
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (!rule[i % columns]) left.push_back(cells[i]);
  cells = std::move(left);
  return kept;
}

// Where the character that starts at the position ends: a character
// outside ASCII is all the bytes of its UTF-8 form (a byte of none, alone).
std::size_t CharacterEnd(std::string_view text, std::size_t position) {
  uint32_t code = 0;
  MlDecodeUtf8(text, position, code);
  return position;
}

}  // namespace

void CMlAsciiMath::SkipBlank(std::string_view text, std::size_t& position) {
  while (position < text.size() && MlIsBlank(text[position])) ++position;
}

std::string_view CMlAsciiMath::RemoveBlank(std::string_view text) {
  std::size_t start = 0, end = text.size();
  while (start < end && MlIsBlank(text[start])) ++start;
  while (end > start && MlIsBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// One pass: closing names are tried before opening names at each position;
// a "|" closes only an open "|", and a bar left open inside another fence
// is plain content when that fence closes ("(a|b)", "[0,1)" and "(|x|)"
// all close where they should). A sign whose name holds a bar ("|->") is
// no bar.
// A fence with one visible side is written with the invisible name on the
// other: "{: x |" (a bar left open right after an unclosed "{:" closes it,
// where another fence closes around them or the text ends) and "| x :}"
// (":}" closes an open bar that stands on no "{:" of its own).
AsciiMathFences CMlAsciiMath::MatchFences(std::string_view text) {
  AsciiMathFences fences;
  // The open names, a run of one name written back to back as one entry:
  // ten million "{" hold one entry, not ten million.
  struct Open {
    std::size_t at;     // where the run's first name starts
    std::size_t count;  // names in the run
    int name;
    std::size_t Last() const { return at + (count - 1) * g_AsciiMathOpenFence[name].size(); }
  };
  std::vector<Open> open;
  // "{: x |": the bar on top closes the "{:" under it.
  const auto closeInvisibleByBar = [&] {
    const std::size_t n = open.size();
    if (n < 2 || open[n - 1].name != kBarFence || open[n - 2].name != kInvisibleFence) return;
    const Open bar = open.back();
    open.pop_back();
    Open& invisible = open.back();
    fences.push_back({invisible.Last(), kInvisibleFence, kBarFence, bar.at});
    if (--invisible.count == 0) open.pop_back();
  };
  const FenceNamesByByte& byByte = FenceNamesByFirstByte();
  std::size_t i = 0;
  while (i < text.size()) {
    if (const std::size_t length = SignWithBarAt(text, i); length > 0) {
      i += length;
      continue;
    }
    const FenceNamesAt& names = byByte[static_cast<unsigned char>(text[i])];
    if (names.opens + names.closes == 0) {
      ++i;
      continue;
    }
    const int close = FirstNameAt(text, i, names.close, names.closes, g_AsciiMathCloseFence);
    const bool barCloses = close == kBarFence && !open.empty() && open.back().name == kBarFence;
    if (close >= 0 && (close != kBarFence || barCloses)) {
      const bool barOnOwn = open.size() == 1 || (open.size() > 1 && open[open.size() - 2].name != kInvisibleFence);
      const bool closesBar = close == kBarFence || (close == kInvisibleFence && barOnOwn);
      if (close != kInvisibleFence && close != kBarFence) closeInvisibleByBar();
      while (!closesBar && !open.empty() && open.back().name == kBarFence) open.pop_back();
      if (!open.empty()) {
        Open& top = open.back();
        fences.push_back({top.Last(), top.name, close, i});
        if (--top.count == 0) open.pop_back();
      }
      i += g_AsciiMathCloseFence[close].size();
      continue;
    }
    const int opening = FirstNameAt(text, i, names.open, names.opens, g_AsciiMathOpenFence);
    if (opening >= 0) {
      // A bar is never a run: "|" after an open "|" closes it.
      if (!open.empty() && open.back().name == opening && opening != kBarFence &&
          open.back().Last() + g_AsciiMathOpenFence[opening].size() == i)
        ++open.back().count;
      else
        open.push_back({i, 1, opening});
      i += g_AsciiMathOpenFence[opening].size();
      continue;
    }
    ++i;
  }
  closeInvisibleByBar();
  // Recorded as they close: inner fences before the ones around them.
  std::sort(fences.begin(), fences.end(),
            [](const AsciiMathFence& a, const AsciiMathFence& b) { return a.openAt < b.openAt; });
  return fences;
}

const AsciiMathFence* AsciiMathFenceOpeningAt(const AsciiMathFences& fences, std::size_t at) {
  const auto it = std::lower_bound(fences.begin(), fences.end(), at,
                                   [](const AsciiMathFence& f, std::size_t place) { return f.openAt < place; });
  return it != fences.end() && it->openAt == at ? &*it : nullptr;
}

AsciiMathFenceMap::AsciiMathFenceMap(std::string_view text)
    : m_Text(text), m_Fences(CMlAsciiMath::MatchFences(text)) {}

std::size_t AsciiMathFenceMap::MatchingBracket(std::string_view part, std::size_t position, char open,
                                               char close) const {
  auto kind = std::find_if(m_Brackets.begin(), m_Brackets.end(), [&](const Brackets& b) { return b.open == open; });
  if (kind == m_Brackets.end()) {
    Brackets made{open, {}};
    std::vector<std::size_t> unclosed;
    for (std::size_t i = 0; i < m_Text.size(); ++i) {
      if (m_Text[i] == open) {
        unclosed.push_back(i);
      } else if (m_Text[i] == close && !unclosed.empty()) {
        made.pairs.emplace_back(unclosed.back(), i);
        unclosed.pop_back();
      }
    }
    std::sort(made.pairs.begin(), made.pairs.end());
    m_Brackets.push_back(std::move(made));
    kind = std::prev(m_Brackets.end());
  }
  // A bracket is closed where the count of the two characters after it
  // first comes back to naught, so a part finds the same pair as the whole.
  const std::size_t at = Offset(part) + position;
  const auto pair = std::lower_bound(kind->pairs.begin(), kind->pairs.end(), std::make_pair(at, std::size_t(0)));
  if (pair == kind->pairs.end() || pair->first != at || pair->second - at >= part.size() - position)
    return std::string_view::npos;
  return position + (pair->second - at);
}

std::optional<AsciiMathFence> AsciiMathFenceMap::OpeningAt(std::string_view part, std::size_t position) const {
  const std::size_t offset = Offset(part);
  const AsciiMathFence* fence = AsciiMathFenceOpeningAt(m_Fences, offset + position);
  if (!fence) return std::nullopt;
  return AsciiMathFence{position, fence->open, fence->close, fence->closeAt - offset};
}

bool AsciiMathFenceMap::IsInsideOfFence(std::string_view part) const {
  const std::size_t at = Offset(part);
  // The fences that open before the part, the nearest last: the one it
  // would be the inside of opens one name's length before it.
  const auto end = std::lower_bound(m_Fences.begin(), m_Fences.end(), at,
                                    [](const AsciiMathFence& f, std::size_t place) { return f.openAt < place; });
  for (auto it = end; it != m_Fences.begin() && at - std::prev(it)->openAt <= kLongestFenceName;) {
    const AsciiMathFence& fence = *--it;
    if (fence.openAt + g_AsciiMathOpenFence[fence.open].size() == at) return fence.closeAt == at + part.size();
  }
  return false;
}

bool CMlAsciiMath::GetMatrixCommand(std::string_view text, st_asciimathconvertcommand& token, char open, char close,
                                    bool& tooLarge, const AsciiMathFenceMap* fences) {
  std::vector<std::string_view> cells;
  std::size_t rows = 0, columns = 0, position = 0;
  tooLarge = false;
  while (true) {
    SkipBlank(text, position);
    if (position == text.size()) break;
    if (rows > 0) {
      if (text[position] != ',') return false;
      SkipBlank(text, ++position);
    }
    if (position == text.size() || text[position] != open) return false;
    std::size_t start = ++position, inRow = 0;
    int depth = 0;
    bool closed = false;
    for (; position < text.size() && !closed; ++position) {
      const char c = text[position];
      if (c != open && depth == 0 && fences) {
        // A group of another kind ("{:b,c:}") is whole in its cell; bars
        // pair within their cell alone.
        if (const auto fence = fences->OpeningAt(text, position); fence && fence->open != kBarFence) {
          position = fence->closeAt + g_AsciiMathCloseFence[fence->close].size() - 1;
          continue;
        }
      }
      if (c == open && depth == 0 && fences) {
        // Nothing inside the group ends a cell: go to its closing bracket.
        position = fences->MatchingBracket(text, position, open, close);
        if (position == std::string_view::npos) return false;
      } else if (c == open) ++depth;
      else if (c == close && depth > 0) --depth;
      else if ((c == ',' && depth == 0) || (c == close && depth == 0)) {
        cells.push_back(text.substr(start, position - start));
        start = position + 1;
        closed = c == close;
        if (++inRow > kMatrixLimit) return tooLarge = true, false;
      }
    }
    if (!closed) return false;
    if (rows == 0) columns = inRow;
    else if (inRow != columns) return false;
    if (++rows > kMatrixLimit) return tooLarge = true, false;
  }
  if (rows > 0) columns = TakeColumnRules(cells, rows, columns, token.columnRules);
  // One bracketed row of one cell is a group in brackets ("((x+1))",
  // "f^((n))"): a matrix has a second row or a second column.
  if (rows == 0 || columns == 0 || rows * columns == 1) return false;
  token.kind = kAsciiMathMatrix;
  token.source = text;
  token.rows = static_cast<std::uint8_t>(rows);
  token.columns = static_cast<std::uint8_t>(columns);
  token.arguments = std::move(cells);
  return true;
}

bool CMlAsciiMath::ReadAlias(std::string_view text, std::size_t& position, st_asciimathconvertcommand& token) {
  for (const AsciiMathAlias& alias : kAsciiMathAliases) {
    if (!MlStartsAt(text, position, alias.from)) continue;
    if (alias.letter != 0) {
      // "CC" is the double-struck C: the name's first letter.
      token.kind = kAsciiMathText;
      token.text = text.substr(position, 1);
      token.styled = true;
      token.style = 0x21;
    } else if (alias.symbol < 0) {
      token.kind = kAsciiMathText;
      token.text = alias.to;
    } else {
      token.kind = kAsciiMathSymbol;
      token.text = alias.to;
      token.symbol = alias.symbol;
    }
    position += alias.from.size();
    return true;
  }
  return false;
}

CMlAsciiMath::Word CMlAsciiMath::ReadCommandWord(std::string_view text, AsciiMathScan& scan,
                                                 std::size_t& position, st_asciimathconvertcommand& token) {
  for (const AsciiMathCommand& command : kAsciiMathCommands) {
    if (!MlStartsAt(text, position, command.name)) continue;
    std::size_t at = position + command.name.size();
    const Level level(*this);
    if (!level.ok()) {
      scan.tooDeep = true;
      return Word::kUnfinished;
    }
    for (int k = 0; k < command.arguments; ++k) {
      st_asciimathconvertcommand argument;
      const std::size_t start = at;
      if (!GetNextElement(text, scan, at, argument, true)) {
        if (scan.tooDeep) return Word::kUnfinished;
        // The text ends first ("x/", a lone "sqrt"): the command keeps an
        // empty slot for each argument it lacks.
        token.lacksArgument = true;
        token.arguments.resize(static_cast<std::size_t>(command.arguments), text.substr(text.size()));
        break;
      }
      // An argument the text ends inside is taken as far as it goes.
      if (command.arguments == 1 && !ExtendArgument(text, scan, start, at, command.kind, argument) && scan.tooDeep)
        return Word::kUnfinished;
      token.arguments.push_back(argument.source);
    }
    token.kind = command.kind;
    token.text = command.name;
    position = at;
    return Word::kRead;
  }
  return Word::kNone;
}

// A font modifier and what it modifies: a fenced group's inside, a quoted
// text (in the modifier's face, else plain), or one character.
bool CMlAsciiMath::ReadModified(std::string_view text, const AsciiMathScan& scan, std::size_t& position,
                                st_asciimathconvertcommand& token) {
  for (const AsciiMathModifier& modifier : kAsciiMathModifiers) {
    if (!MlStartsAt(text, position, modifier.name)) continue;
    std::size_t at = position + modifier.name.size();
    SkipBlank(text, at);
    if (at == text.size()) {
      // Nothing to modify: the modifier's letters are read on as text.
      return false;
    }
    int face = modifier.face;
    std::string_view modified;
    int kind = kAsciiMathText;
    if (const auto fence = scan.fences.OpeningAt(text, at)) {
      // A group is read as math in the modifier's look: bb(phi) is a bold
      // phi, not bold letters.
      const std::size_t inside = at + g_AsciiMathOpenFence[fence->open].size();
      modified = text.substr(inside, fence->closeAt - inside);
      at = fence->closeAt + g_AsciiMathCloseFence[fence->close].size();
      kind = kAsciiMathGroup;
    } else if (const std::size_t quote = text[at] == '"' ? text.find('"', at + 1) : std::string_view::npos;
               quote != std::string_view::npos) {
      modified = text.substr(at + 1, quote - at - 1);
      if (face == -1) face = 1;
      at = quote + 1;
    } else if (!MlIsBlank(text[at])) {
      const std::size_t end = CharacterEnd(text, at);
      modified = text.substr(at, end - at);
      at = end;
    }
    token.kind = RemoveBlank(modified).empty() ? kAsciiMathNothing : kind;
    token.text = modified;
    token.styled = true;
    token.style = static_cast<std::int8_t>(modifier.style);
    token.face = static_cast<std::int8_t>(face);
    position = at;
    return true;
  }
  return false;
}

bool CMlAsciiMath::ExtendArgument(std::string_view text, AsciiMathScan& scan, std::size_t start,
                                  std::size_t& position, int kind, st_asciimathconvertcommand& argument) {
  const auto takeNext = [&] {
    st_asciimathconvertcommand next;
    if (!GetNextElement(text, scan, position, next, true)) return false;
    argument.source = text.substr(start, position - start);
    return true;
  };
  const auto nextStartsWith = [&](std::string_view characters) {
    std::size_t at = position;
    SkipBlank(text, at);
    return at < text.size() && characters.find(text[at]) != std::string_view::npos;
  };
  const auto takeScripts = [&] {
    for (int scripts = 0; scripts < 2 && nextStartsWith("^_"); ++scripts)
      if (!takeNext()) return false;
    return true;
  };
  const bool script = kind == kAsciiMathSub || kind == kAsciiMathSuper;
  const bool fraction = kind == kAsciiMathFraction || kind == kAsciiMathSlashFraction;
  if (!script && !fraction) return true;
  // "e^-x" raises -x, "sin^-1 x" is sin to the power -1 applied to x,
  // "1/-x" divides by -x; "2^- +3" raises a lone minus.
  const bool boundMinus = argument.text == "-" && position < text.size() && !MlIsBlank(text[position]);
  if (boundMinus && !takeNext()) return false;
  if (script) return true;
  // A denominator is a simple expression: a function with its scripts and
  // operand ("1/sin^2 x", "1/f(x)"), a token with its scripts ("3^2/4^2").
  const bool function = !boundMinus && !argument.styled &&
                        ((argument.kind == kAsciiMathStandard && AsciiMathIsFunctionWord(argument.text)) ||
                         (argument.kind == kAsciiMathText && AsciiMathIsOneLetterFunction(argument.text) &&
                          nextStartsWith("(")));
  if (function && (!takeScripts() || !takeNext())) return false;
  return takeScripts();
}

namespace {

constexpr std::size_t kLongestName = 32;


// Where the run of letters that starts at the position ends.
std::size_t LetterRunEnd(std::string_view text, std::size_t position, std::size_t limit = std::string_view::npos) {
  const std::size_t stop = std::min(text.size(), limit == std::string_view::npos ? text.size() : position + limit);
  while (position < stop && MlIsAsciiLetter(text[position])) ++position;
  return position;
}

// A number is one token: digits with at most one decimal point inside them.
std::size_t NumberEnd(std::string_view text, std::size_t position) {
  std::size_t end = position;
  while (end < text.size() && MlIsAsciiDigit(text[end])) ++end;
  if (end + 1 < text.size() && text[end] == '.' && MlIsAsciiDigit(text[end + 1]))
    for (++end; end < text.size() && MlIsAsciiDigit(text[end]);) ++end;
  return end;
}

// A word the tables already give a meaning: an alias, a command.
bool IsTableWord(std::string_view word) {
  for (const AsciiMathAlias& alias : kAsciiMathAliases)
    if (alias.from == word) return true;
  for (const AsciiMathCommand& command : kAsciiMathCommands)
    if (command.name == word) return true;
  return false;
}

// A whole word that AsciiMath knows by its LaTeX name ("infty", "approx",
// "cdot", "exists") where the table spells it otherwise: the symbol's id, or
// -1 when the word is no such name or the tables already name it whole.
int SymbolOfWholeWord(std::string_view text, std::size_t position) {
  const std::size_t end = LetterRunEnd(text, position, kLongestName + 1);
  const std::size_t length = end - position;
  if (length < 2 || length > kLongestName || (end < text.size() && MlIsAsciiLetter(text[end]))) return -1;
  const std::string_view word = text.substr(position, length);
  std::string named;
  if (IsTableWord(word) || (CMlEntities::GetSymbolIdByAsciiMath(text, position, named) >= 0 && named == word))
    return -1;
  return CMlEntities::GetSymbolIdByLatex("\\" + std::string(word));
}

// "dx", "dy", "dz" and "dt" are differentials: one item of two letters,
// so that "dy/dx" divides the one by the other.
bool IsDifferentialAt(std::string_view text, std::size_t position) {
  return position + 1 < text.size() && text[position] == 'd' &&
         std::string_view("xyzt").find(text[position + 1]) != std::string_view::npos;
}

}  // namespace

bool CMlAsciiMath::GetNextElement(std::string_view text, AsciiMathScan& scan, std::size_t& position,
                                  st_asciimathconvertcommand& token, bool parenthesis) {
  const std::size_t start = position;
  SkipBlank(text, position);
  if (position >= text.size()) return false;
  // A parenthesised group stands for its inside; a styled one for its
  // modifier with it.
  auto finish = [&] {
    if (token.kind != kAsciiMathGroup || token.styled) token.source = text.substr(start, position - start);
    return true;
  };
  auto plain = [&](std::size_t end) {
    token.kind = kAsciiMathText;
    token.text = text.substr(position, end - position);
    position = end;
    return finish();
  };
  const char first = text[position];
  if (position < scan.plainWordEnd && MlIsAsciiLetter(first)) return plain(position + 1);
  if (MlIsAsciiDigit(first)) return plain(NumberEnd(text, position));
  // A fence that opens here ("langle x rangle") is read as a fence below.
  if (MlIsAsciiLetter(first) && !scan.fences.OpeningAt(text, position)) {
    if (const int id = SymbolOfWholeWord(text, position); id >= 0) {
      token.kind = kAsciiMathSymbol;
      token.symbol = id;
      token.text = text.substr(position, LetterRunEnd(text, position) - position);
      position += token.text.size();
      return finish();
    }
  }
  if (IsDifferentialAt(text, position)) return plain(position + 2);

  // Before the aliases: a fence name that a closing one answers is the
  // fence ("lceiling x rceiling"), one alone the sign ("<<").
  if (const auto fence = scan.fences.OpeningAt(text, position)) {
    const std::string_view opening = g_AsciiMathOpenFence[fence->open];
    const std::string_view closing = g_AsciiMathCloseFence[fence->close];
    const std::size_t inside = position + opening.size();
    token.text = text.substr(inside, fence->closeAt - inside);
    position = fence->closeAt + closing.size();
    if (parenthesis && opening == "(" && closing == ")") {
      token.kind = kAsciiMathGroup;
      token.source = token.text;
    } else {
      token.kind = kAsciiMathFence;
      token.open = static_cast<std::int8_t>(fence->open);
      token.close = static_cast<std::int8_t>(fence->close);
    }
    return finish();
  }
  if (ReadAlias(text, position, token)) return finish();

  // Quoted text is text, even where a symbol's name is quoted ("A" names
  // the capital Alpha, whose glyph is the Latin A).
  if (first == '"') {
    if (const std::size_t quote = text.find('"', position + 1); quote != std::string_view::npos) {
      token.kind = kAsciiMathText;
      token.text = text.substr(position + 1, quote - position - 1);
      token.styled = true;
      token.face = 0;
      position = quote + 1;
      return finish();
    }
  }
  std::string name;
  if (const int id = CMlEntities::GetSymbolIdByAsciiMath(text, position, name); id >= 0) {
    token.kind = kAsciiMathSymbol;
    token.text = text.substr(position, name.size());
    token.symbol = id;
    position += name.size();
    return finish();
  }
  if (const Word word = ReadCommandWord(text, scan, position, token); word != Word::kNone)
    return word == Word::kRead && finish();
  if (ReadModified(text, scan, position, token)) return finish();
  // A letter that is no name: the rest of its word is letters too.
  if (MlIsAsciiLetter(first)) scan.plainWordEnd = LetterRunEnd(text, position);
  // A character outside ASCII that the symbol table has is that symbol (a
  // large operator's sign takes its limits and operand as a name would).
  const std::size_t end = CharacterEnd(text, position);
  uint32_t code = 0;
  std::size_t at = position;
  if (static_cast<unsigned char>(first) >= 0x80 && MlDecodeUtf8(text, at, code)) {
    if (const int id = CMlEntities::GetSymbolId(static_cast<unsigned long>(code)); id >= 0) {
      token.kind = kAsciiMathSymbol;
      token.symbol = id;
      token.text = text.substr(position, end - position);
      position = end;
      return finish();
    }
  }
  return plain(end);
}

namespace {

// The first token of the base whose scripts (two at most) end at `last`.
std::size_t ScriptedStart(const AsciiMathTokens& tokens, std::size_t last) {
  const auto isScript = [](const st_asciimathconvertcommand& t) {
    return t.kind == kAsciiMathSub || t.kind == kAsciiMathSuper;
  };
  std::size_t first = last;
  for (int scripts = 0; scripts < 2 && first > 0 && isScript(tokens[first]); ++scripts) --first;
  return first;
}

bool IsParenthesised(const st_asciimathconvertcommand& t) {
  return t.kind == kAsciiMathGroup || (t.kind == kAsciiMathFence && g_AsciiMathOpenFence[t.open] == "(");
}

// Whether the token is a function applied to the operand after it (its
// scripts between them): "sin x", "log_2(x)", "f(x)", but no "f x".
bool AppliesTo(const st_asciimathconvertcommand& function, const st_asciimathconvertcommand& operand) {
  if (function.styled) return false;
  if (function.kind == kAsciiMathStandard) return AsciiMathIsFunctionWord(function.text);
  return function.kind == kAsciiMathText && AsciiMathIsOneLetterFunction(function.text) && IsParenthesised(operand);
}

}  // namespace

// A fraction takes the simple expression before it as its numerator: a
// token with its scripts (x^2/3), a function with its scripts and operand
// (sin(x)/2, log_2 x/5, f(x)/g(x)), the inside of one parenthesised group
// ((a+b)/c); after a fraction that fraction (a/b/c is (a/b)/c).
void CMlAsciiMath::NumeratorPass(AsciiMathTokens& tokens) {
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    st_asciimathconvertcommand& fraction = tokens[i];
    if (fraction.kind != kAsciiMathFraction && fraction.kind != kAsciiMathSlashFraction) continue;
    st_asciimathconvertcommand& before = tokens[i - 1];
    if (before.kind == kAsciiMathFraction || before.kind == kAsciiMathSlashFraction) {
      before.taken = true;
      fraction.numeratorToken = static_cast<int>(i - 1);
      continue;
    }
    std::size_t first = ScriptedStart(tokens, i - 1);
    if (first > 0) {
      const std::size_t function = ScriptedStart(tokens, first - 1);
      if (AppliesTo(tokens[function], tokens[first])) first = function;
    }
    std::string_view numerator = JoinedSources(tokens, first, i);
    for (std::size_t k = first; k < i; ++k) tokens[k].kind = kAsciiMathNothing;
    const bool parenthesised = first == i - 1 && before.open >= 0 && g_AsciiMathOpenFence[before.open] == "(" &&
                               g_AsciiMathCloseFence[before.close] == ")";
    if (parenthesised && RemoveBlank(numerator).size() == before.text.size() + 2 && !RemoveBlank(before.text).empty())
      numerator = RemoveBlank(before.text);
    fraction.arguments.push_back(numerator);
  }
}

std::string_view CMlAsciiMath::JoinedSources(const AsciiMathTokens& tokens, std::size_t first, std::size_t end) {
  bool adjacent = true;
  for (std::size_t k = first + 1; k < end && adjacent; ++k) {
    const std::string_view before = tokens[k - 1].source;
    adjacent = tokens[k].source.data() == before.data() + before.size();
  }
  if (adjacent) {
    const std::string_view last = tokens[end - 1].source;
    return {tokens[first].source.data(),
            static_cast<std::size_t>(last.data() + last.size() - tokens[first].source.data())};
  }
  std::string& joined = m_Joined.emplace_back();
  for (std::size_t k = first; k < end; ++k) joined += tokens[k].source;
  return joined;
}

bool CMlAsciiMath::GetArrayOfCommands(std::string_view text, bool parenthesis,
                                      bool matrixTest, AsciiMathTokens& tokens, const AsciiMathFenceMap* fences) {
  tokens.clear();
  // What a fence's inside or a matrix's cell holds is counted one level
  // down, where it is cut.
  if (matrixTest) {
    static constexpr char kPairs[][2] = {{'(', ')'}, {'[', ']'}, {'<', '>'}};
    for (const auto& pair : kPairs) {
      st_asciimathconvertcommand matrix;
      bool tooLarge = false;
      if (GetMatrixCommand(text, matrix, pair[0], pair[1], tooLarge, fences)) {
        std::size_t cells = 0;
        for (const std::string_view cell : matrix.arguments) cells += cell.size();
        ChargeTokenised(text.size() - cells);
        tokens.push_back(std::move(matrix));
        return true;
      }
      if (tooLarge) return FailOverBudget("a matrix of more than 32 rows or columns");
    }
  }
  std::optional<AsciiMathFenceMap> own;
  AsciiMathScan scan{fences ? *fences : own.emplace(text)};
  std::size_t insides = 0;
  for (std::size_t position = 0; position < text.size();) {
    st_asciimathconvertcommand token;
    if (!GetNextElement(text, scan, position, token, parenthesis)) break;
    if (++m_lTokens > Budget().nodes) return FailOverNodeBudget();
    if (Params().nOmitAsterisk == 1 && token.kind != kAsciiMathGroup && token.text == "*") continue;
    if (token.kind == kAsciiMathFence) insides += token.text.size();
    tokens.push_back(std::move(token));
  }
  ChargeTokenised(text.size() - insides);
  if (scan.tooDeep) return false;
  if (tokens.empty()) tokens.emplace_back();
  NumeratorPass(tokens);
  return true;
}
