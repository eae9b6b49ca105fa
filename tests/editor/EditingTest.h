// The fixture of the typing and deletion tests: an editor over a small
// equation written as text (EditedTrees.h), driven by a script of keys.
#pragma once

#include <string>

#include "tests/editor/EditedTrees.h"
#include "tests/editor/EditorTest.h"

namespace edtest {

class EditingTest : public EditorTest {
 protected:
  // The equation of text, laid out, the caret in line n after its k-th node
  // (k -1: at the line's start).
  void Set(const std::string& text, int line = 0, int k = -1) {
    CEq* root = ParseTree(text);
    ASSERT_NE(root, nullptr) << text;
    edit->SetContent(root, 1);
    Caret(line, k);
  }
  void Caret(int line, int k) {
    edit->ed_end_selection();
    edit->m_Caret.box = Line(*edit, line);
    edit->m_Caret.node = NodeAt(edit->m_Caret.box, k);
    Settle();
  }
  // Selects from after node k0 of line l0 to after node k1 of line l1.
  void Select(int l0, int k0, int l1, int k1) {
    CEq* start = Line(*edit, l0);
    CEq* end = Line(*edit, l1);
    edit->ed_select(start, NodeAt(start, k0), end, NodeAt(end, k1));
    edit->m_Caret.node = nullptr;
    Settle();
  }

  // Runs keys: R Return, B Backspace, D Delete, X Block delete, L a
  // movement left, F a movement that fails, U Undo, Y Redo; anything else
  // is typed.
  void Keys(const std::string& keys) {
    for (const char key : keys) {
      switch (key) {
        case 'R': edit->EReturn(); break;
        case 'B': edit->EBackDelete(); break;
        case 'D': edit->EDel(); break;
        case 'X': edit->EBlockDelete(); break;
        case 'L': MoveLeft::Run(*edit); break;
        case 'F': NextBox::Run(*edit); break;
        case 'U': edit->m_ActionMgr.Undo(); break;
        case 'Y': edit->m_ActionMgr.Redo(); break;
        default: edit->EChar(UInt8(key));
      }
      Settle();
      const auto links = eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays);
      EXPECT_TRUE(links) << "after " << key << ": " << links.message();
    }
  }
  std::string Shown() const { return ShowTree(edit->m_root); }
};

}  // namespace edtest
