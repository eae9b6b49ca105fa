// The editor's state: a new editor, new content, the indexes, the
// attributes at the caret and of a selection, the caret rectangle.
#include "tests/editor/EditorTest.h"
#include "tests/support/EditorSelection.h"

namespace edtest {
namespace {

using EditorState = EditorTest;

TEST_F(EditorState, ANewEditorHasItsCaretAtTheStartOfTheEmptyRoot) {
  EXPECT_EQ(edit->m_Caret.box, edit->m_root);
  EXPECT_EQ(edit->m_Caret.node, nullptr);
  EXPECT_EQ(edit->m_Caret.nodeIndex, -1);
  EXPECT_EQ(edit->m_Selection.active, 0);
  EXPECT_EQ(edit->m_ActionMgr.m_Limit, 10u);
  EXPECT_EQ(edit->m_ActionMgr.m_UndoCount, 0u);
  EXPECT_NE(edit->m_OnScreen.blockRgn, nullptr);
}

TEST_F(EditorState, NewContentPutsTheCaretOnTheFirstLine) {
  for (const char c : std::string("ab")) TypeChar::Run(*edit, UInt8(c));
  // Makes sure there is a history to lose; otherwise the zero counts below would prove nothing.
  ASSERT_EQ(Undos(), 1u);
  // Two lines of a multibox as the root.
  CEq* first = eqtest::Box({eqtest::Char('x')});
  CEq* multibox = eq_make_multibox(first);
  eq_set_insert_next(first, eqtest::Box({eqtest::Char('y')}));
  ASSERT_EQ(edit->SetContent(multibox, 1), 1);
  // The root is now a multibox, which holds lines and not characters, so the caret goes into its
  // first line. When the root is a box, as after the Open below, the caret goes into the root
  // itself.
  EXPECT_EQ(edit->m_Caret.box, first);
  EXPECT_EQ(edit->m_Caret.node, nullptr);
  HRect bounds, frame;
  edit->eq_get_frame_nudge(first, bounds, frame);
  EXPECT_EQ(edit->m_Caret.bounds, bounds);
  EXPECT_EQ(edit->m_Caret.offset, 0);
  EXPECT_EQ(Undos(), 0u);  // the history went with the old tree
  EXPECT_EQ(Redos(), 0u);

  Open("equation-euler-identity.kvf");
  EXPECT_EQ(edit->m_Caret.box, edit->m_root);

  CEq* const root = edit->m_root;
  // Null content is refused with 0, and the tree in place stays.
  EXPECT_EQ(edit->SetContent(nullptr, 1), 0);
  EXPECT_EQ(edit->m_root, root);
}

TEST_F(EditorState, NodeIndexes) {
  Open("equation-euler-identity.kvf");
  CEq* root = edit->m_root;
  CEq* first = root->m_child;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->m_next, nullptr);
  EXPECT_EQ(CEqEdit::ed_get_node_index(root, first), 0);
  EXPECT_EQ(CEqEdit::ed_get_node_index(root, first->m_next), 1);
  EXPECT_EQ(CEqEdit::ed_get_node_index(root, nullptr), -1);
  EXPECT_EQ(CEqEdit::ed_get_node_index(nullptr, first), -1);
  CEq* other = nullptr;  // a node of another box
  // Takes the first child found inside one of the root's own nodes. It lies in the tree but not
  // directly under root, so its index there must be -1, the same answer as for a null node or a
  // null box.
  for (CEq* n = first; n != nullptr && other == nullptr; n = n->m_next)
    if (n->m_child != nullptr) other = n->m_child;
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(CEqEdit::ed_get_node_index(root, other), -1);

