// The AsciiMath reader: it finds the math pieces of a text (between
// backquotes, or "amath" and "endamath"), cuts each line of math into
// tokens, reads them into a conversion tree and writes the tree as KVF text
// (through the import frame).
//
// Every text of a token (an argument, a fence's inside) is read by
// recursion, one Level each, and every token counts against the budget's
// nodes, so the budget bounds both the stack and the work. Errors are code
// 17 (no AsciiMath, or past the budget), 7 (a version the engine lacks) and
// 1 (no memory), with the routine's name as detail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MathMLConvert/core/MlAlphanumerics.h"
#include "MathMLConvert/core/MlImportReader.h"

struct st_convertintegraldata;
struct st_convertsumdata;

enum AsciiMathKind : int {
  kAsciiMathGroup = 1,          // parentheses read as plain grouping
  kAsciiMathFraction = 2,       // "/"
  kAsciiMathSlashFraction = 3,  // "//"
  kAsciiMathRoot = 4,           // "sqrt", "root"
  kAsciiMathUnderline = 5,      // "ul", "underline", "overline"
  kAsciiMathAccent = 6,         // "bar", "hat", "vec", "dot", "ddot", "dddot", "tilde"
  kAsciiMathSub = 7,            // "_"
  kAsciiMathSuper = 8,          // "^"
  kAsciiMathSpace = 9,          // "\ ", "quad", "qquad"
  kAsciiMathFence = 10,
  kAsciiMathSymbol = 11,        // a name of the symbol table, or an alias of one
  kAsciiMathText = 12,          // a character, quoted text, a modified text
  kAsciiMathMatrix = 13,
  kAsciiMathOverset = 14,       // "overset", "stackrel": the first argument over the second
  kAsciiMathStandard = 15,      // a function or other upright word
  kAsciiMathTextCommand = 16,   // "text"
  kAsciiMathNothing = 17,       // empty, or taken up as a fraction's numerator
  kAsciiMathBrace = 18,         // "obrace", "ubrace": a brace over or under, its script the label
  kAsciiMathNorm = 19,          // "norm", "abs", "floor", "ceil": the fence the word names around
  kAsciiMathUnderset = 20,      // "underset": the first argument under the second
  kAsciiMathCancel = 21,        // "cancel": a slash through
  kAsciiMathOverArc = 22,       // "overarc", "overparen": a parenthesis over
  kAsciiMathColour = 23,        // "color": the second argument in the colour the first names
  kAsciiMathFrac = 24,          // "frac": the first argument over the second
  kAsciiMathWrapper = 25,       // "id", "class": the second argument, the first (a page's name) dropped
};

// A token's texts are views of the text it was cut from (or of the tables
// for a name the tables give), so cutting copies no text: the text read
// outlives its tokens.
// A line holds up to the budget's quarter of a million tokens, so the small
// fields take a byte each.
struct st_asciimathconvertcommand {
  int kind = kAsciiMathNothing;
  std::string_view text;    // the name, the inside of a fence or group, or the text
  std::string_view source;  // from where the search began (blanks included) to the end
  // Argument sources (a fraction's denominator, then its numerator); a
  // matrix's cells, row by row.
  std::vector<std::string_view> arguments;
  int symbol = -1;  // the symbol's id, when the tokeniser knows it
  // The token this fraction takes as its numerator (a fraction before it:
  // a/b/c is (a/b)/c); -1 when the numerator is its second argument.
  int numeratorToken = -1;
  std::int8_t open = -1, close = -1;  // a fence's names, as indices of the fence tables
  std::uint8_t rows = 0, columns = 0;  // a matrix's (32 at most)
  std::uint32_t columnRules = 0;       // a matrix's: bit c, a rule right of column c
  // What the token sets over the attribute it is read with (a double-struck
  // alias, a font modifier, quoted text): an alphabet and a face, -1 for the
  // attribute's own.
  bool styled = false;
  std::int8_t style = -1, face = -1;
  bool taken = false;  // read as the numerator of the fraction after it
  bool lacksArgument = false;  // the text ended before an argument: its slot is empty

