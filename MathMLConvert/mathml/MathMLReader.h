// The MathML reader: MathML text (presentation markup, and content markup
// as its readers arrive) into a conversion tree under a CMlTopEquation,
// written out as KVF text.
//
// One object per conversion, on the frame every importer shares (context,
// settings, style attributes, locale font, budget), so conversions on
// several threads never meet. Text is UTF-8 throughout and code points are
// 32-bit; nothing depends on the process locale.
//
// The element readers are grouped by family, one source file each:
//   MathMLReader.cpp      entry, element dispatch, child lists
//   MathMLTokens.cpp      token elements and characters
//   MathMLStyle.cpp       style attributes
//   MathMLLayouts.cpp     fractions, roots, style, phantom, enclose
//   MathMLRows.cpp        rows and fences
//   MathMLScripts.cpp     sub- and superscripts, under- and overscripts,
//                         multiscripts
//   MathMLTables.cpp      tables, content vectors, matrices and pieces
//   MathMLContent.cpp     content leaves and grouping elements
//   MathMLApply.cpp       content operations: parentheses, operator
//                         dispatch, n-ary operators
//   MathMLOperators.cpp   content operators with a form of their own
//   MathMLCalculus.cpp    content operators with qualifiers: calculus,
//                         sums, limits, quantifiers
// Every reading routine returns false after recording one engine error; a
// caller that receives false passes it on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MathMLConvert/core/MlAlphanumerics.h"
#include "MathMLConvert/core/MlAttribute.h"
#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlImportReader.h"
#include "MathMLConvert/core/MlParam.h"
#include "MathMLConvert/core/MlTemplate.h"
#include "MathMLConvert/core/MlXML.h"
#include "MathMLConvert/mathml/MathMLContent.h"

class CMlFence;
class CMlMultiScript;
class CMlTempBox;

// The warning of an element the reader skips.
inline constexpr char kMlUnsupportedTag[] = "The Tag is not supported. Ignored.";
inline constexpr char kMlIgnoredValue[] = "The attribute value is not supported. Ignored.";

// What a row hands an element reader besides the element: the element after
// it, a flag the reader sets when it has taken that element as part of its
// own node (an integral sign takes its integrand), and whether the row is
// written right to left.
struct MlFollowing {
  const CMlXMLNode* next = nullptr;
  bool* consumed = nullptr;
  bool rightToLeft = false;
};

// The characters of an element's subtree as the script readers judge them:
// how many text nodes hold a character, and the first character.
struct MlCharacters {
  int count = 0;
  unsigned code = 0;
  std::string text;  // UTF-8
};

// A bound variable of content markup: the first character of its variable
// and the text of its degree, and the elements themselves, which the
// calculus readers write whole (a variable xy is not x).
struct MlBoundVariable {
  bool found = false;
  std::string text;
  unsigned code = 0;
  std::string degree;
  CMlXMLNode variable;  // null when not found
  CMlXMLNode degreeElement;  // null without a degree
};

// The element nodes of a child list from a start index, found once.
class MlElementList {
 public:
  MlElementList(const CMlXMLNodeList& list, int start);
  int Count() const { return static_cast<int>(m_vElements.size()); }
  // Element number n, counted from 1.
  const CMlXMLNode& Number(int n) const { return m_vElements[static_cast<std::size_t>(n - 1)]; }

 private:
  std::vector<CMlXMLNode> m_vElements;
};

// Where the limit qualifiers of an operation stand, as argument numbers;
// -1 for one that is not there.
struct MlQualifiers {
  int lower, upper, condition, domain;
};

// One content operation as its operator reader sees it.
struct MlOperation {
  const CMlXMLNode& op;        // the operator element
  const CMlXMLNodeList& list;  // every child node of the apply
  const CMlAttribute& attribute;
  CMlTemplate* parent;  // the apply's box, or its parentheses' content
  std::string name;     // the operator's name
  int start;            // the index in list after the operator
};

class CMlMathML : public CMlImportReader {
 public:
  // language: the caller's ("ja", "ko"; anything else none), whose two-byte
  // encoding writes first the characters that no table of the engine knows.
  CMlMathML(const st_import_param& params, const std::string& language);

  bool ReadMathML(const std::string& text);

