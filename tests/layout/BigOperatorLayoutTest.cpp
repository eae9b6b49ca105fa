// Large operators and integrals with limits, read from KVF as a document
// holds them and laid out at 100% with the program's own fonts.
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include "layout/EqStretchy.h"
#include "model/EqTree.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace laytest;

// Feeds operator and integral templates through the document reader, lays them out, and checks
// exact bounds for a table of kinds, then relations between the parts. Lay sets the content behind
// a fixture's header, loads it, and only then applies the spacing and design changes a test has
// queued, because loading brings in the fixture's settings. Each Lay replaces the content, so a
// test that compares two layouts keeps numbers from the first, not nodes. In the kinds with a body
// the body is the first child and the sign the last, with the scripts or limits between them.
class BigOperatorLayout : public LayoutTest {
 protected:
  // Loads content (the inside of the document's content box) under the
  // settings of a fixture document (sum design 3, integral design 1), lays
  // it out at 100%, and gives the first node.
  CEq* Lay(const std::string& content) {
    // Read once and shared by later calls. The text is cut where the content begins, which keeps
    // the settings and drops the fixture's own equation.
    static const std::string header = [] {
      const std::string text =
          eqtest::ReadEquationFixture({"template-24-large-operator-with-subscript-superscript.kvf", ""});
      return text.substr(0, text.find("\\CONTENT"));
    }();
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is recorded
    // with its content and the function runs on.
    EXPECT_TRUE(eqtest::LoadEquation(*doc_, header + "\\CONTENT\r{\r\\B{" + content + "}\r}\r")) << content;
    // Applied in the order queued, so the later of two values for one slot wins.
    for (const auto& [slot, value] : m_spacing_changes) doc_->m_spacing[size_t(slot)] = value;
    // Zero stands for keeping the design that the fixture names.
    if (m_int_index != 0) doc_->m_int_index = m_int_index;
    SetRate(100);
    // Sets the loaded root as content again, so that the layout is done with the changes made
    // since the load.
    doc_->SetContent(Root(), 1);
    return Root()->m_child;
  }
  void SetSpacing(Sp slot, char unit, float value) {
    // Only queued here: a value written to the document now would be lost at the next load. The
    // queue is not emptied, so it holds for each later Lay in the same test.
    m_spacing_changes.emplace_back(slot, HUnit(unit, value));
  }
  // Gives a spacing slot in pixels as a float, with percentages taken of the given size class. It
  // reads the document as it stands, so call it after Lay; callers round it themselves.
  float Len(Sp slot, EQSIZE size = EQSIZE_FULL) {
    return doc_->eq_get_view_value(doc_->spacing(slot), stretchy::size_value(*doc_, size));
  }
  SInt32 m_int_index = 0;

 private:
  std::vector<std::pair<Sp, HUnit>> m_spacing_changes;
};

SInt32 Width(const CEq* n) { return std::abs(n->m_bounds.right - n->m_bounds.left); }
// The frame is relative to the node's own top, so adding that top gives the ink edge in the
// parent's coordinates.
SInt32 InkTop(const CEq* n) { return n->m_bounds.top + n->m_frame.top; }
SInt32 InkBottom(const CEq* n) { return n->m_bounds.top + n->m_frame.bottom; }
SInt32 BaselineIn(const CEq* n) { return n->m_bounds.top + n->m_baseline; }

// The contents the cases use.
const std::string kSum = "\\B{\\S(88)}";
const std::string kTall = "\\T(11,0){\\B{\\T(11,0){\\B{\\C(b)}\\V(0)}}\\V(0)}";  // a square root of a square root
const std::string kTaller = "\\T(11,0){\\B{" + kTall + "\\C(y)}\\V(0)}";
const std::string kIntegral = "\\I(0,1)";
const std::string kBigSum = "\\L(450,1)";

std::string SlotOf(const std::string& inside) { return "\\B{" + inside + "}"; }

// ---- Every kind as exact integers ----

struct KindCase {
  const char* content;
  HRect bounds;  // width, height as right, bottom
  SInt32 baseline;
  // One entry for each child, in child order; the number of entries is checked too.
  std::vector<HRect> slots;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.content; }

