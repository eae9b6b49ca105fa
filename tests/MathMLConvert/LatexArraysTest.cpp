// LaTeX to KVF: arrays, matrices and aligned environments as the exact KVF
// they make (on the Mac at 9.77 a matrix column's alignments are written
// vertical first, a stack's "\M(horizontal, vertical)"), and the tables the
// editor cannot hold refused before any cell is made.
#include <gtest/gtest.h>

#include <string>

#include "MathMLConvert/core/MlLatexText.h"
#include "tests/support/EquationFixtures.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EqnTestSupport.h"

namespace {

using latextest::Import;
using latextest::ImportLatex;

struct Case {
  const char* text;
  const char* content;
};

class LatexArrays : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {
 protected:
  // Each text gives its content, which loads in the model.
  template <std::size_t N>
  void Check(const Case (&cases)[N]) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      const Import r = ImportLatex(c.text);
      ASSERT_TRUE(r.ok) << r.error << " " << r.detail;
      EXPECT_EQ(r.content, c.content);
      CEqn doc;
      EXPECT_TRUE(eqtest::LoadEquation(doc, r.kvf)) << r.kvf;
    }
  }
};

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

TEST_F(LatexArrays, EnvironmentsGiveTheirTables) {
  const Case cases[] = {
      // Top, then each column's own alignment: left, right.
      {"$\\begin{array}[t]{lr} a & b \\\\ c & d \\end{array}$",
       "\\B{\\T[,,,,,,,,0,](47,2,2,1,0){\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,2){\\B{\\C(b)}\\B{\\C(d)}}}}"},
      // A rule below row 0 and right of column 0 only.
      {"$x\\begin{array}{c|c} a & b \\\\ \\hline c & d \\end{array}$",
       "\\B{\\C(x)\\T[,,,,,,,,0,](47,2,2,0,1){\\HL(23,0,0,1)\\VL(22,0,0,1)\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){"
       "\\B{\\C(b)}\\B{\\C(d)}}}}"},
      // Ragged rows: as many columns as the longest row, short rows keep
      // empty cells with their column's alignment.
      {"$\\begin{pmatrix} 1 \\\\ 2 & 3 \\end{pmatrix}$",
       "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](47,2,2,0,1){\\R(0,1){\\B{\\C(1)}\\B{\\C(2)}}\\R(0,1){\\B{}\\B{\\C("
       "3)}}}}\\V(3)\\V(4)}}"},
      {"$\\begin{array}{ll|} a & b \\\\ c \\end{array}$",
       "\\B{\\T[,,,,,,,,0,](47,2,2,0,0){\\R(0,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,0){\\B{\\C(b)}\\B{}}}}"},
      // A matrix in a cell: its "\\" and "&" stay its own.
      {"$\\begin{array}{cc} a & \\begin{pmatrix} 1 & 2 \\\\ 3 & 4 \\end{pmatrix} \\\\ b & c \\end{array}$",
       "\\B{\\T[,,,,,,,,0,](47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}\\R(0,1){\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,"
       ",,,,0,](47,2,2,0,1){\\R(0,1){\\B{\\C(1)}\\B{\\C(3)}}\\R(0,1){\\B{\\C(2)}\\B{\\C(4)}}}}\\V(3)\\V(4)}}"
       "\\B{\\C(c)}}}}"},
      // Cases within aligned: a left brace alone around its own table, its
      // "&" no mark of the lines.
      {"$\\begin{aligned} f &= \\begin{cases} 1 & x \\\\ 0 & y \\end{cases} \\\\ g &= 1 \\end{aligned}$",
       "\\M(3,0){\\B{\\C(f)&\\S(187)\\T[,,,,,,,,0,](1,3){\\B{\\T[,,,,,,,,0,](47,2,2,0,1){\\R(0,1){\\B{\\C(1)}\\B{"
       "\\C(0)}}\\R(0,1){\\B{\\C(x)}\\B{\\C(y)}}}}\\V(7)}}\\B{\\C(g)&\\S(187)\\C(1)}}"},
      {"$\\begin{vmatrix} a \\end{vmatrix}\\begin{matrix} a & b \\end{matrix}$",
       "\\B{\\T[,,,,,,,,0,](0,0){\\B{\\T[,,,,,,,,0,](47,1,1,0,1){\\R(0,1){\\B{\\C(a)}}}}\\V(22)\\V(22)}"
       "\\T[,,,,,,,,0,](47,1,2,0,1){\\R(0,1){\\B{\\C(a)}}\\R(0,1){\\B{\\C(b)}}}}"},
      // One column alone as the whole equation: its lines; beside
      // anything else or inside a construct: a one-column table.
      {"$\\begin{array}{c} a \\\\ b \\end{array}$", "\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}"},
      {"$\\begin{array}{c} a \\\\ b \\end{array} x$",
       "\\B{\\T[,,,,,,,,0,](47,2,1,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}}\\C(x)}"},
      {"$\\frac{\\begin{array}{c} a \\\\ b \\end{array}}{2}$",
       "\\B{\\T[,,,,,,,,0,](6){\\B{\\C(2)}\\B{\\T[,,,,,,,,0,](47,2,1,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}}}"
       "\\V(23)}}"},
      // A "\\" at the end, or followed only by a rule, makes no row; an
      // empty row between two stays.
      {"$\\begin{array}{c} a \\\\ b \\\\ \\hline \\end{array}$", "\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}"},
      {"$\\begin{array}{c} a \\\\ \\\\ b \\\\ \\end{array}$", "\\M(1,0){\\B{\\C(a)}\\B{}\\B{\\C(b)}}"},
      // An escaped ampersand is a character, not a cell's end.
      {"$\\begin{array}{c} a \\& b & c \\end{array}$",
       "\\B{\\T[,,,,,,,,0,](47,1,2,0,1){\\R(0,1){\\B{\\C(a)\\C(&)\\C(b)}}\\R(0,1){\\B{\\C(c)}}}}"},
      // "\hfill" first: right; last: left; neither: centre.
      {"$\\begin{gathered} \\hfill a \\\\ b \\end{gathered}$", "\\M(2,0){\\B{\\C(a)}\\B{\\C(b)}}"},
      {"$\\begin{gathered} a \\hfill \\\\ c \\end{gathered}$", "\\M(0,0){\\B{\\C(a)}\\B{\\C(c)}}"},
      {"$\\begin{gathered} a=b \\\\ c \\end{gathered}$", "\\M(1,0){\\B{\\C(a)\\S(187)\\C(b)}\\B{\\C(c)}}"},
      {"$\\begin{align} &x = 1 \\\\ &y = 2 \\end{align}$",
       "\\M(0,0){\\B{\\C(x)\\S(187)\\C(1)}\\B{\\C(y)\\S(187)\\C(2)}}"},
      // gather and multline: centred lines, as gathered (multline's first
      // line left and last right have no form among the editor's lines).
      {"$\\begin{multline*} a+b \\\\ +c \\end{multline*}$", "\\M(1,0){\\B{\\C(a)\\S(378)\\C(b)}\\B{\\S(378)\\C(c)}}"},
      {"$\\begin{gather} a \\\\ b \\end{gather}$", "\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}"},
      // dcases is cases; rcases has its brace on the right; smallmatrix is a
      // matrix in script size.
      {"$\\begin{dcases} 1 & x \\end{dcases}\\begin{rcases} 2 \\end{rcases}$",
       "\\B{\\T[,,,,,,,,0,](1,3){\\B{\\T[,,,,,,,,0,](47,1,2,0,1){\\R(0,1){\\B{\\C(1)}}\\R(0,1){\\B{\\C(x)}}}}\\V(7)}"
       "\\T[,,,,,,,,0,](2,3){\\B{\\T[,,,,,,,,0,](47,1,1,0,1){\\R(0,1){\\B{\\C(2)}}}}\\V(8)}}"},
      {"$\\begin{smallmatrix} a & b \\end{smallmatrix}$",
       "\\B{\\T[,,,,,,,,0,](47,1,2,0,1){\\R(0,1){\\B{\\C[,,,,,,8.4,,0,1](a)}}\\R(0,1){\\B{\\C[,,,,,,8.4,,0,1](b)}}}}"},
      {"$\\oalign{a\\crcr b}$", "\\B{\\T[,,,,,,,,0,](47,2,1,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}}}"},
      {"$a \\cr b \\cr$", "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}"},
  };
  Check(cases);
}

