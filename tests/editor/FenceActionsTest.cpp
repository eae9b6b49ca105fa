// The fence changes: each is done, undone and redone with the document's
// KVF text byte for byte the same in each state, the very nodes taken out
// linked back, and the nudge list naming only nodes that stand in the tree.
#include <functional>
#include <string>

#include "editor/templates/CAction_Fences.h"
#include "editor/templates/CAction_TemplateForms.h"
#include "model/EqTree.h"
#include "tests/editor/EditorTest.h"

namespace edtest {
namespace {

constexpr const char* kFixture = "equation-aligned-derivation.kvf";
constexpr const char* kBox = "\\B[,,,,,,,,,1,]";

// Content written short: "B{" is a plain box.
std::string boxes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "B{") == 0 && (i == 0 || text[i - 1] != '\\')) {
      out += kBox;
      out += '{';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

CEq* find_node(CEq* node, const std::function<bool(const CEq&)>& pred) {
  for (; node != nullptr; node = node->m_next) {
    if (pred(*node)) return node;
    if (CEq* found = find_node(node->m_child, pred)) return found;
  }
  return nullptr;
}

// Reached from the root down (a node taken out keeps its parent link).
bool in_tree(const CEq* root, const CEq* node) {
  for (const CEq* c = root; c != nullptr; c = c->m_next)
    if (c == node || in_tree(c->m_child, node)) return true;
  return false;
}

class FenceActions : public EditorTest {
 protected:
  // The content, laid out, with the caret after the first character c (or,
  // with after_template, right after the first template).
  void Load(const std::string& content, char c, bool after_template = false) {
    std::string text = eqtest::ReadEquationFixture({kFixture, ""});
    text = text.substr(0, text.find("\\CONTENT")) + "\\CONTENT{" + boxes(content) + "}";
    ASSERT_TRUE(eqtest::LoadEquation(*edit, text, true));
    if (after_template) {
      CEq* temp = Find([](const CEq& n) { return n.m_type == EQTYPE_TEMPLATE; });
      edit->ed_place_caret(temp->m_parent, temp);
    } else {
      CEq* node = Find([c](const CEq& n) { return n.m_type == EQTYPE_CHAR && n.m_value == c; });
      ASSERT_NE(node, nullptr) << c;
      edit->ed_place_caret(node->m_parent, node);
    }
    edit->eq_register_all_nudge(edit->m_root);
    Settle();
  }
  CEq* Find(const std::function<bool(const CEq&)>& pred) { return find_node(edit->m_root, pred); }
  CEq* Char(char c) {
    return Find([c](const CEq& n) { return n.m_type == EQTYPE_CHAR && n.m_value == c; });
  }
  // The tree's links hold and the nudge list names only its nodes.
  void ExpectSound(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays));
    edit->m_nudge_list.ForEach([&](CEq* n) { EXPECT_TRUE(in_tree(edit->m_root, n)); });
  }
  // Runs the change, then Undo and Redo twice; the text after each step.
  void RoundTrip(const std::function<UInt8(CEqEdit&)>& run, const std::string& shows) {
    const std::string before = Text();
    ASSERT_EQ(run(*edit), 1);
    Settle();
    const std::string after = Text();
    EXPECT_NE(after.find(shows), std::string::npos) << after.substr(after.find("\\CONTENT"));
    ExpectSound("done");
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
      EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
      ExpectSound("undone");
      ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
      EXPECT_EQ(eqtest::FirstDifference(after, Text()), "");
      ExpectSound("redone");
    }
  }
};

EQVARIABLE kind(int k) { return EQVARIABLE(k); }

// ---- Every change, done, undone and redone ----

