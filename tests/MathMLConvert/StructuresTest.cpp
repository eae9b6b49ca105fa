// The fraction, fence, middle-bar and root nodes in every output format:
// one table per node, each row a node with one-letter parts and its
// outputs. Every MathML output is checked against the bundled DTD and every
// LaTeX output is typeset with pdflatex.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <span>
#include <sstream>

#include "LatexCheck.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlMid.h"
#include "MathMLConvert/elements/MlRoot.h"
#include "MathMLConvert/kvf/KvfReader.h"
#include "XmlCheck.h"
#include "tests/MathMLConvert/KvfRead.h"
#include "tests/MathMLConvert/NodeOutputs.h"
#include "tests/support/EquationFixtures.h"

namespace {

// Picks the constructor in MakeNode and with it the fields of NodeData that count: a fraction
// reads number and first, a fence number, first and second, a middle bar first alone, a root
// number alone. The remaining fields of a row are fillers.
enum class Node { kFraction, kFence, kMid, kRoot };

// A node: its kind, template number, the bar or fence variables and the
// texts of its boxes in child order (a box left empty when its text is
// empty).
struct NodeData {
  Node type;
  // Reaches the fraction, fence and root constructors. CMlMid takes no number, so the 5 in the
  // middle-bar rows only mirrors the \T(5) that the node writes by itself.
  int number;
  // For a fraction, -1 leaves the bar to the template number: the KVF then shows 23 for templates
  // 6 and 7, 21 for 8 to 10, 32 for 13 and 14. For a fence, -1 marks the side that the template
  // lacks, as in {1, 7, -1}, which writes \V(7) alone.
  int first,
      second;  // bar variable (fraction, middle bar) or left and right fence
  // The text of child 0, whose role depends on the template: the numerator of a stacked fraction,
  // the quotient of template 14, the dividend of 13, 54, 55 and 60, the content of a fence, the
  // radicand of a root.
  const char* box0;
  // The text of child 1: the denominator, the dividend of template 14, the quotient of 55 or the
  // index of a root. KVF order can differ from child order: template 6 with "a" and "b" writes the
  // box of b first.
  const char* box1;
};

// One table row. It serves twice: ExpectOutputs compares every format with it, and the
// LatexTypesets test builds the same node again to typeset its LaTeX.
struct StructureCase {
  // Labels the row in a failure and stands as a TeX comment above its formula in the typeset
  // document. It need not be unique: three root rows are called "12 0".
  const char* name;
  NodeData node;
  // The strings stand in the order MathML, LaTeX, AsciiMath, WolframAlpha, speech, KVF, warnings.
  // The last one joins the warnings of all formats in that same order, so a changed warning in one
  // format shifts the text of the whole string.
  NodeOutputs expected;  // spoken text with every end clause
};

// Hands the new node to the caller, which must put it into a tree; Tree gives it to its box. The
// text boxes are filled afterwards through GetChild, so a constructor gets numbers only, no
// content.
std::unique_ptr<CMlTemplate> MakeNode(const NodeData& d) {
  switch (d.type) {
    case Node::kFraction:
      return std::make_unique<CMlFraction>(d.number, d.first);
    case Node::kFence:
      return std::make_unique<CMlFence>(d.number, d.first, d.second);
    case Node::kMid:
      // The bar variable is the whole input here, and the row's template number is not passed on.
      return std::make_unique<CMlMid>(d.first);
    case Node::kRoot:
      return std::make_unique<CMlRoot>(d.number);
  }
  // Each enumerator returns inside the switch, so this is reached only by a value outside the
  // enumeration.
  return nullptr;
}

// Starts from an all-zero struct, so options not named here stay 0. Entity mode 0 gives numeric
// references such as &#x230a;, modes 1 and 2 give names such as &lfloor;. With content set, a root
// comes out as an apply element instead of msqrt.
st_export_param MathParams(int entityMode = 0, bool content = false) {
  st_export_param p{};
  p.nEntityMode = static_cast<int16_t>(entityMode);
  p.nContentMarkup = content;
  return p;
}

// The defaults are what the tables expect: every end clause spoken and blanks between words. For a
// square root of x that is "squareroot x end squareroot"; with allEndClauses 0 it is "squareroot
// x,", and with dash 1 "squareroot x end-squareroot".
st_export_param_mathspeech SpeechParams(int allEndClauses = 1, int dash = 0) {
  st_export_param_mathspeech p{};
  p.nAllEndClause = static_cast<int16_t>(allEndClauses);
  p.nDashBetweenWords = static_cast<int16_t>(dash);
  return p;
}

// Whether the MathML is valid against the bundled DTD. The right-to-left
// roots mark their row with dir="rtl", which MathML 2 does not declare:
// that attribute alone is let pass (the rest must still be valid).
bool XmllintAcceptsMathML2(const std::string& xml) {
  // Works on a copy because the output as written is checked too, in the last line.
  std::string text = xml;
  // Ten is the length of the attribute with its leading blank, so <mrow dir="rtl"> becomes <mrow>.
  // Each pass shortens the text by one match and searches again from the start, which ends once no
  // match is left.
  for (std::size_t at; (at = text.find(" dir=\"rtl\"")) != std::string::npos;) text.erase(at, 10);
  // Both checks must pass: the unchanged output in the plain form of the check, and the copy
  // without dir in the form with the third argument set, which brings in the DTD.
  return XmllintAccepts(xml, "math") && XmllintAccepts(text, "math", true);
}

// A node in a box of plain 12 pt text; its boxes hold one character run
// each.
struct Tree {
  // Collects errors and warnings for whatever is written from this tree. They stay from one call
  // to the next, which is why tests that look at an error build a new Tree for each case.
  CMlContext context;
  // Owns the node and must be declared before it: members are built in declaration order, and the
  // initialiser of node already calls box.AddChild.
  CMlBox box;
  // Points into the box, so it is valid as long as this Tree lives, and must not be deleted
  // through this pointer.
  CMlTemplate* node;
  // Builds the node inside the box first and then fills the parts. The style goes on the box, not
  // on the node, so the node's own attribute stays unset until a writer sets it.
  explicit Tree(const NodeData& data) : node(box.AddChild(MakeNode(data))) {
    box.EditAttribute().m_bSet = true;
    box.EditAttribute().m_iFace = 1;
    // The base of the script-sized fractions: template 9 written without a size of its own takes
    // 12 * 0.7 = 8.4, the figure that its LaTeX warning names.
    box.EditAttribute().m_dSize = 12;
    const char* texts[] = {data.box0, data.box1};
    // Two rounds cover the widest nodes of the tables; no row has more than two text boxes.
    for (int i = 0; i < 2; ++i) {
      // The cast gives null for a missing child and for a child that is not a container, and the
      // next line then passes it over.
      auto* part = dynamic_cast<CMlTemplate*>(node->GetChild(i));
      // An empty text adds no character at all, which differs from adding an empty one: the root
      // row with "x+1" and "" shows the empty index box as \B{} and as <mspace/>. A text goes in
      // as one run, so "a+b" is a single \C(a+b) in KVF, though MathML splits it into mi, mo and
      // mi.
      if (part && texts[i] && *texts[i]) part->AddChild(std::make_unique<CMlCharacter>(texts[i], false, 0));
    }
  }

  // Writes the node, not the box around it, and passes the validity check along, so a test that
  // only compares the text checks the markup as well.
  std::string MathML(const st_export_param& params = MathParams()) {
    return NodeMathML(context, *node, params, XmllintAcceptsMathML2);
  }

