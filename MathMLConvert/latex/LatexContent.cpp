// Reading a math piece: the entry of the reader, the content of a text
// (its elements in order) and the dispatch of each element to its reader.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

#include "MathMLConvert/core/LatexSynonyms.h"
#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/core/MlNegations.h"
#include "MathMLConvert/elements/MlIntegral.h"
#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/elements/MlSum.h"
#include "MathMLConvert/elements/MlThrough.h"
#include "MathMLConvert/latex/MlLatex.h"

namespace {

// Each kind of element and its reader; kinds not listed (the scripts,
// which ReadContent pairs with their bases, and "\crcr") are ignored with
// a warning.
constexpr LatexDispatchRow kDispatch[] = {
    {kLatexGroup, &CMlLatex::ReadGroup},
    {kLatexFraction, &CMlLatex::ReadFraction},
    {kLatexFrameBox, &CMlLatex::ReadFBox},
    {kLatexRoot, &CMlLatex::ReadRoot},
    {kLatexCubeRoot, &CMlLatex::ReadCube},
    {kLatexFourthRoot, &CMlLatex::ReadFourthRoot},
    {kLatexUnderOver, &CMlLatex::ReadUnderOver},
    {kLatexUnderOverArrow, &CMlLatex::ReadUnderOverArrow},
    {kLatexAccent, &CMlLatex::ReadAccentUpper},
    {kLatexStackrel, &CMlLatex::ReadStackrel},
    {kLatexFunctionName, &CMlLatex::ReadTrigon},
    {kLatexOperatorName, &CMlLatex::ReadOperatorName},
    {kLatexMod, &CMlLatex::ReadMod},
    {kLatexNegativeSpace, &CMlLatex::ReadMinusSpace},
    {kLatexSpace, &CMlLatex::ReadSpace},
    {kLatexHSpace, &CMlLatex::ReadHSpace},
    {kLatexFence, &CMlLatex::ReadFence},
    {kLatexSizedSign, &CMlLatex::ReadSizedSign},
    {kLatexVerbatim, &CMlLatex::ReadVerbatim},
    {kLatexBuildrel, &CMlLatex::ReadStackrel},
    {kLatexSymbol, &CMlLatex::ReadSymbol},
    {kLatexCharacter, &CMlLatex::ReadText},
    {kLatexMBox, &CMlLatex::ReadMBox},
    {kLatexDollarPiece, &CMlLatex::ReadDollarPiece},
    {kLatexFontFace, &CMlLatex::ReadFontFace},
    {kLatexColor, &CMlLatex::ReadColor},
    {kLatexColorBox, &CMlLatex::ReadColorBox},
    {kLatexFColorBox, &CMlLatex::ReadFColorBox},
    {kLatexPhantom, &CMlLatex::ReadPhantom},
    {kLatexMathClass, &CMlLatex::ReadMathClass},
    {kLatexKern, &CMlLatex::ReadKern},
    {kLatexComment, &CMlLatex::ReadNothing},
    {kLatexOoalign, &CMlLatex::ReadFirstArgument},
    {kLatexHBox, &CMlLatex::ReadFirstArgument},
    {kLatexHBoxTo, &CMlLatex::ReadIgnoredFirstArgument},
    {kLatexRlap, &CMlLatex::ReadLap},
    {kLatexCancel, &CMlLatex::ReadCancel},
    {kLatexRaise, &CMlLatex::ReadRaiseLower},
    {kLatexLower, &CMlLatex::ReadRaiseLower},
    {kLatexRaiseBox, &CMlLatex::ReadIgnoredFirstArgument},
    {kLatexMakeBox, &CMlLatex::ReadIgnoredFirstArgument},
    {kLatexSmash, &CMlLatex::ReadIgnoredFirstArgument},
    {kLatexRule, &CMlLatex::ReadRule},
    {kLatexFBoxSep, &CMlLatex::ReadNothing},
    {kLatexLabel, &CMlLatex::ReadNothing},
    {kLatexMathStyle, &CMlLatex::ReadNothing},  // ReadContent applies it to what follows
    {kLatexOverlap, &CMlLatex::ReadIgnoredFirstArgument},
    {kLatexTag, &CMlLatex::ReadTag},
    {kLatexSubstack, &CMlLatex::ReadSubstack},
    {kLatexSubarray, &CMlLatex::ReadSubarray},
    {kLatexSideset, &CMlLatex::ReadSideset},
    {kLatexMathChoice, &CMlLatex::ReadMathChoice},
    {kLatexLongArrow, &CMlLatex::ReadLongArrow},
    {kLatexUnderOverSet, &CMlLatex::ReadUnderOverSet},
    {kLatexText, &CMlLatex::ReadTextMode},
    {kLatexInfixFraction, &CMlLatex::ReadMiddle},
    {kLatexBinomial, &CMlLatex::ReadBinomial},
    {kLatexGeneralFraction, &CMlLatex::ReadGeneralFraction},
    {kLatexOalign, &CMlLatex::ReadAlign},
    {kLatexArray, &CMlLatex::ReadArray},
    {kLatexGathered, &CMlLatex::ReadGather},
    {kLatexAlign, &CMlLatex::ReadAligned},
    {kLatexMatrix, &CMlLatex::ReadMatrix},
    {kLatexCrRows, &CMlLatex::ReadArrayCR},
};

// Whether the item ends in a control word, which the blanks after it end.
bool EndsInControlWord(const LatexItem& item) {
  const st_latexconvertcommand* last = item.sup ? item.sup : item.sub ? item.sub : item.base;
  if (!last) return false;
  const std::string_view name = last->name;
  return last->kind != kLatexGroup && last->arguments.empty() && last->options.empty() && name.size() > 1 &&
         name[0] == '\\' && MlIsAsciiLetter(name.back());
}

// In text, a blank before an element is a space (also before the first),
// but not the blanks that end a control word.
bool KeepsBlankBefore(const LatexItem& item, const LatexItem* before) {
  const st_latexconvertcommand* first = item.base ? item.base : item.sub ? item.sub : item.sup;
  return first && first->blankBefore && !(before && EndsInControlWord(*before));
}

bool IsMathStyle(const LatexItem& item) {
  return !item.HasScripts() && !item.primes && item.base && item.base->kind == kLatexMathStyle;
}

// A letter standing alone: no scripts, primes or command.
bool IsBareLetter(const LatexItem& item) {
  return !item.HasScripts() && !item.primes && item.base && item.base->kind == kLatexCharacter &&
         item.base->name.size() == 1 && MlIsAsciiLetter(item.base->name[0]);
}

// The lines the line breaks of a text cut it into; a break at its end makes
// no line, and a text without a break is one line.
std::vector<std::string_view> BrokenLines(std::string_view text, std::vector<st_latexconvertcommand>& elements) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (const st_latexconvertcommand& e : elements) {
    if (e.kind != kLatexLineBreak) continue;
    const auto at = static_cast<std::size_t>(e.name.data() - text.data());
    lines.push_back(text.substr(start, at - start));
    start = LatexAfterRowEnd(text, at + e.name.size());
  }
  const std::string_view last = text.substr(std::min(start, text.size()));
  if (lines.empty() || last.find_first_not_of(" \t") != std::string_view::npos) lines.push_back(last);
  // A break at the end alone: the text is one line, without it.
  if (lines.size() == 1)
    elements.erase(std::remove_if(elements.begin(), elements.end(),
                                  [](const st_latexconvertcommand& e) { return e.kind == kLatexLineBreak; }),
                   elements.end());
  return lines;
}

