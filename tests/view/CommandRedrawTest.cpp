// Commands run through the calling protocol (keys as the window hands them
// to the view, an alignment change, a matrix row): after each one the
// incremental redraw shows exactly what a full redraw shows.
#include <functional>
#include <string>
#include <vector>

#include "editor/templates/CAction_Matrix.h"
#include "editor/core/EqEditorServices.h"
#include "editor/typing/EqKeyEntry.h"
#include "model/EqBuilders.h"
#include "platform/events/Events.h"
#include "preferences/CEqPref.h"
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

// A key as the window hands it to the editor: its virtual key code, its
// character and the modifiers held.
struct Keystroke {
  UInt8 code;
  UInt8 character;
  EventModifiers modifiers = 0;
};
Keystroke Typed(char c) { return {0, UInt8(c)}; }
constexpr Keystroke kReturn{kVK_Return, '\r'}, kDelete{kVK_Delete, 0x08}, kForwardDelete{kVK_ForwardDelete, 0x7F},
    kTab{kVK_Tab, '\t'}, kLeft{kVK_LeftArrow, 0x1C}, kRight{kVK_RightArrow, 0x1D}, kUp{kVK_UpArrow, 0x1E},
    kDown{kVK_DownArrow, 0x1F}, kShiftLeft{kVK_LeftArrow, 0x1C, shiftKey}, kShiftRight{kVK_RightArrow, 0x1D, shiftKey};

class CommandRedraw : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    saved_services_ = eq_editor_services();
    eq_editor_services() = EqEditorServices();
    saved_auto_style_ = CEqPref::sAutoApplyStyle;
  }
  void TearDown() override {
    CEqPref::sAutoApplyStyle = saved_auto_style_;
    eq_editor_services() = saved_services_;
    ViewTest::TearDown();
  }

  // Runs one command through the view and compares its picture with a full
  // redraw; the pictures go to the build folder under name.
  void Command(const std::function<UInt8(CEqEdit&)>& command, const std::string& name) {
    view->RunCommand([&](CEqEdit& e) { return command(e); });
    ExpectAsFullRedraw(name);
  }

  // A key run as the window runs it (the editor's key handler through the
  // view's calling protocol, the reference x left to the handler), then
  // compared with a full redraw.
  void Press(const Keystroke& key, const std::string& name) {
    RunKey(key);
    ExpectAsFullRedraw(name);
  }
  // The key alone.
  void RunKey(const Keystroke& key) {
    EventRecord event;
    event.what = keyDown;
    event.message = UInt32(key.code) << 8 | key.character;
    event.modifiers = key.modifiers;
    view->RunCommand(
        [&](CEqEdit& e) {
          ed_do_key(e, &event);
          return UInt8(1);
        },
        CEqView::ReferenceX::kKeep);
  }
  void Press(const std::vector<Keystroke>& keys, const std::string& name) {
    for (size_t i = 0; i < keys.size(); ++i) Press(keys[i], name + "-" + std::to_string(i));
  }
  void Type(const std::string& text, const std::string& name) {
    for (size_t i = 0; i < text.size(); ++i) Press(Typed(text[i]), name + "-" + std::to_string(i));
  }
  void Undo(const std::string& name) {
    Command([](CEqEdit& e) { return e.m_ActionMgr.Undo(); }, name);
  }
  void PlaceCaret(CEq* box, CEq* after) {
    view->RunCommand([&](CEqEdit& e) {
      e.ed_place_caret(box, after);
      return UInt8(1);
    });
  }

  // The window's picture, saved under name, is what a full redraw shows.
  void ExpectAsFullRedraw(const std::string& name) {
    Doc().ed_hide_caret();
    const auto incremental = Pixels();
    SavePicture(name);
    ForgetDrawing();
    const auto full = Draw();
    EXPECT_TRUE(incremental == full) << name << ": " << Difference(incremental, full);
  }

 private:
  EqEditorServices saved_services_;
  SInt16 saved_auto_style_ = 0;
};

