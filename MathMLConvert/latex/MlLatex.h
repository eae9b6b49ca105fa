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

#include <string>
#include <string_view>
#include <vector>

#include "MathMLConvert/core/MlImportReader.h"
#include "MathMLConvert/latex/LatexElements.h"
#include "MathMLConvert/latex/LatexPieces.h"

class CMlLatex;

// What one element is read with: the surroundings of ReadContent's list.
struct LatexCommandCall {
  const CMlAttribute& attribute;
  CMlTemplate& parent;
  bool& wholeEquation;  // the list may become the equation's lines
  bool& operatorFlag;   // a math-class command came just before
  int listLength;
  int shift = 0;  // written: a shift the next element carries
  const st_latexconvertcommand* next = nullptr;  // offered to a symbol
  bool nextConsumed = false;
};

using LatexReadFn = bool (CMlLatex::*)(const st_latexconvertcommand&, LatexCommandCall&);

struct LatexDispatchRow {
  LatexKind kind;
  LatexReadFn read;
};

class CMlLatex : public CMlImportReader {
 public:
  explicit CMlLatex(const st_import_param& params, std::string language = MlLanguageOfEnvironment(),
                    const MlImportBudget& budget = MlImportBudget());

  // Reads the piece the parameters' math element index names. A "$$" piece
  // is not read: more becomes true and rest the piece in its "$$" pair.
  bool ReadLatex(std::string_view text, bool& more, std::string& rest);

  // The ordinal-th math piece of the text (1 the first), comments stripped
  // when asked. With countOnly the piece and kind are not written.
  static bool FindMath(std::string_view text, std::string& piece, int& kind, int ordinal, bool strip, bool countOnly);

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
  bool GetInsideEnclose(std::string_view text, std::string_view opening, std::string_view closing,
                        std::string_view& inside, std::size_t& position) const;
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
  // The elements of the text; false when a part is malformed (the error
  // recorded). Characters that begin no element are skipped with a warning.
  bool GetArrayOfCommands(std::string_view text, std::vector<st_latexconvertcommand>& elements);

  // ---- content and dispatch (LatexContent.cpp)

  bool ReadContent(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent, bool shiftReset,
                   bool wholeEquation);
  // ReadContent one level down, within the budget's depth.
  bool ReadNested(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent, bool wholeEquation);
  bool ReadCommand(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadGroup(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadSymbol(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadText(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadDollarPiece(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadMathClass(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadNothing(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadFirstArgument(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadIgnoredFirstArgument(const st_latexconvertcommand& element, LatexCommandCall& call);
  bool ReadIgnored(const st_latexconvertcommand& element, LatexCommandCall& call);

  // ---- characters and symbols (LatexCharacters.cpp)

  bool CreateCharacter(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent);
  bool CreateSymbol(int symbolId, int characterKind, const CMlAttribute& attribute, CMlTemplate& parent);
  CMlAttribute GetCharacterAttribute(std::string_view text, const CMlAttribute& attribute);

  // The kind of the piece being read (LatexPieceKind).
  int m_iPieceKind = kLatexInline;

 private:
  // The number of the symbol-table row of a control word; -1 for none.
  static int SymbolOfControlWord(std::string_view word);
  Cut CutTableCommand(std::string_view text, std::size_t& position, st_latexconvertcommand& element);
  Cut CutEnclosure(std::string_view text, std::size_t& position, st_latexconvertcommand& element);
  Cut CutWordOrCharacter(std::string_view text, std::size_t& position, st_latexconvertcommand& element);
  bool TakePiece(std::string piece);
  static void RewriteRows(std::vector<st_latexconvertcommand>& elements);

  std::string m_strPiece;    // the piece being read, stripped
  CMlLatexBraces m_Braces;   // its groups
};
