// The decorated contents in every output format: accents, wide accents,
// strike-throughs and framed boxes, one table each, every row a node over
// a small content and its outputs; then their KVF readers and the fixture
// documents that hold them. Every MathML output is checked against the
// bundled DTD and every LaTeX output is typeset with pdflatex.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include "LatexCheck.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/elements/MlAccent.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlSymbol.h"
#include "MathMLConvert/elements/MlTempBox.h"
#include "MathMLConvert/elements/MlThrough.h"
#include "MathMLConvert/elements/MlWide.h"
#include "MathMLConvert/kvf/KvfReader.h"
#include "XmlCheck.h"
#include "tests/MathMLConvert/KvfRead.h"
#include "tests/MathMLConvert/NodeOutputs.h"

namespace {

// Builds small decoration nodes, writes them in every output format and compares the texts and
// warnings with fixed expectations, then runs the reverse path from KVF text to nodes. A table row
// goes through MakeNode into a Tree, which adds the content and a conversion context, and
// ExpectOutputs compares the whole set of outputs. Separate tests change one setting at a time,
// such as entity mode, LaTeX mode or speech flags. The reader tests wrap a KVF fragment with
// Document, read it, and flatten the resulting tree to a short string. The typesetting test reuses
// the same tables through kTables and adds the fixture files. Warnings collect in the context, so
// a test that compares them starts each case with a new one.
enum class Node { kAccent, kWide, kThrough, kFrame };

// A node by its numbers: accent (position, kind), wide (symbol id),
// through (variable, accent kind), frame (frame kind).
struct NodeData {
  // Picks the class MakeNode builds, and with it what the next two numbers mean.
  Node type;
  // For accents the rows use 0 for left, 1 for right, 2 for above, 3 for below and 4 for through,
  // so {kAccent, 2, 12} is a hat above. For strikes it is the variable of the negate template, or
  // -1 when the row describes a through accent.
  int first;
  // Unused for wide accents and frames, whose rows put 0 here. In a strike row it is -1 when the
  // negate template is meant, so {kThrough, 21, -1} writes \T(56) with \V(21), while {kThrough,
  // -1, 0} writes \A(4,0).
  int second;
  // Borrowed, not owned: the rows point at string literals, which live as long as the program.
  const char* content;  // a character run in the content box
};

// Hands ownership of the new node to the caller as its common base class. A new enumerator needs a
// case here as well, because Tree adds the result to its root and uses it without a null check.
std::unique_ptr<CMlDecoration> MakeNode(const NodeData& d) {
  switch (d.type) {
    // The -1 makes the node write the plain accent form, as in \A(2,12){\C(x)}.
    // TemplatesAndPlatforms passes 49 in the same place and gets \T(49){\B{\C(x)}\A(2,12)}
    // instead.
    case Node::kAccent: return std::make_unique<CMlAccent>(d.first, d.second, -1);
    // Only the symbol id matters here; the row's second number is dropped.
    case Node::kWide: return std::make_unique<CMlWide>(d.first);
    // Both numbers go through unchanged, and the one that is not -1 decides whether the node is
    // written as a through accent or as the negate template.
    case Node::kThrough: return std::make_unique<CMlThrough>(d.first, d.second);
    case Node::kFrame: return std::make_unique<CMlTempBox>(d.first);
  }
  // Reached only with a value outside the enumerators, since each of the four cases returns.
  return nullptr;
}

// One table row. It is an aggregate filled by nested braces, so the order of the fields here is
// the order of the values in the tables, and moving a field means rewriting the rows.
struct Case {
  // Identifies the row in the comparison and is also written behind a % in the typeset document.
  // It has to stay on one line, or its second line would be typeset as text.
  const char* name;
  // Holds plain numbers instead of a built node, so the same row can be built again in the
  // typesetting test.
  NodeData node;
  // The strings follow the order MathML, LaTeX, AsciiMath, WolframAlpha, spoken text, KVF, and
  // last the warnings. The warnings are one string with a newline after each, in the order the
  // formats are written, and empty when nothing had to be replaced.
  NodeOutputs expected;  // MathML with numeric entities and warning comments
};

// Builds the MathML settings shared by the tables and the single tests. The tests use entity mode
// 0 for numeric references, 2 for names such as &Hat;, and 1 to show that &#x20db; stays numeric
// there.
st_export_param MathParams(int entityMode = 0) {
  // The empty braces set the remaining fields to zero, so a test depends only on the two fields
  // assigned below.
  st_export_param p{};
  // The field is narrower than int, hence the explicit cast; the modes passed in are 0, 1 and 2,
  // so no value is lost.
  p.nEntityMode = static_cast<int16_t>(entityMode);
  // With this on, an accent kind without a sign leaves a comment in front of the element, as in
  // the row "upper 0". Messages that begin with "For better output" are expected in the warnings
  // string and not in the MathML text.
  p.nWarningComment = 1;
  return p;
}

// The second argument is the packages value, 0x403 = 0x400 + 2 + 1; the Modes test shows that 1
// alone is enough for \dddot in mode 0. Rows written with these settings carry a % comment where
// LaTeX falls back to the bare content, while the Modes rows, which leave out the third argument,
// do not.
st_export_param_ltx AmsParams() { return LatexParams(1, 0x403, 1); }

// The node with its content, unstyled, in a conversion of its own.
struct Tree {
  // Collects the warnings of this one tree. Sharing it between cases would mix the messages of one
  // row into the expected string of the next.
  CMlContext context;
  // Owns the decoration once AddChild has taken the unique_ptr. It must be declared before node,
  // because members are initialized in declaration order and node's initializer calls into root.
  CMlTemplate root;
  // Points into root and owns nothing, so it is valid only as long as root lives and keeps the
  // child.
  CMlDecoration* node;
  // AddChild returns a plain pointer to the node it has just taken over, which saves looking the
  // child up again and casting it.
  explicit Tree(const NodeData& data) : node(root.AddChild(MakeNode(data))) {
    // The decoration brings its content box with it, so the run can be added at once. The whole
    // string becomes one character node: "xy" is written as \C(xy) in KVF, but MathML splits it
    // into two mi elements inside an mrow.
    node->m_pBox->AddChild(std::make_unique<CMlCharacter>(data.content, false, 0));
    // Set before any output is asked for. The largest symbol id used with a Tree is 525, the wide
    // triangle, so the ids of these tests lie below 740.
    context.m_iMaxSymbolId = 740;
  }

