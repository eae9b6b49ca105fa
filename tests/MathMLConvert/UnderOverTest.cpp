// Decorations under and over an expression, and horizontal braces with a
// label, in every output format, read from KVF text as the program writes
// it and written through each export: every arrow, harpoon, line, brace,
// bracket, parenthesis, tilde and hat on its side; the LaTeX forms by the
// packages at hand; the readers.
#include "MathMLConvert/elements/MlUnderOver.h"
#include "MathMLConvert/elements/MlUpperLowerHorizontal.h"
#include "tests/MathMLConvert/ConversionTable.h"
#include "tests/MathMLConvert/MathMLImportSupport.h"

namespace underover {

using namespace conversiontable;
// Named here: files compiled in the same unit have helpers of these names.
using conversiontable::ReadTree;
using conversiontable::SpeechParams;

// Every decoration on its side, a decoration on the wrong side, the model's
// own decorations (a character of their own in MathML alone), a longer and
// an empty content.
const Case kDecorationCases[] = {
    {"\\T(43){\\B{\\C(x)}\\V(29)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x2190;</mo></munder>", "{x}", "{x}", "underset(larr)( x )",
      "Underscript[x,\\[LeftArrow]]", "underscript x under left arrow end underscript",
      "\\B{\\T(43){\\B{\\C[,,,,,,,4,0,](x)}\\V(29)}}",
      "The Equation was not converted : under left arrow  Please use AMS-Latex.\n"}},
    {"\\T(43){\\B{\\C(x)}\\V(30)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x2192;</mo></munder>", "{x}", "{x}", "underset(rarr)( x )",
      "Underscript[x,\\[RightArrow]]", "underscript x under right arrow end underscript",
      "\\B{\\T(43){\\B{\\C[,,,,,,,4,0,](x)}\\V(30)}}",
      "The Equation was not converted : under right arrow  Please use AMS-Latex.\n"}},
    {"\\T(43){\\B{\\C(x)}\\V(31)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x2194;</mo></munder>", "{x}", "{x}", "underset(harr)( x )",
      "Underscript[x,\\[LeftRightArrow]]", "underscript x under right left arrow end underscript",
      "\\B{\\T(43){\\B{\\C[,,,,,,,4,0,](x)}\\V(31)}}",
      "The Equation was not converted : under left right arrow  Please use AMS-Latex.\n"}},
    {"\\T(43){\\B{\\C(x)}\\V(52)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x21bd;</mo></munder>", "{x}", "{x}", "( x )",
      "Underscript[x,\\[DownLeftVector]]", "", "\\B{\\T(43){\\B{\\C[,,,,,,,4,0,](x)}\\V(52)}}",
      "The Equation was not converted : under left down harpoon\n"
      "For better output : AsciiMath has no under left down harpoon: written as its content\n"
      "The Equation was not converted : under left down harpoon\n"}},
    {"\\T(43){\\B{\\C(x)}\\V(54)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x21c1;</mo></munder>", "{x}", "{x}", "( x )",
      "Underscript[x,\\[DownRightVector]]", "", "\\B{\\T(43){\\B{\\C[,,,,,,,4,0,](x)}\\V(54)}}",
      "The Equation was not converted : under right down harpoon\n"
      "For better output : AsciiMath has no under right down harpoon: written as its content\n"
      "The Equation was not converted : under right down harpoon\n"}},
    {"\\T(44){\\B{\\C(x)}\\V(29)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x2190;</mo></mover>", "\\overleftarrow{x}",
      "\\overleftarrow{x}", "overset(larr)( x )", "Overscript[x,\\[LeftArrow]]", "overscript x over left arrow end overscript",
      "\\B{\\T(44){\\B{\\C[,,,,,,,4,0,](x)}\\V(29)}}", ""}},
    {"\\T(44){\\B{\\C(x)}\\V(30)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x2192;</mo></mover>", "\\overrightarrow{x}",
      "\\overrightarrow{x}", "overset(rarr)( x )", "Overscript[x,\\[RightArrow]]", "overscript x over right arrow end overscript",
      "\\B{\\T(44){\\B{\\C[,,,,,,,4,0,](x)}\\V(30)}}", ""}},
    {"\\T(44){\\B{\\C(x)}\\V(31)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x2194;</mo></mover>", "{x}", "{x}", "overset(harr)( x )",
      "Overscript[x,\\[LeftRightArrow]]", "overscript x over right left arrow end overscript",
      "\\B{\\T(44){\\B{\\C[,,,,,,,4,0,](x)}\\V(31)}}",
      "The Equation was not converted : over left right arrow  Please use AMS-Latex.\n"}},
    {"\\T(44){\\B{\\C(x)}\\V(51)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x21bc;</mo></mover>", "{x}", "{x}", "( x )",
      "Overscript[x,\\[LeftVector]]", "", "\\B{\\T(44){\\B{\\C[,,,,,,,4,0,](x)}\\V(51)}}",
      "The Equation was not converted : over left harpoon up  Please use MnSymbol.\n"
      "For better output : AsciiMath has no over left harpoon up: written as its content\n"
      "The Equation was not converted : over left harpoon up\n"}},
    {"\\T(44){\\B{\\C(x)}\\V(53)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x21c0;</mo></mover>", "{x}", "{x}", "( x )",
      "Overscript[x,\\[RightVector]]", "", "\\B{\\T(44){\\B{\\C[,,,,,,,4,0,](x)}\\V(53)}}",
      "The Equation was not converted : over right harpoon up  Please use MnSymbol.\n"
      "For better output : AsciiMath has no over right harpoon up: written as its content\n"
      "The Equation was not converted : over right harpoon up\n"}},
    {"\\T(45){\\B{\\C(x)}\\V(16)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x23df;</mo></munder>", "\\underbrace{x}",
      "\\underbrace{x}", "( x )", "", "underscript x under under curly bracket end underscript",
      "\\B{\\T(45){\\B{\\C[,,,,,,,4,0,](x)}\\V(16)}}",
      "For better output : AsciiMath has no under brace: written as its content\n"
      "The Equation was not converted : under brace\n"}},
    {"\\T(45){\\B{\\C(x)}\\V(18)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x23b5;</mo></munder>", "{x}", "{x}", "( x )", "",
      "underscript x under under bracket end underscript", "\\B{\\T(45){\\B{\\C[,,,,,,,4,0,](x)}\\V(18)}}",
      "The Equation was not converted : under bracket  Please use mathtools.\n"
      "For better output : AsciiMath has no under bracket: written as its content\n"
      "The Equation was not converted : under bracket\n"}},
    {"\\T(45){\\B{\\C(x)}\\V(20)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x23dd;</mo></munder>", "{x}", "{x}", "( x )", "",
      "underscript x under under parenthesis end underscript", "\\B{\\T(45){\\B{\\C[,,,,,,,4,0,](x)}\\V(20)}}",
      "The Equation was not converted : under parenthesis  Please use mathabxm.\n"
      "For better output : AsciiMath has no under parenthesis: written as its content\n"
      "The Equation was not converted : under parenthesis\n"}},
    {"\\T(45){\\B{\\C(x)}\\V(23)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x2500;</mo></munder>", "\\underline{x}",
      "\\underline{x}", "ul( x )", "", "underscript x under bar end underscript",
      "\\B{\\T(45){\\B{\\C[,,,,,,,4,0,](x)}\\V(23)}}", "The Equation was not converted : under line\n"}},
    {"\\T(45){\\B{\\C(x)}\\V(25)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x3d;</mo></munder>",
      "\\underline{\\underline{x}}", "\\underline{\\underline{x}}", "( x )", "", "",
      "\\B{\\T(45){\\B{\\C[,,,,,,,4,0,](x)}\\V(25)}}",
      "For better output : AsciiMath has no under double line: written as its content\n"
      "The Equation was not converted : under double line\n"
      "The Equation was not converted : under double line\n"}},
    {"\\T(46){\\B{\\C(x)}\\V(15)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x23de;</mo></mover>", "\\overbrace{x}",
      "\\overbrace{x}", "( x )", "", "overscript x over over curly bracket end overscript",
      "\\B{\\T(46){\\B{\\C[,,,,,,,4,0,](x)}\\V(15)}}",
      "For better output : AsciiMath has no over brace: written as its content\n"
      "The Equation was not converted : over brace\n"}},
    {"\\T(46){\\B{\\C(x)}\\V(17)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x23b4;</mo></mover>", "{x}", "{x}", "( x )", "",
      "overscript x over over bracket end overscript", "\\B{\\T(46){\\B{\\C[,,,,,,,4,0,](x)}\\V(17)}}",
      "The Equation was not converted : over bracket  Please use mathtools.\n"
      "For better output : AsciiMath has no over bracket: written as its content\n"
      "The Equation was not converted : over bracket\n"}},
    {"\\T(46){\\B{\\C(x)}\\V(19)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x23dc;</mo></mover>", "{x}", "{x}", "overarc( x )", "",
      "overscript x over over parenthesis end overscript", "\\B{\\T(46){\\B{\\C[,,,,,,,4,0,](x)}\\V(19)}}",
      "The Equation was not converted : over parentheses  Please use mathabxm.\n"
      "The Equation was not converted : over parentheses\n"}},
    {"\\T(46){\\B{\\C(x)}\\V(23)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x2500;</mo></mover>", "\\overline{x}",
      "\\overline{x}", "overline( x )", "", "overscript x over bar end overscript",
      "\\B{\\T(46){\\B{\\C[,,,,,,,4,0,](x)}\\V(23)}}", "The Equation was not converted : over line\n"}},
    {"\\T(46){\\B{\\C(x)}\\V(25)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x3d;</mo></mover>", "\\overline{\\overline{x}}",
      "\\overline{\\overline{x}}", "( x )", "", "", "\\B{\\T(46){\\B{\\C[,,,,,,,4,0,](x)}\\V(25)}}",
      "For better output : AsciiMath has no over double line: written as its content\n"
      "The Equation was not converted : over double line\n"
      "The Equation was not converted : over double line\n"}},
    {"\\T(46){\\B{\\C(x)}\\V(41)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x2dc;</mo></mover>", "\\widetilde{x}", "{x}", "tilde( x )", "",
      "overscript x over tilda end overscript", "\\B{\\T(46){\\B{\\C[,,,,,,,4,0,](x)}\\V(41)}}",
      "For better output : AsciiMath has no over tilde: written as the accent tilde\n"
      "The Equation was not converted : over tilde\n"}},
    {"\\T(46){\\B{\\C(x)}\\V(42)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x302;</mo></mover>", "\\widehat{x}",
      "\\widehat{x}", "hat( x )", "", "overscript x over hat end overscript",
      "\\B{\\T(46){\\B{\\C[,,,,,,,4,0,](x)}\\V(42)}}", "For better output : AsciiMath has no over hat: written as the accent hat\nThe Equation was not converted : over hat\n"}},
    {"\\T(45){\\B{\\C(x)}\\V(15)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x23de;</mo></munder>", "{x}", "{x}", "( x )", "", "",
      "\\B{\\T(45){\\B{\\C[,,,,,,,4,0,](x)}\\V(15)}}",
      "The Equation was not converted : under-over variable\n"
      "For better output : AsciiMath has no stretchy decoration of this shape: written as its content\n"
      "The Equation was not converted : under-over variable\n"
      "The Equation was not converted : under-over variable\n"}},
    {"\\T(44){\\B{\\C(x)}\\V(70)}",
     {"<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x27e6;</mo></mover>", "{x}", "{x}", "( x )", "", "", "\\B{\\T(44){\\B{\\C[,,,,,,,4,0,](x)}\\V(70)}}",
      "For better output : LaTeX has no over double bracket: written as its content\nFor better output : AsciiMath has no stretchy decoration of this shape: written as its content\nThe Equation was not converted : over variable\nThe Equation was not converted : over variable\n"}},
    {"\\T(43){\\B{\\C(x)}\\V(69)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x27e7;</mo></munder>", "{x}", "{x}", "( x )", "", "", "\\B{\\T(43){\\B{\\C[,,,,,,,4,0,](x)}\\V(69)}}",
      "For better output : LaTeX has no under double bracket: written as its content\nFor better output : AsciiMath has no stretchy decoration of this shape: written as its content\nThe Equation was not converted : under variable\nThe Equation was not converted : under variable\n"}},
    {"\\T(45){\\B{\\C(x)}\\V(80)}",
     {"<munder accentunder=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x25ad;</mo></munder>", "{x}", "{x}", "( x )", "", "", "\\B{\\T(45){\\B{\\C[,,,,,,,4,0,](x)}\\V(80)}}",
      "For better output : LaTeX has no under rectangle: written as its content\n"
      "For better output : AsciiMath has no stretchy decoration of this shape: written as its content\n"
      "The Equation was not converted : under-over variable\n"
      "The Equation was not converted : under-over variable\n"}},
    {"\\T(46){\\B{\\C(ab)}\\V(23)}",
     {"<mover accent=\"true\"><mrow><mi mathvariant=\"italic\">a</mi><mi mathvariant=\"italic\">b</mi></mrow><mo>&#x2500;</mo></mover>", "\\overline{ab}",
      "\\overline{ab}", "overline( ab )", "", "overscript a b over bar end overscript",
      "\\B{\\T(46){\\B{\\C[,,,,,,,4,0,](ab)}\\V(23)}}", "The Equation was not converted : over line\n"}},
    {"\\T(44){\\B{}\\V(30)}",
     {"<mover accent=\"true\"><mspace/><mo>&#x2192;</mo></mover>", "\\overrightarrow{}", "\\overrightarrow{}", "overset(rarr)",
      "Overscript[,\\[RightArrow]]", "overscript  over right arrow end overscript", "\\B{\\T(44){\\B{}\\V(30)}}", ""}},
};

