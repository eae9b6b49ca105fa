// END-TO-END: every equation fixture through each export entry function.
// What the outputs hold comes from the tree's generators; this test holds
// the writers to what any output must be: a success, MathML valid against
// the bundled DTD, an article document that pdflatex compiles.
#include <gtest/gtest.h>

#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/MathMLConvert/LatexCheck.h"
#include "tests/MathMLConvert/XmlCheck.h"
#include "tests/support/EquationFixtures.h"

namespace {

struct Fixture {
  std::string name;
  std::string text;
};

const std::vector<Fixture>& Fixtures() {
  static const std::vector<Fixture> all = [] {
    std::vector<Fixture> out;
    for (const auto& entry : eqtest::ReadEquationIndex()) out.push_back({entry.file, eqtest::ReadEquationFixture(entry)});
    return out;
  }();
  return all;
}

// Fixtures an output cannot take yet, each with the leaf behaviour in the
// way. The writers are not at fault: the export fails with the leaf's error
// (MathML) or the output holds what pdflatex refuses (LaTeX).
struct KnownGap {
  const char* file;
  const char* format;
  const char* why;
};
constexpr KnownGap kKnownGaps[] = {
    {"spaces.kvf", "MathML", "space kinds without a MathML width fail with error 3 (CMlSpace::GenerateMathML)"},
    {"character-runs.kvf", "LaTeX", "one-byte text above 0x7F goes out as raw Mac OS Roman bytes"},
};

bool KnownGapFor(const std::string& file, std::string_view format) {
  for (const KnownGap& gap : kKnownGaps)
    if (file == gap.file && format == gap.format) return true;
  return false;
}

// A right-to-left radical is an mrow with dir="rtl": the direction is a
// MathML 3 attribute that the bundled MathML 2 DTD does not declare, so
// validity is checked on the output without it.
std::string WithoutRightToLeftDirection(std::string out) {
  constexpr std::string_view kDirection = " dir=\"rtl\"";
  for (size_t at; (at = out.find(kDirection)) != std::string::npos;) out.erase(at, kDirection.size());
  return out;
}

}  // namespace

TEST(ExportFixturesEndToEnd, MathMLIsValid) {
  ASSERT_FALSE(Fixtures().empty());
  std::vector<std::string> outputs;
  for (const Fixture& f : Fixtures()) {
    std::string out;
    if (KnownGapFor(f.name, "MathML")) {
      EXPECT_FALSE(ExportToMathML(f.text, out, MathMLParams(2), "", "", "")) << f.name << ": the gap is closed";
      EXPECT_NE(EngineError().m_iCode, 0);
      continue;
    }
    ASSERT_TRUE(ExportToMathML(f.text, out, MathMLParams(2), "", "KVF.x.kvf", "")) << f.name << EngineError().m_strDetail;
    outputs.push_back(WithoutRightToLeftDirection(out));
  }
  // One xmllint run for all, reading the DTD once (numeric references
  // only: no entity needs it while parsing); on a failure, one a fixture.
  if (XmllintAcceptsFiles(outputs, {"--dtdvalid", DZ_SOURCE_DIR "/resources/dtd/mathml2.dtd"})) return;
  for (const std::string& out : outputs) EXPECT_TRUE(MathMLValid(out)) << out;
}

TEST(ExportFixturesEndToEnd, LatexArticlesCompile) {
  // One document holding every fixture's article body, under the preamble
  // they share (one pdflatex run in place of hundreds).
  const auto params = LatexExportParams(1, 1, 1, 0x1 | 0x2 | 0x4 | 0x400);
  std::string preamble, bodies;
  for (const Fixture& f : Fixtures()) {
    std::string out;
    ASSERT_TRUE(ExportToLatex(f.text, out, params, "T", "KVF.x.kvf", "")) << f.name << EngineError().m_strDetail;
    const std::size_t begin = out.find("\\begin{document}\n") + 17, end = out.rfind("\\end{document}");
    ASSERT_NE(end, std::string::npos) << f.name;
    if (KnownGapFor(f.name, "LaTeX")) continue;
    if (preamble.empty()) preamble = out.substr(0, begin);
    bodies += out.substr(begin, end - begin);
  }
  std::string log;
  EXPECT_TRUE(PdflatexCompilesDocument("fixtures", preamble + bodies + "\\end{document}\n", log)) << log;
}

TEST(ExportFixturesEndToEnd, AsciiMathAndWolframAlphaSucceed) {
  for (const Fixture& f : Fixtures()) {
    std::string ascii, wolfram;
    EXPECT_TRUE(ExportToAsciiMath(f.text, ascii, {0, 1})) << f.name << EngineError().m_strDetail;
    EXPECT_EQ(ascii.find("  "), std::string::npos);
    EXPECT_TRUE(ExportToWolframAlpha(f.text, wolfram, {0, 0})) << f.name << EngineError().m_strDetail;
  }
}

// END-TO-END: what the leaves write, through each writer's frame.
TEST(ExportEndToEnd, LeavesThroughEachFormat) {
  const std::string equation = KvfDocument("\\B{\\C(x&1)\\SP(5)\\C(y)}");
  std::string mathml, latex, ascii, wolfram;
  ASSERT_TRUE(ExportToMathML(equation, mathml, MathMLParams(0), "", "", ""));
  ASSERT_TRUE(ExportToLatex(equation, latex, LatexExportParams(4), "", "", ""));
  ASSERT_TRUE(ExportToAsciiMath(equation, ascii, {0, 1}));
  ASSERT_TRUE(ExportToWolframAlpha(equation, wolfram, {0, 0}));
  // The ampersand of the text once escaped, neither bare nor twice.
  EXPECT_EQ(mathml,
            "<math><semantics><mstyle mathsize=\"12.0pt\"><mi mathvariant=\"italic\">x</mi><mi>&amp;</mi><mn>1</mn>"
            "<mspace width=\"0.33em\"/><mi mathvariant=\"italic\">y</mi></mstyle></semantics></math>");
  EXPECT_TRUE(MathMLValid(mathml));
  EXPECT_EQ(latex, "x\\&1\\hspace{0.33em}y\n");
  // Runs of blanks come out single.
  EXPECT_EQ(ascii, "` x &1\\ y `");
  EXPECT_EQ(wolfram, " x &1 y ");
}
