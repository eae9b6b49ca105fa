// Arrow templates: long arrows with boxes above and below, and arrows over,
// under and through a box, at 100% with the program's own fonts.
#include <algorithm>

#include "tests/layout/TemplateLayoutTestSupport.h"

namespace arrowlayout {

using namespace laytest;

// Checks where arrow templates put their boxes and arrow, and how long the arrow becomes. The
// table tests build a template with MakeArrow, fill its boxes, lay it out and compare the whole
// placement; the later tests change the view rate, the spacing or the content first and then look
// at single children. They all rely on the child order: the box comes before the arrow, and where
// there are two boxes the lower is child 0, the upper child 1 and the arrow child 2.
CEq* MakeArrow(EQTEMP kind, EQVARIABLE arrow) {
  switch (kind) {
    case EQTEMP_LONGARROW_UNDER_OVER: return eq_make_longarrow_under_over_box(arrow);
    case EQTEMP_LONGARROW_UNDER: return eq_make_longarrow_under_box(arrow);
    case EQTEMP_LONGARROW_OVER: return eq_make_longarrow_over_box(arrow);
    case EQTEMP_UNDERARROW: return eq_make_underarrow(arrow);
    case EQTEMP_OVERARROW: return eq_make_overarrow(arrow);
    default: {
      // A centre arrow is made as an over arrow and then given its own subtype, so it has the same
      // children: the box, then the arrow. Any kind without a case above ends up here too.
      CEq* t = eq_make_overarrow(arrow);
      t->m_subtype = EQTEMP_CENTERARROW;
      return t;
    }
  }
}

// The rectangles follow the child order, with zeros for a third part that isn't there; width,
// height and baseline come after them. For a right arrow between two small boxes, each box is 4
// wide with 10 of arrow on either side: 10 + 4 + 10 = 24. The upper box takes rows 0 to 7, the
// arrow 6 to 8 and the lower box 7 to 14, so the arrow's rows overlap both boxes.
struct Case {
  EQTEMP kind;
  EQVARIABLE arrow;
  Content content;  // in every box
  Placed placed;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "kind " << int(c.kind) << " arrow " << int(c.arrow) << " " << ContentName(c.content);
}

constexpr EQTEMP UO = EQTEMP_LONGARROW_UNDER_OVER, U = EQTEMP_LONGARROW_UNDER, O = EQTEMP_LONGARROW_OVER,
                 UA = EQTEMP_UNDERARROW, OA = EQTEMP_OVERARROW, CA = EQTEMP_CENTERARROW;
constexpr EQVARIABLE Ri = EQVARIABLE_RIGHTARROW, Le = EQVARIABLE_LEFTARROW, LR = EQVARIABLE_LEFTRIGHTARROW;
constexpr Content kS = Content::kSmall, kT = Content::kTall, kW = Content::kWide, kE = Content::kEmpty;

// clang-format off
const Case kCases[] = {
    {UO, Ri, kS, {{{10, 7, 14, 14}, {10, 0, 14, 7}, {0, 6, 24, 8}}, 24, 14, 10}},
    {UO, Ri, kT, {{{10, 11, 21, 22}, {10, 0, 21, 11}, {0, 10, 31, 12}}, 31, 22, 14}},
    {UO, Ri, kW, {{{10, 7, 30, 14}, {10, 0, 30, 7}, {0, 6, 40, 8}}, 40, 14, 10}},
    {UO, Ri, kE, {{{10, 7, 12, 13}, {10, 0, 12, 6}, {0, 6, 22, 8}}, 22, 13, 10}},
    {U, Le, kS, {{{10, 1, 14, 8}, {0, 0, 24, 2}, {0, 0, 0, 0}}, 24, 8, 4}},
    {U, Le, kT, {{{10, 1, 21, 12}, {0, 0, 31, 2}, {0, 0, 0, 0}}, 31, 12, 4}},
    {U, Le, kW, {{{10, 1, 30, 8}, {0, 0, 40, 2}, {0, 0, 0, 0}}, 40, 8, 4}},
    {U, Le, kE, {{{10, 1, 12, 7}, {0, 0, 22, 2}, {0, 0, 0, 0}}, 22, 7, 4}},
    {O, LR, kS, {{{10, 0, 14, 7}, {0, 6, 24, 8}, {0, 0, 0, 0}}, 24, 8, 10}},
    {O, LR, kT, {{{10, 0, 21, 11}, {0, 10, 31, 12}, {0, 0, 0, 0}}, 31, 12, 14}},
    {O, LR, kW, {{{10, 0, 30, 7}, {0, 6, 40, 8}, {0, 0, 0, 0}}, 40, 8, 10}},
    {O, LR, kE, {{{10, 0, 12, 6}, {0, 6, 22, 8}, {0, 0, 0, 0}}, 22, 8, 10}},
    {OA, Ri, kS, {{{0, 1, 7, 15}, {0, 0, 9, 2}, {0, 0, 0, 0}}, 9, 15, 11}},
    {OA, Ri, kT, {{{0, 2, 24, 20}, {0, 0, 25, 2}, {0, 0, 0, 0}}, 25, 20, 16}},
    {OA, Ri, kW, {{{0, 1, 37, 15}, {0, 0, 39, 2}, {0, 0, 0, 0}}, 39, 15, 11}},
    {OA, Ri, kE, {{{1, 2, 5, 14}, {0, 0, 6, 2}, {0, 0, 0, 0}}, 6, 14, 12}},
    {OA, Le, kS, {{{0, 1, 7, 15}, {0, 0, 9, 2}, {0, 0, 0, 0}}, 9, 15, 11}},
    {OA, LR, kS, {{{1, 1, 8, 15}, {0, 0, 10, 2}, {0, 0, 0, 0}}, 10, 15, 11}},
    {UA, Ri, kS, {{{0, 0, 7, 14}, {0, 11, 8, 13}, {0, 0, 0, 0}}, 8, 14, 10}},
    {UA, Ri, kT, {{{0, 0, 24, 18}, {0, 16, 25, 18}, {0, 0, 0, 0}}, 25, 18, 14}},
    {UA, Ri, kW, {{{0, 0, 37, 14}, {0, 13, 38, 15}, {0, 0, 0, 0}}, 38, 15, 10}},
    {UA, Ri, kE, {{{1, 0, 5, 12}, {0, 11, 6, 13}, {0, 0, 0, 0}}, 6, 13, 10}},
    {CA, Ri, kS, {{{0, 0, 7, 14}, {0, 6, 9, 8}, {0, 0, 0, 0}}, 9, 14, 10}},
    {CA, Ri, kT, {{{0, 0, 24, 18}, {0, 8, 25, 10}, {0, 0, 0, 0}}, 25, 18, 14}},
    {CA, Ri, kW, {{{0, 0, 37, 14}, {0, 6, 39, 8}, {0, 0, 0, 0}}, 39, 14, 10}},
    {CA, Ri, kE, {{{1, 0, 5, 12}, {0, 5, 6, 7}, {0, 0, 0, 0}}, 6, 12, 10}},
};
// clang-format on

class ArrowTable : public TemplateLayoutTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ArrowTable, PartsBoundsAndBaseline) {
  const Case& c = GetParam();
  CEq* t = Lay(FillBoxes(MakeArrow(c.kind, c.arrow), c.content));
  EXPECT_EQ(PlacementOf(t), c.placed);
}

