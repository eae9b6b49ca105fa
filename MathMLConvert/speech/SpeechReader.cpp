// The spoken-text reader's frame: the set-up, the lines of the text, the
// word tokeniser and the dispatch of an element to its construct reader.
#include <algorithm>

#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlPlainLeaves.h"
#include "MathMLConvert/core/MlSpeechNames.h"
#include "MathMLConvert/elements/MlMultiLine.h"
#include "MathMLConvert/speech/MlMathSpeech.h"

namespace {

// A word that ends at the end of the text or a space.
bool WordAt(const std::string& text, std::size_t position, std::string_view word) {
  if (!MlStartsAt(text, position, word)) return false;
  const std::size_t after = position + word.size();
  // The end test keeps "sub" from matching inside "subscript", where an 's' follows, so words that
  // begin one another can stand in any order in a table searched this way. A comma does not end a
  // word here.
  return after == text.size() || text[after] == ' ';
}

bool Allowed(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\t' || c == '\n' ||
         c == '\r' || c == ' ' || c == ',' || c == '.' || c == '?';
}

}  // namespace

using S = CMlMathSpeech;
// Indexed by token.kind, so a reader's place is its kind: the plain numbers in the word tables and
// in GetNextElement (11 to 16 for scripts, 17 for modifiers, 22 to 25 for sums, 26 for symbols, 27
// for text) rely on this order.
const S::ReadFn S::kReaders[kSpeechKinds] = {
    &S::ReadFence,    &S::ReadFraction, &S::ReadFraction, &S::ReadRoot,      &S::ReadRoot,      &S::ReadSubSuper,
    &S::ReadSubSuper, &S::ReadUnderOver, &S::ReadUnderOver, &S::ReadTable,   &S::ReadThrough,   &S::ReadScript,
    &S::ReadScript,   &S::ReadScript,   &S::ReadScript,   &S::ReadScript,    &S::ReadScript,    &S::ReadModifier,
    &S::ReadIntegral, &S::ReadIntegral, &S::ReadIntegral, &S::ReadSum,       &S::ReadSum,       &S::ReadSum,
    &S::ReadSum,      &S::ReadSum,      &S::ReadSymbol,   &S::ReadText,      &S::ReadSpace,     &S::ReadSlash,
    &S::ReadRoot,     &S::ReadRoot,     &S::ReadIntegral, &S::ReadIntegral, &S::ReadIntegral, &S::ReadBinomial,
};

CMlMathSpeech::CMlMathSpeech(const st_import_param& params, const MlImportBudget& budget)
    : CMlImportReader("CMlMathSpeech", 18, params, std::string(), budget) {}

