// Commands as every caller runs them (CEqView::RunCommand): the caret goes
// and comes back, only what the command changed is drawn anew, and the
// document edited is the one marked modified. And the caret's blink on the
// test clock, read back in pixels.
#include <memory>

#include "editor/core/EqEditorServices.h"
#include "platform/events/Events.h"
#include "preferences/CEqPref.h"
#include "tests/support/EditorTestActions.h"
#include "tests/view/ViewTestSupport.h"

namespace viewtest {
namespace {

class CommandProtocol : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    saved_show_cursor_ = CEqPref::sShowCursor;
    saved_services_ = eq_editor_services();
    eq_editor_services() = EqEditorServices();
    CEqEdit::ResetBlinkClock();
    SetManualTickCount(1000);
  }
  void TearDown() override {
    UseSystemTickCount();
    eq_editor_services() = saved_services_;
    CEqPref::sShowCursor = saved_show_cursor_;
    ViewTest::TearDown();
  }

  // Opens a fixture, draws it in full and puts the caret at the end of its
  // first box.
  void OpenAndDraw(const std::string& file) {
    ASSERT_TRUE(Open(file));
    CEq* last = Doc().m_Caret.box->m_child;
    while (last != nullptr && last->m_next != nullptr) last = last->m_next;
    Doc().m_Caret.node = last;
    Draw();
  }

 private:
  UInt8 saved_show_cursor_ = 0;
  EqEditorServices saved_services_;
};

TEST_F(CommandProtocol, AnEditLooksAsAFullRedraw) {
  OpenAndDraw("equation-quadratic-formula.kvf");
  auto expectAsFullRedraw = [&](const std::string& picture) {
    Doc().ed_hide_caret();
    const auto incremental = Pixels();
    SavePicture(picture);
    ForgetDrawing();
    const auto full = Draw();
    EXPECT_TRUE(incremental == full) << picture << ": " << Difference(incremental, full);
  };
  ASSERT_EQ(view->RunCommand([](CEqEdit& e) { return edtest::TypeChar::Run(e, 'x'); }), 1);
  EXPECT_EQ(Doc().m_OnScreen.caretOn, 1);
  EXPECT_EQ(Doc().m_OnScreen.caretDrawn, 1);
  expectAsFullRedraw("command-protocol/typed");
  // Undo and redo go through the same protocol.
  ASSERT_EQ(view->RunCommand([](CEqEdit& e) { return e.m_ActionMgr.Undo(); }), 1);
  expectAsFullRedraw("command-protocol/undone");
  ASSERT_EQ(view->RunCommand([](CEqEdit& e) { return e.m_ActionMgr.Redo(); }), 1);
  expectAsFullRedraw("command-protocol/redone");
}

// A template over a selection: the selected nodes go into the undo
// history, the fraction takes their place, and the incremental pass shows
// what a full redraw shows; so do its undo and redo.
TEST_F(CommandProtocol, AFractionOverASelectionLooksAsAFullRedraw) {
  OpenAndDraw("equation-quadratic-formula.kvf");
  view->RunCommand([](CEqEdit& e) {
    CEq* box = e.m_Caret.box;
    e.ed_select(box, box->m_child, box, box->m_child->m_next->m_next);
    e.m_Caret.node = nullptr;
    return UInt8(1);
  });
  for (const char* step : {"fraction", "undone", "redone"}) {
    const std::string name = step;
    ASSERT_EQ(view->RunCommand([&](CEqEdit& e) -> UInt8 {
      if (name == "fraction") return e.ETemplate(1, 0);
      return name == "undone" ? e.m_ActionMgr.Undo() : e.m_ActionMgr.Redo();
    }),
              1);
    Doc().ed_hide_caret();
    const auto incremental = Pixels();
    SavePicture("command-protocol/" + name);
    ForgetDrawing();
    const auto full = Draw();
    EXPECT_TRUE(incremental == full) << name << ": " << Difference(incremental, full);
  }
}

// Colour and size changes of a selection, their undo and redo: the live
// nodes take the other state in place, and the incremental pass shows what
// a full redraw shows. The characters are drawn by the port's own drawers,
// so the colour shows.
TEST_F(CommandProtocol, AttributeChangesLookAsAFullRedraw) {
  OpenAndDraw("equation-quadratic-formula.kvf");
  draw->own_drawers = {"english", "symbol", "accent"};
  const UInt32 red = AddColour(Doc(), RGBColor{0xFFFF, 0, 0});
  Draw();
  // The fraction and what stands before it.
  view->RunCommand([](CEqEdit& e) {
    CEq* box = e.m_Caret.box;
    CEq* fraction = box->m_child;
    while (fraction->m_next != nullptr && fraction->m_type != EQTYPE_TEMPLATE) fraction = fraction->m_next;
    e.ed_select(box, nullptr, box, fraction);
    e.m_Caret.node = nullptr;
    return UInt8(1);
  });
  struct Step {
    const char* name;
    UInt8 (*run)(CEqEdit&, UInt32);
  };
  const Step steps[] = {
      {"colour", [](CEqEdit& e, UInt32 id) { return e.EEq_Color(id); }},
      {"colour-undone", [](CEqEdit& e, UInt32) { return e.m_ActionMgr.Undo(); }},
      {"colour-redone", [](CEqEdit& e, UInt32) { return e.m_ActionMgr.Redo(); }},
      {"size", [](CEqEdit& e, UInt32) { return e.EEq_Size(EQSIZE(1)); }},
      {"size-undone", [](CEqEdit& e, UInt32) { return e.m_ActionMgr.Undo(); }},
      {"size-redone", [](CEqEdit& e, UInt32) { return e.m_ActionMgr.Redo(); }},
  };
  for (const Step& step : steps) {
    ASSERT_EQ(view->RunCommand([&](CEqEdit& e) { return step.run(e, red); }), 1) << step.name;
    Doc().ed_hide_caret();
    const auto incremental = Pixels();
    SavePicture(std::string("command-protocol/attribute-") + step.name);
    ForgetDrawing();
    const auto full = Draw();
    EXPECT_TRUE(incremental == full) << step.name << ": " << Difference(incremental, full);
  }
}

