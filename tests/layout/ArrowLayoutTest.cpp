// Arrow templates: long arrows with boxes above and below, and arrows over,
// under and through a box, at 100% with the program's own fonts.
#include "tests/layout/TemplateLayoutTestSupport.h"

namespace {

using namespace laytest;

CEq* MakeArrow(EQTEMP kind, EQVARIABLE arrow) {
  switch (kind) {
    case EQTEMP_LONGARROW_UNDER_OVER: return eq_make_longarrow_under_over_box(arrow);
    case EQTEMP_LONGARROW_UNDER: return eq_make_longarrow_under_box(arrow);
    case EQTEMP_LONGARROW_OVER: return eq_make_longarrow_over_box(arrow);
    case EQTEMP_UNDERARROW: return eq_make_underarrow(arrow);
    case EQTEMP_OVERARROW: return eq_make_overarrow(arrow);
    default: {
      CEq* t = eq_make_overarrow(arrow);
      t->m_subtype = EQTEMP_CENTERARROW;
      return t;
    }
  }
}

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
    {UO, Ri, kS, {{{10, 7, 14, 13}, {10, 0, 14, 6}, {0, 6, 24, 8}}, 24, 13, 10}},
    {UO, Ri, kT, {{{10, 11, 23, 21}, {10, 0, 23, 10}, {0, 10, 33, 12}}, 33, 21, 14}},
    {UO, Ri, kW, {{{10, 7, 32, 13}, {10, 0, 32, 6}, {0, 6, 42, 8}}, 42, 13, 10}},
    {UO, Ri, kE, {{{10, 7, 12, 13}, {10, 0, 12, 6}, {0, 6, 22, 8}}, 22, 13, 10}},
    {U, Le, kS, {{{10, 1, 14, 7}, {0, 0, 24, 2}, {0, 0, 0, 0}}, 24, 7, 4}},
    {U, Le, kT, {{{10, 1, 23, 11}, {0, 0, 33, 2}, {0, 0, 0, 0}}, 33, 11, 4}},
    {U, Le, kW, {{{10, 1, 32, 7}, {0, 0, 42, 2}, {0, 0, 0, 0}}, 42, 7, 4}},
    {U, Le, kE, {{{10, 1, 12, 7}, {0, 0, 22, 2}, {0, 0, 0, 0}}, 22, 7, 4}},
    {O, LR, kS, {{{10, 0, 14, 6}, {0, 6, 24, 8}, {0, 0, 0, 0}}, 24, 8, 10}},
    {O, LR, kT, {{{10, 0, 23, 10}, {0, 10, 33, 12}, {0, 0, 0, 0}}, 33, 12, 14}},
    {O, LR, kW, {{{10, 0, 32, 6}, {0, 6, 42, 8}, {0, 0, 0, 0}}, 42, 8, 10}},
    {O, LR, kE, {{{10, 0, 12, 6}, {0, 6, 22, 8}, {0, 0, 0, 0}}, 22, 8, 10}},
    {OA, Ri, kS, {{{0, 1, 7, 14}, {0, 0, 8, 2}, {0, 0, 0, 0}}, 8, 14, 11}},
    {OA, Ri, kT, {{{0, 2, 25, 19}, {0, 0, 26, 2}, {0, 0, 0, 0}}, 26, 19, 16}},
    {OA, Ri, kW, {{{0, 2, 42, 15}, {0, 0, 43, 2}, {0, 0, 0, 0}}, 43, 15, 12}},
    {OA, Ri, kE, {{{1, 2, 5, 14}, {0, 0, 6, 2}, {0, 0, 0, 0}}, 6, 14, 12}},
    {OA, Le, kS, {{{0, 1, 7, 14}, {0, 0, 8, 2}, {0, 0, 0, 0}}, 8, 14, 11}},
    {OA, LR, kS, {{{1, 1, 8, 14}, {0, 0, 9, 2}, {0, 0, 0, 0}}, 9, 14, 11}},
    {UA, Ri, kS, {{{0, 0, 7, 13}, {0, 11, 8, 13}, {0, 0, 0, 0}}, 8, 13, 10}},
    {UA, Ri, kT, {{{0, 0, 25, 17}, {0, 16, 26, 18}, {0, 0, 0, 0}}, 26, 18, 14}},
    {UA, Ri, kW, {{{0, 0, 42, 13}, {0, 11, 43, 13}, {0, 0, 0, 0}}, 43, 13, 10}},
    {UA, Ri, kE, {{{1, 0, 5, 12}, {0, 11, 6, 13}, {0, 0, 0, 0}}, 6, 13, 10}},
    {CA, Ri, kS, {{{0, 0, 7, 13}, {0, 6, 8, 8}, {0, 0, 0, 0}}, 8, 13, 10}},
    {CA, Ri, kT, {{{0, 0, 25, 17}, {0, 8, 26, 10}, {0, 0, 0, 0}}, 26, 17, 14}},
    {CA, Ri, kW, {{{0, 0, 42, 13}, {0, 6, 43, 8}, {0, 0, 0, 0}}, 43, 13, 10}},
    {CA, Ri, kE, {{{1, 0, 5, 12}, {0, 5, 6, 7}, {0, 0, 0, 0}}, 6, 12, 10}},
};
// clang-format on

class ArrowTable : public TemplateLayoutTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ArrowTable, PartsBoundsAndBaseline) {
  const Case& c = GetParam();
  CEq* t = Lay(FillBoxes(MakeArrow(c.kind, c.arrow), c.content));
  EXPECT_EQ(PlacementOf(t), c.placed);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ArrowTable, ::testing::ValuesIn(kCases));

}  // namespace
