// LaTeX to KVF: scripts and limits, large operators, style and font
// commands, colours, spaces and shifts, and the construct readers, each as
// the exact KVF content it makes; the target gates as rows on either side of
// the version that opens them. Every text that converts loads in the model.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/EquationFixtures.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EqnTestSupport.h"

namespace latexconstructs {

using latextest::Import;
using latextest::ImportLatex;

constexpr char kIgnored[] = "The Command was ignored : ";

st_import_param Target(int platform, int version) {
  st_import_param p = latextest::MacParams();
  p.nPlatform = static_cast<int16_t>(platform);
  p.nVersion = static_cast<int16_t>(version);
  return p;
}

const st_import_param kMac = Target(1, 977);

struct Case {
  const char* text;
  const char* content;
  std::string warnings = "";
  st_import_param target = kMac;
};

class LatexConstructs : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {
 protected:
  template <std::size_t N>
  void Check(const Case (&cases)[N]) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      const Import r = ImportLatex(c.text, 1, "", c.target);
      ASSERT_TRUE(r.ok) << r.error << " " << r.detail;
      EXPECT_EQ(r.content, c.content);
      EXPECT_EQ(r.warnings, c.warnings);
      CEqn doc;
      EXPECT_TRUE(eqtest::LoadEquation(doc, r.kvf)) << r.kvf;
    }
  }
};

// What LaTeX means by a prime and by \\not, the names its kernel and
// amsmath give symbols the tables hold under another name, and the words
// they define from other signs.
TEST_F(LatexConstructs, PrimesNegationsAndTheKernelsSynonyms) {
  const Case cases[] = {
      // Primes alone are the editor's prime accent: on one leaf the
      // accent itself, on anything else the right accent template.
      {"$f'(x)$", "\\B{\\A(1,5){\\C(f)}\\C(\\()\\C(x)\\C(\\))}"},
      {"$g''$", "\\B{\\A(1,6){\\C(g)}}"},
      {"${\\mathit{\\alpha}}^{\\prime\\prime\\prime}$", "\\B{\\A(1,7){\\S[,,,,,,,0,,1](57)}}"},
      {"$(f+g)^\\prime$", "\\B{\\C(\\()\\C(f)\\S(378)\\C(g)\\A(1,5){\\C(\\))}}"},
      {"${f+g}^{\\prime}$", "\\B{\\T[,,,,,,,,0,](50){\\B{\\C(f)\\S(378)\\C(g)}\\A(1,5)}}"},
      {"$x^{\\prime\\prime\\prime\\prime}$", "\\B{\\C(x)\\T[,,,,,,,,0,](17){\\B{\\S(388)\\S(388)\\S(388)\\S(388)}}}"},
      {"$x^{\\prime 2}$", "\\B{\\C(x)\\T[,,,,,,,,0,](17){\\B{\\S(388)\\C(2)}}}"},
      // Primes and the superscript after them raise one box.
      {"$f'^2$", "\\B{\\C(f)\\T[,,,,,,,,0,](17){\\B{\\S(388)\\C(2)}}}"},
      {"$a'_1$", "\\B{\\C(a)\\T[,,,,,,,,0,](15){\\B{\\C(1)}\\B{\\S(388)}}}"},
      {"$x'^2_3$", "\\B{\\C(x)\\T[,,,,,,,,0,](15){\\B{\\C(3)}\\B{\\S(388)\\C(2)}}}"},
      {"$\\le \\ge \\ne \\to \\gets$", "\\B{\\S(257)\\S(198)\\S(304)\\S(401)\\S(201)}"},
      {"$\\lvert x\\rvert$", "\\B{\\S(521)\\C(x)\\S(521)}"},
      {"$\\left\\lvert x \\right\\rvert$", "\\B{\\T[,,,,,,,,0,](0,0){\\B{\\C(x)}\\V(22)\\V(22)}}"},
      {"$\\dots$", "\\B{\\S(246)}"},
      // Words amsmath and mathtools define from other signs read as their
      // definitions: the logic arrows between thick spaces, the colon-equals
      // as typed, the integrals with dots taking the limits on the last sign.
      {"$p \\implies q \\impliedby r \\iff s$",
       "\\B{\\C(p)\\SP(12)\\S(25)\\SP(12)\\C(q)\\SP(12)\\S(23)\\SP(12)\\C(r)\\SP(12)\\S(24)\\SP(12)\\C(s)}"},
      {"$a \\coloneqq b \\eqqcolon c$", "\\B{\\C(a)\\C(:)\\S(187)\\C(b)\\S(187)\\C(:)\\C(c)}"},
      {"$\\idotsint_V f$",
       "\\B{\\T[,,,,,,,,0,](30){\\B{\\S(130)}\\I(0,1)}\\T[,,,,,,,,0,](31){\\B{\\C(f)}\\B{\\C[,,,2,,,,,0,1](V)}\\I(0,1)}}"},
      // "\\|" is \\Vert, in a row as after \\left.
      {"$\\|v\\| \\left\\| v \\right\\|$", "\\B{\\S(50)\\C(v)\\S(50)\\T[,,,,,,,,0,](0,0){\\B{\\C(v)}\\V(24)\\V(24)}}"},
      // A relation with a negated sign takes it; anything else is struck.
      {"$a\\not=b$", "\\B{\\C(a)\\S(304)\\C(b)}"},
      {"$\\not\\in$", "\\B{\\S(321)}"},
      {"$\\not\\le$", "\\B{\\S(315)}"},
      {"$\\not x$", "\\B{\\T[,,,,,,,,0,](56){\\B{\\C(x)}\\V(21)}}"},
      {"$\\not$", "\\B{\\S(320)}"},
  };
  Check(cases);
}

