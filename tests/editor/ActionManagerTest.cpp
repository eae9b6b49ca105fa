// The undo history: its depth, the two stacks and the actions they own,
// with actions that take real nodes out of the tree and put them back.
#include <string>
#include <vector>

#include "platform/memory/MacMemory.h"
#include "tests/editor/EditorTest.h"

namespace edtest {
namespace {

// The characters of the root box, as typed.
std::string RootText(const CEqEdit& edit) {
  std::string text;
  for (const CEq* n = edit.m_root->m_child; n != nullptr; n = n->m_next)
    if (n->m_type == EQTYPE_CHAR) text += char(n->m_value);
  return text;
}

// What the main toolbar was last shown.
struct Toolbar {
  static CEqEdit*& Front() {
    static CEqEdit* front = nullptr;
    return front;
  }
  static std::vector<std::pair<UInt32, UInt32>>& Shown() {
    static std::vector<std::pair<UInt32, UInt32>> shown;
    return shown;
  }
  static void Install(CEqEdit* front) {
    Front() = front;
    Shown().clear();
    eq_editor_services().front_document = [] { return Front(); };
    eq_editor_services().show_undo_counts = [](UInt32 undo, UInt32 redo) { Shown().emplace_back(undo, redo); };
  }
};

using ActionManager = EditorTest;

// A script: a lower-case letter is a kept command inserting that letter at
// the caret; U undoes, R redoes, C clears; S notes the newest undo action,
// = expects it to be the one noted.
struct HistoryCase {
  const char* name;
  int depth;  // -1: the new editor's depth
  const char* script;
  UInt32 limit, undos, redos;
  const char* text;
};

const HistoryCase kHistoryCases[] = {
    {"a new editor has depth 10", -1, "", 10, 0, 0, ""},
    {"depth 0 gives 1", 0, "ab", 1, 1, 0, "ab"},
    {"depth 0 gives 1: only the newest is undone", 0, "abUU", 1, 0, 1, "a"},
    {"depth 1000 gives 999", 1000, "", 999, 0, 0, ""},
    {"depth 3: a fourth drops the first", 3, "abcd", 3, 3, 0, "abcd"},
    {"depth 3: three undos take back the fourth, third and second", 3, "abcdUUU", 3, 0, 3, "a"},
    {"depth 3: a fourth undo does nothing", 3, "abcdUUUU", 3, 0, 3, "a"},
    {"a new action after two undos drops both", 10, "abcUUd", 10, 2, 0, "ad"},
    {"undo then redo puts the same action back", 10, "abSUR=", 10, 2, 0, "ab"},
    {"redo after redo of everything does nothing", 10, "abUURRR", 10, 2, 0, "ab"},
    {"clear keeps the depth", 3, "abCcdef", 3, 3, 0, "abcdef"},
    {"clear keeps the depth: three undos after it", 3, "abCcdefUUUU", 3, 0, 3, "abc"},
};

TEST_F(ActionManager, EdgeCasesOfTheHistory) {
  for (const HistoryCase& c : kHistoryCases) {
    SCOPED_TRACE(c.name);
    edit = std::make_unique<CEqEdit>();
    Toolbar::Install(edit.get());
    if (c.depth >= 0) edit->m_ActionMgr.SetLimits(UInt32(c.depth));
    CAction* noted = nullptr;
    for (const char* op = c.script; *op != '\0'; ++op) {
      switch (*op) {
        case 'U': edit->m_ActionMgr.Undo(); break;
        case 'R': edit->m_ActionMgr.Redo(); break;
        case 'C': edit->m_ActionMgr.Clear(); break;
        case 'S': noted = edit->m_ActionMgr.GetLastUndoAction(); break;
        case '=': EXPECT_EQ(edit->m_ActionMgr.GetLastUndoAction(), noted); break;
        default: ASSERT_EQ(TypeChar::RunKept(*edit, UInt8(*op)), 1) << *op;
      }
      ASSERT_TRUE(eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays));
    }
    CActionMgr& history = edit->m_ActionMgr;
    EXPECT_EQ(history.m_Limit, c.limit);
    EXPECT_EQ(history.m_UndoCount, c.undos);
    EXPECT_EQ(history.m_RedoCount, c.redos);
    EXPECT_EQ(RootText(*edit), c.text);
    EXPECT_EQ(history.m_UndoStack.GetCount(), c.limit);
    EXPECT_EQ(history.m_RedoStack.GetCount(), c.limit);
    if (*c.script != '\0') {
      ASSERT_FALSE(Toolbar::Shown().empty());
      EXPECT_EQ(Toolbar::Shown().back(), std::make_pair(c.undos, c.redos));
    }
    EXPECT_EQ(history.GetLastUndoAction() == nullptr, c.undos == 0);
  }
}

TEST_F(ActionManager, RegistrationRules) {
  CActionMgr& history = edit->m_ActionMgr;
  EXPECT_EQ(history.RegisterUndoAction(nullptr), 0);
  EXPECT_EQ(history.m_UndoCount, 0u);
  // While a typing run is open the run's action is the newest: nothing is stored.
  auto* extra = new TypeChar(edit.get());
  history.m_Merging = 1;
  EXPECT_EQ(history.RegisterUndoAction(extra), 1);
  EXPECT_EQ(history.m_UndoCount, 0u);
  delete extra;
  history.m_Merging = 0;
  // Only an undone action goes on the redo stack.
  TypeChar done(edit.get());
  done.m_State = CAction::kDone;
  EXPECT_EQ(history.RegisterRedoAction(&done), 0);
  EXPECT_EQ(history.Undo(), 0);  // nothing to undo: the run flag stays as it was
  history.m_Merging = 1;
  EXPECT_EQ(history.Redo(), 0);
  EXPECT_EQ(history.m_Merging, 1);
}

// A failing undo or redo (memory short in the middle of it) changes nothing:
// the action and the nodes it holds stay where they were.
TEST_F(ActionManager, AFailingUndoOrRedoLeavesTreeAndHistoryAsTheyWere) {
  Open("equation-quadratic-formula.kvf");
  for (const char c : std::string("ab")) ASSERT_EQ(TypeChar::RunKept(*edit, UInt8(c)), 1);
  ASSERT_EQ(RemoveBefore::Run(*edit), 1);  // takes the user's "b" out and keeps it
  const std::string edited = Text();
  CAction* newest = edit->m_ActionMgr.GetLastUndoAction();

  Fail().undo = 1;
  EXPECT_EQ(edit->m_ActionMgr.Undo(), 0);
  EXPECT_EQ(Text(), edited);
  EXPECT_EQ(Undos(), 3u);
  EXPECT_EQ(Redos(), 0u);
  EXPECT_EQ(edit->m_ActionMgr.GetLastUndoAction(), newest);
  EXPECT_EQ(newest->m_State, CAction::kDone);

  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  const std::string undone = Text();
  Fail().redo = 1;
  EXPECT_EQ(edit->m_ActionMgr.Redo(), 0);
  EXPECT_EQ(Text(), undone);
  EXPECT_EQ(Undos(), 2u);
  EXPECT_EQ(Redos(), 1u);
  ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
  EXPECT_EQ(Text(), edited);
  EXPECT_TRUE(eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays));
}

