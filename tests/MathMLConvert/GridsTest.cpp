// The matrix and multi-line nodes in every output format, their KVF
// readers, and the fixtures that hold them. Every MathML output is checked
// against the bundled DTD and every LaTeX output is typeset with pdflatex.
#include <gtest/gtest.h>

#include <random>

#include "LatexCheck.h"
#include "MathMLConvert/core/MlAlign.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlMatrix.h"
#include "MathMLConvert/elements/MlMultiLine.h"
#include "MathMLConvert/elements/MlTableText.h"
#include "MathMLConvert/kvf/KvfReader.h"
#include "XmlCheck.h"
#include "model/EqSymbolTable.h"
#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/MathMLConvert/KvfRead.h"
#include "tests/MathMLConvert/NodeOutputs.h"
#include "tests/support/EquationFixtures.h"

namespace {

st_export_param_mathspeech SpeechParams(int allEndClauses = 1) {
  st_export_param_mathspeech p{};
  p.nAllEndClause = static_cast<int16_t>(allEndClauses);
  return p;
}

st_import_param KvfOutputParams(int platform, int version) {
  st_import_param p{};
  p.nPlatform = static_cast<int16_t>(platform);
  p.nVersion = static_cast<int16_t>(version);
  return p;
}

// Every output of a grid: its LaTeX in AMS mode with amsmath and colour (the
// matrix writes the same in every mode), its spoken text with every end
// clause.
NodeOutputs GridOutputs(CMlContext& context, CMlBase& node) {
  return AllNodeOutputs(context, node, {.latex = LatexParams(1, 0x3), .speech = SpeechParams()});
}

// Fills a box with character runs, cut at each "|" and at each "&", which
// stands for an alignment mark.
void Fill(CMlTemplate& box, std::string_view text) {
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t cut = std::min(text.find_first_of("&|", start), text.size());
    if (cut > start)
      box.AddChild(std::make_unique<CMlCharacter>(std::string(text.substr(start, cut - start)), false, 0));
    if (cut < text.size() && text[cut] == '&') box.AddChild(std::make_unique<CMlAlign>());
    start = cut + 1;
  }
}

// ---------------------------------------------------------------- matrices

// A cell whose alignment and rules differ from the defaults.
struct CellProperty {
  int row, column, horizontal, vertical;
  bool below, right;
};

struct MatrixCase {
  const char* name;
  struct {
    int rows, columns, vertical, horizontal;
  } size;
  const char* cells;  // one letter per cell, row by row
  std::vector<CellProperty> properties;
  NodeOutputs expected;
};

struct MatrixTree {
  CMlContext context;
  CMlBox box;
  CMlMatrix* matrix;
  explicit MatrixTree(const MatrixCase& c)
      : matrix(box.AddChild(
            std::make_unique<CMlMatrix>(c.size.rows, c.size.columns, c.size.vertical, c.size.horizontal))) {
    for (int r = 0; r < matrix->GetRows(); ++r)
      for (int col = 0; col < matrix->GetColumns(); ++col)
        Fill(*matrix->GetElementBox(r, col), std::string_view(c.cells + r * c.size.columns + col, 1));
    for (const CellProperty& p : c.properties)
      matrix->SetProperty(p.row, p.column, p.horizontal, p.vertical, p.below, p.right);
  }
};

