// Choosing between a ready-made size variant and pieces, with the committed
// fonts at 12 pt and 100%: the stretch tests, the piece tests at the height
// where one extender first fits, and the nearest variant.
#include "tests/layout/StretchyTestSupport.h"

namespace {

using namespace laytest;

class GlyphChoice : public StretchyTest {
 protected:
  // A stretchy node in a fence template that wants w x h pixels.
  CEq* Wanting(SInt32 w, SInt32 h, SInt32 kind = EQVARIABLE_LPAREN) {
    CEq* n = Around(EQTEMP_LEFT_RIGHT, 10, {kind}).first;
    n->m_bounds = HRect{0, 0, w, h};
    return n;
  }
};

constexpr UInt16 kLParen = 359;     // variants 11, 16, 21, 26 and 30 pixels high
constexpr UInt16 kOverbrace = 471;  // variants 7, 25 and 43 pixels wide
constexpr UInt16 kXint = 711;

TEST_F(GlyphChoice, NearestVariantByTheMidpointsBetweenNeighbours) {
  const struct {
    SInt32 wanted;
    UInt16 variant;
  } tall[] = {{0, 0}, {12, 0}, {13, 1}, {17, 1}, {18, 2}, {22, 2}, {23, 3}, {27, 3}, {28, 4}, {400, 4}};
  for (const auto& c : tall)
    EXPECT_EQ(Layout().get_vertical_stretch_idx(Wanting(0, c.wanted), kLParen, 4), c.variant) << c.wanted;
  const struct {
    SInt32 wanted;
    UInt16 variant;
  } wide[] = {{6, 0}, {15, 0}, {16, 1}, {33, 1}, {34, 2}, {400, 2}};
  for (const auto& c : wide)
    EXPECT_EQ(Layout().get_horizental_stretch_idx(Wanting(c.wanted, 0), kOverbrace, 2), c.variant) << c.wanted;
  // Only the variants asked for are candidates.
  EXPECT_EQ(Layout().get_vertical_stretch_idx(Wanting(0, 400), kLParen, 0), 0);
  EXPECT_EQ(Layout().get_vertical_stretch_idx(Wanting(0, 400), kLParen, 2), 2);
}

TEST_F(GlyphChoice, VariantsNeverRunPastTheirFontsCodes) {
  // "\check" is code 255 and "\H" code 253 of their font: variants beyond
  // 255 do not exist, however tall the wanted height.
  EXPECT_EQ(Layout().get_vertical_stretch_idx(Wanting(0, 4000), 150, 4), 0);
  EXPECT_EQ(Layout().get_vertical_stretch_idx(Wanting(0, 4000), 18, 4), 2);
}

TEST_F(GlyphChoice, StretchTests) {
  // Up to 330% of the size (39.6 pixels) a fence is one glyph; an extent
  // below one size always is.
  EXPECT_TRUE(Layout().ok_vertical_stretch(Wanting(0, 24), kLParen, 4));
  EXPECT_TRUE(Layout().ok_vertical_stretch(Wanting(0, 39), kLParen, 4));
  EXPECT_FALSE(Layout().ok_vertical_stretch(Wanting(0, 40), kLParen, 4));
  SetSpacing(Sp::kVerticalGlyphMaxHeight, 1);
  EXPECT_TRUE(Layout().ok_vertical_stretch(Wanting(0, 11), kLParen, 4));
  EXPECT_FALSE(Layout().ok_vertical_stretch(Wanting(0, 12), kLParen, 4));
  // Braces up to 250% wide (30 pixels), and always below 1.5 sizes.
  EXPECT_TRUE(Layout().ok_horizental_stretch(Wanting(29, 0), kOverbrace, 2));
  EXPECT_FALSE(Layout().ok_horizental_stretch(Wanting(30, 0), kOverbrace, 2));
  SetSpacing(Sp::kHorizontalGlyphMaxWidth, 1);
  EXPECT_TRUE(Layout().ok_horizental_stretch(Wanting(17, 0), kOverbrace, 2));
  EXPECT_FALSE(Layout().ok_horizental_stretch(Wanting(18, 0), kOverbrace, 2));
  // An integral is one glyph while its largest variant (36 pixels) is taller.
  EXPECT_TRUE(Layout().ok_vertical_stretch(Wanting(0, 35, EQVARIABLE_INTEGRAL), kXint, 4));
  EXPECT_FALSE(Layout().ok_vertical_stretch(Wanting(0, 36, EQVARIABLE_INTEGRAL), kXint, 4));
}

TEST_F(GlyphChoice, TheLargestVariantIsMeasuredInItsOwnFontWhateverTheLastChoice) {
  // With no limit set, the largest variant's own height is the limit. A node
  // last drawn from pieces must not measure the variants in the piece font:
  // the first layout of a fence and the next one agree.
  SetSpacing(Sp::kVerticalGlyphMaxHeight, 0);
  for (SInt16 glyph : {0, 1}) {
    CEq* n = Wanting(0, 29);
    n->SetStretchGlyph(glyph);
    EXPECT_TRUE(Layout().ok_vertical_stretch(n, kLParen, 4)) << glyph;
    CEq* sign = Wanting(0, 30, EQVARIABLE_INTEGRAL);
    sign->SetStretchGlyph(glyph);
    EXPECT_TRUE(Layout().ok_vertical_stretch(sign, kXint, 4)) << glyph;
  }
}

TEST_F(GlyphChoice, PiecesFitWhenTheRoomBetweenTheEndsHoldsOneExtender) {
  // Parenthesis: 11 above the top piece's baseline, 8 from the bottom
  // piece's ascent to its ink, an extender of 3.
  EXPECT_FALSE(Layout().ok_vertical_overlap2(Wanting(0, 21), 490, 489, 488));
  EXPECT_TRUE(Layout().ok_vertical_overlap2(Wanting(0, 22), 490, 489, 488));
  // Brace: two runs of at least one extender each beside the middle.
  EXPECT_FALSE(Layout().ok_vertical_overlap3(Wanting(0, 28), 131, 130, 128, 129));
  EXPECT_TRUE(Layout().ok_vertical_overlap3(Wanting(0, 29), 131, 130, 128, 129));
  // Over-parenthesis: the left end's advance past its bearing (10) and the
  // right end's ink (8) leave room for an extender 3 wide from 21 pixels.
  EXPECT_FALSE(Layout().ok_horizental_overlap2(Wanting(20, 0), 483, 482, 481));
  EXPECT_TRUE(Layout().ok_horizental_overlap2(Wanting(21, 0), 483, 482, 481));
  // Over-brace: ends of 7 and 5 and a middle of 12 leave two runs of 3 from 30.
  EXPECT_FALSE(Layout().ok_horizental_overlap3(Wanting(29, 0), 475, 474, 472, 473));
  EXPECT_TRUE(Layout().ok_horizental_overlap3(Wanting(30, 0), 475, 474, 472, 473));
}

TEST_F(GlyphChoice, NoNodeOrNoSuchRowChoosesNothing) {
  CEq* n = Wanting(100, 100);
  EXPECT_FALSE(Layout().ok_vertical_stretch(nullptr, kLParen, 4));
  EXPECT_FALSE(Layout().ok_horizental_stretch(nullptr, kOverbrace, 2));
  EXPECT_FALSE(Layout().ok_vertical_overlap2(nullptr, 490, 489, 488));
  EXPECT_FALSE(Layout().ok_horizental_overlap3(nullptr, 475, 474, 472, 473));
  EXPECT_EQ(Layout().get_vertical_stretch_idx(nullptr, kLParen, 4), 0);
  EXPECT_EQ(Layout().get_horizental_stretch_idx(nullptr, kOverbrace, 2), 0);
  for (UInt16 row : {UInt16(kEqSymbolCount), UInt16(65535)}) {
    EXPECT_FALSE(Layout().ok_vertical_stretch(n, row, 4));
    EXPECT_FALSE(Layout().ok_vertical_overlap2(n, 490, row, 488));
    EXPECT_FALSE(Layout().ok_vertical_overlap3(n, 131, 130, row, 129));
    EXPECT_FALSE(Layout().ok_horizental_overlap2(n, row, 482, 481));
    EXPECT_EQ(Layout().get_vertical_stretch_idx(n, row, 4), 0);
  }
}

}  // namespace
