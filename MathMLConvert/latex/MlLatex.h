// The LaTeX reader: it finds one math piece of a text, cuts its content
// into elements, reads them into a conversion tree and writes the tree as
// KVF text (through the import frame).
//
// The reader works on views into the piece and positions in them; nested
// texts (groups, arguments) are read by recursion, one Level each, so the
// budget bounds both the stack and the work. Errors are code 8 (malformed
// LaTeX or past the budget), 7 (a version the engine lacks), 10 (no math
// piece) and 1 (no memory), with the routine's name as detail.
#pragma once

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MathMLConvert/core/MlAlphanumerics.h"
#include "MathMLConvert/core/MlImportReader.h"
#include "MathMLConvert/latex/LatexElements.h"
#include "MathMLConvert/latex/LatexPieces.h"

class CMlLatex;

// What ReadContent reads at a time: a base with the scripts that follow it,
// a script without a base (null base), or one element alone.
struct LatexItem {
  const st_latexconvertcommand* base = nullptr;
  const st_latexconvertcommand* sub = nullptr;
  const st_latexconvertcommand* sup = nullptr;
  // Primes written before the superscript ("f'^2" raises the prime and 2).
  const st_latexconvertcommand* primes = nullptr;
  bool HasScripts() const { return sub != nullptr || sup != nullptr; }
};

// The text a content is made of once the style commands at its start are
// taken: a group right after them, then the rest of the text.
struct LatexBody {
  std::string_view first;
  std::string_view then;
};

// What one element is read with: the surroundings of ReadContent's list.
struct LatexCommandCall {
  const CMlAttribute& attribute;
  CMlTemplate& parent;
  bool& wholeEquation;  // the list may become the equation's lines
  bool& operatorFlag;   // a math-class command came just before
  int listLength;
  int shift = 0;  // written: a shift the next element carries
  // Written by "\raise" and "\lower": the next element's vertical nudge.
  int raise = 0;
  bool raised = false;
  // The item after this one, offered to an integral or a large operator as
  // its integrand or operand.
  const LatexItem* next = nullptr;
  bool nextConsumed = false;
  // The item after that, offered to what reads the next item in its place
  // ("\\sideset" reads the operator after it).
  const LatexItem* following = nullptr;
  bool followingConsumed = false;
};

// A tabular environment cut into rows, with what its kind gives the
// table made of it.
struct LatexTable {
  std::vector<std::string_view> rows;  // trimmed, the kind's own markers taken off
  std::vector<bool> ruleBelow;         // by row
  std::string_view columns;            // an array's column specification
  int vertical = 0;                    // 0 centre, 1 top, 2 bottom
  int alignment = 1;                   // the table's own: 0 left, 1 centre, 2 right
  bool stackable = false;              // one column of two rows or more becomes lines
  bool marked = false;                 // the rows align at marks: as lines, their cells joined by them
  bool gapTakenBack = false;           // each left cell of column pairs begins by taking back the gap
  const char* detail = "";             // the reader's name, for errors
};

// A stack of two texts in fences: "\\binom", "\\genfrac".
struct FencedStack {
  std::string_view left, right;  // the fences' signs; both empty: no fence
  bool ruled;                    // a rule between the texts
  bool textStyle;                // script-sized, as "\\tfrac"
  std::string_view top, bottom;
};

using LatexReadFn = bool (CMlLatex::*)(const st_latexconvertcommand&, LatexCommandCall&);

struct LatexDispatchRow {
  LatexKind kind;
  LatexReadFn read;
};

class CMlLatex : public CMlImportReader {
 public:
  explicit CMlLatex(const st_import_param& params, std::string language = MlLanguageOfEnvironment(),
                    const MlImportBudget& budget = MlExchangeBudget());

  // Reads the piece the parameters' math element index names. A "$$" piece
  // is not read: more becomes true and rest the piece in its "$$" pair.
  bool ReadLatex(std::string_view text, bool& more, std::string& rest);
  // Reads a "$$" piece ReadLatex handed back (with its "$$" pair or
  // without) as display math.
  bool ReadDisplayDollars(std::string_view rest);

