#include "MathMLConvert/elements/MlMultiLine.h"

#include <algorithm>
#include <optional>

#include "MathMLConvert/core/MlAlign.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/elements/MlStructureText.h"
#include "MathMLConvert/elements/MlSymbol.h"
#include "MathMLConvert/elements/MlTableText.h"

namespace {

enum AsciiMathDelimiter : int16_t { kBackquotes = 1, kAmathEndamath = 2 };

// ---- the columns of an aligned line in LaTeX

// Whether the box holds a mark of its own: in itself or in a box nested in
// it. A mark inside any other construct cannot end a column there.
bool HoldsOwnMark(const CMlBase& node) {
  const auto* box = dynamic_cast<const CMlBox*>(&node);
  if (!box) return false;
  for (const auto& child : box->m_vChildren)
    if (dynamic_cast<const CMlAlign*>(child.get()) || HoldsOwnMark(*child)) return true;
  return false;
}

// Whether the leaf begins with a relation, with no strut before it. The
// KVF reader cuts a run of mixed characters into one node a character, so
// a relation stands first in its own run (a run of signs alone, as ")=",
// is not cut).
bool BeginsWithRelation(const CMlBase& node) {
  if (const auto* run = dynamic_cast<const CMlCharacter*>(&node))
    return !run->m_bWord && run->m_iStrut == 0 && !run->m_strText.empty() &&
           CMlEntities::IsRelationCharacter(run->m_strText[0]);
  const auto* symbol = dynamic_cast<const CMlSymbol*>(&node);
  return symbol && symbol->m_iStrut == 0 && CMlEntities::IsRelationSymbol(symbol->m_iSymbol);
}

bool IsZeroSpace(const CMlBase& node) {
  const auto* space = dynamic_cast<const CMlSpace*>(&node);
  return space && space->m_iSpace == 0;
}

// A column of an aligned line in LaTeX, and whether it begins with a
// relation.
struct LatexColumn {
  MlLatexJoin text;
  bool relationFirst = false;
};

void AppendToColumn(LatexColumn& column, const std::string& text, bool relationFirst) {
  if (column.text.Text().empty()) column.relationFirst = relationFirst;
  column.text += text;
}

// Appends the node's LaTeX to the columns, cut at its own marks. A box with
// marks writes each of its pieces in its own style; everything else is
// written whole, so that a nested array or stack keeps its "&" inside.
void AppendColumns(CMlContext& context, CMlBase& node, const st_export_param_ltx& params,
                   std::vector<LatexColumn>& columns) {
  if (dynamic_cast<CMlAlign*>(&node)) {
    columns.emplace_back();
    return;
  }
  if (!HoldsOwnMark(node)) {
    AppendToColumn(columns.back(), node.GenerateLatex(context, params), BeginsWithRelation(node));
    return;
  }
  auto& box = static_cast<CMlBox&>(node);
  std::vector<LatexColumn> inner(1);
  for (const auto& child : box.m_vChildren) AppendColumns(context, *child, params, inner);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (i > 0) columns.emplace_back();
    AppendToColumn(columns.back(), box.GenarateLatexAttribute(context, inner[i].text.Take(), params),
                   inner[i].relationFirst);
  }
}

// ---- the sign lines align at

// The sign the lines of a stack align at: '=' standing for every relation
// (alignments 3 and 4), '.' (5) or ',' (6), as the program's layout takes
// them; 0 for the other alignments.
char AlignmentSign(int horizontal) {
  switch (horizontal) {
    case 3:
    case 4: return '=';
    case 5: return '.';
    case 6: return ',';
    default: return 0;
  }
}

bool IsSignCharacter(char sign, char c) { return sign == '=' ? CMlEntities::IsRelationCharacter(c) : c == sign; }

// Where a sign stands: the child, and its place in the child's run of
// one-byte text (0 for any other child).
struct SignPlace {
  std::size_t child, offset;
};

