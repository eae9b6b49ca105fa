// Tabular environments: "array", rows ended by "\cr", the matrix
// environments with "cases", "gathered", the aligned environments ("align",
// "aligned", "split" ...) and "\oalign". Each body is cut into rows and
// cells in one pass over views into the piece; the table is a matrix, or the
// equation's lines when it stands alone as the whole equation: one column,
// or aligned rows, whose cells join at alignment marks.
#include <algorithm>

#include "MathMLConvert/core/MlAlign.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlMatrix.h"
#include "MathMLConvert/elements/MlMultiLine.h"
#include "MathMLConvert/elements/MlTempBox.h"
#include "MathMLConvert/elements/MlTableText.h"
#include "MathMLConvert/latex/MlLatex.h"

namespace {

constexpr std::string_view kHline = "\\hline";
constexpr std::string_view kHfill = "\\hfill";
// TeX's plain row end, which arrays take as "\\\\".
constexpr std::string_view kCr = "\\cr";

// The rule a row may begin with: "\hline", or arydshln's "\hdashline",
// whose dashes the editor's matrix rules have no form of: drawn solid.
constexpr std::string_view kRowRules[] = {kHline, "\\hdashline"};

std::string_view RuleAtStart(std::string_view trimmedRow) {
  for (std::string_view rule : kRowRules)
    if (LatexNameAt(trimmedRow, 0, rule)) return rule;
  return {};
}

struct MatrixFenceRow {
  std::string_view opening;
  int templateNumber;  // -1: no fence
  int left;
  int right;
  bool small = false;  // cells in script size
};

// "dcases" sets its cells in display style, which the editor's cases have
// no form of: the cases it is nearest to.
constexpr MatrixFenceRow kMatrixFences[] = {
    {"\\begin{matrix}", -1, -1, -1},  {"\\begin{pmatrix}", 0, 3, 4},   {"\\begin{bmatrix}", 0, 5, 6},
    {"\\begin{Bmatrix}", 0, 7, 8},    {"\\begin{vmatrix}", 0, 22, 22}, {"\\begin{Vmatrix}", 0, 24, 24},
    {"\\begin{cases}", 1, 7, -1},     {"\\begin{dcases}", 1, 7, -1},   {"\\begin{rcases}", 2, -1, 8},
    {"\\begin{smallmatrix}", -1, -1, -1, true},
};

// The environments of centred lines, and whether each is a display of its
// own. "multline" sets its first line left and its last right; the
// editor's lines have no such form, and centred lines are the nearest.
struct GatheredEnvironment {
  std::string_view opening;
  bool display;
};

constexpr GatheredEnvironment kGatheredEnvironments[] = {
    {"\\begin{gathered}", false}, {"\\begin{gather}", true},     {"\\begin{gather*}", true},
    {"\\begin{multline}", true},  {"\\begin{multline*}", true},
};

// The aligned environments: whether a column count opens the body
// ("alignat{2}"), and whether the environment is a display of its own
// rather than a part of one.
struct AlignedEnvironment {
  std::string_view opening;
  bool counted;
  bool display;
};

constexpr AlignedEnvironment kAlignedEnvironments[] = {
    {"\\begin{aligned}", false, false}, {"\\begin{alignedat}", true, false}, {"\\begin{split}", false, false},
    {"\\begin{align}", false, true},    {"\\begin{align*}", false, true},    {"\\begin{alignat}", true, true},
    {"\\begin{alignat*}", true, true},
};

// The columns of aligned rows as a table: pairs set right, then left.
constexpr std::string_view kAlignedColumns = "rlrlrlrlrlrlrlrlrlrlrlrlrlrlrlrl";
static_assert(kAlignedColumns.size() == CMlMatrix::kMaxSize);

bool IsTableKind(LatexKind kind) {
  return kind == kLatexArray || kind == kLatexGathered || kind == kLatexAlign || kind == kLatexMatrix ||
         kind == kLatexSubarray;
}

int VerticalOptionCode(std::string_view option) { return option == "t" ? 1 : option == "b" ? 2 : 0; }

// The alignment of column c and whether a rule stands right of it, from an
// array's column specification: the c-th letter ("l" left, "r" right,
// anything else or none centre), "|" after it drawing the rule. Blanks
// between letters are no columns.
std::pair<int, bool> ColumnOf(std::string_view spec, int c) {
  int seen = -1;
  for (std::size_t i = 0; i < spec.size(); ++i) {
    if (spec[i] == '|' || MlIsBlank(spec[i]) || ++seen < c) continue;
    std::size_t after = i + 1;
    while (after < spec.size() && MlIsBlank(spec[after])) ++after;
    return {spec[i] == 'l' ? 0 : spec[i] == 'r' ? 2 : 1, after < spec.size() && spec[after] == '|'};
  }
  return {1, false};
}

std::string_view WithoutPrefix(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix) ? CMlLatex::RemoveBlank(text.substr(prefix.size())) : text;
}

}  // namespace

