// Caret movement: Left and Right through nested templates, Tab order, the
// cursor-move option, Up and Down by the reference x, collapsing a
// selection, and what movement leaves of the undo history.
#include <map>
#include <string>
#include <vector>

#include "editor/caret/EqCaretMovement.h"
#include "editor/caret/EqMovementActions.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "platform/base/LException.h"
#include "tests/editor/EditingTest.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TestTrees.h"

namespace edtest {
namespace {

using eqtest::Append;


// a (( b M / c )) e, the matrix M of 2 x 2 cells whose top-right cell
// holds two lines:
//
//   root:   a FENCE e
//   in:     FRAC                 (the fence's slot)
//   num:    b MATRIX             (the fraction's second child, drawn above)
//   den:    c                    (its first child)
//   m00: 1 | m10: {m10a: 2 | m10b: x}
//   m01: 3 | m11: 4
class NestedTree : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    CEq* root = eqtest::Box();
    eqtest::Text(root, "a");
    CEq* fence = eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN);
    Append(root, fence);
    eqtest::Text(root, "e");
    Name(root, "root");
    CEq* in = SlotBox(fence, 0);
    Name(in, "in");
    CEq* frac = eq_make_vertical_fraction(EQVARIABLE_LINE2);
    Append(in, frac);
    CEq* den = SlotBox(frac, 0);
    CEq* num = SlotBox(frac, 1);
    Name(num, "num");
    Name(den, "den");
    eqtest::Text(num, "b");
    eqtest::Text(den, "c");
    CEq* matrix = eq_make_matrix(2, 2, EQALIGN_H(1), EQALIGN_V(0));
    Append(num, matrix);
    CEq* col0 = matrix->m_child;
    CEq* col1 = col0->m_next;
    eqtest::Text(Cell(col0, 0, "m00"), "1");
    eqtest::Text(Cell(col0, 1, "m01"), "3");
    eqtest::Text(Cell(col1, 1, "m11"), "4");
    // The top-right cell becomes two lines.
    CEq* lines = eq_create_node(EQALIGN_H(1), EQALIGN_V(0));
    CEq* line_a = eqtest::Box();
    CEq* line_b = eqtest::Box();
    eqtest::Text(line_a, "2");
    eqtest::Text(line_b, "x");
    Append(lines, line_a);
    Append(lines, line_b);
    Name(line_a, "m10a");
    Name(line_b, "m10b");
    eqtest::ReplaceFirstChild(col1, lines);
    ASSERT_TRUE(edit->SetContent(root, 1));
    edit->m_Caret.box = edit->m_root;
    edit->m_Caret.node = nullptr;
    Settle();
  }
  void TearDown() override {
    eqtest::Settings().cursorMove = 1;
    EditingTest::TearDown();
  }

  // The caret as "box:index" (-1: the box's start).
  std::string Where() const {
    const auto name = names_.find(edit->m_Caret.box);
    const std::string box = name != names_.end() ? name->second : "?";
    return box + ":" + std::to_string(CEqEdit::ed_get_node_index(edit->m_Caret.box, edit->m_Caret.node));
  }
  // The places a command visits, run n times from where the caret is.
  std::vector<std::string> Walk(UInt8 (CEqEdit::*command)(), int n) {
    std::vector<std::string> places{Where()};
    for (int i = 0; i < n; ++i) {
      (edit.get()->*command)();
      Settle();
      places.push_back(Where());
    }
    return places;
  }
  void Put(const std::string& place) {
    for (const auto& [box, name] : names_) {
      if (place.rfind(name + ":", 0) != 0) continue;
      edit->ed_end_selection();
      edit->m_Caret.box = box;
      edit->m_Caret.node = NodeAt(box, std::stoi(place.substr(name.size() + 1)));
      Settle();
      return;
    }
    FAIL() << place;
  }

 private:
  static CEq* SlotBox(CEq* t, int which) {
    for (CEq* c = t->m_child; c != nullptr; c = c->m_next)
      if (c->m_type == EQTYPE_BOX && which-- == 0) return c;
    return nullptr;
  }
  CEq* Cell(CEq* column, int row, const char* name) {
    CEq* cell = eqtest::Child(column, row);
    Name(cell, name);
    return cell;
  }
  void Name(CEq* box, const std::string& name) { names_[box] = name; }

  std::map<CEq*, std::string> names_;
};