  CMlAttribute StyledOver(CMlAttribute attribute) const {
    if (!styled) return attribute;
    attribute.m_bSet = true;
    if (style != -1) attribute.m_iStyle = style;
    if (face != -1) attribute.m_iFace = face;
    return attribute;
  }
};

// Kept in blocks: a line of 200,000 tokens grows without being copied
// into fresh memory at each doubling, and a token never moves.
using AsciiMathTokens = std::deque<st_asciimathconvertcommand>;

// A token with the scripts that follow it; a script without a base has an
// empty group as its base.
struct AsciiMathItem {
  const st_asciimathconvertcommand* base = nullptr;
  const st_asciimathconvertcommand* sub = nullptr;
  const st_asciimathconvertcommand* sup = nullptr;
};

// Where each fence that closes in a text ends: found in one pass over the
// text, so that a text of many openings is not scanned again for each.
struct AsciiMathFence {
  std::size_t openAt;   // where the opening name starts
  int open;             // index of the opening name
  int close;            // index of the closing name
  std::size_t closeAt;  // where the closing name starts
};
// The fences of a text in the order of their openings. A text of 16 MB can
// hold 8 million pairs: a sorted array takes a third of a hash map's memory.
using AsciiMathFences = std::vector<AsciiMathFence>;
// The fence whose opening name starts at `at`, or null.
const AsciiMathFence* AsciiMathFenceOpeningAt(const AsciiMathFences& fences, std::size_t at);

// The fences of a text, found once and looked up by place in that text or
// in the inside of one of its fences. Matching the inside on its own pairs
// the same names as the whole text does there (what lies outside a fence
// cannot reach into it), so a fence nested in a fence nested in a fence is
// not matched again at each level.
class AsciiMathFenceMap {
 public:
  explicit AsciiMathFenceMap(std::string_view text);
  AsciiMathFenceMap(const AsciiMathFenceMap&) = delete;
  AsciiMathFenceMap& operator=(const AsciiMathFenceMap&) = delete;

  // The fence whose opening name starts at the position of `part`, a view
  // of the text mapped (the text or the inside of one of its fences), with
  // its places in `part`; none when no fence opens there.
  std::optional<AsciiMathFence> OpeningAt(std::string_view part, std::size_t position) const;
  // Whether `part`, a view of the text mapped, is exactly the inside of one
  // of its fences (a matrix's row of one cell is).
  bool IsInsideOfFence(std::string_view part) const;
  // Where in `part` the bracket `open` at the position is closed, counting
  // only `open` and `close`; npos when not within `part`. A matrix's row
  // steps over a bracketed group this way instead of through it.
  std::size_t MatchingBracket(std::string_view part, std::size_t position, char open, char close) const;

 private:
  std::size_t Offset(std::string_view part) const { return static_cast<std::size_t>(part.data() - m_Text.data()); }

  std::string_view m_Text;
  AsciiMathFences m_Fences;
  // Each bracket's place and its closing one's, by opening place; made for
  // a kind of bracket the first time a matrix asks.
  struct Brackets {
    char open;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
  };
  mutable std::vector<Brackets> m_Brackets;
};

// What the tokeniser knows of the text it cuts: its fences, and where the
// word it is inside ends once a letter of that word was no name (the rest of
// the word is letters: "floor" is not f, l, infinity, r).
struct AsciiMathScan {
  const AsciiMathFenceMap& fences;
  std::size_t plainWordEnd = 0;
  // Arguments nested deeper than the budget: the error is recorded and the
  // text is refused (a chain of prefix commands nests one level each).
  bool tooDeep = false;
};

class CMlAsciiMath : public CMlImportReader {
 public:
  explicit CMlAsciiMath(const st_import_param& params, std::string language = MlLanguageOfEnvironment(),
                        const MlImportBudget& budget = MlExchangeBudget());