// Each row runs as a test of its own, so one wrong placement doesn't hide the rest.
INSTANTIATE_TEST_SUITE_P(AllKinds, ArrowTable, ::testing::ValuesIn(kCases));

// Every arrow kind is sized by the way it points, in every arrow template:
// the pairs and harpoons whose longer arrow points right take the right
// arrow's shape.
TEST_F(TemplateLayoutTest, ArrowsPointingRightAreSizedAsRightArrows) {
  for (EQTEMP kind : {EQTEMP_LONGARROW_UNDER_OVER, EQTEMP_LONGARROW_OVER, EQTEMP_OVERARROW, EQTEMP_UNDERARROW,
                      EQTEMP_CENTERARROW}) {
    for (EQVARIABLE arrow : {EQVARIABLE_LRIGHT_SLEFT_ARROWS, EQVARIABLE_LRIGHT_SLEFT_HARPOONS,
                             EQVARIABLE_RIGHTHARPOON_UP, EQVARIABLE_RIGHTHARPOON_DOWN}) {
      CEq* t = Lay(FillBoxes(MakeArrow(kind, arrow), Content::kSmall));
      // With two boxes the arrow is the third child, otherwise the second.
      CEq* sized = Child(t, kind == EQTEMP_LONGARROW_UNDER_OVER ? 2 : 1);
      // A loose node sized directly by the right arrow's routine, at the width the layout gave the
      // real arrow. Only height and baseline are left to differ, and those show which shape was
      // used. It points at t as its parent but is never put among t's children.
      CEq reference;
      reference.m_type = EQTYPE_VARIABLE;
      reference.m_subtype = arrow;
      reference.m_parent = t;
      Layout().eq_size_variable_rightarrow(&reference, unsigned(sized->m_bounds.right - sized->m_bounds.left));
      EXPECT_EQ(sized->m_bounds.bottom - sized->m_bounds.top, reference.m_bounds.bottom) << kind << " " << arrow;
      EXPECT_EQ(sized->m_baseline, reference.m_baseline) << kind << " " << arrow;
    }
  }
}

