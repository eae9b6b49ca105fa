// END-TO-END: the AsciiMath corpus through the reference parser (its port
// in MathJax) and through ours (AsciiMath to KVF to MathML, as dz_convert
// does it), each reduced to the skeleton of its layout and texts. They are
// the same but for the formulas of the table below, each with what is in
// the way; a listed formula that now agrees fails, so the table only
// shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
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

const std::string kEngines = std::string(DZ_SOURCE_DIR) + "/tools/mathml-corpus";
constexpr char kInstall[] = "the reference engines are missing: run scripts/install-deps";

std::vector<std::string> Lines(const std::string& path, bool skipComments) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!skipComments || line.empty() || line[0] != '#') lines.push_back(line);
  return lines;
}

// The same characters as the two writers spell them: minus, the bar and
// the angle brackets.
std::string Normalised(std::string skeleton) {
  static constexpr std::pair<std::string_view, std::string_view> kSame[] = {
      {"\u2212", "-"}, {"\u2223", "|"}, {"\u27E8", "\u2329"}, {"\u27E9", "\u232A"},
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

}  // namespace

TEST(AsciiMathDifferential, OursGivesTheLayoutOfTheReferenceParser) {
  ASSERT_FALSE(dztest::InstalledProgram("node").empty()) << kInstall;
  ASSERT_TRUE(std::filesystem::exists(kEngines + "/node_modules/mathjax-full/package.json")) << kInstall;

  const std::vector<std::string> formulas = Lines(std::string(DZ_FIXTURES_DIR) + "/asciimath-corpus.txt", true);
  ASSERT_GE(formulas.size(), 200u);
  const std::string folder =
      std::filesystem::path(dztest::TestOutputPath("asciimath_differential/formulas.txt")).parent_path();
  const std::string input = folder + "/formulas.txt";
  {
    std::ofstream out(input, std::ios::binary);
    for (const std::string& f : formulas) out << f << "\n";
  }
  const auto reference = Skeletons("mathjax", {"node", kEngines + "/am2mml.cjs", "mathjax", input}, folder);
  const auto ours = Skeletons("ours", {DZ_CONVERT_TOOL, "asciimath", "mathml", "--lines", input}, folder, 1);
  ASSERT_EQ(reference.size(), formulas.size());
  ASSERT_EQ(ours.size(), formulas.size());

  std::map<std::string, std::string> listed;
  for (const Disagreement& row : kAsciiMathDisagreements) listed.emplace(row.formula, row.why);
  int agreeing = 0;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    SCOPED_TRACE(formulas[i]);
    const bool agree = reference[i] != "ERROR" && Normalised(reference[i]) == Normalised(ours[i]);
    agreeing += agree;
    if (listed.count(formulas[i]))
      EXPECT_FALSE(agree) << "agrees now: take it off the table";
    else
      EXPECT_TRUE(agree) << "reference: " << reference[i] << "\nours:      " << ours[i];
  }
  for (const Disagreement& row : kAsciiMathDisagreements)
    EXPECT_NE(std::find(formulas.begin(), formulas.end(), row.formula), formulas.end()) << row.formula;
  RecordProperty("agreeing", agreeing);
}
