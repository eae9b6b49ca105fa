// The caret and the selection highlight: pen widths by view rate, the
// selection's regions for selections in a row, in a template and across the
// lines of a multi-line box, and the inverted pixels.
#include <algorithm>

#include "ViewTestSupport.h"
#include "editor/typing/EqKeyEntry.h"
#include "model/EqTree.h"
#include "platform/events/Events.h"
#include "preferences/CEqPref.h"
#include "tests/support/EditorSelection.h"
#include "view/ViewGeometry.h"

namespace viewtest {
namespace {

using eqtest::Char;
using eqtest::Child;

constexpr UInt32 kWhite = 0xFFFFFF, kBlack = 0;

class CaretSelection : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    savedShowCursor = CEqPref::sShowCursor;
    CEqPref::sShowCursor = 0;
  }
  void TearDown() override {
    CEqPref::sShowCursor = savedShowCursor;
    ViewTest::TearDown();
  }
  // Selects in box from after `after` (null: its start) through `through`.
  void Select(CEq* box, CEq* after, CEq* through, CEq* current = nullptr) {
    KvfSelection s;
    s.active = 1;
    s.first_box = s.last_box = box;
    s.first_anchor = after;
    s.last_anchor = through;
    s.first_position = after == nullptr ? 0 : Index(after) + 1;
    s.last_position = through == nullptr ? 0 : Index(through) + 1;
    s.current = current != nullptr ? current : through;
    eqtest::SetSelection(Doc(), s);
  }
  static int Index(const CEq* n) {
    int i = 0;
    while (n->m_prev != nullptr) n = n->m_prev, ++i;
    return i;
  }
  // The block region's rectangles (local to the view).
  std::vector<Rect> Highlight() const {
    std::vector<Rect> out;
    RgnHandle r = view->GetEditor()->m_OnScreen.blockRgn;
    for (long i = 0; r != nullptr && i < GetRegionRectCount(r); ++i) {
      Rect q;
      GetRegionRect(r, i, &q);
      out.push_back(q);
    }
    return out;
  }
  // A node's rectangle as the highlight shows it: bounds across, frame down.
  Rect Shown(const HRect& b, const HRect& f) const { return eqview::qd_rect(b.left, b.top + f.top, b.right, b.top + f.bottom); }
  Rect NodeRect(CEq* n) {
    HRect b, f;
    Doc().eq_get_frame_nudge(n, b, f);
    return Shown(b, f);
  }
  Rect RangeRect(CEq* from, CEq* to) {
    HRect b, f;
    Doc().eq_get_frame_range(from, to, b, f);
    return Shown(b, f);
  }
  UInt8 savedShowCursor = 0;
};

// ---- The caret ----

TEST_F(CaretSelection, TheCaretsPenGrowsWithTheViewRate) {
  struct Case {
    SInt16 rate, width;
  };
  for (const Case c : {Case{299, 1}, Case{300, 2}, Case{799, 2}, Case{800, 3}}) {
    Doc().m_view_rate = c.rate;
    HRect bounds{20, 10, 60, 50}, frame{0, 5, 40, 35};
    const auto before = Pixels();
    draw->eq_draw_caret(bounds, frame, 7);
    const auto after = Pixels();
    // Columns 27 .. 27 + w - 1 inverted from frame top to frame bottom.
    for (SInt16 x = 25; x < 32; ++x) {
      const bool inCaret = x >= 27 && x < 27 + c.width;
      EXPECT_EQ(PixelAt(x, 30), inCaret ? kBlack : kWhite) << c.rate << " % at x " << x;
    }
    EXPECT_EQ(PixelAt(27, 15), kBlack);
    EXPECT_EQ(PixelAt(27, 14), kWhite);
    EXPECT_EQ(PixelAt(27, 45 - c.width), kBlack);
    EXPECT_EQ(PixelAt(27, 45), kWhite);
    draw->eq_draw_caret(bounds, frame, 7);  // the blink's second half
    EXPECT_EQ(Pixels(), before) << c.rate;
    EXPECT_NE(after, before);
  }
}

TEST_F(CaretSelection, TheShowCursorOptionUnderlinesTheCaretsBox) {
  CEqPref::sShowCursor = 1;
  HRect bounds{20, 10, 60, 50}, frame{4, 5, 40, 35};
  draw->eq_draw_caret(bounds, frame, 7);
  // From the frame's left to the box's right edge less one, under the frame.
  EXPECT_EQ(PixelAt(23, 45), kWhite);
  EXPECT_EQ(PixelAt(24, 45), kBlack);
  EXPECT_EQ(PixelAt(59, 45), kBlack);
  EXPECT_EQ(PixelAt(60, 45), kWhite);
  SavePicture("caret_show_cursor");
}

// ---- Selections ----

