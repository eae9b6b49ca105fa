// Commands run through the calling protocol (keys as the window hands them
// to the view, an alignment change, a matrix row): after each one the
// incremental redraw shows exactly what a full redraw shows.
#include <functional>
#include <string>
#include <vector>

#include "editor/templates/CAction_Matrix.h"
#include "editor/core/EqAutoStyles.h"
#include "editor/core/EqEditorServices.h"
#include "editor/typing/EqKeyEntry.h"
#include "layout/CEqnLayout.h"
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

// A row of letters, cycling through the first `kinds` of the alphabet.
CEq* RowOfLetters(int count, int kinds) {
  CEq* row = eqtest::Box();
  for (int i = 0; i < count; ++i) eqtest::Append(row, laytest::Var(char('a' + i % kinds)));
  return row;
}

// A nest as the editor's whole equation: the innermost row of letters, and
// around each row a level of that many letters and then the template
// `around` makes of the row. The innermost row.
CEq* NestOf(CEqEdit& edit, int depth, CEq* inner, const std::function<CEq*()>& letters,
            const std::function<CEq*(CEq*)>& around) {
  CEq* row = inner;
  for (int level = 1; level < depth; ++level) {
    CEq* outer = letters();
    eqtest::Append(outer, around(row));
    row = outer;
  }
  edit.SetContent(row, 1);
  return inner;
}