// The shaft rows a long arrow stacks its boxes from grow with the view rate:
// the upper box's baseline lies 2 pt (slot 50) above the shaft's first row,
// which lies 1 pt (33 design units at 33 a point) below the arrow's top.
struct ZoomCase {
  SInt16 rate;
  // Tops of the arrow and of the lower box, in pixels at that rate. They can't be had by
  // multiplying the 100 % row: the arrow's top is 6 there but 23 at 400 %, not 24, and the lower
  // box's is 7 but 55 at 800 %, not 56.
  SInt32 arrow_top, lower_top;
};

void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.rate << " %"; }

class LongArrowZoom : public TemplateLayoutTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(LongArrowZoom, ShaftScalesWithTheView) {
  const ZoomCase& c = GetParam();
  // The rate has to be set before Lay, as the bounds read below are those of that one layout.
  SetRate(c.rate);
  CEq* t = Lay(FillBoxes(MakeArrow(EQTEMP_LONGARROW_UNDER_OVER, EQVARIABLE_RIGHTARROW), Content::kSmall));
  EXPECT_EQ(Child(t, 2)->m_bounds.top, c.arrow_top);
  EXPECT_EQ(Child(t, 0)->m_bounds.top, c.lower_top);
}

INSTANTIATE_TEST_SUITE_P(Rates, LongArrowZoom,
                         ::testing::Values(ZoomCase{100, 6, 7}, ZoomCase{200, 12, 14}, ZoomCase{400, 23, 27},
                                           ZoomCase{800, 46, 55}));

// A second over arrow stacks on the first one's line (slot 125) rather than
// on the box's baseline (slot 48); under arrows likewise.
TEST_F(TemplateLayoutTest, StackedArrowsKeepTheNestedGap) {
  for (EQTEMP kind : {EQTEMP_OVERARROW, EQTEMP_UNDERARROW}) {
    CEq* inner = FillBoxes(MakeArrow(kind, EQVARIABLE_RIGHTARROW), Content::kSmall);
    CEq* outer = MakeArrow(kind, EQVARIABLE_RIGHTARROW);
    // The inner template is the outer box's only content, so its arrow is the outermost ink on
    // that side.
    Append(Child(outer, 0), inner);
    Lay(outer);
    SInt32 y = 0;
    const bool inside = kind == EQTEMP_OVERARROW ? Layout().is_over_bar_or_arrow_inside(Child(outer, 0), y)
                                                 : Layout().is_under_bar_or_arrow_inside(Child(outer, 0), y);
    // Stops the test when no inner arrow is found, since y would then say nothing about a line.
    ASSERT_TRUE(inside) << kind;
    const CEq* box = Child(outer, 0);
    const CEq* arrow = Child(outer, 1);
    // y counts from the top of the outer box, so the box's own top is added to compare it with the
    // outer arrow's line.
    const SInt32 inner_line = box->m_bounds.top + SInt32(y);
    const SInt32 outer_line = arrow->m_bounds.top + arrow->m_baseline;
    // 25% of 12 pt: 3 px between the two arrows' lines.
    EXPECT_EQ(kind == EQTEMP_OVERARROW ? inner_line - outer_line : outer_line - inner_line, 3) << kind;
  }
}

TEST_F(TemplateLayoutTest, InsideTestsWantTheOutermostInk) {
  // A tall neighbour reaching above the inner arrow: no stacking.
  CEq* inner = FillBoxes(MakeArrow(EQTEMP_OVERARROW, EQVARIABLE_RIGHTARROW), Content::kSmall);
  // The nested radicals stand next to the inner arrow and rise above it, so its line is no longer
  // the top of the box.
  CEq* box = Box({inner, Radical(EQTEMP_SQRT, Box({Radical(EQTEMP_SQRT, Box({Var('b')}))}))});
  Lay(Template(EQTEMP_EQUATION, {box}));
  SInt32 y = 0;
  EXPECT_FALSE(Layout().is_over_bar_or_arrow_inside(box, y));
  // There is no under arrow in the box at all, and a null box, tried next, also answers false.
  EXPECT_FALSE(Layout().is_under_bar_or_arrow_inside(box, y));
  EXPECT_FALSE(Layout().is_over_bar_or_arrow_inside(nullptr, y));
}