// ---------------------------------------------------------------- cutting

std::size_t CMlLatex::GetNestedArrayEnd(std::string_view text, std::size_t position) const {
  for (const LatexEnclosureRow& row : LatexEnclosures()) {
    if (!IsTableKind(row.kind) || !LatexNameAt(text, position, row.opening)) continue;
    std::size_t end = position + row.opening.size();
    std::string_view inside;
    // Not closed (the error recorded): the separators after it count, and
    // reading the cell that holds it fails.
    return GetInsideEnclose(text, row.opening, row.closing, inside, end) ? end : std::string_view::npos;
  }
  return std::string_view::npos;
}

std::vector<std::string_view> CMlLatex::CutTable(std::string_view text, bool rows) const {
  std::vector<std::string_view> parts;
  std::size_t start = 0, i = 0;
  auto cut = [&](std::size_t end, std::size_t next) {
    const std::string_view part = text.substr(start, end - start);
    parts.push_back(rows && part.empty() ? std::string_view(" ") : part);
    start = i = next;
  };
  while (i < text.size()) {
    if (text[i] == '\\') {
      if (const std::size_t end = GetNestedArrayEnd(text, i); end != std::string_view::npos) {
        i = end;
      } else if (rows && i + 1 < text.size() && text[i + 1] == '\\') {
        cut(i, LatexAfterRowEnd(text, i + 2));
      } else if (rows && LatexNameAt(text, i, kCr)) {
        cut(i, i + kCr.size());
      } else {
        i += 2;  // an escaped character ("\&", "\\" within a cell) or a command
      }
    } else if (text[i] == '{') {
      // A group's separators are its own ("\substack{a\\b}" in a cell).
      std::size_t end = i;
      GetInside(2, text, end);
      i = std::max(end, i + 1);
    } else if (!rows && text[i] == '&') {
      cut(i, i + 1);
    } else {
      ++i;
    }
  }
  const std::string_view rest = text.substr(std::min(start, text.size()));
  if (!rows) {
    parts.push_back(rest);
  } else if (const std::string_view last = RemoveBlank(rest); !last.empty() && RuleAtStart(last) != last) {
    // A "\\" at the end makes no empty row, nor a rule after the last row.
    parts.push_back(last);
  }
  return parts;
}

std::vector<std::string_view> CMlLatex::GetArrayRow(std::string_view text) const { return CutTable(text, true); }

std::vector<std::string_view> CMlLatex::GetArrayCol(std::string_view text) const { return CutTable(text, false); }

// ---------------------------------------------------------------- the table