const MatrixCase kMatrixCases[] = {
    {"2 by 2 centred",
     {2, 2, 0, 1},
     "abcd",
     {},
     {"<mtable columnlines=\"none\" "
      "rowlines=\"none\"><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd><mtd><mi>d</"
      "mi></mtd></mtr></mtable>",
      "\\begin{array}{cc}{a}&{b}\\\\{c}&{d}\\end{array}", "{:( \"a\" , \"b\" ),( \"c\" , \"d\" ):}",
      "{{ a , b },{ c , d }}", "table 2 by 2 row 1 column 1 a column 2 b row 2 column 1 c column 2 d end table",
      "\\T(47,2,2,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}}}", ""}},
    {"1 by 1: one word per rule list",
     {1, 1, 0, 1},
     "x",
     {},
     {"<mtable columnlines=\"none\" rowlines=\"none\"><mtr><mtd><mi>x</mi></mtd></mtr></mtable>",
      "\\begin{array}{c}{x}\\end{array}", "{: \"x\" :}", "{{ x }}", "table 1 by 1 row 1 column 1 x end table",
      "\\T(47,1,1,0,1){\\R(1,0){\\B{\\C(x)}}}", ""}},
    {"left and top, rules under row 1 and right of column 1",
     {2, 3, 1, 0},
     "abcdef",
     {{0, 0, 0, 1, true, true}, {0, 1, 0, 1, true, false}, {0, 2, 0, 1, true, false}, {1, 0, 0, 1, false, true}},
     {"<mtable columnlines=\"solid none\" rowlines=\"solid\"><mtr><mtd columnalign=\"left\" "
      "rowalign=\"top\"><mi>a</mi></mtd><mtd columnalign=\"left\" rowalign=\"top\"><mi>b</mi></mtd><mtd "
      "columnalign=\"left\" rowalign=\"top\"><mi>c</mi></mtd></mtr><mtr><mtd columnalign=\"left\" "
      "rowalign=\"top\"><mi>d</mi></mtd><mtd columnalign=\"left\" rowalign=\"top\"><mi>e</mi></mtd><mtd "
      "columnalign=\"left\" rowalign=\"top\"><mi>f</mi></mtd></mtr></mtable>",
      "\\begin{array}[t]{l|ll}{a}&{b}&{c}\\\\\\hline{d}&{e}&{f}\\end{array}",
      "{:( \"a\" ,|, \"b\" , \"c\" ),( \"d\" ,|, \"e\" , \"f\" ):}", "{{ a , b , c },{ d , e , f }}",
      "table 2 by 3 row 1 column 1 a column 2 b column 3 c row 2 column 1 d column 2 e column 3 f end table",
      "\\T(47,2,3,1,0){\\HL(23,0,0,2)\\VL(22,0,0,1)\\R(0,1){\\B{\\C(a)}\\B{\\C(d)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(e)}}\\R("
      "0,1){\\B{\\C(c)}\\B{\\C(f)}}}", "For better output : AsciiMath has no lines between rows: written as a matrix without them\n"}},
    {"right and bottom",
     {2, 1, 2, 2},
     "ab",
     {},
     {"<mtable columnlines=\"none\" rowlines=\"none\"><mtr><mtd columnalign=\"right\" "
      "rowalign=\"bottom\"><mi>a</mi></mtd></mtr><mtr><mtd columnalign=\"right\" "
      "rowalign=\"bottom\"><mi>b</mi></mtd></mtr></mtable>",
      "\\begin{array}[b]{r}{a}\\\\{b}\\end{array}", "{:( \"a\" ),( \"b\" ):}", "{{ a },{ b }}",
      "table 2 by 1 row 1 column 1 a row 2 column 1 b end table", "\\T(47,2,1,2,2){\\R(2,2){\\B{\\C(a)}\\B{\\C(b)}}}", ""}},
    // MathML and AsciiMath draw a rule whole when any cell has it; LaTeX asks the first
    // column; KVF writes the first run of each row and a column's rule when
    // its cell in row min(c, rows - 1) has it, over the full height.
    {"partial rules",
     {3, 3, 0, 1},
     "abcdefghi",
     {{0, 1, 1, 0, true, false},
      {1, 0, 1, 0, true, false},
      {1, 2, 1, 0, true, false},
      {2, 0, 1, 0, false, true},
      {1, 1, 1, 0, true, true}},
     {"<mtable columnlines=\"solid solid\" rowlines=\"solid "
      "solid\"><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd><mtd><mi>c</mi></mtd></mtr><mtr><mtd><mi>d</mi></"
      "mtd><mtd><mi>e</mi></mtd><mtd><mi>f</mi></mtd></mtr><mtr><mtd><mi>g</mi></mtd><mtd><mi>h</mi></mtd><mtd><mi>i</"
      "mi></mtd></mtr></mtable>",
      "\\begin{array}{ccc}{a}&{b}&{c}\\\\{d}&{e}&{f}\\\\\\hline{g}&{h}&{i}\\end{array}",
      "{:( \"a\" ,|, \"b\" ,|, \"c\" ),( \"d\" ,|, \"e\" ,|, \"f\" ),( \"g\" ,|, \"h\" ,|, \"i\" ):}",
      "{{ a , b , c },{ d , e , f },{ g , h , i }}",
      "table 3 by 3 row 1 column 1 a column 2 b column 3 c row 2 column 1 d column 2 e column 3 f row 3 column 1 g "
      "column 2 h column 3 i end table",
      "\\T(47,3,3,0,1){\\HL(23,0,1,1)\\HL(23,1,0,2)\\VL(22,1,0,2)\\R(1,0){\\B{\\C(a)}\\B{\\C(d)}\\B{\\C(g)}}\\R(1,0){"
      "\\B{\\C(b)}\\B{\\C(e)}\\B{\\C(h)}}\\R(1,0){\\B{\\C(c)}\\B{\\C(f)}\\B{\\C(i)}}}", "For better output : AsciiMath has no lines between rows: written as a matrix without them\n"}},
    // MathML writes each cell's own alignment; LaTeX and KVF the top cell's.
    {"alignment differing within a column",
     {2, 1, 0, 1},
     "ab",
     {{1, 0, 0, 2, false, false}},
     {"<mtable columnlines=\"none\" rowlines=\"none\"><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd columnalign=\"left\" "
      "rowalign=\"bottom\"><mi>b</mi></mtd></mtr></mtable>",
      "\\begin{array}{c}{a}\\\\{b}\\end{array}", "{:( \"a\" ),( \"b\" ):}", "{{ a },{ b }}",
      "table 2 by 1 row 1 column 1 a row 2 column 1 b end table", "\\T(47,2,1,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(b)}}}", ""}},
    // A size below 1 makes a matrix without cells, written empty: nothing
    // indexes a cell that is not there.
    {"no rows",
     {0, 3, 0, 1},
     "",
     {{0, 0, 0, 0, true, true}},
     {"<mtable columnlines=\"none\" rowlines=\"none\"/>", "", "{::}", "{}", "table 0 by 0 end table",
      "\\T(47,0,0,0,1){}", ""}},
    {"no columns",
     {2, 0, 0, 1},
     "",
     {},
     {"<mtable columnlines=\"none\" rowlines=\"none\"/>", "", "{::}", "{}", "table 0 by 0 end table",
      "\\T(47,0,0,0,1){}", ""}},
    {"negative size",
     {-5, 2, 0, 1},
     "",
     {},
     {"<mtable columnlines=\"none\" rowlines=\"none\"/>", "", "{::}", "{}", "table 0 by 0 end table",
      "\\T(47,0,0,0,1){}", ""}},
};

}  // namespace

TEST(MatrixNode, EveryFormat) {
  for (const MatrixCase& c : kMatrixCases) {
    MatrixTree tree(c);
    ExpectNodeOutputs(GridOutputs(tree.context, *tree.matrix), c.expected, c.name);
  }
}

TEST(MatrixNode, KvfColumnAlignmentOrderFollowsThePlatformAndVersion) {
  MatrixTree tree({"", {1, 2, 0, 1}, "ab", {{0, 1, 2, 1, false, false}}, {}});
  // The Mac from version 510 on takes the vertical alignment first.
  EXPECT_EQ(tree.matrix->GenerateKvf(tree.context, KvfOutputParams(1, 977)),
            "\\T(47,1,2,0,1){\\R(0,1){\\B{\\C(a)}}\\R(1,2){\\B{\\C(b)}}}");
  EXPECT_EQ(tree.matrix->GenerateKvf(tree.context, KvfOutputParams(1, 509)),
            "\\T[,,,,,,,,,1](47,1,2,0,1){\\R(1,0){\\B{\\C[,,,,,,,,,1](a)}}\\R(2,1){\\B{\\C[,,,,,,,,,1](b)}}}");
  EXPECT_EQ(tree.matrix->GenerateKvf(tree.context, KvfOutputParams(0, 977)),
            "\\T(47,1,2,0,1){\\R(1,0){\\B{\\C(a)}}\\R(2,1){\\B{\\C(b)}}}");
}

TEST(MatrixNode, SpokenEndAndCellsOutsideTheMatrix) {
  MatrixTree tree({"", {2, 2, 0, 1}, "abcd", {}, {}});
  EXPECT_EQ(tree.matrix->GenerateMathSpeech(tree.context, SpeechParams(0)),
            "table 2 by 2 row 1 column 1 a column 2 b row 2 column 1 c column 2 d,");
  EXPECT_EQ(tree.matrix->GetElementBox(2, 0), nullptr);
  EXPECT_EQ(tree.matrix->GetElementBox(0, -1), nullptr);
  tree.matrix->SetProperty(5, 5, 0, 0, true, true);  // changes nothing
  EXPECT_EQ(tree.matrix->GenerateAsciiMath(tree.context, {}), "{:( \"a\" , \"b\" ),( \"c\" , \"d\" ):}");
}

// A comma of a cell's own is written as the invisible group "{:,:}": bare,
// it would end the cell (MathJax reads "(x,,y)" as three cells). One inside
// brackets or quotes stays in the cell as it is.
TEST(MatrixNode, AsciiMathKeepsACellsCommasInTheCell) {
  const struct {
    const char* cell;
    const char* written;
  } cases[] = {
      {"x,", "x{:,:}"},       {"a,b", "a{:,:}b"},         {"f(a,b)", "f(a,b)"},
      {"\"a,b\"", "\"a,b\""}, {"[a,b),c", "[a,b){:,:}c"}, {"{:a,b:}", "{:a,b:}"},
  };
  for (const auto& c : cases) {
    MlStringSink out;
    MlWriteAsciiMathTable(out, 1, 2, [&](int, int column) { out.Write(column == 0 ? c.cell : "y"); });
    EXPECT_EQ(out.Text(), "{:(" + std::string(c.written) + ",y):}") << c.cell;
  }
}

