// Content MathML operators with a form of their own, qualifiers and
// calculus, vectors, matrices and piecewise definitions to KVF; each
// import must also open in the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/MathMLConvert/MathMLImportSupport.h"

namespace {

using mathmltest::Import;
using mathmltest::Math;
using mathmltest::T;
using mathmltest::V;

// The arguments go in as ready markup after the empty operator element, unescaped and in the order
// given. Qualifiers such as degree, logbase or bvar therefore travel in the same string as the
// operands. An empty string leaves the operator alone in its apply, which is how the gcd, limit,
// factorial, exp and diff rows test having no operands.
std::string Apply(const std::string& op, const std::string& arguments) {
  return "<apply><" + op + "/>" + arguments + "</apply>";
}
// The name is put in unescaped, so it must already be valid XML text. Its length and case matter
// to the expectations: a lowercase a comes out as plain \C(a), while a single capital such as A
// carries the list [,,,2,,,,,0,1].
std::string Ci(const char* name) { return std::string("<ci>") + name + "</ci>"; }
// A number and a name take different paths when partialdiff adds up its order: degree 2 plus one
// more variable becomes 3, but degree n plus one more stays a written sum.
std::string Cn(const char* value) { return std::string("<cn>") + value + "</cn>"; }
// The inner markup may hold more than one name, and a degree before or after a name. The
// partialdiff rows rely on this to bind y and x in a single bvar.
std::string Bvar(const std::string& inner) { return "<bvar>" + inner + "</bvar>"; }
// Placed inside a bvar it belongs to that variable; placed directly in the apply it belongs to the
// operator, as in the root, moment and "order given" rows.
std::string Degree(const std::string& inner) { return "<degree>" + inner + "</degree>"; }
// The same text opens and closes the element, so the name cannot carry attributes. Rows that need
// type or mathcolor spell their markup out instead.
std::string Tag(const char* name, const std::string& inner) {
  return std::string("<") + name + ">" + inner + "</" + name + ">";
}
// Two different operands, so that an expectation shows which one landed where: divide must give
// the box of b before the box of a, while factorof keeps a first.
const std::string ab = Ci("a") + Ci("b");

// One row of a table that must import. The two markup fields are strings because the rows are
// joined at run time from the helpers and from T and V.
struct Case {
  // Passed on as the label of the row, and printed again when the warnings check fails, so keep it
  // distinct within a table.
  const char* what;
  std::string mathml;
  // The expected KVF from the outer \B box inwards. Box order is part of the expectation, and it
  // need not follow the order of the operands in the markup.
  std::string content;
};

// Adds the table loop to the shared import fixture, so a test here is just a list of rows.
class MathMLImportCalculus : public mathmltest::ImportTest {
 protected:
  // Takes only rows that import without a warning. An import with the right content still fails
  // its row if it warns, so a case that is meant to warn needs a check of its own.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // Each row gets freshly made import parameters. The result is kept because the content
      // comparison does not replace the warnings check that follows.
      const mathmltest::Imported r = ExpectContent(c.what, c.mathml, mathmltest::ImportParams(), c.content);
      // EXPECT rather than ASSERT lets the loop go on to the remaining rows, so one run reports
      // every row that warns.
      EXPECT_EQ(r.warnings, "") << c.what;
    }
  }
};

