// Tables. KVF has two layouts for an mtable: the matrix template, a grid
// with per-cell alignments and rules, and the multi-line box, a column of
// lines that stands for the whole equation. A table that is the whole
// equation is read as lines when it has one column, or columns set right
// and left in pairs with no space within a pair (aligned lines: their cells
// joined by alignment marks); every other table as a matrix, with its row
// labels (mlabeledtr) in a one-column matrix beside it.
//
// The size is counted before anything is made: the longest row gives the
// columns, so no cell is lost, and a table over the model's matrix size
// fails before a cell is allocated.
#include <algorithm>

#include "MathMLConvert/core/MlAlign.h"
#include "MathMLConvert/core/MlNumber.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlMatrix.h"
#include "MathMLConvert/elements/MlMultiLine.h"
#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/mathml/MathMLReader.h"
#include "MathMLConvert/mathml/MathMLText.h"

namespace {

// The label matrix stands five spaces of this kind away from the table.
constexpr int kLabelSpaces = 5, kLabelSpaceKind = 4;

// Word i of a list, or its last word when it is shorter; none for an
// empty list.
std::string WordAt(const std::vector<std::string>& words, std::size_t i) {
  if (words.empty()) return {};
  return words[std::min(i, words.size() - 1)];
}

// 1 top, 2 bottom, 0 any other word and none.
int VerticalCode(const std::string& word) { return word == "top" ? 1 : word == "bottom" ? 2 : 0; }
// 0 left, 2 right, 1 any other word and none.
int HorizontalCode(const std::string& word) { return word == "left" ? 0 : word == "right" ? 2 : 1; }
// A rule for any word but "none"; none for no word.
bool LineFlag(const std::string& word) { return !word.empty() && word != "none"; }

bool IsRow(const std::string& name) { return name == "mtr" || name == "mlabeledtr"; }

// An mlabeledtr's first element is its label; its cells follow.
bool IsLabelled(const std::string& name) { return name == "mlabeledtr"; }
int FirstCellOf(const std::string& rowName) { return IsLabelled(rowName) ? 2 : 1; }

// The first word of the first value that has one.
std::string FirstWord(std::initializer_list<std::string> values) {
  for (const std::string& value : values) {
    const std::vector<std::string> words = CMlMathML::SeparateAttrValue(value);
    if (!words.empty()) return words.front();
  }
  return {};
}

// The class names Temml sets a cell's alignment with.
std::string TemmlAlignment(const std::string& classes) {
  for (const std::string& name : CMlMathML::SeparateAttrValue(classes))
    if (name == "tml-left" || name == "tml-right") return name.substr(4);
  return {};
}

// Whether every row's cells are set right and left in turn, a cell's own
// alignment (or Temml's class for it) before its row's and its table's,
// and no space is left within each pair: by the table's columnspacing, or
// by the cells' own padding as Temml writes it. These are the columns of
// aligned LaTeX as the LaTeX engines write them, and our lines aligned at
// "=".
template <class IsLabelledRow>
bool InAlignedPairs(const CMlXMLNode& table, const MlElementList& rows, int columns, IsLabelledRow isLabelled) {
  if (columns < 2) return false;
  const std::vector<std::string> tableAligns = CMlMathML::SeparateAttrValue(table.GetAttrValue("columnalign"));
  const std::vector<std::string> spacings = CMlMathML::SeparateAttrValue(table.GetAttrValue("columnspacing"));
  for (int r = 1; r <= rows.Count(); ++r) {
    const CMlXMLNode& row = rows.Number(r);
    const std::vector<std::string> rowAligns = CMlMathML::SeparateAttrValue(row.GetAttrValue("columnalign"));
    const MlElementList cells(row.GetNodeList(), 0);
    const int first = isLabelled(row) ? 2 : 1;
    for (int c = 0; c + first <= cells.Count(); ++c) {
      const CMlXMLNode& cell = cells.Number(c + first);
      const std::size_t column = static_cast<std::size_t>(c);
      std::string align = FirstWord({cell.GetAttrValue("columnalign")});
      if (align.empty()) align = TemmlAlignment(cell.GetAttrValue("class"));
      if (align.empty()) align = WordAt(rowAligns.empty() ? tableAligns : rowAligns, column);
      if (align != (c % 2 == 0 ? "right" : "left")) return false;
      // The side of the cell that faces its pair's other cell.
      const char* inner = c % 2 == 0 ? "padding-right" : "padding-left";
      const std::size_t pairSpacing = column - column % 2;
      if (!MlIsZeroLength(WordAt(spacings, pairSpacing)) &&
          !MlIsZeroLength(MlCssValue(cell.GetAttrValue("style"), inner)))
        return false;
    }
  }
  return true;
}

}  // namespace

