// The LaTeX reader's tables: the math delimiters that open and close a
// piece, and the commands with the kind of element each makes and the
// options and arguments it takes. Rows are tried in table order, so a longer
// name stands before a shorter one it begins with ("\sinh" before "\sin").
#pragma once

#include <span>
#include <string_view>

#include "MathMLConvert/core/MlAscii.h"

// What an element of a content text is; the reader dispatches on it.
enum LatexKind : int {
  kLatexGroup = 1,
  kLatexFraction = 2,
  kLatexFrameBox = 3,
  kLatexRoot = 4,
  kLatexCubeRoot = 5,
  kLatexFourthRoot = 6,
  kLatexUnderOver = 7,
  kLatexUnderOverArrow = 8,
  kLatexAccent = 9,
  kLatexSubscript = 10,
  kLatexSuperscript = 11,
  kLatexOalign = 12,
  kLatexStackrel = 13,
  kLatexFunctionName = 14,
  kLatexMod = 15,
  kLatexNegativeSpace = 16,
  kLatexSpace = 17,
  kLatexHSpace = 18,
  kLatexFence = 19,
  kLatexArray = 20,
  kLatexVerbatim = 21,
  kLatexBuildrel = 22,
  kLatexSymbol = 23,  // a symbol, or a command word no table knows
  kLatexCharacter = 24,
  kLatexMBox = 26,
  kLatexDollarPiece = 27,
  kLatexFontFace = 28,
  kLatexColor = 29,
  kLatexPhantom = 30,
  kLatexMathClass = 31,
  kLatexCrcr = 32,
  kLatexKern = 33,
  kLatexComment = 34,
  kLatexOoalign = 35,
  kLatexHBox = 36,
  kLatexHBoxTo = 37,
  kLatexRlap = 38,
  kLatexRaise = 39,
  kLatexLower = 40,
  kLatexRaiseBox = 41,
  kLatexMakeBox = 42,
  kLatexSmash = 43,
  kLatexRule = 44,
  kLatexFBoxSep = 45,
  kLatexLabel = 46,
  kLatexMathStyle = 47,  // "\\displaystyle" ...: the rest of the content in that style
  kLatexGathered = 48,
  kLatexAlign = 49,
  kLatexMatrix = 50,
  kLatexLongArrow = 51,
  kLatexUnderOverSet = 52,
  kLatexText = 53,
  kLatexInfixFraction = 54,
  kLatexCrRows = 55,
  kLatexBinomial = 56,
  kLatexColorBox = 57,
  kLatexFColorBox = 58,
  kLatexCancel = 59,
  kLatexOperatorName = 60,
  kLatexOverlap = 61,
  kLatexTag = 62,
  kLatexSubstack = 63,
  kLatexGeneralFraction = 64,
  kLatexSizedSign = 65,  // "\\Big(": a delimiter in a fixed size, paired with nothing
  kLatexSideset = 66,    // "\\sideset{_a^b}{_c^d}\\sum": scripts at the operator's corners
  kLatexMathChoice = 67,  // "\\mathchoice{D}{T}{S}{SS}": the text of the style in force
  kLatexLineBreak = 68,   // "\\\\" outside a table
  kLatexSubarray = 69,    // "\\begin{subarray}{c}": the small stacked rows of "\\substack"
};

// The editor's text style, which "\\text" prose reads in.
inline constexpr int kLatexTextStyle = 7;
// The editor's style of function names, which spaces them as such.
inline constexpr int kLatexFunctionStyle = 1;

// The kind of math piece: how it was delimited.
enum LatexPieceKind : int {
  kLatexDisplayDollars = 0,  // "$$ ... $$": not read here, handed back
  kLatexDisplay = 1,
  kLatexInline = 2,
  kLatexMathTag = 3,
};

struct LatexDelimiterRow {
  std::string_view opening;
  std::string_view closing;
  LatexPieceKind kind;
};

struct LatexCommandRow {
  std::string_view name;
  int options;
  int arguments;
  LatexKind kind;
};

struct LatexLengthRow {
  std::string_view name;
  LatexKind kind;
};

// A word that sets the delimiter after it in one of TeX's fixed sizes: its
// height over the sign's own (cmex10 draws them 1.2, 1.8, 2.4 and 3 times
// the 10pt parenthesis).
struct LatexSizedDelimiterRow {
  std::string_view name;
  double scale;
};

// A word amsmath or mathtools defines from other signs: it reads as its
// definition, and where the definition ends in a sign that takes an
// operand (an integral), as that sign's word after it.
struct LatexDefinitionRow {
  std::string_view name;
  std::string_view definition;
  std::string_view operatorSign;  // empty for none
};

struct LatexEnclosureRow {
  std::string_view opening;
  std::string_view closing;
  LatexKind kind;
};

std::span<const LatexDelimiterRow> LatexDelimiters();   // 8 rows
std::span<const LatexCommandRow> LatexCommands();       // 212 rows
std::span<const LatexLengthRow> LatexLengths();         // 9 rows
std::span<const LatexEnclosureRow> LatexEnclosures();   // 30 rows
std::span<const LatexSizedDelimiterRow> LatexSizedDelimiters();  // 16 words
std::span<const std::string_view> LatexUnits();         // 8 units
// The row of a word defined from other signs; null for any other word.
const LatexDefinitionRow* FindLatexDefinition(std::string_view name);

// The rows of a table (above) whose names may stand at the position of the
// text, in table order: those that begin with the command word the text
// begins with there (see LatexCommandWordAt), and where the text has none,
// those whose names begin with no backslash. A name stands only where the
// text goes on with its word, so the rest of the table need not be looked at.
std::span<const LatexCommandRow* const> LatexCommandsAt(std::string_view text, std::size_t position);
std::span<const LatexLengthRow* const> LatexLengthsAt(std::string_view text, std::size_t position);
std::span<const LatexEnclosureRow* const> LatexEnclosuresAt(std::string_view text, std::size_t position);
std::span<const LatexSizedDelimiterRow* const> LatexSizedDelimitersAt(std::string_view text, std::size_t position);

// The command word at the position: the backslash and the letters after it
// ("\left" of "\left(", "\" of "\{"); empty where no backslash stands.
std::string_view LatexCommandWordAt(std::string_view text, std::size_t position);

// The bytes of the UTF-8 character at the position: 1 for ASCII and for a
// byte that begins no well-formed character.
std::size_t LatexCharacterLength(std::string_view text, std::size_t position);

// Where the row after a "\\" ending at the position begins: past its "*"
// and its extra space ("\\[2pt]"), which rows do not keep. As in amsmath,
// a bracket after a blank ("\\ [a,b]") begins the row.
std::size_t LatexAfterRowEnd(std::string_view text, std::size_t position);

// Whether the name stands at the position of the text. A name ending in a
// letter is a control word and stands only before a non-letter, so
// "\left" is not found in "\leftarrow".
bool LatexNameAt(std::string_view text, std::size_t position, std::string_view name);