TEST_F(CommandRedraw, EveryKeyLooksAsAFullRedraw) {
  ASSERT_TRUE(Open("equation-quadratic-formula.kvf"));
  CEq* row = Doc().m_Caret.box;
  CEq* last = row->m_child;
  while (last != nullptr && last->m_next != nullptr) last = last->m_next;
  Doc().m_Caret.node = last;
  Draw();
  Type("+ab=1", "typing-redraw/key");
  Press({kReturn, Typed('2'), kDelete, kDelete}, "typing-redraw/return-and-deletes");
  Undo("typing-redraw/undone");
  // The caret moves and a selection grows and shrinks: no node changes.
  Press({kLeft, kLeft, kShiftLeft, kShiftLeft, kShiftRight, kRight, kUp, kDown}, "typing-redraw/moves");
  // A character typed over a highlighted selection.
  view->RunCommand([row](CEqEdit& e) {
    e.ed_select(row, row->m_child, row, row->m_child->m_next->m_next);
    e.m_Caret.node = nullptr;
    return UInt8(1);
  });
  Press(Typed('q'), "typing-redraw/over-selection");
  // Keys at the start of the row: all that follows moves, its nested parts
  // whole; then the row shrinks back.
  PlaceCaret(row, nullptr);
  Press({Typed('w'), Typed('='), kTab, kForwardDelete, kForwardDelete}, "typing-redraw/row-start");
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
  Type("x+2", "deep-redraw/key");
  Undo("deep-redraw/undone");
  Press({kDelete, kReturn}, "deep-redraw/delete-and-return");
}

// A nest of rows as the editor's whole equation: each row that many letters
// and then an equation template holding the next row, the innermost two
// letters alone. The innermost row.
CEq* Nest(CEqEdit& edit, int depth, int letters) {
  auto row_of_letters = [](int count) {
    CEq* row = eqtest::Box();
    for (int i = 0; i < count; ++i) eqtest::Append(row, laytest::Var(char('a' + i % 2)));
    return row;
  };
  CEq* inner = row_of_letters(2);
  CEq* row = inner;
  for (int level = 1; level < depth; ++level) {
    CEq* around = row_of_letters(letters);
    eqtest::Append(around, eqtest::Template(EQTEMP_EQUATION, {row}));
    row = around;
  }
  edit.SetContent(row, 1);
  return inner;
}

// A key deep in a nest draws the rows around it without looking at their
// letters out of sight: each level more adds its row's last letters and its
// template to what the pass looks at (a handful of nodes in each of its two
// walks), not the forty letters before them.
TEST_F(CommandRedraw, KeysDeepInANestLookAtNoLettersOutOfSight) {
  constexpr int kLetters = 40;
  const int depths[2] = {20, 40};
  long walked[2] = {};
  for (int i = 0; i < 2; ++i) {
    CEq* inner = Nest(Doc(), depths[i], kLetters);
    ForgetDrawing();
    Doc().ed_place_caret(inner, inner->m_child);
    Draw();
    const std::string name = "nest-redraw/depth-" + std::to_string(depths[i]);
    Press(Typed('x'), name + "-first");
    const long before = CEqPortDraw::nodes_walked();
    RunKey(Typed('y'));
    walked[i] = CEqPortDraw::nodes_walked() - before;
    ExpectAsFullRedraw(name + "-second");
  }
  EXPECT_GT(walked[0], 0);
  EXPECT_LE(walked[1] - walked[0], 2 * 5 * (depths[1] - depths[0])) << walked[0] << " and " << walked[1];
}

