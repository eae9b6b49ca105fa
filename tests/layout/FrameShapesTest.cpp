// The corners of the polygon frames: the regular figures, the widened
// octagon, the star's straight arms and the rounded steps, in a box of
// 64 x 32 units with a line of 2 (the path runs from 1 to 63 and 1 to 31).
#include <gtest/gtest.h>

#include "layout/EqFrameShapes.h"

namespace {

using frames::FrameGeometry;
using frames::FramePoint;
using frames::frame_path;

constexpr FrameGeometry kBox{0, 0, 64, 32, 2, 4, 4, 12, 1};

void ExpectAt(const FramePoint& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST(FrameShapes, RegularFiguresStandOnTheLinesMiddle) {
  const std::vector<FramePoint> pentagon = frame_path(29, kBox);
  ASSERT_EQ(pentagon.size(), 5u);
  ExpectAt(pentagon[4], 32, 1, "the pentagon's point touches the top");
  const std::vector<FramePoint> hexagon = frame_path(30, kBox);
  ASSERT_EQ(hexagon.size(), 6u);
  ExpectAt(hexagon[2], 32, 31, "the hexagon's lower corner");
  ExpectAt(hexagon[5], 32, 1, "the hexagon's upper corner");
}

TEST(FrameShapes, TheStarsArmsAreStraight) {
  const std::vector<FramePoint> star = frame_path(36, kBox);
  ASSERT_EQ(star.size(), 11u);
  ExpectAt(star.back(), star[0].x, star[0].y, "the path comes back to its first point");
  ExpectAt(star[8], 32, 1, "the top point");
  // The side points and the two upper inner corners lie on one line.
  EXPECT_NEAR(star[6].y, star[0].y, 1e-9);
  EXPECT_EQ(star[7].y, star[0].y);
  EXPECT_EQ(star[9].y, star[0].y);
  EXPECT_LT(star[6].x, star[7].x);
  EXPECT_LT(star[7].x, star[9].x);
  EXPECT_LT(star[9].x, star[0].x);
}

TEST(FrameShapes, TheOctagonIsWidenedToTheBoundsInWholePoints) {
  struct Case {
    double scale, point;
  };
  for (const Case& c : {Case{1, 1}, Case{32, 32}, Case{2, 1}}) {
    const FrameGeometry g{0, 0, 100 * c.scale, 32 * c.scale, 0, 4, 4, 12, c.point};
    const std::vector<FramePoint> v = frame_path(35, g);
    ASSERT_EQ(v.size(), 8u);
    // The right and left sides' corners (the others move with them).
    for (int right : {6, 7}) {
      EXPECT_LE(v[size_t(right)].x, g.right) << c.scale;
      EXPECT_GT(v[size_t(right)].x, g.right - c.point - 1e-9) << c.scale;
    }
    for (int left : {2, 3}) {
      EXPECT_GE(v[size_t(left)].x, g.left) << c.scale;
      EXPECT_LT(v[size_t(left)].x, g.left + c.point + 1e-9) << c.scale;
    }
  }
}

TEST(FrameShapes, StepsAreHalfTheCornerRoundedAndSlantsStopShortOfTheMiddle) {
  FrameGeometry g = kBox;
  g.cornerX = g.cornerY = 5;
  ExpectAt(frame_path(14, g)[0], 1 + 2 * 3, 1, "steps of 2.5 round to 3");
  ExpectAt(frame_path(15, g)[2], 63 - 2 * 3, 1 + 3, "the loops' first turn");
  // 5 per 12 of height over 32 is 13.3; it leans at most 32 - 2.
  ExpectAt(frame_path(25, g)[0], 1 + 5 * 32 / 12.0, 1, "the slant");
  g.fontSize = 1;
  ExpectAt(frame_path(25, g)[0], 1 + 30, 1, "the slant's limit");
}

TEST(FrameShapes, OnlyPolygonKindsHaveAPath) {
  for (SInt32 kind : {-1, 0, 6, 7, 9, 10, 11, 37, 38, 39})
    EXPECT_TRUE(frame_path(kind, kBox).empty()) << kind;
  for (SInt32 kind = 12; kind <= 36; ++kind) EXPECT_GE(frame_path(kind, kBox).size(), 3u) << kind;
  for (SInt32 kind = 0; kind <= 38; ++kind) EXPECT_NE(frames::find_frame_shape(kind), nullptr) << kind;
  EXPECT_EQ(frames::find_frame_shape(39), nullptr);
}

}  // namespace