// The sign the program aligns the line at: its first that stands after no
// strut and no zero space (a character after the first of its run stands
// after the one before it); symbols count at relations only.
std::optional<SignPlace> FindSign(const CMlTemplate& line, char sign) {
  const auto& children = line.m_vChildren;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const bool afterZeroSpace = i > 0 && IsZeroSpace(*children[i - 1]);
    if (const auto* run = dynamic_cast<const CMlCharacter*>(children[i].get())) {
      if (run->m_bWord) continue;
      for (std::size_t k = 0; k < run->m_strText.size(); ++k)
        if (IsSignCharacter(sign, run->m_strText[k]) && (k > 0 || (run->m_iStrut == 0 && !afterZeroSpace)))
          return SignPlace{i, k};
    } else if (sign == '=' && !afterZeroSpace && BeginsWithRelation(*children[i])) {
      return SignPlace{i, 0};
    }
  }
  return std::nullopt;
}

// Cuts the run the line's sign stands in before the sign, as the reader
// cuts a run of mixed characters, so that the sign begins a child: a run of
// signs alone (")=") or of prose is one leaf. The run's child, or none when
// nothing was cut.
std::optional<std::size_t> CutRunAtSign(CMlTemplate& line, char sign) {
  const std::optional<SignPlace> place = FindSign(line, sign);
  if (!place || place->offset == 0) return std::nullopt;
  auto& run = static_cast<CMlCharacter&>(*line.m_vChildren[place->child]);
  auto rest = std::make_unique<CMlCharacter>(run.m_strText.substr(place->offset), false, 0);
  rest->SetAttribute(run.Attribute());
  rest->m_bRunContinued = true;
  rest->SetParent(&line);
  run.m_strText.resize(place->offset);
  line.m_vChildren.insert(line.m_vChildren.begin() + std::ptrdiff_t(place->child + 1), std::move(rest));
  return place->child;
}

// The lone box the box holds, or null: the KVF reader reads each line's
// "\B" into a box of its own inside the line.
CMlTemplate* LoneBox(CMlTemplate& box) {
  if (box.m_vChildren.size() != 1 || box.m_vChildren[0]->m_iKind != kMlKindBox) return nullptr;
  return static_cast<CMlTemplate*>(box.m_vChildren[0].get());
}

// The lines' runs cut before their signs (in each line and the lone boxes
// it holds) while it lives, joined again after: a writer leaves the tree as
// it found it.
class RunsCutAtSign {
 public:
  RunsCutAtSign(const std::vector<CMlBase*>& lines, char sign) {
    if (sign == 0) return;
    for (CMlBase* line : lines)
      for (auto* box = dynamic_cast<CMlTemplate*>(line); box; box = LoneBox(*box))
        if (const std::optional<std::size_t> child = CutRunAtSign(*box, sign)) m_Cuts.push_back({box, *child});
  }
  ~RunsCutAtSign() {
    for (const Cut& cut : m_Cuts) {
      auto& children = cut.box->m_vChildren;
      static_cast<CMlCharacter&>(*children[cut.child]).m_strText +=
          static_cast<const CMlCharacter&>(*children[cut.child + 1]).m_strText;
      children.erase(children.begin() + std::ptrdiff_t(cut.child + 1));
    }
  }
  RunsCutAtSign(const RunsCutAtSign&) = delete;
  RunsCutAtSign& operator=(const RunsCutAtSign&) = delete;

 private:
  struct Cut {
    CMlTemplate* box;
    std::size_t child;  // the run's first piece
  };
  std::vector<Cut> m_Cuts;
};

// The child the line aligns at, once its run is cut (CutRunAtSign); none
// when it has no sign.
std::optional<std::size_t> SignAlignedAt(const CMlTemplate& line, char sign) {
  const std::optional<SignPlace> place = FindSign(line, sign);
  if (!place || place->offset != 0) return std::nullopt;
  return place->child;
}

// ---- the cells of a line aligned at a sign

// A run of a line's children, [first, last).
struct Piece {
  std::size_t first, last;
};

// The line's cells: cut at its own marks (each mark left out); a line
// without any before its alignment sign; a line with neither wholly after
// the alignment point.
std::vector<Piece> CellsOf(const CMlTemplate& line, char sign) {
  const std::size_t count = line.m_vChildren.size();
  std::vector<Piece> cells{{0, count}};
  for (std::size_t i = 0; i < count; ++i)
    if (dynamic_cast<const CMlAlign*>(line.m_vChildren[i].get())) {
      cells.back().last = i;
      cells.push_back({i + 1, count});
    }
  if (cells.size() > 1) return cells;
  const std::size_t at = SignAlignedAt(line, sign).value_or(0);
  return {{0, at}, {at, count}};
}