// A table whose cells hold no quote and close no bracket they did not open
// is passed over whole by the scans of the cells around it. Tables nested
// in cells, with cell texts of every bracket, quote and comma (unbalanced
// ones too), are written as a writer that scans every cell to its end
// writes them; the texts around a table are also changed in place between
// the scans, as some writers do, which must not leave a stale mark behind.
namespace tablescan {

std::string GroupCommasEverywhere(const std::string& text, std::size_t from) {
  std::string out = text.substr(0, from);
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '(' || c == '[' || c == '{')) ++depth;
    if (!quoted && (c == ')' || c == ']' || c == '}')) --depth;
    out += !quoted && c == ',' && depth <= 0 ? std::string("{:,:}") : std::string(1, c);
  }
  return out;
}

struct Writer {
  std::mt19937 random;
  bool reference;  // scan every cell to its end, as the plain form does

  std::string Piece() {
    static constexpr char kAlphabet[] = "ab,,()[]{}\"|:";
    std::string piece;
    for (int n = int(random() % 5); n > 0; --n) piece += kAlphabet[random() % (sizeof kAlphabet - 1)];
    return piece;
  }
  void Cell(MlStringSink& out, int depth) {
    for (int n = int(random() % 3) + 1; n > 0; --n) {
      switch (random() % 8) {
        case 0:
        case 1:
          if (depth < 4) {
            Table(out, depth + 1);
            break;
          }
          [[fallthrough]];
        case 2: {  // a piece put before what this cell has written so far
          const std::string piece = Piece();
          out.Text().insert(out.Size() - std::min<std::size_t>(out.Size(), random() % 3), piece);
          break;
        }
        default:
          out.Write(Piece());
      }
    }
  }
  void Table(MlStringSink& out, int depth) {
    const int rows = int(random() % 3) + 1, columns = int(random() % 3) + 1;
    if (!reference) {
      MlWriteAsciiMathTable(out, rows, columns, [&](int, int) { Cell(out, depth); });
      return;
    }
    out.Write("{:");
    for (int r = 0; r < rows && !(rows == 1 && columns == 1); ++r) {
      out.Write(r == 0 ? "(" : ",(");
      for (int c = 0; c < columns; ++c) {
        if (c != 0) out.Write(",");
        const std::size_t start = out.Size();
        Cell(out, depth);
        out.Text() = GroupCommasEverywhere(out.Text(), start);
      }
      out.Write(")");
    }
    if (rows == 1 && columns == 1) Cell(out, depth);
    out.Write(":}");
  }
};

}  // namespace tablescan

TEST(MatrixNode, AsciiMathNestedTablesReadAsWhenEveryCellIsScanned) {
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    MlStringSink passed, scanned;
    for (bool reference : {false, true}) {
      tablescan::Writer writer{std::mt19937(seed), reference};
      MlStringSink& out = reference ? scanned : passed;
      out.Write(writer.Piece());
      writer.Table(out, 0);
    }
    ASSERT_EQ(passed.Text(), scanned.Text()) << "seed " << seed;
  }
}

// ---------------------------------------------------------------- multi-lines

namespace {

struct MultiLineCase {
  const char* name;
  int horizontal, vertical;
  std::vector<const char*> lines;  // letters, "&" an alignment mark
  NodeOutputs expected;                // LaTeX: AMS
  const char* latex;               // LaTeX (array)
  const char* mediaWiki;
  // What plain LaTeX's form adds to the warnings: the centred array, unless
  // the lines align at relations (an array of right and left columns).
  const char* plainLatexWarning = "For better output : LaTeX has no multi-lined box: written as an array\n";
};

struct MultiLineTree {
  CMlContext context;
  CMlBox box;
  CMlMultiLine* node;
  MultiLineTree(int horizontal, int vertical, const std::vector<const char*>& lines)
      : node(box.AddChild(std::make_unique<CMlMultiLine>(horizontal, vertical, int(lines.size())))) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Fill(*static_cast<CMlTemplate*>(node->GetLine(int(i))), lines[i]);
      if (std::string_view(lines[i]).find('&') != std::string_view::npos) node->m_bAlign = true;
    }
  }
};

