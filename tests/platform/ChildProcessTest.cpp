// Filters started ahead of their input: fed later, they give what a filter
// run at once gives; dropped unfed, they are killed and reaped, and never
// act on an input they were not given.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/process/ChildProcess.h"
#include "tests/support/TestOutput.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr size_t kCap = 1 << 20;

// No child of this process is left, running or unreaped.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST(StartedFilter, FedLaterGivesWhatARunAtOnceGives) {
  const std::vector<std::string> upper = {"tr", "a-z", "A-Z"};
  StartedFilter ahead(upper);
  ASSERT_TRUE(ahead.Running());
  std::this_thread::sleep_for(50ms);  // its start-up done before its input comes
  const FilterRun late = ahead.Finish("equation\n", 10s, kCap);
  EXPECT_FALSE(ahead.Running());
  const FilterRun now = RunFilter(upper, "equation\n", 10s, kCap);
  for (const FilterRun* run : {&late, &now}) {
    EXPECT_TRUE(run->Succeeded());
    EXPECT_EQ(run->output, "EQUATION\n");
  }
  EXPECT_TRUE(NoChildLeft());
}

// The program would leave a file once its input ended; dropped, it leaves
// none, and no child remains.
TEST(StartedFilter, DroppedUnfedIsKilledAndReaped) {
  const std::string mark = dztest::TestOutputPath("started_filter/ran");
  fs::remove(mark);
  { StartedFilter ahead({"sh", "-c", "cat > /dev/null; : > \"$0\"", mark}); }
  EXPECT_TRUE(NoChildLeft());
  EXPECT_FALSE(fs::exists(mark)) << "it took the closed input for an empty one";
}

TEST(StartedFilter, AProgramNotInstalledSaysSoWhenFed) {
  StartedFilter ahead({"dezodavov-no-such-filter"});
  EXPECT_FALSE(ahead.Running());
  EXPECT_EQ(ahead.Finish("x", 1s, kCap).outcome, FilterRun::Outcome::kNotInstalled);
}

}  // namespace