  // The ordinal-th math piece of the text (1 the first), comments stripped
  // when asked. With countOnly the piece and kind are not written. A piece
  // not found is error 10 in the record, an unbalanced one error 8.
  static bool FindMath(std::string_view text, std::string& piece, int& kind, int ordinal, bool strip, bool countOnly,
                       CMlError& error);

  // The number of math pieces, as asking FindMath for 1, 2, ... until one
  // is missing would give, in one pass; at most 65535. With tryWrapped a
  // text without pieces counts 1 when "$" text "$" holds one. Always true;
  // the error record keeps why the count stopped.
  static bool GetNumOfMath(std::string_view text, unsigned short& count, bool tryWrapped, CMlError& error);
  // The same count, stopped once it reaches limit.
  static unsigned short CountMath(std::string_view text, unsigned short limit, bool tryWrapped, CMlError& error);

  // ---- the tokeniser (LatexTokens.cpp)

  // What cutting at a position gave.
  enum class Cut {
    kElement,
    kEnd,     // only blanks were left
    kStray,   // a character that begins no element (such as "}" or "&")
    kFailed,  // malformed text, the error recorded
  };
  static void SkipBlank(std::string_view text, std::size_t& position);
  static std::string_view RemoveBlank(std::string_view text);
  // The trimmed inside of the bracketed group at the position (1 parentheses,
  // 2 braces, 3 square brackets), position after it; "" when none is there.
  std::string_view GetInside(int bracket, std::string_view text, std::size_t& position) const;
  // Where the closing text that matches the row's opening, read before the
  // position, stands (openings nest); npos when it never comes.
  std::size_t FindEnclosureClosing(std::string_view text, const LatexEnclosureRow& row, std::size_t position) const;
  bool GetInsideEnclose(std::string_view text, const LatexEnclosureRow& row, std::string_view& inside,
                        std::size_t& position) const;
  // The characters the scans for closings have looked at since the piece
  // was taken: each at most about once, however deep the enclosures nest.
  long long ClosingScanSteps() const { return m_llClosingSteps; }
  Cut GetNextElement(std::string_view text, std::size_t& position, st_latexconvertcommand& element);
  Cut GetCommand(std::string_view text, std::size_t& position, st_latexconvertcommand& element);
  void GetOption(std::string_view text, std::size_t& position, std::string_view& option) const;
  bool GetSizeParameter(std::string_view text, std::size_t& position, std::string_view& number,
                        std::string_view& unit) const;
  static bool GetFenceCharacter(std::string_view text, std::size_t& position, std::string_view& fence);
  // Takes the piece as the one being read and cuts it: its elements are
  // views into the reader's copy. False, the error recorded, when its
  // braces nest past the budget or a part is malformed.
  bool CutPiece(std::string_view piece, std::vector<st_latexconvertcommand>& elements);
  // The piece being read, as the reader keeps it.
  std::string_view Piece() const { return m_strPiece; }
  // The elements of the text; false when a part is malformed (the error
  // recorded). Characters that begin no element are skipped with a warning.
  bool GetArrayOfCommands(std::string_view text, std::vector<st_latexconvertcommand>& elements);

  // ---- content and dispatch (LatexContent.cpp)