bool CMlMathML::ReadMTable(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                           const MlFollowing&) {
  const std::vector<std::string> rowAligns = SeparateAttrValue(element.GetAttrValue("rowalign"));
  const std::vector<std::string> columnAligns = SeparateAttrValue(element.GetAttrValue("columnalign"));
  const std::vector<std::string> rowLines = SeparateAttrValue(element.GetAttrValue("rowlines"));
  const std::vector<std::string> columnLines = SeparateAttrValue(element.GetAttrValue("columnlines"));
  const CMlXMLNodeList children = element.GetNodeList();
  const MlElementList rows(children, 0);
  if (rows.Count() == 0) return true;
  const CMlXMLNode& firstRow = rows.Number(1);
  const MlElementList firstCells(firstRow.GetNodeList(), 0);
  if (firstCells.Count() == 0) return true;

  // Any mlabeledtr makes the table labelled (MathJax tags the rows it
  // numbers, not all of them); only an mlabeledtr has a label.
  bool labelled = false;
  int columns = 0;
  for (int r = 1; r <= rows.Count(); ++r) {
    const std::string name = NameOf(rows.Number(r));
    if (!IsRow(name)) continue;
    labelled = labelled || IsLabelled(name);
    columns = std::max(columns, GetNumOfElement(rows.Number(r).GetNodeList(), 0) - (FirstCellOf(name) - 1));
  }
  const int rowCount = rows.Count();
  const bool labelsLeft = labelled && element.GetAttrValue("side") == "left";

  const CMlXMLNode& firstCell = firstCells.Number(std::min(FirstCellOf(NameOf(firstRow)), firstCells.Count()));
  const int vertical = VerticalCode(FirstWord(
      {firstCell.GetAttrValue("rowalign"), firstRow.GetAttrValue("rowalign"), element.GetAttrValue("rowalign")}));
  const int horizontal = HorizontalCode(FirstWord({firstCell.GetAttrValue("columnalign"),
                                                   firstRow.GetAttrValue("columnalign"),
                                                   element.GetAttrValue("columnalign")}));

  // Aligned pairs are lines aligned at marks, set as lines at relations;
  // a line keeps its label beside it.
  const auto isLabelled = [&](const CMlXMLNode& row) { return IsLabelled(NameOf(row)); };
  if (rowCount != 1 && (columns == 1 || InAlignedPairs(element, rows, columns, isLabelled)) && StandsAlone(element)) {
    const MlTableLines lines{rowCount, vertical, columns == 1 ? horizontal : CMlMultiLine::kAtRelationsKeepingOthers,
                             labelsLeft};
    return ReadMultiLineTable(children, lines, attribute, parent);
  }

  if (rowCount > CMlMatrix::kMaxSize || columns > CMlMatrix::kMaxSize) return Fail(5, "ReadMTable");
  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own)) return false;
  if (!ChargeBoxes(static_cast<long>(rowCount) * (columns + (labelled ? 1 : 0)))) return false;

  const auto appendLabels = [&] { return Append(parent, std::make_unique<CMlMatrix>(rowCount, 1, 0, 0), own); };
  const auto appendSpaces = [&] { return AppendLabelSpaces(*parent); };
  CMlMatrix* labels = nullptr;
  CMlMatrix* cells = nullptr;
  if (labelsLeft && !(labels = appendLabels())) return false;
  // A table of labels alone has no cells beside them.
  if (columns > 0) {
    if (labelsLeft && !appendSpaces()) return false;
    cells = Append(parent, std::make_unique<CMlMatrix>(rowCount, columns, vertical, horizontal), own);
    if (!cells) return false;
    if (labelled && !labelsLeft && !appendSpaces()) return false;
  }
  if (labelled && !labelsLeft && !(labels = appendLabels())) return false;

  int r = 0;
  for (int k = 1; k <= rows.Count(); ++k) {
    const CMlXMLNode& row = rows.Number(k);
    if (!IsRow(NameOf(row))) continue;
    const std::vector<std::string> ownRowAligns = SeparateAttrValue(row.GetAttrValue("rowalign"));
    const std::vector<std::string> ownColumnAligns = SeparateAttrValue(row.GetAttrValue("columnalign"));
    const std::vector<std::string>& rowAlign = ownRowAligns.empty() ? rowAligns : ownRowAligns;
    const std::vector<std::string>& columnAlign = ownColumnAligns.empty() ? columnAligns : ownColumnAligns;
    const int rowVertical = VerticalCode(WordAt(rowAlign, static_cast<std::size_t>(r)));
    const bool lineBelow = LineFlag(WordAt(rowLines, static_cast<std::size_t>(r)));

    const MlElementList rowCells(row.GetNodeList(), 0);
    const int first = FirstCellOf(NameOf(row));
    if (labelled) {
      if (first == 2 && !ReadNode(rowCells.Number(1), own, labels->GetElementBox(r, 0), MlFollowing())) return false;
      labels->SetProperty(r, 0, 0, 0, false, false);
    }
    // Every column gets the row's codes, the cells a short row lacks too,
    // so that its rules run across the whole table.
    // A cell's own alignment wins over its row's and its table's.
    for (int c = 0; c < columns; ++c) {
      const int cell = first + c;
      const bool present = cell <= rowCells.Count();
      if (present && !ReadNode(rowCells.Number(cell), own, cells->GetElementBox(r, c), MlFollowing())) return false;
      const std::string ownColumn = present ? FirstWord({rowCells.Number(cell).GetAttrValue("columnalign")}) : "";
      const std::string ownRow = present ? FirstWord({rowCells.Number(cell).GetAttrValue("rowalign")}) : "";
      cells->SetProperty(r, c,
                         HorizontalCode(ownColumn.empty() ? WordAt(columnAlign, static_cast<std::size_t>(c)) : ownColumn),
                         ownRow.empty() ? rowVertical : VerticalCode(ownRow), lineBelow,
                         LineFlag(WordAt(columnLines, static_cast<std::size_t>(c))));
    }
    ++r;
  }
  return true;
}