bool IsOperatorName(const LatexItem& item) {
  return item.base && (item.base->kind == kLatexFunctionName || item.base->kind == kLatexOperatorName);
}

LatexReadFn ReaderOf(LatexKind kind) {
  for (const LatexDispatchRow& row : kDispatch)
    if (row.kind == kind) return row.read;
  return &CMlLatex::ReadIgnored;
}

}  // namespace

CMlLatex::CMlLatex(const st_import_param& params, std::string language, const MlImportBudget& budget)
    : CMlImportReader("CMlLatex", 8, params, std::move(language), budget) {}

// ---------------------------------------------------------------- pieces

namespace {

// Why a search for pieces stopped, when it was no piece.
void RecordStop(LatexFound result, CMlError& error) {
  if (result == LatexFound::kNone) error.SetError(10, "CMlLatex::FindMath");
  if (result == LatexFound::kUnbalanced) error.SetError(8, "CMlLatex::FindMath");
}

}  // namespace

bool CMlLatex::FindMath(std::string_view text, std::string& piece, int& kind, int ordinal, bool strip,
                        bool countOnly, CMlError& error) {
  if (ordinal < 1) {
    RecordStop(LatexFound::kNone, error);
    return false;
  }
  CMlLatexPieceFinder finder(text);
  LatexPiece found;
  for (int n = 0; n < ordinal; ++n) {
    const LatexFound result = finder.Next(found);
    RecordStop(result, error);
    if (result != LatexFound::kPiece) return false;
  }
  if (countOnly) return true;
  const std::string_view math = text.substr(found.begin, found.end - found.begin);
  piece = strip ? StripLatexPiece(math) : std::string(math);
  kind = found.kind;
  return true;
}