// Every row's cells are cut before anything is made: the columns are as
// many as the longest row has, and a table larger than the editor's
// matrices is refused before any cell exists.
bool CMlLatex::ReadTable(const LatexTable& table, const CMlAttribute& attribute, CMlTemplate& parent) {
  const int limit = CMlMatrix::kMaxSize;
  auto tooLarge = [&](std::size_t count, const char* what) {
    return FailOverBudget("a table of " + std::to_string(count) + " " + what + ", above the limit of " +
                          std::to_string(limit));
  };
  if (table.rows.size() > static_cast<std::size_t>(limit)) return tooLarge(table.rows.size(), "rows");
  std::vector<std::vector<std::string_view>> cells;
  std::size_t columns = 0;
  for (std::string_view row : table.rows) {
    cells.push_back(GetArrayCol(row));
    if (table.gapTakenBack)
      for (std::size_t c = 1; c < cells.back().size(); c += 2)
        cells.back()[c] = WithoutPrefix(RemoveBlank(cells.back()[c]), kMlLatexPairGapTakenBack);
    columns = std::max(columns, cells.back().size());
  }
  if (columns > static_cast<std::size_t>(limit)) return tooLarge(columns, "columns");
  const int rows = static_cast<int>(table.rows.size());

  if (table.stackable && rows >= 2 && (columns == 1 || table.marked)) return ReadLines(table, cells, attribute, parent);
  auto* matrix = Make<CMlMatrix>(table.detail, parent, &attribute, rows, static_cast<int>(columns),
                                 table.vertical, table.alignment);
  if (!matrix) return false;
  for (int i = 0; i < rows; ++i)
    for (int c = 0; c < static_cast<int>(columns); ++c) {
      // Every cell takes its column's alignment, also one a short row
      // leaves empty: the writers take a column's from its top cell.
      const auto [alignment, ruleRight] = ColumnOf(table.columns, c);
      const bool ruleBelow = i < static_cast<int>(table.ruleBelow.size()) && table.ruleBelow[i];
      matrix->SetProperty(i, c, alignment, table.vertical, ruleBelow, ruleRight);
      if (c < static_cast<int>(cells[i].size()) && !ReadBox(cells[i][c], attribute, *matrix->GetElementBox(i, c)))
        return false;
    }
  return true;
}

