// The view's mouse: a run of clicks (time, place, modifiers) and the
// editor operations each asks for, with the double-click flag after it; the
// context menu built from the menu bar; a drag past the view's edge that
// scrolls; a click and a key whose redraw equals a full one.
#include <string>
#include <vector>

#include "editor/caret/EqMouseSelection.h"
#include "editor/core/EqEditorServices.h"
#include "platform/events/Events.h"
#include "platform/framework/core/LMenuBar.h"
#include "tests/support/TestTrees.h"
#include "tests/view/ViewTestSupport.h"

namespace viewtest {
namespace {

// A view that records the editor operations its clicks ask for.
class RecordingView : public CEqView {
 public:
  using CEqView::CEqView;
  std::vector<std::string> calls;
  bool hits = true;

 protected:
  bool EditorClick(HPoint) override {
    calls.push_back("click");
    return hits;
  }
  void EditorDoubleClick() override { calls.push_back("double"); }
  void EditorTripleClick() override { calls.push_back("triple"); }
  void EditorShiftClick() override { calls.push_back("shift"); }
  void EditorDrag() override { calls.push_back("drag"); }
};

SMouseDownEvent Press(UInt32 when, Point where, EventModifiers modifiers) {
  SMouseDownEvent e;
  e.macEvent.what = mouseDown;
  e.macEvent.when = when;
  e.macEvent.where = where;
  e.macEvent.modifiers = modifiers;
  e.wherePort = where;
  return e;
}

class ViewMouse : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    saved_services_ = eq_editor_services();
    eq_editor_services() = EqEditorServices();
    CEqView::LastClick() = CEqView::ClickRecord();
    ResetPopUpChoices();
  }
  void TearDown() override {
    ResetPopUpChoices();
    eq_editor_services() = saved_services_;
    ViewTest::TearDown();
  }

 private:
  EqEditorServices saved_services_;
};

TEST_F(ViewMouse, ClicksInTimeAndPlace) {
  SPaneInfo pane;
  SViewInfo image;
  LWindow* own = OpenViewWindow(kWidth, kHeight, pane, image);
  auto* recording = new RecordingView(pane, image);
  own->Show();
  CEqEdit& edit = *recording->GetEditor();
  struct Case {
    UInt32 when;
    Point where;  // v, h
    EventModifiers modifiers;
    bool inCaretBox;  // the press falls inside the frame of the caret's box
    bool hits;        // the editor finds a node there
    const char* calls;
    UInt8 flag;
  };
  const Case cases[] = {
      {100, {30, 50}, 0, true, true, "click drag", 0},
      {110, {31, 52}, 0, true, true, "click double", 1},
      {115, {31, 52}, 0, true, true, "click triple", 1},
      {118, {31, 52}, 0, true, true, "click triple", 1},
      {200, {31, 52}, 0, true, true, "click drag", 0},   // too late
      {205, {31, 57}, 0, true, true, "click drag", 0},   // 5 pixels away
      {210, {31, 57}, 0, false, true, "click", 0},        // outside the caret's box
      {215, {31, 57}, shiftKey, true, true, "shift", 0},
      {220, {31, 57}, 0, true, true, "click double", 1},  // 5 ticks after the shift-click
      {300, {31, 57}, 0, true, false, "click", 0},        // nothing there
      {305, {31, 57}, controlKey | optionKey, true, true, "click double", 1},  // not a context-menu click
      {310, {31, 57}, controlKey, true, true, "click", 1},  // the context menu: the flag stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    recording->calls.clear();
    recording->hits = c.hits;
    edit.m_Caret.bounds = HRect{0, 0, kWidth, kHeight};
    edit.m_Caret.frame = c.inCaretBox ? HRect{0, 0, kWidth, kHeight} : HRect{0, 0, 1, 1};
    SMouseDownEvent press = Press(c.when, c.where, c.modifiers);
    recording->Click(press);
    std::string calls;
    for (const std::string& call : recording->calls) calls += (calls.empty() ? "" : " ") + call;
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(CEqView::LastClick().doubleClick, c.flag);
    EXPECT_EQ(CEqView::LastClick().when, c.when);
  }
  CloseViewWindow(own);
}

