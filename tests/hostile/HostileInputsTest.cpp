// Inputs of a megabyte or less that once cost seconds or hundreds of
// megabytes (tests/hostile/HostileRows.h): each is read in a child process
// and must be refused or read as its row says, its memory growing by no
// more than a bounded amount. How long each takes is the benchmark's
// (bench/hostile_bench.cpp); the child is stopped only past an allowance
// far above that, against a hang.
#include <gtest/gtest.h>

#include "tests/hostile/HostileRows.h"
#include "tests/support/RunCost.h"

namespace {

constexpr long kMostGrowthMB = 500;

TEST(HostileInputs, EachIsRefusedOrReadWithinItsBounds) {
  for (const hostile::Row& row : hostile::Rows()) {
    SCOPED_TRACE(row.what);
    ASSERT_LE(row.input.size(), size_t(1) << 20);
    const RunCost cost = CostInChild([&] { return row.refusedOrRead(row.input); }, 2 * kMostGrowthMB);
    EXPECT_TRUE(cost.finished);
    EXPECT_TRUE(cost.succeeded);
    EXPECT_LT(cost.peakGrowthMB, kMostGrowthMB);
  }
}

}  // namespace
