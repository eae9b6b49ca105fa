// Equations far larger or deeper than a user makes by hand, at the sizes the
// layout, drawing and readers must still handle well.
#include "tools/equations/Fixtures.h"

namespace fixtures {

using namespace sketch;

namespace {

constexpr int kLongRow = 2000;
constexpr int kMatrixSide = 32;
constexpr int kNestingDepth = 30;

CEq* LongRow() {
  constexpr char kCycle[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::vector<CEq*> row;
  for (int i = 0; i < kLongRow; ++i) row.push_back(Char(kCycle[i % (sizeof kCycle - 1)]));
  return Box(Seq(std::move(row)));
}

CEq* BigMatrix() {
  std::vector<Seq> cells;
  for (int i = 1; i <= kMatrixSide * kMatrixSide; ++i) cells.push_back(Typed(std::to_string(i).c_str()));
  return Box(Fill(eq_make_left_right(EQVARIABLE_LBRACKET, EQVARIABLE_RBRACKET), {Matrix(kMatrixSide, cells)}));
}

// x to the x to the x ..., each power in the script of the one before.
CEq* NestedScripts() {
  Seq inner = "x";
  for (int depth = 0; depth < kNestingDepth; ++depth) inner = Seq{"x", Sup(inner)};
  return Box(inner);
}

// 1 / (1 + 1 / (1 + ...)).
CEq* NestedFractions() {
  Seq inner = "1";
  for (int depth = 0; depth < kNestingDepth; ++depth) inner = Seq{Frac("1", {"1+", inner})};
  return Box(inner);
}

}  // namespace

void AddStressFixtures(FixtureList& out) {
  out.push_back({"stress-row-2000.kvf", "a row of 2,000 letters and digits", [](CEqn&) { return LongRow(); }});
  out.push_back(
      {"stress-matrix-32x32.kvf", "a 32 x 32 matrix of numbers in brackets", [](CEqn&) { return BigMatrix(); }});
  out.push_back({"stress-scripts-30-deep.kvf", "superscripts nested 30 deep", [](CEqn&) { return NestedScripts(); }});
  out.push_back({"stress-fractions-30-deep.kvf", "fractions nested 30 deep", [](CEqn&) { return NestedFractions(); }});
}

}  // namespace fixtures