// Rows aligned at "&": alone, the equation's lines aligned at their first
// relation, with an alignment mark between each two cells (a row beginning
// with "&" keeps its mark); beside anything else, or of one row, a table
// whose columns are set right and left in turn. Rows that only begin with
// "&" are lines set left.
TEST_F(LatexArrays, AlignedRowsAlignAtTheirMarks) {
  const Case cases[] = {
      {"\\[\\begin{aligned} f(x) &= a \\\\ &= b \\end{aligned}\\]",
       "\\M(3,0){\\B{\\C(f)\\C(\\()\\C(x)\\C(\\))&\\S(187)\\C(a)}\\B{&\\S(187)\\C(b)}}"},
      {"$\\begin{split} a &= b \\\\ &= c \\end{split}$", "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{&\\S(187)\\C(c)}}"},
      // An equation number or a label beside it leaves it alone; the
      // number ends the last line.
      {"\\begin{equation}\\begin{aligned} a &= b \\\\ &= c \\end{aligned} \\label{x}\\tag{1}\\end{equation}",
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{&\\S(187)\\C(c)\\SP(14)\\C(\\()\\C(1)\\C(\\))}}"},
      // The column count of "alignat" is no cell.
      {"\\[\\begin{alignat}{2} a &= b & c &= d \\\\ e &= f & g &= h \\end{alignat}\\]",
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)&\\C(c)&\\S(187)\\C(d)}\\B{\\C(e)&\\S(187)\\C(f)&\\C(g)&\\S(187)\\C(h)}}"},
      // A row's extra space and "*" are no content; a bracket after a
      // blank is.
      {"\\[\\begin{aligned} a &= b \\\\[2pt] c &= d \\\\*[1ex] e \\\\ [f] \\end{aligned}\\]",
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{\\C(c)&\\S(187)\\C(d)}\\B{\\C(e)}\\B{\\C(\\[)\\C(f)\\C(\\])}}"},
      // "align" is a display of its own: its limits go below, also when
      // the text is no display.
      {"\\begin{align*} \\lim_{x} f &= 1 \\\\ g &\\le 2 \\end{align*}",
       "\\M(3,0){\\B{\\T[,,,,,,,,0,](22){\\B{\\C(lim)}\\B{\\C(x)}}\\C(f)&\\S(187)\\C(1)}\\B{\\C(g)&\\S(257)\\C(2)}}"},
      {"\\[x = \\begin{aligned} f &= a \\\\ &= b \\end{aligned}\\]",
       "\\B{\\C(x)\\S(187)\\T[,,,,,,,,0,](47,2,2,0,2){\\R(0,2){\\B{\\C(f)}\\B{}}\\R(0,0){\\B{\\S(187)\\C(a)}\\B{\\S(187)"
       "\\C(b)}}}}"},
      {"\\[\\begin{aligned} a &= b \\end{aligned}\\]",
       "\\B{\\T[,,,,,,,,0,](47,1,2,0,2){\\R(0,2){\\B{\\C(a)}}\\R(0,0){\\B{\\S(187)\\C(b)}}}}"},
      {"$\\begin{align} &x = 1 \\\\ &y = 2 \\end{align}$",
       "\\M(0,0){\\B{\\C(x)\\S(187)\\C(1)}\\B{\\C(y)\\S(187)\\C(2)}}"},
      // Plain LaTeX's aligned rows: pairs of a right and a left column with
      // no gap between, the empty group before the relation dropped.
      {"$\\begin{array}{r@{}l} a &{}= b \\\\ &{}= c \\end{array}$",
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{&\\S(187)\\C(c)}}"},
      {"$\\begin{array}{r@{}l r@{}l} a &{}= b & c &{}< d \\\\ e &{}= f \\end{array}$",
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)&\\C(c)&\\C(<)\\C(d)}\\B{\\C(e)&\\S(187)\\C(f)}}"},
      {"$x \\begin{array}{r@{}l} a &{}= b \\\\ &{}= c \\end{array}$",
       "\\B{\\C(x)\\T[,,,,,,,,0,](47,2,2,0,2){\\R(0,2){\\B{\\C(a)}\\B{}}\\R(0,0){\\B{\\S(187)\\C(b)}\\B{\\S(187)\\C(c)}}}}"},
      // The same pairs as "rl" columns whose left cells take back the gap
      // (as our writer writes them, which KaTeX reads too); plain "rl"
      // columns are a table.
      {"$\\begin{array}{rl} a &\\kern-10pt{}= b \\\\ &\\kern-10pt{}= c \\end{array}$",
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{&\\S(187)\\C(c)}}"},
      {"$\\begin{array}{rlrl} a &\\kern-10pt{}= b & c &\\kern-10pt{}< d \\\\ e &\\kern-10pt{}= f \\end{array}$",
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)&\\C(c)&\\C(<)\\C(d)}\\B{\\C(e)&\\S(187)\\C(f)}}"},
      {"$\\begin{array}{rl} a & b \\\\ c & d \\end{array}$",
       "\\B{\\T[,,,,,,,,0,](47,2,2,0,2){\\R(0,2){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,0){\\B{\\C(b)}\\B{\\C(d)}}}}"},
  };
  Check(cases);
}

