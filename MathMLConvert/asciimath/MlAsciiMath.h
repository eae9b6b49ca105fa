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
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MathMLConvert/core/MlImportReader.h"

enum AsciiMathKind : int {
  kAsciiMathGroup = 1,          // parentheses read as plain grouping
  kAsciiMathFraction = 2,       // "/"
  kAsciiMathSlashFraction = 3,  // "//"
  kAsciiMathRoot = 4,           // "sqrt", "root"
  kAsciiMathUnderline = 5,      // "ul", "underline", "overline"
  kAsciiMathAccent = 6,         // "bar", "hat", "vec", "dot", "ddot", "dddot"
  kAsciiMathSub = 7,            // "_"
  kAsciiMathSuper = 8,          // "^"
  kAsciiMathSpace = 9,          // "\ ", "quad", "qquad"
  kAsciiMathFence = 10,
  kAsciiMathSymbol = 11,        // a name of the symbol table, or an alias of one
  kAsciiMathText = 12,          // a character, quoted text, a modified text
  kAsciiMathMatrix = 13,
  kAsciiMathStackrel = 14,
  kAsciiMathStandard = 15,      // a function or other upright word
  kAsciiMathTextCommand = 16,   // "text"
  kAsciiMathNothing = 17,       // empty, or taken up as a fraction's numerator
  kAsciiMathBrace = 18,         // "obrace", "ubrace": a brace over or under, its script the label
  kAsciiMathNorm = 19,          // "norm": double bars around
};

struct st_asciimathconvertcommand {
  int kind = kAsciiMathNothing;
  std::string text;    // the name, the inside of a fence or group, or the text
  std::string source;  // from where the search began (blanks included) to the end
  std::vector<std::string> parameters;  // a fence's two names; a matrix's rows and columns
  std::vector<std::string> arguments;   // argument sources; a fence's inside; a matrix's cells
  CMlAttribute attribute;
  int symbol = -1;  // an alias's symbol id
  // The token this fraction takes as its numerator (a fraction before it:
  // a/b/c is (a/b)/c); -1 when the numerator is its second argument.
  int numeratorToken = -1;
  bool taken = false;  // read as the numerator of the fraction after it
};

using AsciiMathTokens = std::vector<st_asciimathconvertcommand>;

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

// What the tokeniser knows of the text it cuts: its fences, and where the
// word it is inside ends once a letter of that word was no name (the rest of
// the word is letters: "floor" is not f, l, infinity, r).
struct AsciiMathScan {
  AsciiMathFences fences;
  std::size_t plainWordEnd = 0;
  // Arguments nested deeper than the budget: the error is recorded and the
  // text is refused (a chain of prefix commands nests one level each).
  bool tooDeep = false;
};

class CMlAsciiMath : public CMlImportReader {
 public:
  explicit CMlAsciiMath(const st_import_param& params, const MlImportBudget& budget = MlImportBudget());

  bool ReadAsciiMath(const std::string& text);
  bool ReadTop(const std::string& text, const CMlAttribute& attribute, CMlTemplate& parent);

  // ---- the tokeniser (AsciiMathTokens.cpp)

  // The tokens of the text; false when the text holds more than the budget
  // allows, or a matrix past its bounds (the error recorded).
  bool GetArrayOfCommands(const std::string& text, const CMlAttribute& attribute, bool parenthesis, bool matrixTest,
                          AsciiMathTokens& tokens);
  // One token at the position, the position after it; false at the end.
  bool GetNextElement(const std::string& text, AsciiMathScan& scan, std::size_t& position,
                      st_asciimathconvertcommand& token, bool parenthesis);
  // A text of bracketed rows of cells as one matrix token; false when it is
  // none. Past 32 rows or columns: tooLarge, false.
  static bool GetMatrixCommand(const std::string& text, st_asciimathconvertcommand& token, char open, char close,
                               bool& tooLarge);
  static AsciiMathFences MatchFences(std::string_view text);
  static void SkipBlank(std::string_view text, std::size_t& position);
  static std::string RemoveBlank(std::string_view text);