using Places = std::vector<std::string>;

TEST_F(NestedTree, RightFromStartToEndAndLeftBack) {
  // With the cursor-move option (the factory setting) the caret enters a
  // fraction at its numerator. Right leaves a multi-line cell from its last line to after the matrix.
  const Places right = {"root:-1", "root:0", "in:-1", "num:-1", "num:0",  "m00:-1", "m00:0", "m10a:-1",
                        "m10a:0",  "m10b:-1", "m10b:0", "num:1", "in:0", "root:1", "root:2", "root:2"};
  EXPECT_EQ(Walk(&CEqEdit::ERight, 15), right);
  // Left enters a matrix at the top cell of its last column and leaves
  // any slot from its start.
  const Places left = {"root:2", "root:1", "in:0", "num:1",  "m10a:0", "m10a:-1",
                       "num:0",  "num:-1", "in:-1", "root:0", "root:-1", "root:-1"};
  EXPECT_EQ(Walk(&CEqEdit::ELeft, 11), left);
}

TEST_F(NestedTree, TabAndShiftTabOrder) {
  eqtest::Settings().cursorMove = 0;
  const Places tab = {"root:-1", "in:-1",  "den:-1", "den:0",  "num:-1", "m00:-1", "m00:0", "m01:-1",
                      "m01:0",   "m10a:-1", "m10a:0", "m10b:-1", "m10b:0", "m11:-1", "m11:0", "num:1",
                      "in:0",    "root:1", "root:2", "root:-1"};
  EXPECT_EQ(Walk(&CEqEdit::ETab, 19), tab);
  const Places back = {"root:-1", "root:2", "in:0",   "num:1",  "m11:0",  "m11:-1",  "m10b:0",
                       "m10b:-1", "m10a:0", "m10a:-1", "m01:0", "m01:-1", "m00:0",   "m00:-1",
                       "num:0",   "num:-1", "den:0",  "den:-1", "in:-1",  "root:0", "root:-1"};
  EXPECT_EQ(Walk(&CEqEdit::EBackTab, 20), back);
}

