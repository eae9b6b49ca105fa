// END-TO-END: the AsciiMath corpus through the reference parser (its port
// in MathJax) and through ours (AsciiMath to KVF to MathML, as dz_convert
// does it), each reduced to the skeleton of its layout and texts. They are
// the same but for the formulas of the table below, each with what is in
// the way; a listed formula that now agrees fails, so the table only
// shrinks. As a cross-check, asciimath2tex's LaTeX of each formula read by
// our LaTeX reader gives the skeleton our AsciiMath reader gives, but for
// the formulas of a second table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"

namespace {

struct Disagreement {
  const char* formula;
  const char* why;
};
#include "tests/MathMLConvert/AsciiMathDifferentialExceptions.inc"
#include "tests/MathMLConvert/AsciiMathCrossCheckExceptions.inc"

const std::string kEngines = std::string(DZ_SOURCE_DIR) + "/tools/mathml-corpus";
constexpr char kInstall[] = "the reference engines are missing: run scripts/install-deps";

std::vector<std::string> Lines(const std::string& path, bool skipComments) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!skipComments || line.empty() || line[0] != '#') lines.push_back(line);
  return lines;
}

// The same characters as the two writers spell them: minus, the bars and
// the angle brackets.
std::string Normalised(std::string skeleton) {
  static constexpr std::pair<std::string_view, std::string_view> kSame[] = {
      {"\u2212", "-"}, {"\u2223", "|"}, {"\u2225", "\u2016"}, {"\u27E8", "\u2329"}, {"\u27E9", "\u232A"},
      {"\u3008", "\u2329"}, {"\u3009", "\u232A"},
  };
  for (const auto& [from, to] : kSame)
    for (std::size_t at; (at = skeleton.find(from)) != std::string::npos;) skeleton.replace(at, from.size(), to);
  return skeleton;
}

// One program over the formulas' file, reduced to skeletons, one a line.
std::vector<std::string> Skeletons(const std::string& name, const std::vector<std::string>& command,
                                   const std::string& folder, int worstStatus = 0) {
  const std::string mathml = folder + "/" + name + ".mml", skeletons = folder + "/" + name + ".skeleton";
  const int status = dztest::RunWithFiles(command, "/dev/null", mathml, mathml + ".err");
  if (status < 0 || status > worstStatus) {
    ADD_FAILURE() << name << " did not run: see " << mathml << ".err";
    return {};
  }
  if (dztest::RunWithFiles({"python3", kEngines + "/mmlskel.py", mathml}, "/dev/null", skeletons,
                           skeletons + ".err") != 0) {
    ADD_FAILURE() << "mmlskel.py did not run: see " << skeletons << ".err";
    return {};
  }
  return Lines(skeletons, false);
}

// The corpus written one formula a line into a folder of the test's own
// (the tests may run at once), and our AsciiMath reader's skeletons of it.
struct Corpus {
  explicit Corpus(const std::string& test) {
    formulas = Lines(std::string(DZ_FIXTURES_DIR) + "/asciimath-corpus.txt", true);
    folder = std::filesystem::path(dztest::TestOutputPath("asciimath_differential/" + test + "/formulas.txt"))
                 .parent_path();
    input = folder + "/formulas.txt";
    std::ofstream out(input, std::ios::binary);
    for (const std::string& f : formulas) out << f << "\n";
  }
  std::vector<std::string> Ours() const {
    return Skeletons("ours", {DZ_CONVERT_TOOL, "asciimath", "mathml", "--lines", input}, folder, 1);
  }
  std::vector<std::string> formulas;
  std::string folder, input;
};

