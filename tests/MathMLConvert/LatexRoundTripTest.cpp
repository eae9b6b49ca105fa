// END-TO-END: every equation fixture written as LaTeX, read back as a
// document and written again gives the same LaTeX, but for the fixtures of
// the table below, each with what is in the way.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/LatexDocumentTest.h"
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

class LatexRoundTrip : public latextest::DocumentTest {};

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
