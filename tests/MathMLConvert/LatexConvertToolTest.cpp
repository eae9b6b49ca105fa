// dz_convert: LaTeX from the standard input or a file, one text or one per
// line, to KVF the model opens and to the export formats; failures as
// "ERROR" lines and the exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/ProgramRun.h"

namespace {

const std::string kFolder = DZ_TEST_OUTPUT_DIR;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct ToolRun {
  int status;
  std::string out;
};

// A file of this test process's own: the tests run side by side.
std::string OwnFile(const std::string& name) { return kFolder + "/dz_convert_" + std::to_string(getpid()) + "_" + name; }

// Runs the tool with the text on its standard input.
ToolRun RunTool(std::vector<std::string> args, const std::string& input) {
  const std::string in = OwnFile("in.txt"), out = OwnFile("out.txt");
  std::ofstream(in, std::ios::binary) << input;
  args.insert(args.begin(), DZ_CONVERT_TOOL);
  const int status = dztest::RunWithFiles(args, in, out);
  return {status, Slurp(out)};
}

class ConvertTool : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {};

}  // namespace

// The program's KVF text of the equation: its letters in LaTeX's styles.
TEST_F(ConvertTool, WritesKvfTheModelOpens) {
  const ToolRun r = RunTool({"latex", "kvf"}, "$x+1$");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\\CONTENT\r{\r\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](x)\\S(378)\\C(1)}\r}\r"), std::string::npos)
      << r.out;
  CEqn doc;
  EXPECT_TRUE(eqtest::LoadEquation(doc, r.out)) << r.out;
}

TEST_F(ConvertTool, ConvertsToEachFormatThroughADocument) {
  const struct {
    const char* to;
    const char* holds;
  } cases[] = {
      {"mathml", "<mi mathvariant=\"italic\">x</mi>"}, {"latex", "x+1"}, {"asciimath", "x"}, {"speech", "x"},
  };
  for (const auto& c : cases) {
    const ToolRun r = RunTool({"latex", c.to}, "$x+1$");
    EXPECT_EQ(r.status, 0) << c.to;
    EXPECT_NE(r.out.find(c.holds), std::string::npos) << c.to << ": " << r.out;
  }
}

TEST_F(ConvertTool, ReadsMathMLWithItsNamedCharacters) {
  const ToolRun r = RunTool({"mathml", "mathml"}, "<math><mi>x</mi><mo>&le;</mo><mn>1</mn></math>");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("&#x2264;</mo>"), std::string::npos) << r.out;
  const ToolRun second = RunTool({"mathml", "latex", "--index", "2"}, "<p><math><mi>a</mi></math><math><mi>b</mi></math></p>");
  EXPECT_EQ(second.out, "b\n");
}

TEST_F(ConvertTool, LinesIndexFilesAndFailures) {
  const ToolRun lines = RunTool({"latex", "latex", "--lines"}, "$a$\n$b\nc\r\n");
  EXPECT_EQ(lines.status, 1);
  EXPECT_EQ(lines.out,
            "a\nERROR 8 Illegal Latex format: a piece of math opened by $, \\[ or \\begin is not closed, or its braces "
            "do not pair\nc\n");

  const ToolRun second = RunTool({"latex", "latex", "--index", "2"}, "$a$ and $b$");
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.out, "b\n");

  const std::string file = OwnFile("file.tex");
  std::ofstream(file) << "\\[y\\]";
  const ToolRun fromFile = RunTool({"latex", "latex", file}, "");
  EXPECT_EQ(fromFile.status, 0);
  EXPECT_EQ(fromFile.out, "y\n");

  for (const std::vector<std::string>& usage :
       {std::vector<std::string>{"latex"}, {"tex", "kvf"}, {"latex", "pdf"}, {"latex", "kvf", "--index", "0"},
        {"latex", "kvf", "--bogus"}})
    EXPECT_EQ(RunTool(usage, "$x$").status, 2) << usage.back();
}

// A FILE that is a folder, or that is not there, fails with its reason.
TEST_F(ConvertTool, AFolderOrAMissingFileFails) {
  const struct {
    std::string file, said;
  } cases[] = {{kFolder, kFolder + ": not a file"}, {"/nonexistent/file", "/nonexistent/file: No such file or directory"}};
  for (const auto& c : cases) {
    const std::string err = OwnFile("err.txt");
    EXPECT_EQ(dztest::RunWithFiles({DZ_CONVERT_TOOL, "latex", "kvf", c.file}, "/dev/null", OwnFile("out.txt"), err), 1);
    EXPECT_EQ(Slurp(err), "dz_convert: " + c.said + "\n");
  }
}
