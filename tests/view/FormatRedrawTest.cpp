// An alignment change and a matrix row added through the calling protocol:
// the incremental redraw shows exactly what a full redraw shows.
#include <functional>
#include <string>

#include "editor/CAction_Matrix.h"
#include "editor/EqEditorServices.h"
#include "tests/view/ViewTestSupport.h"

namespace viewtest {
namespace {

// Runs formatting commands on an open equation and compares the pixels they leave with those of a
// forced full draw, once for the command and once for its undo. The fixture gives each test
// default editor services and puts the earlier ones back. The test finds its target in the node
// tree, depth first, sets the caret there and draws once, so that the command has a picture to
// update.
CEq* first_of_type(CEq* node, EQTYPE type) {
  for (; node != nullptr; node = node->m_next) {
    if (node->m_type == type) return node;
    if (CEq* found = first_of_type(node->m_child, type)) return found;
  }
  return nullptr;
}

class FormatRedraw : public ViewTest {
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

  void Command(const std::function<UInt8(CEqEdit&)>& command, const std::string& name) {
    view->RunCommand([&](CEqEdit& e) { return command(e); });
    // The caret must be gone before the pixels are taken, or its ink would count as a difference.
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

TEST_F(FormatRedraw, AlignmentAndANewRowLookAsAFullRedraw) {
  ASSERT_TRUE(Open("equation-aligned-derivation.kvf"));
  CEq* multibox = first_of_type(Doc().m_root, EQTYPE_MULTIBOX);
  ASSERT_NE(multibox, nullptr);
  Doc().ed_place_caret(multibox->m_child->m_next, nullptr);
  Draw();
  Command([](CEqEdit& e) { return e.EAlignment(1, EQALIGN_H(2), EQALIGN_V(0)); }, "format-redraw/alignment");
  Command([](CEqEdit& e) { return e.m_ActionMgr.Undo(); }, "format-redraw/alignment-undone");

  ASSERT_TRUE(Open("template-47-matrix.kvf"));
  // Without a row box the inner search gives null and so does the outer one, so the assertion
  // below covers both.
  CEq* cell = first_of_type(first_of_type(Doc().m_root, EQTYPE_ROWBOX), EQTYPE_BOX);
  ASSERT_NE(cell, nullptr);
  Doc().ed_place_caret(cell, cell->m_child);
  Draw();
  Command([](CEqEdit& e) { return e.EMatrix_Add(EQMATRIX_ROW, 0); }, "format-redraw/row-added");
  Command([](CEqEdit& e) { return e.m_ActionMgr.Undo(); }, "format-redraw/row-undone");
}

}  // namespace
}  // namespace viewtest
