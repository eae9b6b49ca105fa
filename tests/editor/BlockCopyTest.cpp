// Deep copies of nodes and of the selection, their exchange, release and
// the replacement of a node: copies share nothing with their source and
// write the same text; a failed copy leaves nothing behind; the exchange
// keeps the live nodes where they are.
#include <functional>
#include <set>

#include "editor/clipboard/EqBlockCopy.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "tests/editor/EditingTest.h"
#include "tests/support/TestTrees.h"

namespace edtest {
namespace {

// Every node under root: children, accents, phantom boxes, matrix rules.
void collect(CEq* node, std::set<CEq*>& out) {
  for (; node != nullptr; node = node->m_next) {
    out.insert(node);
    for (CEq* a = node->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) out.insert(a);
    if (node->m_phantom_box != nullptr) collect(node->m_phantom_box, out);
    if (const CEqMatrixRecord* m = node->FindMatrixInfo()) {
      for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i)
        for (CEq* rule : {m->HRule(i)->rule(), m->VRule(i)->rule()})
          if (rule != nullptr) out.insert(rule);
    }
    collect(node->m_child, out);
  }
}

std::set<CEq*> nodes_of(CEq* root) {
  std::set<CEq*> out;
  if (root == nullptr) return out;
  CEq* next = root->m_next;
  root->m_next = nullptr;  // the root alone, not its siblings
  collect(root, out);
  root->m_next = next;
  return out;
}

// a with three accents, a 2 x 2 matrix ruled below its last row and right
// of its first column, and a vertical phantom.
CEq* AccentsMatrixPhantom() {
  CEq* run = eqtest::Char('a');
  eq_make_upper_accent(run, ACCENT_BAR);
  eq_make_right_accent(run, ACCENT_PRIME);
  eq_make_upper_accent(run, ACCENT_DOT);
  CEq* matrix = eq_make_matrix(2, 2, EQALIGN_H(1), EQALIGN_V(0));
  for (CEq* column = matrix->m_child; column != nullptr; column = column->m_next)
    for (CEq* cell = column->m_child; cell != nullptr; cell = cell->m_next) eqtest::Append(cell, eqtest::Char('m'));
  CEqMatrixRecord* record = matrix->GetMatrixInfo();
  for (auto [row, index] : {std::pair{true, 1}, std::pair{false, 0}}) {
    CEq* rule = eq_create_node(row ? EQVARIABLE(23) : EQVARIABLE(22), SInt16(0));
    rule->m_parent = matrix;
    if (row)
      record->SetHRule(index, 0, 1, rule);
    else
      record->SetVRule(index, 0, 1, rule);
  }
  CEq* phantom = eqtest::Node(EQTYPE_VPHANTOM);
  CEq* held = eqtest::Box({eqtest::Char('p')});
  held->m_parent = phantom;
  phantom->m_phantom_box = held;
  CEqn().eq_reset_array(held);
  return eqtest::Box({run, matrix, phantom});
}

class BlockCopy : public EditingTest {
 public:
  // The case tables select through these.
  using EditingTest::edit;
  using EditingTest::Select;

 protected:
  void TearDown() override {
    eq_test_fail_node_allocation(0);
    EditingTest::TearDown();
  }