// Whether the line has a mark of its own or a sign to align at.
bool HasAlignmentPoint(const CMlTemplate& line, char sign) {
  const auto isMark = [](const auto& child) { return dynamic_cast<const CMlAlign*>(child.get()) != nullptr; };
  return SignAlignedAt(line, sign) || std::any_of(line.m_vChildren.begin(), line.m_vChildren.end(), isMark);
}

// The box that holds a line's children: the line, or the one box it holds
// (each line read from KVF is a box in the line's own); null for a line
// that is no box.
CMlBox* ContentBox(CMlBase* line) {
  auto* box = dynamic_cast<CMlBox*>(line);
  while (box && !box->HasOwnStyle() && box->m_vChildren.size() == 1 &&
         dynamic_cast<CMlBox*>(box->m_vChildren[0].get()))
    box = static_cast<CMlBox*>(box->m_vChildren[0].get());
  return box;
}

// "right left right ...": the cells before each alignment point set right,
// those after it left, as the columns of aligned LaTeX are.
std::string PairedColumnAlignment(std::size_t columns) {
  std::string words;
  for (std::size_t c = 0; c < columns; ++c) words += std::string(c == 0 ? "" : " ") + (c % 2 == 0 ? "right" : "left");
  return words;
}

// An aligned line's columns joined by "&", each in braces, but one that
// begins with a relation bare after its mark ("&=", or "&{}=" in an array,
// where the empty group keeps the space before the relation, as amsmath's
// environments do of themselves): braces would make it an ordinary symbol.
// An empty first column, and an empty last one after a mark, are left out.
// In plain LaTeX's array of paired columns each left column takes back the
// gap before it.
std::string ColumnsLatex(const std::vector<LatexColumn>& columns, bool amsmath, bool paired) {
  std::string out = columns[0].text.Text().empty() ? "" : "{" + columns[0].text.Text() + "}";
  for (std::size_t i = 1; i < columns.size(); ++i) {
    const std::string& text = columns[i].text.Text();
    if (!out.empty()) out += " ";
    out += "&";
    if (paired && i % 2 == 1) out += kMlLatexPairGapTakenBack;
    if (columns[i].relationFirst) {
      out += (amsmath ? "" : "{}") + text;
      continue;
    }
    out += " ";
    if (i + 1 < columns.size() || !text.empty()) out += "{" + text + "}";
  }
  return out;
}

// The column letters of plain LaTeX's array of so many pairs.
std::string PairedColumns(std::size_t pairs) {
  std::string columns;
  for (std::size_t pair = 0; pair < pairs; ++pair) columns += kMlLatexAlignedPair;
  return columns;
}

// ---- the columns of lines aligned at their first sign

bool HasSign(CMlTemplate& line, char sign) {
  if (CMlTemplate* inner = LoneBox(line)) return HasSign(*inner, sign);
  return SignAlignedAt(line, sign).has_value();
}

// The line's LaTeX as two columns, before its sign and from it on, each in
// the style of the line and of the lone boxes it holds. A relation stands
// bare after the cut (ColumnsLatex).
std::vector<LatexColumn> ColumnsAroundSign(CMlContext& context, CMlTemplate& line, const st_export_param_ltx& params,
                                           char sign) {
  MlLatexJoin pieces[2];
  if (CMlTemplate* inner = LoneBox(line)) {
    std::vector<LatexColumn> innerColumns = ColumnsAroundSign(context, *inner, params, sign);
    for (std::size_t c = 0; c < 2; ++c) pieces[c] += innerColumns[c].text.Take();
  } else {
    const std::size_t at = SignAlignedAt(line, sign).value_or(line.m_vChildren.size());
    for (std::size_t i = 0; i < line.m_vChildren.size(); ++i)
      pieces[i < at ? 0 : 1] += line.m_vChildren[i]->GenerateLatex(context, params);
  }
  std::vector<LatexColumn> columns(2);
  for (std::size_t c = 0; c < 2; ++c)
    if (!pieces[c].Text().empty()) columns[c].text += line.GenarateLatexAttribute(context, pieces[c].Take(), params);
  columns[1].relationFirst = sign == '=';
  return columns;
}

// Whether the writer may use amsmath's environments: the AMS and MediaWiki
// forms always may, plain LaTeX when the document loads the package.
bool HasAmsMath(const st_export_param_ltx& params) {
  return params.nMode == kMlAmsLatex || params.nMode == kMlMediaWiki || (params.ulPackages & kMlAmsPackage);
}

