// Where the pieces of an assembled stretchy symbol go: the runs of extenders
// between the ends, their overlap of one point, and runs that must end
// whatever the pieces measure.
#include "tests/layout/StretchyTestSupport.h"

namespace {

using namespace laytest;

// A glyph whose ink is w wide from its origin and runs from lo to hi above
// the baseline, with an advance of adv and a font ascent of asc.
HCharInfo Glyph(SInt32 w, SInt32 lo, SInt32 hi, SInt32 adv = 0, SInt32 asc = 10) {
  HCharInfo g;
  g.m_lsb = 0;
  g.m_left = 0;
  g.m_right = w;
  g.m_top = lo;
  g.m_bottom = hi;
  g.m_width = adv != 0 ? adv : w;
  g.m_ascent = SInt16(asc);
  return g;
}

std::vector<SInt32> Extenders(const std::vector<PiecePlace>& places, bool across = false) {
  std::vector<SInt32> at;
  for (const PiecePlace& p : places)
    if (p.piece == Piece::kExtender) at.push_back(across ? p.x : p.y);
  return at;
}

TEST(PiecePlacement, ExactlyOneExtenderOfRoomTakesTwoOverlappingTheEnds) {
  // Top 10 above its baseline, bottom 8 high, extender 5: 23 pixels. The run
  // starts and ends one point inside the end pieces, so two extenders fill it.
  PieceGlyphs g;
  g.start = Glyph(5, 0, 10);
  g.end = Glyph(5, 0, 8);
  g.extender = Glyph(5, 0, 5);
  const std::vector<PiecePlace> places = eq_place_vertical_overlap2(HRect{3, 0, 8, 23}, 1, g);
  const std::vector<PiecePlace> expected = {
      {Piece::kStart, 3, 10}, {Piece::kEnd, 3, 23}, {Piece::kExtender, 3, 14}, {Piece::kExtender, 3, 16}};
  EXPECT_EQ(places, expected);
}

TEST(PiecePlacement, ConsecutiveExtendersOverlapByAPoint) {
  PieceGlyphs g;
  g.start = Glyph(5, 0, 10);
  g.end = Glyph(5, 0, 8);
  g.extender = Glyph(5, 0, 20);
  for (double point : {1.0, 8.0}) {
    const std::vector<SInt32> at = Extenders(eq_place_vertical_overlap2(HRect{0, 0, 5, 200}, point, g));
    ASSERT_GE(at.size(), 3u);
    for (size_t i = 1; i + 1 < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], SInt32(20 - point)) << point;
    // The last one ends a point inside the bottom piece.
    EXPECT_EQ(at.back(), SInt32(200 - 8 + point)) << point;
  }
}

TEST(PiecePlacement, RunsEndWhateverThePiecesMeasure) {
  // An extender no larger than a point makes no headway (an empty one even
  // steps back): each run places one and ends, however long the bounds.
  for (SInt32 size : {0, 1}) {
    PieceGlyphs g;
    g.start = g.middle = g.end = Glyph(5, 0, 10);
    g.extender = Glyph(5, 0, size);
    EXPECT_EQ(eq_place_vertical_overlap2(HRect{0, 0, 5, 30000}, 1, g).size(), 4u) << size;
    EXPECT_EQ(eq_place_vertical_overlap3(HRect{0, 0, 5, 30000}, 1, g).size(), 7u) << size;
    g.extender = Glyph(size, 0, 5, size);
    EXPECT_EQ(eq_place_horizental_overlap2(HRect{0, 0, 30000, 5}, 1, g).size(), 4u) << size;
    EXPECT_EQ(eq_place_horizental_overlap3(HRect{0, 0, 30000, 5}, 1, g).size(), 7u) << size;
  }
  // Bounds upside down put the start past the end: the run still ends.
  PieceGlyphs g;
  g.start = g.middle = g.end = Glyph(5, 0, 10);
  g.extender = Glyph(5, 0, 5);
  EXPECT_LE(eq_place_vertical_overlap2(HRect{0, 500, 5, 0}, 1, g).size(), 4u + 500u);
}

TEST(PiecePlacement, TheMiddlePieceIsCentredBetweenTwoRuns) {
  PieceGlyphs g;
  g.start = g.end = Glyph(4, 0, 10, 4);
  g.middle = Glyph(8, -4, 6, 8);
  g.extender = Glyph(3, 0, 5, 3);
  const std::vector<PiecePlace> down = eq_place_vertical_overlap3(HRect{0, 0, 8, 60}, 1, g);
  // Ink 10 high centred in 60: from 25 to 35, its baseline 4 above the bottom.
  EXPECT_EQ(down[1], (PiecePlace{Piece::kMiddle, 0, 31}));
  const std::vector<PiecePlace> across = eq_place_horizental_overlap3(HRect{0, 0, 60, 10}, 1, g);
  // Across, the middle's ink is centred too, and as it reaches higher than
  // the ends, its lowest ink rests on the bottom edge.
  EXPECT_EQ(across[1], (PiecePlace{Piece::kMiddle, 26, 6}));
  const std::vector<SInt32> runs = Extenders(across, true);
  ASSERT_FALSE(runs.empty());
  // Left run from a point before the left end's advance to a point past the
  // middle's pen; right run from a point before the middle's advance.
  EXPECT_EQ(runs.front(), 3);
  EXPECT_EQ(runs.back(), 54);
}

}  // namespace
