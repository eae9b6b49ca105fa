// Content MathML to KVF: every n-ary operator, leaf and grouping element,
// the rule of parentheses on its own and in place, and the marks a target
// learnt late.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MathMLConvert/mathml/MathMLContent.h"
#include "model/CEqn.h"
#include "tests/MathMLConvert/MathMLImportSupport.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"

namespace mathmlimportcontent {

using mathmltest::Import;
using mathmltest::ImportParams;
using mathmltest::Math;
using mathmltest::T;
using mathmltest::V;

// Builds one apply element as text. The operator name becomes an empty element, so op has to be a
// bare element name; the arguments are pasted in unescaped and must already be markup. The result
// is itself a valid argument, which is how the nesting rows are made: Apply("times", Apply("plus",
// ab) + c) is a sum inside a product. An operator with content of its own, such as a ci naming a
// function, cannot go through here and is written out by hand.
std::string Apply(const std::string& op, const std::string& arguments) {
  return "<apply><" + op + "/>" + arguments + "</apply>";
}
// The two operands most rows share. They are joined without whitespace; the row with text and
// comments between arguments covers the other spelling.
const std::string ab = "<ci>a</ci><ci>b</ci>";

// One import and everything expected of it. It is filled as an aggregate, so a row gives its
// leading members in order and the rest take their defaults: three values mean no warnings and the
// default target. A new member belongs at the end with a default, or the existing rows shift.
struct Case {
  // Labels the row in failure messages. In OperationsInPlace the beginning of this text also
  // decides how the row is checked.
  const char* what;
  std::string mathml;
  // The whole KVF string, not a fragment, so a change in character attributes or in the order of
  // the pieces shows up as well as a wrong mark.
  std::string content;
  // Each warning is a line ended by a newline, and repeated ones are not merged: a number with two
  // sep elements and a stray leading part expects the same sep line twice. The empty default
  // asserts that nothing was reported.
  const char* warnings = "";  // all of them
  st_import_param params = ImportParams();
};

// The first group puts one operator between a and b. Some marks are symbols, rem and xor are words
// with a space on each side, and times writes no mark at all. An operator known but without a
// mark, such as setdiff, keeps both operands around a "?" and warns, while an unknown one such as
// foo warns and leaves the operands side by side.
const std::vector<Case>& OperatorCases() {
  // The arity rows fix how many marks n arguments give. Plus on a, b, c, d writes three marks and
  // all four operands; minus stops after c with two marks and warns about the rest. With one
  // argument, plus and minus put their mark in front and times writes the operand alone; with
  // none, plus writes nothing. The table is a function-local static, built on the first call from
  // a test, so it does not depend on the order in which strings in other translation units are
  // initialised.
  static const std::vector<Case> cases = {
      {"compose", Math(Apply("compose", ab)), "\\B{\\C(a)\\S(134)\\C(b)}"},
      {"minus", Math(Apply("minus", ab)), "\\B{\\C(a)\\S(291)\\C(b)}"},
      {"plus", Math(Apply("plus", ab)), "\\B{\\C(a)\\S(378)\\C(b)}"},
      {"rem", Math(Apply("rem", ab)), "\\B{\\C(a)\\C( mod )\\C(b)}"},
      {"times", Math(Apply("times", ab)), "\\B{\\C(a)\\C(b)}"},
      {"and", Math(Apply("and", ab)), "\\B{\\C(a)\\S(522)\\C(b)}"},
      {"or", Math(Apply("or", ab)), "\\B{\\C(a)\\S(519)\\C(b)}"},
      {"xor", Math(Apply("xor", ab)), "\\B{\\C(a)\\C( xor )\\C(b)}"},
      {"implies", Math(Apply("implies", ab)), "\\B{\\C(a)\\S(37)\\C(b)}"},
      {"in", Math(Apply("in", ab)), "\\B{\\C(a)\\S(226)\\C(b)}"},
      {"notin", Math(Apply("notin", ab)), "\\B{\\C(a)\\S(603)\\C(b)}"},
      {"subset", Math(Apply("subset", ab)), "\\B{\\C(a)\\S(438)\\C(b)}"},
      {"prsubset", Math(Apply("prsubset", ab)), "\\B{\\C(a)\\S(437)\\C(b)}"},
      {"notsubset", Math(Apply("notsubset", ab)), "\\B{\\C(a)\\S(440)\\C(b)}"},
      {"notprsubset", Math(Apply("notprsubset", ab)), "\\B{\\C(a)\\C[,,,,,,,,128,1](?)\\C(b)}", "The Tag is not supported. Converted to '?' : notprsubset\n"},
      {"setdiff", Math(Apply("setdiff", ab)), "\\B{\\C(a)\\C[,,,,,,,,128,1](?)\\C(b)}", "The Tag is not supported. Converted to '?' : setdiff\n"},
      {"cartesianproduct", Math(Apply("cartesianproduct", ab)), "\\B{\\C(a)\\S(464)\\C(b)}"},
      {"eq", Math(Apply("eq", ab)), "\\B{\\C(a)\\S(187)\\C(b)}"},
      {"neq", Math(Apply("neq", ab)), "\\B{\\C(a)\\S(304)\\C(b)}"},
      {"gt", Math(Apply("gt", ab)), "\\B{\\C(a)\\S(575)\\C(b)}"},
      {"lt", Math(Apply("lt", ab)), "\\B{\\C(a)\\S(574)\\C(b)}"},
      {"geq", Math(Apply("geq", ab)), "\\B{\\C(a)\\S(198)\\C(b)}"},
      {"leq", Math(Apply("leq", ab)), "\\B{\\C(a)\\S(257)\\C(b)}"},
      {"equivalent", Math(Apply("equivalent", ab)), "\\B{\\C(a)\\S(188)\\C(b)}"},
      {"approx", Math(Apply("approx", ab)), "\\B{\\C(a)\\S(60)\\C(b)}"},
      {"vectorproduct", Math(Apply("vectorproduct", ab)), "\\B{\\C(a)\\S(464)\\C(b)}"},
      {"scalarproduct", Math(Apply("scalarproduct", ab)), "\\B{\\C(a)\\S(126)\\C(b)}"},
      {"outerproduct", Math(Apply("outerproduct", ab)), "\\B{\\C(a)\\S(352)\\C(b)}"},
      // ---- arity
      {"plus alone writes nothing", Math(Apply("plus", "")), "\\B{}"},
      {"a unary minus", Math(Apply("minus", "<ci>a</ci>")), "\\B{\\S(291)\\C(a)}"},
      {"a unary plus", Math(Apply("plus", "<ci>a</ci>")), "\\B{\\S(378)\\C(a)}"},
      {"a unary times", Math(Apply("times", "<ci>a</ci>")), "\\B{\\C(a)}"},
      {"minus writes three of four and says so", Math(Apply("minus", ab + "<ci>c</ci><ci>d</ci>")),
       "\\B{\\C(a)\\S(291)\\C(b)\\S(291)\\C(c)}", "The arguments past the third are not supported. Ignored. : minus\n"},
      {"plus writes all four", Math(Apply("plus", ab + "<ci>c</ci><ci>d</ci>")), "\\B{\\C(a)\\S(378)\\C(b)\\S(378)\\C(c)\\S(378)\\C(d)}"},
      {"text and comments between arguments", Math("<apply><plus/> <!-- x --> <ci>a</ci>\n<ci>b</ci></apply>"), "\\B{\\C(a)\\S(378)\\C(b)}"},
      {"reln is an apply", Math("<reln><eq/>" + ab + "</reln>"), "\\B{\\C(a)\\S(187)\\C(b)}"},
      {"declare writes nothing", Math(Apply("declare", ab) + "<ci>z</ci>"), "\\B{\\C(z)}"},
      {"an empty apply writes nothing", Math("<apply/><apply> </apply>"), "\\B{}"},
      {"an empty apply in a sum is an empty pair", Math(Apply("plus", "<apply/><ci>a</ci>")), "\\B{" + T + "(0,3){\\B{}" + V + "(3)" + V + "(4)}\\S(378)\\C(a)}"},
      {"an unknown operator is a row after its warning", Math(Apply("foo", ab)), "\\B{\\C(a)\\C(b)}",
       "The Tag is not supported. Ignored. : foo\n"},
  };
  return cases;
}

// Leaves come first, then constants, then elements that wrap others. Several rows show content
// being reordered or read from attributes. A set with a condition and an expression writes the
// expression first: x squared, the bar, then x in N; without an expression the bound variable
// takes that place. An interval picks its two ends separately: closed gives V 5 and 6, open gives
// 3 and 4, so open-closed gives 3 and 6, and closure beats a conflicting type.
const std::vector<Case>& LeafCases() {
  // In the expected strings T(16) is followed by what hangs below the line and T(17) by what is
  // raised, as the msub and power rows show. The base 16 row therefore holds 16 twice for
  // different reasons: once as the template number and once as the text of the subscript. T(0,3)
  // encloses its content, and the two V values after it choose the left and right delimiter.
  static const std::vector<Case> cases = {
      // ---- cn
      {"an integer", Math("<cn>42</cn>"), "\\B{\\C(42)}"},
      {"an empty cn and ci", Math("<cn/><ci> </ci>"), "\\B{}"},
      {"a rational", Math("<cn type='rational'>22<sep/>7</cn>"), "\\B{\\C(22)\\C(/)\\C(7)}"},
      {"a rational with one part", Math("<cn type='rational'>22</cn>"), "\\B{\\C(22)\\C(/)}"},
      {"complex-cartesian", Math("<cn type='complex-cartesian'>3<sep/>4</cn>"), "\\B{\\C(3)\\S(378)\\C(4)\\C(i)}"},
      {"complex-polar", Math("<cn type='complex-polar'>2<sep/>3.14</cn>"), "\\B{\\C(Polar)" + T + "(0,3){\\B{\\C(2)\\C(\\,)\\C(3.14)}" + V + "(3)" + V + "(4)}}"},
      {"e-notation keeps its exponent", Math("<cn type='e-notation'>12.3<sep/>5</cn>"), "\\B{\\C(12.3)\\C[,,,0,,,,0,,1](E)\\C(5)}"},
      {"base 10 is plain", Math("<cn base='10'>42</cn>"), "\\B{\\C(42)}"},
      {"base 16 is a subscript", Math("<cn base='16'>42</cn>"), "\\B{\\C(42)" + T + "(16){\\B{\\C(16)}}}"},
      {"a minus sign beyond ASCII is kept with its digits", Math("<cn>&#x2212;5</cn>"), "\\B{\\S[,,,,,,12,0,,1](291)\\C[,,,,,,12,0,,1](5)}"},
      {"a sep before the first part", Math("<cn type='rational'><sep/>1<sep/>2</cn>"), "\\B{\\C(1)\\C(/)\\C(2)}",
       "The Tag is not supported. Ignored. : sep\nThe Tag is not supported. Ignored. : sep\n"},
      {"presentation markup in a number", Math("<cn><mn>7</mn></cn>"), "\\B{\\C(7)}"},
      // ---- ci
      {"an identifier", Math("<ci>x</ci>"), "\\B{\\C(x)}"},
      {"every letter beyond ASCII", Math("<ci>caf&#xE9;</ci><ci>&#x3B1;&#x3B2;</ci>"), "\\B{\\C[,,,,,,12,0,,1](c)\\C[,,,,,,12,0,,1](a)\\C[,,,,,,12,0,,1](f)\\u[,,,,,,12,0,,1](233)\\S[,,,,,,12,0,,1](57)\\S[,,,,,,12,0,,1](81)}"},
      {"an invisible times writes nothing", Math("<ci>&#x2062;</ci>"), "\\B{}"},
      {"a named character", Math("<ci>&alpha;</ci>"), "\\B{\\S(57)}"},
      {"a set under union is its name", Math(Apply("union", "<ci type='set'>A</ci><ci type='set'>B</ci>")), "\\B{\\C[,,,2,,,,,0,1](A)\\S(147)\\C[,,,2,,,,,0,1](B)}"},
      {"a set under plus is an element of it", Math(Apply("plus", "<ci>x</ci><ci type='set'>A</ci>")), "\\B{\\C(x)\\S(378)\\S(226)\\C[,,,2,,,,,0,1](A)}"},
      {"a vector is italic", Math("<mstyle fontstyle='normal'><ci type='vector'>v</ci><ci>w</ci></mstyle>"), "\\B{\\C(v)\\C(w)}"},
      {"presentation markup in an identifier", Math("<ci><msub><mi>x</mi><mn>1</mn></msub></ci>"), "\\B{\\C(x)" + T + "(16){\\B{\\C(1)}}}"},
      // ---- constants
      {"ident", Math("<ident/>"), "\\B{\\C[,,,0,,,,0,,1](id)}"},
      {"integers", Math("<integers/>"), "\\B{\\C[,,,33,,,,0,,1](Z)}"},
      {"reals", Math("<reals/>"), "\\B{\\C[,,,33,,,,0,,1](R)}"},
      {"rationals", Math("<rationals/>"), "\\B{\\C[,,,33,,,,0,,1](Q)}"},
      {"naturalnumbers", Math("<naturalnumbers/>"), "\\B{\\C[,,,33,,,,0,,1](N)}"},
      {"complexes", Math("<complexes/>"), "\\B{\\C[,,,33,,,,0,,1](C)}"},
      {"primes", Math("<primes/>"), "\\B{\\C[,,,33,,,,0,,1](P)}"},
      {"exponentiale", Math("<exponentiale/>"), "\\B{\\C[,,,0,,,,0,,1](e)}"},
      {"imaginaryi", Math("<imaginaryi/>"), "\\B{\\C[,,,0,,,,0,,1](i)}"},
      {"notanumber", Math("<notanumber/>"), "\\B{\\C[,,,0,,,,0,,1](NaN)}"},
      {"true", Math("<true/>"), "\\B{\\C[,,,0,,,,0,,1](true)}"},
      {"false", Math("<false/>"), "\\B{\\C[,,,0,,,,0,,1](false)}"},
      {"emptyset", Math("<emptyset/>"), "\\B{\\S(182)}"},
      {"pi", Math("<pi/>"), "\\B{\\S[,,,,,,,0,,1](376)}"},
      {"eulergamma", Math("<eulergamma/>"), "\\B{\\S[,,,,,,,0,,1](197)}"},
      {"infinity", Math("<infinity/>"), "\\B{\\S(227)}"},
      {"imaginaryi stays italic, integers upright under italic",
       Math("<mstyle fontstyle='italic'><imaginaryi/><integers/></mstyle>"), "\\B{\\C(i)\\C[,,,33,,,,0,,1](Z)}"},
      // ---- grouping
      {"fn of a ci", Math("<fn><ci>f</ci></fn>"), "\\B{\\C(f)}"},
      {"fn of an apply", Math("<fn>" + Apply("plus", ab) + "</fn>"), "\\B{" + T + "(0,3){\\B{\\C(a)\\S(378)\\C(b)}" + V + "(3)" + V + "(4)}}"},
      {"a closed interval", Math("<interval>" + ab + "</interval>"), "\\B{" + T + "(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}" + V + "(5)" + V + "(6)}}"},
      {"closure wins over type", Math("<interval closure='open-closed' type='closed'>" + ab + "</interval>"), "\\B{" + T + "(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}" + V + "(3)" + V + "(6)}}"},
      {"an open interval by its type", Math("<interval type='open'>" + ab + "</interval>"), "\\B{" + T + "(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}" + V + "(3)" + V + "(4)}}"},
      {"a lambda", Math("<lambda><bvar><ci>x</ci></bvar>" + Apply("plus", "<ci>x</ci><cn>1</cn>") + "</lambda>"), "\\B{\\S(240)" + T + "(0,3){\\B{\\C(x)\\C(\\,)\\C(x)\\S(378)\\C(1)}" + V + "(3)" + V + "(4)}}"},
      {"a lambda with a domain",
       Math("<lambda><bvar><ci>x</ci></bvar><domainofapplication><ci>D</ci></domainofapplication><ci>x</ci></lambda>"),
       "\\B{\\S(240)" + T + "(0,3){\\B{\\C(x)\\C(:)\\C[,,,2,,,,,0,1](D)\\C(\\,)\\C(x)}" + V + "(3)" + V + "(4)}}"},
      {"a lambda by its domain alone",
       Math("<lambda><domainofapplication><ci>D</ci></domainofapplication><ci>f</ci></lambda>"), "\\B{\\C(f)" + T + "(16){\\B{\\C[,,,2,,,,,0,1](D)}}}"},
      {"a lambda of one child reads it", Math("<lambda><ci>x</ci></lambda>"), "\\B{\\C(x)}",
       "The lambda is incomplete. Its content was read. : lambda\n"},
      {"a set", Math("<set><ci>a</ci><ci>b</ci><ci>c</ci></set>"), "\\B{" + T + "(0,3){\\B{\\C(a)\\C(\\,)\\C(b)\\C(\\,)\\C(c)}" + V + "(7)" + V + "(8)}}"},
      {"an empty set", Math("<set/>"), "\\B{" + T + "(0,3){\\B{}" + V + "(7)" + V + "(8)}}"},
      {"a list", Math("<list><ci>a</ci><ci>b</ci><ci>c</ci></list>"), "\\B{" + T + "(0,3){\\B{\\C(a)\\C(\\,)\\C(b)\\C(\\,)\\C(c)}" + V + "(5)" + V + "(6)}}"},
      {"a set by condition", Math("<set><bvar><ci>x</ci></bvar><condition>" + Apply("lt", "<ci>x</ci><cn>5</cn>") +
                                  "</condition></set>"),
       "\\B{" + T + "(0,3){\\B{\\C(x)\\C(|)\\C(x)\\S(574)\\C(5)}" + V + "(7)" + V + "(8)}}"},
      {"a set by condition and expression",
       Math("<set><bvar><ci>x</ci></bvar><condition>" + Apply("in", "<ci>x</ci><naturalnumbers/>") + "</condition>" +
            Apply("power", "<ci>x</ci><cn>2</cn>") + "</set>"),
       "\\B{" + T + "(0,3){\\B{\\C(x)" + T + "(17){\\B{\\C(2)}}\\C(|)\\C(x)\\S(226)\\C[,,,33,,,,0,,1](N)}" + V + "(7)" + V + "(8)}}"},
      {"a set with a bvar and no condition", Math("<set><bvar><ci>x</ci></bvar><ci>y</ci></set>"), "\\B{" + T + "(0,3){\\B{\\C(x)\\C(\\,)\\C(y)}" + V + "(7)" + V + "(8)}}"},
      {"a domain under union", Math(Apply("union", "<bvar><ci>i</ci></bvar><domainofapplication><ci>I</ci>"
                                                   "</domainofapplication><ci>A</ci>")),
       "\\B{" + T + "(22){\\B{\\S(147)}\\B{\\C(i)\\S(226)\\C[,,,2,,,,,0,1](I)}}\\C[,,,2,,,,,0,1](A)}"},
      {"a domain alone", Math("<domainofapplication><ci>D</ci></domainofapplication>"), "\\B{\\C[,,,2,,,,,0,1](D)}"},
      {"a bare cos", Math("<cos/>"), "\\B{\\C(cos)}"},
      {"sin of x", Math(Apply("sin", "<ci>x</ci>")), "\\B{\\C(sin)\\C(x)}"},
      {"sin of x+y", Math(Apply("sin", Apply("plus", "<ci>x</ci><ci>y</ci>"))), "\\B{\\C(sin)" + T + "(0,3){\\B{\\C(x)\\S(378)\\C(y)}" + V + "(3)" + V + "(4)}}"},
      {"sin of two arguments", Math(Apply("sin", ab)), "\\B{\\C(sin)" + T + "(0,3){\\B{\\C(a)}" + V + "(3)" + V + "(4)}}"},
      {"semantics with a presentation annotation",
       Math("<semantics><ci>c</ci><annotation-xml encoding='MathML-Presentation'><mi>p</mi></annotation-xml></semantics>"),
       "\\B{\\C(p)}"},
      {"a csymbol with text", Math("<csymbol>q</csymbol>"), "\\B{\\C(q)}"},
  };
  return cases;
}

// Adds the table loop to the shared import fixture. MathMLImportNesting derives from it, so a
// change here reaches that suite too.
class MathMLImportContent : public mathmltest::ImportTest {
 protected:
  // Runs every row even after one fails, since the warnings check is an EXPECT; the label in the
  // message tells which row it was.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // The content is checked inside this call, and the import result it hands back lets the
      // warnings be compared without importing a second time.
      const mathmltest::Imported r = ExpectContent(c.what, c.mathml, c.params, c.content);
      // Compared even where the row names no warnings, so a new, unexpected warning fails a row
      // whose content is still right.
      EXPECT_EQ(r.warnings, c.warnings) << c.what;
    }
  }
};