// The arrow through the middle of its content: MathML's notation of its
// direction (a harpoon takes its direction's arrow), in the text formats the
// arrow over the content; a centre sign of no arrow keeps its content.
const Case kCentreArrowCases[] = {
    {"\\T(63){\\B{\\C(x)}\\V(30)}",
     {"<menclose notation=\"rightarrow\"><mi mathvariant=\"italic\">x</mi></menclose>", "\\overrightarrow{x}",
      "\\overrightarrow{x}", "overset(rarr)( x )", "Overscript[x,\\[RightArrow]]",
      "overscript x over right arrow end overscript", "\\B{\\T(63){\\B{\\C[,,,,,,,4,0,](x)}\\V(30)}}",
      "For better output : LaTeX has no centre arrow: written as \\overrightarrow\n"
      "For better output : AsciiMath has no centre arrow: written as overset(rarr)\n"
      "For better output : WolframAlpha input has no centre arrow: written as Overscript\n"
      "For better output : Spoken text has no centre arrow: written as an overscript\n"}},
    {"\\T(63){\\B{\\C(ab)}\\V(29)}",
     {"<menclose notation=\"leftarrow\"><mrow><mi mathvariant=\"italic\">a</mi><mi mathvariant=\"italic\">b</mi>"
      "</mrow></menclose>",
      "\\overleftarrow{ab}", "\\overleftarrow{ab}", "overset(larr)( ab )", "Overscript[ab,\\[LeftArrow]]",
      "overscript a b over left arrow end overscript", "\\B{\\T(63){\\B{\\C[,,,,,,,4,0,](ab)}\\V(29)}}",
      "For better output : LaTeX has no centre arrow: written as \\overleftarrow\n"
      "For better output : AsciiMath has no centre arrow: written as overset(larr)\n"
      "For better output : WolframAlpha input has no centre arrow: written as Overscript\n"
      "For better output : Spoken text has no centre arrow: written as an overscript\n"}},
    {"\\T(63){\\B{\\C(x)}\\V(31)}",
     {"<menclose notation=\"leftrightarrow\"><mi mathvariant=\"italic\">x</mi></menclose>", "{x}", "{x}",
      "overset(harr)( x )", "Overscript[x,\\[LeftRightArrow]]", "overscript x over right left arrow end overscript",
      "\\B{\\T(63){\\B{\\C[,,,,,,,4,0,](x)}\\V(31)}}",
      "The Equation was not converted : centre arrow  Please use AMS-Latex.\n"
      "For better output : AsciiMath has no centre arrow: written as overset(harr)\n"
      "For better output : WolframAlpha input has no centre arrow: written as Overscript\n"
      "For better output : Spoken text has no centre arrow: written as an overscript\n"}},
    {"\\T(63){\\B{\\C(x)}\\V(53)}",
     {"<menclose notation=\"rightarrow\"><mi mathvariant=\"italic\">x</mi></menclose>", "{x}", "{x}", "( x )",
      "Overscript[x,\\[RightVector]]", "", "\\B{\\T(63){\\B{\\C[,,,,,,,4,0,](x)}\\V(53)}}",
      "For better output : MathML has no centre right harpoon: written as menclose rightarrow\n"
      "The Equation was not converted : centre arrow  Please use MnSymbol.\n"
      "For better output : AsciiMath has no centre arrow: written as its content\n"
      "For better output : WolframAlpha input has no centre arrow: written as Overscript\n"
      "The Equation was not converted : centre arrow\n"}},
    {"\\T(63){\\B{\\C(x)}\\V(23)}",
     {"<mi mathvariant=\"italic\">x</mi>", "{x}", "{x}", "( x )", "", "", "\\B{\\T(63){\\B{\\C[,,,,,,,4,0,](x)}\\V(23)}}",
      "The Equation was not converted : centre arrow\nThe Equation was not converted : centre arrow\n"
      "For better output : AsciiMath has no centre arrow: written as its content\n"
      "The Equation was not converted : centre arrow\nThe Equation was not converted : centre arrow\n"}},
};