 public:
  // Selects from (start box, after its k0-th node) to (end box, after k1).
  void SelectIn(CEq* start, int k0, CEq* end, int k1) {
    edit->ed_select(start, NodeAt(start, k0), end, NodeAt(end, k1));
    edit->m_Caret.node = nullptr;
    edit->ed_set_current_index();
  }
  // Copies the selection with an allocation failure at the first node,
  // then the second, and so on until the copy is made: each failure must
  // leave nothing (LeakSanitizer watches) and the text as before. The
  // number of failures.
  int CopyUntilItSucceeds(const std::string& before) {
    for (long n = 1; n < 1000; ++n) {
      eq_test_fail_node_allocation(n);
      ed_block_copy_t r;
      const bool made = ed_block_copy(*edit, &r);
      eq_test_fail_node_allocation(0);
      if (made) {
        ed_dispose_block_copy(&r);
        return int(n - 1);
      }
      EXPECT_EQ(r.copy_box, nullptr);
      EXPECT_EQ(r.copy_first, nullptr);
      EXPECT_EQ(Text(), before);
    }
    ADD_FAILURE() << "never made";
    return 0;
  }
};

// Selections of the tree of AccentsMatrixPhantom.
struct Selecting {
  const char* name;
  void (*select)(BlockCopy&);
};
const Selecting kMixedSelections[] = {
    {"the whole box", [](BlockCopy& t) { t.edit->ed_select_all(); }},
    {"a run of all three", [](BlockCopy& t) { t.SelectIn(t.edit->m_root, -1, t.edit->m_root, 2); }},
    {"the matrix alone", [](BlockCopy& t) { t.SelectIn(t.edit->m_root, 0, t.edit->m_root, 1); }},
};

// ---- Undo by exchange ----

// Undo and redo of a colour alternate the text between the two states, and
// never replace a live node: the nodes of the tree are the same throughout.
TEST_F(BlockCopy, ColourUndoAndRedoExchangeWithoutReplacingNodes) {
  for (const Selecting& c : kMixedSelections) {
    SCOPED_TRACE(c.name);
    edit->SetContent(AccentsMatrixPhantom(), 1);
    c.select(*this);
    const std::set<CEq*> live = nodes_of(edit->m_root);
    const UInt32 id = NewColour();
    const std::string before = Text();
    ASSERT_EQ(edit->EEq_Color(id), 1);
    const std::string after = Text();
    ASSERT_NE(before, after);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
      EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
      EXPECT_EQ(nodes_of(edit->m_root), live);
      ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
      EXPECT_EQ(eqtest::FirstDifference(after, Text()), "");
      EXPECT_EQ(nodes_of(edit->m_root), live);
      EXPECT_TRUE(eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays));
    }
  }
}

// Every accent and both rules take the colour; the rule below the last row
// counts as a rule of the matrix (its entries run to the row count).
TEST_F(BlockCopy, ColourReachesAccentsAndEveryRule) {
  edit->SetContent(AccentsMatrixPhantom(), 1);
  edit->ed_select_all();
  const UInt32 id = NewColour();
  ASSERT_EQ(edit->EEq_Color(id), 1);
  CEq* run = edit->m_root->m_child;
  for (CEq* a = run->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) EXPECT_EQ(a->m_color, id);
  const CEqMatrixRecord* m = run->m_next->FindMatrixInfo();
  EXPECT_EQ(m->HRule(1)->rule()->m_color, id);
  EXPECT_EQ(m->VRule(0)->rule()->m_color, id);
}

// Across lines, the upper line itself takes the colour; undo gives it back
// its own, with everything else.
TEST_F(BlockCopy, ColourAcrossLinesIsUndoneOnTheUpperLineToo) {
  Set("{abc|def|ghi}");
  Select(0, 0, 2, 0);
  const UInt32 id = NewColour();
  const std::string before = Text();
  ASSERT_EQ(edit->EEq_Color(id), 1);
  EXPECT_EQ(Line(*edit, 0)->m_color, id);
  EXPECT_EQ(Line(*edit, 2)->m_color, 0u);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(Line(*edit, 0)->m_color, 0u);
  EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
  ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
  EXPECT_EQ(Line(*edit, 0)->m_color, id);
}

// ---- The record of each shape ----

