// MathML text to KVF through ImportFromMathML: what each element and
// character becomes, the same bytes whatever the process locale, the model
// reading every result, and the errors of malformed MathML.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/mathml/MathMLReader.h"
#include "MathMLConvert/mathml/MathMLText.h"
#include "model/CEqn.h"
#include "tests/MathMLConvert/MathMLImportSupport.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/NumericLocale.h"

namespace mathmlimport {

using mathmltest::Import;
using mathmltest::ImportParams;
using mathmltest::Math;

using mathmltest::T;
using mathmltest::V;

// One import to check: the markup that goes in and the KVF that must come out. The same rows serve
// three tests: once for their exact reading, once as the texts repeated under other locales, and
// once as the load two threads convert at the same time. A new row is therefore covered by all
// three.
struct Case {
  // Printed when a check fails. Rows share one loop, so this text is what tells a reader which of
  // them broke.
  const char* what;
  // Owns its text, because Math() returns a temporary string that a plain pointer would outlive.
  std::string mathml;
  // Compared in full with Imported::content, so it starts at the outermost \B box and leaves out
  // the \CONTENT braces. It is a string because many rows join T and V to literals: T + "(6)"
  // gives \T[,,,,,,,,0,](6).
  std::string content;  // the KVF content
  // Searched for as a part of the warnings, so other warnings may stand beside it. A row that
  // names none passes whatever the warnings hold; ExpectReadWithoutWarning is the stricter check.
  const char* warning = "";  // a "message : detail" line the warnings hold
  // Searched for inside the \SETTING block. It pins the record a number in the content points to:
  // a colour 129 in the content needs its \CLR(129,...) here, and a font 0 its \FONT(0,...).
  const char* setting = "";  // a line the settings hold
};

// The table is built once, on the first call from a running test, when T and V already hold their
// text. Afterwards it is only read, so threads may walk it together without a lock.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // ---- the math element and the dispatch
      {"a lone letter is italic and says nothing beyond its style", Math("<mi>x</mi>"), "\\B{\\C(x)}"},
      {"m: prefix", "<m:math xmlns:m='http://www.w3.org/1998/Math/MathML'><m:mi>x</m:mi><m:mn>2</m:mn></m:math>",
       "\\B{\\C(x)\\C(2)}"},
      {"mml: prefix", "<mml:math xmlns:mml='http://www.w3.org/1998/Math/MathML'><mml:mi>y</mml:mi></mml:math>",
       "\\B{\\C(y)}"},
      {"a default namespace", "<math xmlns='http://www.w3.org/1998/Math/MathML'><mi>y</mi></math>", "\\B{\\C(y)}"},
      {"an office suite's math: prefix, its attributes prefixed too",
       "<math:math xmlns:math='http://www.w3.org/1998/Math/MathML'><math:semantics><math:mi math:mathvariant='bold'>"
       "A</math:mi><math:annotation math:encoding='StarMath 5.0'>bold A</math:annotation></math:semantics></math:math>",
       "\\B{\\C[,,,0,,,,2,0,1](A)}"},
      {"a plain attribute wins over its prefixed twin",
       "<q:math xmlns:q='http://www.w3.org/1998/Math/MathML'><q:mi mathvariant='bold' q:mathvariant='normal'>A</q:mi>"
       "</q:math>",
       "\\B{\\C[,,,0,,,,2,0,1](A)}"},
      {"an attribute of another namespace is not MathML's",
       "<math xmlns:x='urn:elsewhere'><mi x:mathvariant='bold'>A</mi></math>", "\\B{\\C[,,,2,,,,,0,1](A)}"},
      {"a math element inside a page", "<html><body><p><math><mn>7</mn></math></p></body></html>", "\\B{\\C(7)}"},
      {"an unknown element is skipped with a warning", Math("<mstack><mi>q</mi></mstack><mi>z</mi>"),
       "\\B{\\C(z)}", "The Tag is not supported. Ignored. : mstack"},
      {"an action shows its selected child, the first by default",
       Math("<maction actiontype='toggle' selection='2'><mi>a</mi><mi>b</mi></maction>"
            "<maction actiontype='tooltip'><mi>c</mi><mtext>tip</mtext></maction>"
            "<maction selection='9'><mi>d</mi><mi>e</mi></maction>"),
       "\\B{\\C(b)\\C(c)\\C(d)}"},
      {"annotation-xml outside semantics is skipped", Math("<mi>z</mi><annotation-xml><mi>w</mi></annotation-xml>"),
       "\\B{\\C(z)}"},
      {"semantics reads its presentation", Math("<semantics><mi>z</mi><annotation>k</annotation></semantics>"),
       "\\B{\\C(z)}"},
      {"merror is red but keeps its colour index", Math("<merror><mi>e</mi></merror>"), "\\B{\\C[,,,,,,,,0,1](e)}"},
      {"mpadded reads its children", Math("<mpadded width='2em'><mi>p</mi></mpadded>"), "\\B{\\C(p)}"},
      // ---- tokens
      {"names, numbers and signs", Math("<mi>sin</mi><mn>12</mn><mo>+</mo><mi>x+1</mi>"),
       "\\B{\\C(sin)\\C(12)\\S(378)\\C[,,,,,,12,0,,1](x)\\S(378)\\C[,,,,,,12,0,,1](1)}"},
      {"a function name said upright is left to the function style",
       Math("<mi mathvariant='normal'>sin</mi><mo>&#x2061;</mo><mi>x</mi><mi mathvariant='normal'>tr</mi>"),
       "\\B{\\C(sin)\\C(x)\\C[,,,0,,,,0,,1](tr)}"},
      // KaTeX and Temml put markup inside mo (\\mathop{X}, \\mathop{\\max}, \\mathrel{\\mathop{=}\\limits^{a}}).
      {"markup inside a token is read where it stands", Math("<mo><mi>X</mi></mo><mi>y</mi>"), "\\B{\\C[,,,2,,,,,0,1](X)\\C[,,,2,,,,,0,1](y)}"},
      {"a function name inside a token", Math("<mo><mi>max</mi><mo>&#x2061;</mo></mo><mi>i</mi>"),
       "\\B{\\C(max)\\C(i)}"},
      {"each epsilon is its own symbol (the lunate one \\epsilon), not a question mark",
       Math("<mi>&#x3B5;</mi><mi>&#x3F5;</mi><mi>&#x2127;</mi>"), "\\B{\\S(501)\\S(183)\\S(501)}"},
      {"a script inside a token", Math("<mo><msup><mo><mo>=</mo></mo><mi>a</mi></msup></mo>"),
       "\\B{\\S(187)" + T + "(17){\\B{\\C(a)}}}"},
      {"mathvariant double-struck on a capital and a small letter",
       Math("<mi mathvariant='double-struck'>R</mi><mi mathvariant='double-struck'>r</mi>"),
       "\\B{\\C[,,,33,,,,0,,1](R)\\C[,,,33,,,,0,,1](r)}"},
      {"plane-1 letters: double-struck A, bold x, fraktur g", Math("<mi>&#x1D538;</mi><mi>&#x1D431;</mi><mi>&#x1D524;</mi>"),
       "\\B{\\C[,,,33,,,,0,,1](A)\\C[,,,0,,,,2,0,1](x)\\C[,,,35,,,,0,,1](g)}"},
      {"plane-1 sans-serif and monospace keep their letter styles",
       Math("<mi>&#x1D5A0;</mi><mi>&#x1D5BA;</mi><mn>&#x1D7E3;</mn><mi>&#x1D5D4;</mi><mi>&#x1D68A;</mi>"),
       "\\B{\\C[,,,36,,,,1,0,1](A)\\C[,,,36,,,,1,0,1](a)\\C[,,,36,,,,1,0,1](1)\\C[,,,36,,,,2,0,1](A)"
       "\\C[,,,37,,,,1,0,1](a)}"},
      {"plane-1 script small and bold digit", Math("<mi>&#x1D4B6;</mi><mn>&#x1D7CF;</mn>"),
       "\\B{\\C[,,,34,,,,0,,1](a)\\C[,,,,,,,2,0,1](1)}"},
      {"plane-1 Greek is the table's Greek sign in the alphabet's face: bold, bold italic, italic nabla, sans-serif",
       Math("<mi>&#x1D6C2;</mi><mi>&#x1D71E;</mi><mi>&#x1D6FB;</mi><mi>&#x1D7BD;</mi>"),
       "\\B{\\S[,,,,,,,2,0,1](57)\\S[,,,,,,,6,0,1](14)\\S[,,,,,,,4,0,1](301)\\S[,,,,,,,6,0,1](458)}"},
      {"a plane-1 character no table knows is itself", Math("<mi>&#x1D7CA;</mi>"),
       "\\B{\\u(120778)}"},
      {"a code above the first plane is whole: no integral", Math("<mo>&#x1222B;</mo><mi>x</mi>"),
       "\\B{\\u(74283)\\C(x)}"},
      // Characters the symbol table lacks, as the engines write them: each
      // itself, no red "?" (the document, which has no glyph for them,
      // opens them as "?" and says so); the big solidus is the solidus.
      {"characters the tables lack are themselves",
       Math("<mi>&#x2720;</mi><mo>&#x29B5;</mo><mtext>&#x2423;</mtext><mo>&#x29F8;</mo>"),
       "\\B{\\u(10016)\\u(10677)\\u(9251)\\C(/)}"},
      // A long solidus alone strikes what stands before it (a writer's "="
      // then the overlay is not-equal); first in a row, an empty slot.
      {"a lone long solidus", Math("<mi>a</mi><mo>=</mo><mo>&#x338;</mo><mi>b</mi>"),
       "\\B{\\C(a)\\A(4,0){\\S(187)}\\C(b)}"},
      {"a lone long solidus first in a row", Math("<mo>&#x338;</mo><mi>a</mi>"), "\\B{\\T(56){\\B{}\\V(21)}\\C(a)}"},
      {"the phasor angle is the angle sign with its line under the content",
       Math("<menclose notation='phasorangle'><mn>30</mn></menclose>"),
       "\\B{\\S(59)" + T + "(45){\\B{\\C(30)}\\V(23)}}"},
      {"a notation the program has not leaves the content and says so",
       Math("<menclose notation='madruwb'><mi>x</mi></menclose>"), "\\B{\\C(x)}",
       "The attribute value is not supported. Ignored. : notation=madruwb"},
      {"an integral sign takes the next element", Math("<mo>&#x222B;</mo><mrow><mi>x</mi><mi>d</mi><mi>x</mi></mrow>"),
       "\\B{\\T(30){\\B{\\C(x)\\C(d)\\C(x)}\\I(0,1)}}"},
      {"of two integral signs only the last takes it", Math("<mo>&#x222B;&#x222B;</mo><mi>f</mi>"),
       "\\B{\\T(30){\\B{}\\I(0,1)}\\T(30){\\B{\\C(f)}\\I(0,1)}}"},
      {"the same by name, and a name after a text", Math("<mo>&int;&int;</mo><mi>f</mi><mo>&#x2211;&sum;</mo><mi>k</mi>"),
       "\\B{\\T(30){\\B{}\\I(0,1)}\\T(30){\\B{\\C(f)}\\I(0,1)}\\T(35,0){\\B{}\\L(450,1)}"
       "\\T(35,0){\\B{\\C(k)}\\L(450,1)}}"},
      {"blanks at the ends go, each stretch between characters is one blank",
       Math("<mtext> a &#x2260;  b </mtext>"),
       "\\B{\\C[,,,7,,,,0,,1](a)\\C[,,,7,,,,0,,1]( )\\S(304)\\C[,,,7,,,,0,,1]( b)}"},
      {"an ordinary sign of one-byte text in text is that character; as an operator, its symbol",
       Math("<mi>a</mi><mtext>&#x2022;</mtext><mi>b</mi><mo>&#x2022;</mo><mi>c</mi><mtext>&#xA7;&#xB1;</mtext>"),
       "\\B{\\C(a)\\u[,,,,,,12,0,,1](8226)\\C(b)\\S(126)\\C(c)\\u[,,,,,,12,0,,1](167)\\S(379)}"},
      {"no-break spaces in text are its words' spaces (TeX's \\text{ if })",
       Math("<mi>x</mi><mtext>&#xA0;if&#xA0;</mtext><mtext>\n  &#xA0;a&#xA0;b </mtext>"),
       "\\B{\\C(x)\\C[,,,7,,,,0,,1]( if )\\C[,,,7,,,,0,,1]( a b)}"},
      {"blanks at the ends go, a tab stays", Math("<mtext>  ab\t </mtext>"), "\\B{\\C[,,,7,,,,0,,1](ab\t)}"},
      {"ms and mspace", Math("<ms>abc</ms><mspace width='0.17em'/><mspace width='1em'/>"),
       "\\B{\\C(\")\\C(abc)\\C(\")\\SP(2)\\SP(6)}"},
      {"MathML 2's named spaces are TeX's or the nearest the table has; a width it lacks is left out, said",
       Math("<mspace width='thinmathspace'/><mspace width='mediummathspace'/><mspace width='thickmathspace'/>"
            "<mspace width='verythinmathspace'/><mspace width='veryverythickmathspace'/><mspace width='2.8453em'/>"),
       "\\B{\\SP(7)\\SP(10)\\SP(12)\\SP(7)\\SP(3)}", "The attribute value is not supported. Ignored. : width=2.8453em"},
      {"a space back moves the element after it (MathJax's mstyle, Temml's margin, a named one); a negative kind stays",
       Math("<mi>a</mi><mstyle scriptlevel='0'><mspace width='-0.167em'/></mstyle><mi>b</mi>"
            "<mrow style='margin-left:-0.1667em;'></mrow><mrow><mi>c</mi><mi>d</mi></mrow>"
            "<mspace width='negativethickmathspace'/><mi>e</mi><mspace width='-0.5mm'/><mi>f</mi><mspace width='-1em'/>"),
       "\\B{\\C(a)\\C[-64,,,,,,,,,1](b)\\C[-64,,,,,,,,,1](c)\\C[-64,,,,,,,,,1](d)\\C[-107,,,,,,,,,1](e)\\SP(39)\\C(f)}"},
      {"a line break the model has no form for in a row is said", Math("<mi>a</mi><mspace linebreak='newline'/><mi>b</mi>"),
       "\\B{\\C(a)\\C(b)}", "The attribute value is not supported. Ignored. : linebreak=newline"},
      {"TeX's spaces as writers round them; a space after the function application is the function's own",
       Math("<mspace width='0.1667em'/><mspace width='0.278em'/><mi>sin</mi><mo>&#x2061;</mo><mspace width='0.1667em'/>"
            "<mi>x</mi>"),
       "\\B{\\SP(7)\\SP(12)\\C(sin)\\C(x)}"},
      {"ms quotes beyond ASCII", Math("<ms lquote='&#x201C;' rquote='&#x201D;'>q</ms>"),
       "\\B{\\u[,,,,,,12,0,,1](8220)\\C(q)\\u[,,,,,,12,0,,1](8221)}"},
      {"a Han ideograph without a language is two-byte text of the first encoding that has it, Japanese",
       Math("<mi>&#x4E00;</mi>"), "\\B{\\W[,,,,,0,12,0,,1](\x88\xEA)}"},
      {"a blank between words of two-byte text is a blank of the text",
       Math("<mtext>&#x65E5; &#x672C;\n a</mtext>"),
       "\\B{\\W[,,,7,,0,12,0,,1](\x93\xFA)\\C[,,,7,,,,0,,1]( )\\W[,,,7,,0,12,0,,1](\\\x96\\{)\\C[,,,7,,,,0,,1]( a)}"},
      {"entity names of our own export", Math("<mi>&Hat;</mi><mi>&eacute;</mi><mi>a</mi><mo>&InvisibleTimes;</mo><mi>b</mi>"),
       "\\B{\\C(^)\\u[,,,,,,12,0,,1](233)\\C(a)\\C(b)}"},
      {"entity names of symbols; an integral sign takes the next element",
       Math("<mi>&alpha;</mi><mo>&int;</mo><mi>x</mi>"), "\\B{\\S(57)\\T(30){\\B{\\C(x)}\\I(0,1)}}"},
      // ---- style attributes
      {"later style attributes win", Math("<mi mathvariant='bold' fontweight='normal' fontstyle='normal'>x</mi>"),
       "\\B{\\C[,,,0,,,,0,,1](x)}"},
      // A face equal to the style's is written where the node has a size or
      // colour of its own: left unset it would read back plain.
      {"a letter of its own size or colour stays italic",
       Math("<mi mathsize='20pt'>x</mi><mi mathvariant='italic' mathcolor='red'>y</mi><mi mathsize='20pt'>ab</mi>"),
       "\\B{\\C[,,,,,,20,,0,1](x)\\C[,,,,,,,4,128,1](y)\\C[,,,,,,20,,0,1](ab)}"},
      {"a Greek letter keeps the face it is given, and without one its style's",
       Math("<mi mathvariant='italic'>&#x3B1;</mi><mi mathvariant='italic'>&#x393;</mi><mi mathvariant='normal'>&#x3B1;</mi>"
            "<mi mathsize='20pt'>&#x3B1;</mi><mi mathsize='20pt'>&#x393;</mi>"),
       "\\B{\\S(57)\\S[,,,,,,,4,0,1](14)\\S[,,,,,,,0,,1](57)\\S[,,,,,,20,,0,1](57)\\S[,,,,,,20,,0,1](14)}"},
      {"sans-serif-italic leaves the face, sans-serifitalic is italic",
       Math("<mi mathvariant='sans-serif-italic'>y</mi><mi mathvariant='sans-serifitalic'>z</mi>"), "\\B{\\C(y)\\C(z)}"},
      {"sizes in points", Math("<mn mathsize='150%'>1</mn><mn mathsize='2em' fontsize='10pt'>2</mn>"
                               "<mn mathsize='1.2em'>3</mn><mn mathsize='12px'>6</mn><mn mathsize='0.5in'>7</mn>"),
       "\\B{\\C[,,,,,,18,,0,1](1)\\C[,,,,,,10,,0,1](2)\\C[,,,,,,14.4,,0,1](3)\\C[,,6,,,,,,0,1](6)"
       "\\C[,,,,,,36,,0,1](7)}"},
      {"a size that is no length stays", Math("<mn mathsize='big'>4</mn><mn mathsize='-1em'>5</mn>"), "\\B{\\C(4)\\C(5)}",
       "The attribute value is not supported. Ignored. : -1em"},
      {"colours", Math("<mn mathcolor='#FF0000'>1</mn><mn mathcolor='Red'>2</mn><mn mathcolor='#f00'>3</mn>"
                       "<mn mathcolor='red' color='blue'>5</mn>"),
       "\\B{\\C[,,,,,,,,128,1](1)\\C[,,,,,,,,128,1](2)\\C[,,,,,,,,128,1](3)\\C[,,,,,,,,129,1](5)}", "",
       "\\CLR(129,Color 129,1,1,0,0,65535,0,1.0)"},
      {"a CSS colour in the style attribute (Temml's \\color), after mathcolor and color",
       Math("<mi style='color:#ff0000;'>x</mi><mi style='math-depth:0; color: blue'>y</mi>"
            "<mi mathcolor='red' style='color:blue'>z</mi><mi style='background-color:red'>w</mi>"),
       "\\B{\\C[,,,,,,,,128,1](x)\\C[,,,,,,,,129,1](y)\\C[,,,,,,,,128,1](z)\\C(w)}", "",
       "\\CLR(129,Color 129,1,1,0,0,65535,0,1.0)"},
      {"a colour of nine digits stays", Math("<mn mathcolor='#123456789'>4</mn>"), "\\B{\\C(4)}",
       "The attribute value is not supported. Ignored. : #123456789"},
      {"a font family gets its font record", Math("<mi fontfamily='Arial Bold' fontweight='bold'>cos</mi>"),
       "\\B{\\C[,,,,,0,,0,,1](cos)}", "", "\\FONT(0,Arial Bold)"},
      // ---- fractions, roots, style, phantom, enclose
      {"mfrac bevelled and without bar",
       Math("<mfrac bevelled='true' linethickness='0'><mi>a</mi><mi>b</mi></mfrac>"
            "<mfrac linethickness='0'><mi>a</mi><mi>b</mi></mfrac><mfrac linethickness='0px'><mi>a</mi><mi>b</mi></mfrac>"),
       "\\B{" + T + "(10){\\B{\\C(a)}\\B{\\C(b)}" + V + "(21)}" + T + "(52){\\B{\\C(b)}\\B{\\C(a)}}" + T +
           "(52){\\B{\\C(b)}\\B{\\C(a)}}}"},
      {"mfrac with a bar; a third child is not read",
       Math("<mfrac linethickness='thick'><mi>a</mi><mi>b</mi></mfrac><mfrac bevelled='false'><mi>a</mi><mi>b</mi><mi>c</mi></mfrac>"),
       "\\B{" + T + "(6){\\B{\\C(b)}\\B{\\C(a)}" + V + "(23)}" + T + "(6){\\B{\\C(b)}\\B{\\C(a)}" + V + "(23)}}"},
      {"msqrt holds every child; mroot its index",
       Math("<msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt><mroot><mi>x</mi><mn>3</mn></mroot>"),
       "\\B{" + T + "(11, 0){\\B{\\C(x)\\S(378)\\C(1)}" + V + "(0)}" + T + "(12, 0){\\B{\\C(x)}\\B{\\C(3)}" + V + "(0)}}"},
      {"roots right to left in an rtl row without fences",
       Math("<mrow dir='rtl'><msqrt><mi>y</mi></msqrt><mroot><mi>y</mi><mn>3</mn></mroot></mrow>"
            "<mrow dir='rtl'><mo>(</mo><msqrt><mi>y</mi></msqrt><mo>)</mo></mrow>"),
       "\\B{" + T + "(61, 0){\\B{\\C(y)}" + V + "(62)}" + T + "(62, 0){\\B{\\C(y)}\\B{\\C(3)}" + V + "(62)}" + T +
           "(0,3){\\B{" + T + "(11, 0){\\B{\\C(y)}" + V + "(0)}}" + V + "(3)" + V + "(4)}}"},
      // A phantom keeps its content's room and draws nothing, whatever the
      // page's colour: no white colour is made for it.
      {"mstyle colours what is inside only; mphantom is the model's phantom",
       Math("<mstyle mathcolor='red'><mi>x</mi></mstyle><mn>2</mn><mphantom><mi>x</mi><mo>+</mo></mphantom>"),
       "\\B{\\C[,,,,,,,,128,1](x)\\C(2)\\HP\\B{\\C(x)\\S(378)}}", "",
       "\\CLR(128,Color 128,1,1,65535,0,0,0,1.0)"},
      {"menclose: none, two notations, longdiv, box, strike",
       Math("<menclose><mi>a</mi></menclose><menclose notation='box circle'><mi>b</mi></menclose>"
            "<menclose notation='longdiv'><mrow><mi>c</mi></mrow></menclose><menclose notation='box'><mi>d</mi></menclose>"
            "<menclose notation='updiagonalstrike'><mi>e</mi></menclose>"),
       "\\B{\\C(a)\\C(b)" + T + "(13){\\B{\\C(c)}" + V + "(32)}" + T + "(57){\\B{\\C(d)}" + V + "(38,0)}" + T +
           "(56){\\B{\\C(e)}" + V + "(21)}}"},
      {"menclose: frames of two and three sides, in either order",
       Math("<menclose notation='left right'><mi>a</mi></menclose><menclose notation='right left'><mi>b</mi></menclose>"
            "<menclose notation='left top right'><mi>c</mi></menclose>"
            "<menclose notation='right bottom left'><mi>d</mi></menclose>"),
       "\\B{" + T + "(57){\\B{\\C(a)}" + V + "(38,6)}" + T + "(57){\\B{\\C(b)}" + V + "(38,6)}" + T +
           "(57){\\B{\\C(c)}" + V + "(38,37)}" + T + "(57){\\B{\\C(d)}" + V + "(38,38)}}"},
      {"menclose arrows: the arrow through the middle of the box, by its direction",
       Math("<menclose notation='rightarrow'><mi>a</mi></menclose><menclose notation='leftarrow'><mi>b</mi></menclose>"
            "<menclose notation='leftrightarrow'><mi>c</mi><mi>d</mi></menclose>"),
       "\\B{" + T + "(63){\\B{\\C(a)}" + V + "(30)}" + T + "(63){\\B{\\C(b)}" + V + "(29)}" + T +
           "(63){\\B{\\C(c)\\C(d)}" + V + "(31)}}"},
      {"menclose top or bottom alone: the line over or under the box",
       Math("<menclose notation='top'><mi>a</mi></menclose><menclose notation='bottom'><mi>b</mi></menclose>"),
       "\\B{" + T + "(46){\\B{\\C(a)}" + V + "(23)}" + T + "(45){\\B{\\C(b)}" + V + "(23)}}"},
      // ---- rows and fences
      {"f(x)", Math("<mrow><mi>f</mi><mo>(</mo><mi>x</mi><mo>)</mo></mrow>"),
       "\\B{\\C(f)" + T + "(0,3){\\B{\\C(x)}" + V + "(3)" + V + "(4)}}"},
      {"one side only", Math("<mrow><mo>(</mo><mi>a</mi></mrow><mrow><mi>a</mi><mo>)</mo></mrow>"),
       "\\B{" + T + "(1,3){\\B{\\C(a)}" + V + "(3)}" + T + "(2,3){\\B{\\C(a)}" + V + "(4)}}"},
      {"(a) + b indented", Math("<mrow>\n  <mo>(</mo>\n  <mi>a</mi>\n  <mo>)</mo>\n  <mo>+</mo>\n  <mi>b</mi>\n</mrow>"),
       "\\B{" + T + "(0,3){\\B{\\C(a)}" + V + "(3)" + V + "(4)}\\S(378)\\C(b)}"},
      {"() are characters; [ a ) is one fence",
       Math("<mrow><mo>(</mo><mo>)</mo></mrow><mrow><mo>[</mo><mi>a</mi><mo>)</mo></mrow>"),
       "\\B{\\C(\\()\\C(\\))" + T + "(0,3){\\B{\\C(a)}" + V + "(5)" + V + "(4)}}"},
      {"( a ( b ) c ): three fences",
       Math("<mrow><mo>(</mo><mi>a</mi><mo>(</mo><mi>b</mi><mo>)</mo><mi>c</mi><mo>)</mo></mrow>"),
       "\\B{" + T + "(1,3){\\B{\\C(a)}" + V + "(3)}" + T + "(0,3){\\B{\\C(b)}" + V + "(3)" + V + "(4)}" + T +
           "(2,3){\\B{\\C(c)}" + V + "(4)}}"},
      {"fence=\"true\" makes a fence of any character with a fence variable",
       Math("<mrow><mo fence='true'>|</mo><mi>x</mi><mo fence='true'>|</mo></mrow>"
            "<mrow><mo fence='true'>&#x230A;</mo><mi>x</mi><mo fence='true'>&#x2309;</mo></mrow>"
            "<mrow><mo fence='true'>&#x27E6;</mo><mi>x</mi><mo fence='true'>&#x231D;</mo></mrow>"),
       "\\B{" + T + "(0,0){\\B{\\C(x)}" + V + "(22)" + V + "(22)}" + T + "(0,3){\\B{\\C(x)}" + V + "(11)" + V +
           "(14)}" + T + "(0,3){\\B{\\C(x)}" + V + "(33)" + V + "(64)}}"},
      {"a two-way fence opens unless it ends the row; form says which side",
       Math("<mrow><mo fence='true'>&#x2016;</mo><mi>a</mi></mrow><mrow><mi>a</mi><mo fence='true'>&#x2191;</mo></mrow>"
            "<mrow><mi>a</mi><mo fence='true' form='postfix'>|</mo><mi>b</mi></mrow>"),
       "\\B{" + T + "(1,0){\\B{\\C(a)}" + V + "(24)}" + T + "(2,3){\\B{\\C(a)}" + V + "(26)}" + T +
           "(2,0){\\B{\\C(a)}" + V + "(22)}\\C(b)}"},
      // MathJax: \\binom's sized parentheses each in an mrow of its TeX
      // class; \\left. ... \\right| as an empty OPEN mo and a CLOSE mo.
      {"MathJax's OPEN and CLOSE classes make fences, in an mrow of their own too",
       Math("<mrow><mrow data-mjx-texclass='OPEN'><mo minsize='1.2em' maxsize='1.2em'>(</mo></mrow><mfrac linethickness='0'>"
            "<mi>n</mi><mi>k</mi></mfrac><mrow data-mjx-texclass='CLOSE'><mo minsize='1.2em' maxsize='1.2em'>)</mo></mrow></mrow>"
            "<mrow><mo data-mjx-texclass='OPEN' fence='true' stretchy='true'></mo><mi>f</mi><mo data-mjx-texclass='CLOSE'>|</mo></mrow>"),
       "\\B{" + T + "(0,3){\\B{" + T + "(6){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}}" + V + "(3)" + V + "(4)}" + T +
           "(2,0){\\B{\\C(f)}" + V + "(22)}}"},
      // KaTeX, Temml and MathJax write TeX's \Big( ... \Big) as signs of one
      // height (minsize = maxsize): each the sign in that size, centred on the
      // axis, paired with nothing; only MathJax's binomial above keeps such
      // parentheses as fences.
      {"a sign of a fixed height is the sign in that size, no fence",
       Math("<mrow><mo fence='true' stretchy='true' minsize='1.8em' maxsize='1.8em'>(</mo><mi>x</mi>"
            "<mo fence='true' stretchy='true' minsize='1.8em' maxsize='1.8em'>)</mo></mrow>"
            "<mrow><mrow data-mjx-texclass='OPEN'><mo minsize='1.2em' maxsize='1.2em'>|</mo></mrow><mi>y</mi>"
            "<mrow data-mjx-texclass='CLOSE'><mo minsize='1.2em' maxsize='1.2em'>|</mo></mrow></mrow>"
            "<mrow><mo minsize='1.2em' maxsize='2em'>(</mo><mi>z</mi><mo>)</mo></mrow>"),
       "\\B{\\C[,77,,,,,21.6,,0,1](\\()\\C(x)\\C[,77,,,,,21.6,,0,1](\\))\\C[,19,,,,,14.4,,0,1](|)\\C(y)"
       "\\C[,19,,,,,14.4,,0,1](|)" + T + "(0,3){\\B{\\C(z)}" + V + "(3)" + V + "(4)}}"},
      {"an mrow of another class round a parenthesis is no fence",
       Math("<mrow><mrow data-mjx-texclass='ORD'><mo>(</mo></mrow><mi>a</mi></mrow>"), "\\B{\\C(\\()\\C(a)}"},
      {"without fence=\"true\", or without a fence variable, an mo stays a sign",
       Math("<mrow><mo>|</mo><mi>x</mi><mo>&#x230B;</mo><mo fence='true'>+</mo><mi>y</mi></mrow>"),
       "\\B{\\C(|)\\C(x)\\S(397)\\S(378)\\C(y)}"},
      {"a row of two boxes around one separator bar is the bar construct",
       Math("<mrow><mi>a</mi><mo separator='true'>|</mo><mi>b</mi><mo>+</mo><mi>c</mi></mrow>"
            "<mrow><mi>a</mi><mo separator='true'>&#x2016;</mo><mi>b</mi></mrow>"),
       "\\B{" + T + "(5){\\B{\\C(a)}\\B{\\C(b)\\S(378)\\C(c)}" + V + "(22)}" + T +
           "(5){\\B{\\C(a)}\\B{\\C(b)}" + V + "(24)}}"},
      {"separators that are not one bar between two boxes stay signs",
       Math("<mrow><mi>a</mi><mo separator='true'>,</mo><mi>b</mi></mrow>"
            "<mrow><mi>a</mi><mo separator='true'>|</mo><mi>b</mi><mo separator='true'>|</mo><mi>c</mi></mrow>"
            "<mrow><mo separator='true'>|</mo><mi>b</mi></mrow>"),
       "\\B{\\C(a)\\C(\\,)\\C(b)\\C(a)\\C(|)\\C(b)\\C(|)\\C(c)\\C(|)\\C(b)}"},
      {"mfenced and its separators: none written gives commas; an empty value gives none",
       Math("<mfenced><mi>a</mi><mi>b</mi><mi>c</mi></mfenced><mfenced separators=';,'><mi>a</mi><mi>b</mi><mi>c</mi>"
            "<mi>d</mi></mfenced><mfenced separators=''><mi>x</mi><mo>+</mo><mi>y</mi></mfenced>"
            "<mfenced separators=' '><mi>a</mi><mi>b</mi></mfenced>"),
       "\\B{" + T + "(0,3){\\B{\\C(a)\\C(\\,)\\C(b)\\C(\\,)\\C(c)}" + V + "(3)" + V + "(4)}" + T +
           "(0,3){\\B{\\C(a)\\C(;)\\C(b)\\C(\\,)\\C(c)\\C(\\,)\\C(d)}" + V + "(3)" + V + "(4)}" + T +
           "(0,3){\\B{\\C(x)\\S(378)\\C(y)}" + V + "(3)" + V + "(4)}" + T + "(0,3){\\B{\\C(a)\\C(b)}" + V +
           "(3)" + V + "(4)}}"},
      {"bar constructs", Math("<mfenced open='' close='' separators='|'><mi>a</mi><mi>b</mi></mfenced>"
                              "<mfenced open='' close='' separators='&#x2016;'><mi>a</mi><mi>b</mi></mfenced>"),
       "\\B{" + T + "(5){\\B{\\C(a)}\\B{\\C(b)}" + V + "(22)}" + T + "(5){\\B{\\C(a)}\\B{\\C(b)}" + V + "(24)}}"},
      {"angle brackets", Math("<mfenced open='&lt;' close='&gt;'><mi>a</mi></mfenced>"
                              "<mfenced open='&#x27E8;' close='&#x27E9;'><mi>a</mi></mfenced>"),
       "\\B{" + T + "(0,3){\\B{\\C(a)}" + V + "(9)" + V + "(10)}" + T + "(0,3){\\B{\\C(a)}" + V + "(9)" + V + "(10)}}"},
      {"a separator beyond ASCII is one character", Math("<mfenced separators='&#x2219;'><mi>a</mi><mi>b</mi></mfenced>"),
       "\\B{" + T + "(0,3){\\B{\\C(a)\\S(129)\\C(b)}" + V + "(3)" + V + "(4)}}"},
  };
  // The reference stays valid for the rest of the program, and the order of the rows does not
  // change. The locale test needs both, since it matches rows to earlier results by index.
  return cases;
}