  // The version is the product version times 100, so 977 stands for 9.77. With platform 1 the
  // writer also puts an attribute list such as [,,,,,,,,,1] on its items, which platform 0 leaves
  // out.
  std::string Kvf(int platform = 0, int version = 977) {
    st_import_param kvf{};
    kvf.nPlatform = static_cast<int16_t>(platform);
    kvf.nVersion = static_cast<int16_t>(version);
    return node->GenerateKvf(context, kvf);
  }

};

// Builds a new tree for each row, so that neither warnings nor a size set by one row's writers can
// reach the next row.
void ExpectOutputs(const StructureCase& c) {
  Tree tree(c.node);
  // Every format is written from this one tree and one context. Their warnings therefore arrive as
  // a single text, which is what the last string of a row holds.
  const NodeOutputs got =
      AllNodeOutputs(tree.context, *tree.node, {.speech = SpeechParams(), .validMathML = XmllintAcceptsMathML2});
  ExpectNodeOutputs(got, c.expected, c.name);
}

// LaTeX and AsciiMath say what they write the stack as; WolframAlpha and
// speech lose the relation.
#define DZ_RELATION_STACK                                                                  \
  "For better output : AsciiMath has no relation sign stack: written as a fraction\n"     \
  "The Equation was not converted : relation sign stack\nThe Equation was not converted : " \
  "relation sign stack\n"
// The warnings of one row in output order: LaTeX, AsciiMath, then WolframAlpha and speech with the
// same sentence. MathML adds none, since its munderover keeps the relation sign. The literals join
// at compile time, so the macro can be undefined right after these two constants.
const char kDoubleBarStack[] =
    "For better output : LaTeX has no double fraction bar: written as = with limits\n" DZ_RELATION_STACK;
// Differs from the double bar in the LaTeX sentence alone; the other formats report the same loss
// for bars 25 and 58.
const char kTripleBarStack[] =
    "For better output : LaTeX has no triple fraction bar: written as \\equiv with limits\n" DZ_RELATION_STACK;
#undef DZ_RELATION_STACK

// Every template; bars 25 and 58 stack the parts on a relation; grouped parts
// in the linear forms; the derivative operator.
const StructureCase kFractionCases[] = {
    {"vertical",
     {Node::kFraction, 6, -1, 0, "a", "b"},
     {"<mfrac><mi>a</mi><mi>b</mi></mfrac>", "\\frac{a}{b}", "( \"a\" )/( \"b\" )", "( a )/( b )",
      "fraction a over b end fraction", "\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}", ""}},
    {"vertical, double bar",
     {Node::kFraction, 6, 25, 0, "a", "b"},
     {"<munderover><mo>=</mo><mi>b</mi><mi>a</mi></munderover>", "\\mathrel{\\mathop{=}\\limits^{a}_{b}}",
      "( \"a\" )/( \"b\" )", "( a )/( b )", "fraction a over b end fraction",
      "\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(25)}", kDoubleBarStack}},
    {"vertical, triple bar",
     {Node::kFraction, 6, 58, 0, "a", "b"},
     {"<munderover><mo>&#x2261;</mo><mi>b</mi><mi>a</mi></munderover>", "\\mathrel{\\mathop{\\equiv}\\limits^{a}_{b}}",
      "( \"a\" )/( \"b\" )", "( a )/( b )", "fraction a over b end fraction",
      "\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(58)}", kTripleBarStack}},
    {"script vertical",
     {Node::kFraction, 7, -1, 0, "a", "b"},
     {"<mstyle displaystyle=\"false\"><mfrac><mi>a</mi><mi>b</mi></mfrac></mstyle>", "\\tfrac{a}{b}", "( \"a\" )/( \"b\" )", "( a )/( b )",
      "fraction a over b end fraction", "\\T(7){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}", "For better output : AsciiMath has no script-sized fraction: written as /\n"}},
    {"diagonal",
     {Node::kFraction, 8, -1, 0, "a", "b"},
     {"<mfrac bevelled=\"true\"><mi>a</mi><mi>b</mi></mfrac>",
      "{}^{a}\\!\\!\\diagup\\!\\!{}_{b}\\;",
      "( \"a\" )//( \"b\" )", "( a )/( b )", "a slash b", "\\T(8){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}", "For better output : MathML has no diagonal fraction: written as the slash fraction mfrac bevelled\nFor better output : LaTeX has no diagonal fraction: written as raised and lowered parts\nFor better output : AsciiMath has no diagonal fraction: written as //\n"}},
    {"script diagonal",
     {Node::kFraction, 9, -1, 0, "a", "b"},
     {"<mfrac bevelled=\"true\"><mi>a</mi><mi>b</mi></mfrac>",
      "\\hbox{\\small ${}^{a}\\!\\!\\diagup\\!\\!{}_{b}\\;$}",
      "( \"a\" )//( \"b\" )", "( a )/( b )", "a slash b", "\\T(9){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}", "For better output : MathML has no script-sized diagonal fraction: written as the slash fraction mfrac bevelled\nFor better output : LaTeX has no diagonal fraction: written as raised and lowered parts\nFor better output : LaTeX has no size of 8.4 pt: written as \\small\nFor better output : AsciiMath has no script-sized diagonal fraction: written as //\n"}},
    {"slash",
     {Node::kFraction, 10, -1, 0, "a", "b"},
     {"<mfrac bevelled=\"true\"><mi>a</mi><mi>b</mi></mfrac>", "{a}/{b}", "( \"a\" )//( \"b\" )", "( a )/( b )",
      "a slash b", "\\T(10){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}", "For better output : LaTeX has no slash fraction: written as a slash\n"}},
    {"division",
     {Node::kFraction, 13, -1, 0, "a", "b"},
     {"<menclose notation=\"longdiv\"><mi>a</mi></menclose>",
      "\\begin{array}{r}\\,\\,\\,\\\\\\left){}\\right.\\!\\!\\!\\overline{\\,\\,\\,{a}}\\end{array}",
      "bar( \"a\" )", "", "vertical division a end vertical division", "\\T(13){\\B{\\C(a)}\\V(32)}",
      "For better output : LaTeX has no long division: written as a bracket under a rule\n"
      "For better output : AsciiMath has no long division: written as the dividend under a bar\n"
      "The Equation was not converted : fraction\n"}},
    {"division with quotient",
     {Node::kFraction, 14, -1, 0, "q", "n"},
     {"<mtable columnspacing=\"0pt\" rowspacing=\"0pt\"><mtr><mtd "
      "columnalign=\"right\"><mi>q</mi></mtd></mtr><mtr><mtd "
      "columnalign=\"right\"><menclose "
      "notation=\"longdiv\"><mi>n</mi></menclose></mtd></mtr></mtable>",
      "\\begin{array}{r}\\,\\,\\, {q}\\\\\\left){}\\right.\\!\\!\\!\\overline{\\,\\,\\,{n}}\\end{array}",
      "overset( \"q\" )(bar( \"n\" ))", "", "vertical division n with result q end vertical division", "\\T(14){\\B{\\C(n)}\\B{\\C(q)}\\V(32)}",
      "For better output : MathML has no long division with a quotient: written as a table of the quotient over menclose longdiv\n"
      "For better output : LaTeX has no long division: written as a bracket under a rule\n"
      "For better output : AsciiMath has no long division: written as the dividend under a bar\n"
      "The Equation was not converted : fraction\n"}},
    {"stack without bar",
     {Node::kFraction, 52, -1, 0, "a", "b"},
     {"<mfrac linethickness=\"0\"><mi>a</mi><mi>b</mi></mfrac>", "{{a}\\atop{b}}", "{:( \"a\" ),( \"b\" ):}", "", "",
      "\\T(52){\\B{\\C(a)}\\B{\\C(b)}}",
      "For better output : AsciiMath has no box over box: written as a matrix\n"
      "The Equation was not converted : fraction\n"
      "The Equation was not converted : fraction\n"}},
    {"reverse division",
     {Node::kFraction, 54, -1, 0, "a", "b"},
     {"<menclose notation=\"bottom\"><mrow><mo>)</mo><mi>a</mi></mrow></menclose>",
      "\\begin{array}{r}\\left){}\\right.\\!\\!\\!\\underline{\\,\\,\\,{a}}\\\\\\,\\,\\,\\end{array}",
      "ul( \"a\" )", "", "", "\\T(54){\\B{\\C(a)}\\V(35)}",
      "For better output : MathML has no reverse division: written as a parenthesis on a bottom line\n"
      "For better output : LaTeX has no long division: written as a bracket over a rule\n"
      "For better output : AsciiMath has no long division: written as the dividend over a bar\n"
      "The Equation was not converted : fraction\n"
      "The Equation was not converted : fraction\n"}},
    {"reverse division with quotient",
     {Node::kFraction, 55, -1, 0, "a", "q"},
     {"<mtable columnspacing=\"0pt\" rowspacing=\"0pt\"><mtr><mtd columnalign=\"right\"><menclose notation=\"bottom\"><mrow><mo>)</mo><mi>a</mi></mrow></menclose></mtd></mtr><mtr><mtd columnalign=\"right\"><mi>q</mi></mtd></mtr></mtable>",
      "\\begin{array}{r}\\left){}\\right.\\!\\!\\!\\underline{\\,\\,\\,{a}}\\\\\\,\\,\\, {q}\\end{array}",
      "underset( \"q\" )(ul( \"a\" ))", "", "", "\\T(55){\\B{\\C(q)}\\B{\\C(a)}\\V(35)}",
      "For better output : MathML has no reverse division: written as a parenthesis on a bottom line\n"
      "For better output : LaTeX has no long division: written as a bracket over a rule\n"
      "For better output : AsciiMath has no long division: written as the dividend over a bar\n"
      "The Equation was not converted : fraction\n"
      "The Equation was not converted : fraction\n"}},
    {"angle division",
     {Node::kFraction, 60, -1, 0, "a", "b"},
     {"<menclose notation=\"bottom\"><mrow><mo>/</mo><mi>a</mi></mrow></menclose>",
      "", "ul( \"a\" )", "", "", "\\T(60){\\B{\\C(a)}\\V(55)}",
      "For better output : MathML has no angle division: written as a slash on a bottom line\n"
      "For better output : AsciiMath has no long division: written as the dividend over a bar\n"
      "The Equation was not converted : fraction\n"
      "The Equation was not converted : fraction\n"}},
    {"unknown template",
     {Node::kFraction, 99, -1, 0, "a", "b"},
     {"", "", "", "", "", "\\T(99){\\B{\\C(b)}\\B{\\C(a)}\\V(-1)}",
      "The Equation was not converted : fraction\nThe Equation was not "
      "converted : fraction\nThe Equation was not converted : fraction\n"}},
    {"slash, grouped parts",
     {Node::kFraction, 10, -1, 0, "a+b", "c+d"},
     {"<mfrac bevelled=\"true\"><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mrow><mi>c</mi><mo>+</mo><mi>d</mi></mrow></mfrac>", "{a+b}/{c+d}", "( \"a+b\" )//( \"c+d\" )",
      "( a+b )/( c+d )", "a + b slash c + d", "\\T(10){\\B{\\C(a+b)}\\B{\\C(c+d)}\\V(21)}", "For better output : LaTeX has no slash fraction: written as a slash\n"}},
    {"derivative operator",
     {Node::kFraction, 6, -1, 0, "d", "dx"},
     {"<mfrac><mi>d</mi><mrow><mi>d</mi><mi>x</mi></mrow></mfrac>", "\\frac{d}{dx}", "( \"d\" )/( \"dx\" )", "d/dx",
      "fraction d over d x end fraction", "\\T(6){\\B{\\C(dx)}\\B{\\C(d)}\\V(23)}", ""}},
};

// Each fence kind; a side the template lacks; double brackets on one side
// alone; fences a format lacks.
const StructureCase kFenceCases[] = {
    {"0 3 4",
     {Node::kFence, 0, 3, 4, "x", ""},
     {"<mrow><mo fence=\"true\">(</mo><mi>x</mi><mo fence=\"true\">)</mo></mrow>", "\\left({x}\\right)", "( \"x\" )", "( x )",
      "open left parenthesis x right parenthesis close", "\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}", ""}},
    {"1 7 -1",
     {Node::kFence, 1, 7, -1, "x", ""},
     {"<mrow><mo fence=\"true\">{</mo><mi>x</mi></mrow>", "\\left\\{{x}\\right.", "{ \"x\" :}", "{ x  ",
      "open left brace x close", "\\T(1,3){\\B{\\C(x)}\\V(7)}", ""}},
    {"2 -1 22",
     {Node::kFence, 2, -1, 22, "x", ""},
     {"<mrow><mi>x</mi><mo fence=\"true\">|</mo></mrow>", "\\left.{x}\\right|", "{: \"x\" |", "  x |",
      "open x vertical line close", "\\T(2,3){\\B{\\C(x)}\\V(22)}", ""}},
    {"0 9 10",
     {Node::kFence, 0, 9, 10, "x", ""},
     {"<mrow><mo fence=\"true\">&#x27e8;</mo><mi>x</mi><mo fence=\"true\">&#x27e9;</mo></mrow>", "\\left\\langle{x}\\right\\rangle",
      "langle \"x\" rangle", "AngleBracket[ x ]", "open left anglebracket x right anglebracket close",
      "\\T(0,3){\\B{\\C(x)}\\V(9)\\V(10)}", ""}},
    {"0 11 12",
     {Node::kFence, 0, 11, 12, "x", ""},
     {"<mrow><mo fence=\"true\">&#x230a;</mo><mi>x</mi><mo fence=\"true\">&#x230b;</mo></mrow>", "\\left\\lfloor{x}\\right\\rfloor",
      "lfloor \"x\" rfloor", "Floor[ x ]", "open left floor x right floor close",
      "\\T(0,3){\\B{\\C(x)}\\V(11)\\V(12)}", ""}},
    {"0 13 14",
     {Node::kFence, 0, 13, 14, "x", ""},
     {"<mrow><mo fence=\"true\">&#x2308;</mo><mi>x</mi><mo fence=\"true\">&#x2309;</mo></mrow>", "\\left\\lceil{x}\\right\\rceil",
      "lceiling \"x\" rceiling", "Ceiling[ x ]", "open left ceiling x right ceiling close",
      "\\T(0,3){\\B{\\C(x)}\\V(13)\\V(14)}", ""}},
    {"0 24 24",
     {Node::kFence, 0, 24, 24, "x", ""},
     {"<mrow><mo fence=\"true\">&#x2016;</mo><mi>x</mi><mo fence=\"true\">&#x2016;</mo></mrow>", "\\left\\|{x}\\right\\|", "norm( \"x\" )",
      "DoubleBracketingBar[ x ]", "open double vertical line x double vertical line close",
      "\\T(0,3){\\B{\\C(x)}\\V(24)\\V(24)}", ""}},
    {"0 33 34",
     {Node::kFence, 0, 33, 34, "x", ""},
     {"<mrow><mo fence=\"true\">&#x27e6;</mo><mi>x</mi><mo fence=\"true\">&#x27e7;</mo></mrow>",
      "\\left[\\kern-0.15em\\left[{x}\\right]\\kern-0.15em\\right]", "[ \"x\" ]",
      "\\[LeftDoubleBracket] x \\[RightDoubleBracket]", "open left barred bracket x right barred bracket close",
      "\\T(0,3){\\B{\\C(x)}\\V(33)\\V(34)}",
      "For better output : LaTeX has no left double bracket: written as two brackets\n"
      "For better output : LaTeX has no right double bracket: written as two brackets\n"
      "For better output : AsciiMath has no left double bracket: written as [\n"
      "For better output : AsciiMath has no right double bracket: written as ]\n"}},
    {"1 33 -1",
     {Node::kFence, 1, 33, -1, "x", ""},
     {"<mrow><mo fence=\"true\">&#x27e6;</mo><mi>x</mi></mrow>", "\\left[\\kern-0.15em\\left[{x}\\right.\\right.",
      "[ \"x\" :}", "\\[LeftDoubleBracket] x  ", "open left barred bracket x close", "\\T(1,3){\\B{\\C(x)}\\V(33)}",
      "For better output : LaTeX has no left double bracket: written as two brackets\n"
      "For better output : AsciiMath has no left double bracket: written as [\n"}},
    {"2 -1 34",
     {Node::kFence, 2, -1, 34, "x", ""},
     {"<mrow><mi>x</mi><mo fence=\"true\">&#x27e7;</mo></mrow>", "\\left.\\left.{x}\\right]\\kern-0.15em\\right]",
      "{: \"x\" ]", "  x \\[RightDoubleBracket]", "open x right barred bracket close", "\\T(2,3){\\B{\\C(x)}\\V(34)}",
      "For better output : LaTeX has no right double bracket: written as two brackets\n"
      "For better output : AsciiMath has no right double bracket: written as ]\n"}},
    {"0 57 57",
     {Node::kFence, 0, 57, 57, "x", ""},
     {"<mrow><mo fence=\"true\">&#x2980;</mo><mi>x</mi><mo fence=\"true\">&#x2980;</mo></mrow>", "\\left\\|{x}\\right\\|",
      "| \"x\" |", "", "open triple vertical line x triple vertical line close",
      "\\T(0,3){\\B{\\C(x)}\\V(57)\\V(57)}",
      "For better output : LaTeX has no triple vertical line: written as a double one\nFor better output : AsciiMath "
      "has no triple vertical line: written as |\nThe Equation was not converted : fence\n"}},
    {"0 15 16",
     {Node::kFence, 0, 15, 16, "x", "{:  \"x\"  :}"},
     {"<mrow><mo fence=\"true\">&#x23de;</mo><mi>x</mi><mo fence=\"true\">&#x23df;</mo></mrow>", "%The Equation was not converted:fence\n",
      "{:  \"x\"  :}", "", "", "\\T(0,3){\\B{\\C(x)}\\V(15)\\V(16)}",
      "The Equation was not converted : fence\n"
      "For better output : AsciiMath has no fence of this sign: written as an invisible fence\n"
      "For better output : AsciiMath has no fence of this sign: written as an invisible fence\n"
      "The Equation was not converted : fence\n"
      "The Equation was not converted : fence\n"}},
    {"0 39 40",
     {Node::kFence, 0, 39, 40, "x", ""},
     {"<mrow><mo fence=\"true\">&#x3014;</mo><mi>x</mi><mo fence=\"true\">&#x3015;</mo></mrow>", "\\left[{x}\\right]", "[ \"x\" ]", "[ x ]",
      "open left bracket x right bracket close", "\\T(0,3){\\B{\\C(x)}\\V(39)\\V(40)}",
      "For better output : LaTeX has no left open bracket: written as a bracket\n"
      "For better output : LaTeX has no right open bracket: written as a bracket\n"
      "For better output : AsciiMath has no left open bracket: written as [\n"
      "For better output : AsciiMath has no right open bracket: written as ]\n"}},
    {"0 67 68",
     {Node::kFence, 0, 67, 68, "x", ""},
     {"<mrow><mo fence=\"true\">[</mo><mi>x</mi><mo fence=\"true\">]</mo></mrow>", "\\left[{x}\\right]", "[ \"x\" ]", "[ x ]",
      "open left bracket x right bracket close", "\\T(0,3){\\B{\\C(x)}\\V(67)\\V(68)}",
      "For better output : MathML has no pair of left corners: written as [\n"
      "For better output : MathML has no pair of right corners: written as ]\n"
      "For better output : LaTeX has no pair of left corners: written as a bracket\n"
      "For better output : LaTeX has no pair of right corners: written as a bracket\n"
      "For better output : AsciiMath has no pair of left corners: written as [\n"
      "For better output : AsciiMath has no pair of right corners: written as ]\n"}},
    {"0 11 4",
     {Node::kFence, 0, 11, 4, "x", ""},
     {"<mrow><mo fence=\"true\">&#x230a;</mo><mi>x</mi><mo fence=\"true\">)</mo></mrow>", "\\left\\lfloor{x}\\right)", "lfloor \"x\" )",
      "\\[LeftFloor] x )", "open left floor x right parenthesis close", "\\T(0,3){\\B{\\C(x)}\\V(11)\\V(4)}", ""}},
};

// The lines, a bar LaTeX and AsciiMath lack, a bar the tables lack.
const StructureCase kMidCases[] = {
    {"5 22",
     {Node::kMid, 5, 22, 0, "a", "b"},
     {"<mrow><mi>a</mi><mo separator=\"true\">&#x7c;</mo><mi>b</mi></mrow>",
      "{a}\\vert{b}", " \"a\" | \"b\" ", "", "", "\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}",
      "For better output : AsciiMath has no middle fence: written as the character |\nThe Equation was not converted : mid\nThe Equation was not converted : "
      "mid\n"}},
    {"5 24",
     {Node::kMid, 5, 24, 0, "a", "b"},
     {"<mrow><mi>a</mi><mo separator=\"true\">&#x2016;</mo><mi>b</mi></mrow>",
      "{a}\\Vert{b}", "", "", "", "\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(24)}",
      "The Equation was not converted : mid\nThe Equation was not converted : "
      "mid\nThe Equation was not converted : mid\n"}},
    {"5 36",
     {Node::kMid, 5, 36, 0, "a", "b"},
     {"<mrow><mi>a</mi><mo separator=\"true\">&#x2216;</mo><mi>b</mi></mrow>",
      "{a}%The Equation was not converted:mid\n{b}", " \"a\"  \"b\" ", "", "", "\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(36)}",
      "The Equation was not converted : mid\nThe Equation was not converted : "
      "mid\nThe Equation was not converted : mid\nThe Equation was not "
      "converted : mid\n"}},
    {"5 99",
     {Node::kMid, 5, 99, 0, "a", "b"},
     {"<mrow><mi>a</mi><mo separator=\"true\">?</mo><mi>b</mi></mrow>",
      "{a}%The Equation was not converted:mid\n{b}", " \"a\"  \"b\" ", "", "", "\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(99)}",
      "The Equation was not converted : mid\nThe Equation was not converted : "
      "mid\nThe Equation was not converted : mid\nThe Equation was not "
      "converted : mid\n"}},
};

// Square and indexed roots, their right-to-left forms, the spoken cube and
// fourth roots, an empty index.
const StructureCase kRootCases[] = {
    {"11 0",
     {Node::kRoot, 11, 0, 0, "x", ""},
     {"<msqrt><mi>x</mi></msqrt>", "\\sqrt{x}", "sqrt( \"x\" )", "sqrt( x )", "squareroot x end squareroot",
      "\\T(11, 0){\\B{\\C(x)}\\V(0)}", ""}},
    {"12 0",
     {Node::kRoot, 12, 0, 0, "x", "3"},
     {"<mroot><mi>x</mi><mn>3</mn></mroot>", "\\sqrt[{3}]{x}", "root3( \"x\" )", "( x )^(1/(3))", "cuberoot x end root",
      "\\T(12, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}", ""}},
    {"12 0",
     {Node::kRoot, 12, 0, 0, "x", "n"},
     {"<mroot><mi>x</mi><mi>n</mi></mroot>", "\\sqrt[{n}]{x}", "root( \"n\" )( \"x\" )", "( x )^(1/( n ))",
      "root index n root x end root", "\\T(12, 0){\\B{\\C(x)}\\B{\\C(n)}\\V(0)}", ""}},
    {"61 0",
     {Node::kRoot, 61, 0, 0, "x", ""},
     {"<mrow dir=\"rtl\"><msqrt><mi>x</mi></msqrt></mrow>", "\\sqrt{x}", "sqrt( \"x\" )", "sqrt( x )",
      "squareroot x end squareroot", "\\T(61, 0){\\B{\\C(x)}\\V(62)}",
      "For better output : LaTeX has no reverse root: written as a root\n"
      "For better output : AsciiMath has no reverse root: written as a root\n"}},
    {"62 0",
     {Node::kRoot, 62, 0, 0, "x", "4"},
     {"<mrow dir=\"rtl\"><mroot><mi>x</mi><mn>4</mn></mroot></mrow>", "\\sqrt[{4}]{x}", "root4( \"x\" )",
      "( x )^(1/(4))", "quadroot x end root", "\\T(62, 0){\\B{\\C(x)}\\B{\\C(4)}\\V(62)}",
      "For better output : LaTeX has no reverse root: written as a root\n"
      "For better output : AsciiMath has no reverse root: written as a root\n"}},
    {"12 0",
     {Node::kRoot, 12, 0, 0, "x+1", ""},
     {"<mroot><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow><mspace/></mroot>", "\\sqrt[{}]{x+1}", "root( \"x+1\" )", "( x+1 )^(1/())",
      "root index  root x + 1 end root", "\\T(12, 0){\\B{\\C(x+1)}\\B{}\\V(0)}", ""}},
};

}  // namespace

