// Decorations over and under a box: the under and over templates, the upper
// and lower horizontal templates with their labels, and the wide accent, at
// 100% with the program's own fonts (12 pt: the least length is 6 px, the
// overhangs round to 0, the line is 1 px).
#include <ostream>

#include "tests/support/LayoutTestSupport.h"

namespace barlayout {

using namespace laytest;

// Builds decoration templates as node trees, lays them out in a document and compares the
// resulting bounds, baselines and line widths with fixed pixel numbers. Spacing slots and the rate
// are set on the document first, because Lay runs the layout as it makes the tree the content. The
// tables check a whole placement as one line of text, while the single tests vary a setting and
// read a few edges. Bounds are relative to the parent, so a position inside nested boxes is a sum
// of tops. The bar is child 1 under or over a box, but child 2 in the horizontal templates, where
// the label comes between.
class BarLayout : public LayoutTest {
 protected:
  // Wraps t in a box of its own and hands t back, so a test can build the tree inside the call and
  // still reach its parts. Flags, options and alignment must be on the nodes before this call to
  // count.
  CEq* Lay(CEq* t) {
    doc_->SetContent(Box({t}), 1);
    return t;
  }
  // Writes straight into the document, so it holds for each later Lay of the test. A percentage is
  // taken of the 12 pt font: 25 gives 3 px at 100%.
  void SetSpacing(Sp slot, char unit, float value) { doc_->m_spacing[size_t(slot)] = HUnit(unit, value); }
};

constexpr UInt16 kWideHat = 704;  // "\\widehat"

// One table row. The symbol is a plain integer because some rows give a bare code, such as 77 or
// 83, in place of an EQVARIABLE name.
struct Case {
  EQTEMP kind;
  SInt32 symbol;
  Sample content;
  // The expected text: width x height / baseline of the template, then left,top,right,bottom /
  // baseline for each child in slot order. The decoration closes the line, with its line width
  // after the equals sign.
  const char* placed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << "kind " << int(c.kind) << " symbol " << c.symbol << " " << SampleName(c.content);
}

// clang-format off
const Case kCases[] = {
    // Every template around every sample, with a plain line.
    {EQTEMP_UNDER, EQVARIABLE_LINE2, Sample::kSmall, "7x14/10 | 0,0,7,14/10 | 0,12,7,13/1=1"},
    {EQTEMP_UNDER, EQVARIABLE_LINE2, Sample::kTall, "24x18/14 | 0,0,24,18/14 | 0,16,24,17/1=1"},
    {EQTEMP_UNDER, EQVARIABLE_LINE2, Sample::kWide, "37x14/10 | 0,0,37,14/10 | 0,13,37,14/1=1"},
    {EQTEMP_UNDER, EQVARIABLE_LINE2, Sample::kEmpty, "6x13/10 | 1,0,5,12/10 | 0,12,6,13/1=1"},
    {EQTEMP_OVER, EQVARIABLE_LINE2, Sample::kSmall, "8x15/11 | 0,1,7,15/10 | 0,0,8,1/1=1"},
    {EQTEMP_OVER, EQVARIABLE_LINE2, Sample::kTall, "24x20/16 | 0,2,24,20/14 | 0,0,24,1/1=1"},
    {EQTEMP_OVER, EQVARIABLE_LINE2, Sample::kWide, "38x15/11 | 0,1,37,15/10 | 0,0,38,1/1=1"},
    {EQTEMP_OVER, EQVARIABLE_LINE2, Sample::kEmpty, "6x14/12 | 1,2,5,14/10 | 0,0,6,1/1=1"},
    {EQTEMP_UPPER_HORIZONTAL, EQVARIABLE_OVERBRACE, Sample::kSmall, "8x25/21 | 0,11,7,25/10 | 1,0,5,7/5 | 0,7,8,11/4=1"},
    {EQTEMP_UPPER_HORIZONTAL, EQVARIABLE_OVERBRACE, Sample::kTall, "24x30/26 | 0,12,24,30/14 | 10,0,14,7/5 | 0,7,24,11/4=1"},
    {EQTEMP_UPPER_HORIZONTAL, EQVARIABLE_OVERBRACE, Sample::kWide, "38x25/21 | 0,11,37,25/10 | 16,0,20,7/5 | 0,7,38,11/4=1"},
    {EQTEMP_UPPER_HORIZONTAL, EQVARIABLE_OVERBRACE, Sample::kEmpty, "6x24/22 | 1,12,5,24/10 | 1,0,5,7/5 | 0,7,6,11/4=1"},
    {EQTEMP_LOWER_HORIZONTAL, EQVARIABLE_UNDERBRACE, Sample::kSmall, "7x22/10 | 0,0,7,14/10 | 1,15,5,22/5 | 0,13,7,16/0=1"},
    {EQTEMP_LOWER_HORIZONTAL, EQVARIABLE_UNDERBRACE, Sample::kTall, "24x28/14 | 0,0,24,18/14 | 10,21,14,28/5 | 0,17,24,22/0=1"},
    {EQTEMP_LOWER_HORIZONTAL, EQVARIABLE_UNDERBRACE, Sample::kWide, "37x23/10 | 0,0,37,14/10 | 16,16,20,23/5 | 0,14,37,17/0=1"},
    {EQTEMP_LOWER_HORIZONTAL, EQVARIABLE_UNDERBRACE, Sample::kEmpty, "6x22/10 | 1,0,5,12/10 | 1,15,5,22/5 | 0,13,6,16/0=1"},
    // Every row of the symbol table of kinds, under and over a wide box.
    {EQTEMP_UNDER, EQVARIABLE_OVERBRACE, Sample::kWide, "37x18/10 | 0,0,37,14/10 | 0,14,37,18/0=1"},
    {EQTEMP_OVER, EQVARIABLE_OVERBRACE, Sample::kWide, "38x18/14 | 0,4,37,18/10 | 0,0,38,4/4=1"},
    {EQTEMP_UNDER, EQVARIABLE_UNDERBRACE, Sample::kWide, "37x17/10 | 0,0,37,14/10 | 0,14,37,17/0=1"},
    {EQTEMP_OVER, EQVARIABLE_UNDERBRACE, Sample::kWide, "38x17/13 | 0,3,37,17/10 | 0,0,38,3/3=1"},
    {EQTEMP_UNDER, EQVARIABLE_OVERBRACKET, Sample::kWide, "37x18/10 | 0,0,37,14/10 | 0,14,37,18/0=1"},
    {EQTEMP_OVER, EQVARIABLE_UNDERBRACKET, Sample::kWide, "38x19/15 | 0,5,37,19/10 | 0,0,38,5/5=1"},
    {EQTEMP_UNDER, EQVARIABLE_UNDERPAREN, Sample::kWide, "37x17/10 | 0,0,37,14/10 | 0,14,37,17/0=1"},
    {EQTEMP_OVER, EQVARIABLE_OVERPAREN, Sample::kWide, "38x16/12 | 0,2,37,16/10 | 0,0,38,2/2=1"},
    {EQTEMP_UNDER, EQVARIABLE_HORIZONTAL_DOUBLE_LINE, Sample::kWide, "37x16/10 | 0,0,37,14/10 | 0,13,37,16/1=1"},
    {EQTEMP_OVER, EQVARIABLE_HORIZONTAL_DOUBLE_LINE, Sample::kWide, "38x17/13 | 0,3,37,17/10 | 0,0,38,3/3=1"},
    {EQTEMP_UNDER, EQVARIABLE_HORIZONTAL_TRIPLE_LINE, Sample::kWide, "37x18/10 | 0,0,37,14/10 | 0,13,37,18/1=1"},
    {EQTEMP_OVER, EQVARIABLE_HORIZONTAL_TRIPLE_LINE, Sample::kWide, "38x19/15 | 0,5,37,19/10 | 0,0,38,5/5=1"},
    {EQTEMP_UNDER, EQVARIABLE_OVERTILDE, Sample::kWide, "37x19/10 | 0,0,37,14/10 | 0,14,37,19/0=1"},
    {EQTEMP_OVER, EQVARIABLE_OVERTILDE, Sample::kWide, "38x17/13 | 0,3,37,17/10 | 0,0,38,3/3=1"},
    {EQTEMP_OVER, EQVARIABLE_OVERHAT, Sample::kWide, "38x17/13 | 0,3,37,17/10 | 0,0,38,3/3=1"},
    {EQTEMP_UPPER_HORIZONTAL, EQVARIABLE_OVERTILDE, Sample::kWide, "38x25/21 | 0,11,37,25/10 | 16,0,20,7/5 | 0,7,38,11/4=1"},
    {EQTEMP_UNDER, 77, Sample::kWide, "37x17/10 | 0,0,37,14/10 | 0,14,37,17/0=1"},
    {EQTEMP_OVER, 78, Sample::kWide, "38x16/12 | 0,2,37,16/10 | 0,0,38,2/2=1"},
    {EQTEMP_UNDER, 83, Sample::kWide, "37x19/10 | 0,0,37,14/10 | 0,14,37,19/0=1"},
    {EQTEMP_OVER, 90, Sample::kWide, "38x19/15 | 0,5,37,19/10 | 0,0,38,5/5=1"},
    {EQTEMP_UNDER, EQVARIABLE_DOTTED_LINE, Sample::kWide, "37x19/10 | 0,0,37,14/10 | 0,14,37,19/0=1"},
    {EQTEMP_OVER, EQVARIABLE_WAVELINE, Sample::kWide, "38x18/14 | 0,4,37,18/10 | 0,0,38,4/4=1"},
    {EQTEMP_UPPER_HORIZONTAL, EQVARIABLE_HORIZONTAL_DOUBLE_LINE, Sample::kWide, "38x24/20 | 0,10,37,24/10 | 16,0,20,7/5 | 0,7,38,10/3=1"},
    {EQTEMP_LOWER_HORIZONTAL, EQVARIABLE_HORIZONTAL_DOUBLE_LINE, Sample::kWide, "37x22/10 | 0,0,37,14/10 | 16,15,20,22/5 | 0,13,37,16/1=1"},
    {EQTEMP_UPPER_HORIZONTAL, 83, Sample::kWide, "38x26/22 | 0,12,37,26/10 | 16,0,20,7/5 | 0,7,38,12/5=1"},
    {EQTEMP_LOWER_HORIZONTAL, 77, Sample::kWide, "37x23/10 | 0,0,37,14/10 | 16,16,20,23/5 | 0,14,37,17/0=1"},
};
// clang-format on

class BarTable : public BarLayout, public ::testing::WithParamInterface<Case> {};

// An over decoration pushes the box down and the template's baseline follows: with the plain line
// over the small sample the box top is 1 and the baseline 1 + 10 = 11. Decorations below leave the
// box at top 0, and the baseline stays the box's own.
TEST_P(BarTable, SymbolAndBoxPlaced) {
  const Case& c = GetParam();
  // The 4 px wide part in the horizontal rows is the label slot. It is centred on the box, not on
  // a bar lengthened for the slant: over the wide sample the bar is 38 px, yet the label starts at
  // (37 - 4) / 2 = 16.
  EXPECT_EQ(PlacedLine(Lay(Bar(c.kind, SampleBox(c.content), c.symbol))), c.placed);
}

// Each row becomes a test numbered by its place in kCases, so a row put in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(AllKinds, BarTable, ::testing::ValuesIn(kCases));

struct WideCase {
  Sample content;
  // Same notation as in Case, but the accent carries no line width.
  const char* placed;
};

void PrintTo(const WideCase& c, std::ostream* os) { *os << c.placed; }

class WideTable : public BarLayout, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideTable, AccentCentredOverTheBox) {
  EXPECT_EQ(PlacedLine(Lay(Wide(SampleBox(GetParam().content), kWideHat))), GetParam().placed);
}