// A markup and the content it reads as.
struct MarkupRead {
  // Written without the math element, which ExpectReadWithoutWarning puts around it. Markup that
  // already has one would become a nested math element.
  const char* markup;
  // The whole content, outer \B box included, since it is compared for equality and not searched.
  std::string content;
};

// The fixture of the tests that run whole imports. The checks of single routines at the end use a
// plain TEST instead, as they call static functions and convert no document.
class MathMLImport : public eqtest::DocumentTest {
 protected:
  // Each markup, in a math element, reads as its content without a warning.
  void ExpectReadWithoutWarning(std::span<const MarkupRead> rows) {
    // The span takes a plain array of any length, so a test can list its rows locally and pass
    // them without a count.
    for (const MarkupRead& row : rows) {
      // Runs with the default parameters: platform 1, version 977, the first math element, and no
      // language. A row that needs others does not belong in these lists.
      const mathmltest::Imported r = Import(Math(row.markup));
      // A fatal check here leaves only this helper, so the rows after a failed import are not
      // tried. The calling tests do nothing after the call, so they need no check of their own for
      // it.
      ASSERT_TRUE(r.ok) << row.markup;
      EXPECT_EQ(r.content, row.content) << row.markup;
      // The whole warning text is compared, so one extra warning fails the row even when its
      // content is right.
      EXPECT_EQ(r.warnings, "") << row.markup;
    }
  }
};