// Every brace, bracket and parenthesis over and under, a brace on the wrong
// side, the model's own decorations, an empty label.
const Case kBraceCases[] = {
    {"\\T(3){\\B{\\C(x)}\\B{\\C(n)}\\V(15)}",
     {"<mover><mover><mi mathvariant=\"italic\">x</mi><mo>&#x23de;</mo></mover><mi "
      "mathvariant=\"italic\">n</mi></mover>",
      "\\mathop{\\overbrace{x}}\\limits^{n}", "\\overset{n}{\\overbrace{x}}", "obrace( x )^( n )", "", "",
      "\\B{\\T(3){\\B{\\C[,,,,,,,4,0,](x)}\\B{\\C[,,,,,,,4,0,](n)}\\V(15)}}",
      "The Equation was not converted : horizontal over brace\nThe Equation was not converted : horizontal over "
      "brace\n"}},
    {"\\T(3){\\B{\\C(x)}\\B{\\C(n)}\\V(17)}",
     {"<mover><mover><mi mathvariant=\"italic\">x</mi><mo>&#x23b4;</mo></mover><mi "
      "mathvariant=\"italic\">n</mi></mover>",
      "\\mathop{\\overbrace{x}}\\limits^{n}", "\\overset{n}{\\overbrace{x}}", "overset( n )( x )", "", "", "\\B{\\T(3){\\B{\\C[,,,,,,,4,0,](x)}\\B{\\C[,,,,,,,4,0,](n)}\\V(17)}}",
      "For better output : LaTeX has no horizontal over bracket: written as \\overbrace  Please use mathtools.\n"
      "For better output : AsciiMath has no horizontal over bracket: written as its content with the label stacked\n"
      "The Equation was not converted : horizontal over bracket\n"
      "The Equation was not converted : horizontal over bracket\n"}},
    {"\\T(3){\\B{\\C(x)}\\B{\\C(n)}\\V(19)}",
     {"<mover><mover><mi mathvariant=\"italic\">x</mi><mo>&#x23dc;</mo></mover><mi "
      "mathvariant=\"italic\">n</mi></mover>",
      "\\mathop{\\overbrace{x}}\\limits^{n}", "\\overset{n}{\\overbrace{x}}", "overset( n )(overarc( x ))", "", "", "\\B{\\T(3){\\B{\\C[,,,,,,,4,0,](x)}\\B{\\C[,,,,,,,4,0,](n)}\\V(19)}}",
      "For better output : LaTeX has no horizontal over parentheses: written as \\overbrace  Please use mathabxm.\n"
      "The Equation was not converted : horizontal over parentheses\n"
      "The Equation was not converted : horizontal over parentheses\n"}},
    {"\\T(4){\\B{\\C(x)}\\B{\\C(n)}\\V(16)}",
     {"<munder><munder><mi mathvariant=\"italic\">x</mi><mo>&#x23df;</mo></munder><mi "
      "mathvariant=\"italic\">n</mi></munder>",
      "\\mathop{\\underbrace{x}}\\limits_{n}", "\\underset{n}{\\underbrace{x}}", "ubrace( x )_( n )", "", "",
      "\\B{\\T(4){\\B{\\C[,,,,,,,4,0,](x)}\\B{\\C[,,,,,,,4,0,](n)}\\V(16)}}",
      "The Equation was not converted : horizontal upder brace\nThe Equation was not converted : horizontal upder "
      "brace\n"}},
    {"\\T(4){\\B{\\C(x)}\\B{\\C(n)}\\V(18)}",
     {"<munder><munder><mi mathvariant=\"italic\">x</mi><mo>&#x23b5;</mo></munder><mi "
      "mathvariant=\"italic\">n</mi></munder>",
      "\\mathop{\\underbrace{x}}\\limits_{n}", "\\underset{n}{\\underbrace{x}}", "underset( n )( x )", "", "", "\\B{\\T(4){\\B{\\C[,,,,,,,4,0,](x)}\\B{\\C[,,,,,,,4,0,](n)}\\V(18)}}",
      "For better output : LaTeX has no horizontal under bracket: written as \\underbrace  Please use mathtools.\n"
      "For better output : AsciiMath has no horizontal under bracket: written as its content with the label stacked\n"
      "The Equation was not converted : horizontal under bracket\n"
      "The Equation was not converted : horizontal under bracket\n"}},
    {"\\T(4){\\B{\\C(x)}\\B{\\C(n)}\\V(20)}",
     {"<munder><munder><mi mathvariant=\"italic\">x</mi><mo>&#x23dd;</mo></munder><mi "
      "mathvariant=\"italic\">n</mi></munder>",
      "\\mathop{\\underbrace{x}}\\limits_{n}", "\\underset{n}{\\underbrace{x}}", "underset( n )( x )", "", "", "\\B{\\T(4){\\B{\\C[,,,,,,,4,0,](x)}\\B{\\C[,,,,,,,4,0,](n)}\\V(20)}}",
      "For better output : LaTeX has no horizontal under parentheses: written as \\underbrace  Please use mathabxm.\n"
      "For better output : AsciiMath has no horizontal under parentheses: written as its content with the label stacked\n"
      "The Equation was not converted : horizontal under parentheses\n"
      "The Equation was not converted : horizontal under parentheses\n"}},
    {"\\T(3){\\B{\\C(x)}\\B{\\C(n)}\\V(16)}",
     {"<mover><mover><mi mathvariant=\"italic\">x</mi><mo>&#x23df;</mo></mover><mi "
      "mathvariant=\"italic\">n</mi></mover>",
      "\\mathop{\\overbrace{x}}\\limits^{n}", "\\overset{n}{\\overbrace{x}}", "overset( n )( x )", "", "", "\\B{\\T(3){\\B{\\C[,,,,,,,4,0,](x)}\\B{\\C[,,,,,,,4,0,](n)}\\V(16)}}",
      "For better output : AsciiMath has no under-over variable: written as its content with the label stacked\n"
      "The Equation was not converted : under-over variable\n"
      "The Equation was not converted : under-over variable\n"}},
    {"\\T(4){\\B{\\C(x)}\\B{\\C(n)}\\V(70)}",
     {"<munder><munder><mi mathvariant=\"italic\">x</mi><mo>&#x27e6;</mo></munder><mi mathvariant=\"italic\">n</mi></munder>", "\\mathop{\\underbrace{x}}\\limits_{n}", "\\underset{n}{\\underbrace{x}}", "underset( n )( x )", "", "", "\\B{\\T(4){\\B{\\C[,,,,,,,4,0,](x)}\\B{\\C[,,,,,,,4,0,](n)}\\V(70)}}",
      "For better output : LaTeX has no under double bracket: written as \\underbrace\nFor better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked\nThe Equation was not converted : over variable\nThe Equation was not converted : over variable\n"}},
    {"\\T(3){\\B{\\C(x)}\\B{\\C(n)}\\V(79)}",
     {"<mover><mover><mi mathvariant=\"italic\">x</mi><mo>&#x2b2d;</mo></mover><mi "
      "mathvariant=\"italic\">n</mi></mover>", "\\mathop{x}\\limits^{n}", "\\overset{n}{x}", "overset( n )( x )", "", "",
      "\\B{\\T(3){\\B{\\C[,,,,,,,4,0,](x)}\\B{\\C[,,,,,,,4,0,](n)}\\V(79)}}",
      "For better output : LaTeX has no over oval: written as its label alone\n"
      "For better output : AsciiMath has no stretchy decoration of this shape: written as its content with the label stacked\n"
      "The Equation was not converted : under-over variable\n"
      "The Equation was not converted : under-over variable\n"}},
    {"\\T(3){\\B{\\C(x)}\\B{}\\V(15)}",
     {"<mover><mover><mi mathvariant=\"italic\">x</mi><mo>&#x23de;</mo></mover><mspace/></mover>",
      "\\mathop{\\overbrace{x}}\\limits^{}", "\\overset{}{\\overbrace{x}}", "obrace( x )", "", "",
      "\\B{\\T(3){\\B{\\C[,,,,,,,4,0,](x)}\\B{}\\V(15)}}",
      "The Equation was not converted : horizontal over brace\nThe Equation was not converted : horizontal over "
      "brace\n"}},
};