  edit->m_Caret.node = first->m_next;
  edit->ed_set_current_index();
  EXPECT_EQ(edit->m_Caret.nodeIndex, 1);
  // The indexes go in as -1, so the values checked below can only come from ed_set_current_index.
  eqtest::SetSelection(*edit, {1, nullptr, root, root, first, first->m_next, -1, -1, -1, -1});
  edit->ed_set_current_index();
  EXPECT_EQ(edit->m_Selection.start.boxIndex, 0);  // the root has no parent
  EXPECT_EQ(edit->m_Selection.start.nodeIndex, 0);
  EXPECT_EQ(edit->m_Selection.end.nodeIndex, 1);
}

// The rectangle is first computed without a selection, to have values to compare with. Then the
// caret node moves on under a selection, and neither of the two position calls may touch bounds or
// offset. The last check ties the offset to its source: one less than the right edge of the node
// before the caret.
TEST_F(EditorState, WithASelectionTheCaretRectangleStays) {
  Open("equation-euler-identity.kvf");
  edit->m_Caret.node = edit->m_root->m_child;
  edit->ed_set_caret_pos();
  const HRect bounds = edit->m_Caret.bounds;
  const SInt32 offset = edit->m_Caret.offset;
  edit->ed_select_all();
  edit->m_Caret.node = edit->m_root->m_child->m_next;
  edit->ed_set_caret_pos();
  edit->ed_set_ref_caret_pos();
  EXPECT_EQ(edit->m_Caret.bounds, bounds);
  EXPECT_EQ(edit->m_Caret.offset, offset);
  EXPECT_EQ(offset, edit->m_root->m_child->m_bounds.right - 1);
}

// The stale flag guards a cache: a call with the flag set reads the node before the caret and
// clears the flag, and a call without it keeps the old values even though the node has changed.
TEST_F(EditorState, AttributesAtTheCaretAreComputedOnlyWhenStale) {
  Open("character-runs.kvf");
  CEq* node = edit->m_Caret.box->m_child;
  ASSERT_NE(node, nullptr);
  edit->m_Caret.node = node;
  edit->m_Status |= CEqEdit::kStatusStyleStale;
  edit->ed_set_current_style();
  EXPECT_EQ(edit->m_Style.style, node->m_style);
  EXPECT_EQ(edit->m_Style.size, node->m_size);
  EXPECT_EQ(edit->m_Style.uniformMask, UInt32(EqCurrentStyle::kUniformAtCaret));
  EXPECT_EQ(edit->m_Style.alignH, EqCurrentStyle::kNoAlignH);
  EXPECT_EQ(edit->m_Status & CEqEdit::kStatusStyleStale, 0);

  const EQSTYLE before = node->m_style;
  // Picks whichever of the two styles the node does not have, so the change is real whatever the
  // file contains.
  node->m_style = EQSTYLE(before == EQSTYLE_MATH ? EQSTYLE_VARIABLE : EQSTYLE_MATH);
  edit->ed_set_current_style();
  EXPECT_EQ(edit->m_Style.style, before);  // not stale: not computed again
  edit->m_Status |= CEqEdit::kStatusStyleStale;
  edit->ed_set_current_style();
  EXPECT_EQ(edit->m_Style.style, node->m_style);
}

// With a selection the stale flag does not decide: the second call sees the new style of b, and
// the flag is still set after the first. Code that changes attributes of selected nodes therefore
// needs no flag for them to be noticed.
TEST_F(EditorState, TheAttributesOfASelectionAreComputedOnEveryCall) {
  edit->m_Caret.node = nullptr;
  for (const char c : std::string("ab")) TypeChar::RunKept(*edit, UInt8(c));
  CEq* a = edit->m_root->m_child;
  CEq* b = a->m_next;
  // Both nodes are made equal first, so that the uniform bits for style and colour have to be set
  // whatever typing gave them.
  b->m_style = a->m_style;
  b->m_color = a->m_color = 0;
  edit->ed_select_all();
  edit->m_Status |= CEqEdit::kStatusStyleStale;
  edit->ed_set_current_style();
  EXPECT_EQ(edit->m_Style.uniformMask & EqCurrentStyle::kUniformStyle, UInt32(EqCurrentStyle::kUniformStyle));
  EXPECT_EQ(edit->m_Style.uniformMask & EqCurrentStyle::kUniformColor, UInt32(EqCurrentStyle::kUniformColor));
  EXPECT_EQ(edit->m_Style.style, a->m_style);
  EXPECT_NE(edit->m_Status & CEqEdit::kStatusStyleStale, 0);  // stays stale while selected

  b->m_style = EQSTYLE(a->m_style == EQSTYLE_MATH ? EQSTYLE_VARIABLE : EQSTYLE_MATH);
  edit->ed_set_current_style();
  EXPECT_EQ(edit->m_Style.uniformMask & EqCurrentStyle::kUniformStyle, 0u);
  // With mixed styles the value reads EQSTYLE_MATH, so the value alone does not tell whether the
  // style is shared; the uniform bit does. The bits are independent: size stays uniform while
  // style does not.
  EXPECT_EQ(edit->m_Style.style, EQSTYLE_MATH);
  EXPECT_EQ(edit->m_Style.uniformMask & EqCurrentStyle::kUniformSize, UInt32(EqCurrentStyle::kUniformSize));
}

}  // namespace
}  // namespace edtest