// The rows as the lines of a stack, the cells of a line joined by
// alignment marks.
bool CMlLatex::ReadLines(const LatexTable& table, const std::vector<std::vector<std::string_view>>& cells,
                         const CMlAttribute& attribute, CMlTemplate& parent) {
  const int alignment = table.marked ? CMlMultiLine::kAtRelationsKeepingOthers : table.alignment;
  auto* lines = Make<CMlMultiLine>(table.detail, parent, nullptr, alignment, table.vertical,
                                   static_cast<int>(cells.size()));
  if (!lines) return false;
  lines->m_bAlign = table.marked;
  for (int j = 0; j < lines->GetLineCount(); ++j) {
    auto& line = *static_cast<CMlTemplate*>(lines->GetLine(j));
    const std::vector<std::string_view>& row = cells[j];
    for (std::size_t c = 0; c < row.size(); ++c)
      if ((c > 0 && !Make<CMlAlign>(table.detail, line, nullptr)) || !ReadBox(row[c], attribute, line)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- the readers

namespace {

// Whether the environment may become the equation's lines: only as the one
// element of the whole equation; anything beside it keeps it a table.
bool Alone(LatexCommandCall& call) {
  const bool alone = call.wholeEquation && call.listLength == 1;
  if (call.listLength != 1) call.wholeEquation = false;
  return alone;
}

// Rows trimmed, a rule before a row marking the row above it.
void TakeRules(const std::vector<std::string_view>& rows, LatexTable& table) {
  for (std::string_view row : rows) {
    const std::string_view trimmed = CMlLatex::RemoveBlank(row);
    const std::string_view rule = RuleAtStart(trimmed);
    if (!rule.empty() && !table.ruleBelow.empty()) table.ruleBelow.back() = true;
    table.rows.push_back(WithoutPrefix(trimmed, rule));
    table.ruleBelow.push_back(false);
  }
}

bool AnyRule(const std::vector<std::string_view>& rows) {
  return std::any_of(rows.begin(), rows.end(),
                     [](std::string_view row) { return !RuleAtStart(CMlLatex::RemoveBlank(row)).empty(); });
}

// Whether a row aligns at a mark: a cell stands before one. A row that
// only begins with "&" is a line set left.
bool HasAlignmentMark(const std::vector<std::string_view>& cells) {
  return cells.size() > 2 || (cells.size() == 2 && !CMlLatex::RemoveBlank(cells[0]).empty());
}

bool AnyAlignmentMark(const CMlLatex& reader, const std::vector<std::string_view>& rows) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](std::string_view row) { return HasAlignmentMark(reader.GetArrayCol(row)); });
}

// Whether an array's columns are pairs of a column (blanks aside).
bool ColumnPairs(std::string_view spec, std::string_view pair) {
  std::string compact;
  for (char c : spec)
    if (!MlIsBlank(c)) compact += c;
  if (compact.empty() || compact.size() % pair.size() != 0) return false;
  for (std::size_t i = 0; i < compact.size(); i += pair.size())
    if (compact.compare(i, pair.size(), pair) != 0) return false;
  return true;
}

// Whether every left cell of the pairs begins by taking back the gap.
bool LeftCellsTakeBackTheGap(const CMlLatex& reader, const std::vector<std::string_view>& rows) {
  for (std::string_view row : rows) {
    const std::vector<std::string_view> cells = reader.GetArrayCol(row);
    for (std::size_t c = 1; c < cells.size(); c += 2)
      if (!CMlLatex::RemoveBlank(cells[c]).starts_with(kMlLatexPairGapTakenBack)) return false;
  }
  return true;
}

// Whether an array's columns are plain LaTeX's form of aligned rows: pairs
// of a right and a left column with no gap between them, "r@{}l" (and
// "r@{}lr@{}l" ...), or "rl" pairs whose left cells take back the gap (as
// this writer writes them, which KaTeX reads too); the left cells begin
// with "{}" before a relation to keep its space, an empty group the reader
// drops. The gap taken back is dropped too.
bool AlignedPairColumns(const CMlLatex& reader, std::string_view spec, const std::vector<std::string_view>& rows,
                        bool& gapTakenBack) {
  gapTakenBack = ColumnPairs(spec, kMlLatexAlignedPair) && LeftCellsTakeBackTheGap(reader, rows);
  return gapTakenBack || ColumnPairs(spec, "r@{}l");
}

// An array of one centred cell with rules only around it ("{|c}"
// "\\hline x"), as our writer writes a frame of some sides: the sides and
// the cell; no sides for any other array.
struct SidedCell {
  unsigned sides = 0;
  std::string_view cell;
};

SidedCell FrameOfArray(const CMlLatex& reader, std::string_view columns, std::string_view body) {
  std::string spec;
  for (char c : columns)
    if (!MlIsBlank(c)) spec += c;
  const std::string_view column = WithoutPrefix(spec, "|");
  if (column != "c" && column != "c|") return {};
  body = CMlLatex::RemoveBlank(body);
  const bool top = body.starts_with(kHline), bottom = body.ends_with(kHline);
  if (top) body = WithoutPrefix(body, kHline);
  if (bottom) {
    body = CMlLatex::RemoveBlank(body.substr(0, body.size() - kHline.size()));
    if (!body.ends_with("\\\\")) return {};
    body.remove_suffix(2);
  }
  const std::vector<std::string_view> rows = reader.GetArrayRow(body);
  if (rows.size() != 1 || reader.GetArrayCol(rows[0]).size() != 1) return {};
  using enum CMlTempBox::Side;
  return {(spec.starts_with('|') ? kLeft : 0u) | (top ? kTop : 0u) | (column == "c|" ? kRight : 0u) |
              (bottom ? kBottom : 0u),
          rows[0]};
}

}  // namespace

bool CMlLatex::ReadArray(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const SidedCell framed = FrameOfArray(*this, LatexArgument(element, 0), LatexArgument(element, 1));
  if (const int frame = CMlTempBox::KindOfSides(framed.sides); frame >= 0) {
    auto* node = Make<CMlTempBox>("CMlLatex::ReadArray", call.parent, &call.attribute, frame);
    return node && ReadBox(framed.cell, call.attribute, *node->m_pBox);
  }
  const bool alone = Alone(call);
  const std::vector<std::string_view> rows = GetArrayRow(LatexArgument(element, 1));
  if (rows.empty()) return Fail(8, "ReadArray");
  LatexTable table;
  table.columns = LatexArgument(element, 0);
  if (AlignedPairColumns(*this, table.columns, rows, table.gapTakenBack)) {
    table.columns = kAlignedColumns;
    table.marked = AnyAlignmentMark(*this, rows);
  }
  table.vertical = VerticalOptionCode(element.options.empty() ? "c" : element.options[0]);
  table.alignment = ColumnOf(table.columns, 0).first;
  table.stackable = alone && !AnyRule(rows);
  table.detail = "CMlLatex::ReadArray";
  TakeRules(rows, table);
  return ReadTable(table, call.attribute, call.parent);
}

