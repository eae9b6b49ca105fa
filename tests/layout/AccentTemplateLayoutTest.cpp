// Accent templates: the accent beside or above its base box with the gaps
// of its side, at 100% with the program's own fonts.
#include "tests/layout/TemplateLayoutTestSupport.h"

namespace {

using namespace laytest;

// Lays out accent templates from a table and compares where their parts land. For each row
// MakeAccent builds the template, FillBoxes puts the row's content in its base box, Lay runs the
// layout and PlacementOf gathers the result to set against the expected one.
CEq* MakeAccent(EQTEMP kind, ACCENT accent) {
  switch (kind) {
    case EQTEMP_LEFT_ACCENT: return eq_make_temp_left_accent(accent);
    case EQTEMP_RIGHT_ACCENT: return eq_make_temp_right_accent(accent);
    default: return eq_make_temp_upper_accent(accent);
  }
}

// A placement is the rectangles (left, top, right, bottom) of the base box, the accent and an
// unused third part, then width, height and baseline. A left prime on small content takes 0 to 4
// and the box 5 to 12, a gap of 1 and a width of 12. A tilde takes rows 0 to 2 and the box starts
// at 3, so the baseline falls from 10 to 13; it is centred, (7 - 4) / 2 = 1 from the left.
struct Case {
  EQTEMP kind;
  ACCENT accent;
  Content content;
  Placed placed;
};

// googletest finds this by the argument's namespace, so it has to stay in the one that holds Case.
void PrintTo(const Case& c, std::ostream* os) {
  *os << "kind " << int(c.kind) << " accent " << int(c.accent) << " " << ContentName(c.content);
}

constexpr EQTEMP L = EQTEMP_LEFT_ACCENT, U = EQTEMP_UPPER_ACCENT, R = EQTEMP_RIGHT_ACCENT;
constexpr ACCENT Pr = ACCENT_PRIME, Ti = ACCENT_TILDE, Ve = ACCENT_VEC;
constexpr Content kS = Content::kSmall, kT = Content::kTall, kW = Content::kWide, kE = Content::kEmpty;

// clang-format off
const Case kCases[] = {
    {L, Pr, kS, {{{5, 0, 12, 14}, {0, 0, 4, 5}, {0, 0, 0, 0}}, 12, 14, 10}},
    {L, Pr, kT, {{{5, 0, 29, 18}, {0, 0, 4, 5}, {0, 0, 0, 0}}, 29, 18, 14}},
    {L, Pr, kW, {{{5, 0, 42, 14}, {0, 0, 4, 5}, {0, 0, 0, 0}}, 42, 14, 10}},
    {L, Pr, kE, {{{5, 0, 9, 12}, {0, 0, 4, 5}, {0, 0, 0, 0}}, 9, 12, 10}},
    {U, Ti, kS, {{{0, 3, 7, 17}, {1, 0, 5, 2}, {0, 0, 0, 0}}, 7, 17, 13}},
    {U, Ti, kT, {{{0, 3, 24, 21}, {10, 0, 14, 2}, {0, 0, 0, 0}}, 24, 21, 17}},
    {U, Ti, kW, {{{0, 3, 37, 17}, {16, 0, 20, 2}, {0, 0, 0, 0}}, 37, 17, 13}},
    {U, Ti, kE, {{{0, 3, 4, 15}, {0, 0, 4, 2}, {0, 0, 0, 0}}, 4, 15, 13}},
    {U, Ve, kS, {{{0, 5, 7, 19}, {0, 0, 6, 4}, {0, 0, 0, 0}}, 7, 19, 15}},
    {R, Pr, kS, {{{0, 0, 7, 14}, {8, 0, 12, 5}, {0, 0, 0, 0}}, 12, 14, 10}},
    {R, Pr, kT, {{{0, 0, 24, 18}, {25, 0, 29, 5}, {0, 0, 0, 0}}, 29, 18, 14}},
    {R, Pr, kW, {{{0, 0, 37, 14}, {38, 0, 42, 5}, {0, 0, 0, 0}}, 42, 14, 10}},
    {R, Pr, kE, {{{0, 0, 4, 12}, {5, 0, 9, 5}, {0, 0, 0, 0}}, 9, 12, 10}},
};
// clang-format on

class AccentTemplateTable : public TemplateLayoutTest, public ::testing::WithParamInterface<Case> {};

TEST_P(AccentTemplateTable, PartsBoundsAndBaseline) {
  const Case& c = GetParam();
  CEq* t = Lay(FillBoxes(MakeAccent(c.kind, c.accent), c.content));
  EXPECT_EQ(PlacementOf(t), c.placed);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, AccentTemplateTable, ::testing::ValuesIn(kCases));

}  // namespace
