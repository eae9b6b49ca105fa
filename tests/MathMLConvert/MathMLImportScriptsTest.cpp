// MathML scripts, under- and overscripts, multiscripts and tables to KVF:
// which node each shape of base and script becomes, by target, and the
// sizes a table may have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MathMLConvert/core/MlConvert.h"
#include "model/CEqn.h"
#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/MathMLConvert/MathMLImportSupport.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"

namespace {

using mathmltest::Import;
using mathmltest::ImportParams;
using mathmltest::Math;

using mathmltest::T;
using mathmltest::V;

// The argument is the bare hexadecimal digits of a code point: "222B" gives an mo holding the
// character reference for U+222B. A numeric reference needs no document type to be read, unlike an
// entity name. The mo carries no attributes, so a row that depends on stretchy, movablelimits or a
// MathJax class spells its mo out instead.
std::string Mo(const char* code) { return std::string("<mo>&#x") + code + ";</mo>"; }
// Script elements tell their children apart by place, so a base or script of several elements has
// to be wrapped to count as one. With a and b wrapped, an msub has the row as its base and i as
// its script; without the mrow, b would stand in the script's place. Around a whole formula it
// gives an operator and its operand a row of their own.
std::string Row(const std::string& inner) { return "<mrow>" + inner + "</mrow>"; }

// One text to import and what must come of it. Rows are filled by position, so a row that expects
// a warning has to write its params too, even when they are the default ImportParams().
struct Case {
  // Printed when the warning check fails, so it has to tell the row from its neighbours, among
  // them rows with the same MathML and another target.
  const char* what;
  // The complete text given to the import, math element included. The display math row writes its
  // own math element, because it needs the display attribute.
  std::string mathml;
  // The expected KVF content, written out whole and not as a fragment: the order of the boxes
  // matters as much as their number. For a sum with limits the operand comes first, then the lower
  // limit, then the upper, which is not the order of the MathML children.
  std::string content;
  // The target can change the node, not just its details. A dot (U+2D9) over the row a b gives
  // template 49 with the accent (2,8) under the default parameters. With ImportParams(0, 750) it
  // gives template 23, whose second box holds the plain character 729, which is 2D9 in decimal.
  st_import_param params = ImportParams();
  // Text that has to occur somewhere in the import's warnings. The default empty text is found in
  // any string, so a row that leaves it out makes no demand on the warnings, neither that there
  // are some nor that there are none.
  const char* warning = "";
};

// The expected content shows whether an operator took its neighbour. In the first row the integral
// sign has the script 0 and is followed by f: f fills the first box of template 31, 0 the second,
// and nothing follows the template, so f was not read again as an element of the row. With no
// element after it, the same template keeps an empty first box. An msup on the integral sign takes
// no operand: f stays behind the superscript.
const std::vector<Case>& ScriptCases() {
  // The list is built at the first call and not at program start, so its rows may use strings and
  // helpers from other files whatever the order in which those are initialized. Three rows share
  // one text, an msub with base a b and script i. ImportParams(0, 750) and (1, 509) give template
  // 25 with the base in a box of its own; (1, 510) leaves a and b in the line, followed by
  // template 16 with i. The pair 509 and 510 holds both sides of that change, so keep them
  // together.
  static const std::vector<Case> cases = {
      // ---- msub, msup, msubsup
      {"msub with an integral sign takes the next element once",
       Math("<msub>" + Mo("222B") + "<mn>0</mn></msub><mi>f</mi>"), "\\B{" + T + "(31){\\B{\\C(f)}\\B{\\C(0)}\\I(0,1)}}"},
      {"msub with an integral sign ending its row has an empty integrand",
       Math("<msub>" + Mo("222B") + "<mn>0</mn></msub>"), "\\B{" + T + "(31){\\B{}\\B{\\C(0)}\\I(0,1)}}"},
      {"msubsup with a sum takes its operand once",
       Math(Row("<msubsup><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></msubsup><mi>x</mi>")), "\\B{" + T + "(37,0){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}}"},
      {"msup with an integral sign is a superscript", Math("<msup>" + Mo("222B") + "<mi>n</mi></msup><mi>f</mi>"), "\\B{\\T(30){\\B{}\\I(0,1)}" + T + "(17){\\B{\\C(n)}}\\C(f)}"},
      {"msup with a prime is an accent", Math("<msup><mi>f</mi>" + Mo("2032") + "</msup>"), "\\B{\\A(1,5){\\C(f)}}"},
      {"two or three primes in a row are the double and triple prime accents",
       Math("<msup><mi>f</mi>" + Row(Mo("2032") + Mo("2032")) + "</msup><msup><mi>g</mi>" + Row(Mo("2032") + Mo("2032") + Mo("2032")) +
            "</msup><msup><mi>h</mi>" + Row(Mo("2032") + "<mi>x</mi>") + "</msup>"),
       "\\B{\\A(1,6){\\C(f)}\\A(1,7){\\C(g)}\\C(h)" + T + "(17){\\B{\\S(388)\\C(x)}}}"},
      {"msub with a prime keeps its script", Math("<msub><mi>f</mi>" + Mo("2032") + "</msub>"), "\\B{\\C(f)" + T + "(16){\\B{\\S(388)}}}"},
      {"msubsup with a prime keeps both scripts", Math("<msubsup><mi>x</mi>" + Mo("2032") + "<mn>2</mn></msubsup>"), "\\B{\\C(x)" + T + "(15){\\B{\\S(388)}\\B{\\C(2)}}}"},
      {"msub on every platform", Math("<msub><mi>x</mi><mi>i</mi></msub>"), "\\B{\\C(x)\\T(16){\\B{\\C(i)}}}", ImportParams(0, 750)},
      {"msub on a longer base, Windows: operator script",
       Math("<msub>" + Row("<mi>a</mi><mi>b</mi>") + "<mi>i</mi></msub>"), "\\B{\\T(25){\\B{\\C(a)\\C(b)}\\B{\\C(i)}}}", ImportParams(0, 750)},
      {"msub on a longer base, Mac 510: multiscript",
       Math("<msub>" + Row("<mi>a</mi><mi>b</mi>") + "<mi>i</mi></msub>"), "\\B{\\C[,,,,,,,,,1](a)\\C[,,,,,,,,,1](b)" + T + "(16){\\B{\\C[,,,,,,,,,1](i)}}}", ImportParams(1, 510)},
      {"msub on a longer base, Mac 509: operator script",
       Math("<msub>" + Row("<mi>a</mi><mi>b</mi>") + "<mi>i</mi></msub>"), "\\B{" + T + "(25){\\B{\\C[,,,,,,,,,1](a)\\C[,,,,,,,,,1](b)}\\B{\\C[,,,,,,,,,1](i)}}}", ImportParams(1, 509)},
      {"msubsup on a longer base, Windows", Math("<msubsup>" + Row("<mi>a</mi><mi>b</mi>") + "<mi>i</mi><mi>n</mi></msubsup>"),
       "\\B{\\T(24){\\B{\\C(a)\\C(b)}\\B{\\C(i)}\\B{\\C(n)}}}", ImportParams(0, 750)},
      {"msup on a longer base, Windows", Math("<msup>" + Row("<mi>a</mi><mi>b</mi>") + "<mi>n</mi></msup>"), "\\B{\\T(26){\\B{\\C(a)\\C(b)}\\B{\\C(n)}}}",
       ImportParams(0, 750)},
      // ---- munder, mover, munderover
      {"mover with a macron is an over bar", Math("<mover><mi>x</mi>" + Mo("AF") + "</mover>"), "\\B{" + T + "(46){\\B{\\C(x)}" + V + "(23)}}"},
      {"mover with an over brace", Math("<mover><mi>x</mi>" + Mo("23DE") + "</mover>"), "\\B{" + T + "(46){\\B{\\C(x)}" + V + "(15)}}"},
      {"munder with an under brace", Math("<munder><mi>x</mi>" + Mo("23DF") + "</munder>"), "\\B{" + T + "(45){\\B{\\C(x)}" + V + "(16)}}"},
      // An arrow over or under a base decorates it, accent or not: engines
      // write \\vec and \\overrightarrow so.
      {"mover with an arrow: over arrow", Math("<mover><mi>x</mi>" + Mo("2192") + "</mover>"), "\\B{" + T + "(44){\\B{\\C(x)}" + V + "(30)}}"},
      {"mover with a stretchy arrow over a row: over arrow",
       Math("<mover>" + Row("<mi>A</mi><mi>B</mi>") + "<mo stretchy='true'>&#x2192;</mo></mover>"), "\\B{" + T + "(44){\\B{\\C[,,,2,,,,,0,1](A)\\C[,,,2,,,,,0,1](B)}" + V + "(30)}}"},
      {"mover with an overline U+203E is an over bar", Math("<mover><mi>x</mi>" + Mo("203E") + "</mover>"), "\\B{" + T + "(46){\\B{\\C(x)}" + V + "(23)}}"},
      {"munder with a bar U+2015 is an under bar", Math("<munder><mi>x</mi>" + Mo("2015") + "</munder>"), "\\B{" + T + "(45){\\B{\\C(x)}" + V + "(23)}}"},
      {"mover accent with an arrow: over arrow", Math("<mover accent='true'><mi>x</mi>" + Mo("2192") + "</mover>"), "\\B{" + T + "(44){\\B{\\C(x)}" + V + "(30)}}"},
      {"munder with an arrow: under arrow", Math("<munder><mi>x</mi>" + Mo("2192") + "</munder>"), "\\B{" + T + "(43){\\B{\\C(x)}" + V + "(30)}}"},
      {"munder accentunder with an arrow: under arrow",
       Math("<munder accentunder='true'><mi>x</mi>" + Mo("2192") + "</munder>"), "\\B{" + T + "(43){\\B{\\C(x)}" + V + "(30)}}"},
      {"munder accent with an arrow: under arrow", Math("<munder accent='true'><mi>x</mi>" + Mo("2192") + "</munder>"), "\\B{" + T + "(43){\\B{\\C(x)}" + V + "(30)}}"},
      {"munderover with an arrow base", Math("<munderover>" + Mo("2192") + "<mi>a</mi><mi>b</mi></munderover>"), "\\B{" + T + "(40){\\B{\\C(a)}\\B{\\C(b)}" + V + "(30)}}"},
      {"munder with an arrow base", Math("<munder>" + Mo("2192") + "<mi>a</mi></munder>"), "\\B{" + T + "(41){\\B{\\C(a)}" + V + "(30)}}"},
      {"mover with an arrow base", Math("<mover>" + Mo("2192") + "<mi>b</mi></mover>"), "\\B{" + T + "(42){\\B{\\C(b)}" + V + "(30)}}"},
      {"munderover with an integral sign takes the next element",
       Math("<munderover>" + Mo("222B") + "<mi>a</mi><mi>b</mi></munderover><mi>f</mi>"), "\\B{" + T + "(34){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,1)}}"},
      {"munder with a sum takes the next element", Math("<munder>" + Mo("2211") + "<mi>i</mi></munder><mi>x</mi>"), "\\B{" + T + "(38,0){\\B{\\C(x)}\\B{\\C(i)}\\L(450,1)}}"},
      {"mover with a sum is a plain over script", Math("<mover>" + Mo("2211") + "<mi>n</mi></mover><mi>x</mi>"), "\\B{" + T + "(23){\\B{\\T(35,0){\\B{}\\L(450,1)}}\\B{\\C(n)}}\\C(x)}"},
      // The n-ary intersection and union are large operators; the binary
      // signs between two sets are not.
      {"munderover with the n-ary intersection takes the next element",
       Math("<munderover>" + Mo("22C2") + "<mi>i</mi><mi>n</mi></munderover><mi>A</mi>"), "\\B{" + T + "(39,0){\\B{\\C[,,,2,,,,,0,1](A)}\\B{\\C(i)}\\B{\\C(n)}\\L(84,1)}}"},
      {"the n-ary union alone takes the next element", Math(Mo("22C3") + "<mi>A</mi>"), "\\B{\\T(35,0){\\B{\\C[,,,2,,,,,0,1](A)}\\L(86,1)}}"},
      // The n-ary circled operators are large operators alone and with
      // limits; the binary circled signs are signs.
      {"msubsup with the n-ary circled plus takes its operand",
       Math(Row("<msubsup>" + Mo("2A01") + "<mi>i</mi><mi>n</mi></msubsup><mi>x</mi>")), "\\B{" + T + "(37,0){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)}\\L(88,1)}}"},
      {"munder with the n-ary circled dot takes its operand",
       Math("<munder>" + Mo("2A00") + "<mi>i</mi></munder><mi>x</mi>"), "\\B{" + T + "(38,0){\\B{\\C(x)}\\B{\\C(i)}\\L(87,1)}}"},
      {"the n-ary circled times alone takes the next element", Math(Mo("2A02") + "<mi>A</mi>"), "\\B{\\T(35,0){\\B{\\C[,,,2,,,,,0,1](A)}\\L(89,1)}}"},
      {"a circled plus and times between two letters stay signs",
       Math("<mi>a</mi>" + Mo("2295") + "<mi>b</mi>" + Mo("2297") + "<mi>c</mi>"), "\\B{\\C(a)\\S(350)\\C(b)\\S(352)\\C(c)}"},
      {"an intersection between two sets stays a sign", Math("<mi>A</mi>" + Mo("2229") + "<mi>B</mi>"), "\\B{\\C[,,,2,,,,,0,1](A)\\S(128)\\C[,,,2,,,,,0,1](B)}"},
      {"a union before a fence stays a sign", Math("<mi>A</mi>" + Mo("222A") + Row("<mo>(</mo><mi>B</mi><mo>)</mo>")),
       "\\B{\\C[,,,2,,,,,0,1](A)\\S(147)" + T + "(0,3){\\B{\\C[,,,2,,,,,0,1](B)}" + V + "(3)" + V + "(4)}}"},
      {"munderover with = is a stacked relation", Math("<munderover><mo>=</mo><mi>a</mi><mi>b</mi></munderover>"), "\\B{" + T + "(6){\\B{\\C(a)}\\B{\\C(b)}" + V + "(25)}}"},
      {"munderover with the identity sign", Math("<munderover>" + Mo("2261") + "<mi>a</mi><mi>b</mi></munderover>"), "\\B{" + T + "(6){\\B{\\C(a)}\\B{\\C(b)}" + V + "(58)}}"},
      {"a labelled brace with its inner brace in an mrow of its own (MathJax's \\overbrace{a}^{n})",
       Math("<mover><mrow data-mjx-texclass='OP'><mover><mi>a</mi>" + Mo("23DE") + "</mover></mrow><mi>n</mi></mover>"),
       "\\B{" + T + "(3){\\B{\\C(a)}\\B{\\C(n)}" + V + "(15)}}"},
      // Limits that move (MathJax: movablelimits="true", or a large operator
      // of the OP class left to the operator dictionary) stand beside their
      // operator in inline math, as TeX puts \\sum_{k} there. A limit word
      // keeps its limit under it: the program has no limit beside a word
      // (MathJax's lim sup, its words apart, is the one word limsup).
      {"movable limits in inline math are scripts, but for a limit word",
       Math("<munder><mo movablelimits='true'>lim</mo><mi>x</mi></munder><mi>y</mi>"
            "<munderover><mo data-mjx-texclass='OP'>&#x2211;</mo><mi>k</mi><mi>n</mi></munderover><mi>k</mi>"),
       "\\B{" + T + "(22){\\B{\\C(lim)}\\B{\\C(x)}}\\C(y)" + T + "(37,0){\\B{\\C(k)}\\B{\\C(k)}\\B{\\C(n)}\\L(450,1)}}"},
      {"MathJax's lim sup is a limit",
       Math("<munder><mo data-mjx-texclass='OP' movablelimits='true'>lim&#x2006;sup</mo><mrow><mi>n</mi>"
            "<mo>&#x2192;</mo><mi>&#x221E;</mi></mrow></munder><msub><mi>a</mi><mi>n</mi></msub>"),
       "\\B{" + T + "(22){\\B{\\C(limsup)}\\B{\\C(n)\\S(401)\\S(227)}}\\C(a)" + T + "(16){\\B{\\C(n)}}}"},
      {"in display math they stay under and over",
       "<math display='block'><munder><mo movablelimits='true'>lim</mo><mi>x</mi></munder></math>",
       "\\B{" + T + "(22){\\B{\\C(lim)}\\B{\\C(x)}}}"},
      {"in display style, or said not to move, they stay under and over",
       Math("<mstyle displaystyle='true'><munder><mo movablelimits='true'>max</mo><mi>i</mi></munder></mstyle>"
            "<munderover><mo data-mjx-texclass='OP' movablelimits='false'>&#x2211;</mo><mi>k</mi><mi>n</mi></munderover>"),
       "\\B{" + T + "(22){\\B{\\C(max)}\\B{\\C(i)}}" + T + "(39,0){\\B{}\\B{\\C(k)}\\B{\\C(n)}\\L(450,1)}}"},
      {"mover with a dot is an accent", Math("<mover><mi>x</mi>" + Mo("2D9") + "</mover>"), "\\B{\\A(2,8){\\C(x)}}"},
      // TeX's narrow accents as other writers put them: an mo said not to
      // stretch (Temml, MathJax), or a spacing form under a mover marked
      // accent (KaTeX); the wide decorations stretch or say nothing.
      {"\\hat, \\bar, \\tilde, \\vec said not to stretch are accents",
       Math("<mover><mi>x</mi><mo stretchy='false'>&#x2C6;</mo></mover><mover><mi>y</mi><mo stretchy='false'>&#xAF;</mo></mover>"
            "<mover><mi>z</mi><mo stretchy='false'>~</mo></mover><mover><mi>v</mi><mo stretchy='false'>&#x2192;</mo></mover>"),
       "\\B{\\A(2,12){\\C(x)}\\A(2,2){\\C(y)}\\A(2,4){\\C(z)}\\A(2,3){\\C(v)}}"},
      {"spacing accents under a mover marked accent are accents",
       Math("<mover accent='true'><mi>x</mi><mo>^</mo></mover><mover accent='true'><mi>y</mi><mo>&#x2C9;</mo></mover>"
            "<mover accent='true'><mi>v</mi><mo>&#x20D7;</mo></mover><mover accent='true'><mi>a</mi><mo>&#x2CA;</mo></mover>"),
       "\\B{\\A(2,12){\\C(x)}\\A(2,2){\\C(y)}\\A(2,3){\\C(v)}\\A(2,14){\\C(a)}}"},
      {"a narrow accent over a longer base is the accent template",
       Math("<mover>" + Row("<mi>a</mi><mi>b</mi>") + "<mo stretchy='false'>^</mo></mover>"),
       "\\B{" + T + "(49){\\B{\\C(a)\\C(b)}\\A(2,12)}}"},
      {"stretched, they are the wide decorations",
       Math("<mover accent='true'><mi>x</mi><mo stretchy='true'>^</mo></mover><mover><mi>y</mi><mo>~</mo></mover>"
            "<mover accent='true'><mi>z</mi><mo stretchy='true'>&#x2192;</mo></mover><mover accent='true'><mi>w</mi><mo>&Hat;</mo></mover>"),
       "\\B{" + T + "(46){\\B{\\C(x)}" + V + "(42)}" + T + "(46){\\B{\\C(y)}" + V + "(41)}" + T + "(44){\\B{\\C(z)}" + V +
           "(30)}" + T + "(46){\\B{\\C(w)}" + V + "(42)}}"},
      {"mover with a dot on a longer base, Mac 510", Math("<mover>" + Row("<mi>a</mi><mi>b</mi>") + Mo("2D9") + "</mover>"),
       "\\B{" + T + "(49){\\B{\\C(a)\\C(b)}\\A(2,8)}}"},
      {"mover with a dot on a longer base, Windows",
       Math("<mover>" + Row("<mi>a</mi><mi>b</mi>") + Mo("2D9") + "</mover>"), "\\B{\\T(23){\\B{\\C(a)\\C(b)}\\B{\\u(729)}}}", ImportParams(0, 750)},
      {"mover with a wide hat", Math("<mover><mi>x</mi>" + Mo("2227") + "</mover>"), "\\B{" + T + "(53){\\B{\\C(x)}\\VS(523)}}"},
      {"munderover on a longer base is a plain script",
       Math("<munderover>" + Row("<mi>a</mi><mi>b</mi>") + "<mi>c</mi><mi>d</mi></munderover>"), "\\B{" + T + "(21){\\B{\\C(a)\\C(b)}\\B{\\C(c)}\\B{\\C(d)}}}"},
      // ---- mmultiscripts
      {"post-scripts a, b", Math("<mmultiscripts><mi>x</mi><mi>a</mi><mi>b</mi></mmultiscripts>"), "\\B{\\C(x)" + T + "(15){\\B{\\C(a)}\\B{\\C(b)}}}"},
      {"post-scripts a, none, none, c",
       Math("<mmultiscripts><mi>x</mi><mi>a</mi><none/><none/><mi>c</mi></mmultiscripts>"), "\\B{\\C(x)" + T + "(16){\\B{\\C(a)}}" + T + "(17){\\B{\\C(c)}}}"},
      {"pre-scripts p, q", Math("<mmultiscripts><mi>x</mi><mprescripts/><mi>p</mi><mi>q</mi></mmultiscripts>"), "\\B{" + T + "(18){\\B{\\C(p)}\\B{\\C(q)}}\\C(x)}"},
      {"one pair on each side",
       Math("<mmultiscripts><mi>x</mi><mi>a</mi><mi>b</mi><mprescripts/><none/><mi>q</mi></mmultiscripts>"), "\\B{" + T + "(20){\\B{\\C(q)}}\\C(x)" + T + "(15){\\B{\\C(a)}\\B{\\C(b)}}}"},
      {"a reversed prime before the base is a left accent",
       Math("<mmultiscripts><mi>x</mi><mprescripts/><none/>" + Mo("2035") + "</mmultiscripts>"), "\\B{\\A(0,16){\\C(x)}}"},
      {"a reversed prime before a longer base, Windows",
       Math("<mmultiscripts>" + Row("<mi>a</mi><mi>b</mi>") + "<mprescripts/><none/>" + Mo("2035") + "</mmultiscripts>"),
       "\\B{\\T(20){\\B{\\S(110)}}\\C(a)\\C(b)}", ImportParams(0, 750)},
      {"a single post-script", Math("<mmultiscripts><mi>x</mi><mi>a</mi></mmultiscripts>"), "\\B{\\C(x)" + T + "(16){\\B{\\C(a)}}}"},
      {"post-scripts none, none", Math("<mmultiscripts><mi>x</mi><none/><none/></mmultiscripts>"), "\\B{\\C(x)" + T + "(17){\\B{}}}", ImportParams(),
       "The Tag is not supported. Ignored. : none"},
      {"a base alone", Math("<mmultiscripts><mi>x</mi></mmultiscripts>"), "\\B{\\C(x)}"},
      {"two mprescripts stop at the pairs made",
       Math("<mmultiscripts><mi>x</mi><mprescripts/><mi>p</mi><mi>q</mi><mprescripts/></mmultiscripts>"), "\\B{" + T + "(18){\\B{\\C(p)}\\B{\\C(q)}}\\C(x)}",
       ImportParams(), "The Tag is not supported. Ignored. : mprescripts"},
  };
  // The multiscript rows above take their scripts in pairs, the lower one first, and none keeps a
  // place free. After base x, the scripts a, none, none, c are two pairs: the first gives template
  // 16 with a, the second template 17 with c. Scripts after mprescripts are placed before the
  // base, so p and q come out as template 18 ahead of x. A lone last script a counts as a lower
  // one and gives template 16.
  return cases;
}

// A matrix is expected column by column although MathML gives it by rows: a b over c d becomes one
// column holding a and c and another holding b and d. The two numbers after 47 are the rows and
// the columns. Uneven rows are filled up to the widest: a b over c d e has three columns, and the
// third holds an empty box above e.
const std::vector<Case>& TableCases() {
  // A cell for rows where the letter does not matter. The column line row uses it for all six
  // cells, so that row tells which gap gets the line but not whether cells change places; other
  // rows use different letters for that. The list keeps no reference to this string, since the
  // rows are made by joining copies of its text.
  const std::string cell = "<mtd><mi>a</mi></mtd>";
  // Alignment shows in the last number of a column: columnalign 'left right' gives 0 for the first
  // column and 2 for the second, and 1 stands where the text sets nothing. The matrix itself
  // repeats the first column's number. The row alignment works alike: a first cell set to bottom
  // gives 2, its neighbour takes 1 from the table's top, and the matrix carries the first cell's
  // 2.
  static const std::vector<Case> cases = {
      {"a 2x2 table in a row", Math(Row("<mi>A</mi><mo>=</mo><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>"
                                        "<mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable>")),
       "\\B{\\C[,,,2,,,,,0,1](A)\\S(187)" + T + "(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}}"},
      {"column alignments and one row line word",
       Math("<mtable columnalign='left right' rowlines='solid'><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>"
            "<mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable><mi>x</mi>"),
       "\\B{" + T + "(47,2,2,0,0){\\HL(23,0,0,1)\\R(0,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,2){\\B{\\C(b)}\\B{\\C(d)}}}\\C(x)}"},
      {"column lines none then solid", Math("<mtable columnlines='none solid'><mtr>" + cell + cell + cell +
                                            "</mtr><mtr>" + cell + cell + cell + "</mtr></mtable><mi>x</mi>"),
       "\\B{" + T + "(47,2,3,0,1){\\VL(22,1,0,1)\\R(0,1){\\B{\\C(a)}\\B{\\C(a)}}\\R(0,1){\\B{\\C(a)}\\B{\\C(a)}}\\R(0,1){\\B{\\C(a)}\\B{\\C(a)}}}\\C(x)}"},
      {"a one-column table under math is lines",
       Math("<mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd></mtr></mtable>"),
       "\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}"},
      {"the same table in a fraction is a matrix",
       Math("<mfrac><mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable><mi>c</mi></mfrac>"), "\\B{" + T + "(6){\\B{\\C(c)}\\B{" + T + "(47,2,1,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}}}" + V + "(23)}}"},
      {"the same table beside another element is a matrix",
       Math(Row("<mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable><mi>c</mi>")), "\\B{" + T + "(47,2,1,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}}\\C(c)}"},
      {"a one-cell table under math is a matrix", Math("<mtable><mtr><mtd><mi>a</mi></mtd></mtr></mtable>"), "\\B{" + T + "(47,1,1,0,1){\\R(0,1){\\B{\\C(a)}}}}"},
      {"the first cell's rowalign decides", Math("<mtable rowalign='top'><mtr><mtd rowalign='bottom'><mi>a</mi></mtd>"
                                                 "<mtd><mi>b</mi></mtd></mtr></mtable>"),
       "\\B{" + T + "(47,1,2,2,1){\\R(2,1){\\B{\\C(a)}}\\R(1,1){\\B{\\C(b)}}}}"},
      // Only an mlabeledtr has a label: an mtr's first cell is a cell, its
      // label empty.
      {"labels on the right", Math("<mtable><mlabeledtr><mtd><mi>L</mi></mtd><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd>"
                                   "</mlabeledtr><mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr>"
                                   "<mlabeledtr><mtd><mi>M</mi></mtd><mtd><mi>e</mi></mtd><mtd><mi>f</mi></mtd></mlabeledtr>"
                                   "</mtable>"),
       "\\B{" + T + "(47,3,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}\\B{\\C(e)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}\\B{\\C(f)}}}"
       "\\SP(4)\\SP(4)\\SP(4)\\SP(4)\\SP(4)" + T + "(47,3,1,0,0){\\R(0,0){\\B{\\C[,,,2,,,,,0,1](L)}\\B{}\\B{\\C[,,,2,,,,,0,1](M)}}}}"},
      {"labels on the left", Math("<mtable side='left'><mlabeledtr><mtd><mi>L</mi></mtd><mtd><mi>a</mi></mtd></mlabeledtr>"
                                  "</mtable>"),
       "\\B{" + T + "(47,1,1,0,0){\\R(0,0){\\B{\\C[,,,2,,,,,0,1](L)}}}\\SP(4)\\SP(4)\\SP(4)\\SP(4)\\SP(4)" + T + "(47,1,1,0,1){\\R(0,1){\\B{\\C(a)}}}}"},
      {"labels alone make no main matrix", Math("<mtable><mlabeledtr><mtd><mi>L</mi></mtd></mlabeledtr></mtable>"), "\\B{" + T + "(47,1,1,0,0){\\R(0,0){\\B{\\C[,,,2,,,,,0,1](L)}}}}"},
      {"an empty table adds nothing", Math("<mi>x</mi><mtable/><mtable><mtr/></mtable>"), "\\B{\\C(x)}"},
      {"rows of 2 and 3 cells keep all five",
       Math("<mtable><mtr>" + cell + "<mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd>"
            "<mtd><mi>e</mi></mtd></mtr></mtable>"),
       "\\B{" + T + "(47,2,3,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}\\R(0,1){\\B{}\\B{\\C(e)}}}}"},
      {"a one-column table through semantics and mstyle is lines",
       Math("<semantics><mstyle><mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable>"
            "</mstyle><annotation>x</annotation></semantics>"),
       "\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}"},
      // Tables of lines aligned at "=": columns set right and left in turn
      // with no space within a pair, alone in the formula, are the
      // equation's lines, their cells joined by marks.
      {"KaTeX's aligned", Math("<semantics><mtable rowspacing='0.25em' columnalign='right left' columnspacing='0em'>"
                               "<mtr><mtd><mstyle><mi>a</mi></mstyle></mtd><mtd><mstyle><mrow><mrow></mrow><mo>=</mo>"
                               "<mi>b</mi></mrow></mstyle></mtd></mtr><mtr><mtd><mstyle><mrow></mrow></mstyle></mtd>"
                               "<mtd><mstyle><mrow><mrow></mrow><mo>=</mo><mi>c</mi></mrow></mstyle></mtd></mtr></mtable>"
                               "<annotation encoding='application/x-tex'>a&amp;=b</annotation></semantics>"),
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{&\\S(187)\\C(c)}}"},
      {"Temml's aligned: the cells' classes and padding; its empty cells at a row's end give no marks",
       Math("<mtable><mtr><mtd class='tml-right' style='padding-left:0em;padding-right:0em;'><mi>a</mi></mtd>"
            "<mtd class='tml-left' style='padding-left:0em;padding-right:0em;'><mo>=</mo><mi>b</mi></mtd>"
            "<mtd class='tml-right' style='padding-left:1em;padding-right:0em;'><mi>c</mi></mtd>"
            "<mtd class='tml-left' style='padding-left:0em;padding-right:0em;'><mo>=</mo><mi>d</mi></mtd></mtr>"
            "<mtr><mtd class='tml-right' style='padding-left:0em;padding-right:0em;'><mrow></mrow></mtd>"
            "<mtd class='tml-left' style='padding-left:0em;padding-right:0em;'><mo>=</mo><mi>c</mi></mtd>"
            "<mtd class='tml-right' style='padding-right:0em;'></mtd><mtd class='tml-left' style='padding-left:0em;'></mtd>"
            "</mtr></mtable>"),
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)&\\C(c)&\\S(187)\\C(d)}\\B{&\\S(187)\\C(c)}}"},
      {"MathJax's aligned: space between the pairs only",
       Math("<mtable columnalign='right left right left' columnspacing='0em 2em 0em'><mtr><mtd><mi>a</mi></mtd>"
            "<mtd><mi></mi><mo>=</mo><mi>b</mi></mtd><mtd><mi>c</mi></mtd><mtd><mi></mi><mo>=</mo><mi>d</mi></mtd></mtr>"
            "<mtr><mtd></mtd><mtd><mi></mi><mo>=</mo><mi>c</mi></mtd></mtr></mtable>"),
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)&\\C(c)&\\S(187)\\C(d)}\\B{&\\S(187)\\C(c)}}"},
      // MathJax's align with \\tag: the tagged row an mlabeledtr among mtr
      // rows. Each row is a line; the label stands after its line, or
      // before it on the left side.
      {"MathJax's align with a tag keeps the tagged row and its label",
       Math("<mtable displaystyle='true' columnalign='right left' columnspacing='0em' rowspacing='3pt'><mtr><mtd>"
            "<mi>a</mi></mtd><mtd><mi></mi><mo>=</mo><mi>b</mi></mtd></mtr><mlabeledtr><mtd id='mjx-eqn:1'><mtext>(1)"
            "</mtext></mtd><mtd><mi>c</mi></mtd><mtd><mi></mi><mo>=</mo><mi>d</mi></mtd></mlabeledtr></mtable>"),
       "\\M(3,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{\\C(c)&\\S(187)\\C(d)\\SP(4)\\SP(4)\\SP(4)\\SP(4)\\SP(4)"
       "\\C[,,,7,,,12,0,,1](\\(1\\))}}"},
      {"a tagged line's label on the left",
       Math("<mtable side='left'><mlabeledtr><mtd><mtext>(2)</mtext></mtd><mtd><mi>x</mi></mtd></mlabeledtr>"
            "<mtr><mtd><mi>y</mi></mtd></mtr></mtable>"),
       "\\M(1,0){\\B{\\C[,,,7,,,12,0,,1](\\(2\\))\\SP(4)\\SP(4)\\SP(4)\\SP(4)\\SP(4)\\C(x)}\\B{\\C(y)}}"},
      {"our aligned lines", Math("<mtable columnalign='right left' columnspacing='0em'><mtr><mtd><mi>x</mi></mtd>"
                                 "<mtd><mo>&lt;</mo><mn>1</mn></mtd></mtr><mtr><mtd/><mtd><mi>y</mi></mtd></mtr></mtable>"),
       "\\M(3,0){\\B{\\C(x)&\\C(<)\\C(1)}\\B{&\\C(y)}}"},
      {"right and left columns with space between them are a matrix",
       Math("<mtable columnalign='right left'><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>"
            "<mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable>"),
       "\\B{" + T + "(47,2,2,0,2){\\R(0,2){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,0){\\B{\\C(b)}\\B{\\C(d)}}}}"},
      {"aligned columns beside something else are a matrix",
       Math("<mi>z</mi><mtable columnalign='right left' columnspacing='0em'><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd>"
            "</mtr><mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable>"),
       "\\B{\\C(z)" + T + "(47,2,2,0,2){\\R(0,2){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,0){\\B{\\C(b)}\\B{\\C(d)}}}}"},
      {"our older aligned lines, one column with alignment marks, are centred lines without them",
       Math("<mtable><mtr><mtd><maligngroup/><mi>x</mi><malignmark/><mo>=</mo><mn>1</mn><maligngroup/></mtd></mtr>"
            "<mtr><mtd><maligngroup/><mi>y</mi><malignmark/><mo>=</mo><mn>2</mn><maligngroup/></mtd></mtr></mtable>"),
       "\\M(1,0){\\B{\\C(x)\\S(187)\\C(1)}\\B{\\C(y)\\S(187)\\C(2)}}",
       ImportParams(), "The Tag is not supported. Ignored. : malignmark"},
  };
  // Where a table becomes lines, the cells of a row are joined by an alignment mark, and an empty
  // first cell still gives its mark: an empty cell followed by = c is written as the mark, the
  // sign and c. Marks are left out only for the empty cells at a row's end. A label is set off
  // from its line or its matrix by five spaces, after it by default and before it with
  // side='left'.
  return cases;
}