bool CMlLatex::ReadArrayCR(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const bool alone = Alone(call);
  if (element.arguments.empty()) return true;
  LatexTable table;
  table.alignment = 0;
  table.stackable = alone && !AnyRule(element.arguments);
  table.detail = "CMlLatex::ReadArrayCR";
  TakeRules(element.arguments, table);
  return ReadTable(table, call.attribute, call.parent);
}

bool CMlLatex::ReadMatrix(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const auto fence = std::find_if(std::begin(kMatrixFences), std::end(kMatrixFences),
                                  [&](const MatrixFenceRow& row) { return row.opening == element.name; });
  if (fence == std::end(kMatrixFences)) return Fail(8, "ReadMatrix");
  const std::vector<std::string_view> rows = GetArrayRow(LatexArgument(element, 0));
  if (rows.empty()) return Fail(8, "ReadArray");
  LatexTable table;
  for (std::string_view row : rows) table.rows.push_back(RemoveBlank(row));
  table.detail = "CMlLatex::ReadArray";
  CMlAttribute cells = call.attribute;
  if (fence->small) {
    int pieceKind = m_iPieceKind;  // the cells' style, not the piece's
    ApplyStyleCommand("\\scriptstyle", cells, pieceKind);
  }
  if (fence->templateNumber < 0) return ReadTable(table, cells, call.parent);
  auto* node = Make<CMlFence>("CMlKvf::ReadFence", call.parent, &call.attribute, fence->templateNumber, fence->left,
                              fence->right);
  if (!node) return false;
  node->TakeEditorAlignment();
  return ReadTable(table, cells, *node->GetContentBox());
}

bool CMlLatex::ReadGather(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const auto environment = std::find_if(std::begin(kGatheredEnvironments), std::end(kGatheredEnvironments),
                                        [&](const GatheredEnvironment& row) { return row.opening == element.name; });
  if (environment == std::end(kGatheredEnvironments)) return Fail(8, "ReadGather");
  const bool alone = Alone(call);
  const std::vector<std::string_view> rows = GetArrayRow(LatexArgument(element, 0));
  if (rows.empty()) return Fail(8, "ReadArray");
  LatexTable table;
  const std::string_view first = RemoveBlank(rows[0]);
  table.alignment = first.starts_with(kHfill) ? 2 : first.ends_with(kHfill) ? 0 : 1;
  for (std::string_view row : rows) {
    std::string_view prepared = RemoveBlank(row);
    if (prepared.starts_with(kHfill))
      prepared = WithoutPrefix(prepared, kHfill);
    else if (prepared.ends_with(kHfill))
      prepared = RemoveBlank(prepared.substr(0, prepared.size() - kHfill.size()));
    table.rows.push_back(prepared);
  }
  table.stackable = alone;
  table.detail = "CMlLatex::ReadArray";
  return ReadTableIn(table, call, environment->display);
}

// Rows with alignment marks are aligned at them: alone, as the equation's
// lines; beside anything else, as a table of columns set right and left in
// turn. Rows without are lines set right, or left when the first begins
// with "&".
bool CMlLatex::ReadAligned(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const auto environment = std::find_if(std::begin(kAlignedEnvironments), std::end(kAlignedEnvironments),
                                        [&](const AlignedEnvironment& row) { return row.opening == element.name; });
  if (environment == std::end(kAlignedEnvironments)) return Fail(8, "ReadAligned");
  const bool alone = Alone(call);
  std::string_view body = LatexArgument(element, 0);
  if (environment->counted) {
    std::size_t position = 0;
    GetInside(2, body, position);
    body = body.substr(position);
  }
  const std::vector<std::string_view> rows = GetArrayRow(body);
  if (rows.empty()) return Fail(8, "ReadArray");
  LatexTable table;
  table.detail = "CMlLatex::ReadArray";
  table.stackable = alone;
  table.marked = AnyAlignmentMark(*this, rows);
  if (table.marked) table.columns = kAlignedColumns;
  table.alignment = !table.marked && RemoveBlank(rows[0]).starts_with('&') ? kMlAlignLeft : kMlAlignRight;
  for (std::string_view row : rows)
    table.rows.push_back(table.marked ? RemoveBlank(row) : WithoutPrefix(RemoveBlank(row), "&"));
  return ReadTableIn(table, call, environment->display);
}

