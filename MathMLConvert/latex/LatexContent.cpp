// Reading a math piece: the entry of the reader, the content of a text
// (its elements in order) and the dispatch of each element to its reader.
#include <cstring>
#include <unordered_map>

#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/elements/MlIntegral.h"
#include "MathMLConvert/elements/MlSum.h"
#include "MathMLConvert/latex/MlLatex.h"

namespace {

constexpr char kIgnored[] = "The Command was ignored";

void RecordError(int code, const char* detail) { CMlSingleton<CMlError>::GetInstance()->SetError(code, detail); }

// Each kind of element and its reader. Kinds whose readers are not built
// yet, and those the reader skips, share the ignored row's reader.
constexpr LatexDispatchRow kDispatch[] = {
    {kLatexGroup, &CMlLatex::ReadGroup},
    {kLatexSymbol, &CMlLatex::ReadSymbol},
    {kLatexCharacter, &CMlLatex::ReadText},
    {kLatexDollarPiece, &CMlLatex::ReadDollarPiece},
    {kLatexMathClass, &CMlLatex::ReadMathClass},
    {kLatexComment, &CMlLatex::ReadNothing},
    {kLatexRule, &CMlLatex::ReadNothing},
    {kLatexFBoxSep, &CMlLatex::ReadNothing},
    {kLatexLabel, &CMlLatex::ReadNothing},
    {kLatexOoalign, &CMlLatex::ReadFirstArgument},
    {kLatexHBox, &CMlLatex::ReadFirstArgument},
    {kLatexHBoxTo, &CMlLatex::ReadIgnoredFirstArgument},
    {kLatexRaiseBox, &CMlLatex::ReadIgnoredFirstArgument},
    {kLatexMakeBox, &CMlLatex::ReadIgnoredFirstArgument},
    {kLatexSmash, &CMlLatex::ReadIgnoredFirstArgument},
};

LatexReadFn ReaderOf(LatexKind kind) {
  for (const LatexDispatchRow& row : kDispatch)
    if (row.kind == kind) return row.read;
  return &CMlLatex::ReadIgnored;
}

}  // namespace

CMlLatex::CMlLatex(const st_import_param& params, std::string language, const MlImportBudget& budget)
    : CMlImportReader("CMlLatex", 8, params, std::move(language), budget) {}

// ---------------------------------------------------------------- pieces

bool CMlLatex::FindMath(std::string_view text, std::string& piece, int& kind, int ordinal, bool strip,
                        bool countOnly) {
  if (ordinal < 1) {
    RecordError(10, "CMlLatex::FindMath");
    return false;
  }
  CMlLatexPieceFinder finder(text);
  LatexPiece found;
  for (int n = 0; n < ordinal; ++n) {
    const LatexFound result = finder.Next(found);
    if (result == LatexFound::kNone) RecordError(10, "CMlLatex::FindMath");
    if (result == LatexFound::kUnbalanced) RecordError(8, "CMlLatex::FindMath");
    if (result != LatexFound::kPiece) return false;
  }
  if (countOnly) return true;
  const std::string_view math = text.substr(found.begin, found.end - found.begin);
  piece = strip ? StripLatexPiece(math) : std::string(math);
  kind = found.kind;
  return true;
}