// Keys in a line of several: Return in a fraction's numerator makes the
// fraction and its line taller and moves the line below it; Delete at the
// new numerator line's start joins the two again.
TEST_F(CommandRedraw, KeysThatChangeALinesHeightLookAsAFullRedraw) {
  ASSERT_TRUE(Open("equation-quadratic-formula.kvf"));
  CEq* row = Doc().m_Caret.box;
  CEq* last = row->m_child;
  while (last->m_next != nullptr) last = last->m_next;
  Doc().ed_place_caret(row, last);
  Draw();
  Press({kReturn, Typed('y')}, "height-redraw/second-line");
  CEq* multibox = first_of_type(Doc().m_root, EQTYPE_MULTIBOX);
  ASSERT_NE(multibox, nullptr);
  const CEq* below = multibox->m_child->m_next;
  ASSERT_NE(below, nullptr);
  CEq* numerator = first_of_type(first_of_type(multibox->m_child->m_child, EQTYPE_TEMPLATE)->m_child, EQTYPE_BOX);
  ASSERT_NE(numerator, nullptr);
  PlaceCaret(numerator, numerator->m_child->m_next);
  const SInt32 belowTop = below->m_bounds.top;
  Press(kReturn, "height-redraw/numerator-split");
  EXPECT_GT(below->m_bounds.top, belowTop) << "the line below moved down";
  Press(kDelete, "height-redraw/numerator-joined");
  EXPECT_EQ(below->m_bounds.top, belowTop);
}

// Letters that make a function name turn upright when the word is whole:
// the letters typed before it are drawn anew in their new style. The
// characters are drawn by the port's own drawers, so the style shows, and
// large enough that their inks stand apart (letters whose inks meet are
// drawn anew anyway).
TEST_F(CommandRedraw, AWordThatTurnsUprightLooksAsAFullRedraw) {
  Doc().eq_set_view_rate(300);
  Show({Char('x'), Char('=')});
  draw->own_drawers = {"english", "symbol", "accent"};
  CEqPref::sAutoApplyStyle = 0x9F;
  Doc().ed_place_caret(Doc().m_root, Doc().m_root->m_child->m_next);
  Draw();
  const std::string word = "sin";
  Type(word, "word-redraw/key");
  ASSERT_EQ(Doc().m_root->m_child->m_next->m_next->m_style, Doc().m_root->m_child->m_next->m_next->m_next->m_style);
  EXPECT_NE(Doc().m_root->m_child->m_next->m_next->m_style, Doc().m_root->m_child->m_style)
      << "the word took the style of function names";
  Press({Typed('x'), kDelete, kDelete}, "word-redraw/broken");
}

// What a box paints past its ink (its background fill, the control mark of
// a strut inside it) grows and shrinks with what is typed into it, and
// moves with what is typed before it.
TEST_F(CommandRedraw, KeysInABoxThatPaintsPastItsInkLookAsAFullRedraw) {
  Doc().m_show_control = 1;
  CEq* filled = eqtest::Box({Char('a'), eq_make_mathstruct_ascent()});
  filled->m_back_color = AddColour(Doc(), RGBColor{0, 0xFFFF, 0xFFFF});
  Show({Char('x'), filled, Char('y')});
  Doc().ed_place_caret(filled, filled->m_child);
  Draw();
  Press({Typed('b'), Typed('c'), kDelete, kDelete}, "painted-redraw/inside");
  PlaceCaret(Doc().m_root, Doc().m_root->m_child);
  Press({Typed('w'), Typed('w'), kDelete}, "painted-redraw/before");
}

// The layout overlays are drawn over every node's paint, and the nesting
// display marks the caret's box: keys and moves under them redraw as a
// full pass would.
TEST_F(CommandRedraw, KeysUnderTheLayoutOverlaysLookAsAFullRedraw) {
  ASSERT_TRUE(Open("equation-quadratic-formula.kvf"));
  CEq* last = Doc().m_Caret.box->m_child;
  while (last != nullptr && last->m_next != nullptr) last = last->m_next;
  Doc().m_Caret.node = last;
  for (UInt8 CEqn::*overlay : {&CEqn::m_show_bounds, &CEqn::m_show_nest_level}) {
    Doc().*overlay = 1;
    ForgetDrawing();
    Draw();
    Press({Typed('k'), kLeft, kDelete, kDown, kUp}, overlay == &CEqn::m_show_bounds ? "overlay-redraw/bounds"
                                                                                      : "overlay-redraw/nesting");
    Doc().*overlay = 0;
  }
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