// The fixture takes ExpectContent from ImportTest, and Check sits here so that both tables of
// cases pass through the same comparison. It is protected because each TEST_F body runs as a
// member of a class derived from this one.
class MathMLImportScripts : public mathmltest::ImportTest {
 protected:
  // Nothing in the loop leaves it early, so one wrong row does not hide the rows after it, and a
  // change to the reader shows its whole effect in one run.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // Each row is imported with its own parameters, which lets rows for different targets stand
      // side by side in one table. The result is kept because the warnings still have to be looked
      // at.
      const mathmltest::Imported r = ExpectContent(c.what, c.mathml, c.params, c.content);
      // The warning is searched for as a part of the text, so other warnings around it do no harm.
      // The row with the scripts none, none, for example, needs "Ignored. : none" to occur besides
      // its empty superscript. The full warnings are printed on a failure, since the searched text
      // alone would not show what was said instead.
      EXPECT_NE(r.warnings.find(c.warning), std::string::npos) << c.what << "\n" << r.warnings;
    }
  }
};

// Which child holds the special sign decides the node. An arrow as the base gives template 40 with
// both scripts, 41 with only the lower and 42 with only the upper one; an arrow as the script
// gives 43 below its base and 44 above it. For a sum the style counts too: MathJax's sum of the OP
// class with k and n is template 37 in inline math, but 39 once movablelimits='false' keeps the
// limits under and over it.
TEST_F(MathMLImportScripts, ScriptsChooseTheirNode) { Check(ScriptCases()); }