// What the LaTeX of a line kept in place among lines aligned at the sign
// is set against.
const char* SignsName(char sign) {
  switch (sign) {
    case '.': return "decimal points";
    case ',': return "commas";
    default: return "relations";
  }
}

}  // namespace

CMlMultiLine::CMlMultiLine(int horizontalAlignment, int verticalAlignment, int lineCount)
    : m_iHorizontal(horizontalAlignment), m_iVertical(verticalAlignment) {
  m_iKind = kMlKindMultiLine;
  for (int i = 0; i < lineCount; ++i) m_vLines.push_back(AddChild(std::make_unique<CMlBox>()));
}

void CMlMultiLine::SetLinesLater() {
  m_vLines.clear();
  for (const auto& child : m_vChildren) m_vLines.push_back(child.get());
}

bool CMlMultiLine::UnderRoot() const { return m_pParent && m_pParent->m_iKind == kMlKindTop; }

void CMlMultiLine::NoteBoxLost(const CMlContext& context, const char* format) const {
  if (m_bBox) context.SetWarning(kMlForBetterOutput, std::string(format) + " has no multi-lined box: written as its lines");
}

bool CMlMultiLine::AtSign() const { return AlignmentSign(m_iHorizontal) != 0; }

// ---------------------------------------------------------------- MathML

// Lines aligned at a sign as a table browsers align: a cell before each
// alignment point and one after, set right and left with no space
// between, as the program sets the lines. Lines aligned otherwise take one
// cell each; with marks, each line stands in its own alignment group,
// closed after the line.
bool CMlMultiLine::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                                  bool, const st_export_param& params) {
  NoteBoxLost(context, "MathML");
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  CMlXMLElement table = doc.CreateElement("mtable");
  target.AppendChild(table);
  if (AtSign()) return GenerateAlignedMathML(context, doc, table, params);
  for (CMlBase* line : m_vLines) {
    CMlXMLElement row = doc.CreateElement("mtr");
    table.AppendChild(row);
    CMlXMLElement cell = doc.CreateElement("mtd");
    row.AppendChild(cell);
    MlSetCellAlignment(cell, m_iHorizontal, m_iVertical);
    if (m_bAlign) cell.AppendChild(doc.CreateElement("maligngroup"));
    if (!line->GenerateMathML(context, doc, cell, false, false, params)) return false;
    if (m_bAlign) cell.AppendChild(doc.CreateElement("maligngroup"));
  }
  return true;
}

// A line that has neither mark nor sign starts at the alignment point; the
// program keeps it at the left in every alignment but one.
bool CMlMultiLine::GenerateAlignedMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& table,
                                         const st_export_param& params) {
  const char sign = AlignmentSign(m_iHorizontal);
  const RunsCutAtSign cut(m_vLines, sign);
  std::size_t columns = 2;
  bool lineKeptLeft = false;
  for (CMlBase* line : m_vLines) {
    CMlBox* box = ContentBox(line);
    const std::vector<Piece> cells = box ? CellsOf(*box, sign) : std::vector<Piece>{{0, 0}, {0, 0}};
    columns = std::max(columns, cells.size());
    lineKeptLeft = lineKeptLeft ||
                   (m_iHorizontal != kAtRelationsMovingOthers && (!box || !HasAlignmentPoint(*box, sign)));
    CMlXMLElement row = doc.CreateElement("mtr");
    table.AppendChild(row);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      CMlXMLElement cell = doc.CreateElement("mtd");
      row.AppendChild(cell);
      MlSetCellAlignment(cell, m_iHorizontal, m_iVertical);
      const bool written = box ? box->GeneratePieceMathML(context, doc, cell, cells[c].first, cells[c].last, params)
                               : c == 0 || line->GenerateMathML(context, doc, cell, false, false, params);
      if (!written) return false;
    }
  }
  table.SetAttribute("columnalign", PairedColumnAlignment(columns));
  table.SetAttribute("columnspacing", "0em");
  if (lineKeptLeft)
    context.SetWarning(kMlForBetterOutput, std::string("MathML has no line kept at the left among lines aligned at ") +
                                               sign + ": written from the alignment point");
  return true;
}

// ---------------------------------------------------------------- KVF

