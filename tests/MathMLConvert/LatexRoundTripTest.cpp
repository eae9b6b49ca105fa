// END-TO-END: every equation fixture written as LaTeX, read back as a
// document and written again gives the same LaTeX, but for the fixtures of
// the table below, each with what is in the way.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"

namespace {

// Bare LaTeX with every package.
bool WriteLatex(const std::string& kvf, std::string& out) {
  st_export_param_ltx params{};
  params.nMode = 4;
  params.ulPackages = 0xFFFFFFFF;
  std::strncpy(params.szLineEnd, "\n", sizeof params.szLineEnd - 1);
  return ExportToLatex(kvf, out, params, "", "", "");
}

struct NotKept {
  const char* file;
  const char* why;
};
#include "tests/MathMLConvert/LatexRoundTripExceptions.inc"

// LaTeX read, opened as a document and written as LaTeX again; empty when
// the reader refuses the text or the model opens nothing.
std::string ThroughDocument(const std::string& latex) {
  const latextest::Import imported = latextest::ImportLatex("$" + latex + "$");
  CEqn doc;
  std::string out;
  if (!imported.ok || imported.more || !eqtest::LoadEquation(doc, imported.kvf)) return {};
  if (!WriteLatex(eqtest::SaveEquation(doc), out)) return {};
  if (!out.empty() && out.back() == '\n') out.pop_back();  // the line end
  return out;
}

class LatexRoundTrip : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {};

}  // namespace

TEST_F(LatexRoundTrip, FixturesComeBackAsTheirLatex) {
  std::set<std::string> listed;
  for (const NotKept& row : kNotKept) listed.insert(row.file);
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    SCOPED_TRACE(fixture.file);
    std::string first;
    ASSERT_TRUE(WriteLatex(eqtest::ReadEquationFixture(fixture), first));
    const latextest::Import imported = latextest::ImportLatex("$" + first + "$");
    std::string again;
    CEqn doc;
    const bool back = imported.ok && !imported.more && eqtest::LoadEquation(doc, imported.kvf) &&
                      WriteLatex(eqtest::SaveEquation(doc), again) && again == first;
    if (listed.count(fixture.file))
      EXPECT_FALSE(back) << "comes back now: take it off the table";
    else
      EXPECT_TRUE(back) << first << "\n" << again << "\n" << imported.detail;
  }
}

// The engine reads the KVF text its own LaTeX import writes: every fixture's
// LaTeX goes on to MathML with no document in between.
TEST_F(LatexRoundTrip, ImportedLatexConvertsToMathMLDirectly) {
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    SCOPED_TRACE(fixture.file);
    std::string latex, mathml;
    ASSERT_TRUE(WriteLatex(eqtest::ReadEquationFixture(fixture), latex));
    const latextest::Import imported = latextest::ImportLatex("$" + latex + "$");
    if (!imported.ok) continue;  // what the reader refuses the round trip lists
    EXPECT_TRUE(exporttest::ToMathML(imported.kvf, mathml))
        << latex << "\n" << MlLastReport().error.GetErrorMessage() << " " << MlLastReport().error.m_strDetail;
  }
}

// What the program writes settles by its second writing and reads back to
// itself, for texts whose writing once did not settle or lost its meaning.
TEST_F(LatexRoundTrip, WrittenLatexIsAFixedPoint) {
  struct Case {
    const char* text;
    const char* settled;
  };
  const Case cases[] = {
      // The accent template over a styled symbol and more: its content
      // loses the style and begins with a symbol.
      {"\\breve{\\mathcal{\\backslash}+a}", "\\breve{\\backslash+a}"},
      // An accent over several elements keeps them all under it.
      {"\\hat{x+y}", "\\hat{x+y}"},
      {"\\hat{x}+y", "\\hat{x}+y"},
      // Plain letters that spell a function name stay letters, and the
      // reader's upright function names, in their colour.
      {"\\mathbbR{}sec", "\\backslash mathbbRsec"},
      {"\\sin x", "\\sin x"},
      {"\\mathrm{sin}\\,x", "\\sin\\,x"},
      {"\\color{red}{\\sin x}", "{\\color{red}{\\sin}}{\\color{red}{x}}"},
      // Plain letters stay the variables LaTeX makes of them, whatever
      // function name they spell; the name's command reads back whole.
      {"limsup", "limsup"},
      {"\\limsup_{n} a", "{\\limsup}_{n}a"},
      // Upright words that are no command the reader knows stay upright.
      {"\\mathrm{cov}", "\\mathrm{cov}"},
      {"\\mathrm{bmod}", "\\mathrm{bmod}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ThroughDocument(ThroughDocument(c.text)), c.settled);
    EXPECT_EQ(ThroughDocument(c.settled), c.settled);
  }
}
