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

}  // namespace

TEST(ExportFixturesEndToEnd, MathMLIsValid) {
  ASSERT_FALSE(Fixtures().empty());
  std::vector<std::string> outputs;
  for (const Fixture& f : Fixtures()) {
    std::string out;
    ASSERT_TRUE(ExportToMathML(f.text, out, MathMLParams(2), "", "KVF.x.kvf", "")) << f.name << EngineError().m_strDetail;
    outputs.push_back(out);
  }
  // One xmllint run for all, reading the DTD once (numeric references
  // only: no entity needs it while parsing); on a failure, one a fixture.
  if (XmllintAcceptsFiles(outputs, {"--dtdvalid", DZ_SOURCE_DIR "/resources/dtd/mathml2.dtd"})) return;
  for (std::size_t i = 0; i < outputs.size(); ++i)
    EXPECT_TRUE(MathMLValid(outputs[i])) << Fixtures()[i].name << "\n" << outputs[i];
}

TEST(ExportFixturesEndToEnd, LatexArticlesCompile) {
  // One document holding every fixture's article body, under the preamble
  // they share (one pdflatex run in place of hundreds).
  const auto params = LatexParams(1, 1, 1, 0x1 | 0x2 | 0x4 | 0x400);
  std::string preamble, bodies;
  for (const Fixture& f : Fixtures()) {
    std::string out;
    ASSERT_TRUE(ExportToLatex(f.text, out, params, "T", "KVF.x.kvf", "")) << f.name << EngineError().m_strDetail;
    const std::size_t begin = out.find("\\begin{document}\n") + 17, end = out.rfind("\\end{document}");
    ASSERT_NE(end, std::string::npos) << f.name;
    if (preamble.empty()) preamble = out.substr(0, begin);
    bodies += out.substr(begin, end - begin);
  }
  EXPECT_TRUE(PdflatexCompiles(preamble + bodies + "\\end{document}\n"));
}

TEST(ExportFixturesEndToEnd, AsciiMathAndWolframAlphaSucceed) {
  for (const Fixture& f : Fixtures()) {
    std::string ascii, wolfram;
    EXPECT_TRUE(ExportToAsciiMath(f.text, ascii, {0, 1})) << f.name << EngineError().m_strDetail;
    EXPECT_EQ(ascii.find("  "), std::string::npos);
    EXPECT_TRUE(ExportToWolframAlpha(f.text, wolfram, {0, 0})) << f.name << EngineError().m_strDetail;
  }
}
