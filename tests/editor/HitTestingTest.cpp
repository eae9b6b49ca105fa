// Hit testing and mouse selection: the one-third rule, parts under the
// pointer and the one-second wait, nudged nodes at their nudged place,
// double and triple clicks, the selection rebuilt from its anchor. The
// gestures are scripted on the event queue with the test clock.
#include "editor/caret/EqMouseSelection.h"
#include "editor/caret/EqMovementActions.h"
#include "model/EqBuilders.h"
#include "platform/events/Events.h"
#include "tests/editor/EditingTest.h"
#include "tests/support/TestTrees.h"

namespace edtest {
namespace {

class HitTesting : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    ResetEventState();
    // From here the clock stands at 1000 and moves with the script, so the length of a press does
    // not depend on how fast the test runs.
    SetManualTickCount(1000);
  }
  void TearDown() override {
    // The button, keys and queued events are shared state outside the fixture. They are cleared
    // before the real clock comes back, so the next test does not begin with a held key or an old
    // event.
    ResetEventState();
    UseSystemTickCount();
    EditingTest::TearDown();
  }

  // Measured anew at each call, because edits and nudges move the nodes. Of the two rectangles
  // given back, the bounds are used and the frame is dropped.
  HRect Place(CEq* node) const {
    HRect bounds, frame;
    edit->eq_get_rect(node, bounds, frame);
    return bounds;
  }
  HPoint Middle(CEq* node) const {
    const HRect r = Place(node);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A press at point held for `ticks` without moving, then released; the
  // click then runs as the view runs it at the press.
  bool Press(HPoint point, UInt32 ticks) {
    // Point is written vertical first and HPoint horizontal first, hence the swap. Coordinates
    // must fit in 16 bits.
    const Point at{SInt16(point.v), SInt16(point.h)};
    SetMouseState(at, true);
    EventRecord move;
    move.what = osEvt;
    // An osEvt tells its kind in the top byte of the message, so the mouse-moved code is shifted
    // up by 24 bits.
    move.message = UInt32(mouseMovedMessage) << 24;
    // The hold is expressed in the event's time: with the clock at 1000 and 60 ticks, both events
    // are stamped 1060. The release copies the time and the place, so the pointer does not move.
    move.when = TickCount() + ticks;
    move.where = at;
    QueueEventRecord(move);
    EventRecord up = move;
    up.what = mouseUp;
    up.message = 0;
    QueueEventRecord(up);
    // The button is down and both events are queued before the call, since the click follows the
    // press to its release within it.
    const bool hit = ed_do_click(*edit, point);
    // Removes whatever the click did not read, so that a click that returns early leaves no events
    // for the next one.
    FlushEvents(everyEvent, 0);
    return hit;
  }
  bool Click(HPoint point) { return Press(point, 1); }

  // a, a fraction of 1 over 2, b.
  CEq* SetFraction() {
    CEq* root = eqtest::Box();
    eqtest::Text(root, "a");
    CEq* fraction = eq_make_vertical_fraction(EQVARIABLE_LINE2);
    // The denominator is the fraction's first child and the numerator the second, so the 2 is set
    // before the 1.
    eqtest::Text(fraction->m_child, "2");
    eqtest::Text(fraction->m_child->m_next, "1");
    eqtest::Append(root, fraction);
    eqtest::Text(root, "b");
    // The document takes over this very tree, so the fraction returned below points into it and
    // can be compared with the caret's node.
    EXPECT_TRUE(edit->SetContent(root, 1));
    return fraction;
  }
  // The third child, after the denominator and the numerator.
  static CEq* Bar(CEq* fraction) { return fraction->m_child->m_next->m_next; }
};

TEST_F(HitTesting, OneThirdIntoACharacterIsBeforeIt) {
  Set("abc");
  for (int k = 0; k < 3; ++k) {
    CEq* c = NodeAt(edit->m_root, k);
    const HRect r = Place(c);
    // For a character from 100 to 130 this gives 110: a click at 110 falls before the character
    // and one at 111 after it, so the boundary point itself belongs to the left side.
    const SInt32 third = r.left + (r.right - r.left) / 3;
    const SInt32 y = (r.top + r.bottom) / 2;
    SCOPED_TRACE(k);
    ASSERT_TRUE(Click({third, y}));
    // For the first character this asks for index -1, which has to stand for the start of the
    // line.
    EXPECT_EQ(edit->m_Caret.node, NodeAt(edit->m_root, k - 1));
    ASSERT_TRUE(Click({third + 1, y}));
    EXPECT_EQ(edit->m_Caret.node, c);
    EXPECT_EQ(edit->m_Selection.anchorNode, c);
  }
}

TEST_F(HitTesting, RightOfAndBelowTheEquationLandInIt) {
  Set("{ab|cd}");
  const HRect last = Place(Line(*edit, 1));
  // Far to the right on the last line means after its last character, index 1 in "cd".
  ASSERT_TRUE(Click({last.right + 500, last.top + 1}));
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 1));
  EXPECT_EQ(edit->m_Caret.node, NodeAt(Line(*edit, 1), 1));
  ASSERT_TRUE(Click({last.left, last.bottom + 500}));
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 1));
  // Left of the equation: nothing, and the anchor goes.
  EXPECT_FALSE(Click({-5, last.top + 1}));
  EXPECT_EQ(edit->m_Selection.anchorBox, nullptr);
  // The caret stays where the last successful click put it, although the anchor is cleared.
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 1));
}