// A mismatch does not stop the loop, so one run shows every fraction row that changed. Templates 6
// and 7 write the lower box first in KVF while 8, 9 and 10 write the upper one first, so a swap of
// the parts shows up there.
TEST(FractionNode, EveryFormat) {
  for (const StructureCase& c : kFractionCases) ExpectOutputs(c);
}
// The one-sided rows matter when the delimiters change: LaTeX and AsciiMath must still write an
// invisible partner, \right. or :}, while MathML and the spoken text leave the side out.
TEST(FenceNode, EveryFormat) {
  for (const StructureCase& c : kFenceCases) ExpectOutputs(c);
}
// Where a bar cannot be written, the formats part ways: for variable 36 LaTeX keeps both parts
// around a comment line, AsciiMath keeps both with a gap, and WolframAlpha and speech give an
// empty string.
TEST(MidNode, EveryFormat) {
  for (const StructureCase& c : kMidCases) ExpectOutputs(c);
}
// The index decides the form as well as the template: "3" gives root3( ... ) and "cuberoot", "4"
// gives root4( ... ) and "quadroot", while "n" needs the general root with a spoken index.
TEST(RootNode, EveryFormat) {
  for (const StructureCase& c : kRootCases) ExpectOutputs(c);
}

// ---------------------------------------------------------------- options

