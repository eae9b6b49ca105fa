// Rows laid out with the committed fonts at 12 pt and 100%: the places of
// characters, symbols, spaces, struts and marks, and the sizes of the leaves.
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace laytest;

class RowLayout : public LayoutTest {};

void ExpectGeometry(const CEq* n, HRect bounds, HRect frame, SInt32 baseline) {
  EXPECT_EQ(n->m_bounds, bounds) << n->m_bounds.left << "," << n->m_bounds.top << "," << n->m_bounds.right << ","
                                 << n->m_bounds.bottom;
  EXPECT_EQ(n->m_frame, frame) << n->m_frame.left << "," << n->m_frame.top << "," << n->m_frame.right << ","
                               << n->m_frame.bottom;
  EXPECT_EQ(n->m_baseline, baseline);
}

TEST_F(RowLayout, EmptySlotIsFourByTwelveWithBaselineTen) {
  ExpectGeometry(Root(), {0, 0, 4, 12}, {1, 0, 4, 11}, 10);
}

TEST_F(RowLayout, UnaryMinusAfterRelation) {
  // Relation to unary: code 3 (a third of an em); minus to letter: binary
  // again, code 8 (a quarter of an em).
  Row({Var('x'), Char('='), Char('-'), Var('y')});
  EXPECT_EQ(Lefts(Root()), (std::vector<SInt32>{0, 10, 21, 30}));
  ExpectGeometry(Root(), {0, 0, 37, 14}, {0, 4, 37, 13}, 10);
  ExpectGeometry(Child(Root(), 0), {0, 0, 7, 14}, {0, 4, 7, 11}, 10);
}

TEST_F(RowLayout, SymbolMinusAfterSymbolEqualIsUnaryOnBothSides) {
  Row({Var('x'), Symbol(kSymbolEqual), Symbol(kSymbolMinus), Var('y')});
  EXPECT_EQ(Lefts(Root()), (std::vector<SInt32>{0, 10, 21, 27}));
}

TEST_F(RowLayout, MinusAtTheStartOfARowIsUnary) {
  Row({Char('-'), Var('y')});
  EXPECT_EQ(Lefts(Root()), (std::vector<SInt32>{0, 6}));
}

TEST_F(RowLayout, DigitCommaWithAndWithoutOption8) {
  Row({Char('1'), Char(','), Char('0'), Char('0'), Char('0')});
  // The row starts at the first digit's left bearing.
  EXPECT_EQ(Lefts(Root()), (std::vector<SInt32>{1, 8, 12, 19, 26}));
  doc_->m_gap[131] = 8;
  doc_->eq_calc_all(Root());
  EXPECT_EQ(Lefts(Root()), (std::vector<SInt32>{1, 8, 11, 18, 25}));
  EXPECT_EQ(Root()->m_bounds.right, 32);
}

TEST_F(RowLayout, BearingSwitchOffStartsTheRowAtZero) {
  doc_->m_spacing[123] = HUnit(doc_->m_spacing[123].unit(), 0);
  Row({Char('1'), Char('0')});
  EXPECT_EQ(Root()->m_child->m_bounds.left, 0);
}

TEST_F(RowLayout, FunctionNameTakesItsSpace) {
  Row({Fn('s'), Fn('i'), Fn('n'), Var('x')});
  EXPECT_EQ(Lefts(Root()), (std::vector<SInt32>{1, 6, 10, 19}));
  // Without the function style the letters abut.
  for (CEq* c = Root()->m_child; c != nullptr; c = c->m_next) c->m_style = EQSTYLE_VARIABLE;
  doc_->eq_calc_all(Root());
  EXPECT_EQ(Child(Root(), 3)->m_bounds.left, Child(Root(), 2)->m_bounds.left + 7);
}

TEST_F(RowLayout, PerSizeSwitchRemovesAutomaticSpace) {
  doc_->m_gap[123] = 1;
  Row({Var('x'), Char('='), Var('y')});
  EXPECT_EQ(Lefts(Root()), (std::vector<SInt32>{0, 6, 12}));
}