bool CMlLatex::ReadLatex(std::string_view text, bool& more, std::string& rest) {
  more = false;
  if (!Begin("ReadLatex")) return false;
  if (text.size() > Budget().textBytes)
    return FailOverBudget("a text of " + std::to_string(text.size()) + " bytes, above the limit of " +
                          std::to_string(Budget().textBytes) + " bytes");
  std::string piece;
  int kind = kLatexInline;
  const int ordinal = Params().nMathIndex;
  if (!FindMath(text, piece, kind, ordinal, true, false) &&
      (ordinal != 1 || !FindMath("$" + std::string(text) + "$", piece, kind, 1, true, false)))
    return false;
  if (kind == kLatexDisplayDollars) {
    rest = "$$" + piece + "$$";
    more = true;
    return true;
  }
  m_iPieceKind = kind;
  if (!TakePiece(std::move(piece))) return false;

  CMlAttribute root = StyleAttribute(2);
  root.m_iFace = 0;
  Root()->SetAttribute(root);
  if (!ReadContent(m_strPiece, root, *Root(), false, true)) return false;
  WhitenPhantoms();
  return true;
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
  std::vector<st_latexconvertcommand> elements;
  if (!GetArrayOfCommands(text, elements)) return false;

  bool operatorFlag = false;
  int carried = 0;
  const int count = static_cast<int>(elements.size());
  for (int i = 0; i < count; ++i) {
    working.m_iNudgeX = carried;
    carried = 0;
    LatexCommandCall call{working, parent, wholeEquation, operatorFlag, count};
    if (elements[i].kind == kLatexSymbol && i + 1 < count) call.next = &elements[i + 1];
    if (!ReadCommand(elements[i], call)) return false;
    if (call.nextConsumed) ++i;
    if (call.shift != 0) {
      // Consecutive shifts add up.
      const long sum = static_cast<long>(call.shift) + working.m_iNudgeX;
      if (!CheckNudge(sum)) return false;
      carried = static_cast<int>(sum);
    }
  }
  m_iPieceKind = pieceKind;
  return true;
}

bool CMlLatex::ReadNested(std::string_view text, const CMlAttribute& attribute, CMlTemplate& parent,
                          bool wholeEquation) {
  const Level level(*this);
  return level.ok() && ReadContent(text, attribute, parent, false, wholeEquation);
}

bool CMlLatex::ReadCommand(const st_latexconvertcommand& element, LatexCommandCall& call) {
  call.shift = 0;
  return (this->*ReaderOf(element.kind))(element, call);
}

bool CMlLatex::ReadGroup(const st_latexconvertcommand& element, LatexCommandCall& call) {
  // After a math-class command the group is its operand, read as content.
  call.operatorFlag = false;
  return ReadNested(element.name, call.attribute, call.parent, call.wholeEquation);
}

bool CMlLatex::ReadDollarPiece(const st_latexconvertcommand& element, LatexCommandCall& call) {
  return ReadNested(element.name, call.attribute, call.parent, false);
}

bool CMlLatex::ReadMathClass(const st_latexconvertcommand&, LatexCommandCall& call) {
  call.operatorFlag = true;
  return true;
}

bool CMlLatex::ReadNothing(const st_latexconvertcommand&, LatexCommandCall&) { return true; }

bool CMlLatex::ReadFirstArgument(const st_latexconvertcommand& element, LatexCommandCall& call) {
  if (element.arguments.empty()) return true;
  return ReadNested(element.arguments[0], call.attribute, call.parent, false);
}

bool CMlLatex::ReadIgnoredFirstArgument(const st_latexconvertcommand& element, LatexCommandCall& call) {
  Warn(kIgnored, element.name);
  return ReadFirstArgument(element, call);
}

bool CMlLatex::ReadIgnored(const st_latexconvertcommand& element, LatexCommandCall&) {
  Warn(kIgnored, element.name);
  return true;
}

bool CMlLatex::ReadText(const st_latexconvertcommand& element, LatexCommandCall& call) {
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
  const auto found = index.find(word);
  return found == index.end() ? -1 : found->second;
}

bool CMlLatex::ReadSymbol(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const std::string name(element.name);
  // An integral or a large operator takes the element after it as its
  // integrand or operand.
  auto readOperand = [&](CMlBox* box) {
    if (!call.next) return true;
    bool whole = false, operatorFlag = false;
    LatexCommandCall inner{call.attribute, *box, whole, operatorFlag, 1};
    if (!ReadCommand(*call.next, inner)) return false;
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
  if (const int symbol = SymbolOfControlWord(element.name); symbol >= 0)
    return CreateSymbol(symbol, 0, call.attribute, call.parent);
  Warn(kIgnored, element.name);
  return ReadText(element, call);
}