class EveryKind : public BigOperatorLayout, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKind, PlacesItsParts) {
  const KindCase& c = GetParam();
  CEq* t = Lay(c.content);
  ASSERT_EQ(t->m_type, EQTYPE_TEMPLATE);
  EXPECT_EQ(t->m_bounds.right - t->m_bounds.left, c.bounds.right);
  EXPECT_EQ(t->m_bounds.bottom - t->m_bounds.top, c.bounds.bottom);
  // For the sum with both limits, kind 27, the over limit moves the operator down 6 px, so the
  // baseline is 6 + 14 = 20. The limits are centred on the 19 px sign: (19 - 4) / 2 = 7 and (19 -
  // 12) / 2 = 3.
  EXPECT_EQ(t->m_baseline, c.baseline);
  size_t i = 0;
  for (const CEq* s = t->m_child; s != nullptr; s = s->m_next, ++i) {
    // Stops before reading past the expected slots when the template has more children than the
    // row.
    ASSERT_LT(i, c.slots.size());
    EXPECT_EQ(s->m_bounds, c.slots[i]) << "slot " << i;
  }
  // Catches the opposite case, a template with fewer children than the row.
  EXPECT_EQ(i, c.slots.size());
}

// Slots in the template's order: operator box or body first, then the
// scripts or limits, the sign last.
// clang-format off
INSTANTIATE_TEST_SUITE_P(BigOperatorLayout, EveryKind, ::testing::Values(
    KindCase{"\\T(24){\\B{\\S(88)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}}", {0, 0, 32, 22}, 15, {{0, 1, 19, 19}, {20, 15, 32, 22}, {20, 0, 24, 7}}},
    KindCase{"\\T(25){\\B{\\S(88)}\\B{\\C(i)}}", {0, 0, 22, 21}, 14, {{0, 0, 19, 18}, {20, 14, 22, 21}}},
    KindCase{"\\T(26){\\B{\\S(88)}\\B{\\C(n)}}", {0, 0, 24, 19}, 15, {{0, 1, 19, 19}, {20, 0, 24, 7}}},
    KindCase{"\\T(27){\\B{\\S(88)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}}", {0, 0, 19, 32}, 20, {{0, 6, 19, 24}, {3, 25, 15, 32}, {7, 0, 11, 7}}},
    KindCase{"\\T(28){\\B{\\S(88)}\\B{\\C(i)}}", {0, 0, 19, 25}, 14, {{0, 0, 19, 18}, {8, 18, 10, 25}}},
    KindCase{"\\T(29){\\B{\\S(88)}\\B{\\C(n)}}", {0, 0, 19, 24}, 20, {{0, 6, 19, 24}, {7, 0, 11, 7}}},
    KindCase{"\\T(30,0){\\B{\\C(fdx)}\\I(0,1)}", {0, 0, 31, 20}, 13, {{12, 3, 31, 17}, {0, 0, 10, 20}}},
    KindCase{"\\T(31,0){\\B{\\C(fdx)}\\B{\\C(D)}\\I(0,1)}", {0, 0, 34, 23}, 13, {{15, 3, 34, 17}, {8, 16, 13, 23}, {0, 0, 10, 20}}},
    KindCase{"\\T(32,0){\\B{\\C(fdx)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,1)}", {0, 0, 35, 25}, 15, {{16, 5, 35, 19}, {8, 18, 12, 25}, {11, 0, 14, 7}, {0, 2, 10, 22}}},
    KindCase{"\\T(33,0){\\B{\\C(fdx)}\\B{\\C(D)}\\I(0,1)}", {0, 0, 33, 28}, 13, {{14, 3, 33, 17}, {0, 21, 5, 28}, {2, 0, 12, 20}}},
    KindCase{"\\T(34,0){\\B{\\C(fdx)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,1)}", {0, 0, 35, 35}, 20, {{16, 10, 35, 24}, {0, 28, 4, 35}, {11, 0, 14, 7}, {2, 7, 12, 27}}},
    KindCase{"\\T(35,0){\\B{\\C(x)}\\L(450,1)}", {0, 0, 22, 17}, 12, {{15, 2, 22, 16}, {0, 0, 13, 17}}},
    KindCase{"\\T(36,0){\\B{\\C(x)}\\B{\\C(i)}\\L(450,1)}", {0, 0, 25, 20}, 12, {{18, 2, 25, 16}, {14, 13, 16, 20}, {0, 0, 13, 17}}},
    KindCase{"\\T(37,0){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}", {0, 0, 27, 21}, 13, {{20, 3, 27, 17}, {14, 14, 16, 21}, {14, 0, 18, 7}, {0, 1, 13, 18}}},
    KindCase{"\\T(38,0){\\B{\\C(x)}\\B{\\C(i)}\\L(450,1)}", {0, 0, 22, 25}, 12, {{15, 2, 22, 16}, {5, 18, 7, 25}, {0, 0, 13, 17}}},
    KindCase{"\\T(39,0){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}", {0, 0, 22, 32}, 19, {{15, 9, 22, 23}, {5, 25, 7, 32}, {4, 0, 8, 7}, {0, 7, 13, 24}}}));