TEST_F(TemplateLayoutTest, ItalicLastLetterLengthensTheOverArrow) {
  // 10% of 12 pt: one pixel more on the right over an f of italic face.
  CEq* upright = MakeArrow(EQTEMP_OVERARROW, EQVARIABLE_RIGHTARROW);
  Append(Child(upright, 0), Char('f', EQSTYLE_FUNCTION));
  CEq* italic = MakeArrow(EQTEMP_OVERARROW, EQVARIABLE_RIGHTARROW);
  // The same letter and style as in the upright template; only the face differs, so any extra
  // length comes from that.
  CEq* f = Char('f', EQSTYLE_FUNCTION);
  f->m_flags |= EQFLAG_FACE;
  f->m_char_info.m_face = 2;
  Append(Child(italic, 0), f);
  doc_->SetContent(Box({upright, italic}), 1);
  const auto length = [](CEq* t) { return Child(t, 1)->m_bounds.right - Child(t, 1)->m_bounds.left; };
  const auto box_width = [](CEq* t) { return Child(t, 0)->m_bounds.right - Child(t, 0)->m_bounds.left; };
  // The arrow is one pixel longer than its box but never under 6, the least length at this size:
  // an empty box 4 wide gets 6, not 5. Each arrow is measured against its own box, so a difference
  // in width between the two letters doesn't matter.
  EXPECT_EQ(length(upright), std::max(6, box_width(upright) + 1));
  EXPECT_EQ(length(italic), std::max(6, box_width(italic) + 1) + 1);
}

TEST_F(TemplateLayoutTest, TinyOverArrowIsAtLeastAPointAndTheLeastLength) {
  SetRate(100);
  // With the least length and both overhangs at 0, nothing but the layout's own floor keeps the
  // arrow over this unfilled box from vanishing.
  SetSpacing(Sp::kMinArrowLength, HUnit::kPercent, 0);
  SetSpacing(Sp::kArrowHeadOverhang, HUnit::kPercent, 0);
  SetSpacing(Sp::kArrowTailOverhang, HUnit::kPercent, 0);
  CEq* t = Lay(MakeArrow(EQTEMP_OVERARROW, EQVARIABLE_RIGHTARROW));
  EXPECT_GE(Child(t, 1)->m_bounds.right - Child(t, 1)->m_bounds.left, 1);
  SetSpacing(Sp::kMinArrowLength, HUnit::kPercent, 200);  // 24 px
  // The same tree is laid out again, so that the new least length, 200% of 12 pt, takes effect.
  doc_->eq_calc_all(Root());
  EXPECT_EQ(Child(t, 1)->m_bounds.right - Child(t, 1)->m_bounds.left, 24);
}

TEST_F(TemplateLayoutTest, TallCentreArrowPushesTheBoxDown) {
  SetSpacing(Sp::kCenterArrowRaise, HUnit::kPercent, 200);  // 24 px above the box's middle
  CEq* t = Lay(FillBoxes(MakeArrow(EQTEMP_CENTERARROW, EQVARIABLE_RIGHTARROW), Content::kSmall));
  // Raised 24 px from the middle of a box only 14 px high, the arrow ends up above the box. The
  // template still starts at 0, so the arrow takes the top and the box moves down instead.
  EXPECT_EQ(Child(t, 1)->m_bounds.top, 0);
  EXPECT_GT(Child(t, 0)->m_bounds.top, 0);
  EXPECT_EQ(t->m_bounds.top, 0);
}

// Lengths that divide by what a document stores (its arrow record's units
// per point, its full size, its spacing) stay finite when those are 0.
TEST_F(TemplateLayoutTest, DamagedDocumentValuesDivideSafely) {
  doc_->m_right_arrow.value = 0;
  doc_->m_left_arrow.value = 0;
  doc_->m_size[0] = HUnit(HUnit::kPoint, 0);
  SetSpacing(Sp::kBoldBarThickening, HUnit::kPercent, 0);
  // A fence of up and down arrows brings vertical arrows into the row, beside the horizontal ones
  // and the two fractions.
  CEq* fence = eq_make_left_right(EQVARIABLE_UPARROW, EQVARIABLE_DOWNARROW);
  CEq* row = Box({FillBoxes(MakeArrow(EQTEMP_LONGARROW_UNDER_OVER, EQVARIABLE_RIGHTARROW), Content::kSmall),
                  FillBoxes(MakeArrow(EQTEMP_OVERARROW, EQVARIABLE_LEFTARROW), Content::kSmall),
                  FillBoxes(fence, Content::kSmall), FillBoxes(eq_make_diagonal_fraction(), Content::kSmall),
                  FillBoxes(eq_make_slash_fraction(), Content::kSmall)});
  doc_->SetContent(row, 0);
  // The layout is started here and not left to SetContent, so that a throw is caught by the
  // assertion.
  ASSERT_NO_THROW(doc_->eq_calc_all(Root()));
  for (CEq* t = row->m_child; t != nullptr; t = t->m_next) {
    // Wide limits rather than exact sizes: with these zeros the sizes themselves don't matter,
    // only that no part of the row runs off to a huge coordinate.
    EXPECT_GE(t->m_bounds.left, -1000);
    EXPECT_LE(t->m_bounds.right, 1000);
    EXPECT_LE(t->m_bounds.bottom, 1000);
  }
}

}  // namespace
