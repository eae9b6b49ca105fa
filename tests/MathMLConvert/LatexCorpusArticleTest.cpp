// END-TO-END: every formula of the LaTeX corpus that our reader reads,
// written back as an article, typesets: all articles' formulas go into one
// document under the preamble they share, one pdflatex run that goes on
// past errors, and each error line of its log names the formula it fell in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/LatexCheck.h"
#include "tests/MathMLConvert/LatexCorpus.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/MathMLConvert/LatexImport.h"

namespace {

constexpr char kBegin[] = "\\begin{document}\n";

// One formula's article cut into the preamble and the body between
// \begin{document} and \end{document}; false when it has no such frame.
bool CutArticle(const std::string& article, std::string& preamble, std::string& body) {
  const std::size_t begin = article.find(kBegin), end = article.rfind("\\end{document}");
  if (begin == std::string::npos || end == std::string::npos || end < begin) return false;
  preamble = article.substr(0, begin + sizeof kBegin - 1);
  body = article.substr(begin + sizeof kBegin - 1, end - begin - (sizeof kBegin - 1));
  return true;
}

class LatexCorpusArticle : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {};

int LinesIn(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST_F(LatexCorpusArticle, EveryFormulaWrittenBackTypesets) {
  if (PdflatexPath().empty()) GTEST_SKIP() << "pdflatex is not installed (scripts/install-deps installs it)";
  const std::vector<std::string> formulas = latextest::LatexCorpus();
  ASSERT_GE(formulas.size(), 200u);
  std::string preamble, bodies;
  std::map<int, std::size_t> firstLine;  // the first line of each formula's body, its formula
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    SCOPED_TRACE(formulas[i]);
    // Read, opened as a document and written from it, as the program does.
    // A formula the reader refuses has nothing to write back (the
    // differential test answers for those).
    const latextest::Import imported = latextest::ImportLatex("$" + formulas[i] + "$");
    if (!imported.ok) continue;
    CEqn doc;
    ASSERT_TRUE(eqtest::LoadEquation(doc, imported.kvf));
    std::string article, head, body;
    ASSERT_TRUE(exporttest::ToLatex<1>(eqtest::SaveEquation(doc), article));
    ASSERT_TRUE(CutArticle(article, head, body)) << article;
    if (preamble.empty()) preamble = head;
    EXPECT_EQ(head, preamble) << "the articles' preambles differ";
    firstLine[LinesIn(preamble) + LinesIn(bodies) + 1] = i;
    bodies += body;
  }

  std::string log;
  PdflatexCompilesDocument("corpus_articles", preamble + bodies + "\\end{document}\n", log, false);
  ASSERT_NE(log.find("Output written on"), std::string::npos) << "pdflatex did not get to the end:\n" << log;
  std::set<std::string> failed;
  for (const int line : PdflatexErrorLines(log)) {
    const auto at = firstLine.upper_bound(line);
    ASSERT_NE(at, firstLine.begin()) << "an error in the preamble, line " << line << ":\n" << log;
    failed.insert(formulas[std::prev(at)->second]);
  }
  for (const std::string& formula : failed) ADD_FAILURE() << "does not typeset:\n" << formula;
  std::printf("%zu of %zu corpus formulas read and written back\n", firstLine.size(), formulas.size());
  if (HasFailure()) std::printf("log: %s\n", dztest::TestOutputPath("latex_corpus_articles/corpus_articles.log").c_str());
}
