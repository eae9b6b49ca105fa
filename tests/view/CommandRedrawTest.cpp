// Commands run through the calling protocol (typing, Return, deletion, an
// alignment change, a matrix row): after each one the incremental redraw
// shows exactly what a full redraw shows.
#include <functional>
#include <string>

#include "editor/templates/CAction_Matrix.h"
#include "editor/core/EqEditorServices.h"
#include "tests/view/ViewTestSupport.h"

namespace viewtest {
namespace {

CEq* first_of_type(CEq* node, EQTYPE type) {
  for (; node != nullptr; node = node->m_next) {
    if (node->m_type == type) return node;
    if (CEq* found = first_of_type(node->m_child, type)) return found;
  }
  return nullptr;
}

class CommandRedraw : public ViewTest {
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

  // Runs one command through the view and compares its picture with a full
  // redraw; the pictures go to the build folder under name.
  void Command(const std::function<UInt8(CEqEdit&)>& command, const std::string& name) {
    view->RunCommand([&](CEqEdit& e) { return command(e); });
    Doc().ed_hide_caret();
    const auto incremental = Pixels();
    SavePicture(name);
    ForgetDrawing();
    const auto full = Draw();
    EXPECT_TRUE(incremental == full) << name << ": " << Difference(incremental, full);
  }

  void Key(char key, const std::string& name) {
    Command(
        [key](CEqEdit& e) -> UInt8 {
          switch (key) {
            case '\r': return e.EReturn();
            case '\b': return e.EBackDelete();
            case 'U': return e.m_ActionMgr.Undo();
            default: return e.EChar(UInt8(key));
          }
        },
        name);
  }

 private:
  EqEditorServices saved_services_;
};

TEST_F(CommandRedraw, EveryKeyLooksAsAFullRedraw) {
  ASSERT_TRUE(Open("equation-quadratic-formula.kvf"));
  CEq* last = Doc().m_Caret.box->m_child;
  while (last != nullptr && last->m_next != nullptr) last = last->m_next;
  Doc().m_Caret.node = last;
  Draw();
  const std::string keys = "+ab=1\r2\b\bU";
  for (size_t i = 0; i < keys.size(); ++i) Key(keys[i], "typing-redraw/key-" + std::to_string(i));
  // A character typed over a highlighted selection.
  view->RunCommand([](CEqEdit& e) {
    CEq* box = e.m_Caret.box;
    e.ed_select(box, box->m_child, box, box->m_child->m_next->m_next);
    e.m_Caret.node = nullptr;
    return UInt8(1);
  });
  Key('q', "typing-redraw/over-selection");
  // Keys at the start of the row: all that follows moves, its nested parts
  // whole.
  view->RunCommand([](CEqEdit& e) {
    e.ed_place_caret(e.m_Caret.box, nullptr);
    return UInt8(1);
  });
  Key('w', "typing-redraw/row-start");
  Key('=', "typing-redraw/row-start-2");
}

// Keys deep in a nest of fractions: each row around the typed one keeps
// its letters' pixels and redraws only its fraction.
TEST_F(CommandRedraw, KeysDeepInANestLookAsAFullRedraw) {
  ASSERT_TRUE(Open("stress-fractions-30-deep.kvf"));
  CEq* innermost = first_of_type(Doc().m_root, EQTYPE_BOX);
  for (CEq* box = innermost; box != nullptr; box = first_of_type(box->m_child, EQTYPE_BOX)) innermost = box;
  ASSERT_NE(innermost->m_child, nullptr);
  Doc().ed_place_caret(innermost, innermost->m_child);
  Draw();
  const std::string keys = "x+2U";
  for (size_t i = 0; i < keys.size(); ++i) Key(keys[i], "deep-redraw/key-" + std::to_string(i));
}

TEST_F(CommandRedraw, AlignmentAndANewRowLookAsAFullRedraw) {
  ASSERT_TRUE(Open("equation-aligned-derivation.kvf"));
  CEq* multibox = first_of_type(Doc().m_root, EQTYPE_MULTIBOX);
  ASSERT_NE(multibox, nullptr);
  Doc().ed_place_caret(multibox->m_child->m_next, nullptr);
  Draw();
  Command([](CEqEdit& e) { return e.EAlignment(1, EQALIGN_H(2), EQALIGN_V(0)); }, "format-redraw/alignment");
  Command([](CEqEdit& e) { return e.m_ActionMgr.Undo(); }, "format-redraw/alignment-undone");

  ASSERT_TRUE(Open("template-47-matrix.kvf"));
  CEq* cell = first_of_type(first_of_type(Doc().m_root, EQTYPE_ROWBOX), EQTYPE_BOX);
  ASSERT_NE(cell, nullptr);
  Doc().ed_place_caret(cell, cell->m_child);
  Draw();
  Command([](CEqEdit& e) { return e.EMatrix_Add(EQMATRIX_ROW, 0); }, "format-redraw/row-added");
  Command([](CEqEdit& e) { return e.m_ActionMgr.Undo(); }, "format-redraw/row-undone");
}

// The fence changes relink whole nodes (a removed fence, a second symbol, a
// label box): each one and its undo and redo redraw as a full pass would.
TEST_F(CommandRedraw, FenceChangesLookAsAFullRedraw) {
  const auto undo = [](CEqEdit& e) { return e.m_ActionMgr.Undo(); };
  const auto redo = [](CEqEdit& e) { return e.m_ActionMgr.Redo(); };
  ASSERT_TRUE(Open("template-00-left-right-fence.kvf"));
  CEq* fence = first_of_type(Doc().m_root, EQTYPE_TEMPLATE);
  ASSERT_NE(fence, nullptr);
  Doc().ed_place_caret(fence->m_child, fence->m_child->m_child);
  Draw();
  Command([](CEqEdit& e) { return e.EChange_Fence_Type(EQVARIABLE(5), EQVARIABLE(-1)); }, "fence-redraw/left-only");
  Command([](CEqEdit& e) { return e.EChange_Fence_Type(EQVARIABLE(7), EQVARIABLE(8)); }, "fence-redraw/both-again");
  Command([](CEqEdit& e) { return e.EChange_Fence_Type(EQVARIABLE(-1), EQVARIABLE(-1)); }, "fence-redraw/removed");
  EXPECT_EQ(first_of_type(Doc().m_root, EQTYPE_TEMPLATE), nullptr);
  Command(undo, "fence-redraw/removal-undone");
  Command(redo, "fence-redraw/removal-redone");

  ASSERT_TRUE(Open("template-03-upper-horizontal-template.kvf"));
  fence = first_of_type(Doc().m_root, EQTYPE_TEMPLATE);
  ASSERT_NE(fence, nullptr);
  Doc().ed_place_caret(fence->m_child, fence->m_child->m_child);
  Draw();
  Command([](CEqEdit& e) { return e.EChange_Horizontal_Fence(EQVARIABLE(-1), EQVARIABLE(16), false); },
          "fence-redraw/label-dropped");
  EXPECT_EQ(fence->m_subtype, EQTEMP_UNDER);
  Command(undo, "fence-redraw/label-back");
  Command(redo, "fence-redraw/label-dropped-again");
}

}  // namespace
}  // namespace viewtest
