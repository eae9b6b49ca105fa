// Fractions and the relation over: the parts stacked about the rule or set
// beside the slash, the rule's thickness and the template's baseline, at
// 100% with the program's own fonts.
#include <algorithm>

#include "tests/layout/TemplateLayoutTestSupport.h"

namespace {

using namespace laytest;

CEq* MakeFraction(EQTEMP kind) {
  switch (kind) {
    case EQTEMP_VERTICAL_FRACTION: return eq_make_vertical_fraction(EQVARIABLE_LINE2);
    case EQTEMP_SCRIPT_VERTICAL_FRACTION: return eq_make_script_vertical_fraction();
    case EQTEMP_DIAGONAL_FRACTION: return eq_make_diagonal_fraction();
    case EQTEMP_SCRIPT_DIAGONAL_FRACTION: return eq_make_script_diagonal_fraction();
    case EQTEMP_SLASH_FRACTION: return eq_make_slash_fraction();
    default: return eq_make_buildrel();
  }
}

struct Case {
  EQTEMP kind;
  Content content;  // in every box
  Placed placed;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "kind " << int(c.kind) << " " << ContentName(c.content); }

constexpr EQTEMP V = EQTEMP_VERTICAL_FRACTION, VS = EQTEMP_SCRIPT_VERTICAL_FRACTION, D = EQTEMP_DIAGONAL_FRACTION,
                 DS = EQTEMP_SCRIPT_DIAGONAL_FRACTION, S = EQTEMP_SLASH_FRACTION, R = EQTEMP_BUILDREL;
constexpr Content kS = Content::kSmall, kT = Content::kTall, kW = Content::kWide, kE = Content::kEmpty;

// clang-format off
const Case kCases[] = {
    {V, kS, {{{2, 10, 9, 24}, {2, 0, 9, 14}, {0, 12, 11, 13}}, 11, 24, 16}},
    {V, kT, {{{2, 19, 26, 37}, {2, 0, 26, 18}, {0, 17, 28, 18}}, 28, 37, 21}},
    {V, kW, {{{2, 15, 39, 29}, {2, 0, 39, 14}, {0, 14, 41, 15}}, 41, 29, 18}},
    {V, kE, {{{2, 14, 6, 26}, {2, 0, 6, 12}, {0, 12, 8, 13}}, 8, 26, 16}},
    {VS, kS, {{{2, 7, 6, 14}, {2, 0, 6, 7}, {0, 7, 8, 8}}, 8, 14, 11}},
    {VS, kT, {{{2, 13, 13, 24}, {2, 0, 13, 11}, {0, 11, 15, 12}}, 15, 24, 15}},
    {VS, kW, {{{2, 10, 22, 17}, {2, 0, 22, 7}, {0, 8, 24, 9}}, 24, 17, 12}},
    {VS, kE, {{{2, 8, 4, 14}, {2, 0, 4, 6}, {0, 6, 6, 7}}, 6, 14, 10}},
    {D, kS, {{{0, 0, 7, 14}, {10, 12, 17, 26}, {0, 0, 19, 23}}, 19, 26, 17}},
    {D, kT, {{{0, 0, 24, 18}, {27, 17, 51, 35}, {14, 0, 40, 33}}, 51, 35, 22}},
    {D, kW, {{{0, 0, 37, 14}, {40, 14, 77, 28}, {29, 0, 51, 27}}, 77, 28, 19}},
    {D, kE, {{{3, 0, 7, 12}, {10, 12, 14, 24}, {0, 0, 19, 23}}, 19, 24, 17}},
    {DS, kS, {{{0, 0, 4, 7}, {7, 7, 11, 14}, {1, 0, 12, 13}}, 12, 14, 12}},
    {DS, kT, {{{0, 0, 11, 11}, {14, 11, 25, 22}, {5, 0, 23, 21}}, 25, 22, 16}},
    {DS, kW, {{{0, 0, 20, 7}, {23, 8, 43, 15}, {17, 0, 29, 15}}, 43, 15, 13}},
    {DS, kE, {{{0, 0, 2, 6}, {5, 6, 7, 12}, {0, 0, 10, 11}}, 10, 12, 11}},
    {S, kS, {{{0, 0, 7, 14}, {16, 0, 23, 14}, {8, 0, 15, 14}}, 23, 14, 10}},
    {S, kT, {{{0, 0, 24, 18}, {34, 0, 58, 18}, {25, 0, 33, 18}}, 58, 18, 14}},
    {S, kW, {{{0, 0, 37, 14}, {46, 0, 83, 14}, {38, 0, 45, 14}}, 83, 14, 10}},
    {S, kE, {{{0, 0, 4, 12}, {12, 0, 16, 12}, {5, 0, 11, 12}}, 16, 12, 10}},
    {R, kS, {{{0, 8, 7, 22}, {0, 0, 7, 14}, {0, 0, 0, 0}}, 7, 22, 18}},
    {R, kT, {{{0, 17, 24, 35}, {0, 0, 24, 18}, {0, 0, 0, 0}}, 24, 35, 31}},
    {R, kW, {{{0, 13, 37, 27}, {0, 0, 37, 14}, {0, 0, 0, 0}}, 37, 27, 23}},
    {R, kE, {{{0, 12, 4, 24}, {0, 0, 4, 12}, {0, 0, 0, 0}}, 4, 24, 22}},
};
// clang-format on

class FractionTable : public TemplateLayoutTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FractionTable, PartsBoundsAndBaseline) {
  const Case& c = GetParam();
  CEq* t = Lay(FillBoxes(MakeFraction(c.kind), c.content));
  EXPECT_EQ(PlacementOf(t), c.placed);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FractionTable, ::testing::ValuesIn(kCases));