// The first node of the content read by the MathML writer's reader.
template <class Node>
struct NodeTree {
  ReadTree tree;
  explicit NodeTree(const std::string& content) : tree(content, kKvfMathMLPolicy) {}
  Node& node() const { return dynamic_cast<Node&>(*tree.Box().GetChild(0)); }
};

std::string MathMLOf(const std::string& content, int entityMode) {
  st_export_param params = MathMLParams(0);
  params.nEntityMode = static_cast<int16_t>(entityMode);
  std::string text;
  EXPECT_TRUE(ExportToMathML(KvfDocument("\\B{" + content + "}"), text, params, "", "", "")) << content;
  return StripFrame(text);
}

TEST(UnderOverNode, EveryFormat) {
  std::string body;
  ExpectTable(kDecorationCases, body);
  ExpectTypesets("under_over_decorations", body);
}

TEST(CentreArrowNode, EveryFormat) {
  std::string body;
  ExpectTable(kCentreArrowCases, body);
  ExpectTypesets("centre_arrows", body);
}

TEST(HorizontalBraceNode, EveryFormat) {
  std::string body;
  ExpectTable(kBraceCases, body);
  ExpectTypesets("braces", body);
}

// Without the package a command needs the decoration is not converted, and
// says which package would do; with it the command is written.
TEST(UnderOverNode, LatexByPackage) {
  const struct {
    const char* content;
    uint32_t packages;
    const char* latex;
    const char* warnings;
  } cases[] = {
      {"\\T(43){\\B{\\C(x)}\\V(30)}", 0x1, "\\underrightarrow{x}", ""},
      {"\\T(44){\\B{\\C(x)}\\V(31)}", 0x1, "\\overleftrightarrow{x}", ""},
      {"\\T(44){\\B{\\C(x)}\\V(51)}", 0x1,
       "{x}%The Equation was not converted:over left harpoon up  Please use MnSymbol.\n",
       "The Equation was not converted : over left harpoon up  Please use MnSymbol.\n"},
      {"\\T(44){\\B{\\C(x)}\\V(53)}", 0x81, "\\overrightharpoon{x}", ""},
      {"\\T(46){\\B{\\C(x)}\\V(41)}", 0, "\\widetilde{x}", ""},
  };
  for (const auto& c : cases) {
    NodeTree<CMlUnderOver> tree(c.content);
    st_export_param_ltx params = LatexExportParams(0, 0, 0, c.packages);
    params.nWarningComment = 1;
    EXPECT_EQ(tree.node().GenerateLatex(tree.tree.context, params), c.latex) << c.content;
    EXPECT_EQ(Warnings(tree.tree.context), c.warnings) << c.content;
  }
  // \overrightharpoon comes from MnSymbol, which changes every symbol font:
  // the typeset check keeps to the amsmath commands.
  ExpectTypesets("amsdecorations", "\\[\\underrightarrow{x}\\overleftrightarrow{x}\\widetilde{x}\\]\n");
}