// Each row is checked in two ways: its text against the table, and its ability to open in the
// model. The second catches KVF that matches what was expected but that the reader cannot take.
TEST_F(MathMLImport, ElementsBecomeKvf) {
  for (const Case& c : Cases()) {
    const mathmltest::Imported r = Import(c.mathml);
    // An import that fails stops the test at once, because the content and settings compared below
    // are only cut out of the text when both blocks are found in it. The code and detail are
    // printed since they say why it failed.
    ASSERT_TRUE(r.ok) << c.what << ": " << r.code << " " << r.detail;
    // Not fatal, so one changed reading still lets the remaining rows report theirs.
    EXPECT_EQ(r.content, c.content) << c.what;
    // All warnings are printed on a mismatch, because a reworded message and a missing one would
    // otherwise look the same.
    EXPECT_NE(r.warnings.find(c.warning), std::string::npos) << c.what << "\n" << r.warnings;
    // Only a part of the settings is asked for, as the block also holds records that have nothing
    // to do with the row.
    EXPECT_NE(r.settings.find(c.setting), std::string::npos) << c.what << "\n" << r.settings;
    // A new model for each row, so nothing loaded for one row can help the next one to open.
    CEqn doc;
    // Loads the whole text with its header, not the pieces cut out for comparing, since the model
    // reads a complete document.
    EXPECT_TRUE(eqtest::LoadEquation(doc, r.kvf)) << c.what;
  }
}

