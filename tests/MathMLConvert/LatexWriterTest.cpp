// The LaTeX writer: the four forms, the comment lines, the whole document's
// preamble, line ends, and the options each flavour sets.
#include <gtest/gtest.h>

#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/MathMLConvert/LatexCheck.h"

namespace {

// Letters and digits only: the same formula in every mode.
const std::string kEquation = KvfDocument("\\B{\\C(x)\\C(1)}");

// The output starts as "untouched" and success is expected, not asserted, so a failed conversion
// prints the engine's error and then also fails the caller's comparison.
std::string Latex(const st_export_param_ltx& params, const std::string& translator = "", const std::string& kvf = "",
                  const std::string& tex = "") {
  std::string out = "untouched";
  EXPECT_TRUE(ExportToLatex(kEquation, out, params, translator, kvf, tex)) << EngineError().m_strDetail;
  return out;
}

// The formula as the bare form gives it (LaTeX's node texts).
std::string Formula() {
  const std::string bare = Latex(LatexExportParams(4));
  // Mode 4 ends the formula with a single "\n" and exactly one character is cut, so this relies on
  // the default line end being one character long.
  return bare.substr(0, bare.size() - 1);
}

// The lines, each with its end; an empty one (an empty formula) is no line.
std::string Lines(std::initializer_list<std::string> lines, const std::string& end = "\n") {
  std::string out;
  for (const std::string& line : lines)
    if (!line.empty()) out += line + end;
  return out;
}

}  // namespace

TEST(LatexWriter, EachForm) {
  // Each row is given the same three comment texts, so the bare, MediaWiki and fragment rows also
  // show that those modes drop them. The AMS row passes only bit 0x2 (color) and still expects
  // amsmath and amssymb, because mode 1 adds bit 0x1 itself.
  const std::string f = Formula();
  struct Case {
    const char* name;
    st_export_param_ltx params;
    std::string expected;
  } cases[] = {
      {"bare, whatever else is asked", LatexExportParams(4, 1, 1, 0x3), f + "\n"},
      {"MediaWiki keeps the formula line", LatexExportParams(2, 1, 1, 0x3), "<math>\n" + f + "\n</math>\n"},
      {"display fragment", LatexExportParams(3, 1, 1, 0x3), Lines({"\\[", f, "\\]"})},
      {"inline fragment", LatexExportParams(3, 0, 1), Lines({"$", f, "$"})},
      {"a negative mode is a fragment", LatexExportParams(-1, 0, 1), Lines({"$", f, "$"})},
      {"article without preamble", LatexExportParams(0, 0, 0, 0x3),
       Lines({"$", "%Translator T 1", f, "%Dezodavov KVF.x.kvf", "%TeX t", "$"})},
      {"AMS document", LatexExportParams(1, 1, 1, 0x2),
       Lines({"\\documentclass[12pt]{article}", "\\usepackage{amsmath}", "\\usepackage{amssymb}",
              "\\usepackage{color}", "\\begin{document}", "\\[", "%Translator T 1", f, "%Dezodavov KVF.x.kvf", "%TeX t",
              "\\]", "\\end{document}"})},
  };
  for (const Case& c : cases) EXPECT_EQ(Latex(c.params, "T 1", "KVF.x.kvf", "t"), c.expected) << c.name;
}

TEST(LatexWriter, PackageLinesInTableOrder) {
  // Bit 0x100 is left out because AMS invalidates the package it stands for, which would add a
  // warning. The other 19 bits are all set, more than there are packages, so bits without a
  // package must write no line.
  const std::string out = Latex(LatexExportParams(0, 0, 1, 0xFFFFF & ~0x100u));
  EXPECT_EQ(out.substr(0, out.find("\\begin{document}")),
            Lines({"\\documentclass[12pt]{article}", "\\usepackage{amsmath}", "\\usepackage{amssymb}",
                   "\\usepackage{color}", "\\usepackage{latexsym}", "\\usepackage{mathabx}", "\\usepackage{txfonts}",
                   "\\usepackage{pxfonts}", "\\usepackage{wasysym}", "\\usepackage{MnSymbol}",
                   "\\usepackage{eurosym}", "\\usepackage{textcomp}", "\\usepackage{fontenc}",
                   "\\usepackage{mathtools}", "\\usepackage{cancel}"}));
}

TEST(LatexWriter, CommentLinesOnlyForTextsAndOnOneLine) {
  const std::string f = Formula();
  EXPECT_EQ(Latex(LatexExportParams(0)), Lines({"$", f, "$"}));
  // The "\r" and the "\n" each become a blank, hence the two blanks. Were the line end kept,
  // \end{document} would stand on a line of its own, outside the comment.
  EXPECT_EQ(Latex(LatexExportParams(0), "", "", "a\r\n\\end{document}"), Lines({"$", f, "%TeX a  \\end{document}", "$"}));
}

TEST(LatexWriter, LineEndOfTheOptions) {
  for (const char* end : {"\r", "\r\n", "\n"}) {
    // Formula() is taken with the default line end and cut, so it fits between lines of any of the
    // three ends.
    const std::string out = Latex(LatexExportParams(1, 1, 1, 0, end), "T");
    EXPECT_EQ(out, Lines({"\\documentclass[12pt]{article}", "\\usepackage{amsmath}", "\\usepackage{amssymb}",
                          "\\begin{document}", "\\[", "%Translator T", Formula(), "\\]", "\\end{document}"},
                         end));
  }
}

