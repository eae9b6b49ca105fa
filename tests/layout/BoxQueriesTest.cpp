// Box queries, size-class maps, the spacing tables and the spacing rules
// that depend on them.
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace laytest;

class BoxQueries : public LayoutTest {};

// Both maps have fixed points: a user size stays the same under the script map, and the integral
// size stays the same under the symbol map. Elsewhere each script step goes one class smaller, so
// two steps from full size give the subsubscript class.
TEST_F(BoxQueries, SizeClassMaps) {
  EXPECT_EQ(CEqn::eq_size_script(CEqn::eq_size_script(EQSIZE_FULL)), EQSIZE_SUBSUBSCRIPT);
  EXPECT_EQ(CEqn::eq_size_script(EQSIZE_SUBSUBSCRIPT), EQSIZE_SUBSUBSUBSCRIPT);
  EXPECT_EQ(CEqn::eq_size_script(EQSIZE_INTEGRAL), EQSIZE_SUBINTEGRAL);
  EXPECT_EQ(CEqn::eq_size_script(EQSIZE_USER1), EQSIZE_USER1);
  EXPECT_EQ(CEqn::eq_size_symbol(EQSIZE_FULL), EQSIZE_SYMBOL);
  EXPECT_EQ(CEqn::eq_size_symbol(EQSIZE_SUBSUBSCRIPT), EQSIZE_SUBSYMBOL);
  EXPECT_EQ(CEqn::eq_size_symbol(EQSIZE_INTEGRAL), EQSIZE_INTEGRAL);
}

TEST_F(BoxQueries, FirstAndEndBoxFollowTheCursorMoveSetting) {
  CEq* num = Box({Var('a')});
  CEq* den = Box({Var('b')});
  // The third child is a plain variable node, so both queries have a sibling that is not a box and
  // must not return it.
  CEq* frac = Template(EQTEMP_VERTICAL_FRACTION, {num, den, Node(EQTYPE_VARIABLE)});
  doc_->SetContent(Box({frac}), 0);
  Settings().cursorMove = 1;
  // With the setting at 1 the order is reversed: the denominator comes first although it is the
  // second child. Both queries must follow the same setting, or first and end would name the same
  // box.
  EXPECT_EQ(Layout().eq_get_first_box(frac->m_child), den);
  EXPECT_EQ(Layout().eq_get_end_box(frac->m_child), num);
  Settings().cursorMove = 0;
  EXPECT_EQ(Layout().eq_get_first_box(frac->m_child), num);
  EXPECT_EQ(Layout().eq_get_end_box(frac->m_child), den);
}

TEST_F(BoxQueries, RowBoxWithoutABoxEndsTheSearch) {
  // This row box holds a letter directly and no box, which makes the search inside it come up
  // empty.
  CEq* row = With(Node(EQTYPE_ROWBOX), {Var('a')});
  CEq* later = Box({});
  doc_->SetContent(Box({Template(EQTEMP_EQUATION, {row, later})}), 0);
  // The search goes into the row box and stops there with null; it does not move on to the sibling
  // box. From the other end, the later box is met first and returned.
  EXPECT_EQ(Layout().eq_get_first_box(row), nullptr);
  EXPECT_EQ(Layout().eq_get_end_box(row), later);
}

TEST_F(BoxQueries, BeginEndNodeAndTemplate) {
  CEq* inner = Box({Var('a'), Var('b'), Var('c')});
  CEq* t = Template(EQTEMP_EQUATION, {inner});
  doc_->SetContent(Box({t}), 0);
  CEq* b = Child(inner, 1);
  EXPECT_EQ(Layout().eq_get_begin_node(b), Child(inner, 0));
  EXPECT_EQ(Layout().eq_get_end_node(b), Child(inner, 2));
  EXPECT_EQ(Layout().eq_get_template(b), t);
  EXPECT_EQ(Layout().eq_get_template(t), t);
  // The root is in no template, so the search upwards ends in null; a template given as the
  // argument is its own answer.
  EXPECT_EQ(Layout().eq_get_template(Root()), nullptr);
  EXPECT_EQ(Layout().eq_get_begin_node(nullptr), nullptr);
  // A run without parent: its ends by sibling links.
  CEq* x = Var('x');
  CEq* y = Var('y');
  x->m_next = y;
  y->m_prev = x;
  EXPECT_EQ(Layout().eq_get_begin_node(y), x);
  EXPECT_EQ(Layout().eq_get_end_node(x), y);
  // These two nodes were never put into the document, so the test frees them itself.
  delete x;
  delete y;
}