// Surroundings decide between the two outcomes. One column of a, b and c alone under math becomes
// three lines, also when semantics and mstyle stand in between. The same kind of column in a
// fraction or beside another element is a matrix, and so is a table of a single cell. Right and
// left columns become aligned lines only when the space between them is 0em and nothing else
// stands in the formula.
TEST_F(MathMLImportScripts, TablesBecomeMatricesOrLines) { Check(TableCases()); }

// The KVF content of a fixture exported as MathML with entity names and
// imported again.
std::string ThroughMathML(const std::string& file) {
  // The plain form without a namespace prefix or a page around it. Only the constructs are of
  // interest here, so one form of export is enough.
  st_export_param form = MathMLParams(0);
  // Mode 2 writes entity names, so the way back also depends on the import knowing each name the
  // export used.
  form.nEntityMode = 2;
  std::string mathml;
  // A non-fatal check is needed, because GoogleTest's ASSERT macros return without a value and
  // this function returns a string. After a failed export the import still runs on whatever text
  // there is. The fixture is named directly by its file, with the second field left empty, instead
  // of being looked up in the index.
  EXPECT_TRUE(ExportToMathML(eqtest::ReadEquationFixture({file, ""}), mathml, form, "", "", "")) << file;
  const mathmltest::Imported r = Import(mathml);
  // The code and detail are printed because the caller sees only the content and could not tell a
  // refused text from one that gave another template.
  EXPECT_TRUE(r.ok) << file << ": " << r.code << " " << r.detail;
  // Returned after a failure as well, so the caller's search also runs on the content of a failed
  // import.
  return r.content;
}

