// END-TO-END: what the realistic fixtures' text forms say, read back as a
// mathematician reads them. A form left out of a row drops a construct
// with its warning (the end-to-end table names it): an over brace, pre-
// scripts, a contour integral, a binomial.
#include <gtest/gtest.h>

#include <string>

#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/support/EquationFixtures.h"

namespace {

// Runs equation fixtures through the text exports and compares what comes out with the reading
// expected of them. Each row of kReadings pairs one fixture with one format, and the test finds
// that format's converter by its name in exporttest::kFormats. The fixture is read again for each
// row, so rows share no state. A fixture that reads as empty or a conversion that fails ends the
// test there, while a differing text is reported and the next row still runs.
struct Reading {
  const char* file;
  const char* format;  // a name of exporttest::kFormats
  // The whole output, spaces and line ends included: the bare and MediaWiki rows end in a newline,
  // and the AsciiMath rows stand between backquotes.
  const char* text;
};

const Reading kReadings[] = {
    {"equation-quadratic-formula.kvf", "bare",
     "x=\\frac{-b\\pm\\sqrt{{b}^{2}-4ac}}{2a}\n"},
    {"equation-quadratic-formula.kvf", "MediaWiki",
     "<math>\nx=\\frac{-b\\pm\\sqrt{{b}^{2}-4ac}}{2a}\n</math>\n"},
    {"equation-quadratic-formula.kvf", "AsciiMath",
     "` x = ( - b +- sqrt( b ^2 - 4 ac ))/(2 a )`"},
    {"equation-quadratic-formula.kvf", "WolframAlpha",
     " x = ( - b \\[PlusMinus] sqrt( b ^2 - 4 ac ))/(2 a )"},
    {"equation-quadratic-formula.kvf", "speech",
     "x equals fraction minus b plus or minus squareroot b squared minus 4 a c, over 2 a"},
    {"equation-binomial-theorem.kvf", "bare",
     "{\\left({x+y}\\right)}^{n}=\\mathop{\\sum}\\limits_{k=0}\\limits^{n}{\\binom{n}{k}{x}^{n-k}{y}^{k}}\n"},
    {"equation-binomial-theorem.kvf", "MediaWiki",
     "<math>\n{\\left({x+y}\\right)}^{n}=\\underset{k=0}{\\overset{n}{\\sum}}{\\binom{n}{k}{x}^{n-k}{y}^{k}}\n</math>\n"},
    {"equation-gauss-sum.kvf", "bare",
     "\\mathop{\\overbrace{1+2+\\cdots+n}}\\limits^{n\\hspace{0.33em}\\text{terms}}=\\frac{n(n+1)}{2}\n"},
    {"equation-gauss-sum.kvf", "MediaWiki",
     "<math>\n\\overset{n\\;\\text{terms}}{\\overbrace{1+2+\\cdots+n}}=\\frac{n(n+1)}{2}\n</math>\n"},
    {"equation-nuclear-decay.kvf", "bare",
     "{}_{92}^{238}{\\text{U}}\\rightarrow{}_{90}^{234}{\\text{Th}}+{}_{2}^{4}{\\text{He}}\n"},
    {"equation-nuclear-decay.kvf", "MediaWiki",
     "<math>\n{}_{92}^{238}{\\text{U}}\\rightarrow{}_{90}^{234}{\\text{Th}}+{}_{2}^{4}{\\text{He}}\n</math>\n"},
    {"equation-nuclear-decay.kvf", "AsciiMath",
     "`{::}_(92)^(238) \"U\" rarr {::}_(90)^(234) \"Th\" + {::}_2^4 \"He\" `"},
    {"equation-cauchy-integral-formula.kvf", "bare",
     "f(a)=\\frac{1}{2\\mathit{\\pi}i}\\mathop{\\oint}\\nolimits_{\\mathit{\\gamma}}{\\frac{f(z)}{z-a}dz}\n"},
    {"equation-cauchy-integral-formula.kvf", "MediaWiki",
     "<math>\nf(a)=\\frac{1}{2\\mathit{\\pi}i}\\mathop{\\oint}\\nolimits_{\\mathit{\\gamma}}{\\frac{f(z)}{z-a}dz}\n</math>\n"},
    {"equation-cauchy-integral-formula.kvf", "AsciiMath",
     "` f ( a ) = 1/(2 pi i )oint_( gamma ){:( f ( z ))/( z - a ) dz:}`"},
    {"equation-limit-with-text.kvf", "bare",
     "\\mathop{\\lim}\\limits_{n\\rightarrow\\infty,\\hspace{0.33em}\\text{n}\\hspace{0.33em}\\text{even}}{a}_{n}=0\n"},
    {"equation-limit-with-text.kvf", "MediaWiki",
     "<math>\n\\underset{n\\rightarrow\\infty,\\;\\text{n}\\;\\text{even}}{\\lim}{a}_{n}=0\n</math>\n"},
    {"equation-limit-with-text.kvf", "WolframAlpha",
     "limit a _( n ) = 0 as n \\[RightArrow] \\[Infinity] , n even "},
    {"equation-limit-with-text.kvf", "speech",
     "underscript limit under n right arrow infinity comma n even, a sub n, equals 0"},
};

}  // namespace

TEST(RealisticExports, TextFormsSayWhatTheDrawingShows) {
  for (const Reading& r : kReadings) {
    const std::string text = eqtest::ReadEquationFixture({.file = r.file});
    ASSERT_FALSE(text.empty()) << r.file;
    for (const exporttest::Format& format : exporttest::kFormats) {
      // r.format is a plain character pointer, so one side is made a std::string to compare the
      // letters and not the addresses.
      if (std::string(format.name) != r.format) continue;
      std::string out;
      ASSERT_TRUE(format.convert(text, out)) << r.file << " to " << r.format;
      EXPECT_EQ(out, r.text) << r.file << " to " << r.format;
    }
  }
}