TEST_F(RowLayout, SpacesStrutsAndMarks) {
  Row({Var('a'), Space(0), Var('b'), Space(5), Var('c'), Space(31), Var('d'), Leaf(EQTYPE_MATHSTRUCT),
       Leaf(EQTYPE_MATHSTRUCT_ASCENT), Leaf(EQTYPE_MATHSTRUCT_DESCENT), Leaf(EQTYPE_MATHSTRUCT_H, 3), Var('i'),
       Leaf(EQTYPE_ALIGN), Leaf(EQTYPE_HFILL)});
  // A code-0 space takes one point back from the letter before it and is one
  // point wide; a negative space shortens the row.
  EXPECT_EQ(Lefts(Root()), (std::vector<SInt32>{0, 6, 7, 13, 16, 21, 20, 28, 28, 28, 28, 28, 40, 40}));
  ExpectGeometry(Child(Root(), 1), {6, 5, 7, 10}, {0, 0, 1, 5}, 5);
  ExpectGeometry(Child(Root(), 3), {13, 5, 16, 10}, {0, 0, 3, 5}, 5);
  ExpectGeometry(Child(Root(), 5), {21, 5, 20, 10}, {0, 0, -1, 5}, 5);
  ExpectGeometry(Child(Root(), 7), {28, 0, 28, 12}, {0, 0, 0, 12}, 10);
  ExpectGeometry(Child(Root(), 8), {28, 0, 28, 10}, {0, 0, 0, 10}, 10);
  // The descent strut lies wholly below the baseline.
  ExpectGeometry(Child(Root(), 9), {28, 10, 28, 12}, {0, 0, 0, 2}, 0);
  ExpectGeometry(Child(Root(), 10), {28, 0, 28, 0}, {0, 8, 12, 10}, 10);
  // The letter after a centred one-em strut is one em wide, its ink centred.
  ExpectGeometry(Child(Root(), 11), {28, 0, 40, 14}, {4, 2, 8, 11}, 10);
  ExpectGeometry(Child(Root(), 12), {40, 8, 40, 10}, {-1, 0, 1, 2}, 2);
  ExpectGeometry(Child(Root(), 13), {40, 8, 40, 10}, {0, 0, 0, 2}, 2);
  EXPECT_EQ(Root()->m_bounds.right, 40);
}

// A phantom holding box.
CEq* Phantom(EQTYPE type, CEq* box) {
  CEq* phantom = Node(type);
  phantom->m_phantom_box = box;
  box->m_parent = phantom;
  return phantom;
}

// A phantom keeps the room of what it holds: the horizontal one its whole
// extent, so the row is laid out as if the box stood there; the vertical one
// its height alone, so the row is as tall as with the box and as wide as
// without it.
TEST_F(RowLayout, PhantomsKeepTheRoomOfTheirBox) {
  Row({Var('a'), SampleBox(Sample::kTall), Var('b')});
  const std::vector<SInt32> shown = Lefts(Root());
  const HRect shown_bounds = Root()->m_bounds;
  const SInt32 shown_baseline = Root()->m_baseline;
  const CEq* box = Child(Root(), 1);
  const HRect box_frame = box->m_frame;

  doc_->SetContent(Box({}), 1);
  Row({Var('a'), Var('b')});
  const std::vector<SInt32> without = Lefts(Root());
  const SInt32 without_width = Root()->m_bounds.right;

  doc_->SetContent(Box({}), 1);
  Row({Var('a'), Phantom(EQTYPE_HPHANTOM, SampleBox(Sample::kTall)), Var('b')});
  EXPECT_EQ(Lefts(Root()), shown);
  ExpectGeometry(Root(), shown_bounds, Root()->m_frame, shown_baseline);
  EXPECT_EQ(Child(Root(), 1)->m_frame, box_frame);

  doc_->SetContent(Box({}), 1);
  Row({Var('a'), Phantom(EQTYPE_VPHANTOM, SampleBox(Sample::kTall)), Var('b')});
  EXPECT_EQ(Lefts(Root()), (std::vector<SInt32>{without[0], without[1], without[1]}));
  EXPECT_EQ(Root()->m_bounds.right, without_width);
  EXPECT_EQ(Root()->m_bounds.bottom, shown_bounds.bottom);
  EXPECT_EQ(Root()->m_baseline, shown_baseline);
  EXPECT_EQ(Child(Root(), 1)->m_frame.right - Child(Root(), 1)->m_frame.left, 0);

  // At another rate the phantom follows its box.
  SetRate(200);
  doc_->eq_calc_all(Root());
  EXPECT_EQ(Child(Root(), 1)->m_bounds.bottom - Child(Root(), 1)->m_bounds.top,
            Child(Root(), 1)->m_phantom_box->m_bounds.bottom);
}

TEST_F(RowLayout, NegativeSpaceAtTheStartHasNoWidth) {
  Row({Space(31), Var('a')});
  EXPECT_EQ(Child(Root(), 0)->m_bounds.right - Child(Root(), 0)->m_bounds.left, 0);
}

TEST_F(RowLayout, WidthStrutAlignment) {
  struct Case {
    SInt32 kind;
    SInt32 frame_left;
    SInt32 width;
  };
  for (const Case c : {Case{3, 4, 12}, Case{5, 8, 12}, Case{4, 0, 12}, Case{6, 0, 6}}) {
    doc_->SetContent(Box({Leaf(EQTYPE_MATHSTRUCT_H, c.kind), Var('i')}), 1);
    CEq* i = Child(Root(), 1);
    EXPECT_EQ(i->m_frame.left, c.frame_left) << c.kind;
    EXPECT_EQ(i->m_bounds.right - i->m_bounds.left, c.width) << c.kind;
  }
}