// What our own export writes for each construct comes back as the same
// template.
TEST_F(MathMLImportScripts, OurOwnExportsComeBack) {
  // Each row pairs a fixture with a fragment that has to survive the way out and back. Fragments
  // are used because the rest of the content depends on the fixture's own letters and attributes,
  // which are not what is tested here.
  const struct {
    // The fixture's file name, as ReadEquationFixture takes it.
    const char* file;
    // The fragment runs from the opening parenthesis to the brace, which pins the whole number:
    // "(17){" matches neither a longer number ending in 17 nor a 17 with a second argument. Large
    // operators therefore need their full "(37,0){". The matrix row holds all four cells as well,
    // so swapped rows and columns would be noticed, and the row for lines holds the alignment mark
    // after a.
    const char* holds;
  } rows[] = {
      {"template-15-subscript-superscript.kvf", "(15){"},
      {"template-16-subscript.kvf", "(16){"},
      {"template-17-superscript.kvf", "(17){"},
      {"template-18-left-subscript-superscript.kvf", "(18){"},
      {"template-21-box-with-underscript-overscript.kvf", "(21){"},
      {"template-31-integral-with-subscript.kvf", "(31){"},
      {"template-37-predefined-large-operator-with-subscript-superscript.kvf", "(37,0){"},
      {"template-39-predefined-large-operator-with-underscript-overscript.kvf", "(39,0){"},
      {"template-40-long-arrow-with-under-over-boxes.kvf", "(40){"},
      {"template-41-long-arrow-with-under-box.kvf", "(41){"},
      {"template-42-long-arrow-with-over-box.kvf", "(42){"},
      {"template-43-under-arrow.kvf", "(43){"},
      {"template-44-over-arrow.kvf", "(44){"},
      {"template-45-under-box.kvf", "(45){"},
      {"template-46-over-box.kvf", "(46){"},
      {"template-47-matrix.kvf", "(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}"},
      {"template-51-multi-lined-box.kvf", "\\M(3,0){\\B{\\C(a)&\\S(187)"},
  };
  // The second call stands in the failure message, which GoogleTest evaluates only when the check
  // fails, so a passing row is exported and imported once.
  for (const auto& row : rows) EXPECT_NE(ThroughMathML(row.file).find(row.holds), std::string::npos) << row.file << "\n" << ThroughMathML(row.file);
}

