// Typing, Return and deletion through the calling protocol: after every key
// the incremental redraw shows exactly what a full redraw shows.
#include <string>

#include "editor/EqEditorServices.h"
#include "tests/view/ViewTestSupport.h"

namespace viewtest {
namespace {

class TypingRedraw : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    saved_services_ = eq_editor_services();
    eq_editor_services() = EqEditorServices();
  }
  void TearDown() override {
    eq_editor_services() = saved_services_;
    ViewTest::TearDown();
  }

  // Runs one key through the view and compares its picture with a full
  // redraw; the pictures go to the build folder under name.
  void Key(char key, const std::string& name) {
    view->RunCommand([key](CEqEdit& e) -> UInt8 {
      switch (key) {
        case '\r': return e.EReturn();
        case '\b': return e.EBackDelete();
        case 'U': return e.m_ActionMgr.Undo();
        default: return e.EChar(UInt8(key));
      }
    });
    Doc().ed_hide_caret();
    const auto incremental = Pixels();
    SavePicture(name);
    ForgetDrawing();
    const auto full = Draw();
    EXPECT_TRUE(incremental == full) << name << ": " << Difference(incremental, full);
  }

 private:
  EqEditorServices saved_services_;
};

TEST_F(TypingRedraw, EveryKeyLooksAsAFullRedraw) {
  ASSERT_TRUE(Open("equation-quadratic-formula.kvf"));
  CEq* last = Doc().m_CurBox->m_child;
  while (last != nullptr && last->m_next != nullptr) last = last->m_next;
  Doc().m_CurNode = last;
  Draw();
  const std::string keys = "+ab=1\r2\b\bU";
  for (size_t i = 0; i < keys.size(); ++i) Key(keys[i], "typing-redraw/key-" + std::to_string(i));
  // A character typed over a highlighted selection.
  view->RunCommand([](CEqEdit& e) {
    CEq* box = e.m_CurBox;
    e.ed_select(box, box->m_child, box, box->m_child->m_next->m_next);
    e.m_CurNode = nullptr;
    return UInt8(1);
  });
  Key('q', "typing-redraw/over-selection");
}

}  // namespace
}  // namespace viewtest
