// Radical templates: the sign sized over its radicand, the radicand under the
// bar, the index in the crook, at 100% with the program's own fonts.
#include <cmath>
#include <ostream>

#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace laytest;

struct Parts {
  CEq* radicand;
  CEq* index;  // null without one
  CEq* sign;
};

Parts PartsOf(CEq* t) {
  const bool indexed = HasIndex(EQTEMP(t->m_subtype));
  return {Child(t, 0), indexed ? Child(t, 1) : nullptr, Child(t, indexed ? 2 : 1)};
}

class RadicalLayout : public LayoutTest {
 protected:
  CEq* Lay(CEq* t) {
    doc_->SetContent(Box({t}), 1);
    return t;
  }
  void SetSpacing(Sp slot, char unit, float value) { doc_->m_spacing[size_t(slot)] = HUnit(unit, value); }
};

}  // namespace

namespace {

enum class Radicand { kX, kAscender, kDescender, kNarrow, kEmpty, kNested, kTall };

CEq* MakeRadicand(Radicand r) {
  switch (r) {
    case Radicand::kX: return Box({Var('x')});
    case Radicand::kAscender: return Box({Var('b')});
    case Radicand::kDescender: return Box({Var('y')});
    case Radicand::kNarrow: return Box({Var('i')});
    case Radicand::kEmpty: return Box({});
    case Radicand::kNested: return Box({Radical(EQTEMP_SQRT, Box({Var('b')}))});
    case Radicand::kTall: return Box({Radical(EQTEMP_SQRT, Box({Radical(EQTEMP_SQRT, Box({Var('b')}))}))});
  }
  return nullptr;
}

struct Case {
  EQTEMP kind;
  Radicand radicand;
  HRect sign;
  SInt32 sign_baseline;
  HRect radicand_bounds;
  SInt32 index_left, index_top;  // 0, 0 without an index
  SInt32 width, height, baseline;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "kind " << int(c.kind) << " radicand " << int(c.radicand); }

// clang-format off
const Case kCases[] = {
    {EQTEMP_SQRT, Radicand::kX, {0, 0, 15, 14}, 12, {7, 2, 14, 16}, 0, 0, 15, 16, 12},
    {EQTEMP_SQRT, Radicand::kAscender, {0, 0, 15, 14}, 12, {7, 2, 14, 16}, 0, 0, 15, 16, 12},
    {EQTEMP_SQRT, Radicand::kDescender, {0, 0, 15, 15}, 12, {7, 2, 14, 16}, 0, 0, 15, 16, 12},
    {EQTEMP_SQRT, Radicand::kNarrow, {0, 0, 14, 14}, 12, {8, 2, 12, 16}, 0, 0, 14, 16, 12},
    {EQTEMP_SQRT, Radicand::kEmpty, {0, 0, 14, 14}, 12, {7, 2, 13, 14}, 0, 0, 14, 14, 12},
    {EQTEMP_SQRT, Radicand::kNested, {0, 0, 24, 16}, 14, {8, 2, 23, 18}, 0, 0, 24, 18, 14},
    {EQTEMP_SQRT, Radicand::kTall, {0, 0, 33, 18}, 16, {8, 2, 32, 20}, 0, 0, 33, 20, 16},
    {EQTEMP_ROOT_OF, Radicand::kX, {2, 0, 17, 14}, 12, {9, 2, 16, 16}, 0, 1, 17, 16, 12},
    {EQTEMP_ROOT_OF, Radicand::kAscender, {2, 0, 17, 14}, 12, {9, 2, 16, 16}, 0, 1, 17, 16, 12},
    {EQTEMP_ROOT_OF, Radicand::kDescender, {2, 0, 17, 15}, 12, {9, 2, 16, 16}, 0, 1, 17, 16, 12},
    {EQTEMP_ROOT_OF, Radicand::kNarrow, {2, 0, 16, 14}, 12, {10, 2, 14, 16}, 0, 1, 16, 16, 12},
    {EQTEMP_ROOT_OF, Radicand::kEmpty, {2, 0, 16, 14}, 12, {9, 2, 15, 14}, 0, 1, 16, 14, 12},
    {EQTEMP_ROOT_OF, Radicand::kNested, {2, 0, 26, 16}, 14, {10, 2, 25, 18}, 0, 1, 26, 18, 14},
    {EQTEMP_ROOT_OF, Radicand::kTall, {2, 0, 35, 18}, 16, {10, 2, 34, 20}, 0, 1, 35, 20, 16},
    {EQTEMP_RSQRT, Radicand::kX, {0, 0, 15, 14}, 12, {1, 2, 8, 16}, 0, 0, 15, 16, 12},
    {EQTEMP_RSQRT, Radicand::kAscender, {0, 0, 15, 14}, 12, {1, 2, 8, 16}, 0, 0, 15, 16, 12},
    {EQTEMP_RSQRT, Radicand::kDescender, {0, 0, 15, 15}, 12, {1, 2, 8, 16}, 0, 0, 15, 16, 12},
    {EQTEMP_RSQRT, Radicand::kNarrow, {0, 0, 14, 14}, 12, {2, 2, 6, 16}, 0, 0, 14, 16, 12},
    {EQTEMP_RSQRT, Radicand::kEmpty, {0, 0, 14, 14}, 12, {1, 2, 7, 14}, 0, 0, 14, 14, 12},
    {EQTEMP_RSQRT, Radicand::kNested, {0, 0, 24, 16}, 14, {1, 2, 16, 18}, 0, 0, 24, 18, 14},
    {EQTEMP_RSQRT, Radicand::kTall, {0, 0, 33, 18}, 16, {1, 2, 25, 20}, 0, 0, 33, 20, 16},
    {EQTEMP_RROOT_OF, Radicand::kX, {0, 0, 15, 14}, 12, {1, 2, 8, 16}, 13, 1, 17, 16, 12},
    {EQTEMP_RROOT_OF, Radicand::kAscender, {0, 0, 15, 14}, 12, {1, 2, 8, 16}, 13, 1, 17, 16, 12},
    {EQTEMP_RROOT_OF, Radicand::kDescender, {0, 0, 15, 15}, 12, {1, 2, 8, 16}, 13, 1, 17, 16, 12},
    {EQTEMP_RROOT_OF, Radicand::kNarrow, {0, 0, 14, 14}, 12, {2, 2, 6, 16}, 12, 1, 16, 16, 12},
    {EQTEMP_RROOT_OF, Radicand::kEmpty, {0, 0, 14, 14}, 12, {1, 2, 7, 14}, 12, 1, 16, 14, 12},
    {EQTEMP_RROOT_OF, Radicand::kNested, {0, 0, 24, 16}, 14, {1, 2, 16, 18}, 22, 1, 26, 18, 14},
    {EQTEMP_RROOT_OF, Radicand::kTall, {0, 0, 33, 18}, 16, {1, 2, 25, 20}, 31, 1, 35, 20, 16},
};
// clang-format on

class RadicalTable : public RadicalLayout, public ::testing::WithParamInterface<Case> {};

TEST_P(RadicalTable, PartsAndIndex) {
  const Case& c = GetParam();
  CEq* t = Lay(Radical(c.kind, MakeRadicand(c.radicand)));
  const Parts p = PartsOf(t);
  EXPECT_EQ(p.sign->m_bounds, c.sign);
  EXPECT_EQ(p.sign->m_frame, (HRect{0, 0, c.sign.right - c.sign.left, c.sign.bottom - c.sign.top}));
  EXPECT_EQ(p.sign->m_baseline, c.sign_baseline);
  EXPECT_EQ(p.sign->m_value, 1);  // the bar: 0.35 pt at 100%, at least one pixel
  EXPECT_EQ(p.radicand->m_bounds, c.radicand_bounds);
  if (p.index != nullptr) {
    EXPECT_EQ(p.index->m_bounds.left, c.index_left);
    EXPECT_EQ(p.index->m_bounds.top, c.index_top);
  }
  EXPECT_EQ(t->m_bounds, (HRect{0, 0, c.width, c.height}));
  EXPECT_EQ(t->m_baseline, c.baseline);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, RadicalTable, ::testing::ValuesIn(kCases));

// The bar's thickness at a view rate, with the bar thickness (entry 28) set
// to 3.5 pt: seven pixels at 200%.
struct BarCase {
  EQSIZE size;
  bool bold;
  float script_scale;  // entry 94, per cent
  SInt32 thickness;
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << "size " << int(c.size) << (c.bold ? " bold" : "") << " script scale " << c.script_scale; }

class BarThickness : public RadicalLayout, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarThickness, ScalesWithBoldAndSizeClass) {
  const BarCase& c = GetParam();
  SetRate(200);
  SetSpacing(Sp::kRadicalBarThickness, HUnit::kPoint, 3.5f);
  SetSpacing(Sp::kRadicalScriptScale, HUnit::kPercent, c.script_scale);
  CEq* t = Radical(EQTEMP_SQRT, Box({Var('x')}));
  t->m_size = c.size;
  CEq* sign = Child(t, 1);
  // The face folded into the font's name must not hide the sign's own bold bit.
  sign->m_flags |= EQFLAG_FACE_SUPPRESSED;
  sign->m_char_info.m_face = c.bold ? 1 : 0;
  Lay(t);
  EXPECT_EQ(sign->m_value, c.thickness);
}