TEST_F(NestedTree, CursorMoveVisitsTheNumeratorFirst) {
  struct Case {
    UInt8 cursorMove;
    const char* from;
    UInt8 (CEqEdit::*command)();
    const char* to;
  };
  const Case cases[] = {
      {0, "in:-1", &CEqEdit::ERight, "den:-1"}, {1, "in:-1", &CEqEdit::ERight, "num:-1"},
      {0, "in:0", &CEqEdit::ELeft, "den:0"},    {1, "in:0", &CEqEdit::ELeft, "num:1"},
      // Tab from the second slot to the first, from the first out.
      {1, "num:1", &CEqEdit::ETab, "den:-1"},   {1, "den:0", &CEqEdit::ETab, "in:0"},
      {0, "den:0", &CEqEdit::ETab, "num:-1"},   {1, "in:-1", &CEqEdit::ETab, "num:-1"},
      {0, "in:-1", &CEqEdit::ETab, "den:-1"},
      // From the start of the second slot Tab enters its first template
      // at the end of its last box.
      {1, "num:-1", &CEqEdit::ETab, "m11:0"},
      {1, "in:0", &CEqEdit::EBackTab, "den:0"}, {0, "in:0", &CEqEdit::EBackTab, "num:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " with cursor move " + std::to_string(c.cursorMove));
    eqtest::Settings().cursorMove = c.cursorMove;
    Put(c.from);
    (edit.get()->*c.command)();
    Settle();
    EXPECT_EQ(Where(), c.to);
  }
}

TEST_F(NestedTree, UpAndDownBetweenCellsAndSlots) {
  struct Case {
    const char* from;
    UInt8 (CEqEdit::*command)();
    const char* to;
  };
  const Case cases[] = {
      {"den:0", &CEqEdit::EUp, "num:-1"},     // to the slot above, at its start
      {"num:1", &CEqEdit::EDown, "den:-1"},
      {"den:0", &CEqEdit::EDown, "den:0"},    // no slot below: nothing
      {"m01:0", &CEqEdit::EUp, "m00:0"},      // cells keep the column
      {"m11:0", &CEqEdit::EUp, "m10b:0"},     // the last line of a cell above
      {"m10b:0", &CEqEdit::EUp, "m10a:0"},
      {"m10b:0", &CEqEdit::EDown, "m11:0"},
      {"m00:0", &CEqEdit::EUp, "num:0"},      // the top cell: before the matrix
      {"m11:0", &CEqEdit::EDown, "num:1"},    // the bottom cell: after it
      {"in:-1", &CEqEdit::EUp, "root:0"},     // no slot above: one Left
      {"in:0", &CEqEdit::EUp, "num:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Put(c.from);
    (edit.get()->*c.command)();
    Settle();
    EXPECT_EQ(Where(), c.to);
  }
}

TEST_F(NestedTree, ShiftMovementLeavesTheMatrixAndPassesTemplatesWhole) {
  Put("m00:0");
  edit->m_Selection.extending = 1;
  edit->ERight();
  EXPECT_EQ(Where(), "num:1");
  Put("root:2");
  edit->m_Selection.extending = 1;
  edit->m_Status |= CEqEdit::kStatusSkip;
  edit->ELeft();
  edit->ELeft();
  EXPECT_EQ(Where(), "root:0");  // the fence passed whole
  Put("num:-1");
  edit->m_Selection.extending = 1;
  edit->m_Status |= CEqEdit::kStatusSkip;
  edit->ELeft();
  EXPECT_EQ(Where(), "in:-1");  // out of the fraction from a slot's start
  edit->m_Status &= UInt8(~CEqEdit::kStatusSkip);
}

TEST_F(NestedTree, MovementKeepsTheHistoryAndEndsTheTypingRun) {
  Put("root:2");
  edit->EChar('z');
  EXPECT_EQ(Undos(), 1u);
  const std::string text = Text();
  for (auto command : {&CEqEdit::ELeft, &CEqEdit::ETab, &CEqEdit::EUp, &CEqEdit::ESelect_All, &CEqEdit::ERight,
                       &CEqEdit::EBottom, &CEqEdit::EBackTab, &CEqEdit::EDown, &CEqEdit::ETop, &CEqEdit::EHome,
                       &CEqEdit::EEnd})
    (edit.get()->*command)();
  EXPECT_EQ(Undos(), 1u);
  EXPECT_EQ(Redos(), 0u);
  EXPECT_EQ(edit->m_ActionMgr.m_Merging, 0);
  EXPECT_EQ(Text(), text);
  EXPECT_TRUE(eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays));
}

// ---- Lines, selections and checks, over small equations written as text ----

class Movement : public EditingTest {};

TEST_F(Movement, UpAndDownKeepTheColumn) {
  Set("{abc|abc}", 0, 1);  // after b
  edit->EDown();
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 1));
  EXPECT_EQ(edit->m_Caret.node, NodeAt(Line(*edit, 1), 1));
  edit->EUp();
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 0));
  EXPECT_EQ(edit->m_Caret.node, NodeAt(Line(*edit, 0), 1));
}

TEST_F(Movement, AReferenceLeftOfTheBoxStaysAtItsStart) {
  // After a zero-width first node at x 0 the reference x is -1: compared
  // as a signed number it lies before every node of the line below.
  Set("{abc|abc}", 0, 0);
  CEq* first = NodeAt(Line(*edit, 0), 0);
  first->m_bounds.right = first->m_bounds.left;
  Settle();
  ASSERT_EQ(edit->m_Caret.refX, Line(*edit, 0)->m_bounds.left - 1);
  edit->EDown();
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 1));
  EXPECT_EQ(edit->m_Caret.node, nullptr);
}

