// The MathType reader's fuzz target over its seeds: every sample equation
// of the writer (versions 5 and 3) in every container passes the checks of
// the import and the extraction targets. With DZ_MTEF_SEED_DIR set, the
// import target's seeds are also written there for a fuzzing run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// The target's checks without its entry points (another target's are here).
#define DZ_FUZZ_CHECKS_ONLY
#include "fuzz/mathtype_extract.cpp"
#include "fuzz/mathtype_import.cpp"
#include "tests/support/EqnTestSupport.h"

namespace {

class MathTypeCorpus : public eqtest::DocumentTest {};

TEST_F(MathTypeCorpus, EverySeedPassesTheFuzzChecks) {
  const char* folder = std::getenv("DZ_MTEF_SEED_DIR");
  int n = 0;
  std::vector<std::string> samples = mtef::SampleEquations();
  for (std::string& sample : mtef::v3::SampleEquations()) samples.push_back(std::move(sample));
  for (const std::string& mtef : samples) {
    for (int wrapper = 0; wrapper < 9; ++wrapper) {
      const std::string seed = std::string(1, char(wrapper)) + mtef;
      // The target aborts on a failed check.
      MathTypeFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
      const std::string container = Wrapped(std::uint8_t(wrapper), mtef);
      MathTypeExtractOne(reinterpret_cast<const uint8_t*>(container.data()), container.size());
      if (folder != nullptr)
        std::ofstream(std::filesystem::path(folder) / ("seed-" + std::to_string(n++)), std::ios::binary) << seed;
    }
  }
}

}  // namespace
