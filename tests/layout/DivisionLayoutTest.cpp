// Long divisions, right divisions and angle divisions, and negation strokes,
// at 100% with the program's own fonts (12 pt: the rule is 1 px, the
// overhang 2 px, the bracket "\rparen" 3 px wide).
#include <ostream>

#include "tests/support/LayoutTestSupport.h"

namespace divisionlayout {

using namespace laytest;

class DivisionLayout : public LayoutTest {
 protected:
  CEq* Lay(CEq* t) {
    doc_->SetContent(Box({t}), 1);
    return t;
  }
  void SetSpacing(Sp slot, char unit, float value) { doc_->m_spacing[size_t(slot)] = HUnit(unit, value); }
};

SInt32 WidthOf(const CEq* n) { return n->m_bounds.right - n->m_bounds.left; }
SInt32 HeightOf(const CEq* n) { return n->m_bounds.bottom - n->m_bounds.top; }

struct Case {
  EQTEMP kind;
  bool variable_height;  // of an angle division
  Sample content;
  const char* placed;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "kind " << int(c.kind) << (c.variable_height ? " variable " : " ") << SampleName(c.content);
}

// The second box of the kinds with two is a letter with a descender.
CEq* MakeDivision(const Case& c) {
  const bool two = c.kind == EQTEMP_DIVISION_QUOTIENT || c.kind == EQTEMP_RDIVISION_QUOTIENT;
  return Division(c.kind, SampleBox(c.content), two ? Box({Var('q')}) : nullptr, c.variable_height);
}

// clang-format off
const Case kCases[] = {
    {EQTEMP_DIVISION, false, Sample::kSmall, "15x17/12 | 6,2,13,16/10 | 0,0,15,17/0=1"},
    {EQTEMP_DIVISION, false, Sample::kTall, "32x21/16 | 6,2,30,20/14 | 0,0,32,21/0=1"},
    {EQTEMP_DIVISION, false, Sample::kWide, "45x17/12 | 6,2,43,16/10 | 0,0,45,17/0=1"},
    {EQTEMP_DIVISION, false, Sample::kEmpty, "12x15/12 | 6,2,10,14/10 | 0,0,12,15/0=1"},
    {EQTEMP_DIVISION_QUOTIENT, false, Sample::kSmall, "15x31/26 | 6,16,13,30/10 | 6,0,13,14/10 | 0,14,15,31/0=1"},
    {EQTEMP_DIVISION_QUOTIENT, false, Sample::kTall, "32x35/30 | 6,16,30,34/14 | 23,0,30,14/10 | 0,14,32,35/0=1"},
    {EQTEMP_DIVISION_QUOTIENT, false, Sample::kWide, "45x31/26 | 6,16,43,30/10 | 36,0,43,14/10 | 0,14,45,31/0=1"},
    {EQTEMP_DIVISION_QUOTIENT, false, Sample::kEmpty, "15x29/26 | 9,16,13,28/10 | 6,0,13,14/10 | 0,14,15,29/0=1"},
    // The bracket of a right division, as tall as the box's last line, reaches
    // above the box: the parts move down until it starts at the top.
    {EQTEMP_RDIVISION, false, Sample::kSmall, "15x17/13 | 6,3,13,17/10 | 0,0,15,16/0=1"},
    {EQTEMP_RDIVISION, false, Sample::kTall, "32x20/16 | 6,2,30,20/14 | 0,0,32,20/0=1"},
    {EQTEMP_RDIVISION, false, Sample::kWide, "45x16/11 | 6,1,43,15/10 | 0,0,45,16/0=1"},
    {EQTEMP_RDIVISION, false, Sample::kEmpty, "12x14/11 | 6,1,10,13/10 | 0,0,12,14/0=1"},
    {EQTEMP_RDIVISION_QUOTIENT, false, Sample::kSmall, "15x31/11 | 6,17,13,31/10 | 6,1,13,15/10 | 0,0,15,16/0=1"},
    {EQTEMP_RDIVISION_QUOTIENT, false, Sample::kTall, "32x35/11 | 6,17,30,35/14 | 23,1,30,15/10 | 0,0,32,16/0=1"},
    {EQTEMP_RDIVISION_QUOTIENT, false, Sample::kWide, "45x31/11 | 6,17,43,31/10 | 36,1,43,15/10 | 0,0,45,16/0=1"},
    {EQTEMP_RDIVISION_QUOTIENT, false, Sample::kEmpty, "15x29/11 | 9,17,13,29/10 | 6,1,13,15/10 | 0,0,15,16/0=1"},
    {EQTEMP_ANGLE_DIVISION, false, Sample::kSmall, "17x14/10 | 8,0,15,14/10 | 0,1,17,13/0=1"},
    {EQTEMP_ANGLE_DIVISION, false, Sample::kTall, "34x18/14 | 8,0,32,18/14 | 0,6,34,18/0=1"},
    {EQTEMP_ANGLE_DIVISION, false, Sample::kWide, "47x15/10 | 8,0,45,14/10 | 0,3,47,15/0=1"},
    {EQTEMP_ANGLE_DIVISION, false, Sample::kEmpty, "14x13/10 | 8,0,12,12/10 | 0,1,14,13/0=1"},
    {EQTEMP_ANGLE_DIVISION, true, Sample::kSmall, "17x14/10 | 8,0,15,14/10 | 0,1,17,13/0=1"},
    {EQTEMP_ANGLE_DIVISION, true, Sample::kTall, "34x18/14 | 8,0,32,18/14 | 0,0,34,18/0=1"},
    {EQTEMP_ANGLE_DIVISION, true, Sample::kWide, "47x15/10 | 8,0,45,14/10 | 0,1,47,15/0=1"},
    {EQTEMP_ANGLE_DIVISION, true, Sample::kEmpty, "14x13/10 | 8,0,12,12/10 | 0,0,14,13/0=1"},
};
// clang-format on

class DivisionTable : public DivisionLayout, public ::testing::WithParamInterface<Case> {};

TEST_P(DivisionTable, SignAndBoxesPlaced) {
  const Case& c = GetParam();
  EXPECT_EQ(PlacedLine(Lay(MakeDivision(c))), c.placed);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, DivisionTable, ::testing::ValuesIn(kCases));

struct StrokeCase {
  SInt32 stroke;
  Sample content;
  const char* placed;
};

void PrintTo(const StrokeCase& c, std::ostream* os) { *os << "stroke " << c.stroke << " " << SampleName(c.content); }

// clang-format off
const StrokeCase kStrokes[] = {
    {EQVARIABLE_SLASH, Sample::kSmall, "8x14/10 | 1,0,8,14/10 | 0,1,8,13/9=1"},
    {EQVARIABLE_SLASH, Sample::kTall, "25x18/14 | 1,0,25,18/14 | 0,1,25,17/13=1"},
    {EQVARIABLE_SLASH, Sample::kWide, "38x14/10 | 1,0,38,14/10 | 0,1,38,13/9=1"},
    {EQVARIABLE_SLASH, Sample::kEmpty, "5x12/10 | 1,0,5,12/10 | 0,1,5,11/9=1"},
    {EQVARIABLE_BACKSLASH, Sample::kSmall, "8x14/10 | 1,0,8,14/10 | 0,1,8,13/9=1"},
    {EQVARIABLE_CROSS, Sample::kSmall, "8x14/10 | 1,0,8,14/10 | 0,1,8,13/9=1"},
    {EQVARIABLE_LINE, Sample::kSmall, "7x14/10 | 0,0,7,14/10 | 3,1,4,13/9=1"},
    {EQVARIABLE_LINE, Sample::kTall, "24x18/14 | 0,0,24,18/14 | 12,1,13,17/13=1"},
    {EQVARIABLE_VERTICAL_DOUBLE_LINE, Sample::kSmall, "7x14/10 | 0,0,7,14/10 | 2,1,5,13/9=1"},
    {EQVARIABLE_LINE2, Sample::kSmall, "8x14/10 | 1,0,8,14/10 | 0,7,8,8/10=1"},
    {EQVARIABLE_LINE2, Sample::kWide, "38x14/10 | 1,0,38,14/10 | 0,7,38,8/10=1"},
    {EQVARIABLE_HORIZONTAL_DOUBLE_LINE, Sample::kSmall, "8x14/10 | 1,0,8,14/10 | 0,6,8,9/10=1"},
    {EQVARIABLE_HORIZONTAL_DOUBLE_LINE, Sample::kEmpty, "5x12/10 | 1,0,5,12/10 | 0,5,5,8/10=1"},
    {EQVARIABLE_OVERBRACE, Sample::kSmall, "7x14/10 | 0,0,7,14/10 | 0,0,0,0/0=1"},
};
// clang-format on

class NegationTable : public DivisionLayout, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(NegationTable, StrokeOverTheBox) {
  const StrokeCase& c = GetParam();
  EXPECT_EQ(PlacedLine(Lay(Negated(SampleBox(c.content), c.stroke))), c.placed);
}

INSTANTIATE_TEST_SUITE_P(AllStrokes, NegationTable, ::testing::ValuesIn(kStrokes));

// A two-line box laid out by hand: lines 20 wide, 13 high, baseline 10,
// the second 16 below the first.
CEq* TwoLines() {
  CEq* lines = Node(EQTYPE_MULTIBOX);
  for (SInt32 top : {0, 16}) {
    CEq* line = Box({Var('x')});
    line->m_bounds = HRect{0, top, 20, top + 13};
    line->m_frame = HRect{0, 3, 20, 10};
    line->m_baseline = 10;
    line->m_char_info.m_ascent = 14;
    Append(lines, line);
  }
  lines->m_bounds = HRect{0, 0, 20, 29};
  lines->m_frame = HRect{0, 3, 20, 26};
  lines->m_baseline = 10;
  lines->m_char_info.m_ascent = 14;
  return lines;
}

TEST_F(DivisionLayout, SeveralLinesMeasureTheLineNextToTheRule) {
  // Under a long division's rule the first line counts: the sign is its
  // height and two points and the rule high; the baseline is the first
  // line's. Over a right or angle division's rule the last line counts.
  CEq* division = Division(EQTEMP_DIVISION, TwoLines());
  CEq* right = Division(EQTEMP_RDIVISION, TwoLines());
  CEq* angle = Division(EQTEMP_ANGLE_DIVISION, TwoLines());
  for (CEq* t : {division, right, angle}) Append(Root(), t);
  doc_->eq_initial_array(Root());
  Layout().eq_fix_division(division);
  Layout().eq_fix_rdivision(right);
  Layout().eq_fix_angle_division(angle);
  EXPECT_EQ(PlacedLine(division), "28x31/12 | 6,2,26,31/10 | 0,0,28,16/0=1");
  EXPECT_EQ(HeightOf(Child(division, 1)), 1 + 1 + 13 + 1);
  // The rule 1 px under the point 1 px below the last baseline (26).
  EXPECT_EQ(PlacedLine(right), "28x29/26 | 6,0,26,29/10 | 0,13,28,28/0=1");
  EXPECT_EQ(Child(right, 1)->m_bounds.bottom, 16 + 10 + 1 + 1);
  EXPECT_EQ(PlacedLine(angle), "30x29/26 | 8,0,28,29/10 | 0,16,30,28/0=1");
}

TEST_F(DivisionLayout, AngleDivisionFollowsItsBoxsSize) {
  CEq* box = Index('x');  // a script-sized box
  CEq* t = Lay(Division(EQTEMP_ANGLE_DIVISION, box));
  const CEq* sign = Child(t, 1);
  EXPECT_EQ(sign->m_size, EQSIZE_SUBSCRIPT);
  // At the script size (58%, 6.96 pt) the lean is 3 px (50%), the
  // overhangs 1 px.
  EXPECT_EQ(WidthOf(sign), WidthOf(box) + 3 + 2 * 1);
  EXPECT_EQ(box->m_bounds.right, sign->m_bounds.right - 1);
}

TEST_F(DivisionLayout, RuleNeverVanishes) {
  SetSpacing(Sp::kFractionLineThickness, HUnit::kPoint, 0);
  for (EQTEMP kind : {EQTEMP_DIVISION, EQTEMP_RDIVISION, EQTEMP_ANGLE_DIVISION}) {
    CEq* t = Lay(Division(kind, Box({Var('x')})));
    EXPECT_EQ(Child(t, 1)->m_value, 1) << kind;
  }
  // 3 pt, bold 20% more: 3.6, 4 px.
  SetSpacing(Sp::kFractionLineThickness, HUnit::kPoint, 3);
  CEq* t = Division(EQTEMP_DIVISION, Box({Var('x')}));
  Child(t, 1)->m_char_info.m_face = 1;
  EXPECT_EQ(Child(Lay(t), 1)->m_value, 4);
}

TEST_F(DivisionLayout, NegationStrokeThickness) {
  SetSpacing(Sp::kStrikeLineThickness, HUnit::kPoint, 3);
  for (const bool bold : {false, true}) {
    CEq* t = Negated(Box({Var('x')}), EQVARIABLE_LINE);
    Child(t, 1)->m_char_info.m_face = bold ? 1 : 0;
    const CEq* rule = Child(Lay(t), 1);
    EXPECT_EQ(rule->m_value, bold ? 4 : 3);
    EXPECT_EQ(WidthOf(rule), bold ? 4 : 3);
  }
}

TEST_F(DivisionLayout, NegationOfNothingStillStrikes) {
  // A box of no size: the strokes that span it keep a pixel each way.
  for (SInt32 stroke : {EQVARIABLE_SLASH, EQVARIABLE_LINE, EQVARIABLE_LINE2}) {
    CEq* box = Box({});
    CEq* t = Template(EQTEMP_NEGATE, {box, Stretchy(stroke)});
    Row({t});
    box->m_bounds = HRect{};
    box->m_baseline = 0;
    Layout().eq_fix_negate(t);
    EXPECT_EQ(WidthOf(Child(t, 1)), 1) << stroke;
    EXPECT_EQ(HeightOf(Child(t, 1)), 1) << stroke;
    doc_->SetContent(Box({}), 0);
  }
}

TEST_F(DivisionLayout, MissingSlotsChangeNothing) {
  for (EQTEMP kind : {EQTEMP_DIVISION, EQTEMP_DIVISION_QUOTIENT, EQTEMP_RDIVISION, EQTEMP_RDIVISION_QUOTIENT,
                      EQTEMP_ANGLE_DIVISION, EQTEMP_NEGATE}) {
    CEq* box = Box({Var('x')});
    CEq* t = Lay(Template(kind, {box}));
    EXPECT_EQ(box->m_bounds.left, 0) << kind;
    EXPECT_EQ(box->m_bounds.top, 0) << kind;
    EXPECT_EQ(WidthOf(t), 0) << kind;
  }
  EXPECT_NO_THROW(Layout().eq_fix_division(nullptr));
  EXPECT_NO_THROW(Layout().eq_fix_negate(nullptr));
}

}  // namespace