// Each formula agrees, or has a row of listed saying why not; a row whose
// formula now agrees, or is no formula of the corpus, fails. The number
// agreeing.
template <std::size_t N>
int ExpectAgreeingOrListed(const std::vector<std::string>& formulas, const Disagreement (&listed)[N],
                            const std::function<bool(std::size_t)>& agrees, const std::function<bool(const std::string&)>& excused,
                            const std::function<std::string(std::size_t)>& explain) {
  std::map<std::string, std::string> rows;
  for (const Disagreement& row : listed) rows.emplace(row.formula, row.why);
  int agreeing = 0;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    SCOPED_TRACE(formulas[i]);
    const bool agree = agrees(i);
    agreeing += agree;
    if (rows.count(formulas[i])) {
      EXPECT_FALSE(agree) << "agrees now: take it off the table";
    } else if (!excused(formulas[i])) {
      EXPECT_TRUE(agree) << explain(i);
    }
  }
  for (const Disagreement& row : listed)
    EXPECT_NE(std::find(formulas.begin(), formulas.end(), row.formula), formulas.end()) << row.formula;
  return agreeing;
}

}  // namespace

TEST(AsciiMathDifferential, OursGivesTheLayoutOfTheReferenceParser) {
  ASSERT_FALSE(dztest::InstalledProgram("node").empty()) << kInstall;
  ASSERT_TRUE(std::filesystem::exists(kEngines + "/node_modules/mathjax-full/package.json")) << kInstall;

  const Corpus corpus("reference");
  ASSERT_GE(corpus.formulas.size(), 200u);
  const auto reference =
      Skeletons("mathjax", {"node", kEngines + "/am2mml.cjs", "mathjax", corpus.input}, corpus.folder);
  const auto ours = corpus.Ours();
  ASSERT_EQ(reference.size(), corpus.formulas.size());
  ASSERT_EQ(ours.size(), corpus.formulas.size());
  const int agreeing = ExpectAgreeingOrListed(
      corpus.formulas, kAsciiMathDisagreements,
      [&](std::size_t i) { return reference[i] != "ERROR" && Normalised(reference[i]) == Normalised(ours[i]); },
      [](const std::string&) { return false; },
      [&](std::size_t i) { return "reference: " + reference[i] + "\nours:      " + ours[i]; });
  RecordProperty("agreeing", agreeing);
}

// asciimath2tex writes LaTeX for the formula; our LaTeX reader reads it. A
// formula our AsciiMath reader already reads otherwise than the reference
// (the table above) is excused here too.
TEST(AsciiMathDifferential, TheReferenceLatexReadsAsOurAsciiMath) {
  ASSERT_FALSE(dztest::InstalledProgram("node").empty()) << kInstall;
  ASSERT_TRUE(std::filesystem::exists(kEngines + "/node_modules/asciimath2tex/package.json")) << kInstall;

  const Corpus corpus("latex");
  const std::string latex = corpus.folder + "/asciimath2tex.tex";
  ASSERT_EQ(dztest::RunWithFiles({"node", kEngines + "/am2mml.cjs", "latex", corpus.input}, "/dev/null", latex,
                                 latex + ".err"),
            0);
  const std::vector<std::string> texts = Lines(latex, false);
  const auto fromLatex = Skeletons("latex", {DZ_CONVERT_TOOL, "latex", "mathml", "--lines", latex}, corpus.folder, 1);
  const auto ours = corpus.Ours();
  ASSERT_EQ(texts.size(), corpus.formulas.size());
  ASSERT_EQ(fromLatex.size(), corpus.formulas.size());
  ASSERT_EQ(ours.size(), corpus.formulas.size());
  std::set<std::string> differing;
  for (const Disagreement& row : kAsciiMathDisagreements) differing.insert(row.formula);
  ExpectAgreeingOrListed(
      corpus.formulas, kLatexCrossCheckDisagreements,
      [&](std::size_t i) { return texts[i].rfind("ERROR", 0) != 0 && Normalised(fromLatex[i]) == Normalised(ours[i]); },
      [&](const std::string& formula) { return differing.count(formula) != 0; },
      [&](std::size_t i) { return "LaTeX:      " + texts[i] + "\nfrom LaTeX: " + fromLatex[i] + "\nours:       " + ours[i]; });
}