// Covers operators whose layout is not simply a sign between operands. Most named functions become
// the name and a T(0,3) fence with comma-separated arguments, but ln, log and determinant set the
// operand straight after the name.
TEST_F(MathMLImportCalculus, OperatorsWithAFormOfTheirOwn) {
  // Details that are easy to break: gcd of nothing keeps an empty fence, while a csymbol without
  // arguments has none. The fraction T(6) holds the denominator first, and the root T(12, 0) holds
  // the radicand before the degree. Variance is the sdev form with a T(17) box of 2 after the
  // fence. In moment, the degree 3 is attached to X, and the momentabout value p does not appear
  // in the result.
  Check({
      {"csymbol alone", Math("<apply><csymbol>F</csymbol></apply>"), "\\B{\\C[,,,2,,,,,0,1](F)}"},
      {"csymbol with two arguments", Math("<apply><csymbol>F</csymbol>" + ab + "</apply>"), "\\B{\\C[,,,2,,,,,0,1](F)" + T + "(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}" + V + "(3)" + V + "(4)}}"},
      {"ci as a function", Math("<apply><ci>g</ci>" + ab + "</apply>"), "\\B{\\C(g)" + T + "(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}" + V + "(3)" + V + "(4)}}"},
      {"fn with one argument", Math("<apply><fn><ci>f</ci></fn>" + Ci("x") + "</apply>"), "\\B{\\C(f)" + T + "(0,3){\\B{\\C(x)}" + V + "(3)" + V + "(4)}}"},
      {"fn with two arguments keeps both", Math("<apply><fn><ci>f</ci></fn>" + Ci("x") + Ci("y") + "</apply>"), "\\B{\\C(f)" + T + "(0,3){\\B{\\C(x)\\C(\\,)\\C(y)}" + V + "(3)" + V + "(4)}}"},
      {"gcd of nothing", Math(Apply("gcd", "")), "\\B{\\C(gcd)" + T + "(0,3){\\B{}" + V + "(3)" + V + "(4)}}"},
      {"lcm of two", Math(Apply("lcm", ab)), "\\B{\\C(lcm)" + T + "(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}" + V + "(3)" + V + "(4)}}"},
      {"inverse", Math(Apply("inverse", Ci("f"))), "\\B{\\C(f)" + T + "(17){\\B{\\S(291)\\C[,,,,,,12,0,,1](1)}}}"},
      {"codomain", Math(Apply("codomain", Ci("f"))), "\\B{\\C(codomain)" + T + "(0,3){\\B{\\C(f)}" + V + "(3)" + V + "(4)}}"},
      {"quotient", Math(Apply("quotient", ab)), "\\B{" + T + "(0,3){\\B{" + T + "(10){\\B{\\C(a)}\\B{\\C(b)}" + V + "(21)}}" + V + "(5)" + V + "(6)}}"},
      {"factorial", Math(Apply("factorial", Ci("n"))), "\\B{\\C(n)\\C(!)}"},
      {"divide", Math(Apply("divide", ab)), "\\B{" + T + "(6){\\B{\\C(b)}\\B{\\C(a)}" + V + "(23)}}"},
      {"power", Math(Apply("power", Ci("x") + Cn("2"))), "\\B{\\C(x)" + T + "(17){\\B{\\C(2)}}}"},
      {"square root", Math(Apply("root", Ci("x"))), "\\B{" + T + "(11, 0){\\B{\\C(x)}" + V + "(0)}}"},
      {"root with a degree", Math(Apply("root", Degree(Cn("3")) + Ci("x"))), "\\B{" + T + "(12, 0){\\B{\\C(x)}\\B{\\C(3)}" + V + "(0)}}"},
      {"not", Math(Apply("not", Ci("p"))), "\\B{\\S(306)\\C(p)}"},
      {"abs", Math(Apply("abs", Ci("x"))), "\\B{" + T + "(0,0){\\B{\\C(x)}" + V + "(22)" + V + "(22)}}"},
      {"card is abs", Math(Apply("card", Ci("A"))), "\\B{" + T + "(0,0){\\B{\\C[,,,2,,,,,0,1](A)}" + V + "(22)" + V + "(22)}}"},
      {"conjugate", Math(Apply("conjugate", Ci("z"))), "\\B{" + T + "(46){\\B{\\C(z)}" + V + "(23)}}"},
      {"arg", Math(Apply("arg", Ci("z"))), "\\B{\\C(arg)" + T + "(0,3){\\B{\\C(z)}" + V + "(3)" + V + "(4)}}"},
      {"real", Math(Apply("real", Ci("z"))), "\\B{\\S(35)" + T + "(0,3){\\B{\\C(z)}" + V + "(3)" + V + "(4)}}"},
      {"imaginary", Math(Apply("imaginary", Ci("z"))), "\\B{\\S(15)" + T + "(0,3){\\B{\\C(z)}" + V + "(3)" + V + "(4)}}"},
      {"floor", Math(Apply("floor", Ci("x"))), "\\B{" + T + "(0,3){\\B{\\C(x)}" + V + "(11)" + V + "(12)}}"},
      {"ceiling", Math(Apply("ceiling", Ci("x"))), "\\B{" + T + "(0,3){\\B{\\C(x)}" + V + "(13)" + V + "(14)}}"},
      {"factorof", Math(Apply("factorof", ab)), "\\B{" + T + "(5){\\B{\\C(a)}\\B{\\C(b)}" + V + "(22)}}"},
      {"exp", Math(Apply("exp", Ci("x"))), "\\B{\\C(e)" + T + "(17){\\B{\\C(x)}}}"},
      {"ln", Math(Apply("ln", Ci("x"))), "\\B{\\C(ln)\\C(x)}"},
      {"log", Math(Apply("log", Ci("x"))), "\\B{\\C(log)\\C(x)}"},
      {"log with a base", Math(Apply("log", "<logbase>" + Cn("2") + "</logbase>" + Ci("x"))), "\\B{" + T + "(25){\\B{\\C(log)}\\B{\\C(2)}}\\C(x)}"},
      {"determinant", Math(Apply("determinant", Ci("A"))), "\\B{\\C(det)\\C[,,,2,,,,,0,1](A)}"},
      {"transpose", Math(Apply("transpose", Ci("A"))), "\\B{\\C[,,,2,,,,,0,1](A)" + T + "(17){\\B{\\C[,,,2,,,,,0,1](T)}}}"},
      {"selector", Math(Apply("selector", Ci("A") + Ci("i") + Ci("j"))), "\\B{\\C[,,,2,,,,,0,1](A)" + T + "(16){\\B{\\C(i)\\C(\\,)\\C(j)}}}"},
      {"divergence", Math(Apply("divergence", Ci("F"))), "\\B{\\S[,,,,,,12,0,,1](301)\\S(129)\\C[,,,2,,,,,0,1](F)}"},
      {"grad", Math(Apply("grad", Ci("f"))), "\\B{\\S[,,,,,,12,0,,1](301)\\C(f)}"},
      {"curl", Math(Apply("curl", Ci("F"))), "\\B{\\S[,,,,,,12,0,,1](301)\\S(464)\\C[,,,2,,,,,0,1](F)}"},
      {"laplacian", Math(Apply("laplacian", Ci("f"))), "\\B{\\S[,,,,,,12,0,,1](301)" + T + "(17){\\B{\\C(2)}}\\C(f)}"},
      {"mean", Math(Apply("mean", Ci("X") + Ci("Y"))), "\\B{" + T + "(0,3){\\B{\\C[,,,2,,,,,0,1](X)\\C(\\,)\\C[,,,2,,,,,0,1](Y)}" + V + "(9)" + V + "(10)}}"},
      {"sdev", Math(Apply("sdev", Ci("X"))), "\\B{\\S(418)" + T + "(0,3){\\B{\\C[,,,2,,,,,0,1](X)}" + V + "(3)" + V + "(4)}}"},
      {"variance", Math(Apply("variance", Ci("X") + Ci("Y"))), "\\B{\\S(418)" + T + "(0,3){\\B{\\C[,,,2,,,,,0,1](X)\\C(\\,)\\C[,,,2,,,,,0,1](Y)}" + V + "(3)" + V + "(4)}" + T + "(17){\\B{\\C(2)}}}"},
      {"median", Math(Apply("median", Ci("X"))), "\\B{\\C(median)" + T + "(0,3){\\B{\\C[,,,2,,,,,0,1](X)}" + V + "(3)" + V + "(4)}}"},
      {"moment", Math(Apply("moment", Degree(Cn("3")) + "<momentabout>" + Ci("p") + "</momentabout>" + Ci("X"))), "\\B{" + T + "(0,3){\\B{\\C[,,,2,,,,,0,1](X)" + T + "(17){\\B{\\C(3)}}}" + V + "(9)" + V + "(10)}}"},
  });
}

