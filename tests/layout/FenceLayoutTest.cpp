// Fence templates: fences stretched to the box beside it with their gaps,
// the least content width, common baselines, and the middle bar between two
// boxes, at 100% with the program's own fonts.
#include "tests/layout/TemplateLayoutTestSupport.h"

namespace fencelayout {

using namespace laytest;

CEq* MakeFence(EQTEMP kind, EQVARIABLE fence) {
  switch (kind) {
    case EQTEMP_LEFT_RIGHT: return eq_make_left_right(fence, EQVARIABLE(fence == EQVARIABLE_LINE ? fence : fence + 1));
    case EQTEMP_LEFT: return eq_make_left(fence);
    case EQTEMP_RIGHT: return eq_make_right(fence);
    default: return eq_make_mid(fence);
  }
}

struct Case {
  EQTEMP kind;
  EQVARIABLE fence;  // the left one of a pair
  Content content;   // in every box
  Placed placed;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "kind " << int(c.kind) << " fence " << int(c.fence) << " " << ContentName(c.content);
}

constexpr EQTEMP LR = EQTEMP_LEFT_RIGHT, L = EQTEMP_LEFT, R = EQTEMP_RIGHT, M = EQTEMP_MID;
constexpr EQVARIABLE P = EQVARIABLE_LPAREN, B = EQVARIABLE_LBRACKET, V = EQVARIABLE_LINE,
                     RB = EQVARIABLE_RBRACE;
constexpr Content kS = Content::kSmall, kT = Content::kTall, kW = Content::kWide, kE = Content::kEmpty;

// clang-format off
const Case kCases[] = {
    {LR, P, kS, {{{6, 0, 13, 14}, {0, 1, 4, 13}, {15, 1, 19, 13}}, 19, 14, 10}},
    {LR, P, kT, {{{6, 0, 30, 18}, {0, 0, 4, 17}, {32, 0, 36, 17}}, 36, 18, 14}},
    {LR, P, kW, {{{6, 0, 43, 14}, {0, 1, 4, 13}, {45, 1, 49, 13}}, 49, 14, 10}},
    {LR, P, kE, {{{6, 0, 12, 12}, {0, 0, 4, 12}, {14, 0, 18, 12}}, 18, 12, 10}},
    {LR, V, kS, {{{4, 1, 11, 15}, {0, 0, 1, 14}, {14, 0, 15, 14}}, 15, 15, 11}},
    {LR, V, kT, {{{4, 0, 28, 18}, {0, 1, 1, 19}, {31, 1, 32, 19}}, 32, 19, 14}},
    {L, B, kS, {{{6, 0, 13, 14}, {0, 1, 4, 13}, {0, 0, 0, 0}}, 13, 14, 10}},
    {L, B, kT, {{{6, 0, 30, 18}, {0, 0, 4, 17}, {0, 0, 0, 0}}, 30, 18, 14}},
    {L, B, kW, {{{6, 0, 43, 14}, {0, 1, 4, 13}, {0, 0, 0, 0}}, 43, 14, 10}},
    {L, B, kE, {{{6, 0, 12, 12}, {0, 0, 4, 12}, {0, 0, 0, 0}}, 12, 12, 10}},
    {R, RB, kS, {{{0, 0, 7, 14}, {9, 1, 14, 13}, {0, 0, 0, 0}}, 14, 14, 10}},
    {R, RB, kT, {{{0, 0, 24, 18}, {26, 0, 32, 17}, {0, 0, 0, 0}}, 32, 18, 14}},
    {R, RB, kW, {{{0, 0, 37, 14}, {39, 1, 44, 13}, {0, 0, 0, 0}}, 44, 14, 10}},
    {R, RB, kE, {{{0, 0, 6, 12}, {8, 0, 13, 12}, {0, 0, 0, 0}}, 13, 12, 10}},
    {M, V, kS, {{{0, 1, 7, 15}, {14, 1, 21, 15}, {10, 0, 11, 14}}, 21, 15, 11}},
    {M, V, kT, {{{0, 0, 24, 18}, {31, 0, 55, 18}, {27, 1, 28, 19}}, 55, 19, 14}},
    {M, V, kW, {{{0, 1, 37, 15}, {44, 1, 81, 15}, {40, 0, 41, 14}}, 81, 15, 11}},
    {M, V, kE, {{{0, 0, 4, 12}, {11, 0, 15, 12}, {7, 0, 8, 12}}, 15, 12, 10}},
};
// clang-format on

class FenceTable : public TemplateLayoutTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FenceTable, PartsBoundsAndBaseline) {
  const Case& c = GetParam();
  CEq* t = Lay(FillBoxes(MakeFence(c.kind, c.fence), c.content));
  EXPECT_EQ(PlacementOf(t), c.placed);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FenceTable, ::testing::ValuesIn(kCases));