unsigned short CMlLatex::CountMath(std::string_view text, unsigned short limit, bool tryWrapped, CMlError& error) {
  CMlLatexPieceFinder finder(text);
  LatexPiece piece;
  unsigned short count = 0;
  LatexFound result = LatexFound::kPiece;
  while (count < limit && (result = finder.Next(piece)) == LatexFound::kPiece) ++count;
  RecordStop(result, error);
  if (count == 0 && tryWrapped && limit > 0) {
    int kind = kLatexInline;
    std::string unused;
    if (FindMath("$" + std::string(text) + "$", unused, kind, 1, false, true, error)) count = 1;
  }
  return count;
}

bool CMlLatex::GetNumOfMath(std::string_view text, unsigned short& count, bool tryWrapped, CMlError& error) {
  count = CountMath(text, std::numeric_limits<unsigned short>::max(), tryWrapped, error);
  return true;
}

bool CMlLatex::BeginText(std::string_view text) {
  if (!Begin("ReadLatex")) return false;
  if (text.size() <= Budget().textBytes) return true;
  return FailOverBudget("a text of " + std::to_string(text.size()) + " bytes, above the limit of " +
                        std::to_string(Budget().textBytes) + " bytes");
}

bool CMlLatex::ReadLatex(std::string_view text, bool& more, std::string& rest) {
  more = false;
  if (!BeginText(text)) return false;
  std::string piece;
  int kind = kLatexInline;
  const int ordinal = Params().nMathIndex;
  CMlError& error = Report().error;
  std::string whole;
  if (ordinal == 1 && FirstLatexPieceIsInAGroup(text)) {
    whole = "$" + std::string(text) + "$";
    text = whole;
  }
  if (!FindMath(text, piece, kind, ordinal, true, false, error) &&
      (ordinal != 1 || !FindMath("$" + std::string(text) + "$", piece, kind, 1, true, false, error)))
    return false;
  if (kind == kLatexDisplayDollars) {
    rest = "$$" + piece + "$$";
    more = true;
    return true;
  }
  return ReadPiece(std::move(piece), kind);
}

bool CMlLatex::ReadDisplayDollars(std::string_view rest) {
  if (!BeginText(rest)) return false;
  if (rest.size() >= 4 && rest.starts_with("$$") && rest.ends_with("$$")) rest = rest.substr(2, rest.size() - 4);
  return ReadPiece(StripLatexPiece(rest), kLatexDisplay);
}

bool CMlLatex::ReadPiece(std::string piece, int kind) {
  m_iPieceKind = kind;
  if (!TakePiece(std::move(piece))) return false;
  CMlAttribute root = StyleAttribute(2);
  root.m_iFace = 0;
  Root()->SetAttribute(root);
  return ReadContent(m_strPiece, root, *Root(), false, true);
}

bool CMlLatex::TakePiece(std::string piece) {
  m_strPiece = std::move(piece);
  if (m_Braces.Build(m_strPiece, Budget().depth)) return true;
  return FailOverBudget("braces nested deeper than " + std::to_string(Budget().depth) + " levels");
}

bool CMlLatex::CutPiece(std::string_view piece, std::vector<st_latexconvertcommand>& elements) {
  return TakePiece(std::string(piece)) && GetArrayOfCommands(m_strPiece, elements);
}

// ---------------------------------------------------------------- content

