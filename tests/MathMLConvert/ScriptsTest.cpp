// Scripts in every output format: the sub- and superscripts beside a base
// (left and right, any number) and the scripts under, over and beside an
// operator, read from KVF text as the program writes it and written through
// each export; the function applications a box recognises in WolframAlpha
// text; the script readers. Every MathML output is checked against the
// bundled DTD and every LaTeX output is typeset with pdflatex.
#include "MathMLConvert/elements/MlMultiScript.h"
#include "MathMLConvert/elements/MlScript.h"
#include "tests/MathMLConvert/ConversionTable.h"

namespace scripts {

using namespace conversiontable;

// Right and left scripts, several on a side, nested and empty ones.
const Case kMultiScriptCases[] = {
    {"\\C(x)\\T(16){\\B{\\C(i)}}",
     {"<msub><mi mathvariant=\"italic\">x</mi><mi "
      "mathvariant=\"italic\">i</mi></msub>",
      "{x}_{i}", "{x}_{i}", " x _( i )", " x _( i )", "x sub i end sub",
      "\\B{\\C[,,,,,,,4,0,](x)\\T(16){\\B{\\C[,,,,,,50,4,0,](i)}}}", ""}},
    {"\\C(x)\\T(17){\\B{\\C(2)}}",
     {"<msup><mi mathvariant=\"italic\">x</mi><mn>2</mn></msup>", "{x}^{2}", "{x}^{2}", " x ^2", " x ^2", "x squared ",
      "\\B{\\C[,,,,,,,4,0,](x)\\T(17){\\B{\\C[,,,,,,50,0,,](2)}}}", ""}},
    {"\\C(x)\\T(17){\\B{\\C(3)}}",
     {"<msup><mi mathvariant=\"italic\">x</mi><mn>3</mn></msup>", "{x}^{3}", "{x}^{3}", " x ^3", " x ^3", "x cubed",
      "\\B{\\C[,,,,,,,4,0,](x)\\T(17){\\B{\\C[,,,,,,50,0,,](3)}}}", ""}},
    {"\\C(x)\\T(17){\\B{\\C(n+1)}}",
     {"<msup><mi mathvariant=\"italic\">x</mi><mrow><mi "
      "mathvariant=\"italic\">n</mi><mo>+</mo><mn>1</mn></mrow></msup>",
      "{x}^{n+1}", "{x}^{n+1}", " x ^( n +1)", " x ^( n +1)", "x to the power of n + 1,",
      "\\B{\\C[,,,,,,,4,0,](x)\\T(17){\\B{\\C[,,,,,,50,4,0,](n)\\C[,,,,,,50,0,,"
      "](+)\\C[,,,,,,50,0,,](1)}}}",
      ""}},
    {"\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}",
     {"<msubsup><mi mathvariant=\"italic\">x</mi><mi "
      "mathvariant=\"italic\">i</mi><mn>2</mn></msubsup>",
      "{x}_{i}^{2}", "{x}_{i}^{2}", " x _( i )^2", " x _( i )^2", "x sub i super 2 end subsuper",
      "\\B{\\C[,,,,,,,4,0,](x)\\T(15){\\B{\\C[,,,,,,50,4,0,](i)}\\B{\\C[,,,,,,"
      "50,0,,](2)}}}",
      ""}},
    // A script stands on the last letter of the run before it.
    {"\\C(ab)\\T(16){\\B{\\C(i)}}",
     {"<mi mathvariant=\"italic\">a</mi><msub><mi mathvariant=\"italic\">b</mi><mi mathvariant=\"italic\">i</mi></msub>",
      "a{b}_{i}", "a{b}_{i}", " a b _( i )", " a b _( i )", "a b sub i end sub",
      "\\B{\\C[,,,,,,,4,0,](a)\\C[,,,,,,,4,0,](b)\\T(16){\\B{\\C[,,,,,,50,4,0,](i)}}}", ""}},
    {"\\C(x)\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(n)}}",
     {"<mmultiscripts><mi mathvariant=\"italic\">x</mi><mi "
      "mathvariant=\"italic\">i</mi><none/><none/><mi "
      "mathvariant=\"italic\">n</mi></mmultiscripts>",
      "{x}_{i}{}^{n}", "{x}_{i}{}^{n}", " x _( i ){::}^( n )", "", "",
      "\\B{\\C[,,,,,,,4,0,](x)\\T(16){\\B{\\C[,,,,,,50,4,0,](i)}}\\T(17){\\B{"
      "\\C[,,,,,,50,4,0,](n)}}}",
      "The Equation was not converted : script\nThe Equation was not converted "
      ": script\n"}},
    {"\\T(19){\\B{\\C(a)}}\\C(x)",
     {"<mmultiscripts><mi mathvariant=\"italic\">x</mi><mprescripts/><mi "
      "mathvariant=\"italic\">a</mi><none/></mmultiscripts>",
      "{}_{a}{x}", "{}_{a}{x}", "{::}_( a ) x ", "", "", "\\B{\\T(19){\\B{\\C[,,,,,,50,4,0,](a)}}\\C[,,,,,,,4,0,](x)}",
      "The Equation was not converted : script\nThe Equation was not converted "
      ": script\n"}},
    {"\\T(20){\\B{\\C(a)}}\\C(x)\\T(16){\\B{\\C(i)}}",
     {"<mmultiscripts><mi mathvariant=\"italic\">x</mi><mi "
      "mathvariant=\"italic\">i</mi><none/><mprescripts/><none/><mi "
      "mathvariant=\"italic\">a</mi></mmultiscripts>",
      "{}^{a}{x}_{i}", "{}^{a}{x}_{i}", "{::}^( a ) x _( i )", "", "",
      "\\B{\\T(20){\\B{\\C[,,,,,,50,4,0,](a)}}\\C[,,,,,,,4,0,](x)\\T(16){\\B{"
      "\\C[,,,,,,50,4,0,](i)}}}",
      "The Equation was not converted : script\nThe Equation was not converted "
      ": script\n"}},
    {"\\T(18){\\B{\\C(a)}\\B{\\C(b)}}\\C(x)\\T(15){\\B{\\C(c)}\\B{\\C(d)}}\\T("
     "15){\\B{\\C(e)}\\B{\\C(f)}}",
     {"<mmultiscripts><mi mathvariant=\"italic\">x</mi><mi "
      "mathvariant=\"italic\">c</mi><mi mathvariant=\"italic\">d</mi><mi "
      "mathvariant=\"italic\">e</mi><mi "
      "mathvariant=\"italic\">f</mi><mprescripts/><mi "
      "mathvariant=\"italic\">a</mi><mi "
      "mathvariant=\"italic\">b</mi></mmultiscripts>",
      "{}_{a}^{b}{x}_{c}^{d}{}_{e}^{f}", "{}_{a}^{b}{x}_{c}^{d}{}_{e}^{f}",
      "{::}_( a )^( b ) x _( c )^( d ){::}_( e )^( f )", "", "",
      "\\B{\\T(18){\\B{\\C[,,,,,,50,4,0,](a)}\\B{\\C[,,,,,,50,4,0,](b)}}\\C[,,,"
      ",,,,4,0,](x)\\T(15){\\B{\\C[,,,,,,50,4,0,](c)}\\B{\\C[,,,,,,50,4,0,](d)}"
      "}\\T(15){\\B{\\C[,,,,,,50,4,0,](e)}\\B{\\C[,,,,,,50,4,0,](f)}}}",
      "The Equation was not converted : script\nThe Equation was not converted "
      ": script\n"}},
    {"\\C(e)\\T(17){\\B{\\C(x)\\T(17){\\B{\\C(2)}}}}",
     {"<msup><mi mathvariant=\"italic\">e</mi><msup><mi "
      "mathvariant=\"italic\">x</mi><mn>2</mn></msup></msup>",
      "{e}^{{x}^{2}}", "{e}^{{x}^{2}}", " e ^( x ^2)", " e ^( x ^2)", "e to the power of x squared ,",
      "\\B{\\C[,,,,,,,4,0,](e)\\T(17){\\B{\\C[,,,,,,50,4,0,](x)\\T(17){\\B{\\C["
      ",,,,,,35,0,,](2)}}}}}",
      ""}},
    {"\\C(x)\\T(16){\\B{}}",
     {"<msub><mi mathvariant=\"italic\">x</mi><mspace/></msub>", "{x}_{}", "{x}_{}", " x _", " x _", "x sub  end sub",
      "\\B{\\C[,,,,,,,4,0,](x)\\T(16){\\B{}}}", ""}},
};

// Under, over and operator scripts.
const Case kScriptCases[] = {
    {"\\T(21){\\B{\\C(A)}\\B{\\C(a)}\\B{\\C(b)}}",
     {"<munderover><mi mathvariant=\"italic\">A</mi><mi "
      "mathvariant=\"italic\">a</mi><mi "
      "mathvariant=\"italic\">b</mi></munderover>",
      "\\mathop{A}\\limits_{a}\\limits^{b}", "\\underset{a}{\\overset{b}{A}}", "underset( a )(overset( b )( A ))", "Underoverscript[A,a,b]",
      "underoverscript capital a under a over b end underoverscript",
      "\\B{\\T(21){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](a)}\\B{\\C[,,"
      ",,,,50,4,0,](b)}}}",
      ""}},
    {"\\T(24){\\B{\\C(A)}\\B{\\C(a)}\\B{\\C(b)}}",
     {"<msubsup><mstyle displaystyle=\"true\" mathsize=\"140%\"><mi "
      "mathvariant=\"italic\">A</mi></mstyle><mi "
      "mathvariant=\"italic\">a</mi><mi "
      "mathvariant=\"italic\">b</mi></msubsup>",
      "\\mathop{\\hbox{\\LARGE $A$}}\\nolimits_{a}\\nolimits^{b}", "\\mathop{A}\\nolimits_{a}\\nolimits^{b}",
      " A _( a )^( b )", " A _( a )^( b )", "subsuperscript capital a sub a super b end subsuperscript",
      "\\B{\\T(24){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](a)}\\B{\\C[,,"
      ",,,,50,4,0,](b)}}}",
      "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE\nFor better output : AsciiMath has no enlarged operator with scripts beside: written as its sign's scripts\n"}},
    {"\\T(27){\\B{\\C(A)}\\B{\\C(a)}\\B{\\C(b)}}",
     {"<munderover><mstyle displaystyle=\"true\" mathsize=\"140%\"><mi "
      "mathvariant=\"italic\">A</mi></mstyle><mi "
      "mathvariant=\"italic\">a</mi><mi "
      "mathvariant=\"italic\">b</mi></munderover>",
      "\\mathop{\\hbox{\\LARGE $A$}}\\limits_{a}\\limits^{b}", "\\underset{a}{\\overset{b}{A}}", "underset( a )(overset( b )( A ))",
      "Underoverscript[A,a,b]", "underoverscript capital a under a over b end underoverscript",
      "\\B{\\T(27){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](a)}\\B{\\C[,,"
      ",,,,50,4,0,](b)}}}",
      "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE\n"
      "For better output : AsciiMath has no enlarged operator with limits under and over: written as its sign's underset and overset\n"}},
    {"\\T(22){\\B{\\C(A)}\\B{\\C(a)}}",
     {"<munder><mi mathvariant=\"italic\">A</mi><mi "
      "mathvariant=\"italic\">a</mi></munder>",
      "\\mathop{A}\\limits_{a}", "\\underset{a}{A}", "underset( a )( A )", "Underscript[A,a]",
      "underscript capital a under a end underscript",
      "\\B{\\T(22){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](a)}}}",
      ""}},
    {"\\T(23){\\B{\\C(A)}\\B{\\C(a)}}",
     {"<mover><mi mathvariant=\"italic\">A</mi><mi "
      "mathvariant=\"italic\">a</mi></mover>",
      "\\mathop{A}\\limits^{a}", "\\overset{a}{A}", "overset( a )( A )", "Overscript[A,a]", "overscript capital a over a end overscript",
      "\\B{\\T(23){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](a)}}}",
      ""}},
    {"\\T(25){\\B{\\C(A)}\\B{\\C(a)}}",
     {"<msub><mstyle displaystyle=\"true\" mathsize=\"140%\"><mi "
      "mathvariant=\"italic\">A</mi></mstyle><mi "
      "mathvariant=\"italic\">a</mi></msub>",
      "\\mathop{\\hbox{\\LARGE $A$}}\\nolimits_{a}", "\\mathop{A}\\nolimits_{a}", " A _( a )", " A _( a )",
      "subscript capital a sub a end subscript", "\\B{\\T(25){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](a)}}}",
      "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE\nFor better output : AsciiMath has no enlarged operator with scripts beside: written as its sign's scripts\n"}},
    {"\\T(26){\\B{\\C(A)}\\B{\\C(a)}}",
     {"<msup><mstyle displaystyle=\"true\" mathsize=\"140%\"><mi "
      "mathvariant=\"italic\">A</mi></mstyle><mi "
      "mathvariant=\"italic\">a</mi></msup>",
      "\\mathop{\\hbox{\\LARGE $A$}}\\nolimits^{a}", "\\mathop{A}\\nolimits^{a}", " A ^( a )", " A ^( a )",
      "superscript capital a super a end superscript",
      "\\B{\\T(26){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](a)}}}", "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE\nFor better output : AsciiMath has no enlarged operator with scripts beside: written as its sign's scripts\n"}},
    {"\\T(28){\\B{\\C(A)}\\B{\\C(a)}}",
     {"<munder><mstyle displaystyle=\"true\" mathsize=\"140%\"><mi "
      "mathvariant=\"italic\">A</mi></mstyle><mi "
      "mathvariant=\"italic\">a</mi></munder>",
      "\\mathop{\\hbox{\\LARGE $A$}}\\limits_{a}", "\\underset{a}{A}", "underset( a )( A )", "Underscript[A,a]",
      "underscript capital a under a end underscript",
      "\\B{\\T(28){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](a)}}}",
      "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE\n"
      "For better output : AsciiMath has no enlarged operator with limits under and over: written as its sign's underset and overset\n"}},
    {"\\T(29){\\B{\\C(A)}\\B{\\C(a)}}",
     {"<mover><mstyle displaystyle=\"true\" mathsize=\"140%\"><mi "
      "mathvariant=\"italic\">A</mi></mstyle><mi "
      "mathvariant=\"italic\">a</mi></mover>",
      "\\mathop{\\hbox{\\LARGE $A$}}\\limits^{a}", "\\overset{a}{A}", "overset( a )( A )", "Overscript[A,a]",
      "overscript capital a over a end overscript", "\\B{\\T(29){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](a)}}}",
      "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE\n"
      "For better output : AsciiMath has no enlarged operator with limits under and over: written as its sign's underset and overset\n"}},
    {"\\T(22){\\B{\\C(x)}\\B{}}",
     {"<munder><mi mathvariant=\"italic\">x</mi><mspace/></munder>", "\\mathop{x}\\limits_{}", "\\underset{}{x}", "underset()( x )",
      "Underscript[x,]", "underscript x under  end underscript", "\\B{\\T(22){\\B{\\C[,,,,,,,4,0,](x)}\\B{}}}",
      ""}},
    {"\\T(23){\\B{\\C(x y)}\\B{\\C(a b)}}",
     {"<mover><mrow><mi mathvariant=\"italic\">x</mi><mtext>\xC2\xA0</mtext><mi mathvariant=\"italic\">y</mi></mrow><mrow><mi mathvariant=\"italic\">a</mi><mtext>\xC2\xA0</mtext><mi mathvariant=\"italic\">b</mi></mrow></mover>",
      "\\mathop{x y}\\limits^{a b}", "\\overset{a b}{x y}", "overset( a b )( x y )", "Overscript[x y,a b]",
      "overscript x   y over a   b end overscript",
      "\\B{\\T(23){\\B{\\C[,,,,,,,4,0,](x)\\C[,,,,,,,0,,]( "
      ")\\C[,,,,,,,4,0,](y)}\\B{\\C[,,,,,,50,4,0,](a)\\C[,,,,,,50,0,,]( "
      ")\\C[,,,,,,50,4,0,](b)}}}",
      ""}},
    {"\\T(24){\\B{\\C(A)}\\B{\\C(a)}\\B{\\C(abc)}}",
     {"<msubsup><mstyle displaystyle=\"true\" mathsize=\"140%\"><mi mathvariant=\"italic\">A</mi></mstyle><mi mathvariant=\"italic\">a</mi><mrow><mi mathvariant=\"italic\">a</mi><mi mathvariant=\"italic\">b</mi><mi mathvariant=\"italic\">c</mi></mrow></msubsup>",
      "\\mathop{\\hbox{\\LARGE $A$}}\\nolimits_{a}\\nolimits^{abc}", "\\mathop{A}\\nolimits_{a}\\nolimits^{abc}",
      " A _( a )^( abc )", " A _( a )^( abc )", "subsuperscript capital a sub a super a b c end subsuperscript",
      "\\B{\\T(24){\\B{\\C[,,,,,,,4,0,](A)}\\B{\\C[,,,,,,50,4,0,](a)}\\B{\\C[,,"
      ",,,,50,4,0,](abc)}}}",
      "For better output : LaTeX has no size of 16.8 pt: written as \\LARGE\nFor better output : AsciiMath has no enlarged operator with scripts beside: written as its sign's scripts\n"}},
    {"\\T(22){\\B{\\C(lim)}\\B{\\C(n)\\T(17){\\B{\\C(2)}}}}",
     {"<munder><mi>lim</mi><msup><mi "
      "mathvariant=\"italic\">n</mi><mn>2</mn></msup></munder>",
      "\\mathop{\\lim}\\limits_{{n}^{2}}", "\\underset{{n}^{2}}{\\lim}", " lim _( n ^2)", "limit as n ^2",
      "underscript limit under n squared  end underscript",
      "\\B{\\T(22){\\B{\\C[,,,,,,,0,,](lim)}\\B{\\C[,,,,,,50,4,0,](n)\\T(17){"
      "\\B{\\C[,,,,,,35,0,,](2)}}}}}",
      ""}},
};

// One template with two scripts and two templates with one script each are different cases in this
// table. T(15) holds both scripts of x and gives msubsup; T(16) followed by T(17) gives
// mmultiscripts, where none fills the missing half of each pair: i, none, then none, n. Such a
// group, like one with a script on the left, has no WolframAlpha or speech form, so those two
// columns are empty and the warning column holds the line "The Equation was not converted :
// script" twice.
TEST(MultiScriptNode, EveryFormat) {
  std::string body;
  ExpectTable(kMultiScriptCases, body);
  // body is empty until ExpectTable has run over the rows, and it is what gets typeset here, so
  // the two calls must keep this order.
  ExpectTypesets("multiscripts", body);
}

// Templates 21 to 23 keep the base at its own size, while 24 to 29 enlarge it: MathML gives it
// mathsize 140%, and the LaTeX warning names 16.8 pt, which is 1.4 times 12. LaTeX then falls back
// to \LARGE, and AsciiMath, which cannot enlarge the sign, adds a warning of its own. A change to
// that factor therefore touches the MathML, LaTeX and warning columns together.
TEST(ScriptNode, EveryFormat) {
  std::string body;
  ExpectTable(kScriptCases, body);
  ExpectTypesets("scripts", body);
}

// ---------------------------------------------------------------- WolframAlpha
// recognition

TEST(WolframAlphaRecognition, LimitLogarithmAndDerivative) {
  // Two rows below splice this fraction into their content, wrapping it in std::string because two
  // character arrays cannot be joined with +. In both, the fraction itself becomes the D and what
  // follows it goes between the brackets: y after it gives D[ y ], and f inside a limit gives
  // limit D[ f ] as h.
  constexpr char kPartialOverPartialX[] = "\\T(6){\\B{\\S(373)\\C(x)}\\B{\\S(373)}\\V(23)}";
  // The rows differ in how much a recognised function takes. A limit takes all that follows in its
  // box and writes what stands under lim last, so x ^2+ y comes before "as n". A logarithm with a
  // base takes just the next item: with x and +1 as separate items the result is Log[10, x]+1, the
  // +1 staying outside.
  const struct {
    // A std::string and not a character pointer, since some rows are joined at run time and a
    // pointer into such a temporary would be left dangling.
    std::string content;
    const char* wolfram;
  } cases[] = {
      // A limit takes what follows it as its body, however it is built.
      {"\\T(22){\\B{\\C(lim)}\\B{\\C(n)}}\\C(x)", "limit x as n "},
      {"\\C(a+)\\T(28){\\B{\\C(lim)}\\B{\\C(n)}}\\C(x)", " a +limit x as n "},
      {"\\T(22){\\B{\\C(lim)}\\B{\\C(n)}}\\T(26){\\B{\\C(x)}\\B{\\C(2)}}\\C(+"
       "y)",
       "limit x ^2+ y as n "},
      {"\\T(22){\\B{\\C(lim)}\\B{\\C(n)}}\\C(x)\\T(22){\\B{\\C(lim)}\\B{\\C(m)}"
       "}",
       "limit x Underscript[lim,m] as n "},
      // A logarithm to a base is the function of two arguments; without a
      // base its argument is put in parentheses.
      {"\\C(log)\\T(16){\\B{\\C(2)}}\\C(x)", "Log[2, x]"},
      {"\\C(log)\\T(16){\\B{\\C(10)}}\\C(x)\\C(+1)", "Log[10, x]+1"},
      {"\\C(log)\\C(x)", " log ( x )"},
      // A partial derivative takes the rest of the box (or of the limit's
      // body) in brackets.
      {"\\C(x)" + std::string(kPartialOverPartialX) + "\\C(y)", " x D[ y ]"},
      {"\\T(22){\\B{\\C(lim)}\\B{\\C(h)}}" + std::string(kPartialOverPartialX) + "\\C(f)", "limit D[ f ] as h "},
      // What is not recognised.
      {"\\T(21){\\B{\\C(lim)}\\B{\\C(n)}\\B{\\C(m)}}\\C(x)", "Underoverscript[lim,n,m] x "},
      {"\\C(lim)\\C(x)", " lim x "},
      {"\\C(log)\\T(17){\\B{\\C(2)}}\\C(x)", " log ^2 x "},
      {"\\C(log)\\T(16){\\B{\\C(2)}}", " log2"},
  };
  for (const auto& c : cases) {
    std::string out;
    // The rows hold only the items of a line, so the \B{ } that makes them a box is added here
    // before KvfDocument builds the document. A failed export ends the test, as there would be no
    // text to compare.
    ASSERT_TRUE(ExportToWolframAlpha(KvfDocument("\\B{" + c.content + "}"), out, {0, 0})) << c.content;
    // Spaces count in this comparison: a limit's text ends in a space after the n, and a lone
    // letter such as x has one on each side.
    EXPECT_EQ(out, c.wolfram) << c.content;
  }
}

// ---------------------------------------------------------------- LaTeX sizes

// The enlarged operator base takes 1.4 times the size in force, even where
// the nearest style gives none, and never the nudges of its surroundings.
TEST(ScriptNode, OperatorBaseScalesTheSizeInForce) {
  // Both GenerateLatex calls below use this one context, the second after the first has run with
  // it.
  CMlContext context;
  CMlBox outer;
  // This is the outermost of three levels, and the size 10 given here is the one in force for what
  // lies inside it. The box between it and the script gives a colour but no size.
  outer.EditAttribute().m_bSet = true;
  outer.EditAttribute().m_dSize = 10;
  // AddChild takes over the new node and returns a plain pointer to it, so inner and script belong
  // to the tree under outer and must not be deleted or used after outer is gone.
  CMlBox* inner = outer.AddChild(std::make_unique<CMlBox>());
  inner->EditAttribute().m_bSet = true;  // a colour of its own, no size
  inner->EditAttribute().m_uiColor = 0xFF0000;
  // A template with one script beside the operator, whose base is one of those drawn enlarged. The
  // node gets the size and colour of its surroundings as attributes of its own, which makes its
  // nearest enclosing style the one without a size.
  auto* script = inner->AddChild(std::make_unique<CMlScript>(kMlOpSub));
  script->EditAttribute().m_bSet = true;
  script->EditAttribute().m_dSize = 10;
  script->EditAttribute().m_uiColor = 0xFF0000;
  // Set on the script node and not on its base box, so that the checks below can tell whether the
  // nudge was handed down along with the size.
  script->EditAttribute().m_iNudgeY = 220;
  // The base box exists as soon as the script node is made and only needs its content; the box for
  // the subscript is left empty.
  script->GetBaseBox()->AddChild(std::make_unique<CMlCharacter>("A", false, 0));
  // The checks on the base box must come after this call, since they look at the attributes it
  // holds once its LaTeX has been written.
  const std::string latex = script->GenerateLatex(context, LatexParams(1, 0x1));
  // 10 times 1.4 is 14. Scaling a second time on the way down would give 19.6, and stopping at the
  // inner box, which sets no size, would not give 14 either.
  EXPECT_EQ(script->GetBaseBox()->Attribute().m_dSize, 14);
  // The node's nudge of 220 already moves the whole construct, base included. If the base kept it
  // too, the letter would be moved a second time against its own script.
  EXPECT_EQ(script->GetBaseBox()->Attribute().m_iNudgeY, 0);
  // The construct is lowered once, by the node.
  EXPECT_EQ(latex.find("\\lower"), latex.rfind("\\lower")) << latex;
  // find and rfind also agree when the text holds no \lower at all, both being npos. Only with
  // this check does the one before it mean exactly one.
  EXPECT_NE(latex.find("\\lower"), std::string::npos) << latex;
  // Without any size above, the base keeps its own.
  CMlBox bare;
  // The counterpart with no attributes set on the box or on the script, so there is no size
  // anywhere for the base to scale.
  auto* plain = bare.AddChild(std::make_unique<CMlScript>(kMlOpSuper));
  // The returned text is dropped because only the attributes left on the base box matter here.
  plain->GenerateLatex(context, LatexParams(1, 0x1));
  // A size of -1 means that none is given. It must pass through as it is: multiplied like a real
  // size it would become -1.4.
  EXPECT_EQ(plain->GetBaseBox()->Attribute().m_dSize, -1);
}

// ---------------------------------------------------------------- readers

std::string ScriptName(const CMlBase& node) {
  // Gives a node the short name used in the expected trees: its kind and template number, as in
  // script21 or slot59. The casts are on pointers, so a node of another class yields null and the
  // next kind is tried.
  if (auto* s = dynamic_cast<const CMlScript*>(&node)) return "script" + std::to_string(s->GetTemplateNumber());
  if (auto* s = dynamic_cast<const CMlSlot*>(&node)) return "slot" + std::to_string(s->m_iTemplate);
  auto* m = dynamic_cast<const CMlMultiScript*>(&node);
  // A node that is no script, slot or script group has no name of its own here; in the expected
  // trees a plain letter appears simply as x.
  if (!m) return "";
  std::string name = "multi";
  // Left scripts are named before right ones, each side in its own order, and a side without
  // scripts adds nothing. A left T(19) and a right T(17) give "multi L19 R17", while T(16) and
  // T(17) on the right give "multi R16 R17".
  for (int i = 0; i < m->GetLeftCount(); ++i) name += " L" + std::to_string(m->GetLeftTemplateNumber(i));
  for (int i = 0; i < m->GetRightCount(); ++i) name += " R" + std::to_string(m->GetRightTemplateNumber(i));
  return name;
}

std::string ReadBack(const std::string& content, const KvfReaderPolicy& policy) {
  // The qualifier is needed: inside this namespace the two-argument function hides the name that
  // the using directive brings in. This one only adds ScriptName, so that the tests below need not
  // repeat it.
  return conversiontable::ReadBack(content, policy, ScriptName);
}

// Every node the content's reader builds, in its box.
std::string ReadRow(const std::string& content) {
  // tree stays a named local because the box described on the next line belongs to it. The result
  // is a string, so nothing refers to the tree after the return.
  ReadTree tree(content, kKvfMathMLPolicy);
  return DescribeTree(tree.Box(), ScriptName);
}

// Each box is a pair of braces. A script node has three, for base, lower and upper script,
// whatever its template: T(23) has two items, so its middle box is empty, and a third item given
// to T(28) is dropped. A script group has its base and then two boxes for each script, so T(16)
// and T(17) after x make 1 + 2 * 2 = 5 boxes: {x} {{i}} {} {} {{n}}.
TEST(ScriptReaders, BuildTheNodes) {
  // A failed read is expected as text too, naming the method that gave up. The innermost one
  // counts: an empty \T() inside an item is reported by ReadContent and not by the ReadScript
  // around it.
  const struct {
    const char* content;
    const char* mathml;  // the node the MathML writer's reader builds
    const char* text;    // the same for the LaTeX writer's
  } cases[] = {
      // Boxes by role: the over templates' second item is the upper script.
      {"\\T(21){\\B{\\C(x)}\\B{\\C(a)}\\B{\\C(b)}}", "script21{{{x}} {{a}} {{b}}}", "script21{{{x}} {{a}} {{b}}}"},
      {"\\T(23){\\B{\\C(x)}\\B{\\C(b)}}", "script23{{{x}} {} {{b}}}", "script23{{{x}} {} {{b}}}"},
      {"\\T(28){\\B{\\C(x)}\\B{\\C(a)}\\B{\\C(c)}}", "script28{{{x}} {{a}} {}}", "script28{{{x}} {{a}} {}}"},
      {"\\T(21){\\B{\\C(x)}\\B{\\C(a)}}", "failed: CMlKvf::ReadScript", "failed: CMlKvfLtx::ReadScript"},
      {"\\T(22){}", "failed: CMlKvf::ReadScript", "failed: CMlKvfLtx::ReadScript"},
      {"\\T(22){\\B{\\T()}\\B{\\C(a)}}", "failed: CMlKvf::ReadContent", "failed: CMlKvfLtx::ReadContent"},
      // Slots hold their item in their one box.
      {"\\T(59){\\B{\\C(x)}}", "slot59{{{x}}}", "slot59{{{x}}}"},
      {"\\T(58){}", "failed: CMlKvf::ReadSlot", "failed: CMlKvfLtx::ReadSlot"},
      // A group of scripts: the base, then each script's sub and super box.
      {"\\C(x)\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(n)}}", "multi R16 R17{{x} {{i}} {} {} {{n}}}",
       "multi R16 R17{{x} {{i}} {} {} {{n}}}"},
      {"\\T(18){\\B{\\C(a)}\\B{\\C(b)}}\\C(x)", "multi L18{{x} {{a}} {{b}}}", "multi L18{{x} {{a}} {{b}}}"},
      {"\\T(19){\\B{\\C(a)}}\\T(17){\\B{\\C(n)}}", "multi L19 R17{{} {{a}} {} {} {{n}}}",
       "multi L19 R17{{} {{a}} {} {} {{n}}}"},
      // A script template short of items leaves its last box empty.
      {"\\C(x)\\T(15){\\B{\\C(i)}}", "multi R15{{x} {{i}} {}}", "multi R15{{x} {{i}} {}}"},
      {"\\C(x)\\T(15){}", "multi R15{{x} {} {}}", "multi R15{{x} {} {}}"},
      {"\\C(x)\\T(16){\\B{\\T()}}", "failed: CMlKvf::ReadContent", "failed: CMlKvfLtx::ReadContent"},
  };
  // Both policies read the same content and must build the same tree. The two expected columns
  // differ only in the failing rows, where the class is CMlKvf for one and CMlKvfLtx for the
  // other, so a new row that can be read takes the same text twice.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadBack(c.content, kKvfMathMLPolicy), c.mathml) << c.content;
    EXPECT_EQ(ReadBack(c.content, kKvfLatexPolicy), c.text) << c.content;
  }
}

// What the script nodes write, their readers read back into the same nodes.
TEST(ScriptReaders, RoundTripThroughKvf) {
  // The two tables have different lengths and so are arrays of different types, which one list
  // cannot hold. A span gives both the same type and looks at the rows in place without copying
  // them.
  for (std::span<const Case> table : {std::span<const Case>(kMultiScriptCases), std::span<const Case>(kScriptCases)}) {
    for (const Case& c : table) {
      // The expected text starts with \B{ and the row's content does not, so reading it back gives
      // a box, which is compared with the box that ReadRow reads the content into. ScriptName
      // gives only kinds and template numbers, so the sizes written into the text, such as the 50
      // of a script, take no part in the names compared.
      EXPECT_EQ(ReadBack(c.expected.kvf, kKvfMathMLPolicy), ReadRow(c.content)) << c.content;
    }
  }
}

}  // namespace scripts
