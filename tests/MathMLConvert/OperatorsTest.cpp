// Integrals and big operators in every output format, read from KVF text as
// the program writes it and written through each export: every sign kind
// with limits beside, under and over it, and none; the LaTeX signs by the
// packages at hand; the content form of sums and products; the readers.
#include "MathMLConvert/elements/MlIntegral.h"
#include "MathMLConvert/elements/MlSum.h"
#include "tests/MathMLConvert/ConversionTable.h"
#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/MathMLImportSupport.h"

namespace operators {

using namespace conversiontable;

// Every sign without limits, then the limits of each template.
const Case kIntegralCases[] = {
    {"\\T(30){\\B{\\C(f)}\\I(0,1)}",
     {"<mrow><mo>&#x222b;</mo><mi mathvariant=\"italic\">f</mi></mrow>", "\\int{f}", "\\int{f}", "int f ", "int f ",
      "integral f", "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\I(0,1)}}", ""}},
    {"\\T(30){\\B{\\C(f)}\\I(0,2)}",
     {"<mrow><mo>&#x222c;</mo><mi mathvariant=\"italic\">f</mi></mrow>", "\\int\\!\\!\\!\\int{f}", "\\iint{f}", "\u222C f ",
      "int int f ", "double integral f", "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\I(0,2)}}",
      "For better output : integral  Please use AMS-Latex,mathabxm,txfonts,pxfonts,wasysym,MnSymbol.\n"}},
    {"\\T(30){\\B{\\C(f)}\\I(0,3)}",
     {"<mrow><mo>&#x222d;</mo><mi mathvariant=\"italic\">f</mi></mrow>", "\\int\\!\\!\\!\\int\\!\\!\\!\\int{f}",
      "\\iiint{f}", "\u222D f ", "", "triple integral f", "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\I(0,3)}}",
      "For better output : integral  Please use AMS-Latex,mathabxm,txfonts,pxfonts,wasysym,MnSymbol.\n"
      "The Equation was not converted : integral\n"}},
    {"\\T(30){\\B{\\C(f)}\\I(1,1)}",
     {"<mrow><mo>&#x222e;</mo><mi mathvariant=\"italic\">f</mi></mrow>", "\\oint{f}", "\\oint{f}", "oint f ",
      "\\[ContourIntegral] f ", "contour integral f", "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\I(1,1)}}", ""}},
    {"\\T(30){\\B{\\C(f)}\\I(1,2)}",
     {"<mrow><mo>&#x222f;</mo><mi mathvariant=\"italic\">f</mi></mrow>",
      "\\int\\!\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\circ\\,{f}",
      "\\int\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\;\\;\\bigcirc{f}", "\u222F f ",
      "\\[DoubleContourIntegral] f ", "double contour integral f", "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\I(1,2)}}",
      "For better output : contour integral  Please use mathabxm,txfonts,pxfonts,wasysym,MnSymbol,mathdesign.\n"}},
    {"\\T(30){\\B{\\C(f)}\\I(1,3)}",
     {"<mrow><mo>&#x2230;</mo><mi mathvariant=\"italic\">f</mi></mrow>",
      "\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\circ\\,{f}",
      "\\int\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\;\\;\\bigcirc{f}", "\u2230 f ", "",
      "triple contour integral f", "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\I(1,3)}}",
      "For better output : contour integral  Please use txfonts,pxfonts,mathdesign.\n"
      "The Equation was not converted : contour integral\n"}},
    {"\\T(30){\\B{\\C(f)}\\I(0,4)}",
     {"<mrow><mo>?</mo><mi mathvariant=\"italic\">f</mi></mrow>", "", "", "", "", "",
      "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\I(0,4)}}",
      "The Equation was not converted : integral\nThe Equation was not converted : integral\nThe Equation was not "
      "converted : integral\nThe Equation was not converted : integral\nThe Equation was not converted : integral\n"}},
    {"\\T(30){\\B{\\C(f)}\\I(2,1)}",
     {"<mrow><mo>&#x2232;</mo><mi mathvariant=\"italic\">f</mi></mrow>", "",
      "\\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowright{f}", "\u2232 f ", "\\[ClockwiseContourIntegral] f ", "",
      "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\I(2,1)}}",
      "The Equation was not converted : right arrow integral  Please use txfonts,pxfonts,MnSymbol,mathdesign.\n"
      "For better output : AsciiMath has no contour integral with an arrow: written as \u2232\n"
      "The Equation was not converted : right arrow integral\n"}},
    {"\\T(30){\\B{\\C(f)}\\I(3,1)}",
     {"<mrow><mo>&#x2233;</mo><mi mathvariant=\"italic\">f</mi></mrow>", "",
      "\\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowleft{f}", "\u2233 f ", "\\[CounterClockwiseContourIntegral] f ", "",
      "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\I(3,1)}}",
      "The Equation was not converted : left arrow integral  Please use txfonts,pxfonts,MnSymbol,mathdesign.\n"
      "For better output : AsciiMath has no contour integral with an arrow: written as \u2233\n"
      "The Equation was not converted : left arrow integral\n"}},
    {"\\T(30){\\B{\\C(f)}\\V(43,1)}",
     {"<mrow><mo>&#x2232;</mo><mi mathvariant=\"italic\">f</mi></mrow>", "",
      "\\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowright{f}", "\u2232 f ", "", "", "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\V(43,1)}}",
      "The Equation was not converted : right arrow integral  Please use txfonts,pxfonts,MnSymbol,mathdesign.\nThe Equation was not converted : right arrow integral\nThe Equation was not converted : right arrow integral\n"}},
    {"\\T(30){\\B{\\C(f)}\\V(44,1)}",
     {"<mrow><mo>&#x2233;</mo><mi mathvariant=\"italic\">f</mi></mrow>", "",
      "\\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowleft{f}", "\u2233 f ", "", "", "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\V(44,1)}}",
      "The Equation was not converted : left arrow integral  Please use txfonts,pxfonts,MnSymbol,mathdesign.\nThe Equation was not converted : left arrow integral\nThe Equation was not converted : left arrow integral\n"}},
    {"\\T(30){\\B{\\C(f)}\\V(1,1)}",
     {"<mrow><mo>&#x222b;</mo><mi mathvariant=\"italic\">f</mi></mrow>", "\\int{f}", "\\int{f}", "int f ", "int f ",
      "integral f", "\\B{\\T(30){\\B{\\C[,,,,,,,4,0,](f)}\\V(1,1)}}", "For better output : MathML has no integral sign of variable height: written as an integral sign\nFor better output : LaTeX has no integral sign of variable height: written as \\int\nFor better output : AsciiMath has no integral sign of variable height: written as int\n"}},
    {"\\T(30){\\B{\\C(2x)}\\I(0,1)}",
     {"<mrow><mo>&#x222b;</mo><mrow><mn>2</mn><mi mathvariant=\"italic\">x</mi></mrow></mrow>", "\\int{2x}",
      "\\int{2x}", "int{:2 x:}", "int 2 x ", "integral 2 x",
      "\\B{\\T(30){\\B{\\C[,,,,,,,0,,](2)\\C[,,,,,,,4,0,](x)}\\I(0,1)}}", ""}},
    {"\\T(31){\\B{\\C(f)}\\B{\\C(D)}\\I(0,1)}",
     {"<mrow><msub><mo>&#x222b;</mo><mi mathvariant=\"italic\">D</mi></msub><mi mathvariant=\"italic\">f</mi></mrow>",
      "\\mathop{\\int}\\nolimits_{D}{f}", "\\mathop{\\int}\\nolimits_{D}{f}", "int_( D ) f ", "",
      "integral sub capital d end sub f", "\\B{\\T(31){\\B{\\C[,,,,,,,4,0,](f)}\\B{\\C[,,,,,,50,4,0,](D)}\\I(0,1)}}",
      "The Equation was not converted : integral over a domain\n"}},
    {"\\T(32){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,1)}",
     {"<mrow><msubsup><mo>&#x222b;</mo><mi mathvariant=\"italic\">a</mi><mi mathvariant=\"italic\">b</mi></msubsup><mi "
      "mathvariant=\"italic\">f</mi></mrow>",
      "\\mathop{\\int}\\nolimits_{a}\\nolimits^{b}{f}", "\\mathop{\\int}\\nolimits_{a}\\nolimits^{b}{f}",
      "int_( a )^( b ) f ", "int f from a to b", "integral sub a super b end subsuper f",
      "\\B{\\T(32){\\B{\\C[,,,,,,,4,0,](f)}\\B{\\C[,,,,,,50,4,0,](a)}\\B{\\C[,,,,,,50,4,0,](b)}\\I(0,1)}}", ""}},
    {"\\T(33){\\B{\\C(f)}\\B{\\C(S)}\\I(1,2)}",
     {"<mrow><munder><mo>&#x222f;</mo><mi mathvariant=\"italic\">S</mi></munder><mi "
      "mathvariant=\"italic\">f</mi></mrow>",
      "\\mathop{\\int\\!\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\circ\\,}\\limits_{S}{f}",
      "\\underset{S}{\\int\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\;\\;\\bigcirc}{f}", "\u222F_( S ) f ", "",
      "double contour integral under capital s end under f",
      "\\B{\\T(33){\\B{\\C[,,,,,,,4,0,](f)}\\B{\\C[,,,,,,50,4,0,](S)}\\I(1,2)}}",
      "For better output : contour integral  Please use mathabxm,txfonts,pxfonts,wasysym,MnSymbol,mathdesign.\n"
      "For better output : AsciiMath has no integral with limits under and over: written as limits beside\n"
      "The Equation was not converted : integral over a domain\n"}},
    {"\\T(34){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}",
     {"<mrow><munderover><mo>&#x222b;</mo><mn>0</mn><mn>1</mn></munderover><mi mathvariant=\"italic\">f</mi></mrow>",
      "\\mathop{\\int}\\limits_{0}\\limits^{1}{f}", "\\underset{0}{\\overset{1}{\\int}}{f}", "int_0^1 f ",
      "int f from 0 to 1", "integral under 0 over 1 end underover f",
      "\\B{\\T(34){\\B{\\C[,,,,,,,4,0,](f)}\\B{\\C[,,,,,,50,0,,](0)}\\B{\\C[,,,,,,50,0,,](1)}\\I(0,1)}}", "For better output : AsciiMath has no integral with limits under and over: written as limits beside\n"}},
    {"\\T(32){\\B{\\C(f)}\\B{}\\B{}\\I(0,1)}",
     {"<mrow><msubsup><mo>&#x222b;</mo><mspace/><mspace/></msubsup><mi mathvariant=\"italic\">f</mi></mrow>",
      "\\mathop{\\int}\\nolimits_{}\\nolimits^{}{f}", "\\mathop{\\int}\\nolimits_{}\\nolimits^{}{f}", "int_^ f ",
      "int f from to ", "integral sub  super  end subsuper f",
      "\\B{\\T(32){\\B{\\C[,,,,,,,4,0,](f)}\\B{}\\B{}\\I(0,1)}}", ""}},
};

// Every operator, every template.
const Case kSumCases[] = {
    {"\\T(35){\\B{\\C(2)}\\L(450,1)}",
     {"<mrow><mo>&#x2211;</mo><mn>2</mn></mrow>", "\\sum{2}", "\\sum{2}", "sum2", "sum 2", "sum 2",
      "\\B{\\T(35){\\B{\\C[,,,,,,,0,,](2)}\\L(450,1)}}", ""}},
    {"\\T(36){\\B{\\C(a)}\\B{\\C(i)}\\L(389,1)}",
     {"<mrow><msub><mo>&#x220f;</mo><mi mathvariant=\"italic\">i</mi></msub><mi mathvariant=\"italic\">a</mi></mrow>",
      "\\mathop{\\prod}\\nolimits_{i}{a}", "\\mathop{\\prod}\\nolimits_{i}{a}", "prod_( i ) a ",
      "prod a from i to \\[Infinity]", "product sub i end sub a",
      "\\B{\\T(36){\\B{\\C[,,,,,,,4,0,](a)}\\B{\\C[,,,,,,50,4,0,](i)}\\L(389,1)}}", "For better output : AsciiMath has no large operator with limits beside: written as limits under and over\n"}},
    {"\\T(37){\\B{\\C(a)}\\B{\\C(i=1)}\\B{\\C(n+1)}\\L(450,1)}",
     {"<mrow><msubsup><mo>&#x2211;</mo><mrow><mi mathvariant=\"italic\">i</mi><mo>=</mo><mn>1</mn></mrow><mrow><mi mathvariant=\"italic\">n</mi><mo>+</mo><mn>1</mn></mrow></msubsup><mi mathvariant=\"italic\">a</mi></mrow>",
      "\\mathop{\\sum}\\nolimits_{i=1}\\nolimits^{n+1}{a}", "\\mathop{\\sum}\\nolimits_{i=1}\\nolimits^{n+1}{a}",
      "sum_( i =1)^( n +1) a ", "sum a from i =1 to ( n +1)", "sum sub i = 1 super n + 1 end subsuper a",
      "\\B{\\T(37){\\B{\\C[,,,,,,,4,0,](a)}\\B{\\C[,,,,,,50,4,0,](i)\\C[,,,,,,50,0,,](=)\\C[,,,,,,50,0,,](1)}\\B{\\C[,,"
      ",,,,50,4,0,](n)\\C[,,,,,,50,0,,](+)\\C[,,,,,,50,0,,](1)}\\L(450,1)}}",
      "For better output : AsciiMath has no large operator with limits beside: written as limits under and over\n"}},
    {"\\T(38){\\B{\\C(A)}\\B{\\C(i)}\\L(86,1)}",
     {"<mrow><munder><mo>&#x22c3;</mo><mi mathvariant=\"italic\">i</mi></munder><mi "
      "mathvariant=\"italic\">A</mi></mrow>",
      "\\mathop{\\bigcup}\\limits_{i}{A}", "\\underset{i}{\\bigcup}{A}", "bigcup_( i ) A ",
      "union A from i to \\[Infinity]", "union under i end under capital a",
      "\\B{\\T(38){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](i)}\\L(86,1)}}", ""}},
    {"\\T(39){\\B{\\C(A)}\\B{\\C(i=1)}\\B{\\C(n+1)}\\L(84,1)}",
     {"<mrow><munderover><mo>&#x22c2;</mo><mrow><mi mathvariant=\"italic\">i</mi><mo>=</mo><mn>1</mn></mrow><mrow><mi mathvariant=\"italic\">n</mi><mo>+</mo><mn>1</mn></mrow></munderover><mi mathvariant=\"italic\">A</mi></mrow>",
      "\\mathop{\\bigcap}\\limits_{i=1}\\limits^{n+1}{A}", "\\underset{i=1}{\\overset{n+1}{\\bigcap}}{A}",
      "bigcap_( i =1)^( n +1) A ", "intersect A from i =1 to n +1",
      "intersection under i = 1 over n + 1 end underover capital a",
      "\\B{\\T(39){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](i)\\C[,,,,,,50,0,,](=)\\C[,,,,,,50,0,,](1)}\\B{\\C[,,"
      ",,,,50,4,0,](n)\\C[,,,,,,50,0,,](+)\\C[,,,,,,50,0,,](1)}\\L(84,1)}}",
      ""}},
    {"\\T(35){\\B{\\C(A)}\\L(145,1)}",
     {"<mrow><mo>&#x2210;</mo><mi mathvariant=\"italic\">A</mi></mrow>", "\\coprod{A}", "\\coprod{A}", "\u2210 A ", "",
      "coproduct capital a", "\\B{\\T(35){\\B{\\C[,,,,,,,4,0,](A)}\\L(145,1)}}",
      "The Equation was not converted : co-product\n"}},
    {"\\T(37){\\B{\\C(A)}\\B{\\C(i)}\\B{\\C(n)}\\L(88,1)}",
     {"<mrow><msubsup><mo>&#x2a01;</mo><mi mathvariant=\"italic\">i</mi><mi mathvariant=\"italic\">n</mi></msubsup><mi "
      "mathvariant=\"italic\">A</mi></mrow>",
      "\\mathop{\\bigoplus}\\nolimits_{i}\\nolimits^{n}{A}", "\\mathop{\\bigoplus}\\nolimits_{i}\\nolimits^{n}{A}", "\u2A01_( i )^( n ) A ",
      "", "", "\\B{\\T(37){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](i)}\\B{\\C[,,,,,,50,4,0,](n)}\\L(88,1)}}",
      "For better output : AsciiMath has no large operator with limits beside: written as limits under and over\n"
      "The Equation was not converted : big operator\n"
      "The Equation was not converted : big operator\n"}},
    {"\\T(39){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)}\\L(96,1)}",
     {"<mrow><munderover><mo>&#x22c0;</mo><mi mathvariant=\"italic\">i</mi><mi "
      "mathvariant=\"italic\">n</mi></munderover><mi mathvariant=\"italic\">x</mi></mrow>",
      "\\mathop{\\bigwedge}\\limits_{i}\\limits^{n}{x}", "\\underset{i}{\\overset{n}{\\bigwedge}}{x}", "bigwedge_( i )^( n ) x ", "", "",
      "\\B{\\T(39){\\B{\\C[,,,,,,,4,0,](x)}\\B{\\C[,,,,,,50,4,0,](i)}\\B{\\C[,,,,,,50,4,0,](n)}\\L(96,1)}}",
      "The Equation was not converted : big operator\n"
      "The Equation was not converted : big operator\n"}},
};

// Templates 30 to 34 differ in their limits: 30 has none, 31 and 33 carry one box below, 32 and 34
// a lower and an upper box. 31 and 32 set them beside the sign (msub, msubsup), 33 and 34 under
// and over it (munder, munderover). A new row must give the template as many boxes as it takes,
// with the sign after the last of them.
TEST(IntegralNode, EveryFormat) {
  // One string goes through both calls: the table check takes it first and the typesetting check
  // reads it afterwards, so the two calls cannot change places.
  std::string body;
  ExpectTable(kIntegralCases, body);
  ExpectTypesets("integrals", body);
}

// The sum templates follow the same plan as the integrals: 35 has no limits, 36 and 38 a lower
// one, 37 and 39 both. 36 and 37 set them beside the operator, 38 and 39 under and over it. The
// first number of \L picks the operator, as 450 the sum and 389 the product.
TEST(SumNode, EveryFormat) {
  // A string of its own, so that what is typeset under the name "operators" holds nothing of the
  // integrals' table.
  std::string body;
  ExpectTable(kSumCases, body);
  ExpectTypesets("operators", body);
}

// The limits are written before the operand but report after it, as the
// model orders them: the operand's lost co-product first, then the big
// operator in the sum's lower limit.
TEST(SumNode, PartsReportInTheModelsOrder) {
  // Three operators in one tree. The outer sum (template 37) takes its boxes as operand, lower
  // limit, upper limit: the operand is a co-product (35, symbol 145), the lower limit a big
  // operator with a limit of its own (36, symbol 88), the upper limit a plain n.
  const std::string kvf = KvfDocument(
      "\\B{\\T(37){\\B{\\T(35){\\B{\\C(A)}\\L(145,1)}}\\B{\\T(36){\\B{\\C(x)}\\B{\\C(i)}\\L(88,1)}}"
      "\\B{\\C(n)}\\L(450,1)}}");
  // The three exports share this string. Each comparison is against the whole text, so an export
  // that appended to what the last one left would fail here.
  std::string out;
  // In AsciiMath nothing is lost: both inner operators are written as their characters, the limit
  // in round brackets and the operand between {: and :}.
  ASSERT_TRUE(exporttest::ToAsciiMath(kvf, out));
  EXPECT_EQ(out, "`sum_(\u2A01_( i ) x )^( n ){:\u2210 A:}`");
  // The same line is expected twice because two nodes have limits beside the sign, the outer sum
  // (37) and the operator in its lower limit (36). The co-product (35) has no limits and adds no
  // line. The two lines are alike, so this comparison fixes their number but cannot show their
  // order; the WolframAlpha one below does that.
  EXPECT_EQ(MlLastReport().warnings.OutputToString(),
            "For better output : AsciiMath has no large operator with limits beside: written as limits under and over\n"
            "For better output : AsciiMath has no large operator with limits beside: written as limits under and over\n");
  // LaTeX serves here to show the order of writing: lower limit, upper limit, then the operand,
  // although the operand is the first box of the model. Only the text is compared, with the
  // newline the export ends with.
  ASSERT_TRUE(exporttest::ToLatex<4>(kvf, out));
  EXPECT_EQ(out, "\\mathop{\\sum}\\nolimits_{\\mathop{\\bigoplus}\\nolimits_{i}{x}}\\nolimits^{n}{\\coprod{A}}\n");
  // The conversion still counts as done when parts of it cannot be written: the call has to return
  // true, and the loss shows in the report alone.
  ASSERT_TRUE(exporttest::ToWolframAlpha(kvf, out));
  // Here the lines differ, so their order is tested: a report made in the order of writing would
  // name the big operator of the limit first. None of the AsciiMath lines may be left in it
  // either, so the report has to belong to the last conversion only and must be read before
  // another one starts.
  EXPECT_EQ(MlLastReport().warnings.OutputToString(),
            "The Equation was not converted : co-product\nThe Equation was not converted : big operator\n");
}

// ---------------------------------------------------------------- LaTeX signs

// A sign by the packages at hand; one LaTeX cannot write with them is
// reported with the packages that would.
TEST(IntegralNode, LatexSignByPackages) {
  // The same sign stands in several rows with different packages, and that pairing is the point.
  // \I(1,2) becomes \oiint with 0x8, but with 0x1 two \int drawn together with a circle, and a
  // warning. \I(2,1) becomes \ointclockwise with 0x100 and \lcircleleftint with 0x80.
  const struct {
    const char* sign;
    // A bit mask of the packages the LaTeX may use; each row sets a single bit, so it shows what
    // that one package setting is enough for.
    uint32_t packages;
    // The whole output but its newline, the warning comment included. A sign that is only
    // approximated keeps its operand, with the comment behind it on the same line; a sign that
    // cannot be written takes the operand with it, and only the comment remains.
    const char* latex;
    // The report's wording of the same warning. It is not the comment's text letter for letter:
    // the comment has "output:contour integral" where the report has "output : contour integral"
    // and a line end, so both have to be changed together.
    const char* warnings;
  } cases[] = {
      {"\\I(0,2)", 0x1, "\\iint{f}", ""},
      {"\\I(0,3)", 0x40, "\\iiint{f}", ""},
      {"\\I(1,2)", 0x8, "\\oiint{f}", ""},
      {"\\I(1,2)", 0x1,
       "\\int\\!\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!\\hbox{\\LARGE $\\circ$}\\,{f}%For better "
       "output:contour integral  Please use mathabxm,txfonts,pxfonts,wasysym,MnSymbol,mathdesign.",
       "For better output : contour integral  Please use mathabxm,txfonts,pxfonts,wasysym,MnSymbol,mathdesign.\n"},
      {"\\I(1,3)", 0x10, "\\oiiint{f}", ""},
      {"\\I(2,1)", 0x100, "\\ointclockwise{f}", ""},
      {"\\I(2,1)", 0x80, "\\lcircleleftint{f}", ""},
      {"\\V(44,1)", 0x80, "\\rcirclerightint{f}", ""},
      {"\\I(3,2)", 0x80, "\\rcirclerightint{f}",
       "For better output : LaTeX has no contour integral with an arrow of 2 signs: written as \\rcirclerightint\n"},
      {"\\I(3,1)", 0x1,
       "%The Equation was not converted:left arrow integral  Please use txfonts,pxfonts,MnSymbol,mathdesign.",
       "The Equation was not converted : left arrow integral  Please use txfonts,pxfonts,MnSymbol,mathdesign.\n"},
  };
  // Rows are independent of each other, but a failed ASSERT ends the whole test and leaves the
  // rows after it unchecked, while a failed EXPECT goes on to the next row.
  for (const auto& c : cases) {
    // Built anew for each row, so the package mask of one row cannot reach the next.
    st_export_param_ltx params = LatexExportParams(4, 0, 0, c.packages);
    // Asks for the warnings as % comments in the LaTeX itself. Without it the expected texts that
    // carry a comment would not match.
    params.nWarningComment = 1;
    std::string out;
    // True is expected for each row, even the one whose sign is lost: a sign LaTeX cannot write is
    // a matter for the report and does not fail the export.
    ASSERT_TRUE(
        ExportToLatex(KvfDocument("\\B{\\T(30){\\B{\\C(f)}" + std::string(c.sign) + "}}"), out, params, "", "", ""));
    // The mask is printed in decimal when a row fails, so 0x40 appears as 64 and 0x100 as 256.
    EXPECT_EQ(WithoutNewline(out), c.latex) << c.sign << " " << c.packages;
    // Read straight after the row's export, before the next one replaces it, and compared whole,
    // so an additional warning fails the row as much as a missing one.
    EXPECT_EQ(Warnings(), c.warnings) << c.sign << " " << c.packages;
  }
}

// A sign that is no integral, an operator the symbol table lacks: the
// engine's errors.
TEST(IntegralNode, SignsThatAreNoIntegral) {
  const std::string integral = KvfDocument("\\B{\\T(30){\\B{\\C(f)}\\I(5,1)}}");
  std::string out;
  // The error is set by the failing export, so each block of checks has to follow its own call
  // directly.
  EXPECT_FALSE(ExportToMathML(integral, out, MathMLParams(0), "", "", ""));
  EXPECT_EQ(EngineError().m_iCode, 5);
  EXPECT_EQ(EngineError().m_strDetail, "CMlIntegral::GenerateMathML");
  // The return value is left unchecked here; the error decides. Its code is 12 where the MathML
  // export gave 5, so a leftover of the first error would not pass.
  ExportToWolframAlpha(integral, out, {0, 0});
  EXPECT_EQ(EngineError().m_iCode, 12);
  EXPECT_EQ(EngineError().m_strDetail, "CMlIntegral::GenerateLatex");
  // Symbol 5000 in a sum reaches the other class: the detail must now name CMlSum, which no error
  // left over from the integral could do.
  EXPECT_FALSE(ExportToMathML(KvfDocument("\\B{\\T(35){\\B{\\C(f)}\\L(5000,1)}}"), out, MathMLParams(0), "", "", ""));
  EXPECT_EQ(EngineError().m_strDetail, "CMlSum::GenerateMathML");
}

// ---------------------------------------------------------------- content markup

// Sums and products have content elements; a lower limit "i = 1" names the
// bound variable, and each limit is one expression.
TEST(SumNode, ContentMarkup) {
  // The rows cover each way a lower limit can be read. "k = 1" splits at the equals sign (\S(187))
  // into bvar k and lowlimit 1. "k = n+1" splits too, but what remains is a run and goes into
  // semantics. "S+T" has no equals sign, so no bvar is written and the whole box becomes the
  // lowlimit. The last row's operator, symbol 88, has no content element and stays presentation
  // markup.
  const struct {
    const char* content;
    // A fragment of the output and not the whole: it is searched for inside the math element.
    const char* mathml;
  } cases[] = {
      {"\\T(39){\\B{\\C(a)}\\B{\\C(k)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}",
       "<apply><sum/><bvar><ci><mi>k</mi></ci></bvar><lowlimit><cn><mn>1</mn></cn></lowlimit><uplimit><ci><mi>n</mi>"
       "</ci></uplimit><ci><mi>a</mi></ci></apply>"},
      {"\\T(36){\\B{\\C(a)}\\B{\\C(k)\\S(187)\\C(n)\\C(+1)}\\L(389,1)}",
       "<apply><product/><bvar><ci><mi>k</mi></ci></bvar><lowlimit><semantics><apply/><annotation-xml encoding="
       "\"MathML-Presentation\"><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow></annotation-xml></semantics></lowlimit>"
       "<ci><mi>a</mi></ci></apply>"},
      {"\\T(38){\\B{\\C(a)}\\B{\\C(S)\\C(+T)}\\L(450,1)}",
       "<apply><sum/><lowlimit><semantics><apply/><annotation-xml encoding=\"MathML-Presentation\"><mrow><mi>S</mi>"
       "<mo>+</mo><mi>T</mi></mrow></annotation-xml></semantics></lowlimit><ci><mi>a</mi></ci></apply>"},
      {"\\T(35){\\B{\\C(A)}\\L(88,1)}", "<mrow><mo>&#x2a01;</mo><mi>A</mi></mrow>"},
  };
  // Content markup is off in the tables' presentation rows, so it is switched on here for all the
  // rows at once; the parameters do not change between rows.
  st_export_param params = MathMLParams(0);
  params.nContentMarkup = 1;
  // The expected fragments have bare mi elements, without the mathvariant="italic" that the tables
  // above show, and depend on this setting.
  params.nMinimizeAttr = 1;
  for (const auto& c : cases) {
    std::string out;
    // The row is the only item of the outermost box, so its apply is not itself part of a run.
    ASSERT_TRUE(ExportToMathML(KvfDocument("\\B{" + std::string(c.content) + "}"), out, params, "", "", ""));
    EXPECT_NE(out.find(c.mathml), std::string::npos) << out;
    // The search above sees only the fragment; this checks that the document around it is valid as
    // well.
    EXPECT_TRUE(MathMLValid(out)) << out;
  }
}

// A run of items has no content form: an apply begins with its operator,
// so a run written as one read back as its first item applied to the rest
// (the square root of x+1 as x(+,1)). It stands as presentation markup in
// semantics, and the import reads the run back whole.
TEST(ContentMarkup, RunsStandAsPresentationInSemantics) {
  using mathmltest::T;
  using mathmltest::V;
  // The semantics element needs an expression as its first child, with annotations after it. The
  // empty apply fills that place, and the mrow in the annotation holds the run's items.
  const std::string run = "<semantics><apply/><annotation-xml encoding=\"MathML-Presentation\"><mrow>";
  const std::string end = "</mrow></annotation-xml></semantics>";
  // The sum sign as the import is expected to write it. It equals the sign in the rows' own
  // content, so the operator has to survive the way out and back unchanged.
  const std::string sum = "\\L(450,1)";
  // Each row puts a run of the form "letter + something" in a different place: under a root, as a
  // root's index, as a sum's operand, and behind the variable of a lower limit. The plus is
  // \S(378) in the content, &#x2b; in the MathML and \S(378) again after the import.
  const struct {
    const char* what;
    const char* content;
    // A std::string, as is the next field, because the rows join it from the pieces above while
    // the table is built.
    std::string mathml;
    // Compared whole, so it has to follow the importer's own spelling, such as the space in "(11,
    // 0)" for the roots and none in "(35,0)" for the sums.
    std::string read;  // the import's KVF content
  } cases[] = {
      {"radicand", "\\T(11,0){\\B{\\C(x)\\S(378)\\C(1)}\\V(0)}",
       "<apply><root/>" + run + "<mi>x</mi><mo>&#x2b;</mo><mn>1</mn>" + end + "</apply>",
       "\\B{" + T + "(11, 0){\\B{\\C(x)\\S(378)\\C(1)}" + V + "(0)}}"},
      {"index", "\\T(12,0){\\B{\\C(x)}\\B{\\C(n)\\S(378)\\C(1)}\\V(0)}",
       "<apply><root/><degree>" + run + "<mi>n</mi><mo>&#x2b;</mo><mn>1</mn>" + end + "</degree><ci><mi>x</mi></ci></apply>",
       "\\B{" + T + "(12, 0){\\B{\\C(x)}\\B{\\C(n)\\S(378)\\C(1)}" + V + "(0)}}"},
      {"operand", "\\T(35){\\B{\\C(a)\\S(378)\\C(b)}\\L(450,1)}",
       "<apply><sum/>" + run + "<mi>a</mi><mo>&#x2b;</mo><mi>b</mi>" + end + "</apply>",
       "\\B{" + T + "(35,0){\\B{\\C(a)\\S(378)\\C(b)}" + sum + "}}"},
      // The content sum reader puts a lower limit beside the sign.
      {"lower limit after its variable", "\\T(38){\\B{\\C(a)}\\B{\\C(k)\\S(187)\\C(n)\\S(378)\\C(1)}\\L(450,1)}",
       "<lowlimit>" + run + "<mi>n</mi><mo>&#x2b;</mo><mn>1</mn>" + end + "</lowlimit>",
       "\\B{" + T + "(36,0){\\B{\\C(a)}\\B{\\C(k)\\S(187)\\C(n)\\S(378)\\C(1)}" + sum + "}}"},
  };
  st_export_param params = MathMLParams(0);
  params.nContentMarkup = 1;
  params.nMinimizeAttr = 1;
  for (const auto& c : cases) {
    // Names the row in the message of each check below, the ASSERT included, since several of them
    // print only the output.
    SCOPED_TRACE(c.what);
    std::string out;
    ASSERT_TRUE(ExportToMathML(KvfDocument("\\B{" + std::string(c.content) + "}"), out, params, "", "", ""));
    EXPECT_NE(out.find(c.mathml), std::string::npos) << out;
    // An apply that opens with an identifier would apply that identifier to the rest. Each run
    // here begins with a letter, so a run written straight into an apply would show up as exactly
    // this text.
    EXPECT_EQ(out.find("<apply><ci>"), std::string::npos) << out;
    EXPECT_TRUE(MathMLValid(out)) << out;
    // The round trip is the real proof: the first radicand must return as the three items x, plus
    // and 1 in one box, not as x applied to the others.
    EXPECT_EQ(mathmltest::Import(out).content, c.read) << out;
  }
}

// ---------------------------------------------------------------- readers

std::string OperatorName(const CMlBase& node) {
  if (auto* i = dynamic_cast<const CMlIntegral*>(&node))
    return "int" + std::to_string(i->GetTemplateNumber()) + (i->SignIsObject() ? "I" : "V") +
           std::to_string(i->GetFirstSignNumber()) + "," + std::to_string(i->GetSecondSignNumber());
  // For a sum only the symbol follows the template: \T(39,0) with \L(4,0) becomes "sum39/4". The
  // second number of \L does not appear, so these rows cannot show a change in how it is read.
  if (auto* s = dynamic_cast<const CMlSum*>(&node))
    return "sum" + std::to_string(s->GetTemplateNumber()) + "/" + std::to_string(s->GetSymbol());
  return "";
}

// The boxes in the order integrand (operand), upper limit, lower limit.
TEST(OperatorReaders, BuildTheNodes) {
  // KVF gives the boxes as operand, lower, upper, but the nodes keep operand, upper, lower: from
  // f, a, b the reader has to make {{f}} {{b}} {{a}}. Limits the template does not have come out
  // as empty boxes. The failing rows break one rule each: a box too few for the template, a sign
  // with one number, a sign without numbers, or a box where the sign belongs.
  const struct {
    const char* content;
    // The result under the MathML reading policy: the node's name with its boxes, or "failed:" and
    // the method that gave up.
    const char* mathml;
    // The result under the LaTeX policy. Where reading succeeds it equals the MathML one; where it
    // fails only the class differs, CMlKvfLtx in place of CMlKvf.
    const char* text;
  } cases[] = {
      {"\\T(30){\\B{\\C(f)}\\I(0,1)}", "int30I0,1{{{f}} {} {}}", "int30I0,1{{{f}} {} {}}"},
      {"\\T(32){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\V(43,0)}", "int32V43,0{{{f}} {{b}} {{a}}}",
       "int32V43,0{{{f}} {{b}} {{a}}}"},
      {"\\T(31){\\B{\\C(f)}\\I(0,1)}", "failed: CMlKvf::ReadIntegral", "failed: CMlKvfLtx::ReadIntegral"},
      {"\\T(30){\\B{\\C(f)}\\I(0)}", "failed: CMlKvf::ReadIntegral", "failed: CMlKvfLtx::ReadIntegral"},
      {"\\T(30){\\B{\\C(f)}\\B{}}", "failed: CMlKvf::ReadIntegral", "failed: CMlKvfLtx::ReadIntegral"},
      {"\\T(35){\\B{\\C(f)}\\L(2,1)}", "sum35/2{{{f}} {} {}}", "sum35/2{{{f}} {} {}}"},
      {"\\T(39,0){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\L[,,,,,,,2,,](4,0)}", "sum39/4{{{f}} {{b}} {{a}}}",
       "sum39/4{{{f}} {{b}} {{a}}}"},
      {"\\T(35){\\B{\\C(f)}\\L(2)}", "failed: CMlKvf::ReadSum", "failed: CMlKvfLtx::ReadSum"},
      {"\\T(35){\\B{\\C(f)}\\L}", "failed: CMlKvf::ReadSum", "failed: CMlKvfLtx::ReadSum"},
      {"\\T(36){\\B{\\C(f)}\\B{\\C(a)}\\B{}}", "failed: CMlKvf::ReadSum", "failed: CMlKvfLtx::ReadSum"},
  };
  for (const auto& c : cases) {
    // Both policies read the same content in turn, and OperatorName is passed in to supply the
    // text for the operator nodes; the braces around the boxes are not its work.
    EXPECT_EQ(ReadBack(c.content, kKvfMathMLPolicy, OperatorName), c.mathml) << c.content;
    EXPECT_EQ(ReadBack(c.content, kKvfLatexPolicy, OperatorName), c.text) << c.content;
  }
}

}  // namespace operators