INSTANTIATE_TEST_SUITE_P(Radical, BarThickness,
                         ::testing::Values(BarCase{EQSIZE_FULL, false, 60, 7}, BarCase{EQSIZE_FULL, true, 60, 8},
                                           BarCase{EQSIZE_SUBSCRIPT, false, 60, 4},
                                           BarCase{EQSIZE_SUBSUBSCRIPT, false, 60, 4},
                                           BarCase{EQSIZE_SUBSUBSUBSCRIPT, false, 60, 3},
                                           BarCase{EQSIZE_SUBSCRIPT, false, 0, 7},
                                           BarCase{EQSIZE_SUBSUBSUBSCRIPT, false, 0, 5},
                                           BarCase{EQSIZE_SYMBOL, false, 60, 7}));

TEST_F(RadicalLayout, ThinBarNeverVanishes) {
  CEq* t = Radical(EQTEMP_SQRT, Box({Var('x')}));
  t->m_size = EQSIZE_SUBSUBSUBSCRIPT;
  Lay(t);
  EXPECT_EQ(Child(t, 1)->m_value, 1);
}

TEST_F(RadicalLayout, SlotsTakeTheirSizeClasses) {
  CEq* t = Radical(EQTEMP_ROOT_OF, Box({Var('x')}));
  t->m_size = EQSIZE_SUBSCRIPT;
  const Parts p = PartsOf(Lay(t));
  EXPECT_EQ(p.radicand->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(p.sign->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(p.index->m_size, CEqn::eq_size_script(EQSIZE_SUBSCRIPT));
}

TEST_F(RadicalLayout, RootAlignment) {
  const auto baseline = [&](SInt32 align) {
    CEq* t = Radical(EQTEMP_ROOT_OF, Box({Var('x')}));
    t->SetTemplateAlign(align);
    return Lay(t)->m_baseline;
  };
  // A one-line radicand: its lowest baseline is its baseline.
  EXPECT_EQ(baseline(0), 12);
  EXPECT_EQ(baseline(2), 12);
  // Centred on the sign (rows 0-14): the template font's line (ascent 14,
  // descent 4) centred there, 7 + 14 - 9.
  EXPECT_EQ(baseline(1), 12);
  // Any other value sits on the radicand's baseline.
  EXPECT_EQ(baseline(7), 12);
}

TEST_F(RadicalLayout, IndexGapWithoutHookSteps) {
  // No first and second hook steps: the crook lies at the sign's end and the
  // gap is the index gap itself, with no division by a zero width.
  SetSpacing(Sp::kRadicalTickPeakX, HUnit::kPercent, 0);
  SetSpacing(Sp::kRadicalBottomVertexX, HUnit::kPercent, 0);
  SetSpacing(Sp::kRadicalIndexGap, HUnit::kPercent, 50);  // 6 px
  const Parts root = PartsOf(Lay(Radical(EQTEMP_ROOT_OF, Box({Var('x')}))));
  EXPECT_EQ(root.index->m_bounds.left, 0);
  EXPECT_EQ(root.sign->m_bounds.left, 6 + (root.index->m_bounds.right - root.index->m_bounds.left));
  EXPECT_EQ(root.sign->m_bounds.left, 10);
  const Parts reversed = PartsOf(Lay(Radical(EQTEMP_RROOT_OF, Box({Var('x')}))));
  EXPECT_EQ(reversed.sign->m_bounds.left, 0);
  EXPECT_EQ(reversed.index->m_bounds.left, reversed.sign->m_bounds.right + 6);
  EXPECT_EQ(reversed.index->m_bounds.left, 19);
}

TEST_F(RadicalLayout, NarrowIndexMovesIntoTheCrook) {
  // A wider second hook step puts the crook 6 px from the hook's end, right
  // of the index's 4 px: the index moves right, the sign stays.
  SetSpacing(Sp::kRadicalBottomVertexX, HUnit::kPercent, 40);
  const Parts p = PartsOf(Lay(Radical(EQTEMP_ROOT_OF, Box({Var('x')}))));
  EXPECT_EQ(p.sign->m_bounds.left, 0);
  EXPECT_EQ(p.index->m_bounds.left, 2);
  EXPECT_EQ(p.index->m_bounds.right, 6);
}

TEST_F(RadicalLayout, TallIndexPushesSignAndRadicandDown) {
  // An index raised 12 px above the crook (9.1 px down the sign) does not fit
  // above the bar: the sign and the radicand move down instead.
  SetSpacing(Sp::kRadicalIndexRaise, HUnit::kPercent, 100);
  for (EQTEMP kind : {EQTEMP_ROOT_OF, EQTEMP_RROOT_OF}) {
    const Parts p = PartsOf(Lay(Radical(kind, Box({Var('x')}))));
    EXPECT_EQ(p.index->m_bounds.top, 0) << kind;
    EXPECT_EQ(p.sign->m_bounds.top, 8) << kind;
    EXPECT_EQ(p.radicand->m_bounds.top, 10) << kind;
  }
}

TEST_F(RadicalLayout, IndexFollowsTheSignAsSizedNow) {
  // A sign made tall by the least ascent puts the crook further from the
  // hook's end; when the sign shrinks again, the index follows this layout's
  // sign, not the height the template had before.
  CEq* t = Radical(EQTEMP_ROOT_OF, Box({Var('x')}));
  SetSpacing(Sp::kRadicalMinAscent, HUnit::kPercent, 300);
  Lay(t);
  const Parts p = PartsOf(t);
  EXPECT_EQ(p.sign->m_bounds.left, 0);
  SetSpacing(Sp::kRadicalMinAscent, HUnit::kPercent, 90);
  doc_->eq_calc_all(Root());
  EXPECT_EQ(p.sign->m_bounds.left, 2);
  EXPECT_EQ(p.index->m_bounds.top, 1);
}

TEST_F(RadicalLayout, MissingSlotsChangeNothing) {
  CEq* radicand = Box({Var('x')});
  CEq* t = Template(EQTEMP_ROOT_OF, {radicand, Index('n')});
  EXPECT_NO_THROW(Lay(t));
  EXPECT_EQ(radicand->m_bounds.left, 0);
  EXPECT_EQ(radicand->m_bounds.top, 0);
  EXPECT_NO_THROW(Layout().eq_fix_sqrt(nullptr));
}

}  // namespace