// The qualifiers present choose the template. An integral uses T(30) without limits, T(31) with a
// domain and T(32) with two ends, whether these come from lowlimit and uplimit or from an
// interval. The large operators step likewise through T(35,0), T(36,0) and T(37,0).
TEST_F(MathMLImportCalculus, QualifiersAndCalculus) {
  // The plain bound variable shared by many rows. For int it also decides whether d and x follow
  // the body: int of f alone has neither.
  const std::string x = Bvar(Ci("x"));
  // The order of a partialdiff is the sum of its degrees, a variable without one counting as 1: x
  // of degree 2 with y gives 3, and x of degree 3 with y in one bvar gives 4. A total of 1 is not
  // written, and an order given directly, such as k, is used as it stands. The operand follows the
  // fraction, whereas diff puts it in the numerator box. A diff without bvar is a prime: \A(1,5)
  // on the one-letter f, but T(26) for fg, and for a sum, which is fenced first.
  Check({
      {"max of three", Math(Apply("max", ab + Ci("c"))), "\\B{\\C(max)" + T + "(0,3){\\B{\\C(a)\\C(\\,)\\C(b)\\C(\\,)\\C(c)}" + V + "(7)" + V + "(8)}}"},
      {"max by condition", Math(Apply("max", x + Tag("condition", Apply("lt", Ci("x") + Cn("1"))) +
                                                 Apply("power", Ci("x") + Cn("2")))),
       "\\B{\\C(max)" + T + "(0,3){\\B{\\C(x)" + T + "(17){\\B{\\C(2)}}\\C(|)\\C(x)\\S(574)\\C(1)}" + V + "(7)" + V + "(8)}}"},
      {"max with a bvar and no condition", Math(Apply("max", x + Ci("y"))), "\\B{\\C(max)" + T + "(0,3){\\B{\\C(x)\\C(|)\\C(y)}" + V + "(7)" + V + "(8)}}"},
      {"forall", Math(Apply("forall", x + Ci("P"))), "\\B{\\S(195)\\C(x)\\C(:)\\C[,,,2,,,,,0,1](P)}"},
      {"forall by condition", Math(Apply("forall", x + Tag("condition", Ci("C")) + Ci("P"))), "\\B{\\S(195)\\C[,,,2,,,,,0,1](C)\\C(:)\\C[,,,2,,,,,0,1](P)}"},
      // The domain's value follows the body.
      {"exists with a domain", Math(Apply("exists", x + Tag("domainofapplication", Ci("D")) + Ci("P"))),
       "\\B{\\S(192)\\C(x)\\C(:)\\C[,,,2,,,,,0,1](P)\\C[,,,2,,,,,0,1](D)}"},
      {"union of two", Math(Apply("union", ab)), "\\B{\\C(a)\\S(147)\\C(b)}"},
      {"union of three keeps the third", Math(Apply("union", ab + Ci("c"))), "\\B{\\C(a)\\S(147)\\C(b)\\S(147)\\C(c)}"},
      {"intersect over a condition",
       Math(Apply("intersect", Bvar(Ci("i")) + Tag("condition", Ci("C")) + Ci("A"))), "\\B{" + T + "(22){\\B{\\S(128)}\\B{\\C(i)\\C[,,,2,,,,,0,1](C)}}\\C[,,,2,,,,,0,1](A)}"},
      {"int of f alone", Math(Apply("int", Ci("f"))), "\\B{" + T + "(30){\\B{\\C(f)}\\I(0,1)}}"},
      {"int from 0 to 1", Math(Apply("int", x + Tag("lowlimit", Cn("0")) + Tag("uplimit", Cn("1")) + Ci("f"))), "\\B{" + T + "(32){\\B{\\C(f)\\C(d)\\C(x)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}"},
      {"int sin x dx without limits", Math(Apply("int", x + Apply("sin", Ci("x")))), "\\B{" + T + "(30){\\B{\\C(sin)\\C(x)\\C(d)\\C(x)}\\I(0,1)}}"},
      {"int over an interval", Math(Apply("int", x + Tag("interval", ab) + Ci("f"))), "\\B{" + T + "(32){\\B{\\C(f)\\C(d)\\C(x)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,1)}}"},
      {"int over a domain", Math(Apply("int", x + Tag("domainofapplication", Ci("D")) + Ci("f"))), "\\B{" + T + "(31){\\B{\\C(f)\\C(d)\\C(x)}\\B{\\C[,,,2,,,,,0,1](D)}\\I(0,1)}}"},
      {"diff", Math(Apply("diff", x + Ci("f"))), "\\B{" + T + "(6){\\B{\\C(d)\\C(x)}\\B{\\C(d)\\C(f)}" + V + "(23)}}"},
      {"diff of degree 2", Math(Apply("diff", Bvar(Ci("x") + Degree(Cn("2"))) + Ci("f"))), "\\B{" + T + "(6){\\B{\\C(d)\\C(x)" + T + "(17){\\B{\\C(2)}}}\\B{\\C(d)" + T + "(17){\\B{\\C(2)}}\\C(f)}" + V + "(23)}}"},
      {"diff of f alone is a prime", Math(Apply("diff", Ci("f"))), "\\B{\\A(1,5){\\C(f)}}"},
      {"diff of a longer name keeps it whole", Math(Apply("diff", Ci("fg"))), "\\B{" + T + "(26){\\B{\\C(fg)}\\B{\\C(')}}}"},
      {"diff of an operation", Math(Apply("diff", Apply("plus", ab))), "\\B{" + T + "(26){\\B{" + T + "(0,3){\\B{\\C(a)\\S(378)\\C(b)}" + V + "(3)" + V + "(4)}}\\B{\\C(')}}}"},
      {"partialdiff of first order", Math(Apply("partialdiff", x + Ci("f"))), "\\B{" + T + "(6){\\B{\\S(373)\\C(x)}\\B{\\S(373)}" + V + "(23)}\\C(f)}"},
      {"partialdiff in y and x", Math(Apply("partialdiff", Bvar(Ci("y")) + x + Ci("f"))), "\\B{" + T + "(6){\\B{\\S(373)\\C(y)\\S(373)\\C(x)}\\B{\\S(373)" + T + "(17){\\B{\\C(2)}}}" + V + "(23)}\\C(f)}"},
      {"partialdiff of degrees 2 and none",
       Math(Apply("partialdiff", Bvar(Ci("x") + Degree(Cn("2"))) + Bvar(Ci("y")) + Ci("f"))), "\\B{" + T + "(6){\\B{\\S(373)\\C(x)" + T + "(17){\\B{\\C(2)}}\\S(373)\\C(y)}\\B{\\S(373)" + T + "(17){\\B{\\C(3)}}}" + V + "(23)}\\C(f)}"},
      {"partialdiff of degrees n and none",
       Math(Apply("partialdiff", Bvar(Ci("x") + Degree(Ci("n"))) + Bvar(Ci("y")) + Ci("f"))), "\\B{" + T + "(6){\\B{\\S(373)\\C(x)" + T + "(17){\\B{\\C(n)}}\\S(373)\\C(y)}\\B{\\S(373)" + T + "(17){\\B{\\C(n)\\S(378)\\C(1)}}}" + V + "(23)}\\C(f)}"},
      {"partialdiff of one bvar holding y and x, as sympy writes it",
       Math(Apply("partialdiff", Bvar(Ci("y") + Ci("x")) + Ci("f"))), "\\B{" + T + "(6){\\B{\\S(373)\\C(y)\\S(373)\\C(x)}\\B{\\S(373)" + T + "(17){\\B{\\C(2)}}}" + V + "(23)}\\C(f)}"},
      {"partialdiff of one bvar holding x, its degree 3, and y",
       Math(Apply("partialdiff", Bvar(Ci("x") + Degree(Cn("3")) + Ci("y")) + Ci("f"))), "\\B{" + T + "(6){\\B{\\S(373)\\C(x)" + T + "(17){\\B{\\C(3)}}\\S(373)\\C(y)}\\B{\\S(373)" + T + "(17){\\B{\\C(4)}}}" + V + "(23)}\\C(f)}"},
      {"partialdiff of one bvar with its degree first", Math(Apply("partialdiff", Bvar(Degree(Cn("2")) + Ci("x")) + Ci("f"))),
       "\\B{" + T + "(6){\\B{\\S(373)\\C(x)" + T + "(17){\\B{\\C(2)}}}\\B{\\S(373)" + T + "(17){\\B{\\C(2)}}}" + V + "(23)}\\C(f)}"},
      {"partialdiff with the order given", Math(Apply("partialdiff", x + Bvar(Ci("y")) + Degree(Ci("k")) + Ci("f"))), "\\B{" + T + "(6){\\B{\\S(373)\\C(x)\\S(373)\\C(y)}\\B{\\S(373)" + T + "(17){\\B{\\C(k)}}}" + V + "(23)}\\C(f)}"},
      {"partialdiff without bvar", Math(Apply("partialdiff", Tag("list", Cn("1")) + Ci("f"))), "\\B{\\C[,,,2,,,,,0,1](D)" + T + "(16){\\B{" + T + "(0,3){\\B{\\C(1)}" + V + "(5)" + V + "(6)}}}\\C(f)}"},
      {"a bvar of two letters stays whole", Math(Apply("diff", Bvar(Ci("xy")) + Ci("f"))), "\\B{" + T + "(6){\\B{\\C(d)\\C(xy)}\\B{\\C(d)\\C(f)}" + V + "(23)}}"},
      {"sum from 1 to n", Math(Apply("sum", Bvar(Ci("i")) + Tag("lowlimit", Cn("1")) + Tag("uplimit", Ci("n")) +
                                                Ci("a"))),
       "\\B{" + T + "(37,0){\\B{\\C(a)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
      {"sum over a bvar without limits", Math(Apply("sum", Bvar(Ci("i")) + Ci("a"))), "\\B{" + T + "(35,0){\\B{\\C(a)}\\L(450,1)}}"},
      {"product over a condition", Math(Apply("product", Bvar(Ci("i")) + Tag("condition", Ci("C")) + Ci("a"))), "\\B{" + T + "(36,0){\\B{\\C(a)}\\B{\\C[,,,2,,,,,0,1](C)}\\L(389,1)}}"},
      {"limit", Math(Apply("limit", x + Tag("lowlimit", Cn("0")) + Ci("f"))), "\\B{" + T + "(28){\\B{\\C(lim)}\\B{\\C(x)\\S(401)\\C(0)}}\\C(f)}"},
      {"limit by condition", Math(Apply("limit", x + Tag("condition", Apply("tendsto", Ci("x") + Cn("0"))) + Ci("f"))),
       "\\B{" + T + "(28){\\B{\\C(lim)}\\B{\\C(x)\\S(401)\\C(0)}}\\C(f)}"},
      {"limit alone", Math(Apply("limit", "")), "\\B{" + T + "(28){\\B{\\C(lim)}\\B{}}}"},
      {"tendsto from above", Math("<apply><tendsto type='above'/>" + ab + "</apply>"), "\\B{\\C(a)\\S(413)\\C(b)}"},
      {"tendsto from below", Math("<apply><tendsto type='below'/>" + ab + "</apply>"), "\\B{\\C(a)\\S(305)\\C(b)}"},
  });
}

// Vectors, matrices and piecewise definitions share the grid template T(47,...), so a change to
// how cells are laid out shows up in all three.
TEST_F(MathMLImportCalculus, VectorsMatricesAndPieces) {
  const std::string abc = ab + Ci("c");
  // Holds three matrixrow elements, not one, of 3, 2 and 3 cells. The short middle row forces
  // padding: the third column must come out as c, an empty box, h.
  const std::string row = [] {
    std::string s;
    for (const char* r : {"abc", "de", "fgh"}) {
      s += "<matrixrow>";
      // Each letter becomes a ci of its own, so abc is three cells and not one name. The
      // std::string wrapper makes the plus append a character; on a bare literal it would move the
      // pointer.
      for (const char* c = r; *c; ++c) s += std::string("<ci>") + *c + "</ci>";
      s += "</matrixrow>";
    }
    return s;
  }();
  // The first two numbers after 47 are rows and columns, but the cells are stored by column: each
  // \R is one column with a box per row. So a, b, c as a row is 1,3 with three \R of one box, and
  // as a column 3,1 with one \R of three boxes. The last two numbers are repeated in every \R: 1,0
  // for vectors, 0,1 for matrices, 0,0 for piecewise. An empty vector or piecewise has no grid,
  // just an empty box in its fence. The piecewise colour sits on the grid, not on the surrounding
  // brace.
  Check({
      {"a vector is a row", Math(Tag("vector", abc)), "\\B{" + T + "(0,3){\\B{" + T + "(47,1,3,1,0){\\R(1,0){\\B{\\C(a)}}\\R(1,0){\\B{\\C(b)}}\\R(1,0){\\B{\\C(c)}}}}" + V + "(3)" + V + "(4)}}"},
      {"a row vector is a row", Math("<vector type='row'>" + abc + "</vector>"), "\\B{" + T + "(0,3){\\B{" + T + "(47,1,3,1,0){\\R(1,0){\\B{\\C(a)}}\\R(1,0){\\B{\\C(b)}}\\R(1,0){\\B{\\C(c)}}}}" + V + "(3)" + V + "(4)}}"},
      {"a column vector is a column", Math("<vector type='column'>" + abc + "</vector>"), "\\B{" + T + "(0,3){\\B{" + T + "(47,3,1,1,0){\\R(1,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}}}" + V + "(3)" + V + "(4)}}"},
      {"an empty vector is its parentheses", Math("<vector/>"), "\\B{" + T + "(0,3){\\B{}" + V + "(3)" + V + "(4)}}"},
      {"rows of 3, 2, 3 make 3 by 3", Math(Tag("matrix", row)), "\\B{" + T + "(0,3){\\B{" + T + "(47,3,3,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(d)}\\B{\\C(f)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(e)}\\B{\\C(g)}}\\R(0,1){\\B{\\C(c)}\\B{}\\B{\\C(h)}}}}" + V + "(3)" + V + "(4)}}"},
      {"an empty row among others", Math(Tag("matrix", "<matrixrow/><matrixrow>" + ab + "</matrixrow>")), "\\B{" + T + "(0,3){\\B{" + T + "(47,2,2,0,1){\\R(0,1){\\B{}\\B{\\C(a)}}\\R(0,1){\\B{}\\B{\\C(b)}}}}" + V + "(3)" + V + "(4)}}"},
      {"piecewise", Math(Tag("piecewise", Tag("piece", Ci("a") + Ci("p")) + Tag("otherwise", Cn("0")))), "\\B{" + T + "(1,3){\\B{" + T + "(47,2,2,0,0){\\R(0,0){\\B{\\C(a)}\\B{\\C(0)}}\\R(0,0){\\B{\\C(p)}\\B{\\C(otherwise)}}}}" + V + "(7)}}"},
      {"piecewise of otherwise alone", Math(Tag("piecewise", Tag("otherwise", Cn("0")))), "\\B{" + T + "(1,3){\\B{" + T + "(47,1,2,0,0){\\R(0,0){\\B{\\C(0)}}\\R(0,0){\\B{\\C(otherwise)}}}}" + V + "(7)}}"},
      {"an empty piecewise is its brace", Math("<piecewise/>"), "\\B{" + T + "(1,3){\\B{}" + V + "(7)}}"},
      {"piecewise colour is the matrix's",
       Math("<piecewise mathcolor='red'>" + Tag("piece", Ci("a") + Ci("p")) + "</piecewise>"), "\\B{" + T + "(1,3){\\B{\\T[,,,,,,,,128,](47,1,2,0,0){\\R(0,0){\\B{\\C(a)}}\\R(0,0){\\B{\\C(p)}}}}" + V + "(7)}}"},
  });
}

// Operand counts and sizes that must be refused, each with the reader expected in the error
// detail. Some neighbours are accepted above: an empty vector imports but a matrix without rows
// does not, and an empty matrixrow is padded beside a filled one but refused when all rows are
// empty.
TEST_F(MathMLImportCalculus, MalformedOperationsFailWithTheReader) {
  // 33 rows of a single cell, so that the row count alone is out of range. This pins the refusal
  // at 33, not the largest size accepted.
  std::string tall = "<matrix>";
  for (int r = 0; r < 33; ++r) tall += "<matrixrow><ci>a</ci></matrixrow>";
  tall += "</matrix>";
  // The same count as elements of one vector. Without a type a vector is laid out as a row, so
  // here it is the number of columns that is too large.
  std::string wide = "<vector>";
  for (int c = 0; c < 33; ++c) wide += "<ci>a</ci>";
  wide += "</vector>";
  const struct {
    const char* what;
    std::string mathml;
    // The reader that reports the failure is not always named after the operator: divide with one
    // operand and a piece with one part are both expected from ReadChildNode. These are plain
    // literals, so the compiler does not tie them to the readers they name.
    const char* detail;
  } rows[] = {
      {"inverse of two", Math(Apply("inverse", ab)), "CMlMathML::ReadInverse"},
      {"domain of two", Math(Apply("domain", ab)), "CMlMathML::ReadDomain"},
      {"factorial of nothing", Math(Apply("factorial", "")), "CMlMathML::ReadFactorial"},
      {"power of one", Math(Apply("power", Ci("x"))), "CMlMathML::ReadPower"},
      {"power of three", Math(Apply("power", ab + Ci("c"))), "CMlMathML::ReadPower"},
      {"exp of nothing", Math(Apply("exp", "")), "CMlMathML::ReadExp"},
      {"divide of one", Math(Apply("divide", Ci("a"))), "CMlMathML::ReadChildNode"},
      {"max of one", Math(Apply("max", Ci("a"))), "CMlMathML::ReadMaxMin"},
      {"forall of nothing bound", Math(Apply("forall", Ci("P"))), "CMlMathML::ReadForall"},
      {"int of two without limits", Math(Apply("int", ab)), "CMlMathML::ReadInt"},
      {"int over an interval of one end", Math(Apply("int", Bvar(Ci("x")) + Tag("interval", Ci("a")) + Ci("f"))),
       "CMlMathML::ReadInt"},
      {"diff of nothing", Math(Apply("diff", "")), "CMlMathML::ReadDiff"},
      {"sum of two without limits", Math(Apply("sum", ab)), "CMlMathML::ReadSum"},
      {"a matrix without rows", Math("<matrix/>"), "CMlMathML::ReadMatrix"},
      {"a matrix of empty rows", Math("<matrix><matrixrow/><matrixrow/></matrix>"), "CMlMathML::ReadMatrix"},
      {"a matrix of 33 rows", Math(tall), "CMlMathML::ReadMatrix"},
      {"a vector of 33", Math(wide), "CMlMathML::ReadVector"},
      {"a piece of one part", Math(Tag("piecewise", Tag("piece", Ci("a")))), "CMlMathML::ReadChildNode"},
  };
  for (const auto& row : rows) mathmltest::ExpectMalformed(row.what, row.mathml, row.detail);
}

}  // namespace