bool CMlLatex::ReadContent(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent,
                           bool shiftReset, bool wholeEquation) {
  CMlAttribute working = attribute;
  if (shiftReset) working.m_iNudgeX = working.m_iNudgeY = 0;
  const int pieceKind = m_iPieceKind;
  const LatexBody body = GetAttribute(text, working, m_iPieceKind);
  std::vector<st_latexconvertcommand> elements, rest;
  const std::size_t warned = Report().warnings.Entries().size();
  if (!GetArrayOfCommands(body.first, elements) || !GetArrayOfCommands(body.then, rest)) return false;
  elements.insert(elements.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  if (wholeEquation && body.then.empty()) {
    const std::vector<std::string_view> lines = BrokenLines(body.first, elements);
    if (lines.size() >= 2) {
      // The lines are cut again, each on its own: what the whole text's cut
      // said of them (an alignment mark "&") is theirs to say.
      Report().warnings.TakeFrom(warned);
      const bool read = ReadBrokenLines(lines, working, parent);
      m_iPieceKind = pieceKind;
      return read;
    }
  }
  const std::vector<LatexItem> items = PairScripts(elements);

  bool operatorFlag = false;
  // A shift given to the content moves its first element ("\kern3pt{x}").
  int carried = working.m_iNudgeX;
  // A raise or lower moves the element after it only.
  const int ownRaise = working.m_iNudgeY;
  int carriedRaise = ownRaise;
  // An equation number, a label or a comment beside a table leaves it alone.
  const int count = static_cast<int>(std::count_if(elements.begin(), elements.end(), [](const auto& element) {
    return element.kind != kLatexTag && element.kind != kLatexLabel && element.kind != kLatexComment;
  }));
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A style command within the content sets the rest of it, as in TeX.
    if (IsMathStyle(items[i])) {
      ApplyStyleCommand(items[i].base->name, working, m_iPieceKind);
      working.m_bSet = true;
      continue;
    }
    working.m_iNudgeX = carried;
    carried = 0;
    working.m_iNudgeY = carriedRaise;
    carriedRaise = ownRaise;
    const LatexItem& item = items[i];
    if (m_bTextMode && KeepsBlankBefore(item, i > 0 ? &items[i - 1] : nullptr) &&
        !CreateCharacter(" ", working, parent))
      return false;
    // Letters in a row are one run, as the program makes typed letters: the
    // editor's case rules look at the run ("dA" keeps its capital italic).
    if (!m_bTextMode && IsBareLetter(item) && working.m_iNudgeX == 0 && working.m_iNudgeY == 0) {
      std::string run(item.base->name);
      while (i + 1 < items.size() && IsBareLetter(items[i + 1])) run += items[++i].base->name;
      if (!CreateCharacter(run, working, parent)) return false;
      continue;
    }
    LatexCommandCall call{working, parent, wholeEquation, operatorFlag, count};
    const bool offers = item.HasScripts() || item.base->kind == kLatexSymbol || item.base->kind == kLatexSideset;
    if (offers && i + 1 < items.size()) call.next = &items[i + 1];
    if (offers && i + 2 < items.size()) call.following = &items[i + 2];
    if (item.HasScripts()) {
      if (!ReadScript(item, call)) return false;
      operatorFlag = false;
    } else if (!ReadCommand(*item.base, call)) {
      return false;
    }
    if (call.nextConsumed) ++i;
    if (call.followingConsumed) ++i;
    if (!m_bTextMode && IsOperatorName(item) && i + 1 < items.size() && IsOperatorName(items[i + 1]) &&
        !SpaceBetweenOperatorNames(parent))
      return false;
    if (call.raised) {
      // The raised element also takes the shift the raise had.
      carriedRaise = call.raise;
      carried = working.m_iNudgeX;
    }
    if (call.shift != 0) {
      // Consecutive shifts add up, within the budget either way.
      const long sum = static_cast<long>(call.shift) + working.m_iNudgeX;
      carried = static_cast<int>(std::clamp(sum, -Budget().nudge, Budget().nudge));
    }
  }
  // Text that ends in a blank ends in a space ("\text{if }").
  const std::string_view end = body.then.empty() ? body.first : body.then;
  if (m_bTextMode && !items.empty() && !end.empty() && MlIsBlank(end.back()) && !IsLatexEscaped(end, end.size() - 1) &&
      !EndsInControlWord(items.back()) && !CreateCharacter(" ", working, parent))
    return false;
  m_iPieceKind = pieceKind;
  return true;
}

// The editor spaces a function name from what follows it, but runs two
// names together ("\\sin\\cos x" as "sincos"): between them TeX's thin
// space is made a space node.
bool CMlLatex::SpaceBetweenOperatorNames(CMlTemplate& parent) {
  const int thin = CMlSpace::GetEqSpaceByLatex("\\,", Platform(), Version());
  return thin < 0 || Make<CMlSpace>("CMlLatex::ReadMSpace", parent, nullptr, thin) != nullptr;
}

bool CMlLatex::ReadNested(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent,
                          bool wholeEquation, bool shiftReset) {
  const Level level(*this);
  return level.ok() && ReadContent(text, attribute, parent, shiftReset, wholeEquation);
}

bool CMlLatex::ReadBox(std::string_view text, const CMlAttribute& attribute, CMlTemplate& box) {
  return ReadNested(text, attribute, box, false, true);
}