  // ---- child lists (counted in elements, from 1, from a start index)

  // The math element numbered `wanted` (count starts at 0), never looking
  // inside a math element, and the prefix of its name ("" or "p:").
  bool FindMathNode(const CMlXMLNode& node, CMlXMLNode& found, std::string& prefix, int wanted, int& count);
  static bool GetChildElementByNumber(const CMlXMLNodeList& list, int n, int start, CMlXMLNode& found);
  int GetChildElementByName(const CMlXMLNodeList& list, const std::string& name, int n, int start,
                            CMlXMLNode& found) const;
  static int GetNumOfElement(const CMlXMLNodeList& list, int start);
  // The first n element children of a node, found without reading the
  // rest of its children.
  static std::vector<CMlXMLNode> LeadingElements(const CMlXMLNode& parent, int n);
  static std::vector<std::string> SeparateAttrValue(const std::string& value);

  // ---- tokens and characters

  // The code under which the symbol table keeps a sign that Office math or
  // another writer writes under its own code; any other code itself.
  static unsigned ReplaceOmmlCode(unsigned code);
  // The first non-blank character of the subtree; count grows by one per
  // text node that has one.
  bool GetCharacterValue(const CMlXMLNode& element, std::string& text, unsigned& code, int& count) const;
  MlCharacters CharactersOf(const CMlXMLNode& element) const;
  static std::string RemoveSpace(const std::string& text);

  // ---- content markup
  int GetNumOfBVar(const CMlXMLNodeList& list, int start) const;
  // The n-th bvar from start (-1 the first); not found when there is none.
  void GetBvarValue(const CMlXMLNodeList& list, int start, int n, MlBoundVariable& variable) const;
  void GetDegreeValue(const CMlXMLNodeList& list, int start, std::string& text, bool& found) const;
  // Where an apply stands and what its operator is, for the rule of
  // parentheses; own is null for an apply without an operator.
  MlNesting NestingOf(const CMlXMLNode& apply, const CMlXMLNode* own) const;

  // ---- style attributes

  // False past the budget's colours, with the error recorded.
  bool GetAttribute(const CMlXMLNode& element, CMlAttribute& attribute);
  void GetUnit(const std::string& text, CMlAttribute& attribute);
  // A length of an offset as a KVF nudge (1/32 point); em and ex follow
  // `size` points. 0 for a value that is no plain length.
  static int NudgeOfLength(const std::string& text, double size);
  // The size em and ex of a length inside the attribute follow: its points,
  // 0 where it is a percentage or unset.
  static double LengthSize(const CMlAttribute& attribute);
  // Moves every node of the parent from the first on by the nudge (a row's
  // box: its items), as the program's nudge moves an item's ink.
  static void NudgeFrom(CMlTemplate& parent, int first, int x, int y);
  // The one height an mo is given (minsize equal to maxsize: TeX's "\Big("
  // as the engines write it); empty when it may stretch or has none.
  static std::string FixedHeight(const CMlXMLNode& mo);
  // A line thickness of zero in any unit: "0", "0px", "0.0em".
  static bool IsZeroThickness(const std::string& value);
  // The colour of a MathML colour value ("#rgb", "#rrggbb" or one of the
  // sixteen names, in any case); none for any other value.
  static std::optional<unsigned> GetAttributeColor(const std::string& text);

  // ---- fences

  static int GetFenceVariable(const std::string& text, unsigned code);
  static std::vector<std::string> SeparateSeparators(const std::string& text);

 private:
  using ElementReader = bool (CMlMathML::*)(const CMlXMLNode&, const CMlAttribute&, CMlTemplate*,
                                            const MlFollowing&);
  struct ElementRow {
    std::string_view name;
    ElementReader read;
  };
  static const ElementRow kElementReaders[];