// A binomial is its upper part over its lower one without a rule (the
// fraction with the transparent bar), in parentheses; \\tbinom sets the
// parts at script size, as \\tfrac does. The
// dialect reads "$$\\binom{n}{k}$$" to the same tree. A sum in display style sets its
// limits above and below unless \\nolimits keeps them scripts.
TEST_F(LatexConstructs, BinomialsAreNOverKInParenthesesAndDisplaySumsTakeLimits) {
  const Case cases[] = {
      {"$\\binom{n}{k}$", "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](6){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}}\\V(3)\\V(4)}}"},
      {"$\\dbinom{n+1}{k}$",
       "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](6){\\B{\\C(k)}\\B{\\C(n)\\S(378)\\C(1)}\\V(59)}}\\V(3)\\V(4)}}"},
      {"\\[\\sum_{i=1}^n a\\]", "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C(a)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
      {"\\[\\sum\\nolimits_{i}^{n} a\\]", "\\B{\\T[,,,,,,,,0,](37,0){\\B{\\C(a)}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}}"},
      // \\genfrac: its fences (none for none), a rule unless its thickness
      // is zero, text style from 1 on; without fences and rule the box over
      // a box.
      {"$\\genfrac{(}{)}{0pt}{}{n}{k}$", "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](6){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}}\\V(3)\\V(4)}}"},
      {"$\\genfrac{}{}{0pt}{}{n}{k}$", "\\B{\\T[,,,,,,,,0,](52){\\B{\\C(k)}\\B{\\C(n)}}}"},
      {"$\\genfrac{}{}{}{1}{a}{b}$", "\\B{\\T[,,,,,,,,0,](7){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}"},
      {"$\\genfrac{[}{]}{0.4pt}{0}{a}{b}$",
       "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(5)\\V(6)}}"},
      {"$\\tbinom{a}{b}^2$", "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](7){\\B{\\C(b)}\\B{\\C(a)}\\V(59)}}\\V(3)\\V(4)}\\T[,,,,,,,,0,](17){\\B{\\C(2)}}}"},
  };
  Check(cases);
}

// A style or size command sizes its group's base, never the scripts and
// indices on it; a sized fence is the sign alone in TeX's size for its word
// (1.2, 1.8, 2.4, 3 times), centred on the axis, paired or not; a formula
// with math in its text is read whole, not only its dollar piece.
TEST_F(LatexConstructs, StylesSizeTheBaseLoneBigFencesAndMathInText) {
  const Case cases[] = {
      {"${\\displaystyle x_1}$", "\\B{\\C[,,,,,,14.4,,0,1](x)\\T[,,,,,,,,0,](16){\\B{\\C(1)}}}"},
      {"$\\Huge\\sqrt[3]{M}$", "\\B{\\T[,,,,,,,,0,](12, 0){\\B{\\C[,,,,,,25,,0,1](M)}\\B{\\C(3)}\\V[,,,,,,25,,,1](0)}}"},
      {"$\\displaystyle\\sum_{i}^{n} i$", "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C[,,,,,,14.4,,0,1](i)}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}}"},
      {"$a \\bigl( b$", "\\B{\\C(a)\\C[,19,,,,,14.4,,0,1](\\()\\C(b)}"},
      {"$\\Bigr] a \\bigl\\langle \\Big|$",
       "\\B{\\C[,77,,,,,21.6,,0,1](\\])\\C(a)\\S[,19,,,,,14.4,,0,1](241)\\S[,77,,,,,21.6,,0,1](521)}"},
      {"$\\bigl( x \\bigr)$", "\\B{\\C[,19,,,,,14.4,,0,1](\\()\\C(x)\\C[,19,,,,,14.4,,0,1](\\))}"},
      {"$\\Bigg\\| v \\biggm\\| w \\big.$", "\\B{\\S[,192,,,,,36,,0,1](50)\\C(v)\\S[,134,,,,,28.8,,0,1](50)\\C(w)}"},
      {"${\\scriptstyle \\Big(}$", "\\B{\\C[,54,,,,,15.12,,0,1](\\()}"},
      {"x \\text{ for $a<b$}", "\\B{\\C(x)\\C[,,,7,,,,0,,1]( )\\C[,,,7,,,,0,,1](f)\\C[,,,7,,,,0,,1](o)\\C[,,,7,,,,0,,1](r)\\C[,,,7,,,,0,,1]( )\\C(a)\\C(<)\\C(b)}"},
  };
  Check(cases);
}

TEST_F(LatexConstructs, ScriptsLimitsAndLargeOperators) {
  const Case cases[] = {
      // \\sideset: the editor's left scripts before the operator, its right
      // ones at the start of its operand, beside the sign; the operator's
      // own scripts are limits, also inline; an argument of more than
      // scripts is said.
      {"$\\sideset{_a^b}{_c^d}\\sum x$",
       "\\B{\\T[,,,,,,,,0,](18){\\B{\\C(a)}\\B{\\C(b)}}\\T[,,,,,,,,0,](35,0){\\B{\\T[,,,,,,,,0,](15){\\B{\\C(c)}"
       "\\B{\\C(d)}}\\C(x)}\\L(450,1)}}"},
      {"$\\sideset{}{'}\\sum_{n<k} a_n$",
       "\\B{\\T[,,,,,,,,0,](38,0){\\B{\\T[,,,,,,,,0,](17){\\B{\\S(388)}}\\C(a)\\T[,,,,,,,,0,](16){\\B{\\C(n)}}}"
       "\\B{\\C(n)\\C(<)\\C(k)}\\L(450,1)}}"},
      {"$\\sideset{}{'}x y$", "\\B{\\C(x)\\T[,,,,,,,,0,](17){\\B{\\S(388)}}\\C(y)}"},
      {"$\\sideset{q}{}\\sum x$", "\\B{\\T[,,,,,,,,0,](35,0){\\B{\\C(x)}\\L(450,1)}}", std::string(kIgnored) + "\\sideset\n"},
      {"$x_i$", "\\B{\\C(x)\\T[,,,,,,,,0,](16){\\B{\\C(i)}}}"},
      {"$x_i$", "\\B{\\T[,,,,,,,,0,](25){\\B{\\C[,,,,,,,,,1](x)}\\B{\\C[,,,,,,,,,1](i)}}}", "", Target(1, 509)},
      {"$x_i$", "\\B{\\C[,,,,,,,,,1](x)\\T[,,,,,,,,0,](16){\\B{\\C[,,,,,,,,,1](i)}}}", "", Target(1, 510)},
      {"$x^2_3$", "\\B{\\C(x)\\T[,,,,,,,,0,](15){\\B{\\C(3)}\\B{\\C(2)}}}"},
      {"$x_3^2$", "\\B{\\C(x)\\T[,,,,,,,,0,](15){\\B{\\C(3)}\\B{\\C(2)}}}"},
      {"$x_a^b_c$", "\\B{\\C(x)\\T[,,,,,,,,0,](15){\\B{\\C(a)}\\B{\\C(b)}}\\T[,,,,,,,,0,](16){\\B{\\C(c)}}}"},
      {"$^2$", "\\B{\\T[,,,,,,,,0,](17){\\B{\\C(2)}}}"},
      {"$\\int_0^1 f dx$", "\\B{\\T[,,,,,,,,0,](32){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}\\C(dx)}"},
      {"$\\int_0^1 f dx$", "\\B{\\T[,,,,,,,,0,](24){\\B{\\T[,,,,,,,,0,](30){\\B{}\\I[,,,,,,,,,1](0,1)}}\\B{\\C[,,,,,,,,,1](0)}\\B{\\C[,,,,,,,,,1](1)}}\\C[,,,,,,,,,1](fdx)}", "", Target(1, 509)},
      {"$\\int^1 f$", "\\B{\\T[,,,,,,,,0,](30){\\B{}\\I(0,1)}\\T[,,,,,,,,0,](17){\\B{\\C(1)}}\\C(f)}"},
      {"\\[\\int_0^1 f\\]", "\\B{\\T[,,,,,,,,0,](32){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}"},
      // The operand takes its own scripts.
      {"$\\sum_{i=1}^n a_i$", "\\B{\\T[,,,,,,,,0,](37,0){\\B{\\C(a)\\T[,,,,,,,,0,](16){\\B{\\C(i)}}}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
      {"$\\sum\\limits_{i=1}^n a_i$", "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C(a)\\T[,,,,,,,,0,](16){\\B{\\C(i)}}}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
      {"$\\int x^2 dx$", "\\B{\\T[,,,,,,,,0,](30){\\B{\\C(x)\\T[,,,,,,,,0,](17){\\B{\\C(2)}}}\\I(0,1)}\\C(dx)}"},
      {"$\\sum\\nolimits_{i}^{n}$", "\\B{\\T[,,,,,,,,0,](37,0){\\B{}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}}"},
      {"$\\sum^{n}\\limits_{i}$", "\\B{\\T[,,,,,,,,0,](39,0){\\B{}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}}"},
      {"$\\sum\\nolimits_{i}\\limits^{n}$", "\\B{\\T[,,,,,,,,0,](39,0){\\B{}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}}"},
      // A math-class command sets limits outside an inline piece.
      // Plain letters under an operator are LaTeX's italic, never the
      // function name the automatic style would find in them.
      {"\\[\\mathop{lim}_{x}\\]", "\\B{\\T[,,,,,,,,0,](22){\\B{\\C[,,,2,,,,,0,1](lim)}\\B{\\C(x)}}}"},
      {"$\\mathop{lim}_{x}$", "\\B{\\C[,,,2,,,,,0,1](lim)\\T[,,,,,,,,0,](16){\\B{\\C(x)}}}"},
      {"$\\displaystyle \\mathop{lim}_{x}$",
       "\\B{\\T[,,,,,,,,0,](22){\\B{\\C[,,,2,,,14.4,,0,1](lim)}\\B{\\C(x)}}}"},
      {"${\\int}_0 f$", "\\B{\\T[,,,,,,,,0,](31){\\B{\\C(f)}\\B{\\C(0)}\\I(0,1)}}"},
      // So does an operator name (\\lim, \\limsup, \\operatorname*), but not
      // after \\nolimits, in braces (the writer's script beside it) or on
      // any other function name.
      {"\\[\\lim_{x\\to 0} f\\]", "\\B{\\T[,,,,,,,,0,](22){\\B{\\C(lim)}\\B{\\C(x)\\S(401)\\C(0)}}\\C(f)}"},
      {"$\\lim_{x} f$", "\\B{\\C(lim)\\T[,,,,,,,,0,](16){\\B{\\C(x)}}\\C(f)}"},
      {"\\[\\max\\nolimits_{i} + {\\lim}_{n} + \\log_2 + \\limsup_{n}\\]",
       "\\B{\\C(max)\\T[,,,,,,,,0,](16){\\B{\\C(i)}}\\S(378)\\C(lim)\\T[,,,,,,,,0,](16){\\B{\\C(n)}}\\S(378)\\C(log)\\T[,,,,"
       ",,,,0,](16){\\B{\\C(2)}}\\S(378)\\T[,,,,,,,,0,](22){\\B{\\C(limsup)}\\B{\\C(n)}}}"},
      {"\\[\\operatorname*{argmax}_{x} f + \\operatorname{Var}_{x}\\]",
       "\\B{\\T[,,,,,,,,0,](22){\\B{\\C[,,,1,,,,1,0,1](argmax)}\\B{\\C(x)}}\\C(f)\\S(378)\\C[,,,1,,,,1,0,1](Var)"
       "\\T[,,,,,,,,0,](16){\\B{\\C(x)}}}"},
      {"$\\operatorname*{argmax}_{x}$", "\\B{\\C[,,,1,,,,1,0,1](argmax)\\T[,,,,,,,,0,](16){\\B{\\C(x)}}}"},
  };
  Check(cases);
}

TEST_F(LatexConstructs, StylesFontsAndColours) {
  const Case cases[] = {
      {"$\\bf{x} y$", "\\B{\\C[,,,0,,,,2,0,1](xy)}"},
      {"$\\bf \\it x$", "\\B{\\C[,,,,,,,6,0,1](x)}"},
      {"$\\bf\\it x$", "\\B{\\C[,,,,,,,6,0,1](x)}"},
      {"$\\rm x$", "\\B{\\C[,,,0,,,,1,0,1](x)}"},
      {"$\\boldmath x$", "\\B{\\C[,,,,,,,6,0,1](x)}"},
      {"$\\tiny x$", "\\B{\\C[,,,,,,5,,0,1](x)}"},
      {"$\\scriptstyle x$", "\\B{\\C[,,,,,,8.4,,0,1](x)}"},
      {"$\\sf x$", "\\B{\\C[,,,36,,,,1,0,1](x)}"},
      {"${\\tt ab} c$", "\\B{\\C[,,,37,,,,1,0,1](ab)\\C(c)}"},
      {"$\\sl x$", "\\B{\\C(x)}", std::string(kIgnored) + "\\sl\n"},
      {"$\\emptyset$", "\\B{\\S(182)}"},
      {"$\\slash$", "\\B{\\C(\\\\slash)}", std::string(kIgnored) + "\\slash\n"},
      {"$a \\displaystyle{x}$", "\\B{\\C(a)\\C[,,,,,,14.4,,0,1](x)}"},
      {"$\\mathbf{x}\\mathit{1}\\mathrm{x}\\textbf{x}$", "\\B{\\C[,,,0,,,,2,0,1](x)\\C[,,,,,,,4,0,1](1)\\C[,,,0,,,,1,0,1](x)\\C[,,,0,,,,2,0,1](x)}"},
      {"$\\mathbb{R}$", "\\B{\\C[,,,2,,,,,0,](R)}", "", Target(0, 371)},
      {"$\\mathbb{R}$", "\\B{\\C[,,,33,,,,1,0,](R)}", "", Target(0, 372)},
      {"$\\mathcal{R}$", "\\B{\\C[,,,2,,,,,0,1](R)}", "", Target(1, 584)},
      {"$\\mathcal{R}$", "\\B{\\C[,,,34,,,,1,0,1](R)}", "", Target(1, 585)},
      // \boldsymbol: bold italic letters, bold upright Greek; \bold is \mathbf.
      {"$\\boldsymbol{x\\alpha}\\bold{x}$", "\\B{\\C[,,,,,,,6,0,1](x)\\S[,,,,,,,2,0,1](57)\\C[,,,0,,,,2,0,1](x)}"},
      // \bm (bm package) and \pmb are \boldsymbol; \mathscr the script
      // letters of \mathcal; \emph italic as \textit.
      {"$\\bm{x\\alpha}\\pmb{y}\\mathscr{F}\\emph{e}$",
       "\\B{\\C[,,,,,,,6,0,1](x)\\S[,,,,,,,2,0,1](57)\\C[,,,,,,,6,0,1](y)\\C[,,,34,,,,1,0,1](F)\\C(e)}"},
      {"$\\textcolor{red}{x}y$", "\\B{\\C[,,,,,,,,128,1](x)\\C(y)}"},
      {"$\\color{Red}{x}$", "\\B{\\C[,,,,,,,,128,1](x)}"},
      {"$\\color[rgb]{1,0.5,0}{x}$", "\\B{\\C[,,,,,,,,128,1](x)}"},
      {"$\\color[RGB]{255,128,0}{x}$", "\\B{\\C[,,,,,,,,128,1](x)}"},
      // Components beyond their range are held to it; what is no number is 0.
      {"$\\color[rgb]{2,0,0}{x}$", "\\B{\\C[,,,,,,,,128,1](x)}"},
      {"$\\color[RGB]{1e300,-5,z}{x}$", "\\B{\\C[,,,,,,,,128,1](x)}"},
      {"$\\color[rgb]{1}{x}$", "\\B{\\C(x)}"},
      // An unknown colour keeps the colour around it.
      {"$\\color{red}{\\color{orange}{x}}$", "\\B{\\C[,,,,,,,,128,1](x)}", std::string(kIgnored) + "orange\n"},
      {"$\\color[hsb]{1,1,1}{x}$", "\\B{\\C(x)}", std::string(kIgnored) + "hsb\n"},
  };
  Check(cases);
}

TEST_F(LatexConstructs, SpacesAndShifts) {
  const Case cases[] = {
      {"$\\!\\!x$", "\\B{\\C[-110,,,,,,,,0,1](x)}"},
      {"$\\!x$", "\\B{\\C[-55,,,,,,,,0,1](x)}", "", Target(1, 570)},
      {"$\\!\\!x$", "\\B{\\C[,,,,,,,,,1](x)}", std::string(kIgnored) + "\\!\n" + kIgnored + "\\!\n", Target(1, 569)},
      {"$\\!x$", "\\B{\\C[-55,,,,,,,,0,](x)}", "", Target(0, 370)},
      {"$\\kern3pt x$", "\\B{\\C[150,,,,,,,,0,1](x)}"},
      {"$\\kern-1em x$", "\\B{\\C[-220,,,,,,,,0,1](x)}"},
      {"$\\kern3px$", "\\B{\\C[3,,,,,,,,0,1](p)\\C(x)}"},
      {"$\\kern{3pt}x$", "\\B{\\C[150,,,,,,,,0,1](x)}"},
      {"$\\kern1in x$", "\\B{\\C[3613,,,,,,,,0,1](x)}"},
      {"$\\kern2pc x$", "\\B{\\C[1200,,,,,,,,0,1](x)}"},
      {"$\\kern1cm x$", "\\B{\\C[1422,,,,,,,,0,1](x)}"},
      {"$\\kern10mm x$", "\\B{\\C[1422,,,,,,,,0,1](x)}"},
      {"$\\kern1e12em x$", "\\B{\\C[65536,,,,,,,,0,1](x)}"},
      {"$\\kern3pt\\kern3pt x$", "\\B{\\C[300,,,,,,,,0,1](x)}"},
      {"$\\kern3pt x y$", "\\B{\\C[150,,,,,,,,0,1](x)\\C(y)}"},
      {"$\\raise0.7ex\\hbox{$a$}b$", "\\B{\\C[,-154,,,,,,,0,1](a)\\C(b)}"},
      {"$\\lower2pt x y$", "\\B{\\C[,157,,,,,,,0,1](x)\\C(y)}"},
      {"$\\hspace{1em}\\hspace*{1em}\\hspace{ 1em}$", "\\B{\\SP(6)\\SP(6)\\SP(6)}"},
      {"$\\hspace{7pt}x$", "\\B{\\C(x)}", std::string(kIgnored) + "\\hspace\n"},
      {"$~\\ \\;\\,\\quad\\qquad$", "\\B{\\SP(12)\\SP(12)\\SP(12)\\SP(7)\\SP(13)\\SP(14)}"},
  };
  Check(cases);
}

// What other programs put around and into a formula keeps the content it
// holds: overlaps (their zero width lost, with a warning), \\smash and its
// option, equation numbers (kept after a wide space; \\notag and
// \\nonumber are nothing); a style
// command sets the rest of its content, as in TeX; \\substack is a centred
// column.
TEST_F(LatexConstructs, PastedLayoutCommandsKeepTheirContent) {
  const Case cases[] = {
      {"$a\\rlap{b} c$", "\\B{\\C(a)\\C(b)\\C(c)}", std::string(kIgnored) + "\\rlap\n"},
      {"$\\mathrlap{a}\\llap{b}\\mathclap{c}$", "\\B{\\C(a)\\C(b)\\C(c)}",
       std::string(kIgnored) + "\\mathrlap\n" + kIgnored + "\\llap\n" + kIgnored + "\\mathclap\n"},
      {"$\\smash[b]{y}$", "\\B{\\C(y)}", std::string(kIgnored) + "\\smash\n"},
      {"$x \\tag{1} \\notag \\nonumber$", "\\B{\\C(x)\\SP(14)\\C(\\()\\C(1)\\C(\\))}"},
      {"$a \\displaystyle \\sum_{i} b$", "\\B{\\C(a)\\T[,,,,,,,,0,](38,0){\\B{\\C[,,,,,,14.4,,0,1](b)}\\B{\\C(i)}\\L(450,1)}}"},
      {"\\[a \\textstyle \\sum_{i} b\\]", "\\B{\\C(a)\\T[,,,,,,,,0,](36,0){\\B{\\C(b)}\\B{\\C(i)}\\L(450,1)}}"},
      {"\\[\\sum_{\\substack{i<n \\\\ j<m}} a\\]",
       "\\B{\\T[,,,,,,,,0,](38,0){\\B{\\C(a)}\\B{\\T[,,,,,,,,0,](47,2,1,0,1){\\R(0,1){\\B{\\C(i)\\C(<)\\C(n)}\\B{\\C(j)\\C(<)"
       "\\C(m)}}}}\\L(450,1)}}"},
  };
  Check(cases);
}

TEST_F(LatexConstructs, ConstructReaders) {
  const Case cases[] = {
      {"$\\frac12$", "\\B{\\T[,,,,,,,,0,](6){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}}"},
      {"$\\tfrac{a}{b}\\dfrac{a}{b}\\cfrac{a}{b}$", "\\B{\\T[,,,,,,,,0,](7){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}\\T[,,,,,,,,0,](6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}\\T[,,,,,,,,0,](6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}"},
      {"$a \\atop b$", "\\B{\\T[,,,,,,,,0,](52){\\B{\\C(b)}\\B{\\C(a)}}}"},
      {"$\\sqrt[3]{x}\\sqrt{x}$", "\\B{\\T[,,,,,,,,0,](12, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}\\T[,,,,,,,,0,](11, 0){\\B{\\C(x)}\\V(0)}}"},
      {"$\\cbrt{x}\\qdrt{x}$", "\\B{\\T[,,,,,,,,0,](12, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}\\T[,,,,,,,,0,](12, 0){\\B{\\C(x)}\\B{\\C(4)}\\V(0)}}"},
      {"$\\fbox{x}\\boxed{y}$", "\\B{\\T[,,,,,,,,0,](57){\\B{\\C(x)}\\V(38,0)}\\T[,,,,,,,,0,](57){\\B{\\C(y)}\\V(38,0)}}"},
      {"$\\overline{x}\\underbrace{x}\\overrightarrow{AB}\\underleftarrow{x}$", "\\B{\\T[,,,,,,,,0,](46){\\B{\\C(x)}\\V(23)}\\T[,,,,,,,,0,](45){\\B{\\C(x)}\\V(16)}\\T[,,,,,,,,0,](44){\\B{\\C[,,,2,,,,,0,1](AB)}\\V(30)}\\T[,,,,,,,,0,](43){\\B{\\C(x)}\\V(29)}}"},
      {"$\\widehat{AB}$", "\\B{\\T[,,,,,,,,0,](46){\\B{\\C[,,,2,,,,,0,1](AB)}\\V(42)}}"},
      {"$\\widehat{AB}x$", "\\B{\\C(x)}", std::string(kIgnored) + "\\widehat\n", Target(0, 977)},
      {"$\\widehat{AB}x$", "\\B{\\C[,,,,,,,,,1](x)}", std::string(kIgnored) + "\\widehat\n", Target(1, 449)},
      {"$\\widehat{AB}$", "\\B{\\T[,,,,,,,,0,](46){\\B{\\C[,,,2,,,,,0,1](AB)}\\V[,,,,,,,,,1](42)}}", "", Target(1, 450)},
      {"$\\widetilde{AB}$", "\\B{\\T[,,,,,,,,0,](46){\\B{\\C[,,,2,,,,,0,1](AB)}\\V[,,,,,,,,,1](41)}}", "", Target(1, 450)},
      {"$\\hat{x}\\hat{x+y}\\hat{\\frac{a}{b}}$", "\\B{\\A(2,12){\\C(x)}\\T[,,,,,,,,0,](49){\\B{\\C(x)\\S(378)\\C(y)}\\A(2,12)}\\T[,,,,,,,,0,](49){\\B{\\T[,,,,,,,,0,](6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\A(2,12)}}"},
      {"$\\left( a \\leftarrow b \\right)$", "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C(a)\\S(248)\\C(b)}\\V(3)\\V(4)}}"},
      {"$\\left( x \\right.$", "\\B{\\T[,,,,,,,,0,](1,3){\\B{\\C(x)}\\V(3)}}"},
      {"$\\left. x \\right)$", "\\B{\\T[,,,,,,,,0,](2,3){\\B{\\C(x)}\\V(4)}}"},
      {"$\\left[ x \\right|$", "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C(x)}\\V(5)\\V(22)}}"},
      // Each "\\middle" bar splits what follows it again.
      {"$\\left( a \\middle\\| b \\middle\\vert c \\right)$",
       "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](5){\\B{\\C(a)}\\B{\\T[,,,,,,,,0,](5){\\B{\\C(b)}\\B{\\C(c)}\\V(22)}}"
       "\\V(24)}}\\V(3)\\V(4)}}"},
      // Without a fence node the inside stays; a fence text the table
      // lacks stays as what it reads as.
      {"$\\left. x \\right.$", "\\B{\\C(x)}"},
      {"$\\left< x \\right>$", "\\B{\\C(<)\\C(x)\\C(>)}", std::string(kIgnored) + "<\n" + kIgnored + ">\n"},
      {"$\\left/{}\\right.$", "\\B{\\T[,,,,,,,,0,](1,3){\\B{}\\V(21)}}"},
      // The kernel's and amsmath's names of fence signs.
      {"$\\left\\lbrace x \\right\\vert$", "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C(x)}\\V(7)\\V(22)}}"},
      {"$\\left\\lVert x \\right\\rVert$", "\\B{\\T[,,,,,,,,0,](0,0){\\B{\\C(x)}\\V(24)\\V(24)}}"},
      {"$\\left\\backslash x \\right.$", "\\B{\\T[,,,,,,,,0,](1,3){\\B{\\C(x)}\\V(36)}}"},
      {"$\\verb|a = b|$", "\\B{\\C[,,,0,,,,1,0,1](a)\\C[,,,0,,,,1,0,1]( )\\S(187)\\C[,,,0,,,,1,0,1]( )\\C[,,,0,,,,1,0,1](b)}"},
      {"$\\text{\\texteuro}$", "\\B{\\u[,,,,,,12,0,,1](8364)}"},
      {"$\\text{ab}$", "\\B{\\C[,,,7,,,,0,,1](ab)}"},
      {"$\\text{for all x}$", "\\B{\\C[,,,7,,,,0,,1](for all x)}"},
      {"$\\mbox{a $x y$ b}$", "\\B{\\C[,,,0,,,,1,0,1](a)\\C( )\\C(xy)\\C( )\\C[,,,0,,,,1,0,1](b)}"},
      {"$\\text{\\alpha b}$", "\\B{\\S[,,,,,,,0,,1](57)\\C[,,,7,,,,0,,1](b)}"},
      {"$\\phantom{x}$", "\\B{\\HP\\B{\\C(x)}}"},
      {"$\\rlap{/}{=}\\rlap{--}{x}$", "\\B{\\A(4,0){\\S(187)}\\A(4,1){\\C(x)}}"},
      {"$\\rlap{x}{=}$", "\\B{\\C(x)\\S(187)}", std::string(kIgnored) + "\\rlap\n"},
  };
  Check(cases);
}

TEST_F(LatexConstructs, ArrowsSetsModAndFunctionNames) {
  const Case cases[] = {
      {"$\\stackrel{f}{\\longrightarrow}$", "\\B{\\T[,,,,,,,,0,](42){\\B{\\C(f)}\\V(30)}}"},
      {"$\\stackrel{def}{=}$", "\\B{\\T[,,,,,,,,0,](23){\\B{\\S(187)}\\B{\\C(def)}}}"},
      {"$\\buildrel f \\over \\longleftarrow$", "\\B{\\T[,,,,,,,,0,](42){\\B{\\C(f)}\\V(29)}}"},
      {"$\\overset{!}{=}\\overset{a}b$", "\\B{\\T[,,,,,,,,0,](23){\\B{\\S(187)}\\B{\\C(!)}}\\T[,,,,,,,,0,](23){\\B{\\C(b)}\\B{\\C(a)}}}"},
      {"$\\underset{x}{\\longrightarrow}\\underset{x}{y}$", "\\B{\\T[,,,,,,,,0,](41){\\B{\\C(x)}\\V(30)}\\T[,,,,,,,,0,](22){\\B{\\C(y)}\\B{\\C(x)}}}"},
      {"$\\xlongrightarrow{f}\\xlongleftarrow[g]{f}\\xlongleftrightarrow[g]{}$", "\\B{\\T[,,,,,,,,0,](42){\\B{\\C(f)}\\V(30)}\\T[,,,,,,,,0,](40){\\B{\\C(g)}\\B{\\C(f)}\\V(29)}\\T[,,,,,,,,0,](41){\\B{\\C(g)}\\V(31)}}"},
      {"$a \\bmod b$", "\\B{\\C(a)\\SP(5)\\C[,,,0,,,,1,0,1](mod)\\SP(5)\\C(b)}"},
      {"$\\pmod{n}$", "\\B{\\C(\\()\\C[,,,0,,,,1,0,1](mod)\\SP(5)\\C(n)\\C(\\))}"},
      {"$a \\equiv b \\mod{n}$", "\\B{\\C(a)\\S(188)\\C(b)\\SP(5)\\C[,,,0,,,,1,0,1](mod)\\SP(5)\\C(n)}"},
      {"$\\liminf x \\limsup$", "\\B{\\C(liminf)\\C(x)\\C(limsup)}"},
      {"$\\sin x$", "\\B{\\C(sin)\\C(x)}"},
      // An operator name of letters is a function name, one the editor
      // knows left to it; any other is content set upright.
      {"$\\operatorname{Var}(X)$", "\\B{\\C[,,,1,,,,1,0,1](Var)\\C(\\()\\C[,,,2,,,,,0,1](X)\\C(\\))}"},
      {"$\\operatorname{sin} x + \\operatorname g$", "\\B{\\C(sin)\\C(x)\\S(378)\\C[,,,1,,,,1,0,1](g)}"},
      {"$\\operatorname{Gam-ma}$", "\\B{\\C[,,,0,,,,1,0,1](Gam)\\S(291)\\C[,,,0,,,,1,0,1](ma)}"},
      {"$\\bf \\sin$", "\\B{\\C[,,,1,,,,2,0,1](sin)}"},
  };
  Check(cases);
}

// The colour a text gives is the settings' colour record its characters
// name (as 16-bit components).
TEST_F(LatexConstructs, ColoursAreHeldToTheirRange) {
  const struct {
    const char* text;
    const char* record;
  } cases[] = {
      {"$\\color{Red}{x}$", "65535,0,0"},
      {"$\\color[rgb]{1,0.5,0}{x}$", "65535,32639,0"},
      {"$\\color[RGB]{255,128,0}{x}$", "65535,32896,0"},
      {"$\\color[rgb]{2,0,0}{x}$", "65535,0,0"},
      {"$\\color[RGB]{1e300,-5,z}{x}$", "65535,0,0"},
      {"$\\color[RGB]{300,1e-300,inf}{x}$", "65535,0,0"},
      {"$\\color{red}{\\color{orange}{x}}$", "65535,0,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Import r = ImportLatex(c.text);
    ASSERT_TRUE(r.ok);
    EXPECT_NE(r.kvf.find(std::string("\\CLR(128,Color 128,1,1,") + c.record + ","), std::string::npos) << r.kvf;
  }
}

// Commands and forms people type that TeX reads, each read as TeX sets it:
// text fonts, plain TeX's infix stacks and operators, sizes and faces
// switched within a content, the choice of a style, rules, line breaks
// outside a table, groups within a cell, a blank before an environment's
// name, quotes in text, side scripts beside their operator, sized signs and
// equation numbers.
TEST_F(LatexConstructs, TheCommandsPeopleTypeReadAsTeXSetsThem) {
  const Case cases[] = {
      {"$\\texttt{a b}$", "\\B{\\C[,,,37,,,,1,0,1](a)\\C[,,,37,,,,1,0,1]( )\\C[,,,37,,,,1,0,1](b)}"},
      {"$\\textsf{a b}$", "\\B{\\C[,,,36,,,,1,0,1](a)\\C[,,,36,,,,1,0,1]( )\\C[,,,36,,,,1,0,1](b)}"},
      {"$n \\choose k$", "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](6){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}}\\V(3)\\V(4)}}"},
      {"${n \\choose k} + 1$", "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](6){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}}\\V(3)\\V(4)}\\S(378)\\C(1)}"},
      {"$a \\equiv b \\pod{n}$", "\\B{\\C(a)\\S(188)\\C(b)\\SP(13)\\C(\\()\\C(n)\\C(\\))}"},
      {"$\\underbar{x}$", "\\B{\\T[,,,,,,,,0,](45){\\B{\\C(x)}\\V(23)}}"},
      {"$a \\Large b$", "\\B{\\C(a)\\C[,,,,,,14,,0,1](b)}"},
      {"$a {\\Huge b} c$", "\\B{\\C(a)\\C[,,,,,,25,,0,1](b)\\C(c)}"},
      {"$a \\bf b$", "\\B{\\C(a)\\C[,,,0,,,,2,0,1](b)}"},
      {"$\\intop_0^1 f$", "\\B{\\T[,,,,,,,,0,](32){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}"},
      {"$\\mathchoice{D}{T}{S}{s}$", "\\B{\\C[,,,2,,,,,0,1](T)}"},
      {"\\[\\mathchoice{D}{T}{S}{s}\\]", "\\B{\\C[,,,2,,,,,0,1](D)}"},
      {"$\\rule{1em}{1em}$", "\\B{}", "The Command was ignored : \\rule\n"},
      {"$x \\\\ y$", "\\M(1,0){\\B{\\C(x)}\\B{\\C(y)}}"},
      {"$a &= b \\\\ c &= d$", "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{\\C(c)&\\S(187)\\C(d)}}"},
      {"$x \\\\$", "\\B{\\C(x)}"},
      {"$\\frac{x \\\\ y}{2}$", "\\B{\\T[,,,,,,,,0,](6){\\B{\\C(2)}\\B{\\C(x)\\C(y)}\\V(23)}}", "The Command was ignored : \\\\\n"},
      {"$\\begin{matrix} \\sum_{\\substack{a\\\\b}} x & y \\end{matrix}$", "\\B{\\T[,,,,,,,,0,](47,1,2,0,1){\\R(0,1){\\B{\\T[,,,,,,,,0,](36,0){\\B{\\C(x)}\\B{\\T[,,,,,,,,0,](47,2,1,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}}}\\L(450,1)}}}\\R(0,1){\\B{\\C(y)}}}}"},
      {"$\\begin{matrix} a \\end {matrix}$", "\\B{\\T[,,,,,,,,0,](47,1,1,0,1){\\R(0,1){\\B{\\C(a)}}}}"},
      {"$\\text{``a'' b---c}$", "\\B{\\C[,,,7,,,,0,,1](\xD2)\\C[,,,7,,,,0,,1](a)\\C[,,,7,,,,0,,1](\xD3)\\C[,,,7,,,,0,,1]( )\\C[,,,7,,,,0,,1](b)\\C[,,,7,,,,0,,1](\xD1)\\C[,,,7,,,,0,,1](c)}"},
      {"$\\tbinom{a}{b}$", "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](7){\\B{\\C(b)}\\B{\\C(a)}\\V(59)}}\\V(3)\\V(4)}}"},
      {"$\\sideset{}{'}\\sum_{n<k} a_n$", "\\B{\\T[,,,,,,,,0,](38,0){\\B{\\T[,,,,,,,,0,](17){\\B{\\S(388)}}\\C(a)\\T[,,,,,,,,0,](16){\\B{\\C(n)}}}\\B{\\C(n)\\C(<)\\C(k)}\\L(450,1)}}"},
      {"$\\big( x \\big)$", "\\B{\\C[,19,,,,,14.4,,0,1](\\()\\C(x)\\C[,19,,,,,14.4,,0,1](\\))}"},
      {"$\\left( a \\middle| b \\right)$", "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](5){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}}\\V(3)\\V(4)}}"},
      {"$x = 1 \\tag{1}$", "\\B{\\C(x)\\S(187)\\C(1)\\SP(14)\\C(\\()\\C(1)\\C(\\))}"},
      {"$x \\tag*{A}$", "\\B{\\C(x)\\SP(14)\\C[,,,0,,,,1,0,1](A)}"},
      {"\\begin{align} a &= b \\tag{2} \\\\ c &= d \\end{align}",
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)\\SP(14)\\C(\\()\\C(2)\\C(\\))}\\B{\\C(c)&\\S(187)\\C(d)}}"},
  };
  Check(cases);
}

TEST_F(LatexConstructs, MalformedLengthsFailTheContent) {
  for (const char* text : {"$\\hspace{x}$", "$\\hspace{}$"}) {
    SCOPED_TRACE(text);
    const Import r = ImportLatex(text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, 8);
    EXPECT_EQ(r.detail, "CMlLatex::GetSizeParameter");
  }
}

TEST_F(LatexConstructs, EscapedDollarIsACharacterNotADelimiter) {
  const Import r = ImportLatex("$\\$5 + x$");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.content, "\\B{\\C($)\\C(5)\\S(378)\\C(x)}");
  EXPECT_EQ(ImportLatex("costs \\$5, and $x$ too").content, ImportLatex("$x$").content);
}

}  // namespace latexconstructs