// The redraw after a command is the incremental pass: a command that
// changes no node (a movement) draws none.
TEST_F(CommandProtocol, ACommandThatChangesNoNodeDrawsNone) {
  OpenAndDraw("equation-quadratic-formula.kvf");
  draw->calls.clear();
  ASSERT_EQ(view->RunCommand([](CEqEdit& e) { return edtest::MoveLeft::Run(e); }), 1);
  EXPECT_TRUE(draw->calls.empty());
  EXPECT_EQ(Doc().m_Caret.nodeIndex, SInt32(Doc().m_Caret.box->m_array.GetCount()) - 2);
}

TEST_F(CommandProtocol, UpAndDownKeepTheReferenceX) {
  OpenAndDraw("equation-quadratic-formula.kvf");
  Doc().m_Caret.refX = -77;
  view->RunCommand([](CEqEdit&) { return UInt8(1); }, CEqView::ReferenceX::kKeep);
  EXPECT_EQ(Doc().m_Caret.refX, -77);
  view->RunCommand([](CEqEdit&) { return UInt8(1); });
  EXPECT_NE(Doc().m_Caret.refX, -77);
}

// An edit of a document whose window is behind the front one marks that
// document, and shows no counts of it on the toolbar.
TEST_F(CommandProtocol, AnEditInABackgroundDocumentMarksOnlyThatOne) {
  SWindowInfo info;
  info.windowClass = kDocumentWindowClass;
  info.bounds = Rect{200, 200, 340, 540};
  auto* behind = new LWindow(info);
  SPaneInfo pane;
  pane.paneID = CEqView::class_ID;
  pane.superView = behind;
  pane.width = kWidth;
  pane.height = kHeight;
  SViewInfo image;
  image.imageSize = SDimension32{kWidth, kHeight};
  auto* other = new CEqView(pane, image);
  behind->Show();
  window->Select();

  static CEqEdit* front = nullptr;
  static int shown = 0;
  front = view->GetEditor();
  shown = 0;
  eq_editor_services().front_document = [] { return front; };
  eq_editor_services().show_undo_counts = [](UInt32, UInt32) { ++shown; };

  ASSERT_EQ(other->RunCommand([](CEqEdit& e) { return edtest::TypeChar::Run(e, 'y'); }), 1);
  EXPECT_TRUE(other->IsDirty());
  EXPECT_FALSE(view->IsDirty());
  EXPECT_EQ(shown, 0);

  ASSERT_EQ(view->RunCommand([](CEqEdit& e) { return edtest::TypeChar::Run(e, 'z'); }), 1);
  EXPECT_TRUE(view->IsDirty());
  EXPECT_GT(shown, 0);
  delete behind;
}

// With "show cursor" on the caret blinks at the system's interval; with it
// off, the caret an edit showed goes after one and a half intervals.
TEST_F(CommandProtocol, TheCaretBlinksOrGoesOnTheClock) {
  OpenAndDraw("equation-quadratic-formula.kvf");
  const auto bare = Pixels();
  const UInt32 interval = GetCaretTime();
  EventRecord idle{};

  CEqPref::sShowCursor = 1;
  view->RunCommand([](CEqEdit&) { return UInt8(1); });
  const auto shown = Pixels();
  ASSERT_FALSE(shown == bare);
  // The last blink step that acted was at tick 0.
  SetManualTickCount(interval);
  view->SpendTime(idle);  // exactly one interval since the last blink: nothing
  EXPECT_TRUE(Pixels() == shown);
  AdvanceTickCount(1);
  view->SpendTime(idle);
  EXPECT_TRUE(Pixels() == bare);
  AdvanceTickCount(interval + 1);
  view->SpendTime(idle);
  EXPECT_TRUE(Pixels() == shown);
  SavePicture("command-protocol/caret-shown");

  CEqPref::sShowCursor = 0;
  view->RunCommand([](CEqEdit&) { return UInt8(1); });
  const auto plain = Pixels();
  ASSERT_FALSE(plain == bare);
  AdvanceTickCount(interval + interval / 2);  // one and a half intervals: stays
  view->SpendTime(idle);
  EXPECT_TRUE(Pixels() == plain);
  AdvanceTickCount(1);
  view->SpendTime(idle);
  EXPECT_TRUE(Pixels() == bare);
  AdvanceTickCount(10 * interval);
  view->SpendTime(idle);
  EXPECT_TRUE(Pixels() == bare);  // it does not come back by itself
}

}  // namespace
}  // namespace viewtest