  std::string NameOf(const CMlXMLNode& node) const { return node.GetNodeName(m_strPrefix); }
  static bool IsElement(const CMlXMLNode& node) { return node.GetNodeType() == 1; }
  // The attribute after the element's own style attributes; false past the
  // budget's colours.
  bool OwnAttribute(const CMlXMLNode& element, const CMlAttribute& given, CMlAttribute& own);
  // The colour's index in the settings, added when new, into the attribute;
  // false past the budget's colours.
  bool SetColour(CMlAttribute& attribute, unsigned colour);
  // The container of an element's content: a box that fills the element's
  // "mathbackground", appended to the parent, or the parent itself for
  // none; null past the budget (error recorded).
  CMlTemplate* OnBackground(const CMlXMLNode& element, CMlTemplate& parent);
  // The element's "mathbackground"; none for none or "transparent", and
  // for a value that is no colour (with a warning).
  std::optional<unsigned> BackgroundColour(const CMlXMLNode& element);
  // A menclose of a frame notation; a style around one alone, or around
  // such a style alone (its background the frame's fill, as our writer puts
  // it).
  bool IsFrame(const CMlXMLNode& element) const;
  bool AloneInTextStyle(const CMlXMLNode& element) const;
  bool IsFullSizedSlot(const CMlXMLNode& element) const;
  bool FramesAlone(const CMlXMLNode& element) const;
  // Fills the frame with the element's fill or a style's around it alone;
  // false past the budget.
  bool FillFrame(const CMlXMLNode& element, CMlTempBox& framed);
  template <class Node>
  Node* Append(CMlTemplate* parent, std::unique_ptr<Node> node, const CMlAttribute& attribute);

  // ---- dispatch (MathMLReader.cpp)
  bool ReadNodeList(const CMlXMLNodeList& list, const CMlAttribute& attribute, CMlTemplate* parent, int start,
                    bool rightToLeft);
  // Elements from number `first` on, each with the element after it as its
  // next element.
  bool ReadElements(const MlElementList& elements, int first, const CMlAttribute& attribute, CMlTemplate* parent,
                    bool rightToLeft);
  bool ReadNode(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                const MlFollowing& following);
  bool ReadChildNode(const CMlXMLNodeList& list, const CMlAttribute& attribute, CMlTemplate* parent, int n,
                     int start);
  bool ReadChildren(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                    const MlFollowing& following);
  bool ReadNothing(const CMlXMLNode&, const CMlAttribute&, CMlTemplate*, const MlFollowing&) { return true; }
  bool ReadMError(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                  const MlFollowing& following);
  bool ReadSemantics(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                     const MlFollowing& following);

  // ---- tokens (MathMLTokens.cpp)
  // A named character: the symbol of its name, else the text the DTD gives;
  // an integral or large-operator sign as its text.
  bool ReadEntity(const CMlXMLNode& entity, const CMlAttribute& attribute, CMlTemplate* parent,
                  const MlFollowing& following, const std::string& mathvariant);
  bool ReadMToken(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                  const MlFollowing& following);
  bool ReadMText(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                 const MlFollowing& following);
  bool ReadMTokenAlone(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                       const MlFollowing& following);
  bool ReadMSpace(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                  const MlFollowing& following);
  // The space kind of an mspace width; -1 for none.
  int SpaceKindOf(const std::string& width) const;
  // The nudge by which a space back (a negative mspace, alone or in an
  // mstyle or mrow, or an empty mrow with a negative left margin) moves
  // the element after it; 0 for any other element.
  int BackSpaceOf(const CMlXMLNode& element, double size) const;
  bool ReadMS(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
              const MlFollowing& following);
  bool ReadTextNode(const CMlXMLNode& text, const CMlAttribute& attribute, CMlTemplate* parent,
                    const MlFollowing& following, const std::string& mathvariant);
  bool ReadCharacter(unsigned code, const std::string& text, bool takesOperand, const CMlAttribute& attribute,
                     CMlTemplate* parent, const MlFollowing& following, const std::string& mathvariant);
  bool ReadOperand(CMlBox* box, const CMlAttribute& attribute, const MlFollowing& following);
  bool IsOperatorSign(unsigned code) const;
  // The position in a text (0 in a named character) of its last integral
  // or large-operator sign; -1 without one.
  int LastOperatorSign(const CMlXMLNode& node) const;
  bool CreateCharacter(const std::string& text, const CMlAttribute& attribute, CMlTemplate* parent);
  bool CreateMixedText(const std::string& text, const CMlAttribute& attribute, CMlTemplate* parent);
  bool CreateRun(const std::string& text, const CMlAttribute& attribute, CMlTemplate* parent);
  bool CreateSymbol(int id, const CMlAttribute& attribute, CMlTemplate* parent);
  // A character of one-byte text beyond ASCII, in the text style.
  bool CreateOneByteCharacter(unsigned code, CMlTemplate* parent);
  // A character no table knows: two-byte text where an East Asian encoding
  // takes it (MlTwoByteText.h), else the character itself (a Unicode leaf,
  // which a document without its glyph opens as "?", saying so).
  bool CreateUnknown(unsigned code, const CMlAttribute& attribute, CMlTemplate* parent);
  // The through accent of a combining overlay over the parent's last item,
  // or over an empty slot when it has none.
  bool StrikeLastItem(int accent, CMlTemplate& parent);
  // A letter or digit of the mathematical alphanumeric block; false when
  // the code is none of them.
  bool CreateAlphanumeric(unsigned code, const CMlAttribute& attribute, CMlTemplate* parent, bool& made);
  bool CreateStyledLetter(const MlStyledLetter& letter, const CMlAttribute& attribute, CMlTemplate* parent);
  // The reference style attribute of a run of text.
  const CMlAttribute& RunStyle(char first) const;
  void Reconcile(CMlAttribute& copy, const CMlAttribute& reference) const;
  static void KeepAutomaticFace(CMlAttribute& copy);

