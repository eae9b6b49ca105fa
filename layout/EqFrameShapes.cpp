#include "layout/EqFrameShapes.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace frames {
namespace {

constexpr FrameShape kFrameShapes[] = {
    {0, 6, Width::kPadded, false, Sp::kFrameSideMargin, Outline::kSides},
    {7, 7, Width::kSquare, true, Sp::kFrameSideMargin, Outline::kOval},
    {8, 8, Width::kPadded, true, Sp::kShapedFrameSideMargin, Outline::kOval},
    {9, 9, Width::kPadded, false, Sp::kShapedFrameSideMargin, Outline::kRoundEnds},
    {10, 10, Width::kPadded, false, Sp::kShapedFrameSideMargin, Outline::kRounded},
    {11, 11, Width::kPadded, false, Sp::kShapedFrameSideMargin, Outline::kConcave},
    {12, 15, Width::kPadded, false, Sp::kShapedFrameSideMargin, Outline::kPath},
    {16, 16, Width::kWideTriangle, false, Sp::kFrameSideMargin, Outline::kPath},
    {17, 17, Width::kTallTriangle, false, Sp::kFrameSideMargin, Outline::kPath},
    {18, 19, Width::kPadded, false, Sp::kShapedFrameSideMargin, Outline::kPath},
    {20, 20, Width::kWideTriangle, false, Sp::kFrameSideMargin, Outline::kPath},
    {21, 21, Width::kTallTriangle, false, Sp::kFrameSideMargin, Outline::kPath},
    {22, 28, Width::kPadded, false, Sp::kShapedFrameSideMargin, Outline::kPath},
    {29, 29, Width::kPentagon, false, Sp::kFrameSideMargin, Outline::kPath},
    {30, 30, Width::kHexagon, false, Sp::kFrameSideMargin, Outline::kPath},
    {31, 34, Width::kPadded, false, Sp::kShapedFrameSideMargin, Outline::kPath},
    {35, 35, Width::kAtLeastSquare, false, Sp::kFrameSideMargin, Outline::kPath},
    {36, 36, Width::kPentagon, false, Sp::kFrameSideMargin, Outline::kPath},
    {37, 38, Width::kPadded, false, Sp::kFrameSideMargin, Outline::kSides},
};

// ---- Polygons given by their corners ----

// Where a corner lies across (or down): on the low edge of the path's
// rectangle (left, top), in its middle or on its high edge (right, bottom),
// moved by a whole number of the polygon's steps.
enum class Edge : UInt8 { kLow, kMid, kHigh };
struct Corner {
  Edge x;
  SInt8 stepsX;
  Edge y;
  SInt8 stepsY;
};
constexpr Edge L = Edge::kLow, T = Edge::kLow, M = Edge::kMid, R = Edge::kHigh, B = Edge::kHigh;

// The step a polygon's corners are moved by.
enum class Step : UInt8 {
  kNone,
  kCorner,      // the corner sizes
  kHalfCorner,  // half the corner sizes, rounded to whole units
  kSlant,       // across only: the slant of the leaning sides
};

constexpr Corner kCutCorners[] = {{L, 1, T, 0}, {R, -1, T, 0}, {R, 0, T, 1}, {R, 0, B, -1},
                                  {R, -1, B, 0}, {L, 1, B, 0}, {L, 0, B, -1}, {L, 0, T, 1}};
constexpr Corner kNotchedCorners[] = {{L, 1, T, 0},  {R, -1, T, 0}, {R, -1, T, 1}, {R, 0, T, 1},
                                      {R, 0, B, -1}, {R, -1, B, -1}, {R, -1, B, 0}, {L, 1, B, 0},
                                      {L, 1, B, -1}, {L, 0, B, -1}, {L, 0, T, 1},  {L, 1, T, 1}};
constexpr Corner kSteppedCorners[] = {
    {L, 2, T, 0},   {R, -2, T, 0},  {R, -2, T, 1},  {R, -1, T, 1},  {R, -1, T, 2},
    {R, 0, T, 2},   {R, 0, B, -2},  {R, -1, B, -2}, {R, -1, B, -1}, {R, -2, B, -1},
    {R, -2, B, 0},  {L, 2, B, 0},   {L, 2, B, -1},  {L, 1, B, -1},  {L, 1, B, -2},
    {L, 0, B, -2},  {L, 0, T, 2},   {L, 1, T, 2},   {L, 1, T, 1},   {L, 2, T, 1}};
// Each corner's path runs out to the edge and back, crossing itself.
constexpr Corner kLoopedCorners[] = {
    {L, 2, T, 0},  {R, -2, T, 0}, {R, -2, T, 1}, {R, 0, T, 1},  {R, 0, T, 0},  {R, -1, T, 0},  {R, -1, T, 2},
    {R, 0, T, 2},  {R, 0, B, -2}, {R, -1, B, -2}, {R, -1, B, 0}, {R, 0, B, 0},  {R, 0, B, -1},  {R, -2, B, -1},
    {R, -2, B, 0}, {L, 2, B, 0},  {L, 2, B, -1},  {L, 0, B, -1}, {L, 0, B, 0},  {L, 1, B, 0},   {L, 1, B, -2},
    {L, 0, B, -2}, {L, 0, T, 2},  {L, 1, T, 2},   {L, 1, T, 0},  {L, 0, T, 0},  {L, 0, T, 1},   {L, 2, T, 1}};
constexpr Corner kTriangleUp[] = {{M, 0, T, 0}, {R, 0, B, 0}, {L, 0, B, 0}};
constexpr Corner kTriangleRight[] = {{L, 0, T, 0}, {R, 0, M, 0}, {L, 0, B, 0}};
constexpr Corner kRightAngleLeft[] = {{L, 0, T, 0}, {R, 0, B, 0}, {L, 0, B, 0}};
constexpr Corner kTriangleDown[] = {{R, 0, T, 0}, {M, 0, B, 0}, {L, 0, T, 0}};
constexpr Corner kTriangleLeft[] = {{R, 0, T, 0}, {L, 0, M, 0}, {R, 0, B, 0}};
constexpr Corner kRightAngleRight[] = {{R, 0, T, 0}, {L, 0, B, 0}, {R, 0, B, 0}};
constexpr Corner kDiamond[] = {{M, 0, T, 0}, {L, 0, M, 0}, {M, 0, B, 0}, {R, 0, M, 0}};
constexpr Corner kLeaningRight[] = {{L, 1, T, 0}, {R, 0, T, 0}, {R, -1, B, 0}, {L, 0, B, 0}};
constexpr Corner kShortTop[] = {{L, 1, T, 0}, {R, -1, T, 0}, {R, 0, B, 0}, {L, 0, B, 0}};
constexpr Corner kLeaningLeft[] = {{L, 0, T, 0}, {R, -1, T, 0}, {R, 0, B, 0}, {L, 1, B, 0}};
constexpr Corner kShortBottom[] = {{L, 0, T, 0}, {R, 0, T, 0}, {R, -1, B, 0}, {L, 1, B, 0}};
constexpr Corner kPointedEnds[] = {{L, 1, T, 0}, {R, -1, T, 0}, {R, 0, M, 0}, {R, -1, B, 0}, {L, 1, B, 0}, {L, 0, M, 0}};
constexpr Corner kArrowRight[] = {{L, 0, T, 0}, {R, -1, T, 0}, {R, 0, M, 0}, {R, -1, B, 0}, {L, 0, B, 0}, {L, 1, M, 0}};
constexpr Corner kNotchedEnds[] = {{L, 0, T, 0}, {R, 0, T, 0}, {R, -1, M, 0}, {R, 0, B, 0}, {L, 0, B, 0}, {L, 1, M, 0}};
constexpr Corner kArrowLeft[] = {{L, 1, T, 0}, {R, 0, T, 0}, {R, -1, M, 0}, {R, 0, B, 0}, {L, 1, B, 0}, {L, 0, M, 0}};

struct Polygon {
  SInt32 kind;
  Step step;
  std::span<const Corner> corners;
};

constexpr Polygon kPolygons[] = {
    {12, Step::kCorner, kCutCorners},        {13, Step::kCorner, kNotchedCorners},
    {14, Step::kHalfCorner, kSteppedCorners}, {15, Step::kHalfCorner, kLoopedCorners},
    {16, Step::kNone, kTriangleUp},           {17, Step::kNone, kTriangleRight},
    {18, Step::kNone, kTriangleUp},           {19, Step::kNone, kRightAngleLeft},
    {20, Step::kNone, kTriangleDown},         {21, Step::kNone, kTriangleLeft},
    {22, Step::kNone, kTriangleDown},         {23, Step::kNone, kRightAngleRight},
    {24, Step::kNone, kDiamond},              {25, Step::kSlant, kLeaningRight},
    {26, Step::kSlant, kShortTop},            {27, Step::kSlant, kLeaningLeft},
    {28, Step::kSlant, kShortBottom},         {31, Step::kSlant, kPointedEnds},
    {32, Step::kSlant, kArrowRight},          {33, Step::kSlant, kNotchedEnds},
    {34, Step::kSlant, kArrowLeft},
};

// The rectangle the path runs along, half a line inside the bounds, and
// the sizes the slants and regular figures are measured by.
struct PathBox {
  double L, T, R, B, mx, my, w, h, halfLine;
};

PathBox path_box(const FrameGeometry& g) {
  const double hv = g.line / 2;
  return PathBox{g.left + hv,
                 g.top + hv,
                 g.right - hv,
                 g.bottom - hv,
                 (g.left + g.right) / 2,
                 (g.top + g.bottom) / 2,
                 std::abs(g.right - g.left),
                 std::abs(g.bottom - g.top),
                 hv};
}

double along(Edge e, double low, double mid, double high) {
  switch (e) {
    case Edge::kLow: return low;
    case Edge::kMid: return mid;
    case Edge::kHigh: return high;
  }
  return low;
}

// The slant leans by the corner size for every font size of height, but
// never past the middle.
double slant(const FrameGeometry& g, const PathBox& p) {
  const double lean = g.fontSize > 0 ? g.cornerX * p.h / g.fontSize : 0.0;
  return std::min(lean, p.w / 2 - g.line);
}

FramePoint step_of(Step step, const FrameGeometry& g, const PathBox& p) {
  switch (step) {
    case Step::kNone: return {0, 0};
    case Step::kCorner: return {g.cornerX, g.cornerY};
    case Step::kHalfCorner: return {std::round(g.cornerX / 2), std::round(g.cornerY / 2)};
    case Step::kSlant: return {slant(g, p), 0};
  }
  return {0, 0};
}

std::vector<FramePoint> polygon(const Polygon& shape, const FrameGeometry& g) {
  const PathBox p = path_box(g);
  const FramePoint step = step_of(shape.step, g, p);
  std::vector<FramePoint> out;
  out.reserve(shape.corners.size());
  for (const Corner& c : shape.corners)
    out.push_back({along(c.x, p.L, p.mx, p.R) + c.stepsX * step.x, along(c.y, p.T, p.my, p.B) + c.stepsY * step.y});
  return out;
}

// ---- Regular figures ----
// Their corners are reached by turning one step at a time from a start
// angle (radians, clockwise from 3 o'clock as y grows downward), with the
// constants the figures have always been drawn with.

constexpr double kMinusQuarterTurn = -1.5707963267949;
constexpr double kFifthTurn = 1.2566370614359201;
constexpr double kSixthTurn = 1.0471975511966;
constexpr double kSixteenthTurn = 0.392699081698725;
constexpr double kEighthTurn = 0.78539816339745;
constexpr double kFiveQuarterTurns = 7.8539816339745006;
constexpr double kSin18 = 0.3090169943749481;   // the pentagon's
constexpr double kSin11 = 0.1950903220161287;   // the octagon's (sin 11.25 degrees)

std::vector<FramePoint> turning(double cx, double cy, double radius, double start, double step, int count) {
  std::vector<FramePoint> out;
  double angle = start;
  for (int i = 0; i < count; ++i) {
    angle += step;
    out.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
  }
  return out;
}

// A regular pentagon on the height, point up: its centre lowered so that
// the top corner touches the path's top and the base lies near the bottom.
// The corners come at -18, 54, 126, 198 and 270 degrees.
std::vector<FramePoint> pentagon(const PathBox& p) {
  const double drop = p.h * kSin18 * kSin18 / 2;
  return turning(p.mx, p.my + drop, drop + p.h / 2 - p.halfLine, kMinusQuarterTurn, kFifthTurn, 5);
}

std::vector<FramePoint> hexagon(const PathBox& p) {
  return turning(p.mx, p.my, p.h / 2 - p.halfLine, kMinusQuarterTurn, kSixthTurn, 6);
}

// A regular octagon on the height, its right and left halves moved apart in
// whole points until they reach the bounds.
std::vector<FramePoint> octagon(const FrameGeometry& g, const PathBox& p) {
  std::vector<FramePoint> v =
      turning(p.mx, p.my, p.h * kSin11 * kSin11 + p.h / 2 - p.halfLine, kSixteenthTurn, kEighthTurn, 8);
  const auto whole_points = [&](double gap) { return g.point > 0 ? std::max(0.0, std::trunc(gap / g.point)) * g.point : 0.0; };
  const double toRight = whole_points(g.right - v[6].x), toLeft = whole_points(v[2].x - g.left);
  for (int i : {0, 5, 6, 7}) v[size_t(i)].x += toRight;
  for (int i : {1, 2, 3, 4}) v[size_t(i)].x -= toLeft;
  return v;
}

// A five-pointed star on the pentagon's points. The two upper inner corners
// lie on the line between the side points, so that the arms are straight.
std::vector<FramePoint> star(const PathBox& p) {
  const std::vector<FramePoint> outer = pentagon(p);
  const double drop = p.h * kSin18 * kSin18 / 2;
  const double d = outer[1].y - outer[0].y;
  std::vector<FramePoint> inner =
      turning(p.mx, p.my + drop, d * kSin18 * kSin18 + d / 4, kFiveQuarterTurns, kFifthTurn, 5);
  inner[1].y = inner[2].y = outer[0].y;
  return {outer[0], inner[3], outer[1], inner[4], outer[2], inner[0],
          outer[3], inner[1], outer[4], inner[2], outer[0]};
}

}  // namespace

const FrameShape* find_frame_shape(SInt32 kind) {
  for (const FrameShape& s : kFrameShapes)
    if (kind >= s.first && kind <= s.last) return &s;
  return nullptr;
}

std::vector<FramePoint> frame_path(SInt32 kind, const FrameGeometry& g) {
  for (const Polygon& shape : kPolygons)
    if (shape.kind == kind) return polygon(shape, g);
  const PathBox p = path_box(g);
  switch (kind) {
    case 29: return pentagon(p);
    case 30: return hexagon(p);
    case 35: return octagon(g, p);
    case 36: return star(p);
    default: return {};
  }
}

}  // namespace frames