TEST_F(Movement, EndsOfBoxesAndOfTheEquation) {
  Set("{ab|cd|ef}", 1, 0);
  edit->EEnd();
  EXPECT_EQ(edit->m_Caret.node, NodeAt(Line(*edit, 1), 1));
  edit->EHome();
  EXPECT_EQ(edit->m_Caret.node, nullptr);
  edit->EBottom();
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 2));
  EXPECT_EQ(edit->m_Caret.node, NodeAt(Line(*edit, 2), 1));
  edit->ETop();
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 0));
  EXPECT_EQ(edit->m_Caret.node, nullptr);
  // Nothing beyond either end.
  edit->ELeft();
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 0));
  edit->EBottom();
  edit->ERight();
  EXPECT_EQ(edit->m_Caret.node, NodeAt(Line(*edit, 2), 1));
}

TEST_F(Movement, TabWrapsInRootLines) {
  Set("{ab|cd}", 1, 1);
  edit->ETab();
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 0));
  EXPECT_EQ(edit->m_Caret.node, nullptr);
  edit->EBackTab();
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 1));
  EXPECT_EQ(edit->m_Caret.node, NodeAt(Line(*edit, 1), 1));
  Set("abc", 0, -1);
  edit->ETab();
  EXPECT_EQ(edit->m_Caret.node, NodeAt(edit->m_root, 2));
  edit->ETab();
  EXPECT_EQ(edit->m_Caret.node, nullptr);
}

TEST_F(Movement, ASelectionCollapsesToTheEndTheKeyNames) {
  struct Case {
    UInt8 (CEqEdit::*command)();
    int at;  // the caret after the left (0) or the right (3) end
  };
  const Case cases[] = {{&CEqEdit::ELeft, 0},   {&CEqEdit::EUp, 0},  {&CEqEdit::EHome, 0},   {&CEqEdit::ETop, 0},
                        {&CEqEdit::EBackTab, 0}, {&CEqEdit::ERight, 3}, {&CEqEdit::EDown, 3}, {&CEqEdit::EEnd, 3},
                        {&CEqEdit::EBottom, 3}, {&CEqEdit::ETab, 3}};
  for (const Case& c : cases) {
    Set("abcde", 0, 4);
    Select(0, 3, 0, 0);  // made right to left: b c d
    (edit.get()->*c.command)();
    Settle();
    EXPECT_EQ(edit->m_Selection.active, 0);
    EXPECT_EQ(edit->m_Caret.node, NodeAt(edit->m_root, c.at));
  }
  Set("{ab|cd}", 0, 0);
  edit->ESelect_All();
  edit->ERight();
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 1));
  EXPECT_EQ(edit->m_Caret.node, NodeAt(Line(*edit, 1), 1));
}

TEST_F(Movement, ASinglePartCollapsesBesideItsTemplate) {
  Set("aR(b)c", 0, 0);
  CEq* root = edit->m_Caret.node->m_next;
  CEq* sign = root->m_child->m_next;
  ASSERT_EQ(sign->m_type, EQTYPE_VARIABLE);
  auto select_sign = [&] {
    edit->m_Caret.box = edit->m_root;
    edit->ed_select(edit->m_root, sign, edit->m_root, sign);
    edit->m_Caret.node = sign;
  };
  select_sign();
  edit->ELeft();
  EXPECT_EQ(edit->m_Caret.node, NodeAt(edit->m_root, 0));
  select_sign();
  edit->ERight();
  EXPECT_EQ(edit->m_Caret.node, root);
}

TEST_F(Movement, ChecksThrowBeforeAnythingChanges) {
  Set("abc", 0, 1);
  Select(0, 0, 0, 1);
  edit->m_Caret.node = NodeAt(edit->m_root, 1);
  for (auto primitive : {&ed_skip_left, &ed_top, &ed_bottom, &ed_tab, &ed_back_tab}) {
    EXPECT_THROW(primitive(*edit), InternalAssertError);
    EXPECT_EQ(edit->m_Caret.node, NodeAt(edit->m_root, 1));
    EXPECT_EQ(edit->m_Selection.active, 1);
  }
  edit->ed_end_selection();
  EXPECT_THROW(ed_goto_block_begin(*edit), InternalAssertError);
}

}  // namespace
}  // namespace edtest