// clang-format on

// ---- The rules ----

TEST_F(BigOperatorLayout, ATallSuperscriptBringsEverythingDown) {
  for (const std::string& c : {"\\T(24){" + kSum + "\\B{\\C(i)}" + SlotOf(kTall) + "}",
                               "\\T(26){" + kSum + SlotOf(kTall) + "}",
                               "\\T(32,0){\\B{\\C(x)}\\B{\\C(i)}" + SlotOf(kTall) + kIntegral + "}",
                               "\\T(37,0){\\B{\\C(x)}\\B{\\C(i)}" + SlotOf(kTall) + kBigSum + "}"}) {
    SCOPED_TRACE(c);
    CEq* t = Lay(c);
    // The kind with a superscript alone has no subscript slot before it, so its superscript is
    // child 1.
    const CEq* sup = Child(t, t->m_subtype == EQTEMP_OP_SUPER ? 1 : 2);
    // The superscript is the highest part and takes the top edge. The others must have been moved
    // down by the same amount, so no top may be left negative.
    EXPECT_EQ(sup->m_bounds.top, 0);
    for (const CEq* s = t->m_child; s != nullptr; s = s->m_next) EXPECT_GE(s->m_bounds.top, 0);
  }
}

// The superscript's bottom stays a point above the sign's middle, also when
// levelling moved the sign down (its top counted once).
TEST_F(BigOperatorLayout, SuperscriptBottomStaysAboveTheSignsMiddle) {
  CEq* t = Lay("\\T(37,0){" + SlotOf(kTall) + "\\B{\\C(i)}" + SlotOf(kTaller) + kBigSum + "}");
  const CEq* sign = Child(t, 3);
  const CEq* sup = Child(t, 2);
  ASSERT_GT(sign->m_bounds.top, 0) << "the tall body must move the sign down";
  // One point is one pixel at 100%. Had the sign's top been counted twice, the superscript could
  // come down past the middle.
  EXPECT_LE(sup->m_bounds.bottom, sign->eq_get_center() - 1);
}

TEST_F(BigOperatorLayout, AShortBodyTucksBesideTheSignBetweenItsLimits) {
  const std::string wide_under = "\\B{\\C(abcdefg)}";
  CEq* t = Lay("\\T(33,0){\\B{\\C(-)}" + wide_under + kIntegral + "}");
  const CEq* body = Child(t, 0);
  const CEq* under = Child(t, 1);
  const CEq* sign = Child(t, 2);
  const SInt32 gap = SInt32(std::lround(Len(Sp::kIntegralBodyGap)));
  // The limit has to stick out beyond the sign, or both ways of placing the body would give the
  // same left edge.
  ASSERT_GT(under->m_bounds.right, sign->m_bounds.right);
  EXPECT_EQ(body->m_bounds.left, sign->m_bounds.right + gap);

  t = Lay("\\T(33,0){" + SlotOf(kTall) + wide_under + kIntegral + "}");
  // The nested roots are too high to fit above the limit, so the body clears the limit's right
  // edge by the same gap.
  EXPECT_EQ(Child(t, 0)->m_bounds.left, Child(t, 1)->m_bounds.right + gap) << "a tall body starts after the limit";
}

