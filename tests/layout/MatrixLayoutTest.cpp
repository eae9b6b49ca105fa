// Matrices: cells aligned in their columns and on their rows, rows stacked,
// columns side by side, the rules of the grid and the matrix's baseline, at
// 100% with the program's own fonts; and the grids the layout refuses.
#include <string>

#include "tests/layout/TemplateLayoutTestSupport.h"

namespace matrixlayout {

using namespace laytest;

constexpr Content kS = Content::kSmall, kT = Content::kTall, kW = Content::kWide, kE = Content::kEmpty;

// A matrix of columns x rows, its cells filled column by column.
CEq* Matrix(int columns, int rows, EQALIGN_H h, EQALIGN_V v, std::initializer_list<Content> cells) {
  CEq* m = eq_make_matrix(columns, rows, h, v);
  auto content = cells.begin();
  for (CEq* column = m->m_child; column != nullptr; column = column->m_next)
    for (CEq* cell = column->m_child; cell != nullptr; cell = cell->m_next)
      Fill(cell, content != cells.end() ? *content++ : kS);
  return m;
}

// A laid-out matrix in one line: its size and baseline, then each cell's
// bounds in the matrix, column by column: "27x29/17 | 0,0,7,13 ...".
std::string MatrixLine(const CEq* m) {
  std::string s = std::to_string(m->m_bounds.right - m->m_bounds.left) + "x" +
                  std::to_string(m->m_bounds.bottom - m->m_bounds.top) + "/" + std::to_string(m->m_baseline) + " |";
  for (const CEq* column = m->m_child; column != nullptr; column = column->m_next)
    for (const CEq* cell = column->m_child; cell != nullptr; cell = cell->m_next) {
      const HRect r = InGrandparent(cell);
      s += " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
    }
  return s;
}

std::string RectText(const HRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Gives entry i of a rule table its span and a rule node.
void HRule(CEq* m, SInt32 i, SInt16 first, SInt16 last) {
  m->GetMatrixInfo()->SetHRule(i, first, last, Node(EQTYPE_VARIABLE, EQVARIABLE_LINE2));
}
void VRule(CEq* m, SInt32 i, SInt16 first, SInt16 last) {
  m->GetMatrixInfo()->SetVRule(i, first, last, Node(EQTYPE_VARIABLE, EQVARIABLE_LINE));
}

using MatrixLayout = TemplateLayoutTest;

// ---- Cell alignment, row stacking and column widths ----

struct GridCase {
  const char* name;
  EQALIGN_H h;
  EQALIGN_V v;
  bool equal_widths;
  const char* placed;  // MatrixLine
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

// A 2 x 2 grid: a letter over a tall cell, a wide cell over an empty one.
// clang-format off
const GridCase kGrids[] = {
    {"left, baseline", EQALIGN_H_LEFT, EQALIGN_V_BASELINE, false, "68x33/21 | 0,0,7,14 0,15,24,33 31,0,68,14 31,19,35,31"},
    {"centre, baseline", EQALIGN_H_CENTER, EQALIGN_V_BASELINE, false, "68x33/21 | 8,0,15,14 0,15,24,33 31,0,68,14 47,19,51,31"},
    {"right, baseline", EQALIGN_H_RIGHT, EQALIGN_V_BASELINE, false, "68x33/21 | 17,0,24,14 0,15,24,33 31,0,68,14 64,19,68,31"},
    {"left, top", EQALIGN_H_LEFT, EQALIGN_V_TOP, false, "68x33/21 | 0,0,7,14 0,15,24,33 31,0,68,14 31,15,35,27"},
    {"left, lowest ink", EQALIGN_H_LEFT, EQALIGN_V_BOTTOM, false, "68x33/21 | 0,2,7,16 0,15,24,33 31,0,68,14 31,20,35,32"},
    {"centre, equal widths", EQALIGN_H_CENTER, EQALIGN_V_BASELINE, true, "81x33/21 | 8,0,15,14 0,15,24,33 44,0,81,14 60,19,64,31"},
};
// clang-format on

class MatrixGrid : public MatrixLayout, public ::testing::WithParamInterface<GridCase> {};

TEST_P(MatrixGrid, CellsRowsAndColumns) {
  const GridCase& c = GetParam();
  CEq* m = Matrix(2, 2, c.h, c.v, {kS, kT, kW, kE});
  m->GetMatrixInfo()->m_equal_widths = c.equal_widths ? 1 : 0;
  Lay(m);
  EXPECT_EQ(MatrixLine(m), c.placed);
}

INSTANTIATE_TEST_SUITE_P(Options, MatrixGrid, ::testing::ValuesIn(kGrids),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// ---- Rules ----

// A laid-out matrix with the bounds of its rule nodes, horizontal then
// vertical, entry by entry: "... || h0 -1,13,29,14 || v1 ...".
std::string WithRules(CEq* m) {
  std::string s = MatrixLine(m);
  const CEqMatrixRecord* record = m->FindMatrixInfo();
  for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i)
    if (const CEq* rule = record->HRule(i)->rule()) s += " || h" + std::to_string(i) + " " + RectText(rule->m_bounds);
  for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i)
    if (const CEq* rule = record->VRule(i)->rule()) s += " || v" + std::to_string(i) + " " + RectText(rule->m_bounds);
  return s;
}

struct RuleCase {
  const char* name;
  void (*rules)(CEq* m);
  const char* placed;  // WithRules
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// On a 3 x 3 grid of letters. Spans come from files as any numbers: a span
// reaching past the grid is clipped to it, an empty one draws nothing, and
// the entries past the last gap are kept but never placed.
// clang-format off
const RuleCase kRules[] = {
    {"none", [](CEq*) {}, "35x46/26 | 0,0,7,14 0,16,7,30 0,32,7,46 14,0,21,14 14,16,21,30 14,32,21,46 28,0,35,14 28,16,35,30 28,32,35,46"},
    {"horizontal across", [](CEq* m) { HRule(m, 0, 0, 2); }, "37x46/26 | 1,0,8,14 1,16,8,30 1,32,8,46 15,0,22,14 15,16,22,30 15,32,22,46 29,0,36,14 29,16,36,30 29,32,36,46 || h0 0,15,37,16"},
    {"horizontal inner span", [](CEq* m) { HRule(m, 1, 1, 1); }, "35x46/26 | 0,0,7,14 0,16,7,30 0,32,7,46 14,0,21,14 14,16,21,30 14,32,21,46 28,0,35,14 28,16,35,30 28,32,35,46 || h1 11,31,24,32"},
    {"vertical across", [](CEq* m) { VRule(m, 0, 0, 2); }, "35x46/26 | 0,0,7,14 0,16,7,30 0,32,7,46 14,0,21,14 14,16,21,30 14,32,21,46 28,0,35,14 28,16,35,30 28,32,35,46 || v0 10,0,11,46"},
    {"vertical lower span", [](CEq* m) { VRule(m, 1, 1, 2); }, "35x46/26 | 0,0,7,14 0,16,7,30 0,32,7,46 14,0,21,14 14,16,21,30 14,32,21,46 28,0,35,14 28,16,35,30 28,32,35,46 || v1 24,15,25,46"},
    {"grid", [](CEq* m) { HRule(m, 0, 0, 2); HRule(m, 1, 0, 2);
                          VRule(m, 0, 0, 2); VRule(m, 1, 0, 2); }, "37x46/26 | 1,0,8,14 1,16,8,30 1,32,8,46 15,0,22,14 15,16,22,30 15,32,22,46 29,0,36,14 29,16,36,30 29,32,36,46 || h0 0,15,37,16 || h1 0,31,37,32 || v0 11,0,12,46 || v1 25,0,26,46"},
    {"spans past the grid", [](CEq* m) { HRule(m, 0, -5, 40); VRule(m, 1, -300, 99); }, "37x46/26 | 1,0,8,14 1,16,8,30 1,32,8,46 15,0,22,14 15,16,22,30 15,32,22,46 29,0,36,14 29,16,36,30 29,32,36,46 || h0 0,15,37,16 || v1 25,0,26,46"},
    {"spans wholly outside", [](CEq* m) { HRule(m, 0, 3, 9); VRule(m, 0, -4, -1); }, "35x46/26 | 0,0,7,14 0,16,7,30 0,32,7,46 14,0,21,14 14,16,21,30 14,32,21,46 28,0,35,14 28,16,35,30 28,32,35,46 || h0 0,0,0,0 || v0 0,0,0,0"},
    {"first past last", [](CEq* m) { HRule(m, 0, 2, 1); }, "35x46/26 | 0,0,7,14 0,16,7,30 0,32,7,46 14,0,21,14 14,16,21,30 14,32,21,46 28,0,35,14 28,16,35,30 28,32,35,46 || h0 0,0,0,0"},
    {"entries past the last gap", [](CEq* m) { HRule(m, 2, 0, 2); VRule(m, 31, 0, 2); }, "35x46/26 | 0,0,7,14 0,16,7,30 0,32,7,46 14,0,21,14 14,16,21,30 14,32,21,46 28,0,35,14 28,16,35,30 28,32,35,46 || h2 0,0,0,0 || v31 0,0,0,0"},
};
// clang-format on

class MatrixRules : public MatrixLayout, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(MatrixRules, RulesLieInTheGaps) {
  CEq* m = Matrix(3, 3, EQALIGN_H_CENTER, EQALIGN_V_BASELINE, {});
  GetParam().rules(m);
  Lay(m);
  EXPECT_EQ(WithRules(m), GetParam().placed);
}

INSTANTIATE_TEST_SUITE_P(Spans, MatrixRules, ::testing::ValuesIn(kRules), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// The rules are ink of the matrix: its frame holds them.
TEST_F(MatrixLayout, TheFrameHoldsTheRules) {
  SetSpacing(Sp::kMatrixVRuleOverhang, HUnit::kPoint, 3);
  CEq* m = Matrix(2, 2, EQALIGN_H_LEFT, EQALIGN_V_BASELINE, {});
  HRule(m, 0, 0, 1);
  VRule(m, 0, 0, 1);
  Lay(m);
  const CEqMatrixRecord* record = m->FindMatrixInfo();
  for (const CEq* rule : {record->HRule(0)->rule(), record->VRule(0)->rule()}) {
    const HRect& r = rule->m_bounds;
    const HRect& f = m->m_frame;
    EXPECT_TRUE(f.left <= r.left && f.top <= r.top && f.right >= r.right && f.bottom >= r.bottom)
        << RectText(f) << " around " << RectText(r);
  }
}

// ---- Baseline ----

// With an odd number of rows the matrix sits on its middle row, also when a
// rule reaching above the grid has moved every column down.
TEST_F(MatrixLayout, OddRowsSitOnTheMiddleRowWhereverTheColumnsStand) {
  SetSpacing(Sp::kMatrixVRuleOverhang, HUnit::kPoint, 3);
  CEq* plain = Lay(Matrix(2, 3, EQALIGN_H_LEFT, EQALIGN_V_BASELINE, {kS, kT, kS}));
  const SInt32 unruled = plain->m_baseline;
  CEq* ruled = Matrix(2, 3, EQALIGN_H_LEFT, EQALIGN_V_BASELINE, {kS, kT, kS});
  VRule(ruled, 0, 0, 2);
  Lay(ruled);
  CEq* column = Child(ruled, 0);
  EXPECT_EQ(column->m_bounds.top, 3);
  EXPECT_EQ(ruled->m_baseline, unruled + 3);
  EXPECT_EQ(ruled->m_baseline, column->m_bounds.top + Child(column, 1)->m_bounds.top + Child(column, 1)->m_baseline);
}

TEST_F(MatrixLayout, OneRowSitsOnItsFirstCell) {
  CEq* m = Lay(Matrix(2, 1, EQALIGN_H_LEFT, EQALIGN_V_BASELINE, {kT, kS}));
  EXPECT_EQ(m->m_baseline, Child(Child(m, 0), 0)->m_baseline);
}

// ---- Size ----

// Moves past 16 bits: 32 rows three lines apart at 3200%.
TEST_F(MatrixLayout, RowsOfALargeMatrixStayInOrder) {
  SetRate(3200);
  SetSpacing(Sp::kMatrixRowBaselineSkip, HUnit::kPercent, 300);
  CEq* m = Lay(Matrix(1, 32, EQALIGN_H_CENTER, EQALIGN_V_BASELINE, {}));
  const CEq* column = Child(m, 0);
  SInt32 top = -1;
  for (const CEq* cell = column->m_child; cell != nullptr; cell = cell->m_next) {
    EXPECT_GT(cell->m_bounds.top, top);
    top = cell->m_bounds.top;
  }
  EXPECT_GT(top, 32767);
  EXPECT_GT(m->m_bounds.bottom, top);
}

// A record beyond the 32 rows or columns its tables hold is refused before
// anything is measured; so is a matrix without its record.
TEST_F(MatrixLayout, GridsBeyondTheRecordAreRefused) {
  const std::pair<SInt16, SInt16> kGrids[] = {{33, 2}, {2, 33}, {-1, 2}, {2, 600}};
  for (const auto& [rows, columns] : kGrids) {
    CEq* m = Matrix(2, 2, EQALIGN_H_LEFT, EQALIGN_V_BASELINE, {});
    m->GetMatrixInfo()->m_rows = rows;
    m->GetMatrixInfo()->m_columns = columns;
    doc_->SetContent(Box({m}), 0);
    EXPECT_THROW(doc_->eq_calc_all(Root()), InternalAssertError) << rows << " x " << columns;
  }
  doc_->SetContent(Box({Template(EQTEMP_MATRIX, {Box({Var('a')})})}), 0);
  EXPECT_THROW(doc_->eq_calc_all(Root()), InternalAssertError);
}

}  // namespace
