// The four families of command methods: which commands extend the newest
// action, which end the typing run, and what they do to the history.
#include <functional>
#include <string>
#include <vector>

#include "tests/editor/EditorTest.h"

namespace edtest {
namespace {

// An action that cannot be made: memory runs out in its constructor.
class Unmakeable : public CAction {
 public:
  explicit Unmakeable(CEqEdit* edit) : CAction(edit, ACTION_TEMPLATE, 1) { throw MemoryFullError(); }
  UInt8 Do() override { return 1; }
  UInt8 UnDo() override { return 1; }
  UInt8 ReDo() override { return 1; }
};

class CommandLayer : public EditorTest {
 protected:
  // Runs a script: a lower-case letter is typed (EChar), B is Backspace
  // (a typing command), X a kept command replacing the node before the
  // caret, x the same failing, L a movement that succeeds, F one that
  // fails, P a copy, U undo, R redo.
  void Run(const std::string& script) {
    for (const char op : script) {
      switch (op) {
        case 'B': RemoveBefore::Run(*edit); break;
        case 'X': EXPECT_EQ(ReplaceBefore::Run(*edit, '#'), 1); break;
        case 'x': {
          edit->m_Selection.active = 1;  // a selection: the command refuses
          EXPECT_EQ(ReplaceBefore::Run(*edit, '#'), 0);
          edit->m_Selection.active = 0;
          break;
        }
        case 'L': EXPECT_EQ(MoveLeft::Run(*edit), 1); break;
        case 'F': EXPECT_EQ(NextBox::Run(*edit), 0); break;  // an equation of one box
        case 'P': EXPECT_EQ(CountCopies::Run(*edit), 1); break;
        case 'U': edit->m_ActionMgr.Undo(); break;
        case 'R': edit->m_ActionMgr.Redo(); break;
        default: TypeChar::Run(*edit, UInt8(op));
      }
      Settle();
    }
  }
  std::string RootText() const {
    std::string text;
    for (const CEq* n = edit->m_root->m_child; n != nullptr; n = n->m_next) text += char(n->m_value);
    return text;
  }
};

struct RunCase {
  const char* name;
  const char* script;  // then one Undo
  UInt32 actions;      // kept before the Undo
  const char* after_undo;
};

const RunCase kRunCases[] = {
    {"typing is one action", "abc", 1, ""},
    {"a successful movement ends the run", "abLc", 2, "ab"},
    {"a failed movement leaves it open", "abFc", 1, ""},
    {"a copy leaves it open", "abPc", 1, ""},
    {"Backspaces of single nodes are one action", "abcdBBB", 2, "abcd"},
    {"a character after Backspace starts a new action", "abBc", 3, "a"},
    {"a Backspace with nothing before the caret opens no run", "BBab", 1, ""},
    {"a kept command ends the run", "abXc", 3, "a#"},
    {"a failed kept command ends it too", "abxc", 2, "ab"},
    {"a kept command after a run is its own action", "abX", 2, "ab"},
};

TEST_F(CommandLayer, TypingRuns) {
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.name);
    edit = std::make_unique<CEqEdit>();
    Run(c.script);
    EXPECT_EQ(Undos(), c.actions);
    EXPECT_EQ(edit->m_ActionMgr.Undo(), 1);
    EXPECT_EQ(RootText(), c.after_undo);
    EXPECT_TRUE(eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays));
  }
}

TEST_F(CommandLayer, ANewActionDropsTheRedoHistoryAndAnExtensionRegistersNothing) {
  Run("aXUU");
  EXPECT_EQ(Redos(), 2u);
  Run("b");
  EXPECT_EQ(Redos(), 0u);
  EXPECT_EQ(edit->m_ActionMgr.Redo(), 0);
  EXPECT_EQ(Undos(), 1u);
  CAction* run = edit->m_ActionMgr.GetLastUndoAction();
  EXPECT_EQ(TypeChar::Run(*edit, 'c'), 0);  // extended: reported as nothing new
  EXPECT_EQ(edit->m_ActionMgr.GetLastUndoAction(), run);
  EXPECT_EQ(RootText(), "bc");
}

TEST_F(CommandLayer, ADoneCommandMarksTheDocumentChanged) {
  edit->m_Status = 0;
  Run("P");
  EXPECT_EQ(edit->m_Status, 0);  // a copy changes nothing
  Run("a");
  EXPECT_EQ(edit->m_Status & (CEqEdit::kStatusModified | CEqEdit::kStatusRecoveryDue),
            CEqEdit::kStatusModified | CEqEdit::kStatusRecoveryDue);
  EXPECT_EQ(edit->m_ActionMgr.GetLastUndoAction()->m_State, CAction::kDone);
}

TEST_F(CommandLayer, AnActionThatCannotBeMadeClearsTheHistory) {
  std::vector<std::pair<UInt32, UInt32>> shown;
  static std::vector<std::pair<UInt32, UInt32>>* counts = nullptr;
  counts = &shown;
  static CEqEdit* front = nullptr;
  front = edit.get();
  eq_editor_services().front_document = [] { return front; };
  eq_editor_services().show_undo_counts = [](UInt32 u, UInt32 r) { counts->emplace_back(u, r); };
  Run("abXU");
  ASSERT_EQ(Undos(), 1u);
  ASSERT_EQ(Redos(), 1u);
  const std::string text = RootText();
  EXPECT_EQ(edcmd::kept<Unmakeable>(*edit, [](Unmakeable& a) { return a.Do(); }), 0);
  EXPECT_EQ(Undos(), 0u);
  EXPECT_EQ(Redos(), 0u);
  EXPECT_EQ(edit->m_ActionMgr.m_Limit, 10u);
  EXPECT_EQ(RootText(), text);  // the equation stays
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), std::make_pair(0u, 0u));
}

}  // namespace
}  // namespace edtest
