// The MathML reader's fuzz target over its seeds: the committed corpus, and
// every equation fixture written as MathML (presentation and content
// markup), each read by the import, the engine's KVF reader and the model.
// With DZ_MATHML_SEED_DIR set, the fixtures' seeds are also written there
// for a fuzzing run. The fixtures' LaTeX through the reference engines
// (KaTeX, Temml, MathJax) gives MathML that imports and passes the same checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

// The target's checks without its entry points.
#define DZ_FUZZ_CHECKS_ONLY
#include "fuzz/mathml_import.cpp"
#include "tests/MathMLConvert/MathMLImportSupport.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"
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

struct EngineRefusal {
  const char* engine;
  const char* file;
  const char* why;
};
#include "tests/MathMLConvert/MathMLEngineExceptions.inc"

// Every fixture's LaTeX (all packages, one formula a line) through the
// reference engines: each MathML an engine writes imports and passes the fuzz
// checks, but for the listed ones. A formula an engine refuses is its own
// matter and is not counted.
TEST_F(MathMLImportCorpus, ReferenceEnginesMathMLImports) {
  const std::string engines = std::string(DZ_SOURCE_DIR) + "/tools/mathml-corpus";
  ASSERT_FALSE(dztest::InstalledProgram("node").empty()) << "node is missing: run scripts/install-deps";
  ASSERT_TRUE(fs::exists(engines + "/node_modules/mathjax-full/package.json")) << "run scripts/install-deps";
  std::vector<std::string> files;
  const std::string input = dztest::TestOutputPath("mathml_engines/formulas.txt");
  {
    std::ofstream out(input, std::ios::binary);
    for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
      st_export_param_ltx params{};
      params.nMode = 4;
      params.ulPackages = 0xFFFFFFFF;
      std::strncpy(params.szLineEnd, " ", sizeof params.szLineEnd - 1);
      std::string latex;
      if (!ExportToLatex(eqtest::ReadEquationFixture(fixture), latex, params, "", "", "")) continue;
      for (char& c : latex)
        if (c == '\n' || c == '\r') c = ' ';
      out << latex << "\n";
      files.push_back(fixture.file);
    }
  }
  std::set<std::pair<std::string, std::string>> listed;
  for (const EngineRefusal& row : kEngineRefusals) listed.insert({row.engine, row.file});
  for (const char* engine : {"katex", "temml", "mathjax"}) {
    const std::string output = input + "." + engine;
    ASSERT_EQ(dztest::RunWithFiles({"node", engines + "/tex2mml.cjs", engine, input}, "/dev/null", output,
                                   output + ".err"), 0) << engine;
    std::ifstream in(output);
    std::size_t i = 0, imported = 0;
    for (std::string mathml; std::getline(in, mathml) && i < files.size(); ++i) {
      if (mathml.rfind("ERROR", 0) == 0) continue;
      SCOPED_TRACE(std::string(engine) + ": " + files[i]);
      const mathmltest::Imported r = mathmltest::Import(mathml);
      if (listed.count({engine, files[i]})) {
        EXPECT_FALSE(r.ok) << "imports now: take it off the table";
        continue;
      }
      EXPECT_TRUE(r.ok) << r.code << " " << r.detail << "\n" << mathml;
      if (!r.ok) continue;
      ++imported;
      Check(kProgramsChoice + mathml);
    }
    EXPECT_EQ(i, files.size()) << engine << " wrote too few lines";
    RecordProperty(engine, int(imported));
  }
}

}  // namespace
