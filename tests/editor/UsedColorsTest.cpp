// Whether a document still names a colour: its tree, its background and
// what the actions of its undo and redo history hold out of the tree.
#include <functional>
#include <vector>

#include "editor/core/EqColorUse.h"
#include "tests/editor/EditingTest.h"

namespace edtest {
namespace {

constexpr UInt32 kColour = 200, kOther = 201;

class ColorUse : public EditingTest {
 public:
  using EditingTest::Caret;
  using EditingTest::edit;
  using EditingTest::Keys;
  using EditingTest::Select;
  using EditingTest::Set;
  CEq* At(int k) { return NodeAt(edit->m_root, k); }
  bool InUse(UInt32 uid = kColour) { return ed_is_color_in_use(*edit, uid); }
};

// Each case leaves the colour named in one place, or nowhere.
TEST_F(ColorUse, TheTreeTheBackgroundAndTheHistory) {
  struct Case {
    const char* name;
    std::function<void(ColorUse&)> steps;
    bool inUse;
  };
  const std::vector<Case> cases = {
      {"nothing names it", [](ColorUse&) {}, false},
      {"a character", [](ColorUse& t) { t.At(1)->m_color = kColour; }, true},
      {"an accent", [](ColorUse& t) { t.Set("xa^"); t.At(1)->GetAccentInfo()->first->m_color = kColour; }, true},
      {"a box's background", [](ColorUse& t) { t.edit->m_root->m_back_color = kColour; }, true},
      {"a box's own colour is no use", [](ColorUse& t) { t.edit->m_root->m_color = kColour; }, false},
      {"the document's background", [](ColorUse& t) { t.edit->m_back_color = kColour; }, true},
      {"a character Backspace took", [](ColorUse& t) { t.At(1)->m_color = kColour; t.Caret(0, 1); t.Keys("B"); }, true},
      {"a character Backspace took, history gone",
       [](ColorUse& t) {
         t.At(1)->m_color = kColour;
         t.Caret(0, 1);
         t.Keys("B");
         t.edit->m_ActionMgr.Clear();
       },
       false},
      {"a typed character undone (on the redo stack)",
       [](ColorUse& t) {
         t.Caret(0, 1);
         t.Keys("c");
         t.At(2)->m_color = kColour;
         t.Keys("U");
       },
       true},
      {"a selection cleared", [](ColorUse& t) { t.At(0)->m_color = kColour; t.Select(0, -1, 0, 1); t.Keys("X"); }, true},
      {"recoloured: the old colour kept for undo",
       [](ColorUse& t) {
         t.At(0)->m_color = kColour;
         t.Select(0, -1, 0, 1);
         ASSERT_EQ(t.edit->EEq_Color(kOther), 1);
       },
       true},
      {"a background replaced",
       [](ColorUse& t) {
         t.edit->m_root->m_back_color = kColour;
         ASSERT_EQ(t.edit->EEq_BackColor(kOther, t.edit->m_root), 1);
       },
       true},
      {"a document background set and undone",
       [](ColorUse& t) {
         ASSERT_EQ(t.edit->EEq_BackColor(kColour, nullptr), 1);
         t.Keys("U");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set("ab", 0, 1);
    edit->m_back_color = 0;
    edit->m_ActionMgr.Clear();
    c.steps(*this);
    EXPECT_EQ(InUse(), c.inUse) << Shown();
    EXPECT_FALSE(InUse(kOther + 1));
  }
}

// The end of a run is walked with what it holds; siblings after it are not.
TEST_F(ColorUse, ARunEndsAfterItsStopNode) {
  Set("R(ab)c");
  CEq* root = At(0);
  NodeAt(root->m_child, 0)->m_color = kColour;
  EXPECT_TRUE(ed_color_used_in(kColour, root, root));
  At(1)->m_color = kOther;
  EXPECT_FALSE(ed_color_used_in(kOther, root, root));
  EXPECT_TRUE(ed_color_used_in(kOther, root));
}

// A row as long as any document holds is walked without a level of
// recursion per sibling.
TEST_F(ColorUse, ALongRowIsWalkedInALoop) {
  constexpr int kNodes = 400000;
  std::vector<CEq> row(kNodes);
  for (int i = 0; i + 1 < kNodes; ++i) {
    row[i].m_type = row[i + 1].m_type = EQTYPE_CHAR;
    row[i].m_next = &row[i + 1];
  }
  row.back().m_color = kColour;
  EXPECT_TRUE(ed_color_used_in(kColour, row.data()));
  EXPECT_FALSE(ed_color_used_in(kOther, row.data()));
}

}  // namespace
}  // namespace edtest
