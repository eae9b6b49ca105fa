// The MathML reader's fuzz target over its seeds: the committed corpus, and
// every equation fixture written as MathML (presentation and content
// markup), each read by the import, the engine's KVF reader and the model.
// With DZ_MATHML_SEED_DIR set, the fixtures' seeds and the outside MathML
// are also written there for a fuzzing run. Outside MathML imports, passes
// the same checks, and says the same when spoken after our import and
// export: the fixtures' LaTeX through the reference engines (KaTeX, Temml,
// MathJax 3 and 2), and omml2mathml's own Office math test files.
#include <gtest/gtest.h>

#include <algorithm>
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

// The fuzz target's checks: it aborts on a failed one.
void Check(const std::string& seed) { MathMLImportFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()); }

class MathMLImportCorpus : public mathmltest::ImportTest {};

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

// An outside MathML text whose speech changes through our import and export.
struct SpeechChange {
  const char* corpus;
  const char* file;
  const char* why;
};
#include "tests/MathMLConvert/MathMLSpeechExceptions.inc"

const std::string kCorpusTools = std::string(DZ_SOURCE_DIR) + "/tools/mathml-corpus";

// One outside MathML text that imported, with our MathML of the import.
struct Sample {
  std::string corpus;
  std::string file;
  std::string input;
  std::string ours;
};

// Our MathML of an import as the program writes it after an open: the
// import opened and saved as a document, then exported.
std::string OurMathML(const std::string& kvf) {
  CEqn doc;
  std::string mathml;
  if (!eqtest::LoadEquation(doc, kvf) || !ExportToMathML(eqtest::SaveEquation(doc), mathml, {}, "", "", ""))
    return "(not written)";
  std::replace(mathml.begin(), mathml.end(), '\n', ' ');
  std::replace(mathml.begin(), mathml.end(), '\r', ' ');
  return mathml;
}