TEST_F(BigOperatorLayout, WithNoTuckHeightEveryBodyBetweenTheLimitsTucks) {
  SetSpacing(Sp::kTuckMaxBodyHeight, HUnit::kPercent, 0);
  CEq* t = Lay("\\T(33,0){\\B{\\C(b)}\\B{\\C(abcdefg)}" + kIntegral + "}");
  const CEq* body = Child(t, 0);
  // The letter's ink is well above zero, so a height limit of 0 taken literally would refuse it.
  // The check below shows that 0 lifts the limit instead.
  ASSERT_GT(std::abs(body->m_frame.bottom - body->m_frame.top), 6);
  EXPECT_EQ(body->m_bounds.left, Child(t, 2)->m_bounds.right + SInt32(std::lround(Len(Sp::kIntegralBodyGap))));
}

TEST_F(BigOperatorLayout, AxisAlignmentCentresTheBodyBeforeLevelling) {
  CEq* plain = Lay("\\T(35,0){" + SlotOf(kTall) + kBigSum + "}");
  // Kept as a number, because the next Lay replaces the tree it came from.
  const SInt32 plain_baseline = BaselineIn(Child(plain, 0));
  CEq* t = Lay("\\T(35,1){" + SlotOf(kTall) + kBigSum + "}");
  const CEq* body = Child(t, 0);
  const float axis = stretchy::minus_middle(*doc_, doc_->eq_get_font_view_size(body->m_child));
  const SInt32 height = body->m_bounds.bottom - body->m_bounds.top;
  // The body's baseline is set to half its height, shifted by the axis offset of its own font
  // size, and rounded once at the end.
  EXPECT_EQ(body->m_baseline, SInt32(std::lround(float(height) * 0.5f + axis)));
  // Levelling comes after that and brings the new baseline onto the sign's.
  EXPECT_EQ(BaselineIn(body), BaselineIn(Child(t, 1)));
  // Guards against a body for which both alignments happen to agree, where the test would show
  // nothing.
  EXPECT_NE(BaselineIn(body), plain_baseline);
}

// Designs 1 and 3 slant: the lower limit leans left, the upper right; any
// other design centres both on the sign.
TEST_F(BigOperatorLayout, LimitsLeanWithASlantedIntegral) {
  const std::string c = "\\T(34,0){\\B{\\C(x)}\\B{\\C(a)}\\B{\\C(b)}" + kIntegral + "}";
  CEq* t = Lay(c);
  const auto middle = [](const CEq* n) { return (n->m_bounds.left + n->m_bounds.right) / 2; };
  EXPECT_LT(middle(Child(t, 1)), middle(Child(t, 3)));
  EXPECT_GT(middle(Child(t, 2)), middle(Child(t, 3)));

  // Takes effect at the next Lay, after the load.
  m_int_index = 2;
  t = Lay(c);
  // A pixel is allowed, since the middles are halved as whole numbers.
  EXPECT_LE(std::abs(middle(Child(t, 1)) - middle(Child(t, 3))), 1);
  EXPECT_LE(std::abs(middle(Child(t, 2)) - middle(Child(t, 3))), 1);
}

TEST_F(BigOperatorLayout, ASlantedIntegralsSubscriptNeverStartsLeftOfTheSign) {
  // Five times the font size to the left is far more than the sign's width, so without a stop the
  // subscript would land outside the template.
  SetSpacing(Sp::kIntegralSubscriptKern, HUnit::kPercent, -500);
  CEq* t = Lay("\\T(31,0){\\B{\\C(x)}\\B{\\C(D)}" + kIntegral + "}");
  EXPECT_EQ(Child(t, 1)->m_bounds.left, Child(t, 2)->m_bounds.left);
}

TEST_F(BigOperatorLayout, TheIntegralSignEndsRaised) {
  const std::string c = "\\T(30,0){\\B{\\C(x)}" + kIntegral + "}";
  const SInt32 top = Child(Lay(c), 1)->m_bounds.top;
  SetSpacing(Sp::kIntegralRaise, HUnit::kPoint, 3);
  CEq* t = Lay(c);
  // The difference must be exactly the 3 pt, so nothing after the raise may level the sign again.
  EXPECT_EQ(Child(t, 1)->m_bounds.top, top - 3);
}

