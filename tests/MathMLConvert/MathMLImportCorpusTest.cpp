// The MathML reader's fuzz target over its seeds: the committed corpus, and
// every equation fixture written as MathML (presentation and content
// markup), each read by the import, the engine's KVF reader and the model.
// With DZ_MATHML_SEED_DIR set, the fixtures' seeds are also written there
// for a fuzzing run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// The target's checks without its entry points.
#define DZ_FUZZ_CHECKS_ONLY
#include "fuzz/mathml_import.cpp"
#include "tests/MathMLConvert/MathMLImportSupport.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Mac, version 977: what the program asks for.
constexpr char kProgramsChoice = '\x07';

class MathMLImportCorpus : public mathmltest::ImportTest {
 protected:
  static void Check(const std::string& seed) {
    // The target aborts on a failed check.
    MathMLImportFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
  }
};

TEST_F(MathMLImportCorpus, EverySeedPassesTheFuzzChecks) {
  int committed = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(dztest::kSourceDir) / "fuzz/corpus/mathml_import")) {
    std::ifstream in(entry.path(), std::ios::binary);
    Check(std::string(std::istreambuf_iterator<char>(in), {}));
    ++committed;
  }
  EXPECT_GT(committed, 0);

  const char* folder = std::getenv("DZ_MATHML_SEED_DIR");
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    const std::string kvf = eqtest::ReadEquationFixture(fixture);
    for (const int16_t content : {0, 1}) {
      st_export_param params{};
      params.nContentMarkup = content;
      std::string mathml;
      if (!ExportToMathML(kvf, mathml, params, "", "", "")) continue;
      const std::string seed = kProgramsChoice + mathml;
      SCOPED_TRACE(fixture.file + (content ? " (content)" : ""));
      Check(seed);
      if (folder != nullptr)
        std::ofstream(fs::path(folder) / (fixture.file + (content ? ".content" : "") + ".xml"), std::ios::binary)
            << seed;
    }
  }
}

}  // namespace