bool CMlLatex::ReadItemInto(const LatexItem& item, const CMlAttribute& attribute, CMlTemplate& box) {
  bool whole = false, operatorFlag = false;
  LatexCommandCall call{attribute, box, whole, operatorFlag, 1};
  if (item.HasScripts()) return ReadScript(item, call);
  return ReadCommand(*item.base, call);
}

bool CMlLatex::ReadCommand(const st_latexconvertcommand& element, LatexCommandCall& call) {
  call.shift = 0;
  return (this->*ReaderOf(element.kind))(element, call);
}

std::optional<std::string_view> CMlLatex::FullSizedSlotContent(std::string_view group) {
  std::size_t at = 0;
  st_latexconvertcommand style, content, after;
  if (GetNextElement(group, at, style) != Cut::kElement || style.name != kMlLatexFullSizedSlot) return std::nullopt;
  if (GetNextElement(group, at, content) != Cut::kElement || content.kind != kLatexGroup) return std::nullopt;
  if (GetNextElement(group, at, after) != Cut::kEnd) return std::nullopt;
  return content.name;
}

bool CMlLatex::ReadGroup(const st_latexconvertcommand& element, LatexCommandCall& call) {
  // After a math-class command the group is its operand, read as content.
  call.operatorFlag = false;
  if (const std::optional<std::string_view> content = FullSizedSlotContent(element.name)) {
    auto* slot = Make<CMlSlot>("CMlLatex::ReadGroup", call.parent, &call.attribute, kMlFullSizedSlot);
    return slot && ReadBox(*content, call.attribute, *slot->m_pBox);
  }
  return ReadNested(element.name, call.attribute, call.parent, call.wholeEquation);
}

bool CMlLatex::ReadDollarPiece(const st_latexconvertcommand& element, LatexCommandCall& call) {
  // Math again, also within text: in the face of the math around the text
  // unless the text changed it ("\mbox{\boldmath $f$}").
  const bool textMode = m_bTextMode;
  CMlAttribute math = call.attribute;
  if (textMode && math.m_iFace == m_iTextFace) math.m_iFace = m_iMathFace;
  // Math inside "\text" is no prose.
  if (textMode && math.m_iStyle == kLatexTextStyle) math.m_iStyle = -1;
  m_bTextMode = false;
  const bool read = ReadNested(element.name, math, call.parent, false);
  m_bTextMode = textMode;
  return read;
}

bool CMlLatex::ReadMathClass(const st_latexconvertcommand&, LatexCommandCall& call) {
  call.operatorFlag = true;
  return true;
}

// "\mathchoice{D}{T}{S}{SS}": the text for display style in a display,
// the one for text style elsewhere.
bool CMlLatex::ReadMathChoice(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const std::string_view chosen = LatexArgument(element, m_iPieceKind == kLatexDisplay ? 0 : 1);
  return ReadNested(chosen, call.attribute, call.parent, false);
}

bool CMlLatex::ReadNothing(const st_latexconvertcommand&, LatexCommandCall&) { return true; }

bool CMlLatex::ReadFirstArgument(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (element.arguments.empty()) return true;
  return ReadNested(element.arguments[0], call.attribute, call.parent, false);
}

bool CMlLatex::ReadIgnoredFirstArgument(const st_latexconvertcommand& element, LatexCommandCall& call) {
  Warn(kMlCommandIgnored, element.name);
  return ReadFirstArgument(element, call);
}

bool CMlLatex::ReadIgnored(const st_latexconvertcommand& element, LatexCommandCall&) {
  Warn(kMlCommandIgnored, element.name);
  return true;
}

bool CMlLatex::ReadText(const st_latexconvertcommand& element, LatexCommandCall& call) {
  // A bar in math is TeX's \vert, an ordinary sign: as the editor's
  // character it would be spaced as a binary operator.
  if (!m_bTextMode && element.kind == kLatexCharacter && element.name == "|")
    return CreateSymbol(SymbolOfControlWord("\\vert"), 0, call.attribute, call.parent);
  return CreateCharacter(element.name, call.attribute, call.parent);
}

// ---------------------------------------------------------------- symbols

int CMlLatex::SymbolOfControlWord(std::string_view word) {
  // The first row of each LaTeX text, indexed once.
  static const std::unordered_map<std::string_view, int> index = [] {
    std::unordered_map<std::string_view, int> rows;
    for (const stentitysymbol& row : astEntitySymbol)
      if (row.latex[0] == '\\') rows.emplace(std::string_view(row.latex, std::strlen(row.latex)), row.id);
    return rows;
  }();
  if (const auto found = index.find(word); found != index.end()) return found->second;
  return FindLatexSynonym(word, [](std::string_view same) {
    const auto found = index.find(same);
    return found != index.end() ? found->second : -1;
  });
}