TEST_F(BoxQueries, BottomBaselineOfASizeClass) {
  CEq* script = Box({Var('i')});
  script->m_size = EQSIZE_SUBSCRIPT;
  CEq* t = Template(EQTEMP_EQUATION, {script});
  Row({Var('x'), t});
  // Each top is relative to the parent, so the baseline in the root's coordinates is the sum of
  // the template's top, the box's top and the box's own baseline.
  const SInt32 expected = t->m_bounds.top + script->m_bounds.top + script->m_baseline;
  EXPECT_EQ(Layout().eq_get_bottom_baseline(Root()->m_child, EQSIZE_SUBSCRIPT), expected);
  // Zero is the answer both for a size class that does not occur in the run and for a null start.
  EXPECT_EQ(Layout().eq_get_bottom_baseline(Root()->m_child, EQSIZE_SUBSUBSCRIPT), 0);
  EXPECT_EQ(Layout().eq_get_bottom_baseline(nullptr, EQSIZE_FULL), 0);
}

TEST_F(BoxQueries, LineSizeOfFractions) {
  CEq* script_slot = Box({});
  script_slot->m_size = EQSIZE_SUBSCRIPT;
  CEq* plain = Template(EQTEMP_SQRT, {Box({})});
  CEq* script_frac = Template(EQTEMP_SCRIPT_VERTICAL_FRACTION, {Box({}), Box({})});
  CEq* small = Template(EQTEMP_SQRT, {script_slot});
  CEq* in_frac = Template(EQTEMP_SQRT, {Box({})});
  // The square root sits in a full fraction's numerator. Its own slot has no script size, so only
  // the enclosing fraction can make its line the thinner one.
  CEq* outer = Template(EQTEMP_VERTICAL_FRACTION, {Box({in_frac}), Box({})});
  doc_->SetContent(Box({plain, script_frac, small, outer}), 0);
  EXPECT_EQ(Layout().eq_size_line(plain), Sp::kFractionLineThickness);
  EXPECT_EQ(Layout().eq_size_line(script_frac), Sp::kNestedFractionLineThickness);
  EXPECT_EQ(Layout().eq_size_line(small), Sp::kNestedFractionLineThickness);
  EXPECT_EQ(Layout().eq_size_line(in_frac), Sp::kNestedFractionLineThickness);
  EXPECT_EQ(Layout().eq_size_line(nullptr), Sp::kFractionLineThickness);
}

TEST_F(BoxQueries, SizeClassesPastSevenHaveNoPerSizeSwitch) {
  // The byte after the last switch holds the option bits; a row of size
  // class 8 must not read it as its switch.
  doc_->m_gap[131] = 1;
  CEq* row = Box({Var('x'), Char('='), Var('y')});
  // The loop starts at the row itself, steps down to its first child and then follows the
  // siblings, so the row and its content share one size class.
  for (CEq* c = row; c != nullptr; c = c == row ? row->m_child : c->m_next) c->m_size = EQSIZE_INTEGRAL;
  doc_->SetContent(row, 1);
  // The distance between the left edges exceeds the width of the first letter only if a gap was
  // kept before the equals sign.
  EXPECT_GT(Child(Root(), 1)->m_bounds.left - Child(Root(), 0)->m_bounds.left,
            Child(Root(), 0)->m_bounds.right - Child(Root(), 0)->m_bounds.left);
}

TEST_F(BoxQueries, ScriptWeightTables) {
  EXPECT_EQ(CEqnLayout::m_SuperScriptWeightTbl['f'][2], 0.75f);
  EXPECT_EQ(CEqnLayout::m_SuperScriptWeightTbl['L'][4], 1.0f);
  EXPECT_EQ(CEqnLayout::m_SubScriptWeightTbl['V'][7], 1.25f);
  EXPECT_EQ(CEqnLayout::m_SubScriptWeightTbl['Z'][6], 0.0f);
  EXPECT_EQ(CEqnLayout::m_SubScriptWeightTbl['a'][6], 0.5f);
  EXPECT_FLOAT_EQ(Layout().fix_get_script_weight(6, 1.0f), 0.5f);
}

TEST_F(BoxQueries, NudgedNodesAreRegistered) {
  CEq* a = Var('a');
  // A horizontal offset alone is enough to put a node on the list; the second letter keeps its
  // default and stays off it.
  a->m_nudge = HPoint{32, 0};
  CEq* b = Var('b');
  doc_->SetContent(Box({a, b}), 0);
  EXPECT_TRUE(doc_->m_nudge_list.Contains(a));
  EXPECT_FALSE(doc_->m_nudge_list.Contains(b));
}

}  // namespace