// The writers' aligned stacks ("aligned" in AMS LaTeX, "align" in the wiki
// form, paired array columns in plain LaTeX without amsmath) read back as
// the stack with its marks, and write again as they were.
TEST_F(LatexArrays, TheWrittenAlignedStackComesBack) {
  // Plain LaTeX writes prose as \mathrm, which keeps no blank.
  const struct {
    int mode;
    uint32_t packages;
    const char* environment;
    const char* prose;
  } forms[] = {{kMlAmsLatex, 0xFFFFFFFF, "\\begin{aligned}", "\\text{by } b"},
               {kMlMediaWiki, 0xFFFFFFFF, "\\begin{align}", "\\text{by } b"},
               {kMlLatex, 0, "\\begin{array}{rlrl}", "b"}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.environment);
    const Import source = ImportLatex(std::string("\\[\\begin{aligned} f(x) &= a &") + form.prose +
                                      " \\\\ &= c \\\\ d & \\end{aligned}\\]");
    ASSERT_TRUE(source.ok) << source.detail;
    st_export_param_ltx params{};
    params.nMode = static_cast<int16_t>(form.mode);
    params.ulPackages = form.packages;
    std::string written, again;
    ASSERT_TRUE(ExportToLatex(source.kvf, written, params, "", "", ""));
    EXPECT_NE(written.find(form.environment), std::string::npos) << written;
    const Import back = ImportLatex(written);
    ASSERT_TRUE(back.ok) << written << "\n" << back.detail;
    EXPECT_EQ(back.content, source.content) << written;
    ASSERT_TRUE(ExportToLatex(back.kvf, again, params, "", "", ""));
    EXPECT_EQ(again, written);
  }
}