TEST_F(CaretSelection, SelectionsInARowAreTheirNodesRanges) {
  Show({Char('a'), Char('+'), Char('b'), Char('='), Char('c')});
  CEq* root = Doc().m_root;
  struct Case {
    const char* name;
    CEq *after, *through;
    CEq *from, *to;  // the range expected
  };
  const Case cases[] = {
      {"from the start", nullptr, Child(root, 1), Child(root, 0), Child(root, 1)},
      {"in the middle", Child(root, 0), Child(root, 2), Child(root, 1), Child(root, 2)},
      {"backwards", Child(root, 3), Child(root, 0), Child(root, 1), Child(root, 3)},
  };
  for (const Case& c : cases) {
    Draw();
    Select(root, c.after, c.through);
    if (std::string(c.name) == "backwards") {
      std::swap(Doc().m_Selection.start.nodeIndex, Doc().m_Selection.end.nodeIndex);
      std::swap(Doc().m_Selection.start.node, Doc().m_Selection.end.node);
    }
    draw->eq_draw_block();
    const auto rects = Highlight();
    ASSERT_EQ(rects.size(), 1u) << c.name;
    EXPECT_TRUE(rects[0] == RangeRect(c.from, c.to)) << c.name;
    // The view's selection region is the same rectangle on the desktop.
    Rect global;
    GetRegionBounds(draw->SelectionRegion(), &global);
    Point corner{rects[0].top, rects[0].left};
    view->FocusDraw();
    LocalToGlobal(&corner);
    LView::OutOfFocus(nullptr);
    EXPECT_EQ(global.left, corner.h) << c.name;
    EXPECT_EQ(global.top, corner.v) << c.name;
  }
}

