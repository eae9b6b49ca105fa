// The LaTeX import fuzz target over its committed corpus: every seed, and
// every input the fuzzer found worth keeping, passes its checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/latex_import.cpp"
#include "tests/support/EquationFixtures.h"
#include "tests/support/EqnTestSupport.h"

namespace {

class LatexImportCorpus : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {};

}  // namespace

TEST_F(LatexImportCorpus, EverySeedPassesTheFuzzChecks) {
  const std::filesystem::path folder = std::filesystem::path(DZ_SOURCE_DIR) / "fuzz" / "corpus" / "latex_import";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The target aborts on a failed check.
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}