TEST_F(ActionManager, UndoingEverythingGivesTheFirstTextAndRedoingEverythingTheLast) {
  Open("equation-quadratic-formula.kvf");
  const std::string first = Text();
  for (const char c : std::string("xy")) ASSERT_EQ(TypeChar::Run(*edit, UInt8(c)), c == 'x' ? 1 : 0);
  ASSERT_EQ(ReplaceBefore::Run(*edit, 'z'), 1);
  ASSERT_EQ(RemoveBefore::Run(*edit), 1);
  ASSERT_EQ(RemoveBefore::Run(*edit), 0);  // extends the removal run
  const std::string last = Text();
  ASSERT_EQ(Undos(), 3u);
  while (edit->m_ActionMgr.Undo() != 0) {
  }
  EXPECT_EQ(eqtest::FirstDifference(first, Text()), "");
  while (edit->m_ActionMgr.Redo() != 0) {
  }
  EXPECT_EQ(eqtest::FirstDifference(last, Text()), "");
}

// Nodes an action takes out leave the nudge list, which the drawing pass and
// the click walk read; nodes it puts back return to it.
TEST_F(ActionManager, TheNudgeListFollowsEveryDoUndoAndRedo) {
  Open("attribute-nudges.kvf");
  CEq* nudged = nullptr;
  edit->m_nudge_list.ForEach([&](CEq* n) {
    if (nudged == nullptr && n->m_parent != nullptr && n->m_parent->m_type == EQTYPE_BOX) nudged = n;
  });
  ASSERT_NE(nudged, nullptr);
  edit->m_Caret.box = nudged->m_parent;
  edit->m_Caret.node = nudged;
  ASSERT_EQ(RemoveBefore::Run(*edit), 1);
  EXPECT_FALSE(edit->m_nudge_list.Contains(nudged));
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_TRUE(edit->m_nudge_list.Contains(nudged));
  ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
  EXPECT_FALSE(edit->m_nudge_list.Contains(nudged));
}