const MultiLineCase kMultiLineCases[] = {
    {"left",
     0,
     0,
     {"a", "bc"},
     {"<mtable><mtr><mtd columnalign=\"left\"><mi>a</mi></mtd></mtr><mtr><mtd columnalign=\"left\"><mi>b</mi><mi>c</mi></mtd></mtr></mtable>",
      "\\begin{gathered}\n{a} \\hfill\\\\\n{bc} \\hfill\n\\end{gathered}", "{:( \"a\" ),( \"bc\" ):}", " a , bc ",
      "table 2 by 1 row 1 column 1 a row 2 column 1 b c end table", "\\M(0,0){\\B{\\C(a)}\\B{\\C(bc)}}", "For better output : AsciiMath has no multi-lined box: written as a matrix\n"},
     "\\begin{array}{l}\n{a}\\\\\n{bc}\n\\end{array}",
     "\\begin{align}\n& {a}\\\\\n& {bc}\n\\end{align}"},
    {"centred, top",
     1,
     1,
     {"a", "b"},
     {"<mtable><mtr><mtd rowalign=\"top\"><mi>a</mi></mtd></mtr><mtr><mtd "
      "rowalign=\"top\"><mi>b</mi></mtd></mtr></mtable>",
      "\\begin{gathered}\n{a}\\\\\n{b}\n\\end{gathered}", "{:( \"a\" ),( \"b\" ):}", " a , b ",
      "table 2 by 1 row 1 column 1 a row 2 column 1 b end table", "\\M(1,1){\\B{\\C(a)}\\B{\\C(b)}}", "For better output : AsciiMath has no multi-lined box: written as a matrix\n"},
     "\\begin{array}{c}\n{a}\\\\\n{b}\n\\end{array}",
     "\\begin{align}\n{a}\\\\\n{b}\n\\end{align}"},
    {"right, bottom",
     2,
     2,
     {"a", "b"},
     {"<mtable><mtr><mtd columnalign=\"right\" rowalign=\"bottom\"><mi>a</mi></mtd></mtr><mtr><mtd "
      "columnalign=\"right\" rowalign=\"bottom\"><mi>b</mi></mtd></mtr></mtable>",
      "\\begin{gathered}\n \\hfill{a}\\\\\n \\hfill{b}\n\\end{gathered}", "{:( \"a\" ),( \"b\" ):}", " a , b ",
      "table 2 by 1 row 1 column 1 a row 2 column 1 b end table", "\\M(2,2){\\B{\\C(a)}\\B{\\C(b)}}", "For better output : AsciiMath has no multi-lined box: written as a matrix\n"},
     "\\begin{array}{r}\n{a}\\\\\n{b}\n\\end{array}",
     "\\begin{align}\n{a}\\\\\n{b}\n\\end{align}"},
    // Aligned at relations: MathML cuts each line before its relation into
    // columns set right and left; a line without one starts at the
    // relation, where the program keeps it at the left (said); LaTeX
    // cuts them alike and ends that line at the relations (said).
    {"at relations",
     3,
     0,
     {"a|=|b", "=|c", "d"},
     {"<mtable columnalign=\"right left\" columnspacing=\"0em\"><mtr><mtd><mi>a</mi></mtd><mtd><mo>=</mo><mi>b</mi></mtd></mtr>"
      "<mtr><mtd/><mtd><mo>=</mo><mi>c</mi></mtd></mtr><mtr><mtd/><mtd><mi>d</mi></mtd></mtr></mtable>",
      "\\begin{aligned}\n{a} &=b\\\\\n&=c\\\\\n{d}\n\\end{aligned}", "{:( \"a\" = \"b\" ),(= \"c\" ),( \"d\" ):}",
      " a = b ,= c , d ", "table 3 by 1 row 1 column 1 a = b row 2 column 1 = c row 3 column 1 d end table",
      "\\M(3,0){\\B{\\C(a)\\C(=)\\C(b)}\\B{\\C(=)\\C(c)}\\B{\\C(d)}}",
      "For better output : MathML has no line kept at the left among lines aligned at =: written from the alignment point\n"
      "For better output : LaTeX has no line kept in place among lines aligned at =: written ending at the relations\n"
      "For better output : AsciiMath has no multi-lined box: written as a matrix\n"},
     "\\begin{array}{rl}\n{a} &\\kern-10pt{}=b\\\\\n&\\kern-10pt{}=c\\\\\n{d}\n\\end{array}",
     "\\begin{aligned}\n{a} &=b\\\\\n&=c\\\\\n{d}\n\\end{aligned}",
     ""},
    // Aligned at relations, a line without one moved to them: drawn alike.
    {"at relations, the others moved",
     4,
     0,
     {"a|=|b", "d"},
     {"<mtable columnalign=\"right left\" columnspacing=\"0em\"><mtr><mtd><mi>a</mi></mtd><mtd><mo>=</mo><mi>b</mi></mtd></mtr>"
      "<mtr><mtd/><mtd><mi>d</mi></mtd></mtr></mtable>",
      "\\begin{aligned}\n{a} &=b\\\\\n& {d}\n\\end{aligned}", "{:( \"a\" = \"b\" ),( \"d\" ):}", " a = b , d ",
      "table 2 by 1 row 1 column 1 a = b row 2 column 1 d end table", "\\M(4,0){\\B{\\C(a)\\C(=)\\C(b)}\\B{\\C(d)}}",
      "For better output : AsciiMath has no multi-lined box: written as a matrix\n"},
     "\\begin{array}{rl}\n{a} &\\kern-10pt{}=b\\\\\n&\\kern-10pt {d}\n\\end{array}",
     "\\begin{aligned}\n{a} &=b\\\\\n& {d}\n\\end{aligned}",
     ""},
    // Aligned at relations and marks: the marks cut the lines, each pair
    // of columns set right and left; a line without marks is cut at its
    // relation.
    {"at relations and marks",
     3,
     1,
     {"a&=b", "c&=d&e", "f|<|g"},
     {"<mtable columnalign=\"right left right\" columnspacing=\"0em\"><mtr><mtd rowalign=\"top\"><mi>a</mi></mtd><mtd rowalign=\"top\"><mo>=</mo><mi>b</mi></mtd></mtr>"
      "<mtr><mtd rowalign=\"top\"><mi>c</mi></mtd><mtd rowalign=\"top\"><mo>=</mo><mi>d</mi></mtd><mtd rowalign=\"top\"><mi>e</mi></mtd></mtr>"
      "<mtr><mtd rowalign=\"top\"><mi>f</mi></mtd><mtd rowalign=\"top\"><mo>&lt;</mo><mi>g</mi></mtd></mtr></mtable>",
      "\\begin{aligned}\n{a} &=b\\\\\n{c} &=d & {e}\\\\\n{f} &<g\n\\end{aligned}",
      "{:( \"a\"  =b ),( \"c\"  =d  \"e\" ),( \"f\" < \"g\" ):}", " a  =b , c  =d  e , f < g ",
      "table 3 by 1 row 1 column 1 a = b row 2 column 1 c = d e row 3 column 1 f less than g end table",
      "\\M(3,1){\\B{\\C(a)&\\C(=b)}\\B{\\C(c)&\\C(=d)&\\C(e)}\\B{\\C(f)\\C(<)\\C(g)}}",
      "For better output : AsciiMath has no multi-lined box: written as a matrix\n"},
     "\\begin{array}{rlrl}\n{a} &\\kern-10pt{}=b\\\\\n{c} &\\kern-10pt{}=d & {e}\\\\\n{f} &\\kern-10pt{}<g\n\\end{array}",
     "\\begin{align}\n{a} &=b\\\\\n{c} &=d & {e}\\\\\n{f} &<g\n\\end{align}",
     ""},
    // A relation inside a run, one of the Mac OS Roman relations among
    // them, cuts the run.
    {"at relations inside runs",
     3,
     0,
     {"x)=1", "y\xB2\xAD"},
     {"<mtable columnalign=\"right left\" columnspacing=\"0em\"><mtr><mtd><mi>x</mi><mo stretchy=\"false\">)</mo></mtd>"
      "<mtd><mo>=</mo><mn>1</mn></mtd></mtr><mtr><mtd><mi>y</mi></mtd><mtd><mo>\u2264</mo><mo>\u2260</mo></mtd></mtr></mtable>",
      "\\begin{aligned}\n{x)} &=1\\\\\n{y} &\\leq\\ne\n\\end{aligned}", "{:( \"x)=1\" ),( \"y\u2264\u2260\" ):}",
      " x)=1 , y\u2264\u2260 ",
      "table 2 by 1 row 1 column 1 x right parenthesis = 1 row 2 column 1 y \u2264 \u2260 end table",
      "\\M(3,0){\\B{\\C(x\\)=1)}\\B{\\C(y\xB2\xAD)}}", "For better output : AsciiMath has no multi-lined box: written as a matrix\n"},
     // LaTeX without amsmath, and MediaWiki, write no character of the
     // upper half.
     "\\begin{array}{rl}\n{x)} &\\kern-10pt{}=1\\\\\n{y} &\\kern-10pt{}\n\\end{array}",
     "\\begin{aligned}\n{x)} &=1\\\\\n{y} &\n\\end{aligned}",
     "The Unicode was not converted : 8804  Please use AMS-Latex.\nThe Unicode was not converted : 8800  Please use "
     "AMS-Latex.\nThe Unicode was not converted : 8804\nThe Unicode was not converted : 8800\n"},
    // Decimal alignment: lines cut at their first "."; a line without one,
    // which the program keeps in place, starts at the points.
    {"at points",
     5,
     0,
     {"1.5", "23.25|.", "100"},
     {"<mtable columnalign=\"right left\" columnspacing=\"0em\"><mtr><mtd><mn>1</mn></mtd><mtd><mo>.</mo><mn>5</mn></mtd></mtr>"
      "<mtr><mtd><mn>23</mn></mtd><mtd><mo>.</mo><mn>25</mn><mo>.</mo></mtd></mtr><mtr><mtd/><mtd><mn>100</mn></mtd></mtr></mtable>",
      "\\begin{aligned}\n{1} & {.5}\\\\\n{23} & {.25.}\\\\\n{100}\n\\end{aligned}", "{:(1.5),(23.25.),(100):}",
      "1.5,23.25.,100", "table 3 by 1 row 1 column 1 1 period 5 row 2 column 1 2 3 period 2 5 . row 3 column 1 1 0 0 end table",
      "\\M(5,0){\\B{\\C(1.5)}\\B{\\C(23.25)\\C(.)}\\B{\\C(100)}}",
      "For better output : MathML has no line kept at the left among lines aligned at .: written from the alignment point\n"
      "For better output : LaTeX has no line kept in place among lines aligned at .: written ending at the decimal points\n"
      "For better output : AsciiMath has no multi-lined box: written as a matrix\n"},
     "\\begin{array}{rl}\n{1} &\\kern-10pt {.5}\\\\\n{23} &\\kern-10pt {.25.}\\\\\n{100}\n\\end{array}",
     "\\begin{aligned}\n{1} & {.5}\\\\\n{23} & {.25.}\\\\\n{100}\n\\end{aligned}",
     ""},
    // Aligned at marks: lines of two and three columns give an array of
    // three equal columns; a mark that ends a line leaves no empty column.
    {"at marks",
     0,
     0,
     {"a&=b", "c&=d&e", "f&"},
     {"<mtable><mtr><mtd columnalign=\"left\"><maligngroup/><mi>a</mi><malignmark/><mo>=</mo><mi>b</mi><maligngroup/></mtd></mtr><mtr><mtd columnalign=\"left\"><maligngroup/><mi>c</mi><malignmark/><mo>=</mo><mi>d</mi><malignmark/><mi>e</mi><maligngroup/></mtd></mtr><mtr><mtd columnalign=\"left\"><maligngroup/><mi>f</mi><malignmark/><maligngroup/></mtd></mtr></mtable>",
      "\\begin{aligned}\n{a} &=b\\\\\n{c} &=d & {e}\\\\\n{f} & \n\\end{aligned}",
      "{:( \"a\"  =b ),( \"c\"  =d  \"e\" ),( \"f\" ):}", " a  =b , c  =d  e , f ",
      "table 3 by 1 row 1 column 1 a = b row 2 column 1 c = d e row 3 column 1 f end table",
      "\\M(0,0){\\B{\\C(a)&\\C(=b)}\\B{\\C(c)&\\C(=d)&\\C(e)}\\B{\\C(f)&}}", "For better output : AsciiMath has no multi-lined box: written as a matrix\n"},
     "\\begin{array}{lll}\n{a} &{}=b\\\\\n{c} &{}=d & {e}\\\\\n{f} & \n\\end{array}",
     "\\begin{align}\n{a} &=b\\\\\n{c} &=d & {e}\\\\\n{f} & \n\\end{align}"},
};

}  // namespace