bool CMlMathSpeech::ReadMathSpeech(const std::string& text) {
  if (text.size() > Budget().textBytes)
    return FailOverBudget("a text of more than " + std::to_string(Budget().textBytes) + " bytes");
  if (!Begin("ReadMathSpeech")) return false;
  const CMlAttribute inherited = SetRootStyle();
  // Words joined by dashes read as words apart.
  std::string copy = text;
  std::replace(copy.begin(), copy.end(), '-', ' ');
  // One byte outside the set refuses the whole text when nAnyText is 0. Dashes pass because they
  // are spaces by now.
  if (Params().nAnyText == 0 && !std::all_of(copy.begin(), copy.end(), Allowed)) return Fail(18, "ReadTop");
  // A tab or a line end parts words as a blank does: a word before one is
  // still the word ("pi" at the end of a pasted line), not its letters.
  std::replace_if(copy.begin(), copy.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return ReadTop(copy, inherited, *Root());
}

// Lines are cut at every "newline", also inside a longer word; the blank
// before it is no part of the line.
bool CMlMathSpeech::ReadTop(const std::string& text, const CMlAttribute& attribute, CMlTemplate& root) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(g_MathSpeechNewLine, start)) != std::string::npos;) {
    // For "a newline b" the match is at 2, so the piece is substr(0, 1), "a", and the next search
    // starts at 9. A "newline" at the very start adds no piece, while in "a newline newline b" the
    // second match (at 10, start 9) adds an empty one, a blank line.
    if (at != start) pieces.push_back(text.substr(start, at - start - 1));
    start = at + g_MathSpeechNewLine.size();
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  if (pieces.empty()) return Fail(18, "ReadTop");
  auto readLine = [&](const std::string& piece, CMlTemplate& box) {
    // The loop has no step of its own: ReadContent moves position, over at least one byte or to
    // the end of the piece. An empty piece reads nothing and succeeds.
    for (std::size_t position = 0; position < piece.size();)
      if (!ReadContent(piece, position, attribute, box)) return false;
    return true;
  };
  if (pieces.size() == 1) return readLine(pieces[0], root);
  // Every line is a box of its own, made at once.
  if (pieces.size() > static_cast<std::size_t>(Budget().nodes)) return FailOverNodeBudget();
  auto* multi = Make<CMlMultiLine>("CMlMathSpeech::ReadTop", root, nullptr, 0, 0, static_cast<int>(pieces.size()));
  if (!multi) return false;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (!readLine(pieces[i], *static_cast<CMlTemplate*>(multi->GetLine(static_cast<int>(i))))) return false;
  return true;
}

bool CMlMathSpeech::ReadContent(const std::string& text, std::size_t& position, const CMlAttribute& attribute,
                                CMlTemplate& parent) {
  const Level level(*this);
  if (!level.ok()) return false;
  SkipBlank(text, position);
  st_mathspeechconvertcommand token;
  token.attribute = attribute;
  // Set anew for each token, since GetNextElement needs to know whether this box already holds
  // something to tell "squared" as a power from a symbol name such as "squared plus".
  m_afterBase = parent.GetNumOfChildren() > 0;
  const std::size_t start = position;
  const bool read = GetNextElement(text, position, token);
  ChargeTokenised(position - start);
  if (!read) return true;
  if (token.kind < 0 || token.kind >= kSpeechKinds) return true;
  // Symbols and characters carry the token's own attribute (a style word
  // before them).
  const bool own = token.kind == kSpeechSymbol || token.kind == kSpeechText;
  const Call call{text, position, token, own ? token.attribute : attribute, parent};
  return (this->*kReaders[token.kind])(call);
}

void CMlMathSpeech::SkipBlank(const std::string& text, std::size_t& position) {
  while (position < text.size() && MlIsBlank(text[position])) ++position;
}