// The settings and content, byte for byte, whatever locale the process is
// in: numbers, letters and multi-byte text alike.
TEST_F(MathMLImport, TheProcessLocaleChangesNothing) {
  // The results in the locale the test starts in, one for each row and in table order. Every later
  // pass is measured against these and not against the table, so the settings are covered in full
  // too.
  std::vector<std::string> plain;
  for (const Case& c : Cases()) {
    const mathmltest::Imported r = Import(c.mathml);
    // Settings and content are joined instead of taking the whole KVF text, whose header holds the
    // time of day and would differ between two runs of the same row.
    plain.push_back(r.settings + r.content);
  }
  // German writes a decimal comma. A size of 14.4 printed through the locale would become 14,4,
  // and since the comma also separates the fields of an attribute list, the fields after it would
  // shift.
  for (const char* locale : {"C.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8"}) {
    // Null means the system does not have the locale, so the machine running this test needs all
    // three installed. Stopping here leaves nothing to undo: a failed call changes no locale, and
    // the round before ended in "C".
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
    // Counts by index because each row has to meet its own earlier result in plain.
    for (std::size_t i = 0; i < Cases().size(); ++i) {
      const mathmltest::Imported r = Import(Cases()[i].mathml);
      // Must stay a non-fatal check. A fatal one would leave the test before the locale is set
      // back, and later tests in the process would run in it.
      EXPECT_EQ(r.settings + r.content, plain[i]) << locale << ": " << Cases()[i].what;
    }
    // The locale belongs to the whole process, so it is put back after each round. The decimal
    // comma pass below then also starts from "C".
    std::setlocale(LC_ALL, "C");
  }
  // A named local, so that it lives until the end of the test and spans the whole loop below. An
  // unnamed temporary would be gone before the first import.
  eqtest::DecimalCommaLocale comma;
  // Asked before the loop, because without a decimal comma in force the comparison would pass and
  // show nothing about it.
  ASSERT_TRUE(comma.active());
  for (std::size_t i = 0; i < Cases().size(); ++i) {
    const mathmltest::Imported r = Import(Cases()[i].mathml);
    // The label in front of the row's name tells a failure of this pass from one of the named
    // locales above.
    EXPECT_EQ(r.settings + r.content, plain[i]) << "decimal comma: " << Cases()[i].what;
  }
}