TEST_F(BlockCopy, EachShapeGivesItsKind) {
  ed_block_copy_t r;
  // A whole box: the root.
  Set("abc");
  edit->ed_select_all();
  ASSERT_TRUE(ed_block_copy(*edit, &r));
  EXPECT_EQ(r.kind, kCopyBox);
  EXPECT_EQ(r.org_box, edit->m_root);
  EXPECT_EQ(ShowTree(r.copy_box), "abc");
  ed_dispose_block_copy(&r);
  EXPECT_EQ(r.copy_box, nullptr);
  // A run: a holder box of copies, the live nodes untouched.
  Select(0, 0, 0, 2);
  const std::string live = Shown();
  ASSERT_TRUE(ed_block_copy(*edit, &r));
  EXPECT_EQ(r.kind, kCopyRun);
  EXPECT_EQ(ShowTree(r.copy_box), "bc");
  EXPECT_EQ(r.copy_first, r.copy_box->m_child);
  EXPECT_EQ(r.org_first, NodeAt(edit->m_root, 1));
  EXPECT_EQ(r.org_last, NodeAt(edit->m_root, 2));
  EXPECT_EQ(Shown(), live);
  ed_dispose_block_copy(&r);
  // A part: one accent.
  Set("xa^");
  edit->m_Selection.active = 1;
  edit->m_Caret.node = NodeAt(edit->m_root, 1)->GetAccentInfo()->first;
  ASSERT_TRUE(ed_block_copy(*edit, &r));
  EXPECT_EQ(r.kind, kCopyPart);
  EXPECT_EQ(r.copy_first->m_type, EQTYPE_ACCENT);
  EXPECT_EQ(r.copy_first->m_parent, nullptr);
  ed_dispose_block_copy(&r);
}

// A whole multibox is named by either end of the selection.
TEST_F(BlockCopy, AWholeMultiboxIsTakenAtEitherEnd) {
  for (bool atEnd : {false, true}) {
    Set("{ab|cd}");
    CEq* multibox = edit->m_root;
    CEq* line = Line(*edit, 1);
    if (atEnd)
      edit->ed_select(line, nullptr, multibox, nullptr);
    else
      edit->ed_select(multibox, nullptr, line, nullptr);
    ed_block_copy_t r;
    ASSERT_TRUE(ed_block_copy(*edit, &r));
    EXPECT_EQ(r.kind, kCopyMultibox);
    EXPECT_EQ(ShowTree(r.copy_box), "{ab|cd}");
    ed_dispose_block_copy(&r);
  }
}

// Across lines: upper holder, the lines between, lower holder, one chain.
// The upper line is found from the sibling order, whichever end the
// selection started at, and even before any layout gave the lines bounds.
TEST_F(BlockCopy, LinesAreOrderedBySiblingsNotBounds) {
  for (bool backwards : {false, true}) {
    CEq* root = ParseTree("{abc|def|ghi}");
    edit->SetContent(root, 0);  // not laid out: every line's bounds are 0
    CEq* upper = Line(*edit, 0);
    CEq* lower = Line(*edit, 2);
    if (backwards)
      SelectIn(lower, 0, upper, 1);
    else
      SelectIn(upper, 1, lower, 0);
    ed_block_copy_t r;
    ASSERT_TRUE(ed_block_copy(*edit, &r));
    EXPECT_EQ(r.kind, kCopyLines);
    EXPECT_EQ(r.org_box, upper);
    EXPECT_EQ(r.org_box_end, lower);
    EXPECT_EQ(ShowTree(r.copy_box), "c");
    EXPECT_EQ(ShowTree(r.copy_box->m_next), "def");
    EXPECT_EQ(r.copy_box->m_next->m_next, r.copy_box_end);
    EXPECT_EQ(ShowTree(r.copy_box_end), "g");
    EXPECT_EQ(r.copy_last->m_value, 'g');
    ed_dispose_block_copy(&r);
  }
}

TEST_F(BlockCopy, ARangeFromTheUpperLinesEndHasAnEmptyUpperHolder) {
  Set("{ab|cd}");
  Select(0, 1, 1, 0);
  ed_block_copy_t r;
  ASSERT_TRUE(ed_block_copy(*edit, &r));
  EXPECT_EQ(r.org_first, nullptr);
  EXPECT_EQ(r.copy_first, nullptr);
  EXPECT_EQ(r.copy_box->m_child, nullptr);
  EXPECT_EQ(ShowTree(r.copy_box_end), "c");
  ed_dispose_block_copy(&r);
}