bool CMlMathML::StandsAlone(const CMlXMLNode& table) const {
  const CMlXMLNode parent = table.GetParentNode();
  // In semantics only the first element is the formula; the annotations
  // after it stand for it.
  if (NameOf(parent) == "semantics" ? !LeadingElements(parent, 1).front().IsSameNode(table)
                                    : LeadingElements(parent, 2).size() > 1)
    return false;
  CMlXMLNode node = parent;
  for (std::string name = NameOf(node); name == "mstyle" || name == "mrow" || name == "semantics";
       name = NameOf(node))
    node = node.GetParentNode();
  const std::string name = NameOf(node);
  return IsElement(node) && (name == "math" || name == "mathml");
}

bool CMlMathML::AppendLabelSpaces(CMlTemplate& parent) {
  for (int i = 0; i < kLabelSpaces; ++i)
    if (!CMlImportReader::Append(parent, std::make_unique<CMlSpace>(kLabelSpaceKind))) return false;
  return true;
}

// Each row is one line, of its first cell; other elements take no line.
// Lines aligned at marks join their cells at marks, up to the last cell
// that holds anything (the first two at least): a row that a LaTeX engine
// fills with empty cells keeps no marks at its end. A labelled row's label
// stands beside its line, as far from it as a label matrix from its table.
bool CMlMathML::ReadMultiLineTable(const CMlXMLNodeList& rows, const MlTableLines& shape,
                                   const CMlAttribute& attribute, CMlTemplate* parent) {
  if (!ChargeBoxes(shape.count)) return false;
  auto* lines =
      CMlImportReader::Append(*parent, std::make_unique<CMlMultiLine>(shape.horizontal, shape.vertical, shape.count));
  if (!lines) return false;
  lines->m_bAlign = shape.horizontal == CMlMultiLine::kAtRelationsKeepingOthers;
  int line = 0;
  const MlElementList elements(rows, 0);
  for (int k = 1; k <= elements.Count(); ++k) {
    const CMlXMLNode& row = elements.Number(k);
    const std::string name = NameOf(row);
    if (!IsRow(name)) continue;
    auto* box = dynamic_cast<CMlTemplate*>(lines->GetLine(line++));
    if (!box) continue;
    const MlElementList cells(row.GetNodeList(), 0);
    const int first = FirstCellOf(name);
    const auto readLabel = [&] {
      return first == 1 || cells.Count() == 0 || ReadNode(cells.Number(1), attribute, box, MlFollowing());
    };
    if (shape.labelsLeft && first == 2 && !(readLabel() && AppendLabelSpaces(*box))) return false;
    int used = std::min(cells.Count(), first - 1 + (lines->m_bAlign ? 2 : 1));
    for (int c = used + 1; lines->m_bAlign && c <= cells.Count(); ++c)
      if (MlElementList(cells.Number(c).GetNodeList(), 0).Count() > 0) used = c;
    for (int c = first; c <= used; ++c)
      if ((c > first && !CMlImportReader::Append(*box, std::make_unique<CMlAlign>())) ||
          !ReadNode(cells.Number(c), attribute, box, MlFollowing()))
        return false;
    if (!shape.labelsLeft && first == 2 && !(AppendLabelSpaces(*box) && readLabel())) return false;
  }
  return true;
}