// The rule's thickness (its value) and the bar's height by view rate, bar
// kind and bold face; the bold thickening is read as a per cent whatever
// its unit.
struct RuleCase {
  SInt16 rate;
  EQVARIABLE bar;
  bool bold;
  HUnit thickening;
  SInt32 thickness, height;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.rate << " % bar " << int(c.bar) << (c.bold ? " bold" : ""); }

class RuleThickness : public TemplateLayoutTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleThickness, RoundsThickensAndStacksLines) {
  const RuleCase& c = GetParam();
  SetRate(c.rate);
  doc_->m_spacing[size_t(Sp::kBoldBarThickening)] = c.thickening;
  CEq* t = FillBoxes(eq_make_vertical_fraction(c.bar), Content::kSmall);
  CEq* bar = Child(t, 2);
  bar->m_char_info.m_face = c.bold ? 1 : 0;
  Lay(t);
  EXPECT_EQ(bar->m_value, c.thickness);
  EXPECT_EQ(bar->m_bounds.bottom - bar->m_bounds.top, c.height);
}

const HUnit kPercent20(HUnit::kPercent, 20), kPoints50(HUnit::kPoint, 50);
INSTANTIATE_TEST_SUITE_P(
    Bars, RuleThickness,
    ::testing::Values(RuleCase{100, EQVARIABLE_LINE2, false, kPercent20, 1, 1},  // 0.4 px rounds to 0
                      RuleCase{400, EQVARIABLE_LINE2, false, kPercent20, 2, 2},
                      RuleCase{1000, EQVARIABLE_LINE2, false, kPercent20, 4, 4},
                      RuleCase{1000, EQVARIABLE_LINE2, true, kPercent20, 5, 5},  // 4.8
                      RuleCase{1000, EQVARIABLE_LINE2, true, kPoints50, 6, 6},   // 50 taken as 50%
                      RuleCase{100, EQVARIABLE_HORIZONTAL_DOUBLE_LINE, false, kPercent20, 1, 3},
                      RuleCase{1000, EQVARIABLE_HORIZONTAL_DOUBLE_LINE, false, kPercent20, 4, 18},  // 10 + 2 x 4
                      RuleCase{100, EQVARIABLE_HORIZONTAL_TRIPLE_LINE, false, kPercent20, 1, 5},
                      RuleCase{1000, EQVARIABLE_HORIZONTAL_TRIPLE_LINE, false, kPercent20, 4, 32}));  // 20 + 3 x 4