TEST_F(RowLayout, TallerChildLowersTheBaselineAndScalesWithTheRate) {
  Row({Var('x'), Char('(')});
  const SInt32 at100 = Root()->m_baseline;
  SetRate(200);
  EXPECT_EQ(Child(Root(), 0)->m_bounds.bottom - Child(Root(), 0)->m_bounds.top, 28);
  EXPECT_GE(Root()->m_baseline, 2 * at100);
}

TEST_F(RowLayout, LeavesOutsideABoxAreRefused) {
  CEq* t = Template(EQTEMP_EQUATION, {Box({Var('a')})});
  Row({t});
  CEq* space = Space(1);
  Append(t, space);
  EXPECT_THROW(Layout().eq_size_space(space), InternalAssertError);
  CEq* fill = Leaf(EQTYPE_HFILL);
  Append(t, fill);
  EXPECT_THROW(Layout().eq_size_hfill(fill), InternalAssertError);
  try {
    Layout().eq_size_mathstruct(fill);
    FAIL();
  } catch (const InternalAssertError& e) {
    EXPECT_EQ(e.GetErrorCode(), kInternalAssertError);
  }
}

TEST_F(RowLayout, EquationTemplateWrapsItsBox) {
  CEq* inner = Box({Var('a'), Char('+'), Var('b')});
  Row({Var('x'), Template(EQTEMP_EQUATION, {inner}), Var('y')});
  CEq* t = Child(Root(), 1);
  EXPECT_EQ(t->m_bounds.right - t->m_bounds.left, inner->m_bounds.right);
  EXPECT_EQ(t->m_baseline, inner->m_baseline);
  EXPECT_EQ(t->m_bounds.top + t->m_baseline, Root()->m_baseline);
}

TEST_F(RowLayout, TemplatesOfNoKindAreRefused) {
  for (SInt32 kind : {-1, kTemplateKindCount, 1000}) {
    doc_->SetContent(Box({Template(EQTEMP(kind), {Box({Var('a')}), Box({Var('b')})})}), 0);
    EXPECT_THROW(doc_->eq_calc_all(Root()), InternalAssertError) << kind;
  }
}

TEST_F(RowLayout, LargeOperatorIsOnePixelNarrowerThanItsInkAndRepeats) {
  CEq* op = Leaf(EQTYPE_LARGEOP);
  op->m_subtype = kSymbolSum;
  op->SetParamLong(0, 1);
  Row({op});
  const HCharInfo& g = op->m_char_info;
  const SInt32 ink = std::abs(g.m_right - g.m_left);
  EXPECT_EQ(op->m_bounds.right - op->m_bounds.left, ink - 1);
  op->SetParamLong(0, 2);
  doc_->eq_calc_all(Root());
  EXPECT_EQ(op->m_bounds.right - op->m_bounds.left, ink - 1 + g.m_width);
}

TEST_F(RowLayout, DoubleIntegralIsOneAdvanceWider) {
  CEq* in = Leaf(EQTYPE_INTEGRAL);
  in->SetParamLong(1, 1);
  Row({in});
  const SInt32 single = in->m_bounds.right - in->m_bounds.left;
  EXPECT_GT(single, 0);
  EXPECT_EQ(CEqnSymbolTables::m_EqSymbolTbl[kSymbolInt].glyph, in->m_char_info.m_code);
  in->SetParamLong(1, 2);
  doc_->eq_calc_all(Root());
  EXPECT_EQ(in->m_bounds.right - in->m_bounds.left, single + in->m_char_info.m_width);
}

TEST_F(RowLayout, RepeatAndSignCountsAreKeptToWhatTheProgramMakes) {
  CEq* op = Leaf(EQTYPE_LARGEOP);
  op->m_subtype = kSymbolSum;
  CEq* in = Leaf(EQTYPE_INTEGRAL);
  Row({op, in});
  const auto widths = [&](SInt32 count) {
    op->SetParamLong(0, count);
    in->SetParamLong(1, count);
    doc_->eq_calc_all(Root());
    return std::pair{op->m_bounds.right - op->m_bounds.left, in->m_bounds.right - in->m_bounds.left};
  };
  const auto one = widths(1);
  // None or fewer draws one sign, never a negative width; a count past what
  // any document holds draws the most there can be.
  EXPECT_EQ(widths(0), one);
  EXPECT_EQ(widths(-40), one);
  const auto most = widths(kMaxSignCount);
  EXPECT_EQ(widths(1 << 30), most);
  EXPECT_EQ(most.first, one.first + (kMaxSignCount - 1) * op->m_char_info.m_width);
}

}  // namespace