std::string CMlMultiLine::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string out = "\\M(" + std::to_string(m_iHorizontal) + "," + std::to_string(m_iVertical) + "){";
  for (CMlBase* line : m_vLines) out += line->GenerateKvf(context, params);
  return out + "}";
}

// ---------------------------------------------------------------- LaTeX

// A line of a stack without marks: "\hfill" pushes it left or right in
// AMS "gathered"; "& " starts a left-aligned line in "align".
std::string CMlMultiLine::LatexLine(CMlContext& context, CMlBase& line, const st_export_param_ltx& params) const {
  const bool ams = params.nMode == kMlAmsLatex;
  std::string out;
  if (ams && m_iHorizontal == kMlAlignRight) out += " \\hfill";
  if (params.nMode == kMlMediaWiki && m_iHorizontal == kMlAlignLeft) out += "& ";
  out += "{" + line.GenerateLatex(context, params) + "}";
  if (ams && m_iHorizontal == kMlAlignLeft) out += " \\hfill";
  return out;
}

// A line of a stack with marks: its columns (ColumnsLatex); a line without
// marks among lines aligned at a sign as those lines are, a pair of
// columns. pieces is the number of columns.
std::string CMlMultiLine::AlignedLatexLine(CMlContext& context, CMlBase& line, const st_export_param_ltx& params,
                                           std::size_t& pieces) const {
  if (AtSign() && !HoldsOwnMark(line)) {
    pieces = 2;
    return LineAtSignLatex(context, static_cast<CMlTemplate&>(line), params);
  }
  std::vector<LatexColumn> columns(1);
  AppendColumns(context, line, params, columns);
  pieces = columns.size();
  return ColumnsLatex(columns, HasAmsMath(params), WritesPairedArray(params));
}

// Whether the lines are written as plain LaTeX's array of paired columns:
// aligned at their sign without amsmath, or aligned at marks in plain
// LaTeX without it.
bool CMlMultiLine::WritesPairedArray(const st_export_param_ltx& params) const {
  return !HasAmsMath(params) && (AlignsAtSign() || (params.nMode == kMlLatex && m_bAlign && AtSign()));
}

// Whether the lines align at their first sign and one has one: with none,
// every line stands at the left.
bool CMlMultiLine::AlignsAtSign() const {
  const char sign = AlignmentSign(m_iHorizontal);
  if (m_bAlign || sign == 0) return false;
  return std::any_of(m_vLines.begin(), m_vLines.end(),
                     [sign](CMlBase* line) { return HasSign(static_cast<CMlTemplate&>(*line), sign); });
}

// A line of lines aligned at their first sign, cut before it: "{a} &=b"
// with amsmath, "{a} &{}=b" in an array (ColumnsLatex). A line without the
// sign starts at the signs' column ("& {c}") where the program moves it
// there; where the program keeps it in place, at the left of the lines, it
// stays in the first column, which TeX sets against the signs: the loss is
// named.
std::string CMlMultiLine::LineAtSignLatex(CMlContext& context, CMlTemplate& line,
                                          const st_export_param_ltx& params) const {
  const char sign = AlignmentSign(m_iHorizontal);
  if (HasSign(line, sign)) {
    std::vector<LatexColumn> columns = ColumnsAroundSign(context, line, params, sign);
    return ColumnsLatex(columns, HasAmsMath(params), WritesPairedArray(params));
  }
  if (m_iHorizontal == kAtRelationsMovingOthers)
    return std::string("&") + (WritesPairedArray(params) ? kMlLatexPairGapTakenBack : "") + " {" +
           line.GenerateLatex(context, params) + "}";
  context.SetWarningOnce(kMlForBetterOutput, std::string("LaTeX has no line kept in place among lines aligned at ") +
                                                 sign + ": written ending at the " + SignsName(sign));
  return "{" + line.GenerateLatex(context, params) + "}";
}

// Lines aligned at their first sign: amsmath's "aligned", else an array of
// a right and a left column with no gap between them.
std::string CMlMultiLine::SignAlignedLatex(CMlContext& context, const st_export_param_ltx& params) const {
  const std::string lineEnd = MlFieldText(params.szLineEnd);
  std::string body;
  for (std::size_t i = 0; i < m_vLines.size(); ++i) {
    if (i > 0) body += "\\\\" + lineEnd;
    body += LineAtSignLatex(context, static_cast<CMlTemplate&>(*m_vLines[i]), params);
  }
  const bool amsmath = HasAmsMath(params);
  const std::string begin = amsmath ? "{aligned}" : "{array}{" + PairedColumns(1) + "}";
  const std::string end = amsmath ? "{aligned}" : "{array}";
  return "\\begin" + begin + lineEnd + body + lineEnd + "\\end" + end;
}