namespace {

// The character of a one-character element or of a symbol id; 0 for none.
std::uint32_t CharacterOf(const st_latexconvertcommand& element, int symbol) {
  if (element.kind == kLatexCharacter && element.name.size() == 1) return static_cast<unsigned char>(element.name[0]);
  if (element.kind != kLatexSymbol) return 0;
  for (const stentitysymbol& row : astEntitySymbol)
    if (row.id == symbol) return row.unicode;
  return 0;
}

}  // namespace

// "\not" before a relation that has a negated character is that character
// ("\not=" is the not-equal sign); before anything else it strikes the
// element after it through.
bool CMlLatex::ReadNot(LatexCommandCall& call) {
  const LatexItem* next = call.next;
  if (!next || next->HasScripts() || !next->base)
    return CreateSymbol(SymbolOfControlWord("\\not"), 0, call.attribute, call.parent);
  call.nextConsumed = true;
  const st_latexconvertcommand& negated = *next->base;
  if (const std::uint32_t c = CharacterOf(negated, SymbolOfControlWord(negated.name)); c != 0)
    if (const std::uint32_t negation = MlNegatedRelation(c); negation != 0)
      if (const int id = CMlEntities::GetSymbolId(negation); id >= 0)
        return CreateSymbol(id, 0, call.attribute, call.parent);
  constexpr int kSlashStrike = 21;
  auto* node = Make<CMlThrough>("CMlLatex::ReadNot", call.parent, &call.attribute, kSlashStrike, -1);
  return node && ReadItemInto(*next, call.attribute, *node->m_pBox);
}

std::string CMlLatex::OperatorWord(std::string_view word) const {
  st_convertintegraldata integral;
  st_convertsumdata sum;
  const auto known = [&](std::string_view name) {
    const std::string text(name);
    return CMlEntities::GetImportIntegralDataByLatex(text, Platform(), Version(), integral) ||
           CMlEntities::GetImportSumDataByLatex(text, Platform(), Version(), sum);
  };
  if (known(word)) return std::string(word);
  std::string_view same = word;
  FindLatexSynonym(word, [&](std::string_view synonym) {
    if (!known(synonym)) return -1;
    same = synonym;
    return 0;
  });
  return std::string(same);
}

bool CMlLatex::ReadSymbol(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (element.name == "\\not") return ReadNot(call);
  // A "\middle" bar of a fence was split off with the fence's content; any
  // other sign "\middle" stretches is read as the sign, unstretched.
  if (element.name == "\\middle") {
    Warn(kMlCommandIgnored, element.name);
    return true;
  }
  std::string_view word = element.name;
  if (const LatexDefinitionRow* defined = FindLatexDefinition(word)) {
    if (!ReadNested(defined->definition, call.attribute, call.parent, false)) return false;
    if (defined->operatorSign.empty()) return true;
    word = defined->operatorSign;
  }
  const std::string name = OperatorWord(word);
  // An integral or a large operator takes the item after it as its
  // integrand or operand.
  auto readOperand = [&](CMlBox* box) {
    if (!call.next) return true;
    if (!ReadItemInto(*call.next, call.attribute, *box)) return false;
    call.nextConsumed = true;
    return true;
  };
  st_convertintegraldata integral;
  if (CMlEntities::GetImportIntegralDataByLatex(name, Platform(), Version(), integral)) {
    CMlIntegral* node = Append(call.parent, std::make_unique<CMlIntegral>(kMlIntegral, integral.object,
                                                                           integral.first, integral.second));
    if (!node) return false;
    node->SetAttribute(call.attribute);
    return readOperand(node->GetIntegrandBox());
  }
  st_convertsumdata sum;
  if (CMlEntities::GetImportSumDataByLatex(name, Platform(), Version(), sum)) {
    CMlSum* node = Append(call.parent, std::make_unique<CMlSum>(kMlOperator, sum.symbolId));
    if (!node) return false;
    node->SetAttribute(call.attribute);
    return readOperand(node->GetOperandBox());
  }
  if (const int symbol = SymbolOfControlWord(word); symbol >= 0)
    return CreateSymbol(symbol, 0, call.attribute, call.parent);
  Warn(kMlCommandIgnored, element.name);
  return ReadText(element, call);
}