TEST(FractionNode, LatexOfTheOtherModes) {
  // One expected string covers two parameter sets, since both calls in the loop must give the same
  // text.
  struct Case {
    int number;
    // Templates 13 and 54 show no b although the tree is given one: a division without a quotient
    // has a single part.
    const char* mediaWiki;
  } cases[] = {
      {6, "\\frac{a}{b}"},
      {8, "{}^{a}\\!\\!\\diagup\\!\\!{}_{b}\\;"},
      {10, "{a}\\diagup{b}"},
      {13, "\\overline{\\left){a}\\right.}"},
      {14, "\\begin{array}{c}{a}\\\\{\\overline{\\left){b}\\right.}}\\end{array}"},
      {52, "\\begin{array}{c}{a}\\\\{b}\\end{array}"},
      {54, "\\underline{\\left){a}\\right.}"},
      {55, "\\begin{array}{c}{\\underline{\\left){a}\\right.}}\\\\{b}\\end{array}"},
  };
  // In row 14 the a is the quotient, set above the dividend b. In row 55 the a is the dividend,
  // and the quotient b stands below it.
  for (const Case& c : cases) {
    Tree tree({Node::kFraction, c.number, -1, 0, "a", "b"});
    EXPECT_EQ(tree.node->GenerateLatex(tree.context, LatexParams(2, 0x3)), c.mediaWiki) << c.number;
    // Writes the same tree a second time, so this also fails if the first call left something
    // behind that changes the text.
    EXPECT_EQ(tree.node->GenerateLatex(tree.context, LatexParams(4, 0)), c.mediaWiki) << c.number;
  }
  // The angle division has no LaTeX form in any mode: error 12.
  for (int mode : {0, 1, 2, 4}) {
    // A new tree for each mode, so that error 12 is known to come from this mode and not from the
    // one before.
    Tree tree({Node::kFraction, 60, -1, 0, "a", ""});
    // The writer fails with an error here instead of adding a warning. That is why the angle
    // division row of the fraction table has an empty LaTeX string and no sentence about LaTeX
    // among its warnings.
    EXPECT_EQ(tree.node->GenerateLatex(tree.context, LatexParams(mode, 0)), "");
    EXPECT_EQ(tree.context.Error().m_iCode, 12);
    EXPECT_EQ(tree.context.Error().m_strDetail, "CMlFraction::GenerateLatex");
  }
}

