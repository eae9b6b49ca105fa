// Hostile LaTeX under the sanitizers: every text is refused with error 8
// naming the limit, or converts, and neither makes the reader work through
// the text many times over.
#include <gtest/gtest.h>

#include <cstdio>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlImportReader.h"
#include "MathMLConvert/latex/MlLatex.h"
#include "model/kvf/KvfReader.h"
#include "tests/MathMLConvert/LatexHostile.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/RunCost.h"

// What an import may make stays within what the model opens: a level of
// the source makes at most a template and a box in the model.
TEST(LatexHostile, TheBudgetIsWithinTheModels) {
  const MlImportBudget importer = CMlLatex(latextest::MacParams(), "").Budget();
  const KvfBudget model;
  EXPECT_EQ(importer.textBytes, static_cast<std::size_t>(model.text_bytes));
  EXPECT_EQ(importer.nodes, kMlExchangeNodes);
  EXPECT_LT(importer.nodes, model.nodes);
  EXPECT_EQ(importer.colours, kKvfMaxColorsPerText);
  EXPECT_LE(3 * importer.depth, kKvfMaxDepth);
}

// Each is refused or converts, and the reader cuts no more than a few times
// the text's bytes into elements (a quadratic pass would cut it thousands of
// times over). It runs in a child, which is stopped past its memory
// allowance, or against a hang; the import benchmark times them.
TEST(LatexHostile, EachIsRefusedOrConvertsInBoundedWork) {
  for (const latextest::HostileLatex& h : latextest::kHostileLatex) {
    SCOPED_TRACE(h.name);
    const std::string text = h.make();
    const long long kMostPasses = 4;
    const RunCost cost = CostInChild(
        [&] {
          CMlLatex reader(latextest::MacParams(), "");
          bool more = false;
          std::string rest, kvf;
          const bool ok = reader.ReadLatex(text, more, rest) && reader.OutputKvf(kvf);
          if (ok != h.converts || reader.BytesTokenised() > kMostPasses * static_cast<long long>(text.size())) {
            std::fprintf(stderr, "%s: %s, %lld bytes cut into elements of %zu\n", h.name, ok ? "converted" : "refused",
                         reader.BytesTokenised(), text.size());
            return false;
          }
          if (ok) return true;
          // The refusal names the limit, or the delimiter left open.
          const CMlError& e = reader.Report().error;
          return e.m_iCode == 8 && (e.m_strDetail.rfind("CMlLatex: ", 0) == 0 || e.m_strDetail == "CMlLatex::FindMath" ||
                                    e.m_strDetail == "CMlLatex::GetInsideEnclose");
        },
        2000);
    EXPECT_TRUE(cost.finished) << "stopped after " << cost.seconds << " s";
    EXPECT_TRUE(cost.succeeded);
  }
}

// Enclosures nested in each other are scanned for their closings once: the
// scan for the outermost one's closing notes where each nested one closes,
// and reading a nested one looks its closing up. Before, each level scanned
// the whole text inside it again (10,000 nested matrices took seconds).
TEST(LatexHostile, NestedEnclosuresAreScannedForTheirClosingsOnce) {
  using latextest::Repeat;
  const struct {
    const char* name;
    std::string inside;
  } cases[] = {
      {"matrices 10,000 deep", Repeat("\\begin{matrix}", 10000) + "x" + Repeat("\\end{matrix}", 10000)},
      {"matrices 60 deep", Repeat("\\begin{matrix}", 60) + "x" + Repeat("\\end{matrix}", 60)},
      {"matrices of two cells 60 deep", Repeat("\\begin{pmatrix}a&", 60) + "x" + Repeat("\\\\b\\end{pmatrix}", 60)},
      {"arrays 60 deep", Repeat("\\begin{array}{c}", 60) + "x" + Repeat("\\end{array}", 60)},
      {"fences 60 deep", Repeat("\\left(", 60) + "x" + Repeat("\\right)", 60)},
      {"fences after blanks 60 deep", Repeat("\\left  [", 60) + "x" + Repeat("\\right ]", 60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& text : {"$" + c.inside + "$", "$$" + c.inside + "$$"}) {
      CMlLatex reader(latextest::MacParams(), "");
      bool more = false;
      std::string rest;
      if (reader.ReadLatex(text, more, rest) && more) reader.ReadDisplayDollars(rest);
      EXPECT_GT(reader.ClosingScanSteps(), 0);
      EXPECT_LE(reader.ClosingScanSteps(), 2 * static_cast<long long>(text.size()));
    }
  }
}

TEST(LatexHostile, RefusalsNameTheLimit) {
  const struct {
    std::string text;
    const char* detail;
  } cases[] = {
      {"$" + latextest::Repeat("{", 201) + "x" + latextest::Repeat("}", 201) + "$",
       "CMlLatex: braces nested deeper than 200 levels"},
      {"$" + latextest::Repeat("\\sqrt", 201) + " x$", "CMlLatex: nesting deeper than 200 levels"},
      {"$" + std::string(100001, 'x') + "$", "CMlLatex: more than 100000 nodes"},
      {std::string((16 << 20) + 1, 'x'), "CMlLatex: a text of 16777217 bytes, above the limit of 16777216 bytes"},
  };
  for (const auto& c : cases) {
    const latextest::Import r = latextest::ImportLatex(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, 8);
    EXPECT_EQ(r.detail, c.detail);
  }
  // At the limits, they convert.
  EXPECT_TRUE(latextest::ImportLatex("$" + latextest::Repeat("{", 200) + "x" + latextest::Repeat("}", 200) + "$").ok);
  EXPECT_TRUE(latextest::ImportLatex("$" + latextest::Repeat("\\sqrt", 200) + " x$").ok);
  EXPECT_TRUE(latextest::ImportLatex("$" + std::string(100000, 'x') + "$").ok);
  // A million warnings are not kept.
  const latextest::Import stray = latextest::ImportLatex("$" + std::string(1 << 20, '&') + "$");
  EXPECT_EQ(std::count(stray.warnings.begin(), stray.warnings.end(), '\n'), 1000);
}