// The accent stays 10 px wide whatever it covers, and the narrower of the two parts is centred on
// the wider. Over the 24 px sample it starts at (24 - 10) / 2 = 7; over the 7 px one the box
// itself moves to (10 - 7) / 2 = 1, rounded down.
INSTANTIATE_TEST_SUITE_P(Samples, WideTable,
                         ::testing::Values(WideCase{Sample::kSmall, "10x16/12 | 1,2,8,16/10 | 0,0,10,3/3"},
                                           WideCase{Sample::kTall, "24x21/17 | 0,3,24,21/14 | 7,0,17,3/3"},
                                           WideCase{Sample::kWide, "37x16/12 | 0,2,37,16/10 | 13,0,23,3/3"},
                                           WideCase{Sample::kEmpty, "10x15/13 | 3,3,7,15/10 | 0,0,10,3/3"}));

// Keeps the sign, so a bar whose edges came out swapped gives a negative width and fails the
// comparison.
SInt32 WidthOf(const CEq* n) { return n->m_bounds.right - n->m_bounds.left; }

TEST_F(BarLayout, OverhangsAndNestedDecorations) {
  // Overhangs of 25% (3 px) on each side of a plain box; none around a box
  // that holds only another decoration, which overhangs already.
  SetSpacing(Sp::kHorizontalBarOverhangLeft, HUnit::kPercent, 25);
  SetSpacing(Sp::kHorizontalBarOverhangRight, HUnit::kPercent, 25);
  for (EQTEMP outer : {EQTEMP_UNDER, EQTEMP_OVER, EQTEMP_UPPER_HORIZONTAL, EQTEMP_LOWER_HORIZONTAL}) {
    // A new tree for each outer kind, since Lay makes the previous one part of the document.
    CEq* inner = Bar(EQTEMP_UNDER, Box({Var('x')}), EQVARIABLE_LINE2);
    CEq* t = Lay(Bar(outer, Box({inner}), EQVARIABLE_LINE2));
    CEq* box = Child(t, 0);
    CEq* bar = Child(t, outer == EQTEMP_UNDER || outer == EQTEMP_OVER ? 1 : 2);
    // The box has to be as wide as the inner template, 3 + 7 + 3 = 13. If the outer bar overhung
    // too, it would reach 19 px and the next two checks would fail.
    EXPECT_EQ(WidthOf(box), 13) << outer;  // 7 and the inner bar's overhangs
    EXPECT_EQ(bar->m_bounds.left, box->m_bounds.left) << outer;
    EXPECT_EQ(bar->m_bounds.right, box->m_bounds.right) << outer;
    // The inner bar is placed as it would be without the outer one: full 13 px, one pixel thick,
    // from 12 to 13.
    EXPECT_EQ(Child(inner, 1)->m_bounds, (HRect{0, 12, 13, 13})) << outer;
  }
}