  // ---- layouts (MathMLLayouts.cpp)
  bool ReadMFrac(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                 const MlFollowing& following);
  bool ReadMRoot(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                 const MlFollowing& following);
  bool ReadMStyle(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                  const MlFollowing& following);
  bool ReadMAction(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                   const MlFollowing& following);
  bool ReadMPadded(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                   const MlFollowing& following);
  bool ReadMPhantom(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                    const MlFollowing& following);
  bool ReadMEnclose(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                    const MlFollowing& following);

  // ---- rows and fences (MathMLRows.cpp)
  bool ReadMRow(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                const MlFollowing& following);
  // The mo of a row that may be a fence: the element itself, or the one mo
  // of an mrow MathJax puts round a sized delimiter (\bigl(, \binom) with
  // the TeX class OPEN or CLOSE; null for any other element.
  CMlXMLNode FenceToken(const CMlXMLNode& element) const;
  bool ReadMFenced(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                   const MlFollowing& following);
  CMlFence* CreateFence(const std::string& left, const std::string& right, unsigned leftCode, unsigned rightCode,
                        const CMlAttribute& attribute, CMlTemplate* parent);
  bool ReadDelimitersAsCharacters(const std::string& left, const std::string& right, const CMlAttribute& attribute,
                                  CMlTemplate* parent);

