// Rows and columns added to and deleted from a matrix, and a matrix changed
// to another size: the change is built on a copy, undo puts back the very
// matrix (and cells) that stood there, and the line tables follow the grid.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "editor/templates/CAction_Matrix.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "platform/alerts/Alerts.h"
#include "tests/editor/EditingTest.h"
#include "tests/support/TestTrees.h"

namespace edtest {
namespace {

CEq* child(CEq* node, int i) {
  CEq* c = node->m_child;
  while (c != nullptr && i-- > 0) c = c->m_next;
  return c;
}

// A line in a matrix's table: row lines run along a row (spanning
// columns), column lines down a column (spanning rows).
struct Line {
  bool row;
  int index, first, last;
};

// A columns x rows matrix whose cell (r, c) holds one letter, 'a' + 8c + r,
// with the lines given, in a box.
CEq* Grid(int columns, int rows, const std::vector<Line>& lines = {}) {
  CEq* matrix = eq_make_matrix(columns, rows, EQALIGN_H(1), EQALIGN_V(0));
  int c = 0;
  for (CEq* column = matrix->m_child; column != nullptr; column = column->m_next, ++c) {
    int r = 0;
    for (CEq* cell = column->m_child; cell != nullptr; cell = cell->m_next, ++r)
      eqtest::Append(cell, eqtest::Char(UInt8('a' + 8 * c + r)));
  }
  CEqMatrixRecord& record = *matrix->GetMatrixInfo();
  for (const Line& l : lines) {
    CEq* rule = eq_create_node(l.row ? EQVARIABLE(23) : EQVARIABLE(22), SInt16(0));
    rule->m_parent = matrix;
    if (l.row)
      record.SetHRule(l.index, SInt16(l.first), SInt16(l.last), rule);
    else
      record.SetVRule(l.index, SInt16(l.first), SInt16(l.last), rule);
  }
  return eqtest::Box({matrix});
}

class MatrixShape : public EditingTest {
 protected:
  void TearDown() override {
    eq_test_fail_node_allocation(0);
    EditingTest::TearDown();
  }
  CEq* Matrix() { return edit->m_root->m_child; }
  CEq* Cell(int r, int c) { return child(child(Matrix(), c), r); }
  const CEqMatrixRecord& Record() { return *Matrix()->FindMatrixInfo(); }
  // The caret after the letter of cell (r, c).
  void At(int r, int c) {
    edit->ed_end_selection();
    edit->m_Caret.box = Cell(r, c);
    edit->m_Caret.node = edit->m_Caret.box->m_child;
    Settle();
  }
  void Open(CEq* box, int r, int c) {
    edit->SetContent(box, 1);
    At(r, c);
  }
  // The lines of one table that have a node: index, first, last.
  std::vector<Line> Lines(bool row) {
    std::vector<Line> out;
    for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i) {
      const CEqMatrixRule& e = row ? *Record().HRule(i) : *Record().VRule(i);
      if (e.rule() != nullptr) out.push_back({row, int(i), e.first, e.last});
    }
    return out;
  }
  // Every cell node of the live matrix, column by column.
  std::vector<CEq*> Cells() {
    std::vector<CEq*> out;
    for (CEq* column = Matrix()->m_child; column != nullptr; column = column->m_next)
      for (CEq* cell = column->m_child; cell != nullptr; cell = cell->m_next) out.push_back(cell);
    return out;
  }
  void ExpectTreeHolds() {
    const auto links = eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays);
    EXPECT_TRUE(links) << links.message();
  }
};

bool operator==(const Line& a, const Line& b) {
  return a.row == b.row && a.index == b.index && a.first == b.first && a.last == b.last;
}
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << (l.row ? "row" : "column") << " line " << l.index << ": " << l.first << "-" << l.last;
}

// ---- Line spans ----

struct SpanCase {
  const char* name;
  int columns, rows;
  std::vector<Line> lines;
  int r, c;          // the caret's cell
  bool add;          // else delete
  EQMATRIX_ROW_COL which;
  bool before;
  std::vector<Line> after;  // the lines with a node afterwards
};