// A whole equation broken into lines by "\\" outside a table: its lines,
// aligned at their marks when they have any.
bool CMlLatex::ReadBrokenLines(const std::vector<std::string_view>& lines, const CMlAttribute& attribute,
                               CMlTemplate& parent) {
  LatexTable table;
  for (std::string_view line : lines) table.rows.push_back(RemoveBlank(line));
  table.stackable = true;
  table.marked = AnyAlignmentMark(*this, lines);
  if (table.marked) table.columns = kAlignedColumns;
  table.detail = "CMlLatex::ReadContent";
  return ReadTable(table, attribute, parent);
}

// A display environment of its own sets its limits as a display does.
bool CMlLatex::ReadTableIn(const LatexTable& table, LatexCommandCall& call, bool display) {
  const int pieceKind = m_iPieceKind;
  if (display) m_iPieceKind = kLatexDisplay;
  const bool read = ReadTable(table, call.attribute, call.parent);
  m_iPieceKind = pieceKind;
  return read;
}

// "\substack{i<n \\ j<m}": its lines as a centred column.
bool CMlLatex::ReadSubstack(const st_latexconvertcommand& element, LatexCommandCall& call) {
  return ReadStackedRows(Unbraced(LatexArgument(element, 0)), {}, call);
}

// "\begin{subarray}{l} i<n \\ j<m \end{subarray}": the same column, set as
// its specification says.
bool CMlLatex::ReadSubarray(const st_latexconvertcommand& element, LatexCommandCall& call) {
  const std::string_view inside = LatexArgument(element, 0);
  std::size_t position = 0;
  const std::string_view columns = GetInside(2, inside, position);
  return ReadStackedRows(inside.substr(position), columns, call);
}

bool CMlLatex::ReadStackedRows(std::string_view body, std::string_view columns, LatexCommandCall& call) {
  const std::vector<std::string_view> rows = GetArrayRow(body);
  if (rows.empty()) return true;
  LatexTable table;
  for (std::string_view row : rows) table.rows.push_back(RemoveBlank(row));
  table.columns = columns;
  table.alignment = ColumnOf(columns, 0).first;
  table.detail = "CMlLatex::ReadSubstack";
  return ReadTable(table, call.attribute, call.parent);
}

bool CMlLatex::ReadAlign(const st_latexconvertcommand& element, LatexCommandCall& call) {
  std::string_view text = RemoveBlank(LatexArgument(element, 0));
  if (text.starts_with('{')) {
    std::size_t position = 0;
    text = GetInside(2, text, position);
  }
  if (text.empty()) return Fail(8, "ReadAlign");
  std::vector<st_latexconvertcommand> elements;
  if (!GetArrayOfCommands(text, elements)) return false;
  const auto isRowEnd = [](const LatexItem& item) { return !item.HasScripts() && item.base->name == "\\crcr"; };
  const std::vector<LatexItem> items = PairScripts(elements);
  const auto rows = 1 + std::count_if(items.begin(), items.end(), isRowEnd);
  if (rows > CMlMatrix::kMaxSize)
    return FailOverBudget("a table of " + std::to_string(rows) + " rows, above the limit of " +
                          std::to_string(CMlMatrix::kMaxSize));
  auto* matrix = Make<CMlMatrix>("CMlLatex::ReadAlign", call.parent, &call.attribute, static_cast<int>(rows), 1, 0, 1);
  if (!matrix) return false;
  int row = 0;
  for (const LatexItem& item : items) {
    if (isRowEnd(item))
      ++row;
    else if (!ReadItemInto(item, call.attribute, *matrix->GetElementBox(row, 0)))
      return false;
  }
  return true;
}