TEST_F(BarLayout, UnevenOverhangs) {
  // 3 px on the left, 1 px on the right of the 7 px letter, and a pixel
  // more over its italic slant.
  SetSpacing(Sp::kHorizontalBarOverhangLeft, HUnit::kPercent, 25);
  // 10% of 12 pt is 1.2 px, which rounds to 1.
  SetSpacing(Sp::kHorizontalBarOverhangRight, HUnit::kPercent, 10);
  CEq* t = Lay(Bar(EQTEMP_OVER, Box({Var('x')}), EQVARIABLE_LINE2));
  EXPECT_EQ(Child(t, 0)->m_bounds.left, 3);
  EXPECT_EQ(Child(t, 1)->m_bounds.left, 0);
  // 3 on the left, 7 for the letter, 1 on the right and 1 for the slant make 12. The box starts at
  // 3 because the bar, which reaches further left, takes the template's left edge.
  EXPECT_EQ(Child(t, 1)->m_bounds.right, 12);
}

TEST_F(BarLayout, LengthAdjustment) {
  // Steps of 20% (2.4 px): +2 steps lengthen by 5 px; -100 steps shorten to
  // half the least length, never below it. A bar above the italic sample
  // reaches a pixel further right, over the last letter's slant.
  struct Step {
    SInt16 steps;
    SInt32 width;
  };
  for (EQTEMP kind : {EQTEMP_UNDER, EQTEMP_OVER, EQTEMP_UPPER_HORIZONTAL, EQTEMP_LOWER_HORIZONTAL}) {
    const SInt32 slant = kind == EQTEMP_OVER || kind == EQTEMP_UPPER_HORIZONTAL ? 1 : 0;
    // Five steps down take off 5 * 2.4 = 12 px: 37 - 12 = 25. A hundred steps would go far below
    // zero, so the floor of 6 / 2 = 3 px takes over. The slant pixel is added after the floor,
    // which makes 4 px for the bars above.
    for (const Step s : {Step{0, 37}, Step{2, 42}, Step{-5, 25}, Step{-100, 3}}) {
      CEq* t = Bar(kind, SampleBox(Sample::kWide), EQVARIABLE_LINE2);
      // The steps are read during layout, so they are set between building the tree and laying it
      // out.
      t->SetTemplateOption(s.steps);
      Lay(t);
      EXPECT_EQ(WidthOf(Child(t, kind == EQTEMP_UNDER || kind == EQTEMP_OVER ? 1 : 2)), s.width + slant)
          << kind << " " << s.steps;
    }
  }
}

