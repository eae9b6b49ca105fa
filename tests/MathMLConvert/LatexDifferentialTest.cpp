// END-TO-END: the formulas of the LaTeX corpus through three reference
// engines (KaTeX, Temml and MathJax, displayed: a formula is an equation of
// its own) and through ours (LaTeX to KVF to MathML, as dz_convert does it),
// each reduced to the skeleton of its layout and texts. Ours gives the skeleton of an engine that reads the formula, but
// for the formulas of the first table below, each with what is in the way;
// a listed formula that now agrees fails, so the table only shrinks. Each
// formula in "$$" pairs, as Paste and a .tex file read it, gives what it
// gives bare, but for the formulas of the second table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "tests/MathMLConvert/LatexCorpus.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"

namespace {

struct Disagreement {
  const char* formula;
  const char* why;
};
#include "tests/MathMLConvert/LatexDifferentialExceptions.inc"

const std::string kEngines = std::string(DZ_SOURCE_DIR) + "/tools/mathml-corpus";
constexpr char kInstall[] = "the reference engines are missing: run scripts/install-deps";

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs a program (no shell) with its standard output going to the file
// outPath and its error output beside it; its exit status, -1 when it did
// not run.
int RunToFile(const std::vector<std::string>& args, const std::string& outPath) {
  return dztest::RunWithFiles(args, "/dev/null", outPath, outPath + ".err");
}

// One program over the formulas' file, reduced to skeletons, one a line;
// empty, the failure recorded, when a step does not run. dz_convert exits
// with 1 when a formula fails, which its line says.
std::vector<std::string> Skeletons(const std::string& name, const std::vector<std::string>& command,
                                   const std::string& folder, int worstStatus = 0) {
  const std::string mathml = folder + "/" + name + ".mml", skeletons = folder + "/" + name + ".skeleton";
  const int status = RunToFile(command, mathml);
  if (status < 0 || status > worstStatus) {
    ADD_FAILURE() << name << " did not run: see " << mathml << ".err";
    return {};
  }
  if (RunToFile({"python3", kEngines + "/mmlskel.py", mathml}, skeletons) != 0) {
    ADD_FAILURE() << "mmlskel.py did not run: see " << skeletons << ".err";
    return {};
  }
  return Lines(skeletons);
}

}  // namespace

TEST(LatexDifferential, OursGivesTheLayoutOfAnEngineThatReadsTheFormula) {
  ASSERT_FALSE(dztest::InstalledProgram("node").empty()) << kInstall;
  ASSERT_TRUE(std::filesystem::exists(kEngines + "/node_modules/katex/package.json")) << kInstall;
  ASSERT_TRUE(std::filesystem::exists(kEngines + "/node_modules/temml/package.json")) << kInstall;
  ASSERT_TRUE(std::filesystem::exists(kEngines + "/node_modules/mathjax-full/package.json")) << kInstall;

  const std::vector<std::string> formulas = latextest::LatexCorpus();
  ASSERT_GE(formulas.size(), 200u);
  const std::string folder =
      std::filesystem::path(dztest::TestOutputPath("latex_differential/formulas.txt")).parent_path();
  const std::string input = folder + "/formulas.txt", dollars = folder + "/dollars.txt";
  {
    std::ofstream out(input, std::ios::binary), inPairs(dollars, std::ios::binary);
    for (const std::string& f : formulas) {
      out << f << "\n";
      inPairs << "$$" << f << "$$\n";
    }
  }
  const auto katex = Skeletons("katex", {"node", kEngines + "/tex2mml.cjs", "katex", "--display", input}, folder);
  const auto temml = Skeletons("temml", {"node", kEngines + "/tex2mml.cjs", "temml", "--display", input}, folder);
  const auto mathjax =
      Skeletons("mathjax", {"node", kEngines + "/tex2mml.cjs", "mathjax", "--display", input}, folder);
  const auto ours = Skeletons("ours", {DZ_CONVERT_TOOL, "latex", "mathml", "--lines", input}, folder, 1);
  const auto inPairs = Skeletons("ours_dollars", {DZ_CONVERT_TOOL, "latex", "mathml", "--lines", dollars}, folder, 1);
  ASSERT_EQ(katex.size(), formulas.size());
  ASSERT_EQ(temml.size(), formulas.size());
  ASSERT_EQ(mathjax.size(), formulas.size());
  ASSERT_EQ(ours.size(), formulas.size());
  ASSERT_EQ(inPairs.size(), formulas.size());

  std::map<std::string, std::string> listed, listedInPairs;
  for (const Disagreement& row : kDisagreements) listed.emplace(row.formula, row.why);
  for (const Disagreement& row : kDollarDisagreements) listedInPairs.emplace(row.formula, row.why);
  int agreeing = 0, agreeingInPairs = 0;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    SCOPED_TRACE(formulas[i]);
    auto agreesWith = [&](const std::string& skeleton) {
      auto agrees = [&](const std::string& engine) { return engine != "ERROR" && engine == skeleton; };
      return agrees(katex[i]) || agrees(temml[i]) || agrees(mathjax[i]);
    };
    const bool agree = agreesWith(ours[i]), agreeInPairs = agreesWith(inPairs[i]);
    agreeing += agree;
    agreeingInPairs += agreeInPairs;
    if (listed.count(formulas[i]))
      EXPECT_FALSE(agree) << "agrees now: take it off the table";
    else
      EXPECT_TRUE(agree) << "KaTeX:   " << katex[i] << "\nTemml:   " << temml[i] << "\nMathJax: " << mathjax[i]
                         << "\nours:    " << ours[i];
    if (listedInPairs.count(formulas[i]))
      EXPECT_TRUE(agree && !agreeInPairs) << "in \"$$\" pairs as bare now: take it off the second table";
    else if (agree)
      EXPECT_TRUE(agreeInPairs) << "in \"$$\" pairs: " << inPairs[i] << "\nbare:          " << ours[i];
  }
  // Every listed formula is one of the corpus.
  for (const auto& table : {std::span<const Disagreement>(kDisagreements), std::span<const Disagreement>(kDollarDisagreements)})
    for (const Disagreement& row : table)
      EXPECT_NE(std::find(formulas.begin(), formulas.end(), row.formula), formulas.end()) << row.formula;
  RecordProperty("agreeing", agreeing);
  RecordProperty("agreeing_in_dollar_pairs", agreeingInPairs);
}