// ---------------------------------------------------------------- content vectors, matrices, piecewise

namespace {

// A matrix the editor can hold: larger ones fail before any cell is made.
bool FitsMatrix(int rows, int columns) { return rows <= CMlMatrix::kMaxSize && columns <= CMlMatrix::kMaxSize; }

}  // namespace

// (a b c) as one row, or one column for type "column". Without elements
// only the parentheses are written: a matrix of no cells opens nowhere.
bool CMlMathML::ReadVector(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                           const MlFollowing&) {
  CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
  if (!fence) return false;
  const bool column = element.GetAttrValue("type") == "column";
  const MlElementList cells(element.GetNodeList(), 0);
  const int n = cells.Count();
  if (n == 0) return true;
  const int rows = column ? n : 1, columns = column ? 1 : n;
  if (!FitsMatrix(rows, columns)) return Fail(5, "ReadVector");
  if (!ChargeBoxes(n)) return false;
  auto* matrix = Make<CMlMatrix>("CMlMathML::ReadVector", *fence->GetContentBox(), &attribute, rows, columns, 1, 0);
  if (!matrix) return false;
  for (int i = 0; i < n; ++i)
    if (!ReadNode(cells.Number(i + 1), attribute, matrix->GetElementBox(column ? i : 0, column ? 0 : i), MlFollowing()))
      return false;
  return true;
}

// The longest row gives the columns; a shorter row leaves its last cells
// empty, so no two elements ever share a cell.
bool CMlMathML::ReadMatrix(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                           const MlFollowing&) {
  const MlElementList rows(element.GetNodeList(), 0);
  int columns = 0;
  for (int r = 1; r <= rows.Count(); ++r)
    columns = std::max(columns, GetNumOfElement(rows.Number(r).GetNodeList(), 0));
  if (rows.Count() == 0 || columns == 0 || !FitsMatrix(rows.Count(), columns)) return Fail(5, "ReadMatrix");
  CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
  if (!fence || !ChargeBoxes(static_cast<long>(rows.Count()) * columns)) return false;
  auto* matrix =
      Make<CMlMatrix>("CMlMathML::ReadMatrix", *fence->GetContentBox(), &attribute, rows.Count(), columns, 0, 1);
  if (!matrix) return false;
  for (int r = 0; r < rows.Count(); ++r) {
    const MlElementList cells(rows.Number(r + 1).GetNodeList(), 0);
    for (int c = 0; c < cells.Count(); ++c)
      if (!ReadNode(cells.Number(c + 1), attribute, matrix->GetElementBox(r, c), MlFollowing())) return false;
  }
  return true;
}

// A left brace before rows of value and condition; "otherwise" stands in
// the condition of the last row. The element's own style is the matrix's
// alone.
bool CMlMathML::ReadPiecewise(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                              const MlFollowing&) {
  const MlElementList pieces(element.GetNodeList(), 0);
  const int n = pieces.Count();
  CMlFence* fence = CreateFence("{", "", 0, 0, attribute, parent);
  if (!fence) return false;
  if (n == 0) return true;
  if (!FitsMatrix(n, 2)) return Fail(5, "ReadPiecewise");
  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own) || !ChargeBoxes(2L * n)) return false;
  auto* matrix = Make<CMlMatrix>("CMlMathML::ReadPiecewise", *fence->GetContentBox(), &own, n, 2, 0, 0);
  if (!matrix) return false;
  for (int k = 0; k < n; ++k) {
    const CMlXMLNode& piece = pieces.Number(k + 1);
    const CMlXMLNodeList parts = piece.GetNodeList();
    if (!ReadChildNode(parts, attribute, matrix->GetElementBox(k, 0), 1, 0)) return false;
    const bool written = NameOf(piece) == "piece"
                             ? ReadChildNode(parts, attribute, matrix->GetElementBox(k, 1), 2, 0)
                             : CreateCharacter("otherwise", attribute, matrix->GetElementBox(k, 1));
    if (!written) return false;
  }
  return true;
}