TEST_F(BarLayout, OverAnItalicLetterIsLongerOnTheRight) {
  for (EQTEMP kind : {EQTEMP_OVER, EQTEMP_UPPER_HORIZONTAL, EQTEMP_UNDER, EQTEMP_LOWER_HORIZONTAL}) {
    CEq* letter = Var('x');
    // The face on the node counts only with this flag, which is why both are set.
    letter->m_flags |= EQFLAG_FACE;
    letter->m_char_info.m_face = 2;
    CEq* t = Lay(Bar(kind, Box({letter}), EQVARIABLE_LINE2));
    const bool over = kind == EQTEMP_OVER || kind == EQTEMP_UPPER_HORIZONTAL;
    // Comes to 1 for the plain under and over kinds and 2 for both horizontal kinds.
    const CEq* bar = Child(t, over || kind == EQTEMP_UNDER ? (kind == EQTEMP_UPPER_HORIZONTAL ? 2 : 1) : 2);
    // 10% of 12 pt on the right, over only.
    EXPECT_EQ(bar->m_bounds.right - Child(t, 0)->m_bounds.right, over ? 1 : 0) << kind;
    // The frame is measured from the bar's own corner, so it must start at 0,0 and grow with the
    // extra slant pixel.
    EXPECT_EQ(bar->m_frame, (HRect{0, 0, WidthOf(bar), 1})) << kind;
  }
}