// Characters the tables lack are written in the caller's language's font
// and two-byte encoding.
TEST_F(MathMLImport, ALanguageWritesWhatTheTablesLack) {
  // The language is the third argument, so the default parameters have to be spelled out before
  // it.
  const mathmltest::Imported ja = Import(Math("<mi>&#x3042;</mi>"), ImportParams(), "ja");
  // Checked first, since a failed import leaves the content and settings empty and the two checks
  // below would only report that.
  ASSERT_TRUE(ja.ok);
  // The character becomes \W text of two bytes. The closing parenthesis also ends the \xA0 escape:
  // a hexadecimal escape takes every hexadecimal digit that follows, so a letter from a to f there
  // would change the byte.
  EXPECT_EQ(ja.content, "\\B{\\W[,,,,,0,12,0,,1](\x82\xA0)}");
  // The 0 in the sixth field of the \W attributes refers to this font record. Only its beginning
  // is matched, so the font's name is left open.
  EXPECT_NE(ja.settings.find("\\FONT(0,"), std::string::npos);
  const mathmltest::Imported ko = Import(Math("<mi>&#xAC00;</mi>"), ImportParams(), "ko");
  // Same attributes as the Japanese result, with the two bytes of the Korean encoding. What
  // changes with the language is the text and not its form.
  EXPECT_EQ(ko.content, "\\B{\\W[,,,,,0,12,0,,1](\xB0\xA1)}");
  // A character the language does not write either is the character itself.
  const mathmltest::Imported other = Import(Math("<mi>&#x0E01;</mi>"), ImportParams(), "ja");
  EXPECT_EQ(other.content, "\\B{\\u(3585)}");
}