TEST_F(LatexArrays, TablesTheEditorCannotHoldAreRefusedBeforeAnyCell) {
  const std::string row33 = "a" + Repeat("&a", 32);
  const std::string huge = Repeat("a&", 10000);
  const struct {
    std::string text;
    std::string detail;
  } cases[] = {
      {"$\\begin{array}{c}" + row33 + "\\end{array}$", "CMlLatex: a table of 33 columns, above the limit of 32"},
      {"$\\begin{pmatrix}" + Repeat("a\\\\", 33) + "\\end{pmatrix}$",
       "CMlLatex: a table of 33 rows, above the limit of 32"},
      {"$\\oalign{" + Repeat("a\\crcr ", 32) + "a}$", "CMlLatex: a table of 33 rows, above the limit of 32"},
      {"$\\begin{array}{c}" + huge + "\\end{array}$", "CMlLatex: a table of 10001 columns, above the limit of 32"},
      {"$\\begin{array}{c}" + Repeat("a&\\\\", 10000) + "\\end{array}$",
       "CMlLatex: a table of 10000 rows, above the limit of 32"},
      {"$\\begin{pmatrix}\\end{pmatrix}$", "CMlLatex::ReadArray"},
      {"$\\oalign{}$", "CMlLatex::ReadAlign"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const Import r = ImportLatex(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, 8);
    EXPECT_EQ(r.detail, c.detail);
  }
  // The largest table the editor holds is read.
  const Import r = ImportLatex("$\\begin{array}{c}" + Repeat("a" + Repeat("&a", 31) + "\\\\", 32) + "\\end{array}$");
  ASSERT_TRUE(r.ok) << r.detail;
  EXPECT_NE(r.content.find("(47,32,32,0,1)"), std::string::npos);
}