TEST_F(MatrixShape, LinesFollowTheGridAndUndoPutsBackTheSameNodes) {
  const SpanCase cases[] = {
      {"a column after the last leaves a span that ends before it", 4, 2, {{true, 0, 1, 2}}, 0, 3, true,
       EQMATRIX_COL, false, {{true, 0, 1, 2}}},
      {"a column after the span's last column stretches it", 4, 2, {{true, 0, 1, 2}}, 0, 2, true, EQMATRIX_COL,
       false, {{true, 0, 1, 3}}},
      {"a column before the first moves the span right", 4, 2, {{true, 0, 1, 2}}, 0, 0, true, EQMATRIX_COL, true,
       {{true, 0, 2, 3}}},
      {"a column moves the column lines from the caret's on", 3, 2, {{false, 0, 0, 1}, {false, 1, 0, 1}}, 0, 1,
       true, EQMATRIX_COL, false, {{false, 0, 0, 1}, {false, 2, 0, 1}}},
      {"a row after the last moves the caret row's line to the new last row", 2, 2, {{true, 1, 0, 1}}, 1, 0, true,
       EQMATRIX_ROW, false, {{true, 2, 0, 1}}},
      {"a row before the first moves a column line's span down", 2, 3, {{false, 0, 1, 2}}, 0, 1, true,
       EQMATRIX_ROW, true, {{false, 0, 2, 3}}},
      {"a row at a span's first row stretches it", 2, 3, {{false, 0, 1, 2}}, 1, 1, true, EQMATRIX_ROW, true,
       {{false, 0, 1, 3}}},
      {"deleting the only column a row line covers removes the line", 3, 2, {{true, 0, 1, 1}, {true, 1, 0, 2}}, 1,
       1, false, EQMATRIX_COL, false, {{true, 1, 0, 1}}},
      {"deleting a row takes its line and moves the next ones up", 2, 3, {{true, 0, 0, 1}, {true, 1, 0, 1}}, 0,
       0, false, EQMATRIX_ROW, false, {{true, 0, 0, 1}}},
      {"deleting the last row cuts the spans that reach into it", 2, 3, {{false, 0, 1, 2}}, 2, 0, false,
       EQMATRIX_ROW, false, {{false, 0, 1, 1}}},
  };
  for (const SpanCase& k : cases) {
    SCOPED_TRACE(k.name);
    Open(Grid(k.columns, k.rows, k.lines), k.r, k.c);
    CEq* const matrix = Matrix();
    const std::vector<CEq*> cells = Cells();
    CEq* const caretBox = edit->m_Caret.box;
    CEq* const caretNode = edit->m_Caret.node;
    const std::string before = Text();
    ASSERT_EQ(k.add ? edit->EMatrix_Add(k.which, k.before) : edit->EMatrix_Del(k.which), 1);
    EXPECT_EQ(Lines(true).size() + Lines(false).size(), k.after.size());
    for (const Line& l : k.after) {
      const std::vector<Line> have = Lines(l.row);
      EXPECT_NE(std::find(have.begin(), have.end(), l), have.end()) << l;
    }
    ExpectTreeHolds();
    const std::string after = Text();
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
      EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
      EXPECT_EQ(Matrix(), matrix);
      EXPECT_EQ(Cells(), cells);
      EXPECT_EQ(edit->m_Caret.box, caretBox);
      EXPECT_EQ(edit->m_Caret.node, caretNode);
      ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
      EXPECT_EQ(eqtest::FirstDifference(after, Text()), "");
      ExpectTreeHolds();
    }
  }
}

// ---- Where the caret goes ----

TEST_F(MatrixShape, TheCaretGoesToTheNewCellOrStaysInTheGrid) {
  const struct {
    const char* name;
    int r, c;
    bool add;
    EQMATRIX_ROW_COL which;
    bool before;
    int caretR, caretC;
  } cases[] = {
      {"a column before the first", 1, 0, true, EQMATRIX_COL, true, 1, 0},
      {"a column after", 1, 1, true, EQMATRIX_COL, false, 1, 2},
      {"a row before", 1, 2, true, EQMATRIX_ROW, true, 1, 2},
      {"a row after", 1, 2, true, EQMATRIX_ROW, false, 2, 2},
      {"deleting the last row", 2, 1, false, EQMATRIX_ROW, false, 1, 1},
      {"deleting a middle row", 1, 1, false, EQMATRIX_ROW, false, 1, 1},
      {"deleting the last column", 0, 2, false, EQMATRIX_COL, false, 0, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Open(Grid(3, 3), k.r, k.c);
    ASSERT_EQ(k.add ? edit->EMatrix_Add(k.which, k.before) : edit->EMatrix_Del(k.which), 1);
    EXPECT_EQ(edit->m_Caret.box, Cell(k.caretR, k.caretC));
    EXPECT_EQ(edit->m_Caret.node, edit->m_Caret.box->m_child);
    if (k.add) { EXPECT_EQ(edit->m_Caret.box->m_child, nullptr); }
    EXPECT_EQ(edit->m_Selection.active, 0);
  }
}

// A Return in a cell makes the cell a multibox of lines. When the caret
// goes to such a cell it goes into its first line: a multibox holds lines
// only, and a key typed there must not put a character beside them.
TEST_F(MatrixShape, TheCaretGoesIntoTheFirstLineOfACellOfLines) {
  Open(Grid(2, 2), 1, 0);
  edit->EReturn();
  CEq* const lines = Cell(1, 0);
  ASSERT_EQ(lines->m_type, EQTYPE_MULTIBOX);
  At(0, 0);
  ASSERT_EQ(edit->EMatrix_Del(EQMATRIX_ROW), 1);
  CEq* const first = Cell(0, 0)->m_child;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(edit->m_Caret.box, first);
  EXPECT_EQ(edit->m_Caret.node, first->m_child);
  const std::string deleted = Text();
  edit->EChar('x');
  for (CEq* line = Cell(0, 0)->m_child; line != nullptr; line = line->m_next) EXPECT_EQ(line->m_type, EQTYPE_BOX);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(eqtest::FirstDifference(deleted, Text()), "");
  ExpectTreeHolds();
}

// ---- Refusals ----

TEST_F(MatrixShape, AFullMatrixAndTheOnlyRowOrColumnAreRefusedWithABeep) {
  const struct {
    const char* name;
    int columns, rows;
    bool add;
    EQMATRIX_ROW_COL which;
  } cases[] = {
      {"a 32nd column", 31, 1, true, EQMATRIX_COL},
      {"a 32nd row", 2, 31, true, EQMATRIX_ROW},
      {"the only row", 3, 1, false, EQMATRIX_ROW},
      {"the only column", 1, 3, false, EQMATRIX_COL},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Open(Grid(k.columns, k.rows), 0, 0);
    const std::string before = Text();
    const UInt32 undos = Undos();
    const long beeps = BeepCount();
    EXPECT_EQ(k.add ? edit->EMatrix_Add(k.which, 0) : edit->EMatrix_Del(k.which), 0);
    EXPECT_EQ(BeepCount() - beeps, 1);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Undos(), undos);
  }
}

