/*
 * Holds a grid of boxes with alignments and rule flags per cell, and writes it as MathML, KVF,
 * LaTeX, AsciiMath, Wolfram Alpha lists or spoken text. The constructor fixes the size and creates
 * the boxes, which the child list owns; the writers then walk the cells and let each box write its
 * own content. Alignments and rules can be changed between construction and writing. The formats
 * read the rule flags differently: MathML and AsciiMath take a rule from any cell of the row or
 * column, while LaTeX and KVF look at particular cells.
 */
#include "MathMLConvert/elements/MlMatrix.h"

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/elements/MlStructureText.h"
#include "MathMLConvert/elements/MlTableText.h"

namespace {

// The stretchy kinds of the rules in KVF text.
constexpr int kHorizontalRule = 23, kVerticalRule = 22;

// One word per gap between n lines ("solid" or "none"), at least one.
template <class HasRule>
std::string RuleWords(int lines, HasRule hasRule) {
  // With 4 lines the loop gives 3 words, such as "none solid none". With 0 or 1 line it still runs
  // once, so hasRule must accept index 0 even when there is no such line.
  std::string words;
  for (int i = 0; i == 0 || i < lines - 1; ++i)
    words += (i == 0 ? "" : " ") + std::string(hasRule(i) ? "solid" : "none");
  return words;
}

// Joins with commas and no spaces: {23, 0, 1, 2} becomes "23,0,1,2".
std::string Numbers(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}

}  // namespace

// A size with either count at zero or below becomes 0 by 0, so the rest of the class may take "no
// rows" to mean "no columns" too. m_vColumns is sized from m_iColumns, which therefore has to be
// declared before it in the class.
CMlMatrix::CMlMatrix(int rows, int columns, int verticalAlignment, int horizontalAlignment)
    : m_iRows(rows > 0 && columns > 0 ? rows : 0),
      m_iColumns(rows > 0 && columns > 0 ? columns : 0),
      m_iDefaultVertical(verticalAlignment),
      m_iDefaultHorizontal(horizontalAlignment),
      m_vColumns(m_iColumns) {
  // Boxes join the child list column by column, top to bottom: a 2 by 2 matrix adds (0,0), (1,0),
  // (0,1), (1,1).
  for (std::vector<Cell>& column : m_vColumns)
    for (int r = 0; r < m_iRows; ++r)
      column.push_back({AddChild(std::make_unique<CMlBox>()), {horizontalAlignment, verticalAlignment, false, false}});
}

// Null for a position outside the grid. The box stays owned by the child list.
CMlBox* CMlMatrix::GetElementBox(int row, int column) const {
  return Contains(row, column) ? At(row, column).box : nullptr;
}

const st_matrixproperty* CMlMatrix::GetProperty(int row, int column) const {
  return Contains(row, column) ? &At(row, column).property : nullptr;
}

void CMlMatrix::SetProperty(int row, int column, int horizontalAlignment, int verticalAlignment, bool lineBelow,
                            bool lineRight) {
  // A position outside the grid is ignored. All four properties are replaced together, so a caller
  // changing one must pass the others again.
  if (Contains(row, column))
    m_vColumns[column][row].property = {horizontalAlignment, verticalAlignment, lineBelow, lineRight};
}

void CMlMatrix::AlignColumns(int horizontalAlignment) {
  // The default changes along with the cells because the KVF header writes it separately from the
  // column alignments.
  m_iDefaultHorizontal = horizontalAlignment;
  for (auto& column : m_vColumns)
    for (Cell& cell : column) cell.property.horizontal = horizontalAlignment;
}

bool CMlMatrix::AnyLineBelow(int row) const {
  for (int c = 0; c < m_iColumns; ++c)
    if (Contains(row, c) && At(row, c).property.lineBelow) return true;
  return false;
}

bool CMlMatrix::AnyLineRight(int column) const {
  for (int r = 0; r < m_iRows; ++r)
    if (Contains(r, column) && At(r, column).property.lineRight) return true;
  return false;
}

// ---------------------------------------------------------------- MathML