TEST(MultiLineNode, EveryFormat) {
  for (const MultiLineCase& c : kMultiLineCases) {
    MultiLineTree tree(c.horizontal, c.vertical, c.lines);
    ExpectNodeOutputs(GridOutputs(tree.context, *tree.node), c.expected, c.name);
    EXPECT_EQ(tree.node->GenerateLatex(tree.context, LatexParams(0, 0)), c.latex) << c.name;
    EXPECT_EQ(tree.node->GenerateLatex(tree.context, LatexParams(2, 0x3)), c.mediaWiki) << c.name;
    // Plain LaTeX's array reads back as a matrix; MediaWiki's align adds nothing.
    EXPECT_EQ(Warnings(tree.context), std::string(c.expected.warnings) + c.plainLatexWarning) << c.name;
  }
}

// Under the root, each line is a formula of its own between the delimiters;
// without delimiters between which to break, the lines still stack (they
// never run together as "a=1b=2").
TEST(MultiLineNode, LinesUnderTheRoot) {
  CMlContext context;
  CMlTopEquation root;
  CMlMultiLine* node = root.AddChild(std::make_unique<CMlMultiLine>(1, 0, 2));
  Fill(*static_cast<CMlTemplate*>(node->GetLine(0)), "a=1");
  Fill(*static_cast<CMlTemplate*>(node->GetLine(1)), "b=2");
  const struct {
    int16_t delimiter;
    const char* text;
  } cases[] = {{0, "{:( \"a=1\" ),( \"b=2\" ):}"},
               {1, " \"a=1\" `\n\n` \"b=2\" "},
               {2, " \"a=1\" endamath\n\namath \"b=2\" "},
               {3, "{:( \"a=1\" ),( \"b=2\" ):}"}};
  for (const auto& c : cases) EXPECT_EQ(node->GenerateAsciiMath(context, {0, c.delimiter}), c.text) << c.delimiter;
  EXPECT_EQ(node->GenerateMathSpeech(context, SpeechParams()), "a = 1 newline \nb = 2");
}

TEST(MultiLineNode, LinesSetLaterAreTheChildren) {
  CMlContext context;
  CMlBox box;
  CMlMultiLine* node = box.AddChild(std::make_unique<CMlMultiLine>(0, 0, 0));
  node->AddChild(std::make_unique<CMlCharacter>("x", false, 0));
  CMlBox* second = node->AddChild(std::make_unique<CMlBox>());
  Fill(*second, "y");
  EXPECT_EQ(node->GetLineCount(), 0);
  // No lines: empty in LaTeX, an empty table elsewhere.
  EXPECT_EQ(node->GenerateLatex(context, LatexParams(1, 0)), "");
  EXPECT_EQ(NodeMathML(context, *node, {}), "<mtable/>");
  node->SetLinesLater();
  ASSERT_EQ(node->GetLineCount(), 2);
  EXPECT_EQ(node->GenerateKvf(context, KvfOutputParams(0, 977)), "\\M(0,0){\\C(x)\\B{\\C(y)}}");
  EXPECT_EQ(node->GenerateWolframAlpha(context, {}), " x , y ");
  EXPECT_EQ(node->GenerateMathSpeech(context, SpeechParams(0)), "table 2 by 1 row 1 column 1 x row 2 column 1 y,");
}

// ---------------------------------------------------------------- readers