// The items are found by their commands wherever the menus hold them: a
// Clear where Paste as Text stood elsewhere is not taken, a missing item is
// left out, and a command the view does not know is never put on an item.
TEST_F(ViewMouse, TheContextMenuTakesTheMenuBarsItemsByCommand) {
  LMenuBar bar;
  auto edit = std::make_unique<LMenu>(ResIDT(130), "Edit");
  const struct {
    const char* text;
    CommandT command;
  } items[] = {{"Paste", 14},          {"Redo", 10213},           {"Undo", 10212},   {"-", cmd_Nothing},
               {"Copy", 13},           {"Cut", 12},               {"Clear", 15},     {"Copy as LaTeX", 10137},
               {"Speak", 10139},       {"Copy as Spoken", 10133}, {"Paste as Text", 10131}};
  for (const auto& i : items) {
    SMenuItem item;
    item.text = i.text;
    item.command = i.command;
    edit->AppendItem(item);
  }
  bar.InstallMenu(std::move(edit), 0);
  auto other = std::make_unique<LMenu>(ResIDT(135), "Document");
  SMenuItem entry;
  entry.text = "Spacing";
  entry.command = 10620;
  other->AppendItem(entry);
  bar.InstallMenu(std::move(other), 0);
  const CEqView::ContextMenu menu = view->BuildContextMenu();
  ASSERT_NE(menu.popUp, nullptr);
  std::vector<std::pair<std::string, CommandT>> shown;
  for (SInt16 i = 1; i <= menu.popUp->CountItems(); ++i)
    shown.emplace_back(menu.popUp->GetItem(i).text, menu.popUp->GetItem(i).command);
  const std::vector<std::pair<std::string, CommandT>> expected = {
      {"Undo", 10212},         {"Redo", 10213},    {"-", cmd_Nothing},     {"Cut", 12},
      {"Copy", 13},            {"Paste", 14},      {"Paste as Text", 10131}, {"-", cmd_Nothing},
      {"Copy As", cmd_Nothing}, {"Speak", 10139}, {"Spacing", 10620}};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(menu.popUp->GetItem(9).submenuID, 1);
  ASSERT_NE(menu.copyAs, nullptr);
  EXPECT_EQ(menu.copyAs->GetMenuID(), 1);
  std::vector<CommandT> copyAs;
  for (SInt16 i = 1; i <= menu.copyAs->CountItems(); ++i) copyAs.push_back(menu.copyAs->GetItem(i).command);
  EXPECT_EQ(copyAs, (std::vector<CommandT>{10137, 10133})) << "AsciiMath is not on this menu";
  EXPECT_EQ(menu.menu141, nullptr);
}

TEST_F(ViewMouse, WithoutTheEditingMenuThereIsNoContextMenu) {
  LMenuBar bar;
  EXPECT_EQ(view->BuildContextMenu().popUp, nullptr);
}

TEST_F(ViewMouse, ADragPastTheRightEdgeScrollsFifteenAStep) {
  // A row wide enough to scroll.
  std::vector<CEq*> row;
  for (int i = 0; i < 60; ++i) row.push_back(eqtest::Char('m'));
  for (CEq* c : row) eqtest::Append(Doc().m_root, c);
  Doc().eq_initial_array(Doc().m_root);
  Doc().eq_calc_all(Doc().m_root);
  view->RunCommand([](CEqEdit&) { return UInt8(1); });
  Draw();
  Rect frame;
  view->CalcPortFrameRect(frame);
  Point global{SInt16(frame.top + 20), SInt16(frame.left + 20)};
  view->PortToGlobalPoint(global);
  SetMouseState(global, true);
  Doc().m_Selection.anchorBox = Doc().m_Caret.box = Doc().m_root;
  Doc().m_Selection.anchorNode = Doc().m_Caret.node = nullptr;
  const Point beyond{global.v, SInt16(global.h - 20 + kWidth + 120)};
  for (int i = 0; i < 3; ++i) {
    EventRecord move;
    move.what = osEvt;
    move.message = UInt32(mouseMovedMessage) << 24;
    move.where = beyond;
    QueueEventRecord(move);
  }
  EventRecord up;
  up.what = mouseUp;
  up.where = beyond;
  QueueEventRecord(up);
  const SInt32 before = view->Drawer().m_scroll_x;
  EXPECT_TRUE(ed_do_drag(Doc()));
  EXPECT_EQ(view->Drawer().m_scroll_x - before, 45);
  EXPECT_EQ(Doc().m_Selection.active, 1);
}

TEST_F(ViewMouse, AClickThatSelectsAndAKeyRedrawAsAFullRedraw) {
  ASSERT_TRUE(Open("equation-quadratic-formula.kvf"));
  Draw();
  CEq* first = Doc().m_root->m_type == EQTYPE_MULTIBOX ? Doc().m_root->m_child->m_child : Doc().m_root->m_child;
  ASSERT_NE(first, nullptr);
  HRect place, frame;
  Doc().eq_get_rect(first, place, frame);
  Rect pane;
  view->CalcPortFrameRect(pane);
  Point port{SInt16(pane.top + (place.top + place.bottom) / 2 - view->Drawer().m_scroll_y),
             SInt16(pane.left + (place.left + 2 * place.right) / 3 - view->Drawer().m_scroll_x)};
  Point global = port;
  view->PortToGlobalPoint(global);
  // A click, then a second one in time and place: a double click.
  for (const UInt32 when : {1000u, 1010u}) {
    SMouseDownEvent press = Press(when, global, 0);
    press.wherePort = port;
    view->Click(press);
  }
  ASSERT_EQ(Doc().m_Selection.active, 1);
  view->RunCommand([](CEqEdit& e) { return e.EChar('q'); });
  Doc().ed_hide_caret();
  const auto incremental = Pixels();
  SavePicture("view-mouse/double-click-then-key");
  ForgetDrawing();
  const auto full = Draw();
  EXPECT_TRUE(incremental == full) << Difference(incremental, full);
}

}  // namespace
}  // namespace viewtest