// The history refers to the nodes of the tree it edited: a new tree clears it.
TEST_F(ActionManager, NewContentClearsTheHistoryAndEndsTheTypingRun) {
  for (const char c : std::string("ab")) TypeChar::Run(*edit, UInt8(c));
  ASSERT_EQ(edit->m_ActionMgr.m_Merging, 1);
  ASSERT_EQ(Undos(), 1u);
  Open("equation-euler-identity.kvf");
  EXPECT_EQ(Undos(), 0u);
  EXPECT_EQ(Redos(), 0u);
  EXPECT_EQ(edit->m_ActionMgr.m_Merging, 0);
  EXPECT_EQ(edit->m_ActionMgr.m_Limit, 10u);
  EXPECT_EQ(TypeChar::Run(*edit, 'c'), 1);  // a new action, not an extension of a dead one
  EXPECT_EQ(Undos(), 1u);
  EXPECT_EQ(edit->m_ActionMgr.Undo(), 1);
}

TEST_F(ActionManager, KindsAndWhetherTheyAreKept) {
  for (const SInt32 unused : {0, 22, 23, 24, 25, 42, 46, 52, 54, 59, 65})
    EXPECT_FALSE(action_type_exists(unused)) << unused;
  int kinds = 0;
  for (SInt32 n = 1; n <= 64; ++n) kinds += action_type_exists(n) ? 1 : 0;
  EXPECT_EQ(kinds, 55);
  for (const ACTION_TYPE oneShot : {ACTION_BOTTOM, ACTION_BACK_TAB, ACTION_COPY, ACTION_DOWN, ACTION_END, ACTION_HOME,
                                    ACTION_LEFT, ACTION_RIGHT, ACTION_SELECT_ALL, ACTION_TAB, ACTION_TOP, ACTION_UP,
                                    ACTION_VIEW_RATE, ACTION_COPY_AS_LATEX, ACTION_COPY_AS_ASCIIMATH,
                                    ACTION_COPY_AS_SPEECH_TEXT})
    EXPECT_FALSE(action_is_kept(oneShot)) << oneShot;
  for (const ACTION_TYPE kept : {ACTION_CHAR, ACTION_BACK_DELETE, ACTION_PASTE, ACTION_CHANGE_HORIZONTAL_FENCE})
    EXPECT_TRUE(action_is_kept(kept)) << kept;
}

}  // namespace
}  // namespace edtest

namespace edtest {
namespace {

// Without stacks (memory ran out making them) nothing can be kept, and
// nothing is lost either: commands still work, their actions go at once.
TEST_F(ActionManager, StacksThatCannotBeMadeKeepNothing) {
  for (const long failing : {1L, 2L}) {  // the undo stack's block, then the redo stack's
    SCOPED_TRACE(failing);
    MemTestFailAllocation(failing);
    EXPECT_EQ(edit->m_ActionMgr.SetLimits(5), 0);
    MemTestFailAllocation(0);
    EXPECT_EQ(edit->m_ActionMgr.m_Limit, 0u);
    EXPECT_EQ(TypeChar::RunKept(*edit, 'a'), 1);
    EXPECT_EQ(Undos(), 0u);
    EXPECT_EQ(edit->m_ActionMgr.Undo(), 0);
    EXPECT_EQ(edit->m_ActionMgr.SetLimits(5), 1);
    EXPECT_EQ(TypeChar::RunKept(*edit, 'b'), 1);
    EXPECT_EQ(Undos(), 1u);
  }
}

}  // namespace
}  // namespace edtest