// The dash option joins the words of a phrase, not the phrases; without
// every end clause a comma closes the decoration.
TEST(UnderOverNode, SpokenOptions) {
  const struct {
    const char* content;
    int allEndClauses, dash;
    const char* speech;
  } cases[] = {
      {"\\T(43){\\B{\\C(x)}\\V(31)}", 1, 1, "underscript x under right-left-arrow end-underscript"},
      {"\\T(45){\\B{\\C(x)}\\V(16)}", 0, 0, "underscript x under under curly bracket,"},
      {"\\T(46){\\B{\\C(x)}\\V(15)}", 1, 1, "overscript x over over-curly-bracket end-overscript"},
  };
  for (const auto& c : cases) {
    NodeTree<CMlUnderOver> tree(c.content);
    EXPECT_EQ(tree.node().GenerateMathSpeech(tree.tree.context, SpeechParams(c.allEndClauses, c.dash)), c.speech)
        << c.content;
  }
}

// Mode 1 names the signs the MathML standard names, mode 2 every sign.
TEST(UnderOverNode, EntityModes) {
  const struct {
    const char* content;
    int mode;
    const char* mathml;
  } cases[] = {
      {"\\T(46){\\B{\\C(x)}\\V(15)}", 1,
       "<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x23de;</mo></mover>"},
      {"\\T(46){\\B{\\C(x)}\\V(15)}", 2,
       "<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&#x23DE;</mo></mover>"},
      {"\\T(44){\\B{\\C(x)}\\V(30)}", 1,
       "<mover accent=\"true\"><mi mathvariant=\"italic\">x</mi><mo>&rarr;</mo></mover>"},
      {"\\T(3){\\B{\\C(x)}\\B{\\C(n)}\\V(17)}", 1,
       "<mover><mover><mi mathvariant=\"italic\">x</mi><mo>&tbrk;</mo></mover><mi "
       "mathvariant=\"italic\">n</mi></mover>"},
  };
  for (const auto& c : cases) EXPECT_EQ(MathMLOf(c.content, c.mode), c.mathml) << c.content;
}