TEST_F(BigOperatorLayout, AWideOverLimitCentresTheOperatorAndTheUnderLimit) {
  CEq* t = Lay("\\T(27){" + kSum + "\\B{\\C(i)}\\B{\\C(abcdefghij)}}");
  const CEq* op = Child(t, 0);
  const CEq* under = Child(t, 1);
  const CEq* over = Child(t, 2);
  EXPECT_EQ(over->m_bounds.left, 0);
  // The widest part takes the left edge, and the narrower two are each centred on it by
  // whole-number division.
  EXPECT_EQ(op->m_bounds.left, (Width(over) - Width(op)) / 2);
  EXPECT_EQ(under->m_bounds.left, (Width(over) - Width(under)) / 2);
  EXPECT_EQ(Width(t), Width(over));
}

// The under limit's baseline keeps its distance from the operator's
// baseline where the over limit has moved the operator down.
TEST_F(BigOperatorLayout, UnderLimitBaselineIsMeasuredFromTheMovedOperator) {
  SetSpacing(Sp::kUnderLimitBaselineGap, HUnit::kPercent, 300);
  CEq* t = Lay("\\T(27){" + kSum + "\\B{\\C(i)}\\B{\\C(n)}}");
  const CEq* op = Child(t, 0);
  const CEq* under = Child(t, 1);
  // Without this shift, a distance measured from the template's top would give the same result as
  // one from the operator's.
  ASSERT_GT(op->m_bounds.top, 0);
  // The percentage is taken of the operator's own size class, not of the full size.
  EXPECT_EQ(BaselineIn(under) - BaselineIn(op), SInt32(std::lround(Len(Sp::kUnderLimitBaselineGap, EQSIZE(op->m_size)))));
}

// At every size class the parts keep their order: limits clear of the sign,
// scripts after it, the body last, nothing outside the template.
TEST_F(BigOperatorLayout, EverySizeClassKeepsThePartsApart) {
  for (SInt32 size = EQSIZE_FULL; size <= EQSIZE_SUBSUBSUBSCRIPT; ++size) {
    // The size class goes in the fourth field; the three before it stay empty.
    const std::string attr = "[" + std::string(",,,") + std::to_string(size) + "]";
    for (const std::string kind : {"34", "37", "39"}) {
      const std::string limits = "\\B{\\C(i)}\\B{\\C(n)}";
      const std::string sign = kind == "34" ? kIntegral : kBigSum;
      CEq* t = Lay("\\T" + attr + "(" + kind + ",0){\\B{\\C(x)}" + limits + sign + "}");
      SCOPED_TRACE("size " + std::to_string(size) + " kind " + kind);
      ASSERT_EQ(t->m_type, EQTYPE_TEMPLATE);
      const CEq* s = Child(t, 3);
      const CEq* lower = Child(t, 1);
      const CEq* upper = Child(t, 2);
      if (kind == "37") {
        EXPECT_GE(lower->m_bounds.left, s->m_bounds.right);
        EXPECT_GE(upper->m_bounds.left, s->m_bounds.right);
      } else {
        // Ink is compared because the boxes may touch: in the kind 39 row of the table the upper
        // limit ends at 7 and the sign begins at 7, so a strict comparison of bounds would fail.
        EXPECT_GT(InkTop(lower), InkBottom(s));
        EXPECT_LT(InkBottom(upper), InkTop(s));
      }
      EXPECT_GT(Child(t, 0)->m_bounds.left, s->m_bounds.right);
      for (const CEq* c = t->m_child; c != nullptr; c = c->m_next) {
        EXPECT_GE(c->m_bounds.left, 0);
        EXPECT_GE(c->m_bounds.top, 0);
        // Child bounds are relative to the template, so they are held against its width and height
        // rather than its right and bottom.
        EXPECT_LE(c->m_bounds.right, t->m_bounds.right - t->m_bounds.left);
        EXPECT_LE(c->m_bounds.bottom, t->m_bounds.bottom - t->m_bounds.top);
      }
    }
  }
}

TEST_F(BigOperatorLayout, ATemplateMissingASlotIsLeftAlone) {
  CEq* t = Template(EQTEMP_OP_SUB_SUPER_BOX, {Box({Var('x')})});
  // Gives the node a size that no layout would leave by chance, so that any write to it shows.
  t->m_bounds = HRect{0, 0, 7, 9};
  Layout().eq_fix_op_sub_super_box(t);
  EXPECT_EQ(t->m_bounds, (HRect{0, 0, 7, 9}));
  // This tree was never made the document's content, so the test has to free it itself.
  eq_dispose_all(t);
}

}  // namespace