// A click tests the region of the selection last shown to start a drag: a
// deleted selection leaves no such region behind.
TEST_F(CaretSelection, ADeletedSelectionLeavesNoRegionToDragFrom) {
  struct Case {
    const char* name;
    void (*remove)(CEqEdit&);
  } cases[] = {
      {"block delete", [](CEqEdit& e) { e.EBlockDelete(); }},
      {"the Delete key", [](CEqEdit& e) {
         EventRecord key{};
         key.what = keyDown;
         key.message = (UInt32(kVK_Delete) << 8) | 0x08;
         ed_do_key(e, &key);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEq* a = Char('a');
    CEq* plus = Char('+');
    Show({a, plus, Char('b')});  // after what the case before left
    Select(Doc().m_root, a, plus);
    draw->eq_draw_block();
    ASSERT_NE(draw->SelectionRegion(), nullptr);
    c.remove(*view->GetEditor());
    EXPECT_EQ(draw->SelectionRegion(), nullptr);
    ASSERT_NE(a->m_next, nullptr);
    EXPECT_EQ(a->m_next->m_value, 'b');  // the "+" went
  }
}

TEST_F(CaretSelection, TheHighlightInvertsOnlyWhatChanged) {
  Show({Char('a'), Char('+'), Char('b'), Char('='), Char('c')});
  CEq* root = Doc().m_root;
  const auto plain = Draw();
  Select(root, nullptr, Child(root, 1));
  draw->eq_draw_block();
  const Rect first = RangeRect(Child(root, 0), Child(root, 1));
  // Inverted pixels are exactly the highlight.
  auto inverted = [&](const std::vector<UInt32>& now, SInt16 x, SInt16 v) {
    return now[size_t(v) * kWidth + x] == (~plain[size_t(v) * kWidth + x] & 0xFFFFFF);
  };
  auto shown = Pixels();
  for (SInt16 v = 0; v < 60; ++v)
    for (SInt16 x = 0; x < 120; ++x) {
      const bool in = x >= first.left && x < first.right && v >= first.top && v < first.bottom;
      ASSERT_EQ(inverted(shown, x, v), in) << x << "," << v;
    }
  SavePicture("selection_two_nodes");
  // Extended by two nodes: the first part stays inverted, the rest joins it.
  Select(root, nullptr, Child(root, 3));
  draw->eq_draw_block();
  const Rect both = RangeRect(Child(root, 0), Child(root, 3));
  shown = Pixels();
  for (SInt16 v = 0; v < 60; ++v)
    for (SInt16 x = 0; x < 120; ++x) {
      const bool in = x >= both.left && x < both.right && v >= both.top && v < both.bottom;
      ASSERT_EQ(inverted(shown, x, v), in) << x << "," << v;
    }
  // Shrunk back, and the same selection drawn again changes nothing.
  Select(root, nullptr, Child(root, 1));
  draw->eq_draw_block();
  draw->eq_draw_block();
  shown = Pixels();
  for (SInt16 v = 0; v < 60; ++v)
    for (SInt16 x = 0; x < 120; ++x) {
      const bool in = x >= first.left && x < first.right && v >= first.top && v < first.bottom;
      ASSERT_EQ(inverted(shown, x, v), in) << x << "," << v;
    }
}

TEST_F(CaretSelection, EqualAnchorsSelectNothingNotAPixelAtTheOrigin) {
  Show({Char('a'), Char('+'), Char('b')});
  CEq* root = Doc().m_root;
  const auto plain = Draw();
  Select(root, Child(root, 1), Child(root, 1));
  draw->eq_draw_block();
  EXPECT_TRUE(Highlight().empty());
  EXPECT_TRUE(EmptyRgn(draw->SelectionRegion()));
  EXPECT_EQ(Pixels(), plain);
}

TEST_F(CaretSelection, ANodeOfATemplateIsShownWithAPixelToSpare) {
  ASSERT_TRUE(Open("template-15-subscript-superscript.kvf"));
  Draw();
  CEq* script = Doc().m_root->m_child;
  while (script != nullptr && script->m_type != EQTYPE_TEMPLATE) script = script->m_next;
  ASSERT_NE(script, nullptr);
  CEq* slot = script->m_child;
  Select(slot, nullptr, slot->m_child, /*current=*/slot);
  draw->eq_draw_block();
  const auto rects = Highlight();
  ASSERT_EQ(rects.size(), 1u);
  // A slot under 4 points is first widened (heightened) by a pixel on each
  // side, as every selection is; then grown by one on every side.
  Rect expected = NodeRect(slot);
  InsetRect(&expected, expected.right - expected.left < 4 ? -2 : -1, expected.bottom - expected.top < 4 ? -2 : -1);
  EXPECT_TRUE(rects[0] == expected) << rects[0].left << "," << rects[0].top << "," << rects[0].right << ","
                                    << rects[0].bottom << " for " << expected.left << "," << expected.top << ","
                                    << expected.right << "," << expected.bottom;
  SavePicture("selection_template_slot");
}

TEST_F(CaretSelection, SmallSelectionsAreWidenedAndEverythingStaysInTheWorkArea) {
  Show({Char('a'), Char('+'), Char('b')});
  CEq* root = Doc().m_root;
  Draw();
  // A node narrower than 4 points at 100 % gets a pixel more on each side.
  CEq* plus = Child(root, 1);
  Select(root, Child(root, 0), plus);
  const Rect range = RangeRect(plus, plus);
  draw->eq_draw_block();
  auto rects = Highlight();
  ASSERT_EQ(rects.size(), 1u);
  const bool narrow = range.right - range.left < 4;
  EXPECT_EQ(rects[0].left, range.left - (narrow ? 1 : 0));
  EXPECT_EQ(rects[0].right, range.right + (narrow ? 1 : 0));
  // Scrolled past its left edge, the highlight starts at the view's edge.
  draw->m_scroll_x = 5;
  Select(root, nullptr, Child(root, 2));
  draw->eq_draw_block();
  rects = Highlight();
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects[0].left, 0);
  for (const Rect& r : rects) EXPECT_GE(r.top, 0);
  draw->m_scroll_x = 0;
}

TEST_F(CaretSelection, ASelectionAcrossLinesTakesTheirParts) {
  // Three lines "ab", "cd", "ef" as the document's multi-line root, each
  // laid out and stacked by hand (multi-line boxes have no layout yet).
  CEq* lines = eq_create_node(EQALIGN_H_EQUAL, EQALIGN_V_BASELINE);
  for (const char* text : {"ab", "cd", "ef"}) {
    CEq* box = eqtest::Box();
    eqtest::Text(box, text);
    eqtest::Append(lines, box);
  }
  Doc().SetContent(lines, 0);
  SInt32 top = 0, right = 0;
  for (CEq* line = lines->m_child; line != nullptr; line = line->m_next) {
    Doc().eq_calc_all(line);
    eqview::offset(line->m_bounds, 0, top - line->m_bounds.top);
    top = line->m_bounds.bottom + 4;
    right = std::max(right, line->m_bounds.right);
  }
  lines->m_bounds = {0, 0, right, top - 4};
  lines->m_frame = {0, 0, right, top - 4};
  ForgetDrawing();
  Draw();
  CEq *first = Child(lines, 0), *second = Child(lines, 1), *third = Child(lines, 2);
  KvfSelection s;
  s.active = 1;
  // From after "a" on the first line to after "e" on the third, made
  // backwards (the start on the later line).
  s.first_box = third;
  s.first_anchor = Child(third, 0);
  s.first_order = 2;
  s.last_box = first;
  s.last_anchor = Child(first, 0);
  s.last_order = 0;
  s.current = s.first_anchor;
  eqtest::SetSelection(Doc(), s);
  draw->eq_draw_block();
  RgnHandle expected = NewRgn();
  RgnHandle part = NewRgn();
  for (const Rect& r : {RangeRect(Child(first, 1), Child(first, 1)), RangeRect(Child(second, 0), Child(second, 1)),
                        RangeRect(Child(third, 0), Child(third, 0))}) {
    RectRgn(part, &r);
    UnionRgn(expected, part, expected);
  }
  EXPECT_TRUE(EqualRgn(expected, view->GetEditor()->m_OnScreen.blockRgn));
  EXPECT_EQ(Highlight().size(), 3u);
  SavePicture("selection_three_lines");
  // The whole multi-line box when it is the start box.
  s.first_box = s.last_box = lines;
  eqtest::SetSelection(Doc(), s);
  draw->eq_draw_block();
  const auto rects = Highlight();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_TRUE(rects[0] == NodeRect(lines));
  DisposeRgn(part);
  DisposeRgn(expected);
}

}  // namespace
}  // namespace viewtest