TEST_F(MatrixShape, OutsideAMatrixNothingHappens) {
  edit->SetContent(eqtest::Box({eqtest::Char('x')}), 1);
  Settle();
  EXPECT_EQ(edit->EMatrix_Add(EQMATRIX_ROW, 1), 0);
  EXPECT_EQ(edit->EMatrix_Del(EQMATRIX_COL), 0);
  EXPECT_EQ(CAction_Matrix_Add(edit.get()).Do(), 0);
  EXPECT_EQ(Undos(), 0u);
}

// Memory running out anywhere in an insertion (the copy, a column, a cell)
// leaves the tree as it was and nothing behind (LeakSanitizer watches).
TEST_F(MatrixShape, RunningOutOfMemoryLeavesTheMatrixAsItWas) {
  for (const EQMATRIX_ROW_COL which : {EQMATRIX_ROW, EQMATRIX_COL}) {
    Open(Grid(3, 3, {{true, 0, 0, 2}}), 1, 1);
    const std::string before = Text();
    CEq* const matrix = Matrix();
    long n = 1;
    for (; n < 200; ++n) {
      eq_test_fail_node_allocation(n);
      const UInt8 done = edit->EMatrix_Add(which, 0);
      eq_test_fail_node_allocation(0);
      if (done != 0) break;
      EXPECT_EQ(Text(), before) << n;
      EXPECT_EQ(Matrix(), matrix) << n;
      EXPECT_EQ(Undos(), 0u);
    }
    EXPECT_GT(n, 10);  // the copy alone takes more than ten nodes
    ExpectTreeHolds();
  }
}

// ---- Change ----

TEST_F(MatrixShape, AChangedMatrixKeepsTheCommonCells) {
  Open(Grid(3, 3), 2, 2);
  CEq* const old = Matrix();
  const std::string before = Text();
  CEq* replacement = eq_make_matrix(4, 2, EQALIGN_H(0), EQALIGN_V(0));
  ASSERT_EQ(edit->EMatrix_Change(old, replacement), 1);
  EXPECT_EQ(Matrix(), replacement);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 2; ++r) {
      CEq* letter = Cell(r, c)->m_child;
      if (c == 3) {
        EXPECT_EQ(letter, nullptr);
      } else {
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(letter->m_value, 'a' + 8 * c + r);
      }
    }
  }
  EXPECT_EQ(edit->m_Caret.box, Cell(0, 0));
  const std::string after = Text();
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(Matrix(), old);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(edit->m_Caret.box, child(child(old, 2), 2));
  ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
  EXPECT_EQ(Text(), after);
  ExpectTreeHolds();
}

// A node that is no matrix is refused and stays the caller's.
TEST_F(MatrixShape, AChangeToSomethingElseIsRefused) {
  Open(Grid(2, 2), 0, 0);
  CEq* notMatrix = eqtest::Box({eqtest::Char('z')});
  EXPECT_EQ(edit->EMatrix_Change(Matrix(), notMatrix), 0);
  CEq* matrix = eq_make_matrix(1, 1, EQALIGN_H(0), EQALIGN_V(0));
  EXPECT_EQ(edit->EMatrix_Change(notMatrix, matrix), 0);
  eq_dispose_all(notMatrix);
  eq_dispose_all(matrix);
  EXPECT_EQ(Undos(), 0u);
}

}  // namespace
}  // namespace edtest