// The lines joined by "\\" in an environment by mode: AMS "aligned" (with
// marks, also in plain LaTeX that loads amsmath) or "gathered", an "array"
// of as many equal columns as the widest line has (LaTeX), or "align"
// (MediaWiki and the others). A stack without lines writes nothing: an
// empty environment would leave a blank line, which ends math.
std::string CMlMultiLine::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  if (m_vLines.empty()) return {};
  const RunsCutAtSign cut(m_vLines, AlignmentSign(m_iHorizontal));
  const bool array = params.nMode == kMlLatex && !(m_bAlign && (HasAmsMath(params) || AtSign()));
  if (!array || AlignsAtSign()) NoteBoxLost(context, "LaTeX");
  if (AlignsAtSign()) return SignAlignedLatex(context, params);
  const std::string lineEnd = MlFieldText(params.szLineEnd);
  std::string body;
  std::size_t widest = 1;
  for (std::size_t i = 0; i < m_vLines.size(); ++i) {
    if (i > 0) body += "\\\\" + lineEnd;
    std::size_t pieces = 1;
    body +=
        m_bAlign ? AlignedLatexLine(context, *m_vLines[i], params, pieces) : LatexLine(context, *m_vLines[i], params);
    widest = std::max(widest, pieces);
  }
  std::string begin, end;
  if (params.nMode == kMlAmsLatex || (params.nMode == kMlLatex && m_bAlign && HasAmsMath(params))) {
    begin = end = m_bAlign ? "{aligned}" : "{gathered}";
  } else if (params.nMode == kMlLatex && m_bAlign && AtSign()) {
    // Pairs of columns set right and left, as aligned rows are.
    begin = "{array}{" + PairedColumns((widest + 1) / 2) + "}";
    end = "{array}";
  } else if (params.nMode == kMlLatex) {
    // Plain LaTeX stacks lines only as a table: it reads back as a matrix.
    context.SetWarning(kMlForBetterOutput, "LaTeX has no multi-lined box: written as an array");
    begin = "{array}{" + std::string(widest, MlLatexColumnLetter(m_iHorizontal)) + "}";
    end = "{array}";
  } else {
    begin = end = "{align}";
  }
  return "\\begin" + begin + lineEnd + body + lineEnd + "\\end" + end;
}

// ---------------------------------------------------------------- linear forms

// Under the root with delimiters, each line is a formula of its own;
// everywhere else the lines stack as a one-column table, so that two lines
// never run together.
std::string CMlMultiLine::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  const char* separator = params.nDelimiter == kBackquotes      ? "`\n\n`"
                          : params.nDelimiter == kAmathEndamath ? "endamath\n\namath"
                                                                : nullptr;
  if (!UnderRoot() || !separator) {
    context.SetWarning(kMlForBetterOutput, "AsciiMath has no multi-lined box: written as a matrix");
    return MlWrittenText([&](MlStringSink& out) {
      MlWriteAsciiMathTable(out, GetLineCount(), 1, [&](int r, int) { m_vLines[r]->WriteAsciiMath(context, params, out); });
    });
  }
  std::string out;
  for (std::size_t i = 0; i < m_vLines.size(); ++i)
    out += (i == 0 ? "" : separator) + m_vLines[i]->GenerateAsciiMath(context, params);
  return out;
}

std::string CMlMultiLine::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  std::string out;
  for (std::size_t i = 0; i < m_vLines.size(); ++i)
    out += (i == 0 ? "" : ",") + m_vLines[i]->GenerateWolframAlpha(context, params);
  return out;
}

std::string CMlMultiLine::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  if (!UnderRoot())
    return MlWrittenText([&](MlStringSink& out) {
      MlWriteSpokenTable(
          out, GetLineCount(), 1, [&](int r, int) { m_vLines[r]->WriteMathSpeech(context, params, out); }, params);
    });
  std::string out;
  for (std::size_t i = 0; i < m_vLines.size(); ++i)
    out += (i == 0 ? "" : AddDash("newline", params, 3) + "\n") + m_vLines[i]->GenerateMathSpeech(context, params);
  return out;
}