// A character reads one way however it is written: by entity name (which
// the DTD may give another code), by decimal or hexadecimal reference, or
// as UTF-8. The reading is the symbol's, or the template's for an integral
// or large-operator sign; the hat over a base is the hat decoration.
TEST_F(MathMLImport, ACharacterReadsOneWayHoweverWritten) {
  // Hat stands twice because two characters mean it: the plain circumflex 0x5E and the combining
  // one 0x302. Both rows expect \V(42), so the name form is tried twice while the references and
  // the UTF-8 form differ.
  const struct {
    // The bare name; the ampersand and the semicolon are added when the forms are built.
    const char* name;
    // The source of three of the four forms: hexadecimal reference, decimal reference and UTF-8
    // bytes. Only the entity name does not depend on it.
    char32_t code;
    const char* before;  // markup around the character, split at '@'
    // One content for all four forms. That the forms agree follows from each of them matching this
    // text.
    std::string content;
  } rows[] = {
      {"infin", 0x221E, "<mo>@</mo>", "\\B{\\S(227)}"},
      {"plusmn", 0x00B1, "<mo>@</mo>", "\\B{\\S(379)}"},
      {"part", 0x2202, "<mi>@</mi>", "\\B{\\S(373)}"},
      {"asymp", 0x2248, "<mo>@</mo>", "\\B{\\S(60)}"},
      {"nabla", 0x2207, "<mi>@</mi>", "\\B{\\S(301)}"},
      {"sdot", 0x22C5, "<mo>@</mo>", "\\B{\\S(129)}"},
      {"rang", 0x27E9, "<mo>@</mo>", "\\B{\\S(392)}"},
      {"sum", 0x2211, "<mo>@</mo><mi>k</mi>", "\\B{\\T(35,0){\\B{\\C(k)}\\L(450,1)}}"},
      {"int", 0x222B, "<mo>@</mo><mi>x</mi>", "\\B{\\T(30){\\B{\\C(x)}\\I(0,1)}}"},
      {"Hat", 0x005E, "<mover><mi>x</mi><mo>@</mo></mover>", "\\B{" + T + "(46){\\B{\\C(x)}" + V + "(42)}}"},
      {"Hat", 0x0302, "<mover><mi>x</mi><mo>@</mo></mover>", "\\B{" + T + "(46){\\B{\\C(x)}" + V + "(42)}}"},
      // The ring operator of 90^\\circ.
      {"compfn", 0x2218, "<mo>@</mo>", "\\B{\\S(134)}"},
  };
  for (const auto& row : rows) {
    const std::string utf8 = MlUtf8Of(row.code);
    // Long enough for any code: "&#x" is 3 characters, a 32-bit value at most 8 digits, and the
    // semicolon and the ending null add 2, which makes 13 of the 16.
    char hex[16];
    // The cast gives %X the unsigned int it expects. For 0x221E the result is &#x221E;.
    std::snprintf(hex, sizeof hex, "&#x%X;", static_cast<unsigned>(row.code));
    // For infin the forms are &infin;, &#x221E;, &#8734; and the character's own UTF-8 bytes. The
    // first part is made a std::string because a literal and the name pointer cannot be added.
    const std::string forms[] = {std::string("&") + row.name + ";", hex,
                                 "&#" + std::to_string(static_cast<unsigned>(row.code)) + ";", utf8};
    for (const std::string& form : forms) {
      // A fresh copy for every form, as the replacement below uses up the '@'.
      std::string markup = row.before;
      // Replaces one '@', so each row must hold exactly one. With none, find returns npos and
      // replace throws std::out_of_range, ending the test without naming the row.
      markup.replace(markup.find('@'), 1, form);
      const mathmltest::Imported r = Import(Math(markup));
      // The markup is printed and not the row's name, because it shows which of the four forms
      // failed.
      ASSERT_TRUE(r.ok) << markup;
      EXPECT_EQ(r.content, row.content) << markup;
      // Some forms could give the right content and still complain, so the warnings must be empty
      // for each form as well.
      EXPECT_EQ(r.warnings, "") << markup;
    }
  }
}

