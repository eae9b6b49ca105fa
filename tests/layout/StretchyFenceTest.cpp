// Fences sized to their box with the committed fonts: every stretchy kind on
// both sides across the size-variant steps into pieces, the fence alignments,
// the drawn brackets and the kinds without a shape of their own.
#include "tests/layout/StretchyTestSupport.h"

namespace {

using namespace laytest;

class FenceSizing : public StretchyTest {};

// How each fence shape comes out at a run of content heights, as Sized() puts
// it, at 12 pt and a view rate.
struct ShapeRow {
  const char* shape;
  SInt16 rate;
  const char* sized;  // one entry per height of the rate, separated by " | "
};

const std::vector<SInt32> kHeights100 = {10, 16, 18, 23, 26, 28, 39, 40, 60, 100};
const std::vector<SInt32> kHeights300 = {30, 38, 46, 53, 68, 76, 82, 118, 119, 300};

const ShapeRow kShapes[] = {
    {"lparen", 100,
     "v0 4x10/9 | v1 4x16/12 | v2 5x18/13 | v3 6x23/16 | v3 6x26/17 | "
     "v4 7x28/18 | v4 7x39/24 | p11 5x40/24 | p21 5x60/34 | p41 5x100/54"},
    {"rparen", 100,
     "v0 4x10/9 | v1 4x16/12 | v2 5x18/13 | v3 6x23/16 | v3 6x26/17 | "
     "v4 6x28/18 | v4 6x39/24 | p11 5x40/24 | p21 5x60/34 | p41 5x100/54"},
    {"lbracket", 100,
     "v0 4x10/9 | v1 4x16/12 | v1 4x18/13 | v1 4x23/16 | v2 5x26/17 | "
     "v2 5x28/18 | v2 5x39/24 | p14 5x40/24 | p24 5x60/34 | p44 5x100/54"},
    {"rbracket", 100,
     "v0 4x10/9 | v1 4x16/12 | v1 4x18/13 | v1 4x23/16 | v2 4x26/17 | "
     "v2 4x28/18 | v2 4x39/24 | p14 4x40/24 | p24 4x60/34 | p44 4x100/54"},
    {"lbrace", 100,
     "v0 5x10/9 | v1 6x16/12 | v1 6x18/13 | v1 6x23/16 | v2 6x26/17 | "
     "v2 6x28/18 | v2 6x39/24 | p10 6x40/24 | p20 6x60/34 | p40 6x100/54"},
    {"rbrace", 100,
     "v0 5x10/9 | v1 6x16/12 | v1 6x18/13 | v1 6x23/16 | v2 6x26/17 | "
     "v2 6x28/18 | v2 6x39/24 | p10 6x40/24 | p20 6x60/34 | p40 6x100/54"},
    {"angle", 100,
     "s 2x10/9 | s 2x16/12 | s 2x18/13 | s 2x23/16 | s 2x26/17 | "
     "s 3x28/18 | s 4x39/24 | s 4x40/24 | s 7x60/34 | s 13x100/54"},
    {"lfloor", 100,
     "v0 4x10/9 | v1 4x16/12 | v1 4x18/13 | v1 4x23/16 | v2 5x26/17 | "
     "v2 5x28/18 | v2 5x39/24 | p16 5x40/24 | p26 5x60/34 | p46 5x100/54"},
    {"rfloor", 100,
     "v0 4x10/9 | v1 4x16/12 | v1 4x18/13 | v1 4x23/16 | v2 4x26/17 | "
     "v2 4x28/18 | v2 4x39/24 | p16 4x40/24 | p26 4x60/34 | p46 4x100/54"},
    {"lceil", 100,
     "v0 4x10/9 | v1 4x16/12 | v1 4x18/13 | v1 4x23/16 | v2 5x26/17 | "
     "v2 5x28/18 | v2 5x39/24 | p16 5x40/24 | p26 5x60/34 | p46 5x100/54"},
    {"rceil", 100,
     "v0 4x10/9 | v1 4x16/12 | v1 4x18/13 | v1 4x23/16 | v2 4x26/17 | "
     "v2 4x28/18 | v2 4x39/24 | p16 4x40/24 | p26 4x60/34 | p46 4x100/54"},
    {"line", 100,
     "s 1x10/9 | s 1x16/12 | s 1x18/13 | s 1x23/16 | s 1x26/17 | "
     "s 1x28/18 | s 1x39/24 | s 1x40/24 | s 1x60/34 | s 1x100/54"},
    {"double line", 100,
     "s 3x10/9 | s 3x16/12 | s 3x18/13 | s 3x23/16 | s 3x26/17 | "
     "s 3x28/18 | s 3x39/24 | s 3x40/24 | s 3x60/34 | s 3x100/54"},
    {"larrow", 100,
     "v0 2x10/9 | v1 2x16/12 | v1 2x18/13 | v1 2x23/16 | v2 2x26/17 | "
     "v2 2x28/18 | v2 2x39/24 | p14 2x40/24 | p24 2x60/34 | p44 2x100/54"},
    {"rarrow", 100,
     "v0 2x10/9 | v1 2x16/12 | v1 2x18/13 | v1 2x23/16 | v2 2x26/17 | "
     "v2 2x28/18 | v2 2x39/24 | p14 2x40/24 | p24 2x60/34 | p44 2x100/54"},
    {"lbbracket", 100,
     "v0 4x10/9 | v1 4x16/12 | v1 4x18/13 | v1 4x23/16 | v2 4x26/17 | "
     "v2 4x28/18 | v2 4x39/24 | p14 4x40/24 | p24 4x60/34 | p44 4x100/54"},
    {"rbbracket", 100,
     "v0 4x10/9 | v1 4x16/12 | v1 4x18/13 | v1 4x23/16 | v2 4x26/17 | "
     "v2 4x28/18 | v2 4x39/24 | p14 4x40/24 | p24 4x60/34 | p44 4x100/54"},
    {"lopenbracket", 100,
     "v0 3x10/9 | v1 4x16/12 | v1 4x18/13 | v1 4x23/16 | v2 4x26/17 | "
     "v2 4x28/18 | v2 4x39/24 | p11 3x40/24 | p21 3x60/34 | p41 3x100/54"},
    {"ropenbracket", 100,
     "v0 3x10/9 | v1 3x16/12 | v1 3x18/13 | v1 3x23/16 | v2 3x26/17 | "
     "v2 3x28/18 | v2 3x39/24 | p11 3x40/24 | p21 3x60/34 | p41 3x100/54"},
    {"triple line", 100,
     "s 5x10/9 | s 5x16/12 | s 5x18/13 | s 5x23/16 | s 5x26/17 | "
     "s 5x28/18 | s 5x39/24 | s 5x40/24 | s 5x60/34 | s 5x100/54"},
    {"lparen", 300,
     "v0 10x30/28 | v1 12x38/32 | v1 12x46/36 | v2 15x53/39 | v3 17x68/47 | "
     "v3 17x76/51 | v4 19x82/54 | v4 19x118/72 | p12 11x119/72 | p42 11x300/163"},
    {"rparen", 300,
     "v0 10x30/28 | v1 12x38/32 | v1 12x46/36 | v2 15x53/39 | v3 16x68/47 | "
     "v3 16x76/51 | v4 18x82/54 | v4 18x118/72 | p12 11x119/72 | p42 11x300/163"},
    {"lbracket", 300,
     "v0 10x30/28 | v0 10x38/32 | v1 11x46/36 | v1 11x53/39 | v1 11x68/47 | "
     "v2 13x76/51 | v2 13x82/54 | v2 13x118/72 | p15 13x119/72 | p45 13x300/163"},
    {"rbracket", 300,
     "v0 10x30/28 | v0 10x38/32 | v1 11x46/36 | v1 11x53/39 | v1 11x68/47 | "
     "v2 12x76/51 | v2 12x82/54 | v2 12x118/72 | p15 12x119/72 | p45 12x300/163"},
    {"lbrace", 300,
     "v0 13x30/28 | v0 13x38/32 | v1 16x46/36 | v1 16x53/39 | v1 16x68/47 | "
     "v2 18x76/51 | v2 18x82/54 | v2 18x118/72 | p10 14x119/72 | p41 14x300/163"},
    {"rbrace", 300,
     "v0 13x30/28 | v0 13x38/32 | v1 16x46/36 | v1 16x53/39 | v1 16x68/47 | "
     "v2 18x76/51 | v2 18x82/54 | v2 18x118/72 | p10 14x119/72 | p41 14x300/163"},
    {"angle", 300,
     "s 9x30/28 | s 9x38/32 | s 9x46/36 | s 9x53/39 | s 9x68/47 | "
     "s 10x76/51 | s 11x82/54 | s 16x118/72 | s 17x119/72 | s 42x300/163"},
    {"lfloor", 300,
     "v0 10x30/28 | v0 10x38/32 | v1 11x46/36 | v1 11x53/39 | v1 11x68/47 | "
     "v2 13x76/51 | v2 13x82/54 | v2 13x118/72 | p16 13x119/72 | p46 13x300/163"},
    {"rfloor", 300,
     "v0 10x30/28 | v0 10x38/32 | v1 11x46/36 | v1 11x53/39 | v1 11x68/47 | "
     "v2 12x76/51 | v2 12x82/54 | v2 12x118/72 | p16 12x119/72 | p46 12x300/163"},
    {"lceil", 300,
     "v0 10x30/28 | v0 10x38/32 | v1 11x46/36 | v1 11x53/39 | v1 11x68/47 | "
     "v2 13x76/51 | v2 13x82/54 | v2 13x118/72 | p16 13x119/72 | p46 13x300/163"},
    {"rceil", 300,
     "v0 10x30/28 | v0 10x38/32 | v1 11x46/36 | v1 11x53/39 | v1 11x68/47 | "
     "v2 12x76/51 | v2 12x82/54 | v2 12x118/72 | p16 12x119/72 | p46 12x300/163"},
    {"line", 300,
     "s 2x30/28 | s 2x38/32 | s 2x46/36 | s 2x53/39 | s 2x68/47 | "
     "s 2x76/51 | s 2x82/54 | s 2x118/72 | s 2x119/72 | s 2x300/163"},
    {"double line", 300,
     "s 7x30/28 | s 7x38/32 | s 7x46/36 | s 7x53/39 | s 7x68/47 | "
     "s 7x76/51 | s 7x82/54 | s 7x118/72 | s 7x119/72 | s 7x300/163"},
    {"larrow", 300,
     "v0 7x30/28 | v0 7x38/32 | v1 7x46/36 | v1 7x53/39 | v1 7x68/47 | "
     "v2 7x76/51 | v2 7x82/54 | v2 7x118/72 | p15 7x119/72 | p45 7x300/163"},
    {"rarrow", 300,
     "v0 7x30/28 | v0 7x38/32 | v1 7x46/36 | v1 7x53/39 | v1 7x68/47 | "
     "v2 7x76/51 | v2 7x82/54 | v2 7x118/72 | p15 7x119/72 | p45 7x300/163"},
    {"lbbracket", 300,
     "v0 10x30/28 | v0 10x38/32 | v1 11x46/36 | v1 11x53/39 | v1 11x68/47 | "
     "v2 12x76/51 | v2 12x82/54 | v2 12x118/72 | p15 12x119/72 | p45 12x300/163"},
    {"rbbracket", 300,
     "v0 10x30/28 | v0 10x38/32 | v1 11x46/36 | v1 11x53/39 | v1 11x68/47 | "
     "v2 12x76/51 | v2 12x82/54 | v2 12x118/72 | p15 12x119/72 | p45 12x300/163"},
    {"lopenbracket", 300,
     "v0 6x30/28 | v0 6x38/32 | v1 9x46/36 | v1 9x53/39 | v1 9x68/47 | "
     "v2 9x76/51 | v2 9x82/54 | v2 9x118/72 | p12 7x119/72 | p42 7x300/163"},
    {"ropenbracket", 300,
     "v0 7x30/28 | v0 7x38/32 | v1 8x46/36 | v1 8x53/39 | v1 8x68/47 | "
     "v2 9x76/51 | v2 9x82/54 | v2 9x118/72 | p12 7x119/72 | p42 7x300/163"},
    {"triple line", 300,
     "s 12x30/28 | s 12x38/32 | s 12x46/36 | s 12x53/39 | s 12x68/47 | "
     "s 12x76/51 | s 12x82/54 | s 12x118/72 | s 12x119/72 | s 12x300/163"},
};

// The shape each kind is sized as, on the left and on the right of its box.
std::string ShapeOf(SInt32 kind, FenceSide side) {
  const bool left = side == FenceSide::kLeft;
  switch (kind) {
    case 3: return "lparen";
    case 4: return "rparen";
    case 5: case 63: case 65: case 67: return "lbracket";
    case 6: case 64: case 66: case 68: return "rbracket";
    case 7: return "lbrace";
    case 8: return "rbrace";
    case 9: case 10: return "angle";
    case 11: return "lfloor";
    case 12: return "rfloor";
    case 13: return "lceil";
    case 14: return "rceil";
    case 22: return "line";
    case 24: return "double line";
    case 26: case 27: case 28: return left ? "larrow" : "rarrow";
    case 33: return "lbbracket";
    case 34: return "rbbracket";
    case 39: return "lopenbracket";
    case 40: return "ropenbracket";
    case 57: return "triple line";
    default: return left ? "lbracket" : "rbracket";
  }
}

TEST_F(FenceSizing, EveryKindOnBothSidesAcrossVariantStepsIntoPieces) {
  for (const ShapeRow& row : kShapes) {
    Rate(row.rate);
    const std::vector<SInt32>& heights = row.rate == 100 ? kHeights100 : kHeights300;
    for (SInt32 kind = 0; kind <= 95; ++kind) {
      for (FenceSide side : {FenceSide::kLeft, FenceSide::kRight}) {
        if (ShapeOf(kind, side) != row.shape) continue;
        std::string got;
        for (SInt32 h : heights) {
          const Holder f = Fences(kind, h);
          CEq* fence = side == FenceSide::kLeft ? f.first : f.second;
          Layout().eq_size_fence(fence, f.box, side);
          got += (got.empty() ? "" : " | ") + Sized(fence, eq_fence_rows(kind, side));
        }
        EXPECT_EQ(got, row.sized) << row.shape << " at " << row.rate << "%, kind " << kind;
      }
    }
  }
}

// A box 60 pixels high at 300% (one size is 36 pixels) whose ink runs from
// 6 to 50, its baseline at 40: the height and baseline of a bracket beside it
// under each fence alignment, with no height steps and with one.
struct AlignCase {
  SInt32 align;
  SInt16 steps;
  SInt32 height, baseline, box_baseline;
};

TEST_F(FenceSizing, HeightAndBaselineByFenceAlignment) {
  Rate(300);
  const AlignCase cases[] = {
      // Around the box's bounds, centred on the axis (12.6 above the baseline).
      {0, 0, 60, 43, 40},
      {0, 1, 67, 46, 40},
      // Down to the ink's bottom, in line with the box; a step rises half above.
      {1, 0, 50, 40, 40},
      {1, 1, 57, 44, 40},
      // The same height, and the box itself centred on the axis.
      {2, 0, 50, 38, 43},
      // The em box grown by whole steps (7.2) toward the ink's 44, centred on the box.
      {3, 0, 43, 32, 40},
      // Centred on the minus sign, the box on the axis.
      {4, 0, 43, 31, 43},
      // The em box whatever the box; a step goes 85% above the baseline.
      {5, 0, 36, 31, 40},
      {5, 1, 43, 37, 40},
  };
  for (const AlignCase& c : cases) {
    const Holder f = Fences(EQVARIABLE_LBRACKET, 60, c.align);
    f.box->m_frame = HRect{0, 6, 20, 50};
    f.box->m_baseline = 40;
    f.temp->SetTemplateOption(c.steps);
    Layout().eq_size_fence(f.first, f.box, FenceSide::kLeft);
    EXPECT_EQ(f.first->m_bounds.bottom, c.height) << "alignment " << c.align << ", steps " << c.steps;
    EXPECT_EQ(f.first->m_baseline, c.baseline) << "alignment " << c.align << ", steps " << c.steps;
    EXPECT_EQ(f.box->m_baseline, c.box_baseline) << "alignment " << c.align;
    EXPECT_EQ(f.first->m_frame, f.first->m_bounds);
  }
}

TEST_F(FenceSizing, ParenthesesOnTheEmBoxAreCentredOnTheAxis) {
  Rate(300);
  const Holder paren = Fences(EQVARIABLE_LPAREN, 60, 5);
  const Holder bracket = Fences(EQVARIABLE_LBRACKET, 60, 5);
  for (const Holder* f : {&paren, &bracket}) {
    f->temp->SetTemplateOption(1);
    Layout().eq_size_fence(f->first, f->box, FenceSide::kLeft);
  }
  EXPECT_EQ(paren.first->m_bounds.bottom, 43);
  EXPECT_EQ(paren.first->m_baseline, 34);
  EXPECT_EQ(bracket.first->m_baseline, 37);
}

TEST_F(FenceSizing, BothParenthesesOfAPairShareTheirBaseline) {
  // Centred on a box 21 pixels high: the fence is 15 pixels taller, an odd
  // number, and the left one must not sit a pixel lower than the right.
  Rate(300);
  const Holder f = Fences(EQVARIABLE_LPAREN, 21, 3);
  f.second->m_subtype = EQVARIABLE_RPAREN;
  f.box->m_baseline = 15;
  SizeFences(f);
  EXPECT_EQ(f.first->m_bounds.bottom, 36);
  EXPECT_EQ(f.first->m_baseline, 22);
  EXPECT_EQ(f.second->m_baseline, 22);
}

TEST_F(FenceSizing, ClearanceAtTheEnds) {
  Rate(300);
  // A flat box with no clearance: 2 pt, centred on the axis.
  Holder f = Fences(EQVARIABLE_LBRACKET, 2);
  Layout().eq_size_fence(f.first, f.box, FenceSide::kLeft);
  EXPECT_EQ(f.first->m_bounds.bottom, 6);
  EXPECT_EQ(f.first->m_baseline, 16);
  // A positive clearance (10%, 3.6 pixels) is taken as it is, at both ends.
  SetSpacing(Sp::kFenceOverhang, 10);
  f = Fences(EQVARIABLE_LBRACKET, 30);
  Layout().eq_size_fence(f.first, f.box, FenceSide::kLeft);
  EXPECT_EQ(f.first->m_bounds.bottom, 38);
  // A negative one (-20%, -7) around ink 4 pixels high grows back to +1, so
  // that the ink and both clearances make 2 pt.
  SetSpacing(Sp::kFenceOverhang, -20);
  f = Fences(EQVARIABLE_LBRACKET, 30);
  f.box->m_frame = HRect{0, 13, 20, 17};
  Layout().eq_size_fence(f.first, f.box, FenceSide::kLeft);
  EXPECT_EQ(f.first->m_bounds.bottom, 32);
}

TEST_F(FenceSizing, AnAlignmentNoDialogMakesKeepsTheLastHeightAndBaseline) {
  const Holder f = Fences(EQVARIABLE_LBRACKET, 30, 9);
  f.first->m_bounds = HRect{0, 0, 0, 25};
  f.first->m_baseline = 17;
  Layout().eq_size_fence(f.first, f.box, FenceSide::kLeft);
  EXPECT_EQ(f.first->m_bounds, (HRect{0, 0, 4, 25}));
  EXPECT_EQ(f.first->m_baseline, 17);
  EXPECT_EQ(f.first->GetStretchIdx(), 1);
}

TEST_F(FenceSizing, DrawnBracketsAreAsWideAsTheirArmAndParenthesesIgnoreTheSwitch) {
  Rate(300);
  SetSpacing(Sp::kDrawBracketsAsLines, 1);
  const struct {
    SInt32 kind;
    SInt32 width;
  } cases[] = {
      {EQVARIABLE_LBRACKET, 8},         // the arm, 22% of 36
      {EQVARIABLE_RFLOOR, 8},
      {EQVARIABLE_LCEIL, 8},
      {EQVARIABLE_ROPENBRACKET, 8},
      {EQVARIABLE_LBBRACKET, 10},       // and one pen
      {EQVARIABLE_LPAREN, 12},          // the glyph's ink
      {EQVARIABLE_LBRACE, 16},
  };
  for (const auto& c : cases) {
    const Holder f = Fences(c.kind, 50);
    Layout().eq_size_fence(f.first, f.box, FenceSide::kLeft);
    EXPECT_EQ(f.first->m_bounds.right, c.width) << "kind " << c.kind;
  }
  SetSpacing(Sp::kDrawBracketsAsLines, 2);
  const Holder f = Fences(EQVARIABLE_LBRACKET, 50);
  Layout().eq_size_fence(f.first, f.box, FenceSide::kLeft);
  EXPECT_EQ(f.first->m_bounds.right, 11);
}

TEST_F(FenceSizing, PenOfDrawnFences) {
  const struct {
    SInt16 rate;
    SInt16 face;
    SInt32 pen;
  } cases[] = {{100, 0, 1}, {300, 0, 2}, {300, 1, 3}};
  for (const auto& c : cases) {
    Rate(c.rate);
    const Holder f = Fences(EQVARIABLE_LBRACKET, 50);
    f.first->m_char_info.m_face = c.face;
    Layout().eq_size_fence(f.first, f.box, FenceSide::kLeft);
    EXPECT_EQ(f.first->m_value, c.pen) << c.rate << "% face " << c.face;
  }
}

TEST_F(FenceSizing, FloorsAndCeilingsBorrowTheBracketPieces) {
  const StretchyRows& floor = *eq_fence_rows(EQVARIABLE_LFLOOR, FenceSide::kLeft);
  const StretchyRows& ceil = *eq_fence_rows(EQVARIABLE_RCEIL, FenceSide::kRight);
  const StretchyRows& lbracket = *eq_fence_rows(EQVARIABLE_LBRACKET, FenceSide::kLeft);
  const StretchyRows& rbracket = *eq_fence_rows(EQVARIABLE_RBRACKET, FenceSide::kRight);
  // No hook at the top of a floor, none at the bottom of a ceiling.
  EXPECT_EQ(floor.rows[0], lbracket.rows[1]);
  EXPECT_EQ(floor.rows[1], lbracket.rows[1]);
  EXPECT_EQ(floor.rows[2], lbracket.rows[2]);
  EXPECT_EQ(ceil.rows[0], rbracket.rows[0]);
  EXPECT_EQ(ceil.rows[2], rbracket.rows[1]);
  // A pieced floor is as wide as the bracket's bottom piece.
  const Holder f = Fences(EQVARIABLE_LFLOOR, 60);
  Layout().eq_size_fence(f.first, f.box, FenceSide::kLeft);
  EXPECT_EQ(f.first->GetStretchGlyph(), 0);
  EXPECT_EQ(f.first->m_char_info.m_code, CEqnSymbolTables::m_EqSymbolTbl[lbracket.rows[2]].glyph);
}

TEST_F(FenceSizing, TheLeftOpenBracketIsJudgedTopPieceFirstLikeTheRight) {
  // With single glyphs allowed only up to one size, the pieces are tried from
  // 13 pixels; both open brackets need 22: 3 for one extender and 19 for the
  // ends (the top's 11 above its baseline, the bottom's 8 from its ascent to
  // its ink).
  SetSpacing(Sp::kVerticalGlyphMaxHeight, 100);
  EXPECT_EQ(eq_fence_rows(EQVARIABLE_LOPENBRACKET, FenceSide::kLeft)->rows[0], 464);  // "\openbracketlefttp"
  for (SInt32 h : {21, 22}) {
    const Holder f = Around(EQTEMP_LEFT_RIGHT, h, {EQVARIABLE_LOPENBRACKET, EQVARIABLE_ROPENBRACKET});
    SizeFences(f);
    EXPECT_EQ(f.first->GetStretchGlyph(), h == 21 ? 1 : 0) << h;
    EXPECT_EQ(f.second->GetStretchGlyph(), h == 21 ? 1 : 0) << h;
  }
}

TEST_F(FenceSizing, ArrowsStandingAsFencesAreAsWideAsAnArrowHead) {
  Rate(300);
  const auto width = [&](SInt32 kind) {
    const Holder f = Fences(kind, 50);
    Layout().eq_size_fence(f.first, f.box, FenceSide::kLeft);
    EXPECT_EQ(f.first->m_frame, f.first->m_bounds);
    return f.first->m_bounds.right;
  };
  // The head is 80 units of 33 a point high: 2.42 points, 7 pixels.
  EXPECT_EQ(width(EQVARIABLE_UPDOWNARROW), 7);
  // A record that cannot scale (no units per point) sizes as the factory's.
  doc_->m_left_arrow.value = 0;
  EXPECT_EQ(width(EQVARIABLE_UPARROW), 7);
  // A head of 10 units is under a pixel: one point at least.
  doc_->m_left_arrow.value = 33;
  doc_->m_left_arrow.height = 10;
  EXPECT_EQ(width(EQVARIABLE_DOWNARROW), 3);
}

TEST_F(FenceSizing, AKindOutsideTheTableIsABracketOfItsSide) {
  const Holder known = Fences(EQVARIABLE_LBRACKET, 30);
  known.second->m_subtype = EQVARIABLE_RBRACKET;
  SizeFences(known);
  for (SInt32 kind : {-1, 98, 1000000}) {
    const Holder f = Fences(kind, 30);
    SizeFences(f);
    EXPECT_EQ(f.first->m_bounds, known.first->m_bounds) << kind;
    EXPECT_EQ(f.second->m_bounds, known.second->m_bounds) << kind;
    EXPECT_EQ(f.first->m_char_info.m_code, known.first->m_char_info.m_code) << kind;
    EXPECT_EQ(f.second->m_char_info.m_code, known.second->m_char_info.m_code) << kind;
  }
}

TEST_F(FenceSizing, MissingPartsChangeNothingAndAFenceOutsideATemplateIsRefused) {
  const Holder f = Fences(EQVARIABLE_LPAREN, 30);
  Layout().eq_size_fence(f.first, nullptr, FenceSide::kLeft);
  Layout().eq_size_variable_lparen(nullptr, f.box);
  EXPECT_EQ(f.first->m_bounds, HRect{});
  CEq* box = Box();
  CEq* stray = Node(EQTYPE_VARIABLE, EQVARIABLE_LPAREN);
  Append(box, stray);
  owned_.push_back(box);
  EXPECT_THROW(Layout().eq_size_fence(stray, f.box, FenceSide::kLeft), InternalAssertError);
  EXPECT_THROW(Layout().eq_size_vertical_line(stray, f.box, Sp::kFenceLineThickness), InternalAssertError);
}

}  // namespace