  bool ReadContent(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent, bool shiftReset,
                   bool wholeEquation);
  // ReadContent one level down, within the budget's depth.
  bool ReadNested(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent, bool wholeEquation,
                  bool shiftReset = false);
  // A text of a construct into one of its boxes: one level down, the shift
  // reset, never the equation's lines.
  bool ReadBox(std::string_view text, const CMlAttribute& attribute, CMlTemplate& box);
  bool ReadCommand(const st_latexconvertcommand& element, LatexCommandCall& call);
  // TeX's thin space between two operator names, which the editor would
  // run together.
  bool SpaceBetweenOperatorNames(CMlTemplate& parent);
  // An item in a box of its own: fresh flags, as the only element there.
  bool ReadItemInto(const LatexItem& item, const CMlAttribute& attribute, CMlTemplate& box);
  bool ReadGroup(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadSymbol(const st_latexconvertcommand& element, LatexCommandCall& call);
  // The word an integral or a large operator is known by in the tables
  // ("\\intop" is "\\int"); any other word as it stands.
  std::string OperatorWord(std::string_view word) const;
  bool ReadNot(LatexCommandCall& call);
  bool ReadText(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadDollarPiece(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadMathClass(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadMathChoice(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadNothing(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadFirstArgument(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadIgnoredFirstArgument(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadIgnored(const st_latexconvertcommand& element, LatexCommandCall& call);

  // ---- scripts, limits and large operators (LatexScripts.cpp)

  static std::vector<LatexItem> PairScripts(const std::vector<st_latexconvertcommand>& elements);
  bool ReadScript(const LatexItem& item, LatexCommandCall& call);
  // The base is an over brace (bracket, parenthesis) with a superscript
  // alone, or an under one with a subscript alone (braced or not): the
  // brace element and its variable; -1 for any other.
  int LabelledBraceVariable(const LatexItem& item, st_latexconvertcommand& brace);
  // The horizontal brace of the variable over or under the expression,
  // with the label beyond it.
  bool ReadLabelledBrace(bool over, int variable, std::string_view expression, std::string_view label,
                         LatexCommandCall& call, const char* detail);

  // ---- style commands, fonts and colours (LatexStyles.cpp)

  // Takes the style and size commands at the start of the text into the
  // attribute (and the piece kind); the body is what follows them.
  LatexBody GetAttribute(std::string_view text, CMlAttribute& attribute, int& pieceKind);
  bool ReadFontFace(const st_latexconvertcommand& element, LatexCommandCall& call);
  // Whether the target has the special alphabets (double-struck, script,
  // fraktur, sans-serif, monospace).
  bool AlphabetsAllowed() const;
  bool ReadColor(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadColorBox(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadFColorBox(const st_latexconvertcommand& element, LatexCommandCall& call);
  // The colour of argument n under the element's model ("rgb", "RGB", or a
  // name without one); none, with a warning, for any other.
  std::optional<unsigned> ArgumentColour(const st_latexconvertcommand& element, std::size_t n);
  // A style or size command's change ("\displaystyle", "\bf" ...) to the
  // attribute and the piece kind; none for any other name.
  void ApplyStyleCommand(std::string_view name, CMlAttribute& attribute, int& pieceKind);
  // "r,g,b" with components from 0 to 1 as 0xRRGGBB; integer components
  // from 0 to 255 with bytes.
  static unsigned GetAttributeColor(std::string_view text, bool bytes);

  // ---- spaces and shifts (LatexSpaces.cpp)

  bool ReadSpace(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadMinusSpace(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadHSpace(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadKern(const st_latexconvertcommand& element, LatexCommandCall& call);
  // A space of the number of math units.
  bool ReadMuSpace(std::string_view number, LatexCommandCall& call);
  bool ReadRaiseLower(const st_latexconvertcommand& element, LatexCommandCall& call);
  // Whether the target keeps nudges.
  bool NudgesAllowed() const;
  // A length's number and unit in nudge units, horizontal or vertical,
  // within the budget's either way.
  long LengthInNudges(std::string_view number, std::string_view unit, bool vertical = false) const;

  // ---- constructs (LatexConstructs.cpp)

  bool ReadFraction(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadMiddle(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadBinomial(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadGeneralFraction(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadRule(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadFencedStack(const FencedStack& stack, LatexCommandCall& call, const char* detail);
  bool ReadFBox(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadRoot(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadCube(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadFourthRoot(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadUnderOver(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadUnderOverArrow(const st_latexconvertcommand& element, LatexCommandCall& call);
  // The accent of the kind over the content (braced: as an argument).
  bool ReadUpperAccent(int kind, std::string_view content, bool braced, LatexCommandCall& call, const char* detail);
  bool ReadAccentUpper(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool IsOneLeaf(std::string_view text, bool braced);
  bool IsOneLeafElement(const st_latexconvertcommand& element, bool braced);
  bool ReadFence(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadSizedSign(const st_latexconvertcommand& element, LatexCommandCall& call);
  // A fence's content, split at a "\middle" bar into the editor's middle
  // fence.
  bool ReadFenceContent(std::string_view inside, const CMlAttribute& attribute, CMlTemplate& box);
  bool FindMiddleBar(std::string_view text, std::size_t& begin, std::size_t& end, int& bar);
  bool ReadVerbatim(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadMBox(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadTextMode(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadInTextMode(std::string_view argument, const CMlAttribute& text, LatexCommandCall& call);
  // Text in Zapf Chancery, as our writer puts script lower-case letters
  // ("\text{\usefont{OT1}{pzc}{m}{it}ab}"), read as \mathcal's; false in
  // `handled` for any other text.
  bool ReadScriptFontText(std::string_view argument, LatexCommandCall& call, bool& handled);
  bool ReadPhantom(const st_latexconvertcommand& element, LatexCommandCall& call);
  // \\cancel, \\bcancel and \\xcancel: the strike through one leaf is its
  // through accent, through anything else the negate template.
  bool ReadCancel(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadLap(const st_latexconvertcommand& element, LatexCommandCall& call);
  static int GetFenceVariable(std::string_view fence);

  // ---- arrays, matrices and aligned environments (LatexArrays.cpp)

  bool ReadArray(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadArrayCR(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadMatrix(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadGather(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadAligned(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadSubstack(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadSubarray(const st_latexconvertcommand& element, LatexCommandCall& call);
  // The rows of a body as one column (the columns' first letter sets it;
  // none centres it).
  bool ReadStackedRows(std::string_view body, std::string_view columns, LatexCommandCall& call);
  bool ReadSideset(const st_latexconvertcommand& element, LatexCommandCall& call);
  // The subscript and superscript texts of a \\sideset argument ("_a^b").
  struct SideScripts {
    std::string_view sub, sup;
    bool Any() const { return !sub.empty() || !sup.empty(); }
  };
  bool CutSideScripts(std::string_view text, SideScripts& scripts);
  bool ReadSideScripts(const SideScripts& scripts, bool left, const CMlAttribute& attribute, CMlTemplate& parent);
  bool ReadAlign(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadBrokenLines(const std::vector<std::string_view>& lines, const CMlAttribute& attribute, CMlTemplate& parent);
  // The rows of a body, cut at "\\", and the cells of a row, cut at "&";
  // a separator inside a nested environment or after an escaping backslash
  // divides nothing.
  std::vector<std::string_view> GetArrayRow(std::string_view text) const;
  std::vector<std::string_view> GetArrayCol(std::string_view text) const;
  // Where the table environment opening at the position ends (after its
  // closing text); npos when none opens there or it is not closed.
  std::size_t GetNestedArrayEnd(std::string_view text, std::size_t position) const;

  // ---- stacked arrows, over and under sets, mod, function and operator names (LatexArrows.cpp)

  bool ReadStackrel(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadUnderOverSet(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadLongArrow(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadMod(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadTag(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadTrigon(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadOperatorName(const st_latexconvertcommand& element, LatexCommandCall& call);
  // A function name's word: upright, or left to the editor when it knows it.
  bool ReadFunctionWord(std::string_view name, LatexCommandCall& call);
  // The long arrow variable a base names (a long arrow or the writer's stack of
  // two); -1 for none.
  static int LongArrowOf(std::string_view base);
  std::string_view Unbraced(std::string_view argument) const;
  // The content of our writer's full-sized slot ("{\\textstyle{x}}"): the
  // group's text style switch and one group alone; none for another group.
  std::optional<std::string_view> FullSizedSlotContent(std::string_view group);
  // The text over or under the base: on a long arrow, else a script node.
  bool ReadOverUnderSet(bool over, std::string_view base, std::string_view text, LatexCommandCall& call,
                        const char* detail);
  // The attribute of upright words (function names, text): italic off,
  // plain when nothing else is left.
  static CMlAttribute Upright(const CMlAttribute& attribute);
  // The attribute of a script, limit or index: a size a style or size
  // command gave the base is not its own; its place's script size is.
  static CMlAttribute ScriptLevel(const CMlAttribute& attribute);

  // ---- characters and symbols (LatexCharacters.cpp)

  bool CreateCharacter(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent);
  // A function name the editor knows, with no record of its own: the
  // automatic style sets it upright and spaces it as a name, as it does a
  // typed one.
  bool CreateFunctionName(std::string_view name, CMlTemplate& parent);
  bool CreateSymbol(int symbolId, int characterKind, const CMlAttribute& attribute, CMlTemplate& parent);
  CMlAttribute GetCharacterAttribute(std::string_view text, const CMlAttribute& attribute);
  // A letter of a mathematical alphabet (MlStyledLetterOf).
  bool CreateStyledLetter(const MlStyledLetter& letter, const CMlAttribute& attribute, CMlTemplate& parent);


  // The kind of the piece being read (LatexPieceKind).
  int m_iPieceKind = kLatexInline;
  // Within "\text" or "\mbox": blanks between elements are spaces.
  bool m_bTextMode = false;
  int m_iMathFace = -1;  // the face of the math around the text
  int m_iTextFace = -1;  // the face the text began with

 private:
  // The number of the symbol-table row of a control word; -1 for none.
  static int SymbolOfControlWord(std::string_view word);
  Cut CutTableCommand(std::string_view text, std::size_t& position, st_latexconvertcommand& element);
  Cut CutEnclosure(std::string_view text, std::size_t& position, st_latexconvertcommand& element);
  // A sizing word with its delimiter that pairs with nothing ("\bigr)",
  // "\Big|"): the delimiter alone, as a group of its text; kEnd when none
  // stands at the position.
  Cut CutSizedSign(std::string_view text, std::size_t& position, st_latexconvertcommand& element);
  Cut CutWordOrCharacter(std::string_view text, std::size_t& position, st_latexconvertcommand& element);
  // Begins a read of the text, within the budget's length.
  bool BeginText(std::string_view text);
  // Reads the piece, of the kind, as the whole equation.
  bool ReadPiece(std::string piece, int kind);
  bool TakePiece(std::string piece);
  static void RewriteRows(std::vector<st_latexconvertcommand>& elements);
  std::vector<std::string_view> CutTable(std::string_view text, bool rows) const;
  bool ReadTable(const LatexTable& table, const CMlAttribute& attribute, CMlTemplate& parent);
  bool ReadTableIn(const LatexTable& table, LatexCommandCall& call, bool display);
  bool ReadLines(const LatexTable& table, const std::vector<std::vector<std::string_view>>& cells,
                 const CMlAttribute& attribute, CMlTemplate& parent);

  // Where the text begins in the piece; none for a text that is not a part of it.
  std::optional<std::size_t> OffsetInPiece(std::string_view text) const;
  // Where the reading of the row's enclosure opening at the position
  // scans for its closing from: after the opening, and after a fence's
  // character; npos for a fence without one.
  static std::size_t InsideStart(std::string_view text, const LatexEnclosureRow& row, std::size_t opening);

  std::string m_strPiece;    // the piece being read, stripped
  CMlLatexBraces m_Braces;   // its groups
  // Where its enclosures close, as the scans found them (a cache).
  mutable CMlLatexClosings m_Closings;
  mutable long long m_llClosingSteps = 0;
};