// Characters writers use for nothing visible, for spaces and for negation
// read as what they stand for, without a warning. A relation and the long
// solidus are the relation under the slash accent, drawn otherwise than the
// precomposed negated sign, which stays that symbol.
TEST_F(MathMLImport, InvisibleOperatorsSpacesAndNegationsReadAsMeant) {
  // The invisible operators leave nothing behind, and a space character becomes an \SP even inside
  // mtext. For negation compare "=" followed by U+0338, which gives \A(4,0) around \S(187), with
  // U+2260, which gives the single symbol \S(304). Here the solidus shares the mo with its
  // relation; the table of cases has it in an mo of its own, with the same result.
  const MarkupRead rows[] = {
      {"<mi>a</mi><mo>&#x2063;</mo><mi>b</mi><mo>&#x2064;</mo><mi>c</mi>", "\\B{\\C(a)\\C(b)\\C(c)}"},
      {"<mi>a</mi><mtext>&#x2003;</mtext><mi>b</mi>", "\\B{\\C(a)\\SP(6)\\C(b)}"},
      {"<mi>a</mi><mtext>&#x2006;</mtext><mi>b</mi>", "\\B{\\C(a)\\SP(2)\\C(b)}"},
      {"<mi>a</mi><mo>=&#x338;</mo><mi>b</mi>", "\\B{\\C(a)\\A(4,0){\\S(187)}\\C(b)}"},
      {"<mi>a</mi><mo>&#x2208;&#x338;</mo><mi>B</mi>", "\\B{\\C(a)\\A(4,0){\\S(226)}\\C[,,,2,,,,,0,1](B)}"},
      {"<mi>a</mi><mo>&#x2260;</mo><mi>b</mi>", "\\B{\\C(a)\\S(304)\\C(b)}"},
      {"<mi>a</mi><mo>&#x2209;</mo><mi>B</mi>", "\\B{\\C(a)\\S(321)\\C[,,,2,,,,,0,1](B)}"},
  };
  ExpectReadWithoutWarning(rows);
}

// What writers put for everyday signs under codes of their own reads as
// the table's sign: an office suite's set minus, KaTeX's and Temml's
// squares and \\ncong, Temml's sign with a text-presentation selector, the
// colon-equals signs (which the table lacks) as the characters typed.
TEST_F(MathMLImport, OtherWritersSignsReadAsTheTablesSigns) {
  // Several codes may lead to one sign: U+25A0 and U+25FC both read as \S(98). The selector U+FE0E
  // after a sign is dropped and leaves no character. U+2254 becomes a colon and then \S(187), the
  // equals sign, and U+2255 the same two in reverse order.
  const MarkupRead rows[] = {
      {"<mi>A</mi><mo>&#x2216;</mo><mi>B</mi>", "\\B{\\C[,,,2,,,,,0,1](A)\\S(414)\\C[,,,2,,,,,0,1](B)}"},
      {"<mo>&#x25A0;</mo><mo>&#x25FC;</mo><mi>&#x25FB;</mi>", "\\B{\\S(98)\\S(98)\\S(105)}"},
      {"<mi>a</mi><mo>&#x2246;</mo><mi>b</mi>", "\\B{\\C(a)\\S(303)\\C(b)}"},
      {"<mi>p</mi><mo>&#x2295;&#xFE0E;</mo><mi>q</mi>", "\\B{\\C(p)\\S(350)\\C(q)}"},
      {"<mi>a</mi><mo>&#x2254;</mo><mi>b</mi><mo>&#x2255;</mo><mi>c</mi>",
       "\\B{\\C(a)\\C[,,,,,,12,0,,1](:)\\S(187)\\C(b)\\S(187)\\C[,,,,,,12,0,,1](:)\\C(c)}"},
  };
  ExpectReadWithoutWarning(rows);
}

// A character and a combining overlay are the character under the through
// accent the overlay draws, in any token; the overlay marks the character
// right before it only.
TEST_F(MathMLImport, CombiningOverlaysReadAsThroughAccents) {
  // The second number of \A tells the overlays apart: 0 for U+0338, 1 for U+0336, and 17, 23 and
  // 24 for the other three. The last row shows the reach of the overlay: in "12" followed by
  // U+0336 the 1 stays a plain \C(1) and only the 2 goes under the accent.
  const MarkupRead rows[] = {
      {"<mi>x&#x338;</mi>", "\\B{\\A(4,0){\\C(x)}}"},
      {"<mi>x&#x336;</mi>", "\\B{\\A(4,1){\\C(x)}}"},
      {"<mi>x&#x20E5;</mi>", "\\B{\\A(4,17){\\C(x)}}"},
      {"<mi>x&#x20D2;</mi>", "\\B{\\A(4,23){\\C(x)}}"},
      {"<mi>x&#x20E6;</mi>", "\\B{\\A(4,24){\\C(x)}}"},
      {"<mi>&#x3B1;&#x338;</mi>", "\\B{\\A(4,0){\\S(57)}}"},
      {"<mn>12&#x336;</mn>", "\\B{\\C(1)\\A(4,1){\\C(2)}}"},
  };
  ExpectReadWithoutWarning(rows);
}

// An import that must fail, with everything the caller learns from the failure.
struct Failure {
  const char* what;
  // A complete text and not a fragment, since some rows need a root of their own or no XML at all.
  std::string mathml;
  // The rows expect 2 when the text does not parse as XML, 7 for a version the import does not
  // take, and 5 for the rest, including a wanted math element that is not there.
  int code;
  // Compared in full. Codes 5 and 7 carry the name of the routine that gave up, and code 2 the
  // place in the text with the parser's reason.
  const char* detail;
  // Stands last with a default, so only the rows about the math index or the version have to give
  // parameters.
  st_import_param params = ImportParams();
};

