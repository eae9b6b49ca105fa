// The TeX dialect reader's fuzz target over its committed corpus (the
// writer's text of every equation fixture, and whatever the fuzzer keeps):
// every input passes the target's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/tex_dialect.cpp"
#include "tests/support/EqnTestSupport.h"

namespace {

class TexDialectCorpus : public eqtest::DocumentTest {};

TEST_F(TexDialectCorpus, EverySeedPassesTheFuzzChecks) {
  const std::filesystem::path folder = std::filesystem::path(DZ_SOURCE_DIR) / "fuzz" / "corpus" / "tex_dialect";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The target aborts on a failed check.
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 200);
}

}  // namespace
