// The width of a regular polygon as the framed boxes use it.
#include <gtest/gtest.h>

#include <climits>

#include "foundation/polygon.h"

namespace {

TEST(PolygonWidth, ThePolygonsTheLayoutAsksFor) {
  const struct {
    int radius;
    double start;
    int count;
    int width;
  } cases[] = {
      // A pentagon standing on its point: corners at -18, 54, 126, 198, 270 degrees.
      {100, -1.5707963267949, 5, 190},
      // A hexagon on its side: corners at 150, 210, 270, 330, 30, 90 degrees.
      {100, 1.5707963267949, 6, 174},
      {0, 1.5707963267949, 6, 0},
      {100, 1.5707963267949, 0, 0},
      {100, 0, -3, 0},
      // A single corner at the radius: the centre counts too.
      {10, 0, 1, 10},
      // Corners rounded half away from zero: cos(120 degrees) x 11 = -5.5.
      {11, 0, 3, 17},
  };
  for (const auto& c : cases) EXPECT_EQ(GetPolygonWidth(c.radius, c.start, c.count), c.width) << c.count;
}

TEST(PolygonWidth, AHugeRadiusSaturates) {
  EXPECT_EQ(GetPolygonWidth(INT_MAX, 0, 2), INT_MAX);
}

}  // namespace