TEST_F(FenceActions, EachChangeIsUndoneAndRedoneByteForByte) {
  struct Case {
    const char* name;
    const char* content;
    char caret;
    std::function<UInt8(CEqEdit&)> run;
    const char* shows;  // a piece of the changed text
  };
  const Case cases[] = {
      {"parentheses to brackets", "B{\\T(0,1){B{\\C(x)}\\V(3)\\V(4)}}", 'x',
       [](CEqEdit& e) { return e.EChange_Fence_Type(kind(5), kind(6)); }, "\\V(5)\\V(6)"},
      {"both sides to the left one", "B{\\T(0,1){B{\\C(x)}\\V(3)\\V(4)}}", 'x',
       [](CEqEdit& e) { return e.EChange_Fence_Type(kind(7), kind(-1)); }, "\\T(1,1){"},
      {"both sides to the right one", "B{\\T(0,1){B{\\C(x)}\\V(3)\\V(4)}}", 'x',
       [](CEqEdit& e) { return e.EChange_Fence_Type(kind(-1), kind(10)); }, "\\T(2,1){"},
      {"a left-only fence to both sides", "B{\\T(1,1){B{\\C(x)}\\V(5)}\\C(y)}", 'x',
       [](CEqEdit& e) { return e.EChange_Fence_Type(kind(3), kind(4)); }, "\\V(3)\\V(4)"},
      {"no fences: the content in its place", "B{\\C(a)\\T(0,1){B{\\C(x)\\S(378)\\C(1)}\\V(3)\\V(4)}\\C(y)}", 'x',
       [](CEqEdit& e) { return e.EChange_Fence_Type(kind(-1), kind(-1)); }, "{\\C(ax)\\S(378)\\C(1)\\C(y)}"},
      {"a labelled brace unlabelled", "B{\\T(3){B{\\C(a)}B{\\C(n)}\\V(15)}}", 'a',
       [](CEqEdit& e) { return e.EChange_Horizontal_Fence(kind(15), kind(-1), false); }, "\\T(46"},
      {"an over brace labelled below", "B{\\T(46){B{\\C(a)}\\V(15)}}", 'a',
       [](CEqEdit& e) { return e.EChange_Horizontal_Fence(kind(-1), kind(16), true); }, "\\T(4"},
      {"top and bottom: the top wins", "B{\\T(45){B{\\C(a)}\\V(20)}}", 'a',
       [](CEqEdit& e) { return e.EChange_Horizontal_Fence(kind(17), kind(18), false); }, "\\V(17)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(k.content, k.caret);
    RoundTrip(k.run, k.shows);
  }
}

// ---- Nodes kept across Undo and Redo ----

TEST_F(FenceActions, RemovedFenceComesBackWithItsVeryContent) {
  Load("B{\\T(0,1){B{\\C(x)\\S(378)\\C(1)}\\V(3)\\V(4)}}", 'x');
  CEq* x = Char('x');
  CEq* fence = x->m_parent->m_parent;
  x->m_nudge = HPoint{32, 64};  // the nudge list must follow the live nodes
  edit->eq_register_all_nudge(edit->m_root);
  ASSERT_EQ(edit->EChange_Fence_Type(kind(-1), kind(-1)), 1);
  EXPECT_FALSE(in_tree(edit->m_root, x));
  EXPECT_EQ(Find([](const CEq& n) { return n.m_type == EQTYPE_TEMPLATE; }), nullptr);
  // The fence ended its box: the caret stands before the spliced content.
  EXPECT_EQ(edit->m_Caret.box, edit->m_root);
  EXPECT_EQ(edit->m_Caret.node, nullptr);
  CEq* copy = Char('x');
  EXPECT_TRUE(edit->m_nudge_list.Contains(copy));
  EXPECT_FALSE(edit->m_nudge_list.Contains(x));

  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(Char('x'), x);
  EXPECT_EQ(x->m_parent->m_parent, fence);
  EXPECT_EQ(edit->m_Caret.node, x);
  EXPECT_TRUE(edit->m_nudge_list.Contains(x));
  ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
  EXPECT_EQ(Char('x'), copy);
  EXPECT_TRUE(eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays));
}