TEST_F(BarLayout, SquareDottedLineIsTwiceAsThick) {
  // At 400% the line is 1.6 px (2); the square-dotted line 3.2 px (3).
  SetRate(400);
  for (EQTEMP kind : {EQTEMP_UNDER, EQTEMP_OVER, EQTEMP_UPPER_HORIZONTAL, EQTEMP_LOWER_HORIZONTAL}) {
    const int at = kind == EQTEMP_UNDER || kind == EQTEMP_OVER ? 1 : 2;
    // The thickness is read from the bar's value, not from its height, because other decorations
    // are taller than the line they are drawn with.
    EXPECT_EQ(Child(Lay(Bar(kind, Box({Var('x')}), EQVARIABLE_LINE2)), at)->m_value, 2) << kind;
    EXPECT_EQ(Child(Lay(Bar(kind, Box({Var('x')}), EQVARIABLE_SQUAREDOTTED_LINE)), at)->m_value, 3) << kind;
  }
}

TEST_F(BarLayout, BoldLineIsThickened) {
  // 1.6 px at 400%, bold 20% more: 1.92, 2 px either way; at 600% 2.4 and
  // 2.88: 2 and 3.
  SetRate(600);
  // 600% is chosen because the two weights round apart there; at 400% a missing bold factor would
  // go unnoticed.
  CEq* t = Bar(EQTEMP_OVER, Box({Var('x')}), EQVARIABLE_LINE2);
  CEq* line = Child(t, 1);
  EXPECT_EQ(Child(Lay(t), 1)->m_value, 2);
  // A second tree is built so that the bold face is on the line before its first layout.
  t = Bar(EQTEMP_OVER, Box({Var('x')}), EQVARIABLE_LINE2);
  line = Child(t, 1);
  line->m_flags |= EQFLAG_FACE_SUPPRESSED;  // the node's own bold bit still counts
  line->m_char_info.m_face = 1;
  EXPECT_EQ(Child(Lay(t), 1)->m_value, 3);
}

