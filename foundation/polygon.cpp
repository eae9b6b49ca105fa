#include "foundation/polygon.h"

#include <algorithm>
#include <climits>
#include <cmath>

int GetPolygonWidth(int radius, double startAngle, int count) {
  if (count <= 0) return 0;
  // The turn as the frames have always been drawn with; the corners are
  // reached by adding one step at a time.
  const double step = 6.2831853071796 / count;
  long long max = 0, min = 0;
  double angle = startAngle;
  for (int i = 0; i < count; ++i) {
    angle += step;
    const long long x = std::llround(std::cos(angle) * radius);
    max = std::max(max, x);
    min = std::min(min, x);
  }
  return int(std::min<long long>(max - min, INT_MAX));
}