TEST_F(TemplateLayoutTest, NestedAndScriptFractionsTakeTheThinLine) {
  SetSpacing(Sp::kFractionLineThickness, HUnit::kPoint, 2);
  SetSpacing(Sp::kNestedFractionLineThickness, HUnit::kPoint, 1);
  CEq* inner = FillBoxes(eq_make_vertical_fraction(EQVARIABLE_LINE2), Content::kSmall);
  CEq* outer = eq_make_vertical_fraction(EQVARIABLE_LINE2);
  Append(Child(outer, 0), inner);
  Fill(Child(outer, 1), Content::kSmall);
  CEq* script = FillBoxes(eq_make_script_vertical_fraction(), Content::kSmall);
  CEq* script_slot = FillBoxes(eq_make_slash_fraction(), Content::kSmall);
  SetSizes(Child(script_slot, 0), EQSIZE_SUBSCRIPT);
  doc_->SetContent(Box({outer, script, script_slot}), 1);
  EXPECT_EQ(Child(outer, 2)->m_value, 2);
  EXPECT_EQ(Child(inner, 2)->m_value, 1);
  EXPECT_EQ(Child(script, 2)->m_value, 1);
  EXPECT_EQ(Child(script_slot, 2)->m_value, 1);
}

// At 100 % the ink gap rounds to one pixel, which the rule's shared last row
// would eat: a root in the lower part, whose rule is its top ink, would merge
// with the fraction's. Both parts keep a clear row from the rule.
TEST_F(TemplateLayoutTest, PartsKeepARowClearOfTheRuleAtEveryRate) {
  for (const SInt16 rate : {25, 100, 400}) {
    CEq* t = eq_make_vertical_fraction(EQVARIABLE_LINE2);
    Fill(Child(t, 0), Content::kTall);
    Fill(Child(t, 1), Content::kTall);
    doc_->eq_set_view_rate(rate);
    Lay(t);
    const CEq* lower = Child(t, 0);
    const CEq* upper = Child(t, 1);
    const HRect& rule = Child(t, 2)->m_bounds;
    EXPECT_GE(lower->m_bounds.top + lower->m_frame.top - rule.bottom, 1) << rate << " %";
    EXPECT_GE(rule.top - (upper->m_bounds.top + upper->m_frame.bottom), 1) << rate << " %";
  }
}

TEST_F(TemplateLayoutTest, EmptyUpperPartIsCentredOnAWideBar) {
  CEq* t = eq_make_vertical_fraction(EQVARIABLE_LINE2);
  Fill(Child(t, 0), Content::kWide);
  Lay(t);
  // The bar: the lower part's 37 and 2 x 2 (15% of 12 pt); the empty upper
  // part, 4 wide, in its middle.
  EXPECT_EQ(Child(t, 2)->m_bounds, (HRect{0, 12, 41, 13}));
  EXPECT_EQ(Child(t, 1)->m_bounds.left, 19);
  EXPECT_EQ(Child(t, 0)->m_bounds.left, 2);
}

TEST_F(TemplateLayoutTest, SlashedFractionsNeverStartLeftOfZero) {
  for (CEq* (*make)() : {eq_make_diagonal_fraction, eq_make_slash_fraction}) {
    for (Content a : {Content::kSmall, Content::kTall, Content::kEmpty}) {
      for (Content b : {Content::kSmall, Content::kTall, Content::kEmpty}) {
        CEq* t = make();
        Fill(Child(t, 0), a);
        Fill(Child(t, 1), b);
        Lay(t);
        SInt32 left = 99;
        for (CEq* c = t->m_child; c != nullptr; c = c->m_next) left = std::min(left, c->m_bounds.left);
        EXPECT_EQ(left, 0) << t->m_subtype << " " << ContentName(a) << " " << ContentName(b);
      }
    }
  }
}

// Alignment 2 puts the baseline on the lowest baseline inside the reference
// slot: in a vertical fraction the lower part's, here the denominator of a
// fraction nested there; alignment 1 centres the font's line on the bounds.
struct AlignCase {
  EQTEMP kind;
  SInt32 align;
  SInt32 baseline;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << "kind " << int(c.kind) << " alignment " << c.align; }