TEST_F(HitTesting, AQuickPressOnABarSelectsIt) {
  struct Case {
    UInt32 held;
    bool selected;
  };
  // Sixty ticks make one second, and the limit is inclusive: 59 and 60 select the bar, 61 makes it
  // an ordinary click.
  for (const Case c : {Case{59, true}, Case{60, true}, Case{61, false}}) {
    SCOPED_TRACE(c.held);
    CEq* fraction = SetFraction();
    ASSERT_TRUE(Press(Middle(Bar(fraction)), c.held));
    EXPECT_EQ(edit->m_Selection.active, c.selected ? 1 : 0);
    EXPECT_EQ(edit->ed_is_single_part_selected(), c.selected);
    if (c.selected) {
      EXPECT_EQ(edit->m_Caret.node, Bar(fraction));
      // The selected bar is the caret's node while the caret's box is the root, although the bar
      // is a child of the fraction. Such a pair is no place to type at.
      EXPECT_EQ(edit->m_Caret.box, edit->m_root);
    } else {
      EXPECT_NE(edit->m_Caret.node, Bar(fraction));
    }
  }
}

TEST_F(HitTesting, ADoubleClickAfterAPartSelectionKeepsIt) {
  CEq* fraction = SetFraction();
  const long nodes = eqtest::CountNodes(edit->m_root);
  ASSERT_TRUE(Click(Middle(Bar(fraction))));
  ASSERT_TRUE(edit->ed_is_single_part_selected());
  EXPECT_FALSE(ed_do_dbl_click(*edit));
  EXPECT_EQ(edit->m_Caret.node, Bar(fraction));
  // Three ways of deleting are tried with the bar selected. The node count and the links must come
  // out as before, since a fraction without its bar would be a broken template.
  edit->EBlockDelete();
  edit->EDel();
  edit->EBackDelete();
  Settle();
  EXPECT_TRUE(eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays));
  EXPECT_EQ(eqtest::CountNodes(edit->m_root), nodes);  // a part is never removed
}

TEST_F(HitTesting, EndingAPartSelectionLeavesACaretPlace) {
  CEq* fraction = SetFraction();
  ASSERT_TRUE(Click(Middle(Bar(fraction))));
  ASSERT_TRUE(edit->ed_is_single_part_selected());
  edit->ed_end_selection();
  EXPECT_EQ(edit->m_Caret.box, edit->m_root);
  // The caret moves up from the bar to the fraction, which is a child of the root box, so box and
  // node match again.
  EXPECT_EQ(edit->m_Caret.node, fraction);
}

TEST_F(HitTesting, AnEditDropsTheAnchor) {
  // The anchor may name a node the edit takes out: Shift extension starts
  // afresh from the caret.
  Set("abc");
  // The middle lies beyond the first third, so caret and anchor both go to b, the node that the
  // deletion then removes.
  ASSERT_TRUE(Click(Middle(NodeAt(edit->m_root, 1))));
  ASSERT_NE(edit->m_Selection.anchorBox, nullptr);
  edit->EBackDelete();
  EXPECT_EQ(edit->m_Selection.anchorBox, nullptr);
  EXPECT_EQ(edit->m_Selection.anchorNode, nullptr);
}