// An integral sign or a large operator with limits takes the element after
// it in its row once, as its operand.
TEST_F(MathMLImportScripts, TheOperandIsReadOnce) {
  // The operand x stands directly after the sum in the same row, where a reader that takes it for
  // the sum and then goes on with the next child could meet it again.
  const mathmltest::Imported sum = Import(Math(Row("<msubsup><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></msubsup><mi>x</mi>")));
  // Fatal here, as the searches below say nothing about a text that was not imported.
  ASSERT_TRUE(sum.ok);
  // The first and the last place of x are the same only if it occurs once. They are also the same
  // when x is missing altogether, so this line needs the next one beside it.
  EXPECT_EQ(sum.content.find("\\C(x)"), sum.content.rfind("\\C(x)"));
  // The leading brace opens the template's list of boxes, so this finds x only as the first box,
  // directly before the lower limit i. An x left behind the template would not match.
  EXPECT_NE(sum.content.find("{\\B{\\C(x)}\\B{\\C(i)}"), std::string::npos) << sum.content;
}

// A count of zero or less gives an empty text. The count is an int, which is ample for the 100001
// copies asked for below.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Sizes are counted before anything is made: a table over the model's
// matrix size fails at once; nested scripts meet the nesting budget.
TEST_F(MathMLImportScripts, SizesAreBounded) {
  // One filled cell. Where two of them stand in each row, the table cannot be taken for a column
  // of lines, so it is the matrix size that is met and not the node budget.
  const std::string cell = "<mtd><mi>a</mi></mtd>";
  // Limits are tried one at a time: 33 rows have 2 cells each, and 33 columns stand in 2 rows. A
  // first row of 1 cell before one of 40 shows that the width is the widest row's. 1000 cells
  // followed by 999 empty rows would ask for a million boxes from 2000 short elements, which is
  // why the size has to be known first. A single column of 100001 rows would be lines and not a
  // matrix, so there the node budget ends the import.
  const struct {
    const char* what;
    std::string mathml;
    // 5 in every row: these texts are well-formed XML, and it is the reader that refuses them. The
    // 250 nested subscripts stay below the 512 levels the XML layer allows and pass the reader's
    // own 200, so they end with 5 and not with the 2 of a broken text.
    int code;
    // Compared whole, and it names the place that gave up, so moving a check to another method
    // changes it. An msub of x without a script ends in ReadMScript, but an msub of an integral
    // sign without one ends in ReadChildNode, because a large operator takes its scripts on
    // another path.
    const char* detail;
  } rows[] = {
      {"33 rows", Math(Row("<mtable>" + Repeat("<mtr>" + cell + cell + "</mtr>", 33) + "</mtable><mi>x</mi>")), 5,
       "CMlMathML::ReadMTable"},
      {"33 columns", Math("<mtable>" + Repeat("<mtr>" + Repeat(cell, 33) + "</mtr>", 2) + "</mtable>"), 5,
       "CMlMathML::ReadMTable"},
      {"a long row after short ones", Math("<mtable><mtr>" + cell + "</mtr><mtr>" + Repeat(cell, 40) + "</mtr></mtable>"),
       5, "CMlMathML::ReadMTable"},
      {"the 27 KB table", Math("<mtable><mtr>" + Repeat("<mtd/>", 1000) + "</mtr>" + Repeat("<mtr/>", 999) + "</mtable>"),
       5, "CMlMathML::ReadMTable"},
      {"33 label rows", Math("<mtable>" + Repeat("<mlabeledtr>" + cell + "</mlabeledtr>", 33) + "</mtable>"), 5,
       "CMlMathML::ReadMTable"},
      {"250 nested subscripts", Math(Repeat("<msub>", 250) + "<mi>x</mi>" + Repeat("<mi>i</mi></msub>", 250)), 5,
       "CMlMathML: nesting deeper than 200 levels"},
      {"lines past the node budget", Math("<mtable><mtr><mtd/></mtr>" + Repeat("<mtr/>", 100000) + "</mtable>"), 5,
       "CMlMathML: more than 100000 nodes"},
      {"script pairs past the node budget", Math("<mmultiscripts><mi>x</mi>" + Repeat("<none/>", 100001) + "</mmultiscripts>"),
       5, "CMlMathML: more than 100000 nodes"},
      {"msub without a script", Math("<msub><mi>x</mi></msub>"), 5, "CMlMathML::ReadMScript"},
      {"msup without children", Math("<msup/>"), 5, "CMlMathML::ReadMScript"},
      {"msub of an integral sign without a script", Math("<msub>" + Mo("222B") + "</msub>"), 5,
       "CMlMathML::ReadChildNode"},
      {"mover without a script", Math("<mover><mi>x</mi></mover>"), 5, "CMlMathML::ReadMUnderOver"},
      {"munderover without children", Math("<munderover/>"), 5, "CMlMathML::ReadMUnderOver"},
      {"munderover of an arrow without its over script", Math("<munderover>" + Mo("2192") + "<mi>a</mi></munderover>"),
       5, "CMlMathML::ReadChildNode"},
      {"a left accent shape without its accent",
       Math("<mmultiscripts><mi>x</mi><mprescripts/><none/></mmultiscripts>"), 5, "CMlMathML::ReadMMultiScript"},
      {"mmultiscripts without a base", Math("<mmultiscripts/>"), 5, "CMlMathML::ReadChildNode"},
  };
  for (const auto& row : rows) {
    // Imported with the default parameters, as none of these limits is tried for more than one
    // target.
    const mathmltest::Imported r = Import(row.mathml);
    // A text over a limit has to fail as a whole. A table cut down to the size that fits would
    // count as a failure of this test, since part of the formula would be lost without an error.
    EXPECT_FALSE(r.ok) << row.what;
    EXPECT_EQ(r.code, row.code) << row.what;
    // The detail tells apart failures that share code 5: without it, a table stopped by the node
    // budget would pass for one stopped by the matrix size.
    EXPECT_EQ(r.detail, row.detail) << row.what;
  }
}

}  // namespace