TEST_F(FenceActions, RemovalPutsTheCaretAfterTheContentWhenSomethingFollows) {
  Load("B{\\T(0,1){B{\\C(x)\\S(378)\\C(1)}\\V(3)\\V(4)}\\C(y)}", 'y', true);
  ASSERT_EQ(edit->EChange_Fence_Type(kind(-1), kind(-1)), 1);
  ASSERT_NE(edit->m_Caret.node, nullptr);
  EXPECT_EQ(edit->m_Caret.node->m_value, '1');
  EXPECT_EQ(edit->m_Caret.node->m_next, Char('y'));
}

TEST_F(FenceActions, SymbolsTakenOutAreTheOnesPutBack) {
  Load("B{\\T(1,1){B{\\C(x)}\\V(5)}}", 'x');
  CEq* left = Find([](const CEq& n) { return n.m_type == EQTYPE_VARIABLE; });
  left->m_size = EQSIZE(3);
  left->m_color = NewColour();
  ASSERT_EQ(edit->EChange_Fence_Type(kind(3), kind(4)), 1);
  CEq* right = left->m_next;
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->m_subtype, 4);
  EXPECT_EQ(right->m_size, left->m_size);
  EXPECT_EQ(right->m_color, left->m_color);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(left->m_next, nullptr);
  ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
  EXPECT_EQ(left->m_next, right);

  Load("B{\\T(3){B{\\C(a)}B{\\C(n)}\\V(15)}}", 'a');
  CEq* label = Char('n')->m_parent;
  ASSERT_EQ(edit->EChange_Horizontal_Fence(kind(15), kind(-1), false), 1);
  EXPECT_FALSE(in_tree(edit->m_root, label));
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(Char('n')->m_parent, label);
}

// A label that goes takes no caret with it: one that stood in the label
// moves to the end of the content, and comes back into the label on Undo.
TEST_F(FenceActions, CaretInADroppedLabelMovesToTheContent) {
  Load("B{\\T(3){B{\\C(a)\\C(b)}B{\\C(n)}\\V(15)}}", 'n');
  CEq* label = Char('n')->m_parent;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(round == 0 ? edit->EChange_Horizontal_Fence(kind(15), kind(-1), false) : edit->m_ActionMgr.Redo(), 1);
    EXPECT_EQ(edit->m_Caret.box, Char('a')->m_parent);
    EXPECT_EQ(edit->m_Caret.node, Char('b'));
    EXPECT_EQ(edit->m_Selection.active, 0);
    ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
    EXPECT_EQ(edit->m_Caret.box, label);
    EXPECT_EQ(edit->m_Caret.node, Char('n'));
  }
  // A selection inside the label ends the same way.
  edit->ed_select(label, nullptr, label, Char('n'));
  ASSERT_EQ(edit->EChange_Horizontal_Fence(kind(15), kind(-1), false), 1);
  EXPECT_TRUE(in_tree(edit->m_root, edit->m_Caret.box));
  EXPECT_EQ(edit->m_Selection.start.box, nullptr);
}

// ---- A part selected by itself ----