namespace {

// A document whose content is the text, read by the reader of a format.
struct GridRead : KvfRead {
  GridRead(const std::string& content, const KvfReaderPolicy& policy,
           const std::string& creator = "Dezodavov Rire Edition Mac v9.77")
      : KvfRead(KvfDocument("\\B{" + content + "}", creator), policy) {}
};

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// KVF text without its attribute lists.
std::string WithoutAttributes(std::string text) {
  for (std::size_t open; (open = text.find('[')) != std::string::npos;)
    text.erase(open, text.find(']', open) - open + 1);
  return text;
}

// The cells of a matrix read with their alignments and rules:
// "a:h,v,below,right" for each cell, row by row.
std::string DescribeMatrix(CMlContext& context, const CMlMatrix& m) {
  std::string out = std::to_string(m.GetRows()) + "x" + std::to_string(m.GetColumns());
  for (int r = 0; r < m.GetRows(); ++r)
    for (int c = 0; c < m.GetColumns(); ++c) {
      const st_matrixproperty& p = *m.GetProperty(r, c);
      out += " " + WithoutBlanks(m.GetElementBox(r, c)->GenerateWolframAlpha(context, {})) + ":" +
             std::to_string(p.horizontal) + "," + std::to_string(p.vertical) + "," + (p.lineBelow ? "b" : "-") +
             (p.lineRight ? "r" : "-");
    }
  return out;
}

struct MatrixReadCase {
  const char* content;
  const char* expected;  // the matrix, or "failed: " and the error's detail
};

std::string ReadMatrixAs(const std::string& content, const KvfReaderPolicy& policy,
                         const std::string& creator = "Product Win 9.77") {
  GridRead read(content, policy, creator);
  if (!read.ok) {
    // A refused matrix appends nothing when its size or items are wrong.
    return "failed: " + read.Error().m_strDetail + (read.reader.Root() && read.First() ? " (node made)" : "");
  }
  auto* matrix = dynamic_cast<CMlMatrix*>(read.First());
  return matrix ? DescribeMatrix(read.context, *matrix) : "no matrix";
}

const MatrixReadCase kMatrixReadCases[] = {
    {"\\T(47,2,2,0,0){\\R(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\R(0,0){\\B{\\C(c)}\\B{\\C(d)}}}",
     "2x2 a:0,0,-- c:0,0,-- b:0,0,-- d:0,0,--"},
    // Rules under row 0 and right of column 0.
    {"\\T(47,2,2,0,0){\\HL(23,0,0,1)\\VL(22,0,0,1)\\R(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\R(0,0){\\B{\\C(c)}\\B{\\C(d)}}}",
     "2x2 a:0,0,br c:0,0,b- b:0,0,-r d:0,0,--"},
    // Only the first rule given for a row counts; a fifth number is ignored.
    {"\\T(47,2,2,0,0){\\HL(23,0,0,0)\\HL(23,0,1,1,9)\\R(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\R(0,0){\\B{\\C(c)}\\B{\\C(d)}}}",
     "2x2 a:0,0,b- c:0,0,-- b:0,0,-- d:0,0,--"},
    {"\\T(47,1,1,0,0){\\HL(23,0,0)\\R(0,0){\\B{\\C(a)}}}", "failed: SetMatrixLine"},
    // Windows text: the horizontal alignment first.
    {"\\T(47,1,1,0,0){\\R(1,2){\\B{\\C(a)}}}", "1x1 a:1,2,--"},
    // Extra cells and extra columns are not read.
    {"\\T(47,1,1,0,0){\\R(0,0){\\B{\\C(a)}\\B{\\C(z)}}\\R(0,0){\\B{\\C(y)}}}", "1x1 a:0,0,--"},
    // Too few cells, columns, parameters; a rule item among the columns.
    {"\\T(47,2,1,0,0){\\R(0,0){\\B{\\C(a)}}}", "failed: CMlKvfLtx::ReadMatrix (node made)"},
    {"\\T(47,1,3,0,0){\\HL(23,0,0,0)\\VL(22,0,0,0)\\R(0,0){\\B{\\C(a)}}}", "failed: CMlKvfLtx::ReadMatrix"},
    {"\\T(47,1,2,0,0){\\R(0){\\B{\\C(a)}}\\R(0,0){\\B{\\C(b)}}}", "failed: CMlKvfLtx::ReadMatrix (node made)"},
    {"\\T(47,1,2,0,0){\\R(0,0){\\B{\\C(a)}}\\HL(23,0,0,0)\\R(0,0){\\B{\\C(b)}}}",
     "failed: CMlKvfLtx::ReadMatrix (node made)"},
    {"\\T(47,1,1,0){\\R(0,0){\\B{\\C(a)}}}", "failed: CMlKvfLtx::ReadTemplate"},
    // The size is checked before anything is made: 1 to 32 rows and
    // columns, never a read past the cells or a huge allocation.
    {"\\T(47,0,1,0,0){\\R(0,0){}}", "failed: CMlKvfLtx::ReadMatrix"},
    {"\\T(47,1,0,0,0){\\R(0,0){\\B{\\C(a)}}}", "failed: CMlKvfLtx::ReadMatrix"},
    {"\\T(47,-1,1,0,0){\\R(0,0){\\B{\\C(a)}}}", "failed: CMlKvfLtx::ReadMatrix"},
    {"\\T(47,33,1,0,0){\\R(0,0){\\B{\\C(a)}}}", "failed: CMlKvfLtx::ReadMatrix"},
    {"\\T(47,1,33,0,0){\\R(0,0){\\B{\\C(a)}}}", "failed: CMlKvfLtx::ReadMatrix"},
    {"\\T(47,2000000000,2000000000,0,0){\\R(0,0){\\B{\\C(a)}}}", "failed: CMlKvfLtx::ReadMatrix"},
    // A matrix in a cell has rules of its own; the outer matrix's later
    // cells keep the outer rules.
    {"\\T(47,2,1,0,0){\\HL(23,1,0,0)\\R(0,0){\\B{\\T(47,1,1,0,0){\\R(0,0){\\B{\\C(x)}}}}\\B{\\C(b)}}}",
     "2x1 {{x}}:0,0,-- b:0,0,b-"},
};

}  // namespace

TEST(MatrixReader, BuildsTheMatrix) {
  for (const MatrixReadCase& c : kMatrixReadCases) {
    std::string expected = c.expected;
    EXPECT_EQ(ReadMatrixAs(c.content, kKvfLatexPolicy), expected) << c.content;
  }
}

TEST(MatrixReader, ColumnAlignmentOrderAndDetails) {
  // The Mac from version 510 on gives the vertical alignment first.
  EXPECT_EQ(
      ReadMatrixAs("\\T(47,1,1,0,0){\\R(1,2){\\B{\\C(a)}}}", kKvfMathMLPolicy, "Dezodavov Rire Edition Mac v5.10"),
      "1x1 a:2,1,--");
  EXPECT_EQ(
      ReadMatrixAs("\\T(47,1,1,0,0){\\R(1,2){\\B{\\C(a)}}}", kKvfMathMLPolicy, "Dezodavov Rire Edition Mac v5.09"),
      "1x1 a:1,2,--");
  EXPECT_EQ(ReadMatrixAs("\\T(47,33,1,0,0){\\R(0,0){\\B{\\C(a)}}}", kKvfMathMLPolicy), "failed: CMlKvf::ReadMatrix");
  EXPECT_EQ(ReadMatrixAs("\\T(47,1,1,0){\\R(0,0){\\B{\\C(a)}}}", kKvfMathMLPolicy),
            "failed: CMlKvf::ReadTemplate - Matrix size");
  EXPECT_EQ(ReadMatrixAs("\\T(47,1,1,0,0){\\R(0,0){\\B{\\C(a)}}}", kKvfAsciiMathPolicy), "1x1 a:0,0,--");
  EXPECT_EQ(ReadMatrixAs("\\T(47,1,1,0,0){\\R(0,0){}}", kKvfAsciiMathPolicy),
            "failed: CMlKvfAsciiMath::ReadMatrix (node made)");
}

