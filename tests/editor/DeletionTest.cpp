// Delete, Backspace and Block delete over small equations: what each
// removes, what Undo and Redo give back, that Undo links back the very
// nodes that went, and the removal that keeps nothing.
#include <vector>

#include "editor/typing/CAction_Delete.h"
#include "model/EqBuilders.h"
#include "tests/editor/EditingTest.h"

namespace edtest {
namespace {

class Deletion : public EditingTest {};

struct Place {
  int line, node;  // node -1: the line's start
};
struct Selection {
  bool active;
  Place start, end;
};
constexpr Selection kNone{false, {0, 0}, {0, 0}};

struct DeleteCase {
  const char* name;
  const char* start;
  Place caret;
  Selection selection;
  const char* keys;
  const char* after;
  const char* undone;  // after one Undo
  const char* redone;  // after Redo
};

// The undone column shows how keys group into steps. In "a^^b" the two Backspaces take one accent
// each, and one Undo gives "a^b", so they are two steps. In "xya^" the first two Deletes take x
// and y as one run, the third takes the accent, and one Undo brings back just that accent.
const DeleteCase kDeleteCases[] = {
    {"Delete three times is one step", "abcd", {0, -1}, kNone, "DDD", "d", "abcd", "d"},
    {"Backspace three times is one step", "abcd", {0, 3}, kNone, "BBB", "a", "abcd", "a"},
    {"Delete joins two of three lines", "{ab|cd|ef}", {0, 1}, kNone, "D", "{abcd|ef}", "{ab|cd|ef}", "{abcd|ef}"},
    {"Delete joins two of two lines into one box", "{ab|cd}", {0, 1}, kNone, "D", "abcd", "{ab|cd}", "abcd"},
    {"Backspace joins the second line of two", "{ab|cd}", {1, -1}, kNone, "B", "abcd", "{ab|cd}", "abcd"},
    {"Backspace joins the third line of three", "{ab|cd|ef}", {2, -1}, kNone, "B", "{ab|cdef}", "{ab|cd|ef}",
     "{ab|cdef}"},
    {"nothing after the last line", "{ab|cd}", {1, 1}, kNone, "D", "{ab|cd}", "{ab|cd}", "{ab|cd}"},
    {"accents go one by one", "a^^b", {0, 0}, kNone, "BB", "ab", "a^b", "ab"},
    {"Delete of an accent after a run is a step of its own", "xya^", {0, -1}, kNone, "DDD", "a", "a^", "a"},
    {"Backspace releases an accent template", "A(ab)c", {0, 0}, kNone, "B", "abc", "A(ab)c", "abc"},
    {"an empty accent template is selected, then removed", "xA()", {0, 1}, kNone, "BB", "x", "xA()", "x"},
    {"Delete selects a template, then removes it", "R(a)b", {0, -1}, kNone, "DD", "b", "R(a)b", "b"},
    {"a run selected", "abcd", {0, -1}, {true, {0, 0}, {0, 2}}, "X", "ad", "abcd", "ad"},
    {"a run selected backwards", "abcd", {0, -1}, {true, {0, 2}, {0, 0}}, "X", "ad", "abcd", "ad"},
    {"select all", "abc", {0, -1}, {true, {0, -1}, {0, -1}}, "X", "", "abc", ""},
    {"across two lines: the upper takes the place", "{abc|def}", {0, -1}, {true, {0, 0}, {1, 1}}, "X", "af",
     "{abc|def}", "af"},
    {"across lines 1 to 3 of four", "{ab|cd|ef|gh}", {0, -1}, {true, {0, 0}, {2, 0}}, "X", "{af|gh}",
     "{ab|cd|ef|gh}", "{af|gh}"},
    {"from a line's end into the next: only its head", "{ab|cd}", {0, -1}, {true, {0, 1}, {1, 0}}, "X",
     "{ab|d}", "{ab|cd}", "{ab|d}"},
    {"from a line's middle to the next line's start: only its tail", "{ab|cd}", {0, -1},
     {true, {0, 0}, {1, -1}}, "X", "{a|cd}", "{ab|cd}", "{a|cd}"},
    {"a line break alone joins the lines", "{ab|cd}", {0, -1}, {true, {0, 1}, {1, -1}}, "X", "abcd", "{ab|cd}",
     "abcd"},
    {"a line break alone, selected upwards", "{ab|cd|ef}", {0, -1}, {true, {2, -1}, {1, 1}}, "X", "{ab|cdef}",
     "{ab|cd|ef}", "{ab|cdef}"},
    {"Delete over a selection", "abcd", {0, -1}, {true, {0, 0}, {0, 2}}, "D", "ad", "abcd", "ad"},
};

TEST_F(Deletion, KeysAndTheirUndo) {
  for (const DeleteCase& c : kDeleteCases) {
    SCOPED_TRACE(c.name);
    // New content drops the history of the case before, so the undo loop below ends at this case's
    // own start.
    Set(c.start, c.caret.line, c.caret.node);
    if (c.selection.active) Select(c.selection.start.line, c.selection.start.node, c.selection.end.line, c.selection.end.node);
    const std::string before = Text();
    Keys(c.keys);
    EXPECT_EQ(Shown(), c.after);
    Keys("U");
    EXPECT_EQ(Shown(), c.undone);
    Keys("Y");
    EXPECT_EQ(Shown(), c.redone);
    // Undoing everything gives the very text it started from.
    while (edit->m_ActionMgr.Undo() != 0) Settle();
    EXPECT_EQ(Text(), before);
  }
}

// One end of the selection is the multibox itself, the other its first line, in both orders. Block
// delete leaves an empty box as root, and Undo must put back the same multibox object, which the
// pointer comparison proves and the text could not.
TEST_F(Deletion, AWholeMultiboxByEitherEnd) {
  for (const bool byEnd : {false, true}) {
    Set("{ab|cd}");
    CEq* lines = edit->m_root;
    CEq* box = Line(*edit, 0);
    edit->ed_select(byEnd ? box : lines, nullptr, byEnd ? lines : box, nullptr);
    Keys("X");
    EXPECT_EQ(Shown(), "") << byEnd;
    EXPECT_EQ(edit->m_root->m_type, EQTYPE_BOX);
    Keys("U");
    EXPECT_EQ(edit->m_root, lines);
    EXPECT_EQ(Shown(), "{ab|cd}");
  }
}

// The lines sit in a template's slot here. The box made by joining them has to take the multibox's
// place as first child and link on to the node after it, sign; Undo has to restore both links.
TEST_F(Deletion, TheFractionKeepsItsPartsWhenItsLinesJoin) {
  Set("xR({ab|cd})");
  CEq* root = NodeAt(edit->m_root, 1);
  CEq* lines = root->m_child;
  CEq* sign = lines->m_next;
  // The caret is set by hand because Line reaches only lines of the root. With no node it stands
  // at the start of the second inner line, where Backspace joins the two.
  edit->m_Caret.box = lines->m_child->m_next;
  edit->m_Caret.node = nullptr;
  Keys("B");
  EXPECT_EQ(Shown(), "xR(abcd)");
  EXPECT_EQ(root->m_child->m_type, EQTYPE_BOX);
  EXPECT_EQ(root->m_child->m_next, sign);
  Keys("U");
  EXPECT_EQ(Shown(), "xR({ab|cd})");
  EXPECT_EQ(root->m_child, lines);
  EXPECT_EQ(lines->m_next, sign);
  Keys("Y");
  EXPECT_EQ(Shown(), "xR(abcd)");
}

// The nodes of a line, in order.
std::vector<CEq*> ChildrenOf(CEq* box) {
  std::vector<CEq*> nodes;
  for (CEq* n = box->m_child; n != nullptr; n = n->m_next) nodes.push_back(n);
  return nodes;
}

// Compares node addresses, not text: an Undo that rebuilt equal nodes would show "abcd" and still
// fail. Redo has to leave the same survivors too, for example a and d after the block delete.
TEST_F(Deletion, UndoLinksBackTheVeryNodes) {
  const struct {
    const char* name;
    int caret;
    bool select;
    const char* keys;
  } cases[] = {{"Delete", -1, false, "DD"}, {"Backspace", 3, false, "BB"}, {"Block delete", -1, true, "X"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Set("abcd", 0, c.caret);
    if (c.select) Select(0, 0, 0, 2);
    const std::vector<CEq*> before = ChildrenOf(edit->m_root);
    Keys(c.keys);
    const std::vector<CEq*> after = ChildrenOf(edit->m_root);
    Keys("U");
    EXPECT_EQ(ChildrenOf(edit->m_root), before);
    Keys("Y");
    EXPECT_EQ(ChildrenOf(edit->m_root), after);
  }
}

TEST_F(Deletion, ActionsFreeWhatTheyHoldInEitherState) {
  // LeakSanitizer checks the end of the run: the history is destroyed with
  // actions done and undone, holding runs, lines, multiboxes and accents.
  Set("{a^b|cd|ef}", 0, 1);
  // With the caret after b, D joins the first two lines, the Backspaces take b and then the accent
  // on a, and the last D takes c.
  Keys("DBBD");     // lines joined, a run, an accent
  Keys("UU");
  Select(0, -1, 1, 0);
  // A new action drops the redo history, so the two actions undone above are freed in their undone
  // state. The U that follows leaves this one undone for the reset to free, beside older ones
  // still done.
  Keys("X");
  Keys("U");
  edit.reset();
}

// Calls ed_block_delete directly instead of through the X key: it removes the selected part, ends
// the selection and registers no action. Its result tells whether there was a selection to remove.
TEST_F(Deletion, WithoutUndo) {
  Set("{ab|cd|ef}");
  Select(0, 0, 2, 0);
  EXPECT_TRUE(edit->ed_block_delete());
  EXPECT_EQ(Shown(), "af");
  EXPECT_EQ(Undos(), 0u);
  EXPECT_EQ(edit->m_Selection.active, 0);
  Set("ab");
  EXPECT_FALSE(edit->ed_block_delete());  // nothing selected
  Set("{ab|c}");
  // Two equal ends without a node mean the whole line, not an empty range. Its content goes, but
  // the line itself stays in the multibox, empty.
  edit->ed_select(Line(*edit, 1), nullptr, Line(*edit, 1), nullptr);
  EXPECT_TRUE(edit->ed_block_delete());
  EXPECT_EQ(Shown(), "{ab|}");
}

}  // namespace
}  // namespace edtest