  bool ReadAsciiMath(const std::string& text);
  bool ReadTop(const std::string& text, const CMlAttribute& attribute, CMlTemplate& parent);

  // ---- the tokeniser (AsciiMathTokens.cpp)

  // The tokens of the text, cut by the fences given (of the text, or of a
  // text it is the inside of a fence of), or else by its own; false when
  // the text holds more than the budget allows, or a matrix past its bounds
  // (the error recorded).
  bool GetArrayOfCommands(std::string_view text, bool parenthesis, bool matrixTest, AsciiMathTokens& tokens,
                          const AsciiMathFenceMap* fences = nullptr);
  // One token at the position, the position after it; false at the end.
  bool GetNextElement(std::string_view text, AsciiMathScan& scan, std::size_t& position,
                      st_asciimathconvertcommand& token, bool parenthesis);
  // A text of bracketed rows of cells as one matrix token; false when it is
  // none. Past 32 rows or columns: tooLarge, false.
  // With the fences of the text (the text or a fence's inside), the row
  // steps over bracketed groups rather than through them.
  static bool GetMatrixCommand(std::string_view text, st_asciimathconvertcommand& token, char open, char close,
                               bool& tooLarge, const AsciiMathFenceMap* fences = nullptr);
  static AsciiMathFences MatchFences(std::string_view text);
  static void SkipBlank(std::string_view text, std::size_t& position);
  static std::string_view RemoveBlank(std::string_view text);

  // ---- content and constructs (AsciiMathContent.cpp)

  // The text's tokens read into the parent; `fences` as for
  // GetArrayOfCommands.
  bool ReadContent(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent, bool matrixTest,
                   const AsciiMathFenceMap* fences = nullptr);
  bool ReadItem(const AsciiMathTokens& tokens, const AsciiMathItem& item, const CMlAttribute& attribute,
                CMlTemplate& parent, const AsciiMathItem* next, bool* tookNext);
  bool ReadScript(const AsciiMathTokens& tokens, const AsciiMathItem& item, const CMlAttribute& attribute,
                  CMlTemplate& parent, const AsciiMathItem* next, bool* tookNext);
  bool ReadLeftScripts(const AsciiMathTokens& tokens, const AsciiMathItem& item, const CMlAttribute& attribute,
                       CMlTemplate& parent, const AsciiMathItem* next, bool* tookNext);
  bool ReadCommand(const AsciiMathTokens& tokens, const st_asciimathconvertcommand& token,
                   const CMlAttribute& attribute, CMlTemplate& parent, const AsciiMathItem* next, bool* tookNext);

  bool CreateSymbol(int id, int kind, const CMlAttribute& attribute, CMlTemplate& parent);
  bool CreateCharacter(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent);
  CMlAttribute GetCharacterAttribute(std::string_view text, const CMlAttribute& attribute) const;
  // A letter of a mathematical alphabet (MlStyledLetterOf).
  bool CreateStyledLetter(const MlStyledLetter& letter, const CMlAttribute& attribute, CMlTemplate& parent);


 private:
  struct ReadCall {
    const AsciiMathTokens& tokens;
    const st_asciimathconvertcommand& token;
    const CMlAttribute& attribute;
    CMlTemplate& parent;
  };
  using ReadFn = bool (CMlAsciiMath::*)(const ReadCall&);
  static const ReadFn kReaders[26];