// These rows all use the default target, for which notin, gt and lt have their marks 603, 575 and
// 574. LateMarksAreGated covers targets without them.
TEST_F(MathMLImportContent, OperatorsWriteTheirMarks) { Check(OperatorCases()); }

// Some of these rows pin that a leaf depends on what surrounds it. A ci of type set is written as
// its name under union, but under plus it gets the mark of in (226) before the name, being read as
// an element of the set. Likewise integers stays upright under an italic mstyle while imaginaryi
// takes the italic.
TEST_F(MathMLImportContent, LeavesAndGroupsBecomeKvf) { Check(LeafCases()); }

// The marks of notin, gt and lt came to the Mac at version 450; before,
// and on Windows, gt and lt are text and notin a red "?".
TEST_F(MathMLImportContent, LateMarksAreGated) {
  // Version 449 against 450 shows the gate on platform 1, and platform 0 at 750 shows that a high
  // version alone does not open it. The operands' attributes differ as well: on platform 1 every
  // character carries a trailing 1 in its attribute list, which the plain characters of platform 0
  // lack.
  const struct {
    const char* op;
    st_import_param params;
    const char* content;
    // Only the notin fallback warns. The text characters for gt and lt still say the same thing,
    // whereas a "?" loses the operator.
    const char* warnings;
  } rows[] = {
      {"notin", ImportParams(1, 450), "\\B{\\C[,,,,,,,,,1](a)\\S[,,,,,,,,,1](603)\\C[,,,,,,,,,1](b)}", ""},
      {"notin", ImportParams(1, 449), "\\B{\\C[,,,,,,,,,1](a)\\C[,,,,,,,,128,1](?)\\C[,,,,,,,,,1](b)}", "The Tag is not supported. Converted to '?' : notin\n"},
      {"notin", ImportParams(0, 750), "\\B{\\C(a)\\C[,,,,,,,,128,](?)\\C(b)}", "The Tag is not supported. Converted to '?' : notin\n"},
      {"gt", ImportParams(1, 450), "\\B{\\C[,,,,,,,,,1](a)\\S[,,,,,,,,,1](575)\\C[,,,,,,,,,1](b)}", ""},
      {"gt", ImportParams(1, 449), "\\B{\\C[,,,,,,,,,1](a)\\C[,,,,,,,,,1](>)\\C[,,,,,,,,,1](b)}", ""},
      {"gt", ImportParams(0, 750), "\\B{\\C(a)\\C(>)\\C(b)}", ""},
      {"lt", ImportParams(1, 510), "\\B{\\C[,,,,,,,,,1](a)\\S[,,,,,,,,,1](574)\\C[,,,,,,,,,1](b)}", ""},
      {"lt", ImportParams(1, 449), "\\B{\\C[,,,,,,,,,1](a)\\C[,,,,,,,,,1](<)\\C[,,,,,,,,,1](b)}", ""},
      {"lt", ImportParams(0, 750), "\\B{\\C(a)\\C(<)\\C(b)}", ""},
  };
  for (const auto& row : rows) {
    // Calls Import directly instead of going through Check, because three rows share each operator
    // and the messages need platform and version to tell them apart.
    const mathmltest::Imported r = Import(Math(Apply(row.op, ab)), row.params);
    // A failed import ends the test here, as its content and warnings would only add noise; the
    // detail says where it failed.
    ASSERT_TRUE(r.ok) << row.op << " " << row.params.nPlatform << "/" << row.params.nVersion << ": " << r.detail;
    EXPECT_EQ(r.content, row.content) << row.op << " " << row.params.nPlatform << "/" << row.params.nVersion;
    EXPECT_EQ(r.warnings, row.warnings) << row.op << " " << row.params.nPlatform << "/" << row.params.nVersion;
  }
}