// A nest of rows: each row that many letters and then an equation template
// holding the next row, the innermost two letters alone.
CEq* Nest(CEqEdit& edit, int depth, int letters) {
  return NestOf(
      edit, depth, RowOfLetters(2, 2), [letters] { return RowOfLetters(letters, 2); },
      [](CEq* row) { return eqtest::Template(EQTEMP_EQUATION, {row}); });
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

// Letters out of sight when keys are typed show as a full redraw shows them
// once the view scrolls to them.
TEST_F(CommandRedraw, WhatKeysLeftOutOfSightShowsOnceTheViewScrollsToIt) {
  CEq* row = eqtest::Box();
  for (int i = 0; i < 120; ++i) eqtest::Append(row, laytest::Var(char('a' + i % 8)));
  Doc().SetContent(row, 1);
  ForgetDrawing();
  Doc().ed_place_caret(row, eqtest::Child(row, 2));
  Draw();
  Press(Typed('x'), "out-of-sight/first");
  RunKey(Typed('y'));
  CEq* last = row->m_child;
  while (last->m_next != nullptr) last = last->m_next;
  PlaceCaret(row, last);
  EXPECT_GT(draw->m_scroll_x, 0);
  ExpectAsFullRedraw("out-of-sight/scrolled");
}

// What the work of a key counts, for comparing keys in rows of different
// lengths or nests of different depths.
struct KeyWork {
  long looks = 0, searched = 0, read = 0, laidOut = 0, walked = 0;
  static KeyWork Now() {
    return {CAutoStyles::looks_taken(), CEqnLayout::children_searched(), CEqnLayout::row_children_read(),
            CEqnLayout::nodes_laid_out(), CEqPortDraw::nodes_walked()};
  }
  KeyWork operator-(const KeyWork& o) const {
    return {looks - o.looks, searched - o.searched, read - o.read, laidOut - o.laidOut, walked - o.walked};
  }
  bool operator==(const KeyWork&) const = default;
};

std::ostream& operator<<(std::ostream& out, const KeyWork& w) {
  return out << "looks " << w.looks << ", searched " << w.searched << ", read " << w.read << ", laid out "
             << w.laidOut << ", walked " << w.walked;
}

// A nest of vertical fractions, as deep documents are made: each level
// that many letters and then a fraction whose first part is the next level
// and whose second a 2, the innermost level its letters alone.
CEq* FractionNest(CEqEdit& edit, int depth, int letters) {
  return NestOf(
      edit, depth, RowOfLetters(letters, 8), [letters] { return RowOfLetters(letters, 8); },
      [](CEq* row) {
        return eqtest::Template(EQTEMP_VERTICAL_FRACTION,
                                {row, eqtest::Box({Char('2')}), laytest::Stretchy(EQVARIABLE_LINE2)});
      });
}

// A key in the innermost row of a deep nest of fractions costs each level
// around it the same few nodes, whatever the depth: the layout lays out the
// level's row and fraction and places again the row's last letter and the
// fraction (that letter, whose ink may reach into the fraction, is drawn
// again, not measured again); the redraw asks what the levels paint past
// their ink again without a new record of it. The window shows
// what a full redraw shows, and every node stands where a whole layout puts
// it.
TEST_F(CommandRedraw, AKeyDeepInFractionsCostsAFewNodesALevel) {
  constexpr int kLetters = 30;
  const int depths[2] = {10, 40};
  KeyWork work[2];
  long made[2] = {};
  for (int i = 0; i < 2; ++i) {
    CEq* inner = FractionNest(Doc(), depths[i], kLetters);
    ForgetDrawing();
    Doc().ed_place_caret(inner, eqtest::Child(inner, kLetters / 2));
    Draw();
    const std::string name = "fraction-nest-redraw/depth-" + std::to_string(depths[i]);
    Press(Typed('x'), name + "-first");
    const KeyWork before = KeyWork::Now();
    const long madeBefore = eqview::BeyondInk::entries_made();
    RunKey(Typed('y'));
    work[i] = KeyWork::Now() - before;
    made[i] = eqview::BeyondInk::entries_made() - madeBefore;
    ExpectAsFullRedraw(name + "-second");
    laytest::ExpectIncrementalEqualsFull(Doc(), name);
  }
  const long levels = depths[1] - depths[0];
  const KeyWork more = work[1] - work[0];
  EXPECT_EQ(more.laidOut, 2 * levels) << "a row and a fraction a level";
  EXPECT_EQ(more.read, 2 * levels) << "a letter and a fraction a level";
  EXPECT_EQ(more.searched, 0);
  EXPECT_LE(more.walked, 2 * 8 * levels) << work[0] << "; " << work[1];
  EXPECT_EQ(made[1], made[0]) << "the levels' records are taken over";
}

// A key in a row before a nest of fractions whose deeper levels lie out of
// sight to the right (the window is narrower than the nest) asks nothing
// anew of those levels: what they paint past their ink is known from the
// pass before, for the outermost row and for one further down alike, so
// that a deeper nest asks no more.
TEST_F(CommandRedraw, AKeyBeforeLevelsOutOfSightAsksNothingOfThem) {
  constexpr int kLetters = 30;
  const int depths[2] = {10, 40};
  for (const int levelsAbove : {0, 4}) {
    long asked[2] = {};
    for (int i = 0; i < 2; ++i) {
      CEq* row = FractionNest(Doc(), depths[i], kLetters);
      for (int up = depths[i] - 1 - levelsAbove; up > 0; --up) row = row->m_parent->m_parent;
      ForgetDrawing();
      Doc().ed_place_caret(row, eqtest::Child(row, kLetters / 2));
      Draw();
      const std::string name =
          "out-of-sight-redraw/above-" + std::to_string(levelsAbove) + "-depth-" + std::to_string(depths[i]);
      Press(Typed('x'), name + "-first");
      const long before = eqview::BeyondInk::nodes_asked();
      RunKey(Typed('y'));
      asked[i] = eqview::BeyondInk::nodes_asked() - before;
      ExpectAsFullRedraw(name + "-second");
    }
    EXPECT_EQ(asked[1], asked[0]) << levelsAbove << " levels above the typed row";
  }
}

// The style of every character of a row, in order.
std::vector<EQSTYLE> StylesOf(const CEq* row) {
  std::vector<EQSTYLE> styles;
  for (const CEq* c = row->m_child; c != nullptr; c = c->m_next) styles.push_back(EQSTYLE(c->m_style));
  return styles;
}

// Keys typed at the end of a long word cost what they change, not the row:
// the looks the undo record takes, the children the layout looks at and
// reads, the nodes it lays out and those the redraw walks are the same at
// 1,000 letters and at 8,000 (the first key, which takes the row's records,
// is not counted). The word typed turns into a function name; undone, every
// letter has its style back, redone the function's.
TEST_F(CommandRedraw, KeysAtTheEndOfALongRowCostWhatTheyChange) {
  CEqPref::sAutoApplyStyle = 0x9F;
  const int lengths[2] = {1000, 8000};
  KeyWork work[2];
  for (int i = 0; i < 2; ++i) {
    CEq* row = eqtest::Box();
    for (int letter = 0; letter < lengths[i]; ++letter) eqtest::Append(row, laytest::Var(char('a' + letter % 2)));
    Doc().SetContent(row, 1);
    Doc().ed_place_caret(Doc().m_root, eqtest::Child(Doc().m_root, lengths[i] - 1));
    ForgetDrawing();
    Draw();
    const std::vector<EQSTYLE> typedInto = StylesOf(Doc().m_root);
    const std::string name = "long-row-redraw/" + std::to_string(lengths[i]);
    RunKey(Typed('+'));
    const KeyWork before = KeyWork::Now();
    for (const char key : std::string("sin")) RunKey(Typed(key));
    work[i] = KeyWork::Now() - before;
    ExpectAsFullRedraw(name + "-typed");
    const std::vector<EQSTYLE> typed = StylesOf(Doc().m_root);
    ASSERT_EQ(typed.size(), typedInto.size() + 4);
    EXPECT_EQ(typed.back(), EQSTYLE_FUNCTION) << "sin is a function name";
    Undo(name + "-undone");
    EXPECT_EQ(StylesOf(Doc().m_root), typedInto);
    Command([](CEqEdit& e) { return e.m_ActionMgr.Redo(); }, name + "-redone");
    EXPECT_EQ(StylesOf(Doc().m_root), typed);
  }
  EXPECT_GT(work[0].laidOut, 0);
  EXPECT_EQ(work[1], work[0]);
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