// Cuts spaces only, at both ends: "  ab " has its first letter at 2 and its last at 3, so 2
// characters stay. The early return is needed because substr throws when asked to start past the
// end.
std::string CMlMathSpeech::TrimString(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool CMlMathSpeech::GetAttribute(const std::string& text, std::size_t& position, CMlAttribute& attribute) {
  // The two-word rows come first, otherwise "bold italic" would stop at "bold" and leave "italic"
  // in the text. A -1 leaves that field as it was, so "german" changes the style and keeps the
  // face.
  static constexpr struct {
    std::string_view word;
    int face;
    int style;
  } kStyles[] = {{"italic bold", 6, -1}, {"bold italic", 6, -1}, {"italic", 4, -1}, {"bold", 2, -1}, {"german", -1, 0x23}};
  SkipBlank(text, position);
  for (const auto& s : kStyles) {
    if (!MlStartsAt(text, position, s.word)) continue;
    attribute.m_bSet = true;
    if (s.face != -1) attribute.m_iFace = s.face;
    if (s.style != -1) attribute.m_iStyle = s.style;
    position += s.word.size();
    return true;
  }
  return false;
}

// Tries the tables in a fixed order, and the first match wins: modifiers, commands, symbol names,
// operators, the two named-character lookups, then one plain character. Modifiers precede commands
// so that "over bar" is not taken as the command "over". Returns false only at the end of the
// text; true can also come with kind not set, after an ignored byte or a style word with nothing
// behind it.
bool CMlMathSpeech::GetNextElement(const std::string& text, std::size_t& position, st_mathspeechconvertcommand& token) {
  SkipBlank(text, position);
  if (position >= text.size()) return false;
  for (const SpeechWord& row : astSpeechModifier) {
    if (!MlStartsAt(text, position, row.word)) continue;
    const bool squaredSymbol =
        row.number == 0 && std::any_of(std::begin(astSpeechSquaredSymbol), std::end(astSpeechSquaredSymbol),
                                       [&](std::string_view w) { return MlStartsAt(text, position, w); });
    // After a base, as in "x squared plus y", the word is the power and "plus" is read next; in an
    // empty box "squared plus" is left to the symbol lookup. Breaking off skips no match, since no
    // later row begins with "squared".
    if (squaredSymbol && !m_afterBase) break;
    token.kind = 17;
    token.modifier = row.number;
    position += row.word.size();
    return true;
  }
  for (const SpeechWord& row : astSpeechCommand) {
    if (!WordAt(text, position, row.word)) continue;
    token.kind = row.number;
    position += row.word.size();
    return true;
  }
  std::string matched;
  if (const int id = CMlEntities::GetSymbolIdByMathSpeech(text, position, matched); id >= 0) {
    const std::size_t after = position + matched.size();
    // These three names are left to astSpeechOperator below, which gives them kinds of their own
    // instead of a plain symbol.
    const bool bigOperator = matched == "sum" || matched == "union" || matched == "intersection";
    if (!bigOperator && (after == text.size() || text[after] == ' ' || text[after] == ',')) {
      token.kind = 26;
      token.symbol = id;
      position = after;
      return true;
    }
  }
  for (const SpeechWord& row : astSpeechOperator) {
    if (!WordAt(text, position, row.word)) continue;
    token.kind = row.number;
    position += row.word.size();
    return true;
  }
  unsigned long at = position;
  for (auto lookup : {GetKvfCharFromMathSpeech, GetKvfFromMathSpeech}) {
    if (std::string name = lookup(text, at); !name.empty()) {
      token.kind = 27;
      token.text = std::move(name);
      position = at;
      return true;
    }
  }
  // The style is gathered in a copy and reaches the token only with a character.
  CMlAttribute styled = token.attribute;
  const bool style = GetAttribute(text, position, styled);
  SkipBlank(text, position);
  bool capital = false;
  if (MlStartsAt(text, position, "capital")) {
    position += 7;
    SkipBlank(text, position);
    capital = true;
  }
  // A style word or "capital" at the end of the text: nothing is read.
  if (position >= text.size()) return true;
  // Stepped past before the test, so an ignored byte is not met again and the loop in ReadTop
  // ends. A character of several UTF-8 bytes gives a warning for each byte.
  const char c = text[position++];
  if (c < 33 || c > 126) {
    Warn("The Command was ignored", "byte " + std::to_string(static_cast<unsigned char>(c)));
    return true;
  }
  token.kind = 27;
  // "capital" shifts a to z only: 'b' becomes 98 - 97 + 65 = 66, 'B'.
  token.text = std::string(1, capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  if (style) token.attribute = styled;
  return true;
}

bool CMlMathSpeech::CreateCharacter(const std::string& text, const CMlAttribute& attribute, CMlTemplate& parent) {
  return MlAppendPlainCharacter(*this, text, attribute, parent, false);
}

bool CMlMathSpeech::CreateSymbol(int id, int kind, const CMlAttribute& attribute, CMlTemplate& parent) {
  return MlAppendPlainSymbol(*this, id, kind, attribute, parent);
}

CMlAttribute CMlMathSpeech::GetCharacterAttribute(const std::string& text, const CMlAttribute& attribute) const {
  return MlPlainCharacterAttribute(*this, text, attribute, false);
}
