// The readers of the grids: the matrix template and the multi-line box.
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/elements/MlMatrix.h"
#include "MathMLConvert/elements/MlMultiLine.h"
#include "MathMLConvert/kvf/KvfTemplateReaders.h"

namespace kvftemplates {

namespace {

// A rule item: a rule under row index (or right of column index) over the
// columns (rows) first to last.
struct MatrixLine {
  int index, first, last;
};

// The rules of one matrix, in reading order. Each matrix read has its own,
// so a matrix inside a cell leaves the rules of the one around it alone.
struct MatrixLines {
  std::vector<MatrixLine> below, right;

  // Only the first rule given for a row (column) counts.
  static bool Covers(const std::vector<MatrixLine>& lines, int index, int at) {
    for (const MatrixLine& line : lines)
      if (line.index == index) return line.first <= at && at <= line.last;
    return false;
  }
  bool Below(int row, int column) const { return Covers(below, row, column); }
  bool Right(int row, int column) const { return Covers(right, column, row); }
};

constexpr int kHorizontalRule = 23;

// "\HL(23,row,first,last)" or "\VL(22,column,first,last)": the first and
// any fifth or later numbers are not used. False for fewer than four.
bool SetMatrixLine(int kind, std::string_view parameters, MatrixLines& lines) {
  const std::vector<std::string_view> values = kvfscan::SplitString(parameters);
  if (values.size() < 4) return false;
  const MatrixLine line{kvfscan::ReadInt(values[1]), kvfscan::ReadInt(values[2]), kvfscan::ReadInt(values[3])};
  (kind == kHorizontalRule ? lines.below : lines.right).push_back(line);
  return true;
}

// The rule items that lead the body; first is then the first column item.
bool ReadMatrixLines(CMlKvfReader& reader, std::span<const kvfscan::Item> items, MatrixLines& lines,
                     std::size_t& first) {
  for (first = 0; first < items.size(); ++first) {
    const kvfscan::Item& info = items[first];
    const bool horizontal = info.kind == kvfscan::Kind::kHorizontalRule;
    if (!horizontal && info.kind != kvfscan::Kind::kVerticalRule) return true;
    if (!SetMatrixLine(horizontal ? kHorizontalRule : 22, info.parameter, lines)) {
      reader.Context().SetError(3, "SetMatrixLine");
      return false;
    }
  }
  return true;
}

// "\R(a,b){cells}": column c, top to bottom; cells past the matrix's rows
// are not read.
bool ReadMatrixColumn(CMlKvfReader& reader, const kvfscan::Item& info, int column, const MatrixLines& lines,
                      CMlMatrix& matrix) {
  if (info.kind != kvfscan::Kind::kRow) return reader.Fail(3, "ReadMatrix");
  const std::span<const kvfscan::Item> cells = reader.Children(info);
  const std::vector<std::string_view> alignments = kvfscan::SplitString(info.parameter);
  if (alignments.size() < 2) return reader.Fail(3, "ReadMatrix");
  const int a = kvfscan::ReadInt(alignments[0]), b = kvfscan::ReadInt(alignments[1]);
  const bool verticalFirst = CMlMatrix::ColumnAlignmentVerticalFirst(reader.Platform(), reader.Version());
  const int horizontal = verticalFirst ? b : a, vertical = verticalFirst ? a : b;
  if (cells.size() < std::size_t(matrix.GetRows())) return reader.Fail(3, "ReadMatrix");
  for (int row = 0; row < matrix.GetRows(); ++row) {
    if (!reader.ReadItem(cells[row], *matrix.GetElementBox(row, column))) return false;
    matrix.SetProperty(row, column, horizontal, vertical, lines.Below(row, column), lines.Right(row, column));
  }
  return true;
}

}  // namespace

// Parameters: 47, rows, columns, the vertical and horizontal alignment
// every cell starts with (the dispatcher has checked there are five). Body:
// rule items, then one column item per column. The size is checked before
// anything is made: 1 to 32 rows and columns.
bool ReadMatrix(CMlKvfReader& reader, int, const kvfscan::Item& item, CMlTemplate& parent) {
  const std::vector<std::string_view> params = kvfscan::SplitString(item.parameter);
  if (params.size() < 5) return reader.Fail(3, "ReadMatrix");
  const int rows = kvfscan::ReadInt(params[1]), columns = kvfscan::ReadInt(params[2]);
  if (rows < 1 || rows > CMlMatrix::kMaxSize || columns < 1 || columns > CMlMatrix::kMaxSize)
    return reader.Fail(3, "ReadMatrix");
  std::span<const kvfscan::Item> items;
  if (!SplitBody(reader, item, std::size_t(columns), "ReadMatrix", items)) return false;
  MatrixLines lines;
  std::size_t first;
  if (!ReadMatrixLines(reader, items, lines, first)) return false;
  if (items.size() - first < std::size_t(columns)) return reader.Fail(3, "ReadMatrix");
  CMlMatrix* matrix = parent.AddChild(
      std::make_unique<CMlMatrix>(rows, columns, kvfscan::ReadInt(params[3]), kvfscan::ReadInt(params[4])));
  ReadNodeAttribute(reader, item, items.back(), parent, *matrix);
  for (int column = 0; column < columns; ++column)
    if (!ReadMatrixColumn(reader, items[first + column], column, lines, *matrix)) return false;
  return true;
}

std::unique_ptr<CMlTemplate> MakeMultiLine(int alignH, int alignV, int lines) {
  return std::make_unique<CMlMultiLine>(alignH, alignV, lines);
}

// The box is not kept: its lines stand in the parent, marked as boxed.
bool ReadMultiLineTemplate(CMlKvfReader& reader, int, const kvfscan::Item& item, CMlTemplate& parent) {
  const int before = parent.GetNumOfChildren();
  if (!reader.ReadBody(item, parent)) return false;
  for (int i = before; i < parent.GetNumOfChildren(); ++i)
    if (auto* lines = dynamic_cast<CMlMultiLine*>(parent.GetChild(i))) lines->MarkAsBox();
  return true;
}

}  // namespace kvftemplates