// A row's rule is drawn across the whole table when any cell of the row has
// it; likewise a column's.
bool CMlMatrix::GenerateMathML(CMlContext& context, CMlXMLDocument& doc, CMlXMLElement& parent, bool contentMarkup,
                               bool, const st_export_param& params) {
  // The cells are written as presentation markup even when content markup was asked for, since
  // they sit inside an "mtable".
  CMlXMLElement target = MakePresentationSementics(contentMarkup, doc, parent);
  CMlXMLElement table = doc.CreateElement("mtable");
  target.AppendChild(table);
  table.SetAttribute("rowlines", RuleWords(m_iRows, [this](int r) { return AnyLineBelow(r); }));
  table.SetAttribute("columnlines", RuleWords(m_iColumns, [this](int c) { return AnyLineRight(c); }));
  for (int r = 0; r < m_iRows; ++r) {
    CMlXMLElement row = doc.CreateElement("mtr");
    table.AppendChild(row);
    for (int c = 0; c < m_iColumns; ++c) {
      CMlXMLElement cell = doc.CreateElement("mtd");
      row.AppendChild(cell);
      MlSetCellAlignment(cell, At(r, c).property.horizontal, At(r, c).property.vertical);
      // A failing cell stops the writing at once; the table is already attached to its parent, so
      // the part built so far stays in the document.
      if (!At(r, c).box->GenerateMathML(context, doc, cell, false, true, params)) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- KVF

// The first run of cells with a rule below, for each row but the last; a
// column's rule, when its cell in row min(c, rows - 1) has one, over the
// full height.
std::string CMlMatrix::KvfRules() const {
  std::string out;
  for (int r = 0; r < m_iRows - 1; ++r) {
    // Flags of no, yes, yes, no in row 0 give first 1 and last 2, written as "\HL(23,0,1,2)".
    int first = 0;
    while (first < m_iColumns && !At(r, first).property.lineBelow) ++first;
    if (first == m_iColumns) continue;
    int last = first;
    while (last + 1 < m_iColumns && At(r, last + 1).property.lineBelow) ++last;
    out += "\\HL(" + Numbers({kHorizontalRule, r, first, last}) + ")";
  }
  // The min keeps the row index inside a matrix with fewer rows than columns: with 2 rows and 4
  // columns, columns 0, 1 and 2 are tested at rows 0, 1 and 1. An empty matrix has no columns, so
  // the index never becomes -1.
  for (int c = 0; c < m_iColumns - 1; ++c)
    if (At(std::min(c, m_iRows - 1), c).property.lineRight)
      out += "\\VL(" + Numbers({kVerticalRule, c, 0, m_iRows - 1}) + ")";
  return out;
}

// Each column with the alignments of its top cell, in the order the reader
// of the same platform and version takes them.
std::string CMlMatrix::GenerateKvf(CMlContext& context, const st_import_param& params) {
  std::string out = "\\T" + GenerateKvfTemplateAttribute(params) + "(" +
                    Numbers({kTemplateNumber, m_iRows, m_iColumns, m_iDefaultVertical, m_iDefaultHorizontal}) + "){" +
                    KvfRules();
  const bool verticalFirst = ColumnAlignmentVerticalFirst(params.nPlatform, params.nVersion);
  for (int c = 0; c < m_iColumns; ++c) {
    const st_matrixproperty& top = At(0, c).property;
    out += "\\R(" +
           (verticalFirst ? Numbers({top.vertical, top.horizontal}) : Numbers({top.horizontal, top.vertical})) + "){";
    // Each "\R" group holds one column, not one row: a 2 by 3 matrix writes three groups of two
    // cells.
    for (int r = 0; r < m_iRows; ++r) out += At(r, c).box->GenerateKvf(context, params);
    out += "}";
  }
  return out + "}";
}

// ---------------------------------------------------------------- LaTeX

// The columns by their top cells, with "|" after a column whose top cell
// has a rule right of it.
std::string CMlMatrix::LatexColumns() const {
  std::string out;
  for (int c = 0; c < m_iColumns; ++c) {
    out += MlLatexColumnLetter(At(0, c).property.horizontal);
    // A rule right of the last column is not written, as only rules between columns count here.
    // Three columns ruled after the first give a letter, "|" and two more letters.
    if (c + 1 < m_iColumns && At(0, c).property.lineRight) out += '|';
  }
  return out;
}

// The same in every mode. A matrix without cells writes nothing: an array
// without columns does not typeset.
std::string CMlMatrix::GenerateLatex(CMlContext& context, const st_export_param_ltx& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteLatex(context, params, out); });
}

void CMlMatrix::WriteLatex(CMlContext& context, const st_export_param_ltx& params, MlStringSink& out) {
  // This must come before the read of cell (0, 0), which an empty matrix does not have.
  if (m_iRows == 0) return;
  const std::size_t mark = out.Size();
  const int vertical = At(0, 0).property.vertical;
  // The top left cell alone decides how the whole array sits on the line; any alignment but top or
  // bottom leaves out the option, and LaTeX then centres the array.
  const char* placement = vertical == kMlAlignTop ? "[t]" : vertical == kMlAlignBottom ? "[b]" : "";
  out.Write("\\begin{array}" + std::string(placement) + "{" + LatexColumns() + "}");
  for (int r = 0; r < m_iRows; ++r) {
    for (int c = 0; c < m_iColumns; ++c) {
      // The braces also shield the row break before a cell: "\\" followed directly by "[" would
      // take the bracket as its optional spacing argument.
      out.Write(c == 0 ? "{" : "&{");
      At(r, c).box->WriteLatex(context, params, out);
      out.Write("}");
    }
    // The flag of the row's first cell decides, and "\hline" then crosses all columns. The last
    // row gets neither a break nor a rule.
    if (r + 1 < m_iRows) out.Write(At(r, 0).property.lineBelow ? "\\\\\\hline" : "\\\\");
  }
  out.Write("\\end{array}");
  WrapLatexAttribute(context, out, mark, params);
}

// ---------------------------------------------------------------- linear forms

bool CMlMatrix::AnyLineBetweenRows() const {
  // Stops before the last row, since a rule below it lies between no two rows and needs no
  // warning.
  for (int r = 0; r + 1 < m_iRows; ++r)
    if (AnyLineBelow(r)) return true;
  return false;
}

std::string CMlMatrix::GenerateAsciiMath(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteAsciiMath(context, params, out); });
}