TEST(MatrixReader, WrittenTextReadsBack) {
  for (const MatrixCase& c : kMatrixCases) {
    MatrixTree tree(c);
    if (tree.matrix->GetRows() == 0) continue;
    for (int version : {509, 977}) {
      const std::string kvf = tree.matrix->GenerateKvf(tree.context, KvfOutputParams(1, version));
      const std::string creator = "Dezodavov Rire Edition Mac v" + std::to_string(version / 100) + "." +
                                  std::to_string(version % 100 / 10) + std::to_string(version % 10);
      GridRead read(kvf, kKvfMathMLPolicy, creator);
      ASSERT_TRUE(read.ok) << kvf << read.Error().m_strDetail;
      auto* again = dynamic_cast<CMlMatrix*>(read.First());
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(WithoutAttributes(again->GenerateKvf(read.context, KvfOutputParams(1, version))), WithoutAttributes(kvf))
          << c.name;
    }
  }
}

TEST(MultiLineReader, BuildsTheStack) {
  GridRead read("\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}", kKvfMathMLPolicy);
  ASSERT_TRUE(read.ok);
  auto* node = dynamic_cast<CMlMultiLine*>(read.First());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetLineCount(), 3);
  EXPECT_FALSE(node->m_bAlign);
  EXPECT_EQ(WithoutAttributes(node->GenerateKvf(read.context, KvfOutputParams(0, 977))),
            "\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}");
  // A mark in a line, however deep in boxes, aligns the stack.
  GridRead marked("\\M(0,0){\\B{\\C(a)}\\B{\\B{\\C(b)&}}}", kKvfMathMLPolicy);
  ASSERT_TRUE(marked.ok);
  EXPECT_TRUE(static_cast<CMlTemplate*>(marked.First())->m_bAlign);
  GridRead empty("\\M(0,0){}", kKvfMathMLPolicy);
  ASSERT_TRUE(empty.ok);
  EXPECT_EQ(dynamic_cast<CMlMultiLine*>(empty.First())->GetLineCount(), 0);
  GridRead one("\\M(1){\\B{\\C(a)}}", kKvfMathMLPolicy);
  EXPECT_FALSE(one.ok);
  EXPECT_EQ(one.Error().m_strDetail, "CMlKvf::ReadMultiBox");
}

// In LaTeX, a line of an aligned stack is cut at its own marks only: a
// nested matrix or stack keeps its "&" inside its environment, an escaped
// "\&" stays, and a mark inside a fraction is no column.
TEST(MultiLineLatex, ColumnsOnlyAtTheLinesOwnMarks) {
  const std::string content =
      "\\M(0,0){\\B{\\C(x)&\\C(=)\\T(47,1,2,0,1){\\R(0,1){\\B{\\C(a)}}\\R(0,1){\\B{\\C(b)}}}}\\B{\\C(y&z)&\\C(=)\\M(1,"
      "0){\\B{\\C(p)&\\C(q)}\\B{\\C(r)}}}}";
  GridRead read(content, kKvfLatexPolicy);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.First()->GenerateLatex(read.context, LatexParams(1, 0x1)),
            "\\begin{aligned}\n{x} &=\\begin{array}{cc}{a}&{b}\\end{array}\\\\\n{y\\&z} &=\\begin{aligned}\n{p} & "
            "{q}\\\\\n{r}\n\\end{aligned}\n\\end{aligned}");
  EXPECT_EQ(read.First()->GenerateLatex(read.context, LatexParams(0, 0)),
            "\\begin{array}{ll}\n{x} &{}=\\begin{array}{cc}{a}&{b}\\end{array}\\\\\n{y\\&z} &{}="
            "\\begin{array}{cc}\n{p} & {q}\\\\\n{r}\n\\end{array}\n\\end{array}");
  if (PdflatexPath().empty()) GTEST_SKIP() << "pdflatex is not installed (scripts/install-deps installs it)";
  std::string body;
  for (int mode : {0, 1}) body += "\\[" + read.First()->GenerateLatex(read.context, LatexParams(mode, 0x1)) + "\\]\n";
  std::string log;
  EXPECT_TRUE(PdflatexCompiles("nested_stacks", "\\usepackage{amsmath}\n", body, log)) << body << log;
}

// Lines aligned at their first relation are cut before it, as the program
// aligns them: amsmath's "aligned" (the AMS and MediaWiki forms, plain
// LaTeX that loads amsmath), else an array of a right and a left column
// with an empty group before the relation. A relation after a strut is no
// anchor; a line without one starts at the relations where the
// program moves it there, and stays in the first column, a named loss,
// where the program keeps it at the left; with no relation at all the
// lines stay a centred stack. Lines with marks are cut at them.
TEST(MultiLineLatex, LinesAlignedAtTheirFirstRelation) {
  struct Case {
    const char* name;
    const char* content;
    const char* aligned;  // the body between "\begin{aligned}\n" and "\n\end{aligned}"
    const char* warning;
    bool marks = false;  // MediaWiki writes lines with marks in "align"
  };
  const Case cases[] = {
      {"at =", "\\M(3,0){\\B{\\C(a)\\S(187)\\C(b)}\\B{\\S(187)\\C(c)}}", "{a} &=b\\\\\n&=c", ""},
      {"at other relations", "\\M(3,0){\\B{\\C(x<y)\\S(187)\\C(1)}\\B{\\C(z)\\S(257)\\C(2)}}",
       "{x} &<y=1\\\\\n{z} &\\leq2", ""},
      {"not after a strut", "\\M(3,0){\\B{\\C(a)\\MS\\S(187)\\C(b)\\S(187)\\C(c)}\\B{\\C(d)\\S(187)\\C(e)}}",
       "{a=b} &=c\\\\\n{d} &=e", ""},
      {"a line moved to the relations", "\\M(4,0){\\B{\\C(a)\\S(187)\\C(b)}\\B{\\C(c)}}", "{a} &=b\\\\\n& {c}", ""},
      {"a line kept in place", "\\M(3,0){\\B{\\C(a)\\S(187)\\C(b)}\\B{\\C(c)}}", "{a} &=b\\\\\n{c}",
       "For better output : LaTeX has no line kept in place among lines aligned at =: written ending at the "
       "relations\n"},
      // Among lines with marks, a line without one is cut at its relation.
      {"lines with and without marks", "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{\\C(c)\\S(187)\\C(d)}\\B{\\C(e)}}",
       "{a} &=b\\\\\n{c} &=d\\\\\n{e}",
       "For better output : LaTeX has no line kept in place among lines aligned at =: written ending at the "
       "relations\n",
       true},
      // A relation inside a run of signs cuts the run; one after a strut is
      // no anchor, the next in its run is.
      {"inside a run", "\\M(3,0){\\B{\\C(f)\\C(\\()\\C(x)\\C(\\)=)\\C(1)}\\B{\\C(z)\\MS\\C(<=)\\C(3)}}",
       "{f(x)} &=1\\\\\n{z<} &=3", ""},
      // Decimal alignment: at the first "." (or ","); a line without one is
      // kept in place.
      {"at points", "\\M(5,0){\\B{\\C(1.5)}\\B{\\C(23.25)}}", "{1} & {.5}\\\\\n{23} & {.25}", ""},
      {"at commas", "\\M(6,0){\\B{\\C(1\\,5)}\\B{\\C(100)}}", "{1} & {,5}\\\\\n{100}",
       "For better output : LaTeX has no line kept in place among lines aligned at ,: written ending at the commas\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [mode, packages] : {std::pair{1, 0x1u}, std::pair{2, 0x3u}, std::pair{0, 0x1u}}) {
      GridRead read(c.content, kKvfLatexPolicy);
      ASSERT_TRUE(read.ok);
      const std::string environment = mode == 2 && c.marks ? "{align}" : "{aligned}";
      EXPECT_EQ(read.First()->GenerateLatex(read.context, LatexParams(mode, packages)),
                "\\begin" + environment + "\n" + c.aligned + "\n\\end" + environment)
          << mode;
      EXPECT_EQ(Warnings(read.context), c.warning) << mode;
    }
    GridRead plain(c.content, kKvfLatexPolicy);
    // Plain LaTeX's pairs of columns: each left cell takes back the gap
    // before it, and a relation starting it keeps its space by "{}".
    std::string array = c.aligned;
    for (std::size_t at = 0; (at = array.find("&", at)) != std::string::npos; ++at) {
      const bool relation = array.compare(at, 2, "& ") != 0;
      array.insert(at + 1, relation ? "\\kern-10pt{}" : "\\kern-10pt");
    }
    EXPECT_EQ(plain.First()->GenerateLatex(plain.context, LatexParams(0, 0)),
              "\\begin{array}{rl}\n" + array + "\n\\end{array}");
  }
  GridRead none("\\M(3,0){\\B{\\C(a)}\\B{\\C(b)}}", kKvfLatexPolicy);
  EXPECT_EQ(none.First()->GenerateLatex(none.context, LatexParams(1, 0x1)),
            "\\begin{gathered}\n{a}\\\\\n{b}\n\\end{gathered}");
}

