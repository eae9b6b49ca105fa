// Equations as a user types them: characters, the templates of the palettes
// with their slots filled, and formatting by hand where a user would reach
// for it.
#include "model/EqTree.h"
#include "tools/equations/Fixtures.h"

namespace fixtures {

using namespace sketch;

namespace {

struct Equation {
  const char* name;
  const char* covers;
  CEq* (*build)(CEqn& doc);
};

// ---- Shorthands of the palettes ----

CEq* Fenced(EQVARIABLE left, EQVARIABLE right, const Seq& body) {
  return Fill(eq_make_left_right(left, right), {body});
}
CEq* Bars(const Seq& body) { return Fenced(EQVARIABLE_LINE, EQVARIABLE_LINE, body); }
CEq* Brackets(const Seq& body) { return Fenced(EQVARIABLE_LBRACKET, EQVARIABLE_RBRACKET, body); }
CEq* Sum(const Seq& body, const Seq& from, const Seq& to) {
  return Fill(eq_make_op_under_over_box(SymbolIndex("\\sum"), 1), {body, from, to});
}
CEq* Integral(EQINTEGRAL kind, const Seq& body, const Seq& from, const Seq& to) {
  return Fill(eq_make_int_sub_super_box(0, kind, 1), {body, from, to});
}
CEq* Limit(const Seq& under) { return Fill(eq_make_under_script(), {"lim", under}); }
CEq* Binomial(const Seq& n, const Seq& k) {
  // A fraction whose bar is the transparent line, in parentheses; its lower
  // box comes first.
  return Paren(Fill(eq_make_vertical_fraction(EQVARIABLE(59)), {k, n}));
}
CEq* RightArrow(const Seq& label) { return Fill(eq_make_longarrow_over_box(EQVARIABLE_RIGHTARROW), {label}); }
// As typed: the pre-scripts, then the element in the row itself (a box of its
// own would stand apart from the automatic spacing of its neighbours).
Seq Isotope(const char* mass, const char* number, const char* element) {
  return Seq{Fill(eq_make_lsubscript_lsuperscript(), {number, mass}), Styled(element, EQSTYLE_TEXT)};
}
Seq Vector(const char* name) { return Styled(name, EQSTYLE_VECTOR); }
Seq Words(const char* words) {
  // Text style, a space character between words.
  Seq out;
  std::string word;
  const auto flush = [&] {
    if (!word.empty()) out = Seq{out, Styled(word.c_str(), EQSTYLE_TEXT)};
    word.clear();
  };
  for (const char* p = words; *p != 0; ++p) {
    if (*p != ' ') {
      word += *p;
      continue;
    }
    flush();
    out = Seq{out, Space(5)};
  }
  flush();
  return out;
}
Seq Squared(const Seq& base) { return Seq{base, Sup("2")}; }
Seq Partial(const Seq& of, const Seq& by) { return Seq{Frac({"\\partial ", of}, {"\\partial ", by})}; }

// ---- The equations ----

CEq* QuadraticFormula(CEqn&) { return Box({"x=", Frac({"-b\\pm ", Sqrt({Squared("b"), "-4ac"})}, "2a")}); }

CEq* Maxwell(CEqn&) {
  return Box(Lines({
      {"\\nabla\\cdot ", Vector("E"), "=", Frac("\\rho", {"\\varepsilon", Sub("0")})},
      {"\\nabla\\cdot ", Vector("B"), "=0"},
      {"\\nabla\\times ", Vector("E"), "=-", Partial(Vector("B"), "t")},
      {"\\nabla\\times ", Vector("B"), "=\\mu", Sub("0"),
       Paren({Vector("J"), "+\\varepsilon", Sub("0"), Partial(Vector("E"), "t")})},
  }));
}

CEq* Determinant(CEqn&) {
  return Box({Bars(Matrix(3, {"a", "b", "c", "d", "e", "f", "g", "h", "i"})), "=a(ei-fh)-b(di-fg)+c(dh-eg)"});
}

CEq* ContinuedFraction(CEqn&) {
  Seq tail = "1+\\cdots";
  for (int i = 0; i < 3; ++i) tail = Seq{"1+", Frac("1", tail)};
  return Box({"\\varphi=", tail});
}

CEq* Piecewise(CEqn&) {
  return Box({Bars("x"), "=",
              Fill(eq_make_left(EQVARIABLE_LBRACE),
                   {Matrix(2, {"x,", {Words("if "), "x\\geq 0"}, "-x,", {Words("if "), "x<0"}}, EQALIGN_H_LEFT)})});
}

CEq* Stirling(CEqn&) { return Box({"n!\\approx ", Sqrt("2\\pi n"), Paren(Frac("n", "e")), Sup("n")}); }

CEq* Taylor(CEqn&) {
  return Box({"f(x)=", Sum({Frac({"f", Sup("(n)"), "(a)"}, "n!"), Paren("x-a"), Sup("n")}, "n=0", "\\infty")});
}

CEq* Euler(CEqn&) { return Box({"e", Sup("i\\pi"), "+1=0"}); }

CEq* Cauchy(CEqn&) {
  return Box({"f(a)=", Frac("1", "2\\pi i"),
              Fill(eq_make_int_sub_box(0, EQINTEGRAL_CONTOUR, 1), {{Frac("f(z)", "z-a"), "dz"}, "\\gamma"})});
}

CEq* BinomialSum(CEqn&) { return Box({Sum(Binomial("n", "k"), "k=0", "n"), "=2", Sup("n")}); }

CEq* NestedRadicals(CEqn&) {
  return Box({"3=", Sqrt({"1+2", Sqrt({"1+3", Sqrt({"1+4", Sqrt("1+\\cdots")})})}), ",", Space(6),
              Fill(eq_make_root_of(), {{"2+", Sqrt("5")}, "3"}), "+", Fill(eq_make_root_of(), {{"2-", Sqrt("5")}, "3"}),
              "=1"});
}

CEq* AlignedDerivation(CEqn&) {
  return Box(Lines({
      {Squared(Paren("a+b")), "=(a+b)(a+b)"},
      {"=", Squared("a"), "+ab+ba+", Squared("b")},
      {"=", Squared("a"), "+2ab+", Squared("b")},
  }));
}

CEq* NuclearDecay(CEqn&) {
  return Box({Isotope("238", "92", "U"), "\\rightarrow ", Isotope("234", "90", "Th"), "+", Isotope("4", "2", "He")});
}

CEq* CommutativeSquare(CEqn&) {
  return Box(Matrix(3, {"A",
                        RightArrow("f"),
                        "B",  //
                        {"g", "\\downarrow "},
                        {},
                        {"\\downarrow ", "h"},  //
                        "C",
                        RightArrow("k"),
                        "D"}));
}

CEq* LimitWithText(CEqn&) {
  return Box({Limit({"n\\rightarrow\\infty", ",", Space(5), Words("n even")}), "a", Sub("n"), "=0"});
}

CEq* ColorsAndNudges(CEqn& doc) {
  for (const SInt32 i : {2, 4}) doc.m_colors->appendWithFixedUID(gFactoryDefineColorTbl[i]);
  constexpr UInt32 kRed = 2, kBlue = 4;
  return Box({Squared(Paren({Colored("a", kRed), "+", Colored("b", kBlue)})), "=", Colored("a", kRed),
              Nudged(Sup("2"), 0, -16), "+2", Colored("a", kRed), Colored("b", kBlue), "+", Colored("b", kBlue),
              Nudged(Sup("2"), 0, -16), Nudged(Words(" (expand)"), 64, 0)});
}

CEq* Gaussian(CEqn&) {
  return Box(
      {Integral(EQINTEGRAL_PLAIN, {"e", Sup({"-", Squared("x")}), "dx"}, "-\\infty", "\\infty"), "=", Sqrt("\\pi")});
}

CEq* Fourier(CEqn&) {
  return Box({Accented(Char('f'), EQACCENT_UPPER, ACCENT_HAT),
              "(\\xi)=", Integral(EQINTEGRAL_PLAIN, {"f(x)e", Sup("-2\\pi ix\\xi"), "dx"}, "-\\infty", "\\infty")});
}

CEq* Schroedinger(CEqn&) {
  return Box({"i\\hbar ", Partial("", "t"), "\\Psi=",
              Brackets({"-", Frac(Squared("\\hbar"), "2m"), Frac(Squared("\\partial "), Squared("\\partial x")), "+V"}),
              "\\Psi"});
}

CEq* TrigIdentity(CEqn&) { return Box({"sin", Sup("2"), "\\theta+cos", Sup("2"), "\\theta=1"}); }

CEq* Basel(CEqn&) { return Box({Sum(Frac("1", Squared("n")), "n=1", "\\infty"), "=", Frac(Squared("\\pi"), "6")}); }

CEq* DerivativeLimit(CEqn&) {
  return Box(
      {Accented(Char('f'), EQACCENT_RIGHT, ACCENT_PRIME), "(x)=", Limit("h\\rightarrow 0"), Frac("f(x+h)-f(x)", "h")});
}

CEq* AugmentedMatrix(CEqn&) {
  CEq* matrix = Matrix(4, {"1", "2", "3", "4", "0", "1", "5", "6", "0", "0", "1", "7"});
  CEq* rule = Stretchy(EQVARIABLE_LINE);
  rule->m_parent = matrix;
  matrix->GetMatrixInfo()->SetVRule(2, 0, 2, rule);
  return Box(Brackets(matrix));
}

CEq* EulerProduct(CEqn&) {
  return Box({Fill(eq_make_op_under_box(SymbolIndex("\\prod"), 1),
                   {Frac("1", {"1-p", Sup("-s")}), {"p", Space(5), Words("prime")}}),
              "=\\zeta(s)"});
}

CEq* GaussSum(CEqn&) {
  return Box({Fill(eq_make_upper_horizontal(EQVARIABLE_OVERBRACE, BraceValue(EQVARIABLE_OVERBRACE)),
                   {"1+2+\\cdots+n", {"n", Space(5), Words("terms")}}),
              "=", Frac("n(n+1)", "2")});
}

CEq* SetBuilder(CEqn&) {
  return Box(
      {"S=", Fenced(EQVARIABLE_LBRACE, EQVARIABLE_RBRACE,
                    {Fill(eq_make_mid(EQVARIABLE_LINE), {{"x\\in ", Styled("R", EQSTYLE_BLACKBOARD)}, "x>0"})})});
}

CEq* Norm(CEqn&) {
  return Box({Fenced(EQVARIABLE_VERTICAL_DOUBLE_LINE, EQVARIABLE_VERTICAL_DOUBLE_LINE, Vector("x")), Sub("2"), "=",
              Sqrt(Sum({Bars({"x", Sub("i")}), Sup("2")}, "i=1", "n"))});
}

CEq* PolynomialDivision(CEqn&) {
  return Box({"x-1", Fill(eq_make_division_quotient(), {{Squared("x"), "-1"}, "x+1"})});
}

CEq* FloorAndCeiling(CEqn&) {
  return Box({Fenced(EQVARIABLE_LFLOOR, EQVARIABLE_RFLOOR, "x"), "+", Fenced(EQVARIABLE_LCEIL, EQVARIABLE_RCEIL, "y"),
              "\\leq x+y+1"});
}

CEq* DoubleIntegral(CEqn&) {
  return Box({Fill(eq_make_int_under_box(0, EQINTEGRAL_PLAIN, 2), {"f(x,y)dA", "D"}), "=",
              Integral(EQINTEGRAL_PLAIN, {Integral(EQINTEGRAL_PLAIN, "f(x,y)dy", "c", "d"), "dx"}, "a", "b")});
}

CEq* BinomialTheorem(CEqn&) {
  return Box({Paren("x+y"), Sup("n"), "=", Sum({Binomial("n", "k"), "x", Sup("n-k"), "y", Sup("k")}, "k=0", "n")});
}

constexpr Equation kEquations[] = {
    {"quadratic-formula", "the quadratic formula", QuadraticFormula},
    {"maxwell-equations", "Maxwell's equations in differential form, four lines aligned at =", Maxwell},
    {"determinant-3x3", "a 3 x 3 determinant and its expansion", Determinant},
    {"continued-fraction", "a continued fraction for the golden ratio", ContinuedFraction},
    {"piecewise-function", "a piecewise function: a brace and a left-aligned matrix with text", Piecewise},
    {"stirling-approximation", "Stirling's approximation", Stirling},
    {"taylor-series", "a Taylor series with a sum and limits", Taylor},
    {"euler-identity", "Euler's identity", Euler},
    {"cauchy-integral-formula", "the Cauchy integral formula with a contour integral", Cauchy},
    {"binomial-coefficient-sum", "a sum of binomial coefficients", BinomialSum},
    {"nested-radicals", "nested square roots and cube roots", NestedRadicals},
    {"aligned-derivation", "a derivation in three lines aligned at =", AlignedDerivation},
    {"nuclear-decay", "a decay formula of isotopes with pre-scripts", NuclearDecay},
    {"commutative-square", "an arrow diagram in a matrix with labelled arrows and an empty cell", CommutativeSquare},
    {"limit-with-text", "a limit with text under it", LimitWithText},
    {"colors-and-nudges", "an expansion with coloured letters, nudged exponents and a nudged remark", ColorsAndNudges},
    {"gaussian-integral", "the Gaussian integral", Gaussian},
    {"fourier-transform", "the Fourier transform with an accented letter", Fourier},
    {"schroedinger-equation", "the Schroedinger equation with partial derivatives", Schroedinger},
    {"trigonometric-identity", "sine and cosine squared, function names", TrigIdentity},
    {"basel-problem", "the sum of inverse squares", Basel},
    {"derivative-limit", "the derivative as a limit, a primed letter", DerivativeLimit},
    {"augmented-matrix", "an augmented matrix with a vertical rule", AugmentedMatrix},
    {"euler-product", "the Euler product with text under the operator", EulerProduct},
    {"gauss-sum", "a sum with an overbrace and its label", GaussSum},
    {"set-builder", "a set in braces with a middle bar and a blackboard letter", SetBuilder},
    {"vector-norm", "a norm in double bars and a root of a sum", Norm},
    {"polynomial-division", "a long division with its quotient", PolynomialDivision},
    {"floor-and-ceiling", "floor and ceiling fences", FloorAndCeiling},
    {"double-integral", "a double integral over a region and iterated integrals", DoubleIntegral},
    {"binomial-theorem", "the binomial theorem", BinomialTheorem},
};

}  // namespace

void AddRealisticFixtures(FixtureList& out) {
  for (const Equation& e : kEquations) out.push_back({std::string("equation-") + e.name + ".kvf", e.covers, e.build});
}

}  // namespace fixtures
