// The MathType reader's fuzz target over its seeds: every sample equation
// of the writer in every container passes the target's checks. With
// DZ_MTEF_SEED_DIR set, the seeds are also written there for a fuzzing run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// The target's checks without its entry points (another target's are here).
#define DZ_FUZZ_CHECKS_ONLY
#include "fuzz/mathtype_import.cpp"
#include "tests/support/EqnTestSupport.h"

namespace {

class MathTypeCorpus : public eqtest::DocumentTest {};

TEST_F(MathTypeCorpus, EverySeedPassesTheFuzzChecks) {
  const char* folder = std::getenv("DZ_MTEF_SEED_DIR");
  int n = 0;
  for (const std::string& mtef : mtef::SampleEquations()) {
    for (int wrapper = 0; wrapper < 9; ++wrapper) {
      const std::string seed = std::string(1, char(wrapper)) + mtef;
      // The target aborts on a failed check.
      MathTypeFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
      if (folder != nullptr)
        std::ofstream(std::filesystem::path(folder) / ("seed-" + std::to_string(n++)), std::ios::binary) << seed;
    }
  }
}

}  // namespace