// Asks the rule directly, with the nesting filled in by hand and no document parsed, so a failure
// here lies in the rule and not in how the reader works out the nesting. OperationsInPlace covers
// that second half.
TEST(MathMLImportParentheses, TheRuleOfPrecedence) {
  // The rule is not symmetric: a sum inside a product needs the pair, (a+b)c, while a product
  // inside a sum does not, ab+c. Equal operators can need it too, as minus inside minus does. An
  // unknown operator, or an empty name, is enclosed under plus; the same result appears in
  // OperatorCases, where an empty apply in a sum becomes an empty pair.
  const struct {
    const char* enclosing;
    const char* own;
    bool needed;
    // Matters for power. The base is the first argument and needs the pair, (ab) squared, but the
    // exponent is set apart by being raised, so times under power with false expects none.
    bool firstArgument = true;
    // Tells a ci that names a function from any other ci used as an operator. Under plus the first
    // stands bare and the second is enclosed. Rows are positional, so setting it means giving
    // firstArgument as well.
    bool ownIsFunction = false;
  } rows[] = {
      {"times", "plus", true},      {"plus", "times", false},      {"minus", "minus", true},
      {"eq", "plus", false},        {"equivalent", "plus", false}, {"approx", "plus", false},
      {"divide", "plus", false},    {"root", "plus", false},       {"in", "plus", false},
      {"notin", "plus", false},     {"and", "or", false},          {"or", "and", false},
      {"neq", "plus", true},        {"lt", "plus", true},          {"subset", "union", true},
      {"times", "divide", true},    {"plus", "divide", true},      {"sin", "times", true},
      {"cosh", "ci", true},         {"semantics", "plus", true},   {"plus", "", true},
      {"plus", "ci", true},         {"plus", "ci", false, true, true},
      {"plus", "sin", false},       {"plus", "power", false},      {"plus", "int", false},
      {"plus", "apply", true},      {"plus", "foo", true},
      // What binds tighter than a product keeps its operand whole.
      {"power", "times", true},     {"power", "power", true},      {"power", "eq", true},
      {"power", "times", false, false},
      {"factorial", "times", true}, {"transpose", "power", true},  {"inverse", "compose", true},
      {"factorial", "sin", false},
  };
  for (const auto& row : rows) {
    MlNesting n;
    // Every row describes an operation that is an argument of another apply; the case without one
    // is checked after the loop.
    n.insideApply = true;
    n.enclosing = row.enclosing;
    n.own = row.own;
    n.isFirstArgument = row.firstArgument;
    n.ownIsFunction = row.ownIsFunction;
    EXPECT_EQ(MlNeedsParentheses(n), row.needed) << row.enclosing << " over " << row.own;
  }
  // An operation with nothing around it: only its own name is set and the other members keep their
  // defaults. Even a sum, which a product would enclose, then stands bare.
  MlNesting top;
  top.own = "plus";
  EXPECT_FALSE(MlNeedsParentheses(top));
}