  // The default argument is a temporary that lives until the call has finished, so binding it to a
  // reference is fine as long as the reference is not kept. The method is not const because it
  // passes on the context, which receives warnings.
  std::string MathML(const st_export_param& params = MathParams()) { return NodeMathML(context, *node, params); }
};

// Compares one row in all formats at once. The outputs are generated together from one tree and
// one context, which is why the expected warnings hold the messages of the different formats one
// after another.
void ExpectOutputs(const Case& c) {
  // Built per row, so neither attributes nor warnings are carried over from the row before.
  Tree tree(c.node);
  // Only the MathML settings are named in the braces, and the other formats keep the defaults of
  // that options type. The row's name goes along to tell which case the comparison belongs to.
  ExpectNodeOutputs(AllNodeOutputs(tree.context, *tree.node, {.mathml = MathParams()}), c.expected, c.name);
}

// ---------------------------------------------------------------- tables

// Every accent kind over a letter (upper position), the side marks, the lower
// position, and accents on runs of two letters.
const Case kAccentCases[] = {
    {"upper 0", {Node::kAccent, 2, 0, "x"},
     {"<!--The Accent is not supported. Converted to '?' : 0--><mover><mi>x</mi><mo accent=\"true\">&#x003F;</mo></mover>",
      "{x}%For better output:LaTeX has no special upper accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(2,0){\\C(x)}",
      "The Accent is not supported. Converted to '?' : 0\nFor better output : LaTeX has no special upper accent: written as its content\nFor better output : AsciiMath has no other upper accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 1", {Node::kAccent, 2, 1, "x"},
     {"<!--The Accent is not supported. Converted to '?' : 1--><mover><mi>x</mi><mo accent=\"true\">&#x003F;</mo></mover>",
      "{x}%For better output:LaTeX has no special upper accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(2,1){\\C(x)}",
      "The Accent is not supported. Converted to '?' : 1\nFor better output : LaTeX has no special upper accent: written as its content\nFor better output : AsciiMath has no other upper accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 2", {Node::kAccent, 2, 2, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#xaf;</mo></mover>",
      "\\bar{x}", "bar( \"x\" )", " x ", "x over bar",
      "\\A(2,2){\\C(x)}",
      "For better output : WolframAlpha has no special upper accent: written as its content\n"}},
    {"upper 3", {Node::kAccent, 2, 3, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2192;</mo></mover>",
      "\\vec{x}", "vec( \"x\" )", "OverScript[x ,\\[RightArrow]]", "x vector",
      "\\A(2,3){\\C(x)}",
      ""}},
    {"upper 4", {Node::kAccent, 2, 4, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2dc;</mo></mover>",
      "\\tilde{x}", "tilde( \"x\" )", "OverScript[x ,\\[Tilde]]", "x over tilde",
      "\\A(2,4){\\C(x)}",
      ""}},
    {"upper 5", {Node::kAccent, 2, 5, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2032;</mo></mover>",
      "{x}%For better output:LaTeX has no special upper accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(2,5){\\C(x)}",
      "For better output : LaTeX has no special upper accent: written as its content\nFor better output : AsciiMath has no other upper accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 6", {Node::kAccent, 2, 6, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2033;</mo></mover>",
      "{x}%For better output:LaTeX has no special upper accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(2,6){\\C(x)}",
      "For better output : LaTeX has no special upper accent: written as its content\nFor better output : AsciiMath has no other upper accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 7", {Node::kAccent, 2, 7, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2034;</mo></mover>",
      "{x}%For better output:LaTeX has no special upper accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(2,7){\\C(x)}",
      "For better output : LaTeX has no special upper accent: written as its content\nFor better output : AsciiMath has no other upper accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 8", {Node::kAccent, 2, 8, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2d9;</mo></mover>",
      "\\dot{x}", "dot( \"x\" )", "OverScript[x ,\\[Bullet]]", "x over dot",
      "\\A(2,8){\\C(x)}",
      ""}},
    {"upper 9", {Node::kAccent, 2, 9, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#xa8;</mo></mover>",
      "\\ddot{x}", "ddot( \"x\" )", " x ", "x over double dot",
      "\\A(2,9){\\C(x)}",
      "For better output : WolframAlpha has no special upper accent: written as its content\n"}},
    {"upper 10", {Node::kAccent, 2, 10, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x20db;</mo></mover>",
      "\\dddot{x}", "dddot( \"x\" )", " x ", "x over triple dot",
      "\\A(2,10){\\C(x)}",
      "For better output : WolframAlpha has no special upper accent: written as its content\n"}},
    {"upper 11", {Node::kAccent, 2, 11, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2c7;</mo></mover>",
      "\\check{x}", "overset(\xcb\x87)( \"x\" )", " x ", "x",
      "\\A(2,11){\\C(x)}",
      "For better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no check: written as its content\n"}},
    {"upper 12", {Node::kAccent, 2, 12, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x302;</mo></mover>",
      "\\hat{x}", "hat( \"x\" )", "OverScript[x ,\\[Wedge]]", "x over hat",
      "\\A(2,12){\\C(x)}",
      ""}},
    {"upper 13", {Node::kAccent, 2, 13, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2d8;</mo></mover>",
      "\\breve{x}", "overset(\xcb\x98)( \"x\" )", " x ", "x",
      "\\A(2,13){\\C(x)}",
      "For better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no brave: written as its content\n"}},
    {"upper 14", {Node::kAccent, 2, 14, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#xb4;</mo></mover>",
      "\\acute{x}", "overset(\xc2\xb4)( \"x\" )", "OverScript[x ,\"'\"]", "x",
      "\\A(2,14){\\C(x)}",
      "For better output : spoken text has no acute: written as its content\n"}},
    {"upper 15", {Node::kAccent, 2, 15, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x60;</mo></mover>",
      "\\grave{x}", "overset(\xcb\x8b)( \"x\" )", " x ", "x",
      "\\A(2,15){\\C(x)}",
      "For better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 16", {Node::kAccent, 2, 16, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2035;</mo></mover>",
      "\\grave{x}", " \"x\" ", " x ", "x",
      "\\A(2,16){\\C(x)}",
      "For better output : AsciiMath has no back prime accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no grave: written as its content\n"}},
    {"upper 17", {Node::kAccent, 2, 17, "x"},
     {"<!--The Accent is not supported. Converted to '?' : 17--><mover><mi>x</mi><mo accent=\"true\">&#x003F;</mo></mover>",
      "{x}%For better output:LaTeX has no special upper accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(2,17){\\C(x)}",
      "The Accent is not supported. Converted to '?' : 17\nFor better output : LaTeX has no special upper accent: written as its content\nFor better output : AsciiMath has no other upper accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 18", {Node::kAccent, 2, 18, "x"},
     {"<!--The Accent is not supported. Converted to '?' : 18--><mover><mi>x</mi><mo accent=\"true\">&#x003F;</mo></mover>",
      "{x}%For better output:LaTeX has no special upper accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(2,18){\\C(x)}",
      "The Accent is not supported. Converted to '?' : 18\nFor better output : LaTeX has no special upper accent: written as its content\nFor better output : AsciiMath has no other upper accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 19", {Node::kAccent, 2, 19, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2dd;</mo></mover>",
      "\\mathaccent\"707D{x}", "overset(\xcb\x9d)( \"x\" )", "OverScript[x ,\"\\\"\"]", "x",
      "\\A(2,19){\\C(x)}",
      "For better output : spoken text has no upper hacute accent: written as its content\n"}},
    {"upper 20", {Node::kAccent, 2, 20, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#xb0;</mo></mover>",
      "\\mathring{x}", "overset(\xcb\x9a)( \"x\" )", "OverScript[x ,degree]", "x over degree",
      "\\A(2,20){\\C(x)}",
      ""}},
    {"upper 21", {Node::kAccent, 2, 21, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#xb0;</mo></mover>",
      "{x}%For better output:LaTeX has no special upper accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(2,21){\\C(x)}",
      "For better output : LaTeX has no special upper accent: written as its content\nFor better output : AsciiMath has no other upper accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 22", {Node::kAccent, 2, 22, "x"},
     {"<!--The Accent is not supported. Converted to '?' : 22--><mover><mi>x</mi><mo accent=\"true\">&#x003F;</mo></mover>",
      "{x}%For better output:LaTeX has no special upper accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(2,22){\\C(x)}",
      "The Accent is not supported. Converted to '?' : 22\nFor better output : LaTeX has no special upper accent: written as its content\nFor better output : AsciiMath has no other upper accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 23", {Node::kAccent, 2, 23, "x"},
     {"<!--The Accent is not supported. Converted to '?' : 23--><mover><mi>x</mi><mo accent=\"true\">&#x003F;</mo></mover>",
      "{x}%For better output:LaTeX has no special upper accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(2,23){\\C(x)}",
      "The Accent is not supported. Converted to '?' : 23\nFor better output : LaTeX has no special upper accent: written as its content\nFor better output : AsciiMath has no other upper accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 24", {Node::kAccent, 2, 24, "x"},
     {"<!--The Accent is not supported. Converted to '?' : 24--><mover><mi>x</mi><mo accent=\"true\">&#x003F;</mo></mover>",
      "{x}%For better output:LaTeX has no special upper accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(2,24){\\C(x)}",
      "The Accent is not supported. Converted to '?' : 24\nFor better output : LaTeX has no special upper accent: written as its content\nFor better output : AsciiMath has no other upper accent: written as its content\nFor better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 25", {Node::kAccent, 2, 25, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2322;</mo></mover>",
      "\\overset{\\frown}{x}", "overset(\xe2\x8c\xa2)( \"x\" )", " x ", "x",
      "\\A(2,25){\\C(x)}",
      "For better output : WolframAlpha has no special upper accent: written as its content\nFor better output : spoken text has no frawn: written as its content\n"}},
    {"upper 26", {Node::kAccent, 2, 26, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2194;</mo></mover>",
      "\\overleftrightarrow{x}", "overset(\xe2\x86\x94)( \"x\" )", "OverScript[x ,\\[LeftRightArrow]]", "x",
      "\\A(2,26){\\C(x)}",
      "For better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 27", {Node::kAccent, 2, 27, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x2190;</mo></mover>",
      "\\overleftarrow{x}", "overset(\xe2\x86\x90)( \"x\" )", "OverScript[x ,\\[LeftArrow]]", "x",
      "\\A(2,27){\\C(x)}",
      "For better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 28", {Node::kAccent, 2, 28, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x21c0;</mo></mover>",
      "\\overset{\\rightharpoonup}{x}", "overset(\xe2\x87\x80)( \"x\" )", "OverScript[x ,\\[RightVector]]", "x",
      "\\A(2,28){\\C(x)}",
      "For better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 29", {Node::kAccent, 2, 29, "x"},
     {"<mover><mi>x</mi><mo accent=\"true\">&#x21bc;</mo></mover>",
      "\\overset{\\leftharpoonup}{x}", "overset(\xe2\x86\xbc)( \"x\" )", "OverScript[x ,\\[LeftVector]]", "x",
      "\\A(2,29){\\C(x)}",
      "For better output : spoken text has no special upper accent: written as its content\n"}},
    {"upper 12 over a run", {Node::kAccent, 2, 12, "xy"},
     {"<mover><mrow><mi>x</mi><mi>y</mi></mrow><mo accent=\"true\">&#x302;</mo></mover>",
      "\\hat{xy}", "hat( \"xy\" )", "OverScript[xy ,\\[Wedge]]", "x y over hat",
      "\\A(2,12){\\C(xy)}",
      ""}},
    {"upper 2 over a run", {Node::kAccent, 2, 2, "xy"},
     {"<mover><mrow><mi>x</mi><mi>y</mi></mrow><mo accent=\"true\">&#xaf;</mo></mover>",
      "\\bar{xy}", "bar( \"xy\" )", " xy ", "x y over bar",
      "\\A(2,2){\\C(xy)}",
      "For better output : WolframAlpha has no special upper accent: written as its content\n"}},
    {"right 5", {Node::kAccent, 1, 5, "x"},
     {"<msup><mi>x</mi><mo accent=\"true\">&#x2032;</mo></msup>",
      "{x}^{\\prime}", " \"x\" '", " x '", "x prime",
      "\\A(1,5){\\C(x)}",
      ""}},
    {"right 6", {Node::kAccent, 1, 6, "x"},
     {"<msup><mi>x</mi><mo accent=\"true\">&#x2033;</mo></msup>",
      "{x}^{\\prime\\prime}", " \"x\" ''", " x ''", "x double prime",
      "\\A(1,6){\\C(x)}",
      ""}},
    {"right 7", {Node::kAccent, 1, 7, "x"},
     {"<msup><mi>x</mi><mo accent=\"true\">&#x2034;</mo></msup>",
      "{x}^{\\prime\\prime\\prime}", " \"x\" '''", " x '''", "x triple prime",
      "\\A(1,7){\\C(x)}",
      ""}},
    {"right 21", {Node::kAccent, 1, 21, "x"},
     {"<msup><mi>x</mi><mo accent=\"true\">&#xb0;</mo></msup>",
      "\\mathop {x}\\nolimits^{\\circ}", " \"x\" ", " x Degree", "x degree",
      "\\A(1,21){\\C(x)}",
      "For better output : AsciiMath has no degree accent: written as its content\n"}},
    {"right 2", {Node::kAccent, 1, 2, "x"},
     {"<msup><mi>x</mi><mo accent=\"true\">&#xaf;</mo></msup>",
      "{x}%For better output:LaTeX has no script: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(1,2){\\C(x)}",
      "For better output : LaTeX has no script: written as its content\nFor better output : AsciiMath has no script accent: written as its content\nFor better output : WolframAlpha has no script: written as its content\nFor better output : spoken text has no script: written as its content\n"}},
    {"right 5 after a run", {Node::kAccent, 1, 5, "xy"},
     {"<msup><mrow><mi>x</mi><mi>y</mi></mrow><mo accent=\"true\">&#x2032;</mo></msup>",
      "{xy}^{\\prime}", " \"xy\" '", " xy '", "x y prime",
      "\\A(1,5){\\C(xy)}",
      ""}},
    {"left 5", {Node::kAccent, 0, 5, "x"},
     {"<mmultiscripts><mi>x</mi><mprescripts/><none/><mo accent=\"true\">&#x2032;</mo></mmultiscripts>",
      "{}^{\\prime}{x}", " \"x\" '", " x '", "x prime",
      "\\A(0,5){\\C(x)}",
      "For better output : WolframAlpha has no mark before its content: written after it\n"}},
    {"left 16", {Node::kAccent, 0, 16, "x"},
     {"<mmultiscripts><mi>x</mi><mprescripts/><none/><mo accent=\"true\">&#x2035;</mo></mmultiscripts>",
      "{}^{\\backprime}{x}", " \"x\" ", " x ", "x",
      "\\A(0,16){\\C(x)}",
      "For better output : AsciiMath has no back prime before its content: written as its content\nFor better output : WolframAlpha has no script: written as its content\nFor better output : spoken text has no left bprime accent: written as its content\n"}},
    {"left 21", {Node::kAccent, 0, 21, "x"},
     {"<mmultiscripts><mi>x</mi><mprescripts/><none/><mo accent=\"true\">&#xb0;</mo></mmultiscripts>",
      "{}^{\\circ}{x}", " \"x\" ", " x Degree", "x degree",
      "\\A(0,21){\\C(x)}",
      "For better output : AsciiMath has no degree accent: written as its content\nFor better output : WolframAlpha has no mark before its content: written after it\n"}},
    {"left 2", {Node::kAccent, 0, 2, "x"},
     {"<mmultiscripts><mi>x</mi><mprescripts/><none/><mo accent=\"true\">&#xaf;</mo></mmultiscripts>",
      "{x}%For better output:LaTeX has no script: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(0,2){\\C(x)}",
      "For better output : LaTeX has no script: written as its content\nFor better output : AsciiMath has no script accent: written as its content\nFor better output : WolframAlpha has no script: written as its content\nFor better output : spoken text has no script: written as its content\n"}},
    {"lower 2", {Node::kAccent, 3, 2, "x"},
     {"<munder accentunder=\"true\"><mi>x</mi><mo accent=\"true\">&#xaf;</mo></munder>",
      "\\underline{x}", "ul( \"x\" )", " x ", "x under bar",
      "\\A(3,2){\\C(x)}",
      "For better output : WolframAlpha has no lower accent: written as its content\n"}},
    {"lower 8", {Node::kAccent, 3, 8, "x"},
     {"<munder accentunder=\"true\"><mi>x</mi><mo accent=\"true\">&#x2d9;</mo></munder>",
      "{x}%For better output:LaTeX has no lower accent: written as its content\n", " \"x\" ", "UnderScript[x ,\\[Bullet]]", "x under dot",
      "\\A(3,8){\\C(x)}",
      "For better output : LaTeX has no lower accent: written as its content\nFor better output : AsciiMath has no under accent of this kind: written as its content\n"}},
    {"lower 11", {Node::kAccent, 3, 11, "x"},
     {"<munder accentunder=\"true\"><mi>x</mi><mo accent=\"true\">&#x2c7;</mo></munder>",
      "{x}%For better output:LaTeX has no lower accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(3,11){\\C(x)}",
      "For better output : LaTeX has no lower accent: written as its content\nFor better output : AsciiMath has no under accent of this kind: written as its content\nFor better output : WolframAlpha has no lower accent: written as its content\nFor better output : spoken text has no lower accent: written as its content\n"}},
    {"through", {Node::kAccent, 4, 0, "x"},
     {"<!--The Accent is not supported. Converted to '?' : 0--><mi>x</mi>",
      "{x}%For better output:LaTeX has no through accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(4,0){\\C(x)}",
      "The Accent is not supported. Converted to '?' : 0\nFor better output : MathML has no through accent: written as its content\nFor better output : LaTeX has no through accent: written as its content\nFor better output : AsciiMath has no through accent: written as its content\nFor better output : WolframAlpha has no through accent: written as its content\nFor better output : spoken text has no through accent: written as its content\n"}},
    {"position 7", {Node::kAccent, 7, 2, "x"},
     {"<mi>x</mi>",
      "{x}%For better output:LaTeX has no accent position: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(7,2){\\C(x)}",
      "For better output : MathML has no accent position: written as its content\nFor better output : LaTeX has no accent position: written as its content\nFor better output : AsciiMath has no accent position: written as its content\nFor better output : WolframAlpha has no accent position: written as its content\nFor better output : spoken text has no accent position: written as its content\n"}},
};

// The wide accents, and an id that is none.
const Case kWideCases[] = {
    {"wide hat", {Node::kWide, 523, 0, "xyz"},
     {"<mover><mrow><mi>x</mi><mi>y</mi><mi>z</mi></mrow><mstyle thickmathspace=\"100%\"><mo accent=\"true\" lspace=\"thickmathspace\" rspace=\"thickmathspace\">&#x302;</mo></mstyle></mover>",
      "\\widehat{xyz}", " \"xyz\" ", " xyz ", "x y z",
      "\\T(53){\\B{\\C(xyz)}\\VS(523)}",
      "For better output : MathML has no wide hat template: written as the over hat mover\nFor better output : LaTeX has no wide hat template: written as the over hat \\widehat\nFor better output : AsciiMath has no wide hat: written as its content\nFor better output : WolframAlpha has no wide hat: written as its content\nFor better output : spoken text has no wide hat: written as its content\n"}},
    {"wide tilde", {Node::kWide, 524, 0, "xyz"},
     {"<mover><mrow><mi>x</mi><mi>y</mi><mi>z</mi></mrow><mstyle thickmathspace=\"100%\"><mo accent=\"true\" lspace=\"thickmathspace\" rspace=\"thickmathspace\">&#x303;</mo></mstyle></mover>",
      "\\widetilde{xyz}", " \"xyz\" ", " xyz ", "x y z",
      "\\T(53){\\B{\\C(xyz)}\\VS(524)}",
      "For better output : MathML has no wide tilde template: written as the over tilde mover\nFor better output : LaTeX has no wide tilde template: written as the over tilde \\widetilde\nFor better output : AsciiMath has no wide tilde: written as its content\nFor better output : WolframAlpha has no wide tilde: written as its content\nFor better output : spoken text has no wide tilde: written as its content\n"}},
    {"wide triangle", {Node::kWide, 525, 0, "x"},
     {"<mover><mi>x</mi><mstyle thickmathspace=\"100%\"><mo accent=\"true\" lspace=\"thickmathspace\" rspace=\"thickmathspace\">&#x25b3;</mo></mstyle></mover>",
      "\\stackrel\\bigtriangleup{x}", " \"x\" ", " x ", "x",
      "\\T(53){\\B{\\C(x)}\\VS(525)}",
      "For better output : AsciiMath has no wide triangle: written as its content\nFor better output : WolframAlpha has no wide triangle: written as its content\nFor better output : spoken text has no wide triangle: written as its content\n"}},
    {"wide 7", {Node::kWide, 7, 0, "x"},
     {"<mover><mi>x</mi><mstyle thickmathspace=\"100%\"><mo accent=\"true\" lspace=\"thickmathspace\" rspace=\"thickmathspace\">&#x394;</mo></mstyle></mover>",
      "{x}%For better output:LaTeX has no wide accent: written as its content\n", " \"x\" ", " x ", "x",
      "\\T(53){\\B{\\C(x)}\\VS(7)}",
      "For better output : LaTeX has no wide accent: written as its content\nFor better output : AsciiMath has no wide accent: written as its content\nFor better output : WolframAlpha has no wide accent: written as its content\nFor better output : spoken text has no wide accent: written as its content\n"}},
};

// Every strike, as a through accent and as the negate template.
const Case kStrikeCases[] = {
    {"slash accent", {Node::kThrough, -1, 0, "x"},
     {"<mi>x&#x338;</mi>",
      "\\rlap{/}{x}", "cancel( \"x\" )", " x ", "crossout x,",
      "\\A(4,0){\\C(x)}",
      "For better output : WolframAlpha has no slash through equation: written as its content\n"}},
    {"slash accent on two characters", {Node::kThrough, -1, 0, "xy"},
     {"<menclose notation=\"updiagonalstrike\"><mrow><mi>x</mi><mi>y</mi></mrow></menclose>",
      "\\rlap{/}{xy}", "cancel( \"xy\" )", " xy ", "crossout x y,",
      "\\A(4,0){\\C(xy)}",
      "For better output : MathML has no through accent: written as a strike through its content\n"
      "For better output : WolframAlpha has no slash through equation: written as its content\n"}},
    {"horizontal accent", {Node::kThrough, -1, 1, "x"},
     {"<mi>x&#x336;</mi>",
      "\\rlap{--}{x}", " \"x\" ", " x ", "x",
      "\\A(4,1){\\C(x)}",
      "For better output : AsciiMath has no horizontal through equation: written as its content\nFor better output : WolframAlpha has no horizontal through equation: written as its content\nFor better output : spoken text has no horizontal through equation: written as its content\n"}},
    {"vertical accent", {Node::kThrough, -1, 23, "x"},
     {"<mi>x&#x20d2;</mi>",
      "\\rlap{\\,\\textbar}{x}", " \"x\" ", " x ", "x",
      "\\A(4,23){\\C(x)}",
      "For better output : AsciiMath has no vertical through equation: written as its content\nFor better output : WolframAlpha has no vertical through equation: written as its content\nFor better output : spoken text has no vertical through equation: written as its content\n"}},
    {"backslash accent", {Node::kThrough, -1, 17, "x"},
     {"<mi>x&#x20e5;</mi>",
      "{x}%For better output:LaTeX has no backslash through equation: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(4,17){\\C(x)}",
      "For better output : LaTeX has no backslash through equation: written as its content\nFor better output : AsciiMath has no backslash through equation: written as its content\nFor better output : WolframAlpha has no backslash through equation: written as its content\nFor better output : spoken text has no backslash through equation: written as its content\n"}},
    {"cross accent", {Node::kThrough, -1, 18, "x"},
     {"<menclose notation=\"updiagonalstrike downdiagonalstrike\"><mi>x</mi></menclose>",
      "{x}%For better output:LaTeX has no cross through equation: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(4,18){\\C(x)}",
      "For better output : MathML has no through accent: written as a strike through its content\nFor better output : LaTeX has no cross through equation: written as its content\nFor better output : AsciiMath has no cross through equation: written as its content\nFor better output : WolframAlpha has no cross through equation: written as its content\nFor better output : spoken text has no cross through equation: written as its content\n"}},
    {"horizontal double accent", {Node::kThrough, -1, 22, "x"},
     {"<menclose notation=\"horizontalstrike\"><mi>x</mi></menclose>",
      "\\rlap{=}{x}", " \"x\" ", " x ", "x",
      "\\A(4,22){\\C(x)}",
      "For better output : MathML has no horizontal double through equation: written as one horizontalstrike\nFor better output : AsciiMath has no horizontal double through equation: written as its content\nFor better output : WolframAlpha has no horizontal double through equation: written as its content\nFor better output : spoken text has no horizontal double through equation: written as its content\n"}},
    {"vertical double accent", {Node::kThrough, -1, 24, "x"},
     {"<mi>x&#x20e6;</mi>",
      "\\rlap{\\textbardbl}{x}", " \"x\" ", " x ", "x",
      "\\A(4,24){\\C(x)}",
      "For better output : AsciiMath has no vertical double through equation: written as its content\nFor better output : WolframAlpha has no vertical double through equation: written as its content\nFor better output : spoken text has no vertical double through equation: written as its content\n"}},
    {"accent 19", {Node::kThrough, -1, 19, "x"},
     {"<mi>x</mi>",
      "{x}%For better output:LaTeX has no through equation: written as its content\n", " \"x\" ", " x ", "x",
      "\\A(4,19){\\C(x)}",
      "For better output : MathML has no through equation: written as its content\nFor better output : LaTeX has no through equation: written as its content\nFor better output : AsciiMath has no through equation: written as its content\nFor better output : WolframAlpha has no through equation: written as its content\nFor better output : spoken text has no through equation: written as its content\n"}},
    {"negate slash", {Node::kThrough, 21, -1, "x"},
     {"<menclose notation=\"updiagonalstrike\"><mi>x</mi></menclose>",
      "{x}%For better output:LaTeX has no slash through equation: written as its content\n", "cancel( \"x\" )", " x ", "crossout x,",
      "\\T(56){\\B{\\C(x)}\\V(21)}",
      "For better output : LaTeX has no slash through equation: written as its content\nFor better output : WolframAlpha has no slash through equation: written as its content\n"}},
    {"negate vertical", {Node::kThrough, 22, -1, "x"},
     {"<menclose notation=\"verticalstrike\"><mi>x</mi></menclose>",
      "{x}%For better output:LaTeX has no vertical through equation: written as its content\n", " \"x\" ", " x ", "x",
      "\\T(56){\\B{\\C(x)}\\V(22)}",
      "For better output : LaTeX has no vertical through equation: written as its content\nFor better output : AsciiMath has no vertical through equation: written as its content\nFor better output : WolframAlpha has no vertical through equation: written as its content\nFor better output : spoken text has no vertical through equation: written as its content\n"}},
    {"negate horizontal", {Node::kThrough, 23, -1, "x"},
     {"<menclose notation=\"horizontalstrike\"><mi>x</mi></menclose>",
      "{x}%For better output:LaTeX has no horizontal through equation: written as its content\n", " \"x\" ", " x ", "x",
      "\\T(56){\\B{\\C(x)}\\V(23)}",
      "For better output : LaTeX has no horizontal through equation: written as its content\nFor better output : AsciiMath has no horizontal through equation: written as its content\nFor better output : WolframAlpha has no horizontal through equation: written as its content\nFor better output : spoken text has no horizontal through equation: written as its content\n"}},
    {"negate vertical double", {Node::kThrough, 24, -1, "x"},
     {"<menclose notation=\"verticalstrike\"><mi>x</mi></menclose>",
      "{x}%For better output:LaTeX has no vertical double through equation: written as its content\n", " \"x\" ", " x ", "x",
      "\\T(56){\\B{\\C(x)}\\V(24)}",
      "For better output : MathML has no vertical double through equation: written as one verticalstrike\nFor better output : LaTeX has no vertical double through equation: written as its content\nFor better output : AsciiMath has no vertical double through equation: written as its content\nFor better output : WolframAlpha has no vertical double through equation: written as its content\nFor better output : spoken text has no vertical double through equation: written as its content\n"}},
    {"negate horizontal double", {Node::kThrough, 25, -1, "x"},
     {"<menclose notation=\"horizontalstrike\"><mi>x</mi></menclose>",
      "{x}%For better output:LaTeX has no horizontal double through equation: written as its content\n", " \"x\" ", " x ", "x",
      "\\T(56){\\B{\\C(x)}\\V(25)}",
      "For better output : MathML has no horizontal double through equation: written as one horizontalstrike\nFor better output : LaTeX has no horizontal double through equation: written as its content\nFor better output : AsciiMath has no horizontal double through equation: written as its content\nFor better output : WolframAlpha has no horizontal double through equation: written as its content\nFor better output : spoken text has no horizontal double through equation: written as its content\n"}},
    {"negate backslash", {Node::kThrough, 36, -1, "x"},
     {"<menclose notation=\"downdiagonalstrike\"><mi>x</mi></menclose>",
      "{x}%For better output:LaTeX has no backslash through equation: written as its content\n", " \"x\" ", " x ", "x",
      "\\T(56){\\B{\\C(x)}\\V(36)}",
      "For better output : LaTeX has no backslash through equation: written as its content\nFor better output : AsciiMath has no backslash through equation: written as its content\nFor better output : WolframAlpha has no backslash through equation: written as its content\nFor better output : spoken text has no backslash through equation: written as its content\n"}},
    {"negate cross", {Node::kThrough, 37, -1, "x"},
     {"<menclose notation=\"updiagonalstrike downdiagonalstrike\"><mi>x</mi></menclose>",
      "{x}%For better output:LaTeX has no cross through equation: written as its content\n", " \"x\" ", " x ", "x",
      "\\T(56){\\B{\\C(x)}\\V(37)}",
      "For better output : LaTeX has no cross through equation: written as its content\nFor better output : AsciiMath has no cross through equation: written as its content\nFor better output : WolframAlpha has no cross through equation: written as its content\nFor better output : spoken text has no cross through equation: written as its content\n"}},
    {"negate 60", {Node::kThrough, 60, -1, "x"},
     {"<menclose notation=\"downdiagonalstrike\"><mi>x</mi></menclose>",
      "{x}", " \"x\" ", " x ", "x",
      "\\T(56){\\B{\\C(x)}\\V(60)}",
      "For better output : MathML has no left-up right-down line through equation: written as downdiagonalstrike\n"}},
};

// Every frame style.
const Case kFrameCases[] = {
    {"frame 0", {Node::kFrame, 0, 0, "x"},
     {"<menclose notation=\"box\"><mi>x</mi></menclose>",
      "\\fbox{${x}$}", " \"x\" ", " x ", "x",
      "\\T(57){\\B{\\C(x)}\\V(38,0)}",
      "For better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
    {"frame 1", {Node::kFrame, 1, 0, "x"},
     {"<menclose notation=\"left top\"><mi>x</mi></menclose>",
      "\\begin{array}{|c}\\hline {x}\\end{array}", " \"x\" ", " x ", "x",
      "\\T(57){\\B{\\C(x)}\\V(38,1)}",
      "For better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
    {"frame 2", {Node::kFrame, 2, 0, "x"},
     {"<menclose notation=\"actuarial\"><mi>x</mi></menclose>",
      "\\begin{array}{c|}\\hline {x}\\end{array}", " \"x\" ", " x ", "x",
      "\\T(57){\\B{\\C(x)}\\V(38,2)}",
      "For better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
    {"frame 3", {Node::kFrame, 3, 0, "x"},
     {"<menclose notation=\"left bottom\"><mi>x</mi></menclose>",
      "\\begin{array}{|c}{x}\\\\\\hline\\end{array}", " \"x\" ", " x ", "x",
      "\\T(57){\\B{\\C(x)}\\V(38,3)}",
      "For better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
    {"frame 4", {Node::kFrame, 4, 0, "x"},
     {"<menclose notation=\"right bottom\"><mi>x</mi></menclose>",
      "\\begin{array}{c|}{x}\\\\\\hline\\end{array}", " \"x\" ", " x ", "x",
      "\\T(57){\\B{\\C(x)}\\V(38,4)}",
      "For better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
    {"frame 5", {Node::kFrame, 5, 0, "x"},
     {"<menclose notation=\"top bottom\"><mi>x</mi></menclose>",
      "\\begin{array}{c}\\hline {x}\\\\\\hline\\end{array}", " \"x\" ", " x ", "x",
      "\\T(57){\\B{\\C(x)}\\V(38,5)}",
      "For better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
    {"frame 6", {Node::kFrame, 6, 0, "x"},
     {"<menclose notation=\"left right\"><mi>x</mi></menclose>",
      "\\begin{array}{|c|}{x}\\end{array}", " \"x\" ", " x ", "x",
      "\\T(57){\\B{\\C(x)}\\V(38,6)}",
      "For better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
    {"frame 7", {Node::kFrame, 7, 0, "x"},
     {"<menclose notation=\"circle\"><mi>x</mi></menclose>",
      "\\fbox{${x}$}", " \"x\" ", " x ", "x",
      "\\T(57){\\B{\\C(x)}\\V(38,7)}",
      "For better output : LaTeX has no oval frame: written as a box\nFor better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
    {"frame 8", {Node::kFrame, 8, 0, "x"},
     {"<menclose notation=\"circle\"><mi>x</mi></menclose>",
      "\\fbox{${x}$}", " \"x\" ", " x ", "x",
      "\\T(57){\\B{\\C(x)}\\V(38,8)}",
      "For better output : MathML has no second oval frame: written as menclose circle\nFor better output : LaTeX has no oval frame: written as a box\nFor better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
    {"frame 9", {Node::kFrame, 9, 0, "x"},
     {"<menclose notation=\"circle\"><mi>x</mi></menclose>",
      "\\fbox{${x}$}", " \"x\" ", " x ", "x",
      "\\T(57){\\B{\\C(x)}\\V(38,9)}",
      "For better output : MathML has no frame rounded as high as it is: written as menclose circle\nFor better output : LaTeX has no rounded frame: written as a box\nFor better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
    {"frame 10", {Node::kFrame, 10, 0, "x"},
     {"<menclose notation=\"roundedbox\"><mi>x</mi></menclose>",
      "\\fbox{${x}$}", " \"x\" ", " x ", "x",
      "\\T(57){\\B{\\C(x)}\\V(38,10)}",
      "For better output : LaTeX has no rounded frame: written as a box\nFor better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
    {"frame 38", {Node::kFrame, 38, 0, "xy"},
     {"<menclose notation=\"left bottom right\"><mrow><mi>x</mi><mi>y</mi></mrow></menclose>",
      "\\begin{array}{|c|}{xy}\\\\\\hline\\end{array}", " \"xy\" ", " xy ", "x y",
      "\\T(57){\\B{\\C(xy)}\\V(38,38)}",
      "For better output : AsciiMath has no frame: written as its content\nFor better output : WolframAlpha has no frame: written as its content\nFor better output : spoken text has no frame: written as its content\n"}},
};

using Table = std::span<const Case>;
// Views of different lengths under one element type, so that the typesetting loop can walk them
// alike. A new table has to be added here to be typeset, and also needs its own EveryFormat test,
// since those loop over the arrays directly.
const Table kTables[] = {Table(kAccentCases), Table(kWideCases), Table(kStrikeCases), Table(kFrameCases)};

}  // namespace

// The same kind gives different results by position, which is why the rows combine the two. Kind 5
// on the right becomes {x}^{\prime} in LaTeX and on the left {}^{\prime}{x}, but above the content
// it falls back to {x} with a warning. Kinds without a sign, such as 17, are written as a question
// mark in MathML, and position 7 shows that an unknown position leaves only the content.
TEST(AccentNode, EveryFormat) {
  for (const Case& c : kAccentCases) ExpectOutputs(c);
}
// The ids 523, 524 and 525 each have their own LaTeX form. Id 7 is no wide accent: MathML still
// puts that symbol's sign, &#x394;, over the content, while the other text formats write the
// content alone and warn. KVF keeps whatever id the node has, as \VS(7).
TEST(WideNode, EveryFormat) {
  for (const Case& c : kWideCases) ExpectOutputs(c);
}
// The same strike is written differently by its two routes. A slash accent on the single letter x
// adds the combining character &#x338; inside the mi, on "xy" it becomes a menclose, and the
// negate slash uses menclose even for one letter. In LaTeX the slash accent has an \rlap form
// where the negate slash falls back to its content.
TEST(ThroughNode, EveryFormat) {
  for (const Case& c : kStrikeCases) ExpectOutputs(c);
}
// KVF writes the frame kind as the second number after a fixed 38, as in \V(38,7). In LaTeX, kinds
// 0 and 7 to 10 become \fbox, whose argument is set as text, so the content gets its own dollar
// signs; the other kinds are arrays with rules on the sides they need. MathML uses circle for 7, 8
// and 9, and warns for the last two.
TEST(TempBoxNode, EveryFormat) {
  for (const Case& c : kFrameCases) ExpectOutputs(c);
}

// Repeats a few table nodes in entity mode 2, where the sign is written by name. Everything around
// the sign must stay as it is in the tables, including the spacing attributes of the wide accent.
TEST(DecorationMathML, NamedEntities) {
  // The expected text is complete and not a fragment, so a change in attributes or nesting fails
  // as well as a wrong name.
  struct {
    // Rows use the same four values as the tables, and the unused second number is 0 for the wide
    // accent.
    NodeData node;
    // Compared by content: the generated side is a std::string, so the comparison is not one of
    // two pointers.
    const char* mathml;
  } cases[] = {
      {{Node::kAccent, 2, 12, "x"}, "<mover><mi>x</mi><mo accent=\"true\">&Hat;</mo></mover>"},
      {{Node::kAccent, 2, 11, "x"}, "<mover><mi>x</mi><mo accent=\"true\">&caron;</mo></mover>"},
      {{Node::kAccent, 1, 5, "x"}, "<msup><mi>x</mi><mo accent=\"true\">&prime;</mo></msup>"},
      {{Node::kWide, 525, 0, "x"},
       "<mover><mi>x</mi><mstyle thickmathspace=\"100%\"><mo accent=\"true\" lspace=\"thickmathspace\" "
       "rspace=\"thickmathspace\">&xutri;</mo></mstyle></mover>"},
  };
  // The Tree is a temporary for this one statement. MathML returns its text by value, so the
  // comparison does not depend on the tree.
  for (const auto& c : cases) EXPECT_EQ(Tree(c.node).MathML(MathParams(2)), c.mathml);
  // Level-2 names stay numeric in entity mode 1.
  EXPECT_EQ(Tree({Node::kAccent, 2, 10, "x"}).MathML(MathParams(1)),
            "<mover><mi>x</mi><mo accent=\"true\">&#x20db;</mo></mover>");
}

// Two edge cases the tables leave out: a styled node whose content has more than one item, and a
// node whose content box is empty.
TEST(DecorationMathML, StyleAndContentRow) {
  Tree tree({Node::kFrame, 7, 0, "x"});
  // Symbol 187 comes out as &#x3d;, the equals sign. With two items in the box the content has to
  // be grouped, so the expected text has an mrow inside the menclose.
  tree.node->m_pBox->AddChild(std::make_unique<CMlSymbol>(187, 0));
  // Marks the node itself as styled; the content keeps its own attributes. DescribeDecorations
  // prints this same flag as a star.
  tree.node->EditAttribute().m_bSet = true;
  // Red in the top byte of three: MathML writes the value as #ff0000, and the LaTeX test below
  // gets the name red for the same number.
  tree.node->EditAttribute().m_uiColor = 0xFF0000;
  // The colour is expected on an mstyle around the menclose, so that it covers the circle as well
  // as the content.
  EXPECT_EQ(tree.MathML(), "<mstyle mathcolor=\"#ff0000\"><menclose notation=\"circle\"><mrow><mi>x</mi>"
                           "<mo>&#x3d;</mo></mrow></menclose></mstyle>");
  Tree empty({Node::kAccent, 2, 3, ""});
  // Takes out the character run that the Tree constructor has just added, leaving a box with no
  // children at all.
  empty.node->m_pBox->RemoveAllChildren();
  // A mover needs exactly two children, base and accent. The empty content is therefore written as
  // an mspace; without it the arrow would be the only child and the element would not be valid.
  EXPECT_EQ(empty.MathML(), "<mover><mspace/><mo accent=\"true\">&#x2192;</mo></mover>");
}

// Shows how mode and packages change the text of the same node. The triple dot falls back to {x}
// in mode 0 with packages 0, but is written as \dddot{x} with packages 1, and also in mode 2 with
// packages 0. In mode 2 frame 0 loses its box, while frame 3 keeps its array.
TEST(DecorationLatex, Modes) {
  // A local row type, because these cases need the mode and packages beside the node, which Case
  // has no fields for.
  struct {
    NodeData node;
    // First argument of LatexParams. Modes 2 and 4 both give the MediaWiki warning for a frame
    // that has no box there.
    int mode;
    // Second argument of LatexParams. The only row with a nonzero value is the one that makes the
    // triple dot available in mode 0.
    uint32_t packages;
    // These texts hold no % comment even where the content stands alone; the message is expected
    // in the warnings field only.
    const char* latex;
    // An empty string is checked like any other, so a row also fails if the node gives a message
    // where none is expected.
    const char* warnings;
  } cases[] = {
      {{Node::kThrough, -1, 0, "x"}, 2, 0, "\\diagup\\!\\!\\!\\!{x}", ""},
      {{Node::kThrough, -1, 1, "x"}, 2, 0, "{-}\\!\\!\\!{x}", ""},
      {{Node::kThrough, -1, 1, "x"}, 0, 0, "\\rlap{--}{x}", ""},
      {{Node::kFrame, 0, 0, "x"}, 2, 0, "{x}", "For better output : LaTeX has no frame in MediaWiki: written as its content\n"},
      {{Node::kFrame, 3, 0, "x"}, 2, 0, "\\begin{array}{|c}{x}\\\\\\hline\\end{array}", ""},
      {{Node::kFrame, 9, 0, "x"}, 4, 0, "{x}", "For better output : LaTeX has no frame in MediaWiki: written as its content\n"},
      {{Node::kAccent, 2, 10, "x"}, 0, 0, "{x}",
       "For better output : LaTeX has no triple dot: written as its content  Please use AMS-Latex.\n"},
      {{Node::kAccent, 2, 10, "x"}, 0, 1, "\\dddot{x}", ""},
      {{Node::kAccent, 2, 10, "x"}, 2, 0, "\\dddot{x}", ""},
      {{Node::kWide, 525, 0, "x"}, 2, 0, "\\stackrel\\bigtriangleup{x}", ""},
  };
  for (const auto& c : cases) {
    // A new tree for each row keeps the warnings compared below limited to this row's single
    // conversion.
    Tree tree(c.node);
    // Has to run before the warnings are read, since this call is what produces them.
    EXPECT_EQ(tree.node->GenerateLatex(tree.context, LatexParams(c.mode, c.packages)), c.latex);
    // Tells a wanted fallback from a silent one: the text {x} alone would look the same with or
    // without the message.
    EXPECT_EQ(Warnings(tree.context), c.warnings);
  }
  // The node's colour goes around the whole accent.
  Tree red({Node::kAccent, 1, 6, "x"});
  // Style on the accent node and not on its content, so the primes must be coloured too.
  red.node->EditAttribute().m_bSet = true;
  red.node->EditAttribute().m_uiColor = 0xFF0000;
  // The inner braces hold the letter together with its superscript, so \color reaches both. The
  // three levels are the group, the argument of \color and the base {x}.
  EXPECT_EQ(red.node->GenerateLatex(red.context, AmsParams()), "{\\color{red}{{x}^{\\prime\\prime}}}");
}

// A frame the form has no box for writes its content once: frames nested
// 40 deep (after the letter of the outermost) finish, each named once.
TEST(DecorationLatex, NestedFramesWriteTheirContentOnce) {
  // Deep enough to catch repeated work. If every frame generated its content twice, the innermost
  // one would be reached 2 to the power of 39 times, about 550 billion, and the test would not
  // finish.
  constexpr int kDepth = 40;
  // Frame kind 9 has no box in the mode used below. The Tree puts an x into this outermost frame
  // only.
  Tree tree({Node::kFrame, 9, 0, "x"});
  // Walks down to the deepest frame so far; the pointer owns nothing, as every frame belongs to
  // the box around it.
  CMlDecoration* inner = tree.node;
  // Starts at 1 because the outermost frame already counts as a level, so the loop adds 39 more.
  // Each new frame goes into the content box of the one before, and behind the x in the first.
  for (int level = 1; level < kDepth; ++level)
    inner = inner->m_pBox->AddChild(std::make_unique<CMlTempBox>(9));
  // Mode 2 with no packages is the form in which the frames are left out and just their content is
  // written in braces.
  const std::string latex = tree.node->GenerateLatex(tree.context, LatexParams(2, 0));
  // Each frame adds one pair of braces, and the x stands behind the first. With a depth of 3 the
  // text would be {x{{}}}: the opening {x, two more opening braces and three closing ones.
  EXPECT_EQ(latex, "{x" + std::string(kDepth - 1, '{') + std::string(kDepth, '}'));
  std::string expected;
  // One line per frame and no more: a frame that generated its content a second time would also
  // repeat the messages of the frames inside it.
  for (int level = 0; level < kDepth; ++level) expected += "For better output : LaTeX has no frame in MediaWiki: written as its content\n";
  EXPECT_EQ(Warnings(tree.context), expected);
}

// Checks the two speech flags one after the other on the same node, as the text depends only on
// the settings passed in.
TEST(DecorationSpeech, DashesAndEndClauses) {
  st_export_param_mathspeech ends{};
  // Changes how the strike ends. The table row for the same node expects "crossout x," with a
  // comma, and here the end is spoken in full as "end crossout".
  ends.nAllEndClause = 1;
  Tree slash({Node::kThrough, -1, 0, "x"});
  EXPECT_EQ(slash.node->GenerateMathSpeech(slash.context, ends), "crossout x end crossout");
  // Stays on together with the first flag for the remaining checks of this test.
  ends.nDashBetweenWords = 1;
  // The dash joins only the words of one term, "end-crossout"; the blanks around the content
  // remain.
  EXPECT_EQ(slash.node->GenerateMathSpeech(slash.context, ends), "crossout x end-crossout");
  Tree dots({Node::kAccent, 2, 9, "x"});
  // The table has "x over double dot" for this node, so only the accent's name is joined. The end
  // clause flag is still set and adds nothing, because an accent has no closing phrase.
  EXPECT_EQ(dots.node->GenerateMathSpeech(dots.context, ends), "x over double-dot");
}

// Covers the KVF forms the tables do not reach: an accent that belongs to a template, and a frame
// with attributes.
TEST(DecorationKvf, TemplatesAndPlatforms) {
  st_import_param mac{};
  // The Windows settings below leave this field at 0, so the two parameter sets differ in the
  // platform alone.
  mac.nPlatform = 1;
  mac.nVersion = 977;
  CMlContext context;
  // The third number is the template to write, in contrast to the -1 from MakeNode. The node
  // stands alone without a Tree, so its content is added by hand in the next line.
  CMlAccent accent(2, 12, 49);
  accent.m_pBox->AddChild(std::make_unique<CMlCharacter>("x", false, 0));
  st_import_param windows{};
  windows.nVersion = 977;
  // In the template form the content comes first in its own \B, and the accent follows as a sign
  // without an argument. No attribute is set, so no bracket lists appear.
  EXPECT_EQ(accent.GenerateKvf(context, windows), "\\T(49){\\B{\\C(x)}\\A(2,12)}");
  CMlTempBox frame(7);
  frame.m_pBox->AddChild(std::make_unique<CMlCharacter>("x", false, 0));
  // Without this flag the node would not count as styled; the face and colour index are set beside
  // it.
  frame.EditAttribute().m_bSet = true;
  frame.EditAttribute().m_iFace = 1;
  // An index and not an RGB value, and a field of its own next to m_uiColor, which the MathML and
  // LaTeX tests use.
  frame.EditAttribute().m_iColorIndex = 130;
  // The attributes are written twice, once on the template and once on its sign. Colour index 130
  // is the ninth entry in both lists, but the list on \T leaves the eighth and tenth entries
  // empty, where the one on \V has 1 in each.
  EXPECT_EQ(frame.GenerateKvf(context, mac),
            "\\T[,,,,,,,,130,](57){\\B{\\C(x)}\\V[,,,,,,,1,130,1](38,7)}");
}

// ---------------------------------------------------------------- readers

namespace {

// Flattens a tree into one line for comparison. A box is B, an accent A, a strike X, a wide accent
// W and a frame F, each with its numbers and its children in braces. An accent with a hat over x
// reads A2,12{B{C'x'}}, where the B is the node's content box.
std::string DescribeDecorations(const CMlBase& node) {
  // Characters end the recursion here, before the container test, and their text is quoted so that
  // its limits can be seen.
  if (auto* c = dynamic_cast<const CMlCharacter*>(&node)) return "C'" + c->m_strText + "'";
  // Boxes are told by their kind number, not by class. The document root is no box and gets no
  // letter, which is why the expected strings start with a bare brace.
  std::string head = node.m_iKind == kMlKindBox ? "B" : "";
  if (auto* a = dynamic_cast<const CMlAccent*>(&node))
    head = "A" + std::to_string(a->m_iPosition) + "," + std::to_string(a->m_iAccentKind);
  // Prints both numbers, so a strike read from an accent shows which variable it was given: accent
  // kind 23 gives X22,23.
  if (auto* t = dynamic_cast<const CMlThrough*>(&node))
    head = "X" + std::to_string(t->m_iVariable) + "," + std::to_string(t->m_iAccentKind);
  // These tests replace the head instead of returning, so that the star and the children below are
  // handled in one place for all decorations.
  if (auto* w = dynamic_cast<const CMlWide*>(&node)) head = "W" + std::to_string(w->m_iSymbolId);
  if (auto* f = dynamic_cast<const CMlTempBox*>(&node)) head = "F" + std::to_string(f->m_iFrameKind);
  // Has to come after the head is chosen, because it appends to it. Styled boxes get no star, so
  // an attribute that lands on the wrong node changes the string.
  if (dynamic_cast<const CMlDecoration*>(&node) && node.Attribute().m_bSet) head += "*";  // a styled decoration
  auto* container = dynamic_cast<const CMlTemplate*>(&node);
  // A leaf that is neither a character nor a container shows up as a question mark, so it is
  // noticed without stopping the test.
  if (!container) return "?";
  std::string out = head + "{";
  // A blank goes between children but not before the first. The last character of out is an
  // opening brace only at that point, as a finished child ends in a closing brace, a quote or a
  // question mark, so two characters give B{C'x' C'y'}.
  for (const auto& child : container->m_vChildren) out += (out.back() == '{' ? "" : " ") + DescribeDecorations(*child);
  return out + "}";
}

// Puts a fragment into a complete document with a creator, one style and three sizes, so the cases
// need to spell out only their content. The fragment goes in as it is and must bring its own
// balanced braces.
std::string Document(const std::string& content) {
  return "\\INFORMATION{\\CREATOR(Dezodavov Rire Edition Mac v9.77)}\\SETTING{\\STYLE(2,Times Italic,0)"
         "\\SIZE(0,2,12)\\SIZE(1,1,50)\\SIZE(2,1,35)}\\CONTENT{" +
         content + "}";
}

// A document read, with its tree described.
struct DecorationRead : KvfRead {
  using KvfRead::KvfRead;
  // Also used after a failed read, to show how much of the tree was kept. Inside this type the
  // name hides the struct Tree from the node tests.
  std::string Tree() const { return DescribeDecorations(*reader.Root()); }
};

}  // namespace

// Follows each notation to the node it becomes. Accents in position 4 turn into strikes, and
// \T(49) with \A(4,1) gives X23,1. The template forms show one box more than the plain ones, since
// their own \B is kept inside the node's content box. For \VS(7,9) the first number is the id, and
// for \V(0,3) the second is the frame kind.
TEST(DecorationReaders, NodesAndContents) {
  struct {
    // The fragment goes into Document unchanged. In the row with two items in an accent's
    // argument, the nested accent is kept and the \C(y) after it is not part of the expected tree.
    const char* content;
    // Starts with the root and the outer \B, so each row begins with {B{ before the node itself
    // appears.
    const char* tree;
  } cases[] = {
      {"\\B{\\A[,,,,,,,2,,](2,12){\\C(x)}}", "{B{A2,12*{B{C'x'}}}}"},
      {"\\B{\\A(4,23){\\C(x)}}", "{B{X22,23{B{C'x'}}}}"},
      {"\\B{\\A(1,5){\\A(2,3){\\C(x)}\\C(y)}}", "{B{A1,5{B{A2,3{B{C'x'}}}}}}"},
      {"\\B{\\A(2,3){}}", "{B{A2,3{B{}}}}"},
      {"\\B{\\T(49){\\B{\\C(x)}\\A(4,1)}}", "{B{X23,1{B{B{C'x'}}}}}"},
      {"\\B{\\T(48){\\B{\\C(x)}\\A(0,16)}}", "{B{A0,16{B{B{C'x'}}}}}"},
      {"\\B{\\T(50){\\B{\\C(x)}\\A[,,,,,,,2,,](1,5)}}", "{B{A1,5*{B{B{C'x'}}}}}"},
      {"\\B{\\T(53){\\B{\\C(x)}\\VS(7,9)}}", "{B{W7{B{B{C'x'}}}}}"},
      {"\\B{\\T(56){\\B{\\C(x)}\\V[,,,,,,,2,,](21)}}", "{B{X21,-1*{B{B{C'x'}}}}}"},
      {"\\B{\\T(57){\\B{\\C(x)}\\V(0,3)}}", "{B{F3{B{B{C'x'}}}}}"},
  };
  for (const auto& c : cases) {
    // Each row is read as a document of its own, with its own reader and its own error state.
    DecorationRead r(Document(c.content));
    // The streamed fragment and error detail show which row failed and where the reader stopped,
    // as the rows have no names.
    EXPECT_TRUE(r.ok) << c.content << " " << r.Error().m_strDetail;
    // Checked even if the read failed, so the output then also shows how far the tree got.
    EXPECT_EQ(r.Tree(), c.tree) << c.content;
  }
}

// The rows break one item at a time: a missing number, a missing sign, or the wrong sign, such as
// \V where \VS is needed. Reading must fail with the name of the step that found it, and a node
// whose own sign is bad must not stay in the tree.
TEST(DecorationReaders, MalformedItemsFail) {
  struct {
    // Braces stay balanced in every row, so what fails is the item and not the document around it.
    const char* content;
    // Names the reading step for the item that is wrong. In the last row this is the wide accent
    // inside the frame, not the frame.
    const char* detail;
    const char* tree;  // what stays of the tree read so far
  } cases[] = {
      {"\\B{\\A(2){\\C(x)}}", "CMlKvf::ReadAccent", "{B{}}"},
      {"\\B{\\T(49){\\B{\\C(x)}}}", "CMlKvf::ReadAccent2", "{B{}}"},
      {"\\B{\\T(49){\\B{\\C(x)}\\V(2,1)}}", "CMlKvf::ReadAccent2", "{B{}}"},
      {"\\B{\\T(53){\\B{\\C(x)}\\V(523)}}", "CMlKvf::ReadWide", "{B{}}"},
      {"\\B{\\T(56){\\B{\\C(x)}}}", "CMlKvf::ReadNegate", "{B{}}"},
      {"\\B{\\T(57){\\B{\\C(x)}\\V(38)}}", "CMlKvf::ReadTempBox", "{B{}}"},
      // A content that fails leaves the node in place with its own error.
      {"\\B{\\T(57){\\B{\\T(53){\\B{}}}\\V(38,1)}}", "CMlKvf::ReadWide", "{B{F1{B{B{}}}}}"},
  };
  for (const auto& c : cases) {
    // Uses the default policy, under which the step names begin with CMlKvf.
    DecorationRead r(Document(c.content));
    EXPECT_FALSE(r.ok) << c.content;
    // Separates the rows from one another: the error code below is the same for all of them, so
    // only this text shows that the right step reported the failure.
    EXPECT_EQ(r.Error().m_strDetail, c.detail) << c.content;
    // Every malformed item is reported under the same code, whichever step finds it.
    EXPECT_EQ(r.Error().m_iCode, 3) << c.content;
    // The description is also a check that the tree can still be walked after an error.
    EXPECT_EQ(r.Tree(), c.tree) << c.content;
  }
  // The same fragment as the frame row with one number, read under the LaTeX policy. The failure
  // is the same, but the reported step carries the prefix CMlKvfLtx, so the name depends on the
  // policy.
  DecorationRead latex(Document("\\B{\\T(57){\\B{\\C(x)}\\V(38)}}"), kKvfLatexPolicy);
  EXPECT_EQ(latex.Error().m_strDetail, "CMlKvfLtx::ReadTempBox");
}

// The numbers stand on the \T and not on the \V, yet both policies must deliver them to the one
// node built from the template.
TEST(DecorationReaders, TemplateNudgesReachTheSign) {
  DecorationRead r(Document("\\B{\\T[3,-2](56){\\B{\\C(x)}\\V(23)}}"), kKvfLatexPolicy);
  // Stops the test here, because the next line follows child pointers that a failed read may not
  // have produced.
  ASSERT_TRUE(r.ok);
  // Goes from the root to the outer \B and from there to the strike. The cast is unchecked and
  // relies on the first child of the root being a container, which it is for this fragment.
  const CMlBase* node = static_cast<CMlTemplate*>(r.reader.Root()->GetChild(0))->GetChild(0);
  // First entry of the list is horizontal and the second vertical; different values make a swap
  // show up.
  EXPECT_EQ(node->Attribute().m_iNudgeX, 3);
  // A negative value, so that a lost sign is noticed.
  EXPECT_EQ(node->Attribute().m_iNudgeY, -2);
  // MathML moves the whole template by them.
  DecorationRead plain(Document("\\B{\\T[3,-2](56){\\B{\\C(x)}\\V(23)}}"));
  // The same path as above, as both policies build the same shape of tree for this fragment.
  const CMlBase* moved = static_cast<CMlTemplate*>(plain.reader.Root()->GetChild(0))->GetChild(0);
  EXPECT_EQ(moved->Attribute().m_iNudgeX, 3);
  EXPECT_EQ(moved->Attribute().m_iNudgeY, -2);
}

// ---------------------------------------------------------------- typesetting and fixtures

namespace {

// Reads the file in one go and in binary mode, so line ends reach the reader unchanged on every
// platform. A file that cannot be opened gives an empty string here and no error.
std::string Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture documents that hold accents, strikes, wide accents or frames.
std::vector<std::filesystem::path> DecoratedFixtures() {
  // Holds full paths, so the callers can load a file directly and still take its name for
  // messages.
  std::vector<std::filesystem::path> out;
  // DZ_FIXTURES_DIR has to be defined by the build. The iterator does not enter subfolders, and it
  // throws if the folder does not exist.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(DZ_FIXTURES_DIR) + "/equations")) {
    const std::string name = entry.path().filename().string();
    // Calling rfind with position 0 can match only at the start, so comparing with 0 is a prefix
    // test that does not scan the whole name. The template numbers are those the reader tests use:
    // 48 to 50 for accents, 53 for wide accents, 56 for strikes and 57 for frames.
    const bool ours = name.rfind("accent-", 0) == 0 || name.rfind("frame-", 0) == 0 ||
                      name.rfind("template-48", 0) == 0 || name.rfind("template-49", 0) == 0 ||
                      name.rfind("template-50", 0) == 0 || name.rfind("template-53", 0) == 0 ||
                      name.rfind("template-56", 0) == 0 || name.rfind("template-57", 0) == 0;
    // The extension test leaves out other files that share a fixture's name.
    if (ours && entry.path().extension() == ".kvf") out.push_back(entry.path());
  }
  // The iterator gives no fixed order. Sorting makes the typeset document and its log the same
  // from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// Preamble for the typeset document: amsmath brings \overset and \dddot, amssymb \backprime and
// \diagup, color the \color command and textcomp \textbardbl. A new command in a table may need
// its package added here.
const char kPackages[] =
    "\\usepackage{amsmath}\n\\usepackage{amssymb}\n\\usepackage{color}\n\\usepackage{textcomp}\n";

}  // namespace

// Sends whole documents through reader and MathML writer, where the tables test single nodes.
TEST(DecorationFixtures, ConvertToValidMathML) {
  const auto fixtures = DecoratedFixtures();
  // Guards the loop below, which would pass without checking anything if the folder were empty or
  // the name prefixes no longer matched.
  ASSERT_GE(fixtures.size(), 50u);
  for (const auto& path : fixtures) {
    DecorationRead r(Load(path));
    // An unreadable fixture ends the test, as there would be no complete tree to convert.
    ASSERT_TRUE(r.ok) << path << " " << r.Error().m_strDetail;
    ::MathML m;
    // Starts from the root, so everything in the document is converted and not just its
    // decorations. Entity mode 2 brings the named entities into the result.
    EXPECT_TRUE(r.reader.Root()->GenerateMathML(r.context, m.doc, m.root, false, false, MathParams(2))) << path;
    const std::string xml = m.Final();
    // A result without any MathML element would otherwise go unnoticed.
    EXPECT_NE(xml.find("<m"), std::string::npos) << path;
  }
}

// Every LaTeX text of the tables and of the fixture documents, typeset in
// one document.
TEST(DecorationLatex, EveryCaseAndFixtureTypesets) {
  // GTEST_SKIP leaves the test at once, so a machine without pdflatex reports it as skipped and
  // not as passed or failed.
  if (PdflatexPath().empty()) GTEST_SKIP() << "pdflatex is not installed (scripts/install-deps installs it)";
  // All formulas go into one text, so pdflatex has to start only once for the whole set.
  std::string body;
  // Goes through the tables again by way of the list, which includes rows added later without a
  // change here.
  for (Table table : kTables) {
    for (const Case& c : table) {
      // One tree serves both settings. Its warnings pile up over the two calls, which does not
      // matter as they are not compared here.
      Tree tree(c.node);
      // The row's name is a TeX comment that helps to find the formula in the source. A fallback
      // text such as {x}%For better output ends in its own newline, and without that newline the
      // closing \] would be part of the comment.
      body += "% " + std::string(c.name) + "\n\\[" + tree.node->GenerateLatex(tree.context, AmsParams()) + "\\]\n";
      // The mode 2 form has commands of its own, such as \diagup for the slash, so it is typeset
      // beside the other one.
      body += "\\[" + tree.node->GenerateLatex(tree.context, LatexParams(2, 0, 1)) + "\\]\n";
    }
  }
  for (const auto& path : DecoratedFixtures()) {
    // Read under the LaTeX policy, unlike in the MathML test, because the tree is written as LaTeX
    // next.
    DecorationRead r(Load(path), kKvfLatexPolicy);
    // Stops before an incomplete tree adds a formula to the shared document.
    ASSERT_TRUE(r.ok) << path << " " << r.Error().m_strDetail;
    // The file name in the comment plays the same part as the row name above. Fixtures are typeset
    // in the AMS form only.
    body += "% " + path.filename().string() + "\n\\[" + r.reader.Root()->GenerateLatex(r.context, AmsParams()) +
            "\\]\n";
  }
  // Filled by the run below and searched for the first error.
  std::string log;
  const bool typeset = PdflatexCompiles("decorations", kPackages, body, log);
  // TeX begins its error messages with an exclamation mark at the start of a line, so the newline
  // in the search text skips marks inside other lines.
  const std::size_t error = log.find("\n!");
  // Shows at most 2000 characters from the first error on. If none was found the excerpt starts at
  // 0, since substr throws when given npos as its start.
  EXPECT_TRUE(typeset) << body << "\n" << log.substr(error == std::string::npos ? 0 : error, 2000);
}