// A sign the variable table lacks fails the MathML conversion.
TEST(UnderOverNode, SignlessVariableFailsMathML) {
  for (const char* content : {"\\T(45){\\B{\\C(x)}\\V(0)}", "\\T(44){\\B{\\C(x)}\\V(-3)}",
                              "\\T(46){\\B{\\C(x)}\\V(95)}", "\\T(4){\\B{\\C(x)}\\B{\\C(n)}\\V(35)}"}) {
    std::string text;
    EXPECT_FALSE(ExportToMathML(KvfDocument("\\B{" + std::string(content) + "}"), text, MathMLParams(0), "", "", ""))
        << content;
    EXPECT_EQ(EngineError().m_iCode, 3) << content;
  }
}

// The decoration's "\V" item comes after the content box, the brace's after
// the expression and the label; its first number is the sign.
TEST(UnderOverReader, BuildsTheNode) {
  auto name = [](const CMlBase& node) {
    if (auto* decoration = dynamic_cast<const CMlUnderOver*>(&node))
      return "under-over" + std::to_string(decoration->GetTemplateNumber()) + "/" +
             std::to_string(decoration->GetVariable());
    if (auto* brace = dynamic_cast<const CMlUpperLowerHorizontal*>(&node))
      return "brace" + std::to_string(brace->GetTemplateNumber()) + "/" + std::to_string(brace->GetBraceVariable());
    return std::string();
  };
  const struct {
    const char* content;
    const char* mathml;
    const char* text;
  } cases[] = {
      {"\\T(44){\\B{\\C(a)}\\V[2](12,7)}", "under-over44/12{{{a}}}", "under-over44/12{{{a}}}"},
      {"\\T(45){\\B{\\C(a)}\\L(23)}", "failed: CMlKvf::ReadUnderOver", "failed: CMlKvfLtx::ReadUnderOver"},
      {"\\T(46){\\B{\\C(a)}}", "failed: CMlKvf::ReadUnderOver", "failed: CMlKvfLtx::ReadUnderOver"},
      {"\\T(43){\\B{\\C(a)}\\V()}", "failed: CMlKvf::ReadUnderOver", "failed: CMlKvfLtx::ReadUnderOver"},
      {"\\T(3){\\B{\\C(a)}\\B{\\C(n)}\\V(15)}", "brace3/15{{{a}} {{n}}}", "brace3/15{{{a}} {{n}}}"},
      {"\\T(4){\\B{\\C(a)}\\V(16)}", "failed: CMlKvf::ReadUpperLowerHorizontal",
       "failed: CMlKvfLtx::ReadUpperLowerHorizontal"},
      {"\\T(4){\\B{\\C(a)}\\B{}\\S(16)}", "failed: CMlKvf::ReadUpperLowerHorizontal",
       "failed: CMlKvfLtx::ReadUpperLowerHorizontal"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadBack(c.content, kKvfMathMLPolicy, name), c.mathml) << c.content;
    EXPECT_EQ(ReadBack(c.content, kKvfLatexPolicy, name), c.text) << c.content;
  }
}