TEST(LatexWriter, FlavourSetsItsOptions) {
  struct Case {
    int16_t mode;
    uint32_t packages;
    int16_t comments;
    uint32_t expectedPackages;
    int16_t expectedComments;
    bool warned;
  } cases[] = {
      {0, 0x0, 1, 0x0, 1, false},      {1, 0x0, 1, 0x1, 1, false},       {2, 0x1F0, 1, 0x3, 0, false},
      {0, 0x100, 0, 0x100, 0, false},  {0, 0x101, 0, 0x1, 0, true},      {1, 0x100, 0, 0x1, 0, true},
      {3, 0x180, 0, 0x80, 0, true},
  };
  for (const Case& c : cases) {
    st_export_param_ltx params = LatexExportParams(c.mode, 0, 0, c.packages);
    params.nWarningComment = c.comments;
    // The options are settled in the constructor, so no formula has to be read. Mode 2 replaces
    // whatever was asked: 0x1F0 becomes 0x3 and comments go off, without a warning. Mode 3 with
    // 0x180 drops 0x100 although no AMS bit is set.
    const CMlKvfLtx writer(params, "", "", "");
    EXPECT_EQ(writer.Params().ulPackages, c.expectedPackages) << c.mode << " " << c.packages;
    EXPECT_EQ(writer.Params().nWarningComment, c.expectedComments);
    const std::vector<CMlWarning::Entry>& warnings = writer.Report().warnings.Entries();
    // Asserted, since the message below is read from the first entry.
    ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(warnings[0].message, "package mathdesign is invalidated. Can not use it with AMS or MnSymbol.");
    }
  }
}

TEST(LatexWriter, EmptyFormulaLeavesNoBlankLineInMath) {
  std::string out;
  // A blank line inside math is an error in TeX, so an empty formula must not leave its line end
  // between the delimiters.
  ASSERT_TRUE(ExportToLatex(EmptyEquation(), out, LatexExportParams(3, 1), "", "", ""));
  EXPECT_EQ(out, Lines({"\\[", "\\]"}));
  ASSERT_TRUE(ExportToLatex(EmptyEquation(), out, LatexExportParams(0, 0, 1), "", "", ""));
  EXPECT_EQ(out, Lines({"\\documentclass[12pt]{article}", "\\begin{document}", "$", "$", "\\end{document}"}));
  std::string log;
  // This typesets the document made just above, so it has to run before the output is overwritten
  // by the bare form.
  EXPECT_TRUE(PdflatexCompilesDocument("writer_empty", out, log)) << log;
  // The bare form is the formula and its line end.
  ASSERT_TRUE(ExportToLatex(EmptyEquation(), out, LatexExportParams(4), "", "", ""));
  EXPECT_EQ(out, "\n");
}

// A nudged run of letters and other characters is cut into pieces by
// class; it still moves as one, by one kern before it.
TEST(LatexWriter, NudgedMixedRunKernsOnce) {
  std::string out;
  ASSERT_TRUE(ExportToLatex(KvfDocument("\\B{\\C[66,,,,,,12,,,](\\(a+1\\))\\C(b)}"), out, LatexExportParams(4), "", "", ""));
  // Equal first and last positions mean one kern or none; the next check, that the text starts
  // with it, rules out none. The width follows from the nudge: at size 12 a nudge of 110 is 0.5em,
  // so 66 is 0.3em.
  EXPECT_EQ(out.find("\\kern"), out.rfind("\\kern")) << out;
  EXPECT_EQ(out.rfind("\\kern0.3em(", 0), 0u) << out;
}

TEST(LatexWriter, BareTextConvertsAsLatex) {
  // The nodes see mode 0; only the wrapping is bare.
  EXPECT_EQ(Latex(LatexExportParams(0)), Lines({"$", Formula(), "$"}));
}

TEST(LatexWriter, EntryFunctionReportsABadText) {
  std::string out = "untouched";
  EXPECT_FALSE(ExportToLatex(KvfDocument("\\B{}", "P Linux v9.77"), out, LatexExportParams(0), "", "", ""));
  // A failed conversion must leave the caller's string as it was.
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(EngineError().m_iCode, 7);
  EXPECT_EQ(EngineError().m_strDetail, "CMlKvfLtx::ReadKvf");
}

TEST(LatexWriter, ArticleDocumentCompiles) {
  for (int16_t display : {0, 1}) {
    // The comment texts hold "$$", "%" and an unfinished \end, which would break the document if
    // they got out of their comment lines.
    const std::string out = Latex(LatexExportParams(1, display, 1, 0x1 | 0x2 | 0x4 | 0x400), "Dezodavov 9.3, LaTeX converter",
                                  "KVF.AbC+/=.kvf", "$$x$$ 50% \\end");
    std::string log;
    EXPECT_TRUE(PdflatexCompilesDocument("writer_article", out, log)) << out << log;
  }
}