// Adds nothing to its base; it gives the tests below a suite name of their own, which TEST_F takes
// from the fixture class.
class MathMLImportNesting : public MathMLImportContent {};

// The rule in place: where the operation stands is read from the document.
TEST_F(MathMLImportNesting, OperationsInPlace) {
  // Here the reader has to find the enclosing operator, the argument position and the function
  // flag by itself. The f and g rows show the last one: f(x)+y leaves f(x) bare, while g(x)+y puts
  // a second pair around the whole of g(x), unless g carries type='function'. An mrow between does
  // not count as an operation, so the sum under it gets no pair.
  const Case cases[] = {
      {"a sum in a product", Math(Apply("times", Apply("plus", ab) + "<ci>c</ci>")), "\\B{" + T + "(0,3){\\B{\\C(a)\\S(378)\\C(b)}" + V + "(3)" + V + "(4)}\\C(c)}"},
      {"a product in a sum", Math(Apply("plus", Apply("times", ab) + "<ci>c</ci>")), "\\B{\\C(a)\\C(b)\\S(378)\\C(c)}"},
      {"an apply under mrow stands bare", Math("<mrow>" + Apply("plus", ab) + "</mrow>"), "\\B{\\C(a)\\S(378)\\C(b)}"},
      {"sin keeps a product whole", Math(Apply("sin", Apply("times", ab))), "\\B{\\C(sin)" + T + "(0,3){\\B{\\C(a)\\C(b)}" + V + "(3)" + V + "(4)}}"},
      {"the function f", Math(Apply("plus", "<apply><ci>f</ci><ci>x</ci></apply><ci>y</ci>")), "\\B{\\C(f)" + T + "(0,3){\\B{\\C(x)}" + V + "(3)" + V + "(4)}\\S(378)\\C(y)}"},
      {"a function g", Math(Apply("plus", "<apply><ci>g</ci><ci>x</ci></apply><ci>y</ci>")), "\\B{" + T + "(0,3){\\B{\\C(g)" + T + "(0,3){\\B{\\C(x)}" + V + "(3)" + V + "(4)}}" + V + "(3)" + V + "(4)}\\S(378)\\C(y)}"},
      {"a function g by its type", Math(Apply("plus", "<apply><ci type='function'>g</ci><ci>x</ci></apply><ci>y</ci>")),
       "\\B{\\C(g)" + T + "(0,3){\\B{\\C(x)}" + V + "(3)" + V + "(4)}\\S(378)\\C(y)}"},
      {"(ab) squared", Math(Apply("power", Apply("times", ab) + "<cn>2</cn>")), "\\B{" + T + "(0,3){\\B{\\C(a)\\C(b)}" + V + "(3)" + V + "(4)}" + T + "(17){\\B{\\C(2)}}}"},
      {"a squared product exponent stands bare", Math(Apply("power", "<ci>x</ci>" + Apply("times", ab))), "\\B{\\C(x)" + T + "(17){\\B{\\C(a)\\C(b)}}}"},
      {"(ab)!", Math(Apply("factorial", Apply("times", ab))), "\\B{" + T + "(0,3){\\B{\\C(a)\\C(b)}" + V + "(3)" + V + "(4)}\\C(!)}"},
      {"a failing argument fails the operation", Math(Apply("plus", "<ci>a</ci><interval><ci>b</ci></interval>")),
       ""},
  };
  // Has its own loop, not Check, because one row is expected to fail and Check has no way to say
  // so.
  for (const Case& c : cases) {
    const mathmltest::Imported r = Import(c.mathml, c.params);
    // With position 0, rfind can match only at the very start, so this is a "begins with" test.
    // The label is thus part of the logic: reword it and the failing row falls through to the
    // assertion that the import succeeded.
    if (std::string(c.what).rfind("a failing", 0) == 0) {
      EXPECT_FALSE(r.ok);
      // The detail names the reader of the inner interval, which has one end only, and not the sum
      // around it. The error passes up through plus instead of the bad argument being dropped.
      EXPECT_EQ(r.detail, "CMlMathML::ReadInterval");
      // A failed import has no content to compare, which is why that row leaves its content empty.
      continue;
    }
    ASSERT_TRUE(r.ok) << c.what << ": " << r.code << " " << r.detail;
    EXPECT_EQ(r.content, c.content) << c.what;
  }
}