// Writing LaTeX can change the node: the reduced size is stored in the node's own attribute. The
// cases below fix when that may happen and that it happens once.
TEST(FractionNode, ScriptSizedFractionsScaleOnlyOnce) {
  // Without AMS, the small fraction is written at 0.7 times the size around
  // it; a second pass finds the size already set and keeps it.
  Tree seven({Node::kFraction, 7, -1, 0, "a", "b"});
  // Kept for comparison with the second pass below.
  const std::string first = seven.node->GenerateLatex(seven.context, LatexParams(0, 0));
  // Equality is exact because the expected value is the same double product, 12 * 0.7. Writing 8.4
  // here could differ in the last bit.
  EXPECT_EQ(seven.node->Attribute().m_dSize, 12 * 0.7);
  // Only the fraction is looked for, since the text also carries the size switch around it.
  EXPECT_NE(first.find("\\frac{a}{b}"), std::string::npos);
  // If the second pass scaled again, the size would fall to 8.4 * 0.7 = 5.88 and the text would
  // change with it.
  EXPECT_EQ(seven.node->GenerateLatex(seven.context, LatexParams(0, 0)), first);
  EXPECT_EQ(seven.node->Attribute().m_dSize, 12 * 0.7);
  // With AMS the node's attribute is left alone.
  Tree ams({Node::kFraction, 7, -1, 0, "a", "b"});
  // \tfrac is small by itself, so the writer has no size to set in this form.
  EXPECT_EQ(ams.node->GenerateLatex(ams.context, LatexParams(1, 0x1)), "\\tfrac{a}{b}");
  EXPECT_FALSE(ams.node->Attribute().m_bSet);
  // Nothing sized around the node: nothing to scale.
  CMlContext context;
  // Has no parent box, and so no size that a factor of 0.7 could be applied to.
  CMlFraction bare(9, -1);
  // The returned text is of no interest; the call is made for what it might do to the attribute.
  bare.GenerateLatex(context, LatexParams(0, 0));
  EXPECT_FALSE(bare.Attribute().m_bSet);
}

// Template 6 is the control case: its parts must keep their size, while the script-sized 7 and 9
// shrink theirs.
TEST(FractionNode, ScriptLevelsOfTheSmallFractions) {
  for (int number : {6, 7, 9}) {
    Tree tree({Node::kFraction, number, -1, 0, "a", "b"});
    // Child 0 of the node is the box of the upper part, and its child 0 is the character that Tree
    // put there. The static_cast relies on both being filled, which the text "a" ensures.
    auto* leaf = static_cast<CMlTemplate*>(tree.node->GetChild(0))->GetChild(0);
    // The size is left at its start value of -1, so any other value after the call was put there
    // by the call.
    leaf->EditAttribute().m_bSet = true;
    // Passed as a variable because the callee can change it; the check below wants it back at its
    // old value.
    int level = 1;
    // Offers two script sizes, 8 pt and 6 pt. Starting from level 1, the small fractions are
    // expected to take the first of them.
    tree.node->SetMathMLScriptFontSize(level, 8.0, "pt", 6.0, "pt");
    // A level left raised would carry over to the nodes that are handled next with the same
    // variable and make them too small.
    EXPECT_EQ(level, 1);
    // For template 6 the -1 shows that no size was written, not that one was chosen.
    EXPECT_EQ(leaf->Attribute().m_dSize, number == 6 ? -1 : 8.0) << number;
  }
}