TEST_F(HitTesting, OptionClickSelectsTheWholeSlot) {
  CEq* fraction = SetFraction();
  CEq* numerator = fraction->m_child->m_next;
  SetKeyDown(kVK_Option, true);
  ASSERT_TRUE(Click(Middle(numerator->m_child)));
  ReleaseAllKeys();
  EXPECT_EQ(edit->m_Selection.active, 1);
  EXPECT_EQ(edit->m_Selection.start.box, numerator);
  EXPECT_EQ(edit->m_Selection.end.box, numerator);
  // Null at both ends stands for the whole slot here, not for an empty range.
  EXPECT_EQ(edit->m_Selection.start.node, nullptr);
  EXPECT_EQ(edit->m_Selection.end.node, nullptr);
}

TEST_F(HitTesting, ANudgedTemplateIsHitWhereItIsDrawn) {
  Set("aR(xy)b");
  CEq* root = NodeAt(edit->m_root, 1);
  CEq* slot = root->m_child;
  // Measured before the nudge, so adding 40 gives the place where y is drawn afterwards.
  const HPoint y = Middle(slot->m_child->m_next);
  root->m_nudge.v = 40 * 32;  // 40 pixels down at 100 %
  // The nudge was written straight into the node, so the document's list has to be brought up to
  // date by hand.
  edit->eq_register_all_nudge(edit->m_root);
  ASSERT_TRUE(Click({y.h, y.v + 40}));
  EXPECT_EQ(edit->m_Caret.box, slot);
  EXPECT_EQ(edit->m_Caret.node, slot->m_child->m_next);
  // Hit testing must leave the stored nudge as it found it.
  EXPECT_EQ(root->m_nudge.v, 40 * 32);
  // Where it stood before its nudge there is no slot.
  ASSERT_TRUE(Click(y));
  EXPECT_EQ(edit->m_Caret.box, edit->m_root);
}

TEST_F(HitTesting, DoubleAndTripleClicksSelectRunsAndLines) {
  Set("{ab\\plusc_d|xy}");
  ASSERT_TRUE(Click(Middle(NodeAt(Line(*edit, 0), 1))));
  // The double click takes no point; it works from the caret left by the click before it, so the
  // order of the two calls matters.
  ASSERT_TRUE(ed_do_dbl_click(*edit));
  EXPECT_EQ(edit->m_Selection.start.node, nullptr);
  EXPECT_EQ(edit->m_Selection.end.node, NodeAt(Line(*edit, 0), 3));  // a b + c, up to the space
  EXPECT_EQ(edit->m_Selection.anchorBox, Line(*edit, 0));
  EXPECT_EQ(edit->m_Selection.anchorNode, nullptr);
  ASSERT_TRUE(ed_do_triple_click(*edit));
  EXPECT_EQ(edit->m_Selection.start.box, Line(*edit, 0));
  EXPECT_EQ(edit->m_Selection.end.box, Line(*edit, 0));
  // The line has six nodes, the space included, so index 5 is the d; the triple click passes the
  // space where the double click stopped.
  EXPECT_EQ(edit->m_Selection.end.node, NodeAt(Line(*edit, 0), 5));
}

TEST_F(HitTesting, TheSelectionFromTheAnchorLiftsItIntoTheCaretBox) {
  // The caret goes after c, index 3, as the whole R(xy) counts as one node of the root box.
  Set("aR(xy)bc", 0, 3);
  CEq* root = NodeAt(edit->m_root, 1);
  edit->m_Selection.anchorBox = root->m_child;
  edit->m_Selection.anchorNode = root->m_child->m_child;
  ed_set_blocking(*edit);
  EXPECT_EQ(edit->m_Selection.active, 1);
  EXPECT_EQ(edit->m_Selection.start.box, edit->m_root);
  // Both ends of a selection must lie in one box. The anchor x is in the slot, so it is replaced
  // by the template that holds the slot and stands in the caret's box.
  EXPECT_EQ(edit->m_Selection.start.node, root);
  EXPECT_EQ(edit->m_Selection.end.node, NodeAt(edit->m_root, 3));
  // Back at the anchor: no selection.
  edit->m_Caret.box = edit->m_Selection.anchorBox;
  edit->m_Caret.node = edit->m_Selection.anchorNode;
  ed_set_blocking(*edit);
  EXPECT_EQ(edit->m_Selection.active, 0);
  EXPECT_EQ(edit->m_Selection.anchorBox, nullptr);
}

}  // namespace
}  // namespace edtest