TEST_F(BarLayout, BarAlreadyInsideKeepsItsDistance) {
  // A nested-bar gap of 300% (36 px) between the two bars' baselines.
  SetSpacing(Sp::kNestedBarGap, HUnit::kPercent, 300);
  CEq* inner = Bar(EQTEMP_OVER, Box({Var('x')}), EQVARIABLE_LINE2);
  CEq* t = Lay(Bar(EQTEMP_OVER, Box({inner, Var('y')}), EQVARIABLE_LINE2));
  const CEq* box = Child(t, 0);
  const CEq* inner_bar = Child(inner, 1);
  // Adds up the tops from the outer template down to the inner bar, then goes to that bar's
  // baseline. Leaving out one level would give a distance in mixed coordinates.
  const SInt32 inner_line = box->m_bounds.top + inner->m_bounds.top + inner_bar->m_bounds.top + inner_bar->m_baseline;
  // The outer bar's top needs no adding here, since an over bar lies at the top edge of its
  // template.
  EXPECT_EQ(inner_line - Child(t, 1)->m_baseline, 36);

  CEq* under = Bar(EQTEMP_UNDER, Box({Var('x')}), EQVARIABLE_LINE2);
  // The mirrored case, crossing two kinds: a plain under bar inside a lower horizontal template.
  // The gap therefore depends on a bar being there, not on both templates being of one kind.
  t = Lay(Bar(EQTEMP_LOWER_HORIZONTAL, Box({under}), EQVARIABLE_LINE2));
  const CEq* below = Child(t, 2);
  const CEq* under_bar = Child(under, 1);
  const SInt32 under_line =
      Child(t, 0)->m_bounds.top + under->m_bounds.top + under_bar->m_bounds.top + under_bar->m_baseline;
  // Here the outer bar lies below the box, so its own top has to be included.
  EXPECT_EQ(below->m_bounds.top + below->m_baseline - under_line, 36);
}

TEST_F(BarLayout, InsideQueries) {
  struct Query {
    const char* name;
    CEq* box;
    bool over, under;
  };
  CEq* over = Bar(EQTEMP_OVER, Box({Var('x')}), EQVARIABLE_LINE2);
  CEq* under = Bar(EQTEMP_UNDER, Box({Var('x')}), EQVARIABLE_LINE2);
  // An over bar beside a taller radical is not the highest ink.
  CEq* shadowed = Box({Bar(EQTEMP_OVER, Box({Var('x')}), EQVARIABLE_LINE2), SampleBox(Sample::kTall)});
  // Lays the boxes out side by side in one row, so the queries read finished bounds. The last two
  // are reached by their index in the root, 3 and 4, so the order of this list matters.
  Row({Box({over}), Box({under}), shadowed, Box({Var('x')}), Box({})});
  const Query queries[] = {{"over", over->m_parent, true, false},
                           {"under", under->m_parent, false, true},
                           {"shadowed", shadowed, false, false},
                           {"letter", Child(Root(), 3), false, false},
                           {"empty", Child(Root(), 4), false, false}};
  for (const Query& q : queries) {
    // Set afresh for each box, so a value left by the previous query cannot pass for an answer.
    SInt32 y = -1;
    EXPECT_EQ(Layout().is_over_bar_or_arrow_inside(q.box, y), q.over) << q.name;
    if (q.over) {
      // The reported line is in the coordinates of the box asked about: the template's top, the
      // bar's top and the bar's baseline, without the top of the box itself.
      EXPECT_EQ(y, over->m_bounds.top + Child(over, 1)->m_bounds.top + Child(over, 1)->m_baseline);
    }
    EXPECT_EQ(Layout().is_under_bar_or_arrow_inside(q.box, y), q.under) << q.name;
    if (q.under) {
      EXPECT_EQ(y, under->m_bounds.top + Child(under, 1)->m_bounds.top + Child(under, 1)->m_baseline);
    }
  }
  SInt32 y = 0;
  // Both a null pointer and a node that is not a box give a plain false, without an assertion.
  EXPECT_FALSE(Layout().is_over_bar_or_arrow_inside(nullptr, y));
  EXPECT_FALSE(Layout().is_over_bar_or_arrow_inside(over, y));  // a template, not a box
}

TEST_F(BarLayout, LowestBaselineAlignment) {
  // A right division with a second box: its own baseline is its upper box's,
  // its lowest that of the box under the rule.
  for (EQTEMP kind : {EQTEMP_UNDER, EQTEMP_OVER, EQTEMP_UPPER_HORIZONTAL, EQTEMP_LOWER_HORIZONTAL}) {
    CEq* t = Bar(kind, Box({Division(EQTEMP_RDIVISION_QUOTIENT, Box({Var('y')}), Box({Var('x')}))}), EQVARIABLE_LINE2);
    // Set before the layout, which works out the baseline from it.
    t->SetTemplateAlign(EQALIGN_TEMPLATE_LOWEST);
    Lay(t);
    CEq* box = Child(t, 0);
    // In this division the first child is the box under the rule, so its baseline is the lowest
    // one.
    CEq* lower = Child(box->m_child, 0);
    EXPECT_EQ(t->m_baseline, box->m_bounds.top + box->m_child->m_bounds.top + lower->m_bounds.top + lower->m_baseline)
        << kind;
    // Makes sure the two baselines differ. If they fell together, the check above would also pass
    // with the alignment ignored.
    EXPECT_GT(t->m_baseline, box->m_bounds.top + box->m_baseline) << kind;
  }
}