// The upper part is a and the lower part is b throughout; what changes is which of them comes
// first in the text. A reader that assumed the wrong order would turn the stack upside down.
TEST(FractionNode, StackWithoutBarOrderFollowsTheVersion) {
  Tree tree({Node::kFraction, 52, -1, 0, "a", "b"});
  // On platform 0 the upper part comes first even at 977, so the version counts on platform 1
  // alone.
  EXPECT_EQ(tree.Kvf(0, 977), "\\T(52){\\B{\\C(a)}\\B{\\C(b)}}");
  // From the version on which the reader takes the lower part first, the
  // writer puts it first too.
  EXPECT_EQ(tree.Kvf(1, 510), "\\T[,,,,,,,,,1](52){\\B{\\C[,,,,,,,,,1](b)}\\B{\\C[,,,,,,,,,1](a)}}");
  // One version below the limit, the same tree puts a first again: 510 gives b, a and 509 gives a,
  // b.
  EXPECT_EQ(tree.Kvf(1, 509), "\\T[,,,,,,,,,1](52){\\B{\\C[,,,,,,,,,1](a)}\\B{\\C[,,,,,,,,,1](b)}}");
  // The rule is also a static function, checked on both sides of the limit and on the other
  // platform. The three texts above must agree with these three answers.
  EXPECT_TRUE(CMlFraction::BuildRelationLowerFirst(1, 510));
  EXPECT_FALSE(CMlFraction::BuildRelationLowerFirst(1, 509));
  EXPECT_FALSE(CMlFraction::BuildRelationLowerFirst(0, 977));
}

TEST(FenceNode, EntityModesAndOwnAttributes) {
  // Used for both halves of the test: first the entity names, then the attribute of one fence.
  Tree floor({Node::kFence, 0, 11, 12, "x", ""});
  // Modes 1 and 2 agree for these signs. The table row "0 11 12" shows the same node in mode 0,
  // with &#x230a; and &#x230b; instead.
  for (int mode : {1, 2})
    EXPECT_EQ(floor.MathML(MathParams(mode)),
              "<mrow><mo fence=\"true\">&lfloor;</mo><mi>x</mi><mo fence=\"true\">&rfloor;</mo></mrow>");
  // A left fence with a style of its own writes it; the right one takes the
  // node's.
  CMlAttribute red;
  // Marks the values below as given; a default attribute counts as unset.
  red.m_bSet = true;
  red.m_iColorIndex = 2;
  red.m_iFace = 1;
  // The cast is sound because MakeNode builds a CMlFence for Node::kFence. It is needed because
  // Tree holds the node as a plain CMlTemplate.
  static_cast<CMlFence*>(floor.node)->SetLeftAttribute(red);
  // Face 1 lands in the eighth place of the list and colour index 2 in the ninth. The right fence
  // has no list since the node has no attribute set; the 12 pt style belongs to the box around it
  // and is not repeated here.
  EXPECT_EQ(floor.Kvf(), "\\T(0,3){\\B{\\C(x)}\\V[,,,,,,,1,2,](11)\\V(12)}");
}

// The two brackets are pulled together with \! here, where the table rows for the same fences have
// \kern-0.15em.
TEST(FenceNode, DoubleBracketsInMediaWiki) {
  Tree both({Node::kFence, 0, 33, 34, "x", ""});
  EXPECT_EQ(both.node->GenerateLatex(both.context, LatexParams(2, 0x3)), "\\left[\\!\\left[{x}\\right]\\!\\right]");
  Tree left({Node::kFence, 1, 33, -1, "x", ""});
  // Two \left need two \right, so the missing side is closed with a pair of invisible delimiters.
  // With one of them gone, TeX would stop at the unbalanced group.
  EXPECT_EQ(left.node->GenerateLatex(left.context, LatexParams(2, 0x3)), "\\left[\\!\\left[{x}\\right.\\right.");
}

// The bar keeps its separator attribute in each mode and only the spelling of the sign changes:
// &#x7c; in the table row becomes &VerticalLine; here.
TEST(MidNode, SeparatorByEntityMode) {
  Tree line({Node::kMid, 5, 22, 0, "a", "b"});
  EXPECT_EQ(line.MathML(MathParams(2)),
            "<mrow><mi>a</mi><mo separator=\"true\">&VerticalLine;</mo><mi>b</mi></mrow>");
  Tree doubleLine({Node::kMid, 5, 24, 0, "a", "b"});
  // Mode 2 names the double line too, which the table row "5 24" has as &#x2016;.
  EXPECT_EQ(doubleLine.MathML(MathParams(2)),
            "<mrow><mi>a</mi><mo separator=\"true\">&Vert;</mo><mi>b</mi></mrow>");
}

// Covers what the root table leaves at its defaults: content markup, the two speech options and an
// index that clashes with LaTeX syntax.
TEST(RootNode, ContentMarkupAndSpokenOptions) {
  Tree square({Node::kRoot, 11, 0, 0, "x", ""});
  // A square root has no degree element, because 2 is what MathML assumes when it is absent.
  EXPECT_EQ(square.MathML(MathParams(0, true)), "<apply><root/><ci>x</ci></apply>");
  Tree rtl({Node::kRoot, 62, 0, 0, "x", "n"});
  // The degree comes before the radicand, the reverse of mroot, where the index is second. The
  // right-to-left direction leaves no trace, since content markup describes the meaning and not
  // the look.
  EXPECT_EQ(rtl.MathML(MathParams(0, true)), "<apply><root/><degree><ci>n</ci></degree><ci>x</ci></apply>");
  // The dash joins the words inside a phrase; the blanks around it stay.
  EXPECT_EQ(square.node->GenerateMathSpeech(square.context, SpeechParams(1, 1)), "squareroot x end-squareroot");
  // Without the full end clauses a comma closes the root. The speech reader takes a comma as a
  // closing mark in the same way, as in "squareroot b squared minus 4 a c, over 2 a".
  EXPECT_EQ(square.node->GenerateMathSpeech(square.context, SpeechParams(0)), "squareroot x,");
  Tree index({Node::kRoot, 12, 0, 0, "x", "n"});
  // "root-index" and "end-root" are phrases and get the dash. The "root" before x is a single
  // word, so its blanks stay.
  EXPECT_EQ(index.node->GenerateMathSpeech(index.context, SpeechParams(1, 1)), "root-index n root x end-root");
  // An index with a "]" cannot end the optional argument.
  Tree bracket({Node::kRoot, 12, 0, 0, "x", "]"});
  // Without the inner braces the text would be \sqrt[]]{x}: the first bracket would end the
  // argument, and the second would be taken as the radicand.
  EXPECT_EQ(bracket.node->GenerateLatex(bracket.context, LatexParams(0, 0)), "\\sqrt[{]}]{x}");
}

// ---------------------------------------------------------------- readers