  // ---- content and constructs (AsciiMathContent.cpp)

  bool ReadContent(const std::string& text, const CMlAttribute& attribute, CMlTemplate& parent, bool matrixTest);
  bool ReadItem(const AsciiMathTokens& tokens, const AsciiMathItem& item, const CMlAttribute& attribute,
                CMlTemplate& parent, const AsciiMathItem* next, bool* tookNext);
  bool ReadScript(const AsciiMathTokens& tokens, const AsciiMathItem& item, const CMlAttribute& attribute,
                  CMlTemplate& parent, const AsciiMathItem* next, bool* tookNext);
  bool ReadCommand(const AsciiMathTokens& tokens, const st_asciimathconvertcommand& token,
                   const CMlAttribute& attribute, CMlTemplate& parent, const AsciiMathItem* next, bool* tookNext);

  bool CreateSymbol(int id, int kind, const CMlAttribute& attribute, CMlTemplate& parent);
  bool CreateCharacter(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent);
  CMlAttribute GetCharacterAttribute(std::string_view text, const CMlAttribute& attribute) const;


 private:
  struct ReadCall {
    const AsciiMathTokens& tokens;
    const st_asciimathconvertcommand& token;
    const CMlAttribute& attribute;
    CMlTemplate& parent;
  };
  using ReadFn = bool (CMlAsciiMath::*)(const ReadCall&);
  static const ReadFn kReaders[20];

  bool ReadGroup(const ReadCall& call);
  bool ReadFraction(const ReadCall& call);
  bool ReadRoot(const ReadCall& call);
  bool ReadUnderOver(const ReadCall& call);
  bool ReadAccentUpper(const ReadCall& call);
  bool ReadSpace(const ReadCall& call);
  bool ReadFence(const ReadCall& call);
  bool ReadText(const ReadCall& call);
  bool ReadMatrix(const ReadCall& call);
  bool ReadLongArrow(const ReadCall& call);
  bool ReadStandard(const ReadCall& call);
  bool ReadAttributeText(const ReadCall& call);
  bool ReadNothing(const ReadCall& call);
  bool ReadBrace(const ReadCall& call);
  bool ReadNorm(const ReadCall& call);
  // A brace with the script on its side as its label.
  bool ReadLabelledBrace(const st_asciimathconvertcommand& brace, const std::string& label,
                         const CMlAttribute& attribute, CMlTemplate& parent);
  bool ReadIgnored(const ReadCall& call);
  bool ReadSymbol(const ReadCall& call, const AsciiMathItem* next, bool* tookNext);
  // A text into a box, one level down.
  bool ReadBox(const std::string& text, const CMlAttribute& attribute, CMlTemplate& box, bool matrixTest = false);
  // An item into a box of its own (an operand, a numerator token).
  bool ReadItemInto(const AsciiMathTokens& tokens, const AsciiMathItem& item, const CMlAttribute& attribute,
                    CMlTemplate& box);

  bool ReadAlias(const std::string& text, std::size_t& position, st_asciimathconvertcommand& token);
  enum class Word { kNone, kRead, kUnfinished };
  Word ReadCommandWord(const std::string& text, AsciiMathScan& scan, std::size_t& position,
                       st_asciimathconvertcommand& token);
  // A script's or a denominator's argument grown to what AsciiMath takes
  // there: a minus with the token after it, a denominator's own scripts.
  // The argument was read from `start` to `position`.
  bool ExtendArgument(const std::string& text, AsciiMathScan& scan, std::size_t start, std::size_t& position,
                      int kind, st_asciimathconvertcommand& argument);
  bool ReadModified(const std::string& text, const AsciiMathScan& scan, std::size_t& position,
                    st_asciimathconvertcommand& token);
  void NumeratorPass(AsciiMathTokens& tokens) const;
  // False, with the error, when the text holds more tokens than the budget
  // has left or nests its arguments too deep.
  bool TokensWithinBudget(const std::string& text, const AsciiMathScan& scan, const CMlAttribute& attribute,
                          bool parenthesis);

  long m_lTokens = 0;  // tokens made in this conversion, against the budget's nodes
};