// The relations a line aligns at are those the program's symbol table
// spaces as relations, symbols and one-byte characters alike.
TEST(MultiLineLatex, RelationsAreTheProgramsRelations) {
  constexpr int kRelation = 4;
  for (const SYMBOL_TABLE& record : CEqnSymbolTables::m_EqSymbolTbl)
    EXPECT_EQ(CMlEntities::IsRelationSymbol(int(record.id)), record.part == kRelation) << record.name;
  for (int c = 1; c < 256; ++c)
    EXPECT_EQ(CMlEntities::IsRelationCharacter(char(c)), CEqnSymbolTables::eqn_get_part_relation_tbl(c) == kRelation)
        << c;
}

// ---------------------------------------------------------------- fixtures

namespace {

// The fixtures with matrices and stacks: valid MathML, and LaTeX that
// typesets in the LaTeX and the AMS forms; every row of the node tables too.
const char* const kGridFixtures[] = {
    "template-47-matrix.kvf",          "equation-augmented-matrix.kvf",   "equation-determinant-3x3.kvf",
    "equation-piecewise-function.kvf", "equation-commutative-square.kvf", "stress-matrix-32x32.kvf",
    "equation-aligned-derivation.kvf", "equation-maxwell-equations.kvf",  "struts-and-marks.kvf",
};

}  // namespace

TEST(GridFixtures, MathMLIsValid) {
  for (const char* file : kGridFixtures) {
    KvfRead read(eqtest::ReadEquationFixture({.file = file}), kKvfMathMLPolicy);
    ASSERT_TRUE(read.ok) << file << " " << read.Error().m_strDetail;
    MathML m;
    EXPECT_TRUE(read.reader.Root()->GenerateMathML(read.context, m.doc, m.root, false, false, st_export_param{}))
        << file;
    std::string out;
    ASSERT_TRUE(m.doc.GetXML(0, out));
    out = MlReplaceAmpUnicode(out);
    EXPECT_NE(out.find("<mtable"), std::string::npos) << file;
    EXPECT_TRUE(XmllintAccepts(out, "math", true)) << file << "\n" << out;
  }
}

// The piecewise fixture's cells end in commas, which come back from AsciiMath.
TEST(GridFixtures, AsciiMathCellCommasComeBack) {
  std::string text, back;
  ASSERT_TRUE(ExportToAsciiMath(eqtest::ReadEquationFixture({.file = "equation-piecewise-function.kvf"}), text, {}));
  ASSERT_TRUE(ImportFromAsciiMath(text, back, KvfOutputParams(1, 977))) << text;
  EXPECT_NE(back.find("\\B{\\C(x)\\C(\\,)}"), std::string::npos) << back;
  EXPECT_NE(back.find("\\B{\\S(291)\\C(x)\\C(\\,)}"), std::string::npos) << back;
}

TEST(GridFixtures, LatexTypesets) {
  if (PdflatexPath().empty()) GTEST_SKIP() << "pdflatex is not installed (scripts/install-deps installs it)";
  std::string body;
  for (const char* file : kGridFixtures) {
    for (int mode : {0, 1}) {
      KvfRead read(eqtest::ReadEquationFixture({.file = file}), kKvfLatexPolicy);
      ASSERT_TRUE(read.ok) << file;
      const std::string latex = read.reader.Root()->GenerateLatex(read.context, LatexParams(mode, 0x403));
      EXPECT_EQ(read.Error().m_iCode, 0) << file;
      EXPECT_NE(latex.find("\\begin{"), std::string::npos) << file;
      body += "% " + std::string(file) + "\n\\[" + latex + "\\]\n";
    }
  }
  for (const MatrixCase& c : kMatrixCases) {
    MatrixTree tree(c);
    body +=
        "% " + std::string(c.name) + "\n\\[" + tree.matrix->GenerateLatex(tree.context, LatexParams(1, 0x3)) + "\\]\n";
  }
  for (const MultiLineCase& c : kMultiLineCases) {
    MultiLineTree tree(c.horizontal, c.vertical, c.lines);
    for (int mode : {0, 1})
      body += "% " + std::string(c.name) + "\n\\[" + tree.node->GenerateLatex(tree.context, LatexParams(mode, 0x3)) +
              "\\]\n";
  }
  std::string log;
  const bool typeset = PdflatexCompiles(
      "grids", "\\usepackage{amsmath}\n\\usepackage{amssymb}\n\\usepackage{color}\n\\usepackage{textcomp}\n", body,
      log);
  const std::size_t error = log.find("\n!");
  EXPECT_TRUE(typeset) << body << "\n" << log.substr(error == std::string::npos ? 0 : error, 2000);
}