void CMlMatrix::WriteAsciiMath(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  WriteAsciiMathCells(context, params, out, MlWriteAsciiMathTable);
}

void CMlMatrix::WriteAsciiMathRows(CMlContext& context, const st_export_param_asciimath& params,
                                   MlStringSink& out) const {
  WriteAsciiMathCells(context, params, out, MlWriteAsciiMathRows);
}

// A lone "|" between two cells of every row is AsciiMath's rule between
// columns; it has none between rows.
template <class WriteTable>
void CMlMatrix::WriteAsciiMathCells(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out,
                                    WriteTable&& writeTable) const {
  // Warns once for the whole matrix, however many rows have a rule. Both AsciiMath writers come
  // through here and differ only in the table function they pass.
  if (AnyLineBetweenRows())
    context.SetWarning(kMlForBetterOutput, "AsciiMath has no lines between rows: written as a matrix without them");
  writeTable(
      out, m_iRows, m_iColumns, [&](int r, int c) { At(r, c).box->WriteAsciiMath(context, params, out); },
      [&](int c) { return AnyLineRight(c); });
}

std::string CMlMatrix::GenerateWolframAlpha(CMlContext& context, const st_export_param_asciimath& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteWolframAlpha(context, params, out); });
}

void CMlMatrix::WriteWolframAlpha(CMlContext& context, const st_export_param_asciimath& params, MlStringSink& out) {
  // Nested lists, one per row: a 2 by 2 matrix gives "{{a,b},{c,d}}" and an empty one "{}". Rules
  // and alignments are dropped without a warning.
  out.Write("{");
  for (int r = 0; r < m_iRows; ++r) {
    out.Write(r == 0 ? "{" : ",{");
    for (int c = 0; c < m_iColumns; ++c) {
      if (c != 0) out.Write(",");
      At(r, c).box->WriteWolframAlpha(context, params, out);
    }
    out.Write("}");
  }
  out.Write("}");
}

std::string CMlMatrix::GenerateMathSpeech(CMlContext& context, const st_export_param_mathspeech& params) {
  return MlWrittenText([&](MlStringSink& out) { WriteMathSpeech(context, params, out); });
}

void CMlMatrix::WriteMathSpeech(CMlContext& context, const st_export_param_mathspeech& params, MlStringSink& out) {
  // Only the size and the cell contents are passed on, so rules and alignments are not spoken.
  MlWriteSpokenTable(
      out, m_iRows, m_iColumns, [&](int r, int c) { At(r, c).box->WriteMathSpeech(context, params, out); }, params);
}