  // ---- scripts (MathMLScripts.cpp)
  // A Mac target of KVF 510 or later: it writes scripts, accents and
  // multiscripts around a base of several characters.
  bool ScriptsOnAnyBase() const { return Platform() == 1 && Version() >= 510; }
  bool ReadMScript(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                   const MlFollowing& following);
  // Scripts beside the base: its children are the base, then the
  // subscript when hasSub, then the superscript when hasSup.
  bool ReadScriptsBeside(const CMlXMLNode& element, bool hasSub, bool hasSup, const CMlAttribute& attribute,
                         CMlTemplate* parent, const MlFollowing& following);
  // The double or triple prime (U+2033, U+2034) a row of two or three
  // primes stands for, as KaTeX and Temml write f''; 0 for any other script.
  unsigned PrimesAsOne(const CMlXMLNode& script) const;
  // Whether the element is drawn in display style: its nearest ancestor
  // that says (displaystyle, or a math element's display="block").
  bool InDisplayStyle(const CMlXMLNode& element) const;
  // Whether an under- or overscript's base moves its limits beside it, as
  // TeX's \lim_{x} and \sum_{k} stand in inline math: an mo marked
  // movablelimits="true", or a large operator MathJax marks of its operator
  // class and leaves to the operator dictionary (which moves their limits);
  // in display style they stay under and over.
  bool LimitsBeside(const CMlXMLNode& base) const;
  // Whether the base is a word whose limits stand under it (lim, max ...).
  bool IsLimitWord(const CMlXMLNode& base) const;
  bool ReadMUnderOver(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                      const MlFollowing& following);
  bool ReadMUnderAndOver(const CMlXMLNodeList& children, const CMlAttribute& own, CMlTemplate* parent,
                         const MlFollowing& following);
  bool ReadMUnderOrOver(const CMlXMLNode& element, const CMlXMLNodeList& children, bool under,
                        const CMlAttribute& attribute, const CMlAttribute& own, CMlTemplate* parent,
                        const MlFollowing& following);
  bool ReadMMultiScript(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                        const MlFollowing& following);
  bool ReadScriptPairs(const MlElementList& elements, int first, int last, int closer, bool left,
                       const CMlAttribute& own, CMlMultiScript& node);
  // Our export's large-operator template (a box with scripts beside, under
  // or over it): the base is an mstyle of display style at 140%.
  bool IsEnlargedOperatorBase(const CMlXMLNode& base) const;
  // That template of the number; the signs in its base are the box's own
  // symbols, not operators taking what follows. Scripts are children 2 and 3.
  bool ReadOperatorScripts(const CMlXMLNode& base, const CMlXMLNodeList& children, int templateNumber,
                           const CMlAttribute& own, CMlTemplate* parent);
  // An integral sign or a large operator with limits (child numbers; 0 for
  // none) and, as its integrand or operand, the element after it in its
  // row. made is false, and nothing is read, for any other base code.
  bool ReadLimits(unsigned code, int integralTemplate, int sumTemplate, const CMlXMLNodeList& children, int lower,
                  int upper, const CMlAttribute& own, CMlTemplate* parent, const MlFollowing& following, bool& made);

  // ---- tables (MathMLTables.cpp)
  bool ReadMTable(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                  const MlFollowing& following);
  // Whether a table is the whole equation: a row of nothing but
  // itself under the math element, through wrappers only (in a semantics,
  // its first element, the annotations beside it).
  bool StandsAlone(const CMlXMLNode& table) const;
  // The rows as the equation's lines; for lines aligned at marks
  // (horizontal 3), every cell of a row, joined by marks.
  struct MlTableLines {
    int count, vertical, horizontal;
    bool labelsLeft;  // a row's label before its line, else after it
  };
  bool ReadMultiLineTable(const CMlXMLNodeList& rows, const MlTableLines& shape, const CMlAttribute& attribute,
                          CMlTemplate* parent);
  // The room between a table or a line and its labels.
  bool AppendLabelSpaces(CMlTemplate& parent);
  // Charges n boxes that a node makes for itself against the budget.
  bool ChargeBoxes(long n);

  // ---- content leaves and grouping (MathMLContent.cpp)
  struct LeafPart;
  LeafPart LeafPartOf(const CMlXMLNode& node) const;
  bool WriteLeafPart(const LeafPart& part, const CMlAttribute& attribute, CMlTemplate* parent);
  bool ReadCN(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
              const MlFollowing& following);
  bool ReadCI(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
              const MlFollowing& following);
  bool ReadMathSymbol(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                      const MlFollowing& following);
  bool ReadCSymbol(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                   const MlFollowing& following);
  bool ReadFN(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
              const MlFollowing& following);
  bool ReadInterval(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                    const MlFollowing& following);
  bool ReadLambda(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                  const MlFollowing& following);
  bool ReadSetList(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                   const MlFollowing& following);
  bool ReadDomainOfAppliction(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                              const MlFollowing& following);
  bool ReadTrigonElement(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                         const MlFollowing& following);
  bool ReadTrigon(const CMlXMLNodeList& list, const CMlAttribute& attribute, CMlTemplate* parent,
                  const std::string& name, int start);
  MlBoundVariable BoundVariableOf(const CMlXMLNode& bvar) const;

  // ---- content operations (MathMLApply.cpp)
  using OperatorReader = bool (CMlMathML::*)(const MlOperation&);
  struct OperatorRow {
    std::string_view name;
    OperatorReader read;
  };
  static const OperatorRow kOperatorReaders[];
  static OperatorReader OperatorReaderFor(std::string_view name);
  bool ReadApply(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                 const MlFollowing& following);
  // The operator and its arguments as a row of elements, nothing between.
  bool ReadApplyAsRow(const MlOperation& operation);
  bool ReadDeclaration(const MlOperation&) { return true; }
  bool ReadTrigonApplied(const MlOperation& operation);
  bool ReadNaryOperator(const MlOperation& operation);