// Lines of the node tool's output, one a given input.
std::vector<std::string> RunNode(const std::string& name, const std::string& script,
                                 const std::vector<std::string>& args) {
  const std::string output = dztest::TestOutputPath("mathml_engines/" + name + ".out");
  std::vector<std::string> command{"node", kCorpusTools + "/" + script};
  command.insert(command.end(), args.begin(), args.end());
  EXPECT_EQ(dztest::RunWithFiles(command, "/dev/null", output, output + ".err"), 0) << name;
  std::vector<std::string> lines;
  std::ifstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Imports the outside text, runs the fuzz checks on it (and writes it as a
// seed when DZ_MATHML_SEED_DIR is set) and keeps it with our MathML, unless
// the table lists it as refused.
void ImportOne(const std::string& corpus, const std::string& file, const std::string& mathml,
               const std::set<std::pair<std::string, std::string>>& refused, std::vector<Sample>& samples) {
  SCOPED_TRACE(corpus + ": " + file);
  const mathmltest::Imported r = mathmltest::Import(mathml);
  if (refused.count({corpus, file})) {
    EXPECT_FALSE(r.ok) << "imports now: take it off the table";
    return;
  }
  EXPECT_TRUE(r.ok) << r.code << " " << r.detail << "\n" << mathml;
  if (!r.ok) return;
  const std::string seed = kProgramsChoice + mathml;
  Check(seed);
  if (const char* folder = std::getenv("DZ_MATHML_SEED_DIR"))
    std::ofstream(fs::path(folder) / (corpus + "." + file + ".xml"), std::ios::binary) << seed;
  samples.push_back({corpus, file, mathml, OurMathML(r.kvf)});
}

std::set<std::pair<std::string, std::string>> Refused() {
  std::set<std::pair<std::string, std::string>> rows;
  for (const EngineRefusal& row : kEngineRefusals) rows.insert({row.engine, row.file});
  return rows;
}

// speech-rule-engine speaks every input and our MathML of it in one run;
// the two must say the same but for the listed files.
void ExpectSameSpeech(const std::string& batch, const std::vector<Sample>& samples) {
  const std::string pairs = dztest::TestOutputPath("mathml_engines/" + batch + ".speech-in");
  {
    std::ofstream out(pairs, std::ios::binary);
    for (const Sample& s : samples) out << s.input << "\n" << s.ours << "\n";
  }
  const std::vector<std::string> speech = RunNode(batch + ".speech", "speech.cjs", {pairs});
  ASSERT_EQ(speech.size(), 2 * samples.size()) << "speech.cjs wrote too few lines";
  std::set<std::pair<std::string, std::string>> listed;
  for (const SpeechChange& row : kSpeechChanges) listed.insert({row.corpus, row.file});
  int same = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    SCOPED_TRACE(s.corpus + ": " + s.file);
    const bool kept = speech[2 * i] == speech[2 * i + 1] && speech[2 * i].rfind("ERROR", 0) != 0;
    if (listed.count({s.corpus, s.file})) {
      EXPECT_FALSE(kept) << "speech kept now: take it off the table";
      continue;
    }
    EXPECT_TRUE(kept) << speech[2 * i] << "\n" << speech[2 * i + 1] << "\n" << s.input << "\n" << s.ours;
    same += kept;
  }
  ::testing::Test::RecordProperty(batch + " speech kept", same);
}

// Every fixture's LaTeX (all packages, one formula a line) through the
// reference engines: each MathML an engine writes imports and passes the fuzz
// checks, and keeps its speech, but for the listed ones. A formula an engine
// refuses is its own matter and is not counted.
TEST_F(MathMLImportCorpus, ReferenceEnginesMathMLImports) {
  ASSERT_FALSE(dztest::InstalledProgram("node").empty()) << "node is missing: run scripts/install-deps";
  ASSERT_TRUE(fs::exists(kCorpusTools + "/node_modules/mathjax-node/package.json")) << "run scripts/install-deps";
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
  const auto refused = Refused();
  std::vector<Sample> samples;
  for (const char* engine : {"katex", "temml", "mathjax", "mathjax2"}) {
    const std::vector<std::string> lines = RunNode(engine, "tex2mml.cjs", {engine, input});
    EXPECT_EQ(lines.size(), files.size()) << engine << " wrote too few lines";
    const std::size_t before = samples.size();
    for (std::size_t i = 0; i < std::min(lines.size(), files.size()); ++i)
      if (lines[i].rfind("ERROR", 0) != 0) ImportOne(engine, files[i], lines[i], refused, samples);
    RecordProperty(engine, int(samples.size() - before));
  }
  ExpectSameSpeech("engines", samples);
}

// The Office math files of omml2mathml's tests, converted by omml2mathml:
// every one imports, passes the fuzz checks and keeps its speech, but for
// the listed ones.
TEST_F(MathMLImportCorpus, OfficeMathThroughOmml2mathmlImports) {
  ASSERT_FALSE(dztest::InstalledProgram("node").empty()) << "node is missing: run scripts/install-deps";
  const fs::path folder = fs::path(kCorpusTools) / "node_modules/omml2mathml/test/fixtures";
  ASSERT_TRUE(fs::is_directory(folder)) << "run scripts/install-deps";
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".omml") files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files.size(), 178u);
  std::vector<std::string> paths;
  for (const std::string& file : files) paths.push_back((folder / file).string());
  const std::vector<std::string> lines = RunNode("omml", "omml2mml.cjs", paths);
  ASSERT_EQ(lines.size(), files.size()) << "omml2mml.cjs wrote too few lines";
  const auto refused = Refused();
  std::vector<Sample> samples;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (lines[i].rfind("ERROR", 0) == 0) {
      ADD_FAILURE() << files[i] << ": " << lines[i];
      continue;
    }
    ImportOne("omml", files[i], lines[i], refused, samples);
  }
  RecordProperty("omml", int(samples.size()));
  ExpectSameSpeech("omml", samples);
}

}  // namespace