class FractionAlignment : public TemplateLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(FractionAlignment, Baseline) {
  const AlignCase& c = GetParam();
  CEq* t = FillBoxes(MakeFraction(c.kind), Content::kSmall);
  CEq* nested = FillBoxes(eq_make_vertical_fraction(EQVARIABLE_LINE2), Content::kSmall);
  Append(Child(t, c.kind == EQTEMP_SLASH_FRACTION ? 0 : 1), nested);
  if (c.kind == EQTEMP_VERTICAL_FRACTION) {
    // The nested fraction in the lower part instead.
    Append(Child(t, 0), Child(t, 1)->m_child->m_next);
    Child(t, 1)->m_child->m_next = nullptr;
    nested->m_parent = Child(t, 0);
    nested->m_prev = Child(t, 0)->m_child;
  }
  t->SetTemplateAlign(c.align);
  Lay(t);
  EXPECT_EQ(t->m_baseline, c.baseline);
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, FractionAlignment,
    ::testing::Values(AlignCase{EQTEMP_VERTICAL_FRACTION, 0, 16}, AlignCase{EQTEMP_VERTICAL_FRACTION, 1, 22},
                      AlignCase{EQTEMP_VERTICAL_FRACTION, 2, 30}, AlignCase{EQTEMP_DIAGONAL_FRACTION, 0, 17},
                      AlignCase{EQTEMP_DIAGONAL_FRACTION, 2, 32}, AlignCase{EQTEMP_SLASH_FRACTION, 0, 16},
                      AlignCase{EQTEMP_SLASH_FRACTION, 2, 20}));

// A multi-line upper part is stacked from its last line: that line's top in
// the part plus its baseline.
TEST_F(TemplateLayoutTest, UpperMultiLinePartStacksFromItsLastLine) {
  CEq* lines = Node(EQTYPE_MULTIBOX);
  CEq* first = Box();
  CEq* last = Box();
  Append(lines, first);
  Append(lines, last);
  lines->m_bounds = HRect{0, 0, 10, 30};
  lines->m_frame = HRect{0, 0, 10, 25};
  lines->m_baseline = 10;
  first->m_bounds = HRect{0, 0, 10, 13};
  first->m_baseline = 10;
  last->m_bounds = HRect{0, 15, 10, 28};
  last->m_baseline = 10;
  CEq* t = Template(EQTEMP_VERTICAL_FRACTION, {Fill(Box(), Content::kSmall), lines, Node(EQTYPE_VARIABLE, EQVARIABLE_LINE2)});
  doc_->SetContent(Box({t}), 0);
  Layout().eq_fix_vertical_fraction(t);
  // The last line's baseline lies at 25; the bar 2 px (15% of 12 pt) below.
  EXPECT_EQ(Child(t, 2)->m_bounds.top, 27);
}

// The relation over centres the narrower part on the wider; the base's ink
// starts a point below the upper part's.
struct RelationCase {
  Content base, over;
  SInt32 base_left, over_left, base_top;
};

void PrintTo(const RelationCase& c, std::ostream* os) { *os << ContentName(c.base) << " under " << ContentName(c.over); }

class RelationOver : public TemplateLayoutTest, public ::testing::WithParamInterface<RelationCase> {};

TEST_P(RelationOver, CentresAndStacks) {
  const RelationCase& c = GetParam();
  CEq* t = eq_make_buildrel();
  Fill(Child(t, 0), c.base);
  Fill(Child(t, 1), c.over);
  Lay(t);
  EXPECT_EQ(Child(t, 0)->m_bounds.left, c.base_left);
  EXPECT_EQ(Child(t, 1)->m_bounds.left, c.over_left);
  EXPECT_EQ(Child(t, 0)->m_bounds.top, c.base_top);
}

INSTANTIATE_TEST_SUITE_P(Parts, RelationOver,
                         ::testing::Values(RelationCase{Content::kSmall, Content::kWide, 15, 0, 10},
                                           RelationCase{Content::kWide, Content::kSmall, 0, 15, 11},
                                           RelationCase{Content::kEmpty, Content::kSmall, 1, 0, 12},
                                           RelationCase{Content::kSmall, Content::kTall, 8, 0, 13}));

TEST_F(TemplateLayoutTest, FractionsWithMissingSlotsChangeNothing) {
  CEq* lower = Fill(Box(), Content::kSmall);
  CEq* t = Template(EQTEMP_VERTICAL_FRACTION, {lower, Fill(Box(), Content::kSmall)});
  EXPECT_NO_THROW(Lay(t));
  EXPECT_EQ(lower->m_bounds.top, 0);
  EXPECT_NO_THROW(Layout().eq_fix_slash_fraction(nullptr));
}

}  // namespace