// A click on a fence symbol or a frame selects that part alone: the caret
// node is the part, a child of the template, not of the caret's box. The
// commands that change the template at the caret must end such a selection
// with the caret after the template, and a refused one must leave it be.
TEST_F(FenceActions, APartSelectedAloneLeavesTheCaretInTheTree) {
  struct Case {
    const char* name;
    const char* content;
    std::function<UInt8(CEqEdit&)> run;
    bool changes;
  };
  const Case cases[] = {
      {"side fence changed", "B{\\C(a)\\T(0,1){B{\\C(x)}\\V(3)\\V(4)}}",
       [](CEqEdit& e) { return e.EChange_Fence_Type(kind(5), kind(6)); }, true},
      {"side fence removed", "B{\\C(a)\\T(0,1){B{\\C(x)}\\V(3)\\V(4)}}",
       [](CEqEdit& e) { return e.EChange_Fence_Type(kind(-1), kind(-1)); }, true},
      {"no horizontal fence there", "B{\\C(a)\\T(0,1){B{\\C(x)}\\V(3)\\V(4)}}",
       [](CEqEdit& e) { return e.EChange_Horizontal_Fence(kind(15), kind(-1), false); }, false},
      {"horizontal fence labelled", "B{\\C(a)\\T(46){B{\\C(x)}\\V(15)}}",
       [](CEqEdit& e) { return e.EChange_Horizontal_Fence(kind(15), kind(-1), true); }, true},
      {"no side fence there", "B{\\C(a)\\T(46){B{\\C(x)}\\V(15)}}",
       [](CEqEdit& e) { return e.EChange_Fence_Type(kind(3), kind(4)); }, false},
      {"frame changed", "B{\\C(a)\\T(57){B{\\C(x)}\\V(38,0)}}",
       [](CEqEdit& e) { return e.EChange_Frame_Type(BOX_STYLE(7), BOX_LINE_STYLE(5)); }, true},
      {"limits moved", "B{\\C(a)\\T(25){B{\\S(86)}B{\\C(x)}}}", [](CEqEdit& e) { return e.ELimit_Position(); },
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(k.content, 'a');
    CEq* temp = Find([](const CEq& n) { return n.m_type == EQTYPE_TEMPLATE; });
    CEq* part = temp->m_child->m_next;
    edit->ed_select(temp->m_parent, part, temp->m_parent, part);
    edit->m_Caret.node = part;
    ASSERT_TRUE(edit->ed_is_single_part_selected());
    const std::string before = Text();
    ASSERT_EQ(k.run(*edit), k.changes ? 1 : 0);
    if (!k.changes) {
      EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
      EXPECT_TRUE(edit->ed_is_single_part_selected());
      EXPECT_EQ(edit->m_Caret.node, part);
      continue;
    }
    // The caret node is a child of the caret's box, or a part still
    // selected by itself.
    const auto caret_in_its_box = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_TRUE(in_tree(edit->m_root, edit->m_Caret.box));
      const CEq* owner = edit->ed_is_single_part_selected() ? edit->m_Caret.node->m_parent : edit->m_Caret.node;
      if (owner != nullptr) EXPECT_EQ(owner->m_parent, edit->m_Caret.box);
    };
    caret_in_its_box("done");
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
      caret_in_its_box("undone");
      EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
      ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
      caret_in_its_box("redone");
    }
  }
}

// ---- Refusals ----

TEST_F(FenceActions, RefusalsChangeNothingAndLeaveNoStep) {
  struct Case {
    const char* name;
    const char* content;
    std::function<void()> prepare;
    std::function<UInt8(CEqEdit&)> run;
  };
  const Case cases[] = {
      {"no side fence at the caret", "B{\\T(46){B{\\C(x)}\\V(15)}}", nullptr,
       [](CEqEdit& e) { return e.EChange_Fence_Type(kind(3), kind(4)); }},
      {"no horizontal fence at the caret", "B{\\T(0,1){B{\\C(x)}\\V(3)\\V(4)}}", nullptr,
       [](CEqEdit& e) { return e.EChange_Horizontal_Fence(kind(15), kind(-1), true); }},
      {"no kind on either side", "B{\\T(46){B{\\C(x)}\\V(15)}}", nullptr,
       [](CEqEdit& e) { return e.EChange_Horizontal_Fence(kind(-1), kind(-1), true); }},
      // Without memory for the copy of its content the fence stays.
      {"no memory for the content's copy", "B{\\T(0,1){B{\\C(x)}\\V(3)\\V(4)}}",
       [] { eq_test_fail_node_allocation(1); }, [](CEqEdit& e) { return e.EChange_Fence_Type(kind(-1), kind(-1)); }},
      {"no memory for a right symbol", "B{\\T(1,1){B{\\C(x)}\\V(5)}}", [] { eq_test_fail_node_allocation(1); },
       [](CEqEdit& e) { return e.EChange_Fence_Type(kind(3), kind(4)); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(k.content, 'x');
    const std::string before = Text();
    if (k.prepare) k.prepare();
    EXPECT_EQ(k.run(*edit), 0);
    eq_test_fail_node_allocation(0);
    EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
    EXPECT_EQ(Undos(), 0u);
  }
}

}  // namespace
}  // namespace edtest