  // ---- content operators with a form of their own (MathMLOperators.cpp)
  // Argument k (from 1) of the operation into the box; error 5 when missing.
  bool ReadArgument(const MlOperation& o, int k, CMlTemplate* box);
  // Arguments first to last with the text separator between them.
  bool ReadArguments(const MlOperation& o, int first, int last, const char* separator, CMlTemplate* box);
  // "(" arguments ")" after a function already written; nothing without
  // arguments unless emptyParentheses.
  bool ReadCallArguments(const MlOperation& o, bool emptyParentheses);
  // A script of one right position (superscript or subscript template).
  CMlMultiScript* AppendScript(const MlOperation& o, int scriptTemplate, CMlTemplate* box, const char* detail);
  bool ReadCSymbol(const MlOperation& o);
  bool ReadCIFunction(const MlOperation& o);
  bool ReadFNInApply(const MlOperation& o);
  bool ReadInverse(const MlOperation& o);
  bool ReadDomain(const MlOperation& o);
  bool ReadQuotient(const MlOperation& o);
  bool ReadFactorial(const MlOperation& o);
  bool ReadDivide(const MlOperation& o);
  bool ReadPower(const MlOperation& o);
  bool ReadRoot(const MlOperation& o);
  bool ReadGcdLcm(const MlOperation& o);
  bool ReadNot(const MlOperation& o);
  bool ReadAbs(const MlOperation& o);
  bool ReadConjugate(const MlOperation& o);
  bool ReadArgReal(const MlOperation& o);
  bool ReadFloorCeiling(const MlOperation& o);
  bool ReadFactorof(const MlOperation& o);
  bool ReadExp(const MlOperation& o);
  bool ReadPreSymbol(const MlOperation& o);
  bool ReadLog(const MlOperation& o);
  bool ReadDeterminant(const MlOperation& o);
  bool ReadTranspose(const MlOperation& o);
  bool ReadSelector(const MlOperation& o);
  bool ReadDivergence(const MlOperation& o);
  bool ReadMean(const MlOperation& o);

  // ---- qualifiers and calculus (MathMLCalculus.cpp)
  // The argument number of the first element of that name; -1 for none.
  int QualifierAt(const MlOperation& o, const std::string& name) const;
  MlQualifiers QualifiersOf(const MlOperation& o) const;
  bool WriteVariable(const MlBoundVariable& variable, const CMlAttribute& attribute, CMlTemplate* box);
  // The variable, with its degree as a superscript when it has one.
  bool WriteVariableWithDegree(const MlOperation& o, const MlBoundVariable& variable, CMlTemplate* box,
                               const char* detail);
  bool ReadMaxMin(const MlOperation& o);
  bool ReadForallExist(const MlOperation& o);
  bool ReadUnionIntersect(const MlOperation& o);
  bool ReadInt(const MlOperation& o);
  bool ReadDiff(const MlOperation& o);
  bool ReadPartialDiff(const MlOperation& o);
  bool WritePartialDegree(const MlOperation& o, const std::vector<MlBoundVariable>& variables, CMlTemplate* box);
  bool ReadSum(const MlOperation& o);
  bool ReadLimit(const MlOperation& o);
  bool ReadTendsto(const MlOperation& o);

  // ---- vectors, matrices and piecewise definitions (MathMLTables.cpp)
  bool ReadVector(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                  const MlFollowing& following);
  bool ReadMatrix(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                  const MlFollowing& following);
  bool ReadPiecewise(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                     const MlFollowing& following);

  std::string m_strPrefix;  // of the math element read: "" or "p:"
  bool m_bSignsAsSymbols = false;  // while reading an enlarged operator's base
};


// Null past the budget's nodes, with the error recorded.
template <class Node>
Node* CMlMathML::Append(CMlTemplate* parent, std::unique_ptr<Node> node, const CMlAttribute& attribute) {
  Node* made = CMlImportReader::Append(*parent, std::move(node));
  if (made) made->SetAttribute(attribute);
  return made;
}
