// Fence templates: fences stretched to the box beside it with their gaps,
// the least content width, common baselines, and the middle bar between two
// boxes, at 100% with the program's own fonts.
#include "tests/layout/TemplateLayoutTestSupport.h"

namespace {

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
    {LR, P, kS, {{{6, 0, 13, 13}, {0, 0, 4, 12}, {15, 0, 19, 12}}, 19, 13, 10}},
    {LR, P, kT, {{{6, 0, 31, 17}, {0, 0, 4, 17}, {33, 0, 37, 17}}, 37, 17, 14}},
    {LR, P, kW, {{{6, 0, 48, 13}, {0, 0, 4, 12}, {50, 0, 54, 12}}, 54, 13, 10}},
    {LR, P, kE, {{{6, 0, 12, 12}, {0, 0, 4, 12}, {14, 0, 18, 12}}, 18, 12, 10}},
    {LR, V, kS, {{{4, 1, 11, 14}, {0, 0, 1, 13}, {14, 0, 15, 13}}, 15, 14, 11}},
    {LR, V, kT, {{{4, 0, 29, 17}, {0, 1, 1, 18}, {32, 1, 33, 18}}, 33, 18, 14}},
    {L, B, kS, {{{6, 0, 13, 13}, {0, 0, 4, 12}, {0, 0, 0, 0}}, 13, 13, 10}},
    {L, B, kT, {{{6, 0, 31, 17}, {0, 0, 4, 17}, {0, 0, 0, 0}}, 31, 17, 14}},
    {L, B, kW, {{{6, 0, 48, 13}, {0, 0, 4, 12}, {0, 0, 0, 0}}, 48, 13, 10}},
    {L, B, kE, {{{6, 0, 12, 12}, {0, 0, 4, 12}, {0, 0, 0, 0}}, 12, 12, 10}},
    {R, RB, kS, {{{0, 0, 7, 13}, {9, 0, 14, 12}, {0, 0, 0, 0}}, 14, 13, 10}},
    {R, RB, kT, {{{0, 0, 25, 17}, {27, 0, 33, 17}, {0, 0, 0, 0}}, 33, 17, 14}},
    {R, RB, kW, {{{0, 0, 42, 13}, {44, 0, 49, 12}, {0, 0, 0, 0}}, 49, 13, 10}},
    {R, RB, kE, {{{0, 0, 6, 12}, {8, 0, 13, 12}, {0, 0, 0, 0}}, 13, 12, 10}},
    {M, V, kS, {{{0, 1, 7, 14}, {14, 1, 21, 14}, {10, 0, 11, 13}}, 21, 14, 11}},
    {M, V, kT, {{{0, 0, 25, 17}, {32, 0, 57, 17}, {28, 1, 29, 18}}, 57, 18, 14}},
    {M, V, kW, {{{0, 1, 42, 14}, {49, 1, 91, 14}, {45, 0, 46, 13}}, 91, 14, 11}},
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

}  // namespace