// Fences of different kinds sized to one box can stand on different
// baselines of their own; each moves down onto the box's baseline by its
// own difference.
TEST_F(TemplateLayoutTest, EachFenceMovesOntoTheBaselineByItsOwn) {
  // A line reaching further past the box than the brace is taller, and its
  // baseline on the axis lower.
  SetSpacing(Sp::kLineFenceOverhang, HUnit::kPercent, 50);
  CEq* t = FillBoxes(eq_make_left_right(EQVARIABLE_LBRACE, EQVARIABLE_LINE), Content::kTall);
  Lay(t);
  CEq* box = Child(t, 0);
  const SInt32 B = box->m_bounds.top + box->m_baseline;
  SInt32 own[2] = {};
  HRect placed[2];
  for (int i = 0; i < 2; ++i) {
    CEq* fence = Child(t, 1 + i);
    placed[i] = fence->m_bounds;
    Layout().eq_size_fence(fence, box, i == 0 ? FenceSide::kLeft : FenceSide::kRight);
    own[i] = fence->m_baseline;
  }
  ASSERT_NE(own[0], own[1]);
  ASSERT_LE(own[0], B);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(placed[i].top + own[i], B) << i;
  EXPECT_EQ(t->m_baseline, B);
}

// A bold fence's pen (its value) is the line thickness widened by 20%, at
// least one pixel.
struct PenCase {
  SInt16 rate;
  bool bold;
  SInt32 pen;
};

void PrintTo(const PenCase& c, std::ostream* os) { *os << c.rate << " %" << (c.bold ? " bold" : ""); }

class FencePen : public TemplateLayoutTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(FencePen, ThickenedForBold) {
  const PenCase& c = GetParam();
  SetRate(c.rate);
  CEq* t = FillBoxes(eq_make_left_right(EQVARIABLE_LBRACKET, EQVARIABLE_RBRACKET), Content::kSmall);
  for (int i = 1; i <= 2; ++i) Child(t, i)->m_char_info.m_face = c.bold ? 1 : 0;
  Lay(t);
  EXPECT_EQ(Child(t, 1)->m_value, c.pen);
  EXPECT_EQ(Child(t, 2)->m_value, c.pen);
}

// Slot 3 is 5.8% of 12 pt: 0.696 px at 100%.
INSTANTIATE_TEST_SUITE_P(Fences, FencePen,
                         ::testing::Values(PenCase{100, false, 1}, PenCase{100, true, 1}, PenCase{1000, false, 7},
                                           PenCase{1000, true, 8}, PenCase{50, false, 1}));

// The gap beside a fence: 25% of the size beside a line, 15% beside others.
TEST_F(TemplateLayoutTest, LineFencesKeepAWiderGap) {
  CEq* lines = Lay(FillBoxes(eq_make_left_right(EQVARIABLE_LINE, EQVARIABLE_LINE), Content::kSmall));
  EXPECT_EQ(Child(lines, 0)->m_bounds.left - Child(lines, 1)->m_bounds.right, 3);
  CEq* parens = Lay(FillBoxes(eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN), Content::kSmall));
  EXPECT_EQ(Child(parens, 0)->m_bounds.left - Child(parens, 1)->m_bounds.right, 2);
}

TEST_F(TemplateLayoutTest, NarrowContentIsCentredInTheLeastWidth) {
  // 'i' is 4 wide, the least width 6 (50% of 12 pt): the box moves right by
  // 1 and the right fence takes the other 1 of the room.
  CEq* t = eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN);
  Append(Child(t, 0), Var('i'));
  Lay(t);
  const CEq* box = Child(t, 0);
  const SInt32 inner = Child(t, 2)->m_bounds.left - Child(t, 1)->m_bounds.right;
  EXPECT_EQ(inner, 2 + 6 + 2);
  EXPECT_EQ(box->m_bounds.right - box->m_bounds.left, 4);
}

TEST_F(TemplateLayoutTest, FencesWithMissingSlotsChangeNothing) {
  CEq* box = Fill(Box(), Content::kSmall);
  CEq* t = Template(EQTEMP_LEFT_RIGHT, {box, Node(EQTYPE_VARIABLE, EQVARIABLE_LPAREN)});
  EXPECT_NO_THROW(Lay(t));
  EXPECT_EQ(box->m_bounds.left, 0);
  EXPECT_NO_THROW(Layout().eq_fix_mid(nullptr));
}

}  // namespace