TEST_F(BarLayout, CentredAlignmentUsesTheTemplatesFont) {
  // The template's 12 pt line (ascent 14, descent 4 in the template font)
  // centred on its height.
  CEq* t = Bar(EQTEMP_OVER, Box({Var('x')}), EQVARIABLE_LINE2);
  t->SetTemplateAlign(EQALIGN_TEMPLATE_CENTER);
  Lay(t);
  const SInt32 a = t->m_char_info.m_ascent, d = t->m_char_info.m_descent;
  // The ascent is filled in during layout; a zero here would make the formula below hold for an
  // unmeasured font.
  EXPECT_GT(a, 0);
  // Puts the middle of the font's line on the middle of the template. With a height of 15 this is
  // 7 + 14 - 18 / 2 = 12, one lower than the 11 of ordinary alignment. The halves are whole-number
  // divisions and must be rounded in this order.
  EXPECT_EQ(t->m_baseline, t->m_bounds.bottom / 2 + a - (a + d) / 2);
}

TEST_F(BarLayout, WrongKindOrMissingSlotsChangeNothing) {
  CEq* t = Bar(EQTEMP_OVER, Box({Var('x')}), EQVARIABLE_LINE2);
  Lay(t);
  const std::string before = PlacedLine(t);
  // The kind is checked before anything is moved, which the unchanged placement confirms.
  EXPECT_THROW(Layout().eq_fix_under(t), InternalAssertError);
  EXPECT_EQ(PlacedLine(t), before);
  CEq* under = Bar(EQTEMP_UNDER, Box({Var('x')}), EQVARIABLE_LINE2);
  Lay(under);
  EXPECT_THROW(Layout().eq_fix_over(under), InternalAssertError);
  // Null is let through quietly, unlike a template of the wrong kind.
  EXPECT_NO_THROW(Layout().eq_fix_over(nullptr));
  EXPECT_NO_THROW(Layout().eq_fix_wide(nullptr));

  for (EQTEMP kind : {EQTEMP_UNDER, EQTEMP_OVER, EQTEMP_UPPER_HORIZONTAL, EQTEMP_WIDE}) {
    CEq* box = Box({Var('x')});
    // Only the box is given, so the slot for the decoration is absent. The layout must leave such
    // a template without a size rather than reach for a child that is not there.
    CEq* lonely = Lay(Template(kind, {box}));
    EXPECT_EQ(box->m_bounds.left, 0) << kind;
    EXPECT_EQ(box->m_bounds.top, 0) << kind;
    EXPECT_EQ(WidthOf(lonely), 0) << kind;
    EXPECT_EQ(lonely->m_bounds.bottom - lonely->m_bounds.top, 0) << kind;
  }
}

TEST_F(BarLayout, DamagedArrowRecordIsNotDividedBy) {
  // An arrow record with no units per point or no points (from a damaged
  // document) measures as the factory record does.
  const auto arrow_line = [&] { return PlacedLine(Lay(Bar(EQTEMP_UNDER, SampleBox(Sample::kWide), 83))); };
  // Taken before the record is touched, as the reference for the comparisons below.
  const std::string factory = arrow_line();
  doc_->m_right_arrow.value = 0;
  EXPECT_EQ(arrow_line(), factory);
  // Puts the whole record back, so that the next check has only the point count wrong.
  doc_->m_right_arrow = CEqnTables::m_FactoryRightArrowGlyph;
  doc_->m_right_arrow.count = 0;
  EXPECT_EQ(arrow_line(), factory);
  // A count of 40 must fall back in the same way as a count of 0.
  doc_->m_right_arrow.count = 40;
  EXPECT_EQ(arrow_line(), factory);
}

}  // namespace