namespace {

// A fixture's information and settings around other content, with the
// creator given.
std::string Document(const std::string& content, const std::string& creator = "Dezodavov Rire Edition Mac v9.77") {
  // A real document supplies everything that a reader wants to find before the content, so a test
  // row needs to state nothing but the structure itself.
  std::string text = eqtest::ReadEquationFixture({.file = "template-06-vertical-fraction.kvf"});
  // Drops the fixture's own content from its keyword on and closes the two braces that are opened
  // here. The given content becomes the inside of one box.
  text = text.substr(0, text.find("\\CONTENT")) + "\\CONTENT{\\B{" + content + "}}";
  // Nine is the length of the keyword with its backslash and parenthesis, so open is the first
  // character of the creator. The creator has to stand before the content, as the text behind that
  // point has just been replaced.
  const std::size_t open = text.find("\\CREATOR(") + 9;
  // Replaces everything up to the next closing parenthesis, whatever its length. The creator
  // carries the platform and version that decide the order of the boxes in template 52.
  return text.replace(open, text.find(')', open) - open, creator);
}

// The structure nodes of a tree with their numbers, and the letters.
std::string Describe(const CMlBase& node) {
  // Characters end the recursion and appear as bare text, without braces.
  if (auto* c = dynamic_cast<const CMlCharacter*>(&node)) return c->m_strText;
  // Stays empty for a container that is none of the four structures, so a box shows as braces
  // alone. In frac6/25{{{a}} {{b}}} the outer braces belong to the fraction, and each part is a
  // container inside another one.
  std::string name;
  if (auto* f = dynamic_cast<const CMlFraction*>(&node))
    name = "frac" + std::to_string(f->GetTemplateNumber()) + "/" + std::to_string(f->GetBarVariable());
  else if (auto* f = dynamic_cast<const CMlFence*>(&node))
    name = "fence" + std::to_string(f->GetTemplateNumber()) + "/" + std::to_string(f->GetLeftVariable()) + "/" +
           std::to_string(f->GetRightVariable());
  else if (auto* m = dynamic_cast<const CMlMid*>(&node))
    name = "mid" + std::to_string(m->GetBarVariable());
  else if (auto* r = dynamic_cast<const CMlRoot*>(&node))
    name = "root" + std::to_string(r->GetTemplateNumber());
  auto* container = dynamic_cast<const CMlTemplate*>(&node);
  // Neither a character nor a container: the mark makes an unexpected node visible in the
  // comparison instead of dropping it.
  if (!container) return "?";
  std::string out = name + "{";
  // Puts a blank between children by looking at the end of the text so far: right after the
  // opening brace there is none. A container without children comes out as {}, as the second box
  // in root11{{{x}} {}}.
  for (const auto& child : container->m_vChildren) out += (out.back() == '{' ? "" : " ") + Describe(*child);
  return out + "}";
}

// One piece of KVF read under two policies. Two expected strings are needed because the readers
// differ in what they keep and in what they refuse.
struct ReadCase {
  // Goes into the box that Document builds, so it holds the template alone.
  const char* content;
  const char* mathml;  // the tree the MathML reader builds, or "failed: " and
                       // the error's detail
  const char* text;    // the same for the LaTeX reader
};

// Turns success and failure into the same kind of string, so one comparison covers both. The
// detail names the function that gave up, which tells a refused fraction from a fault in the
// content inside it.
std::string ReadTree(const std::string& content, const KvfReaderPolicy& policy,
                     const std::string& creator = "Dezodavov Rire Edition Mac v9.77") {
  const KvfRead read(Document(content, creator), policy);
  // The node is touched only after a successful read; a failed one is reported through its error
  // instead.
  return read.ok ? Describe(*read.First()) : "failed: " + read.Error().m_strDetail;
}

// The strings show the parts in child order, not in file order: \T(6) holds b and then a, and both
// readers give a first. A bar shows as 0 or -1 where a reader takes none from the file, as for
// template 8, and template 60 stays 60 for MathML but becomes 54 for the other formats.
const ReadCase kReadCases[] = {
    // Fractions: the bar of a stacked fraction from its item (MathML reader
    // only; the others take only a bar that is no fraction line).
    {"\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(25,1)}", "frac6/25{{{a}} {{b}}}", "frac6/25{{{a}} {{b}}}"},
    {"\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}", "frac6/23{{{a}} {{b}}}", "frac6/-1{{{a}} {{b}}}"},
    {"\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V()}", "frac6/0{{{a}} {{b}}}", "frac6/-1{{{a}} {{b}}}"},
    {"\\T(6){\\B{\\C(b)}\\B{\\C(a)}}", "failed: CMlKvf::ReadFraction", "frac6/-1{{{a}} {{b}}}"},
    {"\\T(8){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}", "frac8/0{{{a}} {{b}}}", "frac8/-1{{{a}} {{b}}}"},
    {"\\T(14){\\B{\\C(n)}\\B{\\C(q)}\\V(32)}", "frac14/0{{{q}} {{n}}}", "frac14/-1{{{q}} {{n}}}"},
    {"\\T(13){\\B{\\C(n)}}", "failed: CMlKvf::ReadFraction", "failed: CMlKvfLtx::ReadFraction"},
    {"\\T(60){\\B{\\C(n)}\\V(55)}", "frac60/0{{{n}}}", "frac54/-1{{{n}}}"},
    {"\\T(52){\\B{\\C(b)}\\B{\\C(a)}}", "frac52/0{{{a}} {{b}}}", "frac52/-1{{{a}} {{b}}}"},
    // A failing denominator stops the reader before the numerator.
    {"\\T(8){\\B{\\C(a)}\\B{\\T()}\\V(21)}", "failed: CMlKvf::ReadContent", "failed: CMlKvfLtx::ReadContent"},
    // Fences: the variable from whatever item stands at the fence's place.
    {"\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}", "fence0/3/4{{{x}}}", "fence0/3/4{{{x}}}"},
    // A template number that is no number reads as 0.
    {"\\T(x){\\B{\\C(x)}\\V(3)\\V(4)}", "fence0/3/4{{{x}}}", "fence0/3/4{{{x}}}"},
    {"\\T(1,3){\\B{\\C(x)}\\V(3,7)}", "fence1/3/-1{{{x}}}", "fence1/3/-1{{{x}}}"},
    {"\\T(2,3){\\B{\\C(x)}\\S(4)}", "fence2/-1/4{{{x}}}", "fence2/-1/4{{{x}}}"},
    {"\\T(0,3){\\B{\\C(x)}\\V(3)}", "failed: CMlKvf::ReadFence", "failed: CMlKvfLtx::ReadFence"},
    {"\\T(1,3){\\B{\\C(x)}\\V()}", "failed: CMlKvf::ReadFence", "failed: CMlKvfLtx::ReadFence"},
    {"\\T(0,3){\\B{\\C(x)}&\\V(3)\\V(4)}", "failed: CMlKvf::ReadFence", "failed: CMlKvfLtx::ReadFence"},
    // Middle bars: the bar must be a "\V" item.
    {"\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}", "mid22{{{a}} {{b}}}", "mid22{{{a}} {{b}}}"},
    {"\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\S(22)}", "failed: CMlKvf::ReadMid", "failed: CMlKvfLtx::ReadMid"},
    {"\\T(5){\\B{\\C(a)}\\B{\\C(b)}}", "failed: CMlKvf::ReadMid", "failed: CMlKvfLtx::ReadMid"},
    // Roots: right-to-left kinds stay, for MathML and the text formats alike.
    {"\\T(12,0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}", "root12{{{x}} {{3}}}", "root12{{{x}} {{3}}}"},
    {"\\T(11,0){\\B{\\C(x)}\\B{\\C(3)}}", "root11{{{x}} {}}", "root11{{{x}} {}}"},
    {"\\T(12,0){\\B{\\C(x)}}", "failed: CMlKvf::ReadRoot", "failed: CMlKvfLtx::ReadRoot"},
    {"\\T(62,0){\\B{\\C(y)}\\B{\\C(3)}\\V(62)}", "root62{{{y}} {{3}}}", "root62{{{y}} {{3}}}"},
};

}  // namespace

// Prints the KVF of the row on a mismatch, since the rows have no names.
TEST(StructureReaders, BuildTheNodes) {
  for (const ReadCase& c : kReadCases) {
    EXPECT_EQ(ReadTree(c.content, kKvfMathMLPolicy), c.mathml) << c.content;
    // The same content goes through a second, separate read, so nothing that the first policy did
    // can influence this one.
    EXPECT_EQ(ReadTree(c.content, kKvfLatexPolicy), c.text) << c.content;
  }
}

// Ties the writer's rule for template 52 to the reader's. Each could pass its own test with the
// order reversed; only the round trip shows that they agree.
TEST(StructureReaders, StackWithoutBarAndTheFractionWriterAgree) {
  // Older Mac text and Windows text hold the upper part first.
  EXPECT_EQ(ReadTree("\\T(52){\\B{\\C(a)}\\B{\\C(b)}}", kKvfMathMLPolicy, "Dezodavov Rire Edition Mac v5.09"),
            "frac52/0{{{a}} {{b}}}");
  // Here the creator names Windows, and the upper part comes first even at 9.77, as the writer
  // does for platform 0.
  EXPECT_EQ(ReadTree("\\T(52){\\B{\\C(a)}\\B{\\C(b)}}", kKvfMathMLPolicy, "Product Win 9.77"), "frac52/0{{{a}} {{b}}}");
  // What the fraction writes for a version, the reader of that version reads
  // back the same way round.
  for (int version : {509, 510, 553, 554, 977}) {
    // The limit lies between 509 and 510, so the list has versions on both sides of it. The same
    // stack is built for each.
    Tree tree({Node::kFraction, 52, -1, 0, "a", "b"});
    // Platform 1 goes with the "Mac" in the creator below; the pair must match, or writer and
    // reader would follow different rules.
    const std::string kvf = tree.Kvf(1, static_cast<int16_t>(version));
    // Splits the number digit by digit to keep an inner zero: 509 becomes 5, 0 and 9 and so
    // "5.09". Joining 509 % 100 as one number would give "5.9".
    const std::string creator = "Dezodavov Rire Edition Mac v" + std::to_string(version / 100) + "." +
                                std::to_string(version % 100 / 10) + std::to_string(version % 10);
    // The expected tree is the same for every version although the text in between is not, so the
    // message prints the text too.
    EXPECT_EQ(ReadTree(kvf, kKvfMathMLPolicy, creator), "frac52/0{{{a}} {{b}}}") << version << " " << kvf;
  }
}