  bool ReadGroup(const ReadCall& call);
  bool ReadFraction(const ReadCall& call);
  bool ReadRoot(const ReadCall& call);
  bool ReadUnderOver(const ReadCall& call);
  // The wide accent template for a content of two elements or more; -1 for
  // the accent on one.
  int WideAccentTemplate(std::string_view content);
  bool ReadAccentUpper(const ReadCall& call);
  bool ReadSpace(const ReadCall& call);
  bool ReadFence(const ReadCall& call);
  bool ReadText(const ReadCall& call);
  bool ReadMatrix(const ReadCall& call);
  // "overset", "stackrel" and "underset", nested either way for both.
  bool ReadStack(const ReadCall& call);
  bool ReadCancel(const ReadCall& call);
  bool ReadOverArc(const ReadCall& call);
  bool ReadColour(const ReadCall& call);
  bool ReadFrac(const ReadCall& call);
  bool ReadWrapper(const ReadCall& call);
  bool ReadStandard(const ReadCall& call);
  bool ReadAttributeText(const ReadCall& call);
  // Appends prose: the text in the text style.
  bool AppendProse(std::string_view text, const CMlAttribute& around, CMlTemplate& parent);
  bool ReadNothing(const ReadCall& call);
  bool ReadBrace(const ReadCall& call);
  bool ReadFenceWord(const ReadCall& call);
  // A brace with the script on its side as its label.
  bool ReadLabelledBrace(const st_asciimathconvertcommand& brace, std::string_view label,
                         const CMlAttribute& attribute, CMlTemplate& parent);
  bool ReadIgnored(const ReadCall& call);
  // A text into leaves: runs of ASCII and of the one-byte set's characters
  // by appendRun, each other character a symbol of the symbol table, East
  // Asian two-byte text or else a Unicode leaf.
  template <class AppendRun>
  bool AppendText(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent, AppendRun&& appendRun);
  bool ReadSymbol(const ReadCall& call, const AsciiMathItem* next, bool* tookNext);
  // The integral or large operator a name stands for: an AsciiMath name,
  // or the sign's own character.
  bool IntegralNamed(const std::string& name, st_convertintegraldata& integral) const;
  bool LargeOperatorNamed(const std::string& name, st_convertsumdata& sum) const;
  // A text into a box, one level down; `fences` as for GetArrayOfCommands.
  bool ReadBox(std::string_view text, const CMlAttribute& attribute, CMlTemplate& box, bool matrixTest = false,
               const AsciiMathFenceMap* fences = nullptr);
  bool ReadPrimed(const AsciiMathTokens& tokens, const AsciiMathItem& item, std::size_t primes,
                  const CMlAttribute& attribute, CMlTemplate& parent);
  // An item into a box of its own (an operand, a numerator token).
  bool ReadItemInto(const AsciiMathTokens& tokens, const AsciiMathItem& item, const CMlAttribute& attribute,
                    CMlTemplate& box);

  bool ReadAlias(std::string_view text, std::size_t& position, st_asciimathconvertcommand& token);
  enum class Word { kNone, kRead, kUnfinished };
  Word ReadCommandWord(std::string_view text, AsciiMathScan& scan, std::size_t& position,
                       st_asciimathconvertcommand& token);
  // A script's or a denominator's argument grown to what AsciiMath takes
  // there: a minus with the token after it, a denominator's own scripts.
  // The argument was read from `start` to `position`.
  bool ExtendArgument(std::string_view text, AsciiMathScan& scan, std::size_t start, std::size_t& position,
                      int kind, st_asciimathconvertcommand& argument);
  bool ReadModified(std::string_view text, const AsciiMathScan& scan, std::size_t& position,
                    st_asciimathconvertcommand& token);
  void NumeratorPass(AsciiMathTokens& tokens);
  // The sources of tokens [first, end) as one text: a view of the text they
  // were cut from, unless tokens left out (asterisks) stand between them.
  std::string_view JoinedSources(const AsciiMathTokens& tokens, std::size_t first, std::size_t end);

  long m_lTokens = 0;  // tokens made in this conversion, against the budget's nodes
  // The fences of the text whose tokens are being read.
  const AsciiMathFenceMap* m_pFences = nullptr;
  // Texts made by joining pieces, kept while their tokens are read (a deque
  // does not move what it holds).
  std::deque<std::string> m_Joined;
};