// Input that stops the import, as opposed to input read with a warning. The line between the two
// is fine: a lambda with a single child is read and reported as incomplete in LeafCases, but one
// with two children and neither bvar nor domain fails here.
TEST_F(MathMLImportContent, MalformedContentFails) {
  const struct {
    const char* what;
    std::string mathml;
    // Names the place where the failure is raised, which need not be the element at fault: sin
    // without an argument is reported from ReadChildNode. Renaming such a reader together with its
    // message means changing the text here.
    const char* detail;
  } rows[] = {
      {"an interval of one", Math("<interval><ci>a</ci></interval>"), "CMlMathML::ReadInterval"},
      {"an interval of another closure", Math("<interval closure='half'>" + ab + "</interval>"),
       "CMlMathML::CreateFence"},
      {"a lambda without variable or domain", Math("<lambda><ci>x</ci><ci>y</ci></lambda>"), "CMlMathML::ReadLambda"},
      {"an element after a sep", Math("<cn type='rational'>1<sep/><mi>x</mi></cn>"), "CMlMathML::ReadCN"},
      {"sin applied to nothing", Math("<apply><sin/></apply>"), "CMlMathML::ReadChildNode"},
      {"apply nested past the budget",
       Math([] {
         // Built in a lambda called on the spot, so the long string can still be an initialiser
         // inside the table.
         std::string s;
         // 250 levels go clearly past the limit of 200 quoted in the expected detail, so the few
         // levels added around them do not matter.
         for (int i = 0; i < 250; ++i) s += "<apply><plus/>";
         s += "<ci>x</ci>";
         // Closes exactly as many as were opened. The document stays well-formed, leaving depth as
         // the only reason for it to fail.
         for (int i = 0; i < 250; ++i) s += "</apply>";
         return s;
       }()),
       "CMlMathML: nesting deeper than 200 levels"},
  };
  for (const auto& row : rows) mathmltest::ExpectMalformed(row.what, row.mathml, row.detail);
}

}  // namespace