// The model's own decorations are written as characters no other
// decoration takes: MathML brings each back as itself, on either side, with
// a label and without.
TEST(UnderOverNode, ModelDecorationsComeBackFromMathML) {
  const struct {
    const char* templateNumber;
    const char* slots;
  } kShapes[] = {{"(3)", "{\\B{\\C(x)}\\B{\\C(n)}"}, {"(4)", "{\\B{\\C(x)}\\B{\\C(n)}"},
                 {"(45)", "{\\B{\\C(x)}"},                {"(46)", "{\\B{\\C(x)}"}};
  for (int variable = 69; variable <= 94; ++variable) {
    const std::string sign = "\\V(" + std::to_string(variable) + ")";
    for (const auto& shape : kShapes) {
      const std::string content = std::string("\\T") + shape.templateNumber + shape.slots + sign + "}";
      std::string mathml;
      ASSERT_TRUE(ExportToMathML(KvfDocument("\\B{" + content + "}"), mathml, MathMLParams(0), "", "", "")) << content;
      const mathmltest::Imported back = mathmltest::Import(mathml);
      EXPECT_NE(back.content.find(mathmltest::T + shape.templateNumber + "{"), std::string::npos)
          << content << "\n" << back.content;
      EXPECT_NE(back.content.find(sign), std::string::npos) << content << "\n" << back.content;
    }
  }
}

}  // namespace underover