// Nothing to copy: false, the kind as it was. An empty run (both ends at
// one place) holds nothing, not everything after it.
TEST_F(BlockCopy, NothingSelectedCopiesNothing) {
  struct Case {
    const char* name;
    const char* tree;
    std::function<void(BlockCopy&)> select;
  };
  const Case cases[] = {
      {"no selection", "ab", [](BlockCopy& t) { t.edit->ed_end_selection(); }},
      {"an empty box", "", [](BlockCopy& t) { t.edit->ed_select_all(); }},
      {"an empty run", "abcd", [](BlockCopy& t) { t.Select(0, 1, 0, 1); }},
      {"an edge outside its box", "ab",
       [](BlockCopy& t) {
         t.Select(0, 0, 0, 1);
         t.edit->m_Selection.end.node = eqtest::Char('z');
       }},
      {"a line and a box of another parent", "{ab|R(c)}",
       [](BlockCopy& t) {
         CEq* slot = NodeAt(Line(*t.edit, 1), 0)->m_child;
         while (slot != nullptr && slot->m_type != EQTYPE_BOX) slot = slot->m_next;
         t.edit->ed_select(Line(*t.edit, 0), nullptr, slot, nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(c.tree);
    c.select(*this);
    ed_block_copy_t r;
    r.kind = 77;
    EXPECT_FALSE(ed_block_copy(*edit, &r));
    EXPECT_EQ(r.kind, 77u);
    EXPECT_EQ(r.copy_box, nullptr);
    EXPECT_EQ(r.copy_first, nullptr);
    if (std::string(c.name) == "an edge outside its box") eq_dispose_all(edit->m_Selection.end.node);
  }
  EXPECT_FALSE(ed_block_copy(*edit, nullptr));
}

TEST_F(BlockCopy, TheExchangeNeedsASelection) {
  Set("abc");
  edit->ed_select_all();
  ed_block_copy_t r;
  ASSERT_TRUE(ed_block_copy(*edit, &r));
  edit->ed_set_size(edit->m_root, EQSIZE(1));
  const std::string changed = Shown() + Text();
  edit->ed_end_selection();
  EXPECT_FALSE(ed_block_exchange(*edit, &r));
  EXPECT_EQ(Shown() + Text(), changed);
  EXPECT_FALSE(ed_block_exchange(*edit, nullptr));
  ed_dispose_block_copy(&r);
}

// ---- A failed copy ----

// An allocation failure at each node in turn: false, nothing left behind
// (LeakSanitizer watches), the tree as it was.
TEST_F(BlockCopy, AFailedCopyFreesWhatItMade) {
  for (const Selecting& c : kMixedSelections) {
    SCOPED_TRACE(c.name);
    edit->SetContent(AccentsMatrixPhantom(), 1);
    c.select(*this);
    const std::string before = Text();
    const int failures = CopyUntilItSucceeds(before);
    EXPECT_GT(failures, 10);
  }
  // Across lines, the holders and line copies go too.
  Set("{a^b|cd|ef}");
  Select(0, 0, 2, 0);
  EXPECT_GT(CopyUntilItSucceeds(Text()), 5);
}

// ---- Node copies over every fixture ----

// The copy of every fixture shares no node with it, keeps every link and
// child array, refers to nothing of the original and writes the same text.
TEST_F(BlockCopy, EveryFixtureCopiesToTheSameText) {
  for (const eqtest::EquationFixture& f : eqtest::ReadEquationIndex()) {
    SCOPED_TRACE(f.file);
    ASSERT_TRUE(eqtest::LoadEquation(*edit, eqtest::ReadEquationFixture(f), false));
    CEq* original = edit->m_root;
    const std::string text = Text();
    CEq* copy = ed_copy_node(*edit, original);
    ASSERT_NE(copy, nullptr);
    const std::set<CEq*> mine = nodes_of(original);
    const std::set<CEq*> theirs = nodes_of(copy);
    EXPECT_EQ(mine.size(), theirs.size());
    for (CEq* n : theirs) {
      ASSERT_EQ(mine.count(n), 0u);
      ASSERT_TRUE(n->m_relayout_start == nullptr || theirs.count(n->m_relayout_start) != 0);
    }
    EXPECT_TRUE(eqtest::TreeLinksHold(copy, eqtest::kCheckArrays));
    EXPECT_TRUE(eqtest::TreeLinksHold(original, eqtest::kCheckArrays));
    edit->m_root = copy;
    EXPECT_EQ(eqtest::FirstDifference(text, Text()), "");
    edit->m_root = original;
    eq_dispose_all(copy);
  }
}

// ---- Exchange and replacement of single nodes ----

// The exchange takes the description exactly: an own size of 0 is a size
// too, and a name is not respelled.
TEST_F(BlockCopy, TheExchangeTakesTheCharacterDescriptionExactly) {
  CEq* a = eqtest::Char('a');
  CEq* b = eqtest::Char('b');
  a->m_char_info.m_size = 0;
  a->m_char_info.m_name = "times";
  b->m_char_info.m_size = 12;
  ed_exchange_info(a, b);
  EXPECT_EQ(a->m_char_info.m_size, 12.0f);
  EXPECT_EQ(b->m_char_info.m_size, 0.0f);
  EXPECT_EQ(eqtest::Str(b->m_char_info.m_name), "times");
  EXPECT_EQ(a->m_value, 'b');
  eq_dispose_all(a);
  eq_dispose_all(b);
}

// Two matrices exchange their rules' spans and bit 0 of their switches,
// never their rule nodes.
TEST_F(BlockCopy, MatricesExchangeSpansNotRuleNodes) {
  CEq* box = AccentsMatrixPhantom();
  CEq* a = box->m_child->m_next;
  CEq* b = ed_copy_node(*edit, a);
  ASSERT_NE(b, nullptr);
  CEqMatrixRecord& ma = *a->GetMatrixInfo();
  CEqMatrixRecord& mb = *b->GetMatrixInfo();
  mb.HRule(1)->first = 1;
  mb.m_equal_widths = 0xFF;
  ma.m_second_switch = 0x81;
  CEq* ruleA = ma.HRule(1)->rule();
  CEq* ruleB = mb.HRule(1)->rule();
  ASSERT_NE(ruleB, nullptr);
  ASSERT_NE(ruleA, ruleB);
  ed_exchange_info(a, b);
  EXPECT_EQ(ma.HRule(1)->first, 1);
  EXPECT_EQ(mb.HRule(1)->first, 0);
  EXPECT_EQ(ma.m_equal_widths, 1);
  EXPECT_EQ(mb.m_equal_widths, 0);
  EXPECT_EQ(mb.m_second_switch, 1);
  EXPECT_EQ(ma.HRule(1)->rule(), ruleA);
  eq_dispose_all(b);
  eq_dispose_all(box);
}

TEST_F(BlockCopy, SwapNodeTakesThePlace) {
  Set("abc");
  CEq* b = NodeAt(edit->m_root, 1);
  CEq* z = eqtest::Char('z');
  ASSERT_TRUE(ed_swap_node(*edit, b, z));
  EXPECT_EQ(Shown(), "azc");
  EXPECT_EQ(b->m_parent, nullptr);
  EXPECT_TRUE(eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays));
  eq_dispose_all(b);
  // The first child, and the root.
  CEq* y = eqtest::Char('y');
  CEq* a = edit->m_root->m_child;
  ASSERT_TRUE(ed_swap_node(*edit, a, y));
  EXPECT_EQ(edit->m_root->m_child, y);
  eq_dispose_all(a);
  CEq* root = edit->m_root;
  CEq* other = eqtest::Box({eqtest::Char('q')});
  ASSERT_TRUE(ed_swap_node(*edit, root, other));
  EXPECT_EQ(edit->m_root, other);
  eq_dispose_all(root);
  // Different types, or null: nothing.
  CEq* box = eqtest::Box();
  EXPECT_FALSE(ed_swap_node(*edit, edit->m_root->m_child, box));
  EXPECT_FALSE(ed_swap_node(*edit, nullptr, box));
  eq_dispose_all(box);
  EXPECT_EQ(Shown(), "q");
}

}  // namespace
}  // namespace edtest