// A structure takes its attribute from two places: the style from the item that ends its body, the
// nudges from the list on the template itself.
TEST(StructureReaders, AttributeFromTheLastItemAndNudgesFromTheTemplate) {
  // The template's list holds 0 and 40, and the closing item has 2 in its eighth place, the one
  // for the face.
  const KvfRead read(Document("\\T[0,40](12,0){\\B{\\C(x)}\\B{\\C(3)}\\V[,,,,,,,2,,](0)}"), kKvfLatexPolicy);
  // Stops here on failure, because the next line dereferences the first node.
  ASSERT_TRUE(read.ok);
  const CMlBase& root = *read.First();
  EXPECT_TRUE(root.Attribute().m_bSet);
  EXPECT_EQ(root.Attribute().m_iFace, 2);
  // The 40 comes from the template although the closing item carries a list of its own, so the two
  // sources are merged.
  EXPECT_EQ(root.Attribute().m_iNudgeY, 40);
  // A body that ends with a box leaves the attribute unset.
  const KvfRead boxed(Document("\\T(11,0){\\B{\\C(x)}}"));
  ASSERT_TRUE(boxed.ok);
  // With no item after the box there is nothing to take a style from, which must show as unset and
  // not as a default style.
  EXPECT_FALSE(boxed.First()->Attribute().m_bSet);
}

// ---------------------------------------------------------------- fixtures

namespace {

// Shared by both fixture tests. A file added here whose template MathML can only imitate also
// needs its sentence in the lookAlikes map, under exactly the same name.
const char* const kFixtures[] = {
    "template-00-left-right-fence.kvf",
    "template-01-left-fence.kvf",
    "template-02-right-fence.kvf",
    "template-05-middle-fence.kvf",
    "template-06-vertical-fraction.kvf",
    "template-07-script-sized-vertical-fraction.kvf",
    "template-08-diagonal-fraction.kvf",
    "template-09-script-sized-diagonal-fraction.kvf",
    "template-10-slash-fraction.kvf",
    "template-11-square-root.kvf",
    "template-12-root-of.kvf",
    "template-13-vertical-division.kvf",
    "template-14-vertical-division-quotient.kvf",
    "template-52-box-over-box-build-relation.kvf",
    "template-54-reverse-division.kvf",
    "template-55-reverse-division-quotient.kvf",
    "template-60-left-angle-division.kvf",
    "template-61-reverse-square-root.kvf",
    "template-62-reverse-root-of.kvf",
};

// The preamble must cover every command that the writers can use below, for instance \tfrac from
// amsmath and \diagup from amssymb.
const char kPackages[] =
    "\\usepackage{amsmath}\n\\usepackage{amssymb}"
    "\n\\usepackage{color}\n\\usepackage{textcomp}\n";

}  // namespace

// Checks real files instead of hand-built nodes. The MathML text itself is not compared; what
// counts is that it is valid and which warnings it raises.
TEST(StructureFixtures, MathMLIsValid) {
  // The fractions and divisions MathML has no form of are written as
  // look-alikes, named.
  const std::string reverse =
      "For better output : MathML has no reverse division: written as a parenthesis on a bottom line\n";
  // Lists the files that must warn. A file absent from the map must give no warning at all, so a
  // new one fails the test just as a lost one does.
  const std::map<std::string, std::string> lookAlikes = {
      {"template-54-reverse-division.kvf", reverse},
      {"template-55-reverse-division-quotient.kvf", reverse},
      {"template-60-left-angle-division.kvf",
       "For better output : MathML has no angle division: written as a slash on a bottom line\n"},
      {"template-08-diagonal-fraction.kvf",
       "For better output : MathML has no diagonal fraction: written as the slash fraction mfrac bevelled\n"},
      {"template-09-script-sized-diagonal-fraction.kvf",
       "For better output : MathML has no script-sized diagonal fraction: written as the slash fraction mfrac "
       "bevelled\n"},
      {"template-14-vertical-division-quotient.kvf",
       "For better output : MathML has no long division with a quotient: written as a table of the quotient over "
       "menclose longdiv\n"},
  };
  for (const char* file : kFixtures) {
    KvfRead read(eqtest::ReadEquationFixture({.file = file}));
    // Ends the whole test and not just this round, because the root of a failed read must not be
    // used.
    ASSERT_TRUE(read.ok) << file << " " << read.Error().m_strDetail;
    // The returned text is dropped. The call runs the validity check and leaves its warnings in
    // the context, so it has to come before they are read.
    NodeMathML(read.context, *read.reader.Root(), MathParams(), XmllintAcceptsMathML2);
    const auto lookAlike = lookAlikes.find(file);
    EXPECT_EQ(read.Warnings(), lookAlike == lookAlikes.end() ? "" : lookAlike->second) << file;
  }
}

// Every fixture in the AMS and the MediaWiki forms (the LaTeX reader takes
// the angle division as a reverse division), and every row of the node
// tables, typeset in one document.
TEST(StructureFixtures, LatexTypesets) {
  // Returns from the test at once, so nothing below runs without the program.
  if (PdflatexPath().empty()) GTEST_SKIP() << "pdflatex is not installed (scripts/install-deps installs it)";
  // Gathers all formulas so that pdflatex is started a single time for the whole set.
  std::string body;
  for (const char* file : kFixtures) {
    for (int mode : {1, 2}) {
      // Reads the file again for each mode, because writing LaTeX can store a size in the nodes,
      // which would then show in the second form.
      KvfRead read(eqtest::ReadEquationFixture({.file = file}), kKvfLatexPolicy);
      ASSERT_TRUE(read.ok) << file;
      const std::string latex =
          read.reader.Root()->GenerateLatex(read.context, LatexParams(mode, mode == 1 ? 0x403 : 0x3));
      // The angle division gets through without error 12 because this policy reads template 60 as
      // 54, which has a LaTeX form.
      EXPECT_EQ(read.Error().m_iCode, 0) << file;
      // The line break ends the TeX comment; without it the formula would be part of the comment.
      // The file name makes a formula easy to find when the body is printed.
      body += "% " + std::string(file) + "\n\\[" + latex + "\\]\n";
    }
  }
  // The tables are arrays of different lengths and thus of different types; a span gives them one
  // type to loop over.
  for (std::span<const StructureCase> table :
       {std::span<const StructureCase>(kFenceCases), std::span<const StructureCase>(kMidCases),
        std::span<const StructureCase>(kRootCases), std::span<const StructureCase>(kFractionCases)}) {
    for (const StructureCase& c : table) {
      Tree tree(c.node);
      // A row without a LaTeX form leaves an empty display, which TeX accepts. Texts such as "%The
      // Equation was not converted:mid" end in a line break, so they hide neither the part after
      // them nor the closing bracket.
      body += "% " + std::string(c.name) + "\n\\[" + tree.node->GenerateLatex(tree.context, NodeOutputOptions().latex) +
              "\\]\n";
    }
  }
  std::string log;
  const bool typeset = PdflatexCompiles("structures", kPackages, body, log);
  // TeX starts an error line with an exclamation mark, so this finds the first error, the one that
  // matters most since later ones often follow from it.
  const std::size_t error = log.find("\n!");
  // Prints the whole document and up to 2000 characters of the log from the first error on. If no
  // such line exists the log is shown from its start, as substr would throw for npos.
  EXPECT_TRUE(typeset) << body << "\n" << log.substr(error == std::string::npos ? 0 : error, 2000);
}