// Covers both stages at which an import can stop: the XML parse and the reading of the parsed
// elements.
TEST_F(MathMLImport, MalformedMathMLFailsWithItsCode) {
  // The math index counts from 1, so 0 finds nothing, and a math element inside another is not
  // counted, so index 2 fails though the text holds two. The undeclared entity is reported just
  // after its end: <math> takes columns 1 to 6, the mi 7 to 16, <mo> 17 to 20 and &foo; 21 to 25,
  // which gives column 26.
  const Failure failures[] = {
      {"a prefix of another namespace", "<x:math xmlns:x='urn:not-mathml'><x:mi>y</x:mi></x:math>",
       5, "CMlMathML::ReadMathML"},
      {"math element 0", Math("<mi>x</mi>"), 5, "CMlMathML::ReadMathML", ImportParams(1, 977, 0)},
      {"math element 2 of 1", Math("<mi>x</mi>"), 5, "CMlMathML::ReadMathML", ImportParams(1, 977, 2)},
      {"a nested math element is never found", Math("<mrow>" + Math("<mi>x</mi>") + "</mrow>"), 5,
       "CMlMathML::ReadMathML", ImportParams(1, 977, 2)},
      {"mfrac with one child", Math("<mfrac><mi>a</mi></mfrac>"), 5, "CMlMathML::ReadChildNode"},
      {"mroot with one child", Math("<mroot><mi>a</mi></mroot>"), 5, "CMlMathML::ReadChildNode"},
      {"msqrt without children", Math("<msqrt/>"), 5, "CMlMathML::ReadChildNode"},
      {"a bar construct of three", Math("<mfenced open='' close='' separators='|'><mi>a</mi><mi>b</mi><mi>c</mi></mfenced>"),
       5, "CMlMathML::CreateFence"},
      {"a fence the tables lack", Math("<mfenced open='q'><mi>a</mi></mfenced>"), 5, "CMlMathML::CreateFence"},
      {"an undeclared entity", Math("<mi>x</mi><mo>&foo;</mo>"), 2,
       "at line 1, column 26: a reference to an undeclared entity"},
      {"a version the engine lacks", Math("<mi>x</mi>"), 7, "CMlMathML::ReadMathML", ImportParams(1, 99)},
      {"no XML at all", "x < y", 2, "at line 1, column 1: invalid document structure"},
  };
  for (const Failure& f : failures) {
    // Each row brings its own parameters here, unlike the loops over the table of cases, which use
    // the defaults.
    const mathmltest::Imported r = Import(f.mathml, f.params);
    // None of the checks in this loop is fatal, so a row that wrongly succeeds still shows its
    // code and detail, and the other rows still run.
    EXPECT_FALSE(r.ok) << f.what;
    EXPECT_EQ(r.code, f.code) << f.what;
    EXPECT_EQ(r.detail, f.detail) << f.what;
    // A failed import must hand back no text at all, so that a half-built document cannot be taken
    // for a result.
    EXPECT_TRUE(r.kvf.empty()) << f.what;
  }
}

// Picks out one of several math elements in the same text by its index.
TEST_F(MathMLImport, TheWantedMathElementIsRead) {
  // The two elements stand side by side within another element, so the count has to run over the
  // whole text and not only its root.
  const std::string two = "<p>" + Math("<mi>a</mi>") + Math("<mi>b</mi>") + "</p>";
  // The platform and version repeat the defaults, because the index is the third argument. Reading
  // the second element first also shows that the index alone decides, not which one was read
  // before.
  EXPECT_EQ(Import(two, ImportParams(1, 977, 2)).content, "\\B{\\C(b)}");
  EXPECT_EQ(Import(two, ImportParams(1, 977, 1)).content, "\\B{\\C(a)}");
}

// Two conversions at once, each on a thread of its own, give what they give
// one after the other.
TEST_F(MathMLImport, ThreadsDoNotMeet) {
  // What the imports give when run one after the other. It is filled before any thread starts,
  // which also means the table of cases is already built when the threads walk it.
  std::vector<std::string> sequential;
  for (const Case& c : Cases()) sequential.push_back(Import(c.mathml).content);
  // One vector for each thread, so neither pushes into the other's and no lock is needed.
  std::vector<std::string> results[2];
  // Only collects results and checks nothing, which leaves all comparing to the test's own thread.
  // Import also reads MlLastReport() after its conversion, so the report is used from both threads
  // as well as the converter.
  const auto run = [&](int which) {
    for (const Case& c : Cases()) results[which].push_back(Import(c.mathml).content);
  };
  // Each thread gets a copy of the lambda, but the copies refer to the same results array. That
  // array must outlive both threads, which the joins below make sure of.
  std::thread first(run, 0), second(run, 1);
  // Both joins must come before the comparison, as until then the vectors may still be growing.
  // Destroying a std::thread that was not joined would end the program.
  first.join();
  second.join();
  // Whole vectors are compared, so a missing row or a changed order fails as much as a changed
  // content.
  EXPECT_EQ(results[0], sequential);
  EXPECT_EQ(results[1], sequential);
}

}  // namespace

namespace mathmlimport {

// Calls the converter's static helpers directly with edge cases that are hard to reach or to tell
// apart through a whole import.
TEST(MathMLImportProbes, SmallRoutines) {
  // Two of the codes are exchanged, 0x21C7 for 0x03B5 and 0x2A05 for 0x2293. The others must come
  // back as they went in, among them 0x2A03 and 0x2A06, the neighbours of 0x2A05.
  const struct {
    unsigned code, replaced;
  } omml[] = {{0x2A03, 0x2A03}, {0x03B5, 0x03B5}, {0x03F5, 0x03F5}, {0x21C7, 0x03B5}, {0x2A06, 0x2A06}, {0x2A05, 0x2293}, {0x41, 0x41}};
  // std::hex changes only the code streamed after it, so a failure names the character as the list
  // above writes it.
  for (const auto& o : omml) EXPECT_EQ(CMlMathML::ReplaceOmmlCode(o.code), o.replaced) << std::hex << o.code;
  // Text made up only of blanks and line ends shrinks to nothing, with no character left over.
  EXPECT_EQ(CMlMathML::RemoveSpace(" \r\n \n"), "");
  // Blanks, carriage returns and line feeds go from both ends, but a tab is not one of them. From
  // the right the \r and the blank are removed, then the tab stops the trimming and stays. The
  // blank between a and b is inside and is not touched.
  EXPECT_EQ(CMlMathML::RemoveSpace("\n a b\t \r"), "a b\t");
  // Only the blank separates. Two in a row, or one at either end, give no empty entry, and a tab
  // does not split, so "circle\tx" stays one value.
  EXPECT_EQ(CMlMathML::SeparateAttrValue(" box  circle\tx "), (std::vector<std::string>{"box", "circle\tx"}));
  // Splits by character and not by byte: the three bytes of U+22C5 stay together as one separator.
  // Blanks between separators are skipped.
  EXPECT_EQ(CMlMathML::SeparateSeparators(" ; \xE2\x8B\x85, "),
            (std::vector<std::string>{";", "\xE2\x8B\x85", ","}));
  // The same 22 that the fence rows of the table show as \V(22) for a bar.
  EXPECT_EQ(CMlMathML::GetFenceVariable("|", '|'), 22);
  // The text is two characters long here, yet the answer is the one for the single code passed
  // beside it.
  EXPECT_EQ(CMlMathML::GetFenceVariable("((", '('), CMlEntities::GetVariableId('('));
  // A bracket beyond ASCII, given both as its UTF-8 text and as its code, gets the same number as
  // a direct lookup of the code.
  EXPECT_EQ(CMlMathML::GetFenceVariable("\xE2\x9F\xA8", 0x27E8), CMlEntities::GetVariableId(0x27E8));
  const struct {
    const char* text;
    // Empty when the text is no colour. A number could not say that, since 0 is itself a colour,
    // black.
    std::optional<unsigned> colour;
  } colours[] = {{"#FF0000", 0xFF0000}, {"#f00", 0xFF0000}, {"#0a0B0c", 0x0A0B0C}, {"Red", 0xFF0000},
                 {"WHITE", 0xFFFFFF},   {"#12345", {}},     {"#1234567", {}},      {"#ggg", {}},
                 {"rebeccapurple", {}}, {"", {}}};
  // A short form doubles each digit, so #f00 is FF0000. Digits and names are read in either case,
  // as #0a0B0c, Red and WHITE show. After the # there must be 3 or 6 hexadecimal digits: 5, 7 or a
  // letter such as g give no colour, and neither does a name the routine does not know.
  for (const auto& c : colours) EXPECT_EQ(CMlMathML::GetAttributeColor(c.text), c.colour) << c.text;
}

}  // namespace
