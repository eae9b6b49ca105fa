// The symbol, character, Unicode and space leaves in every output format:
// one table per leaf, each row a leaf in a style and its outputs. Every
// MathML output is checked against the bundled DTD and every LaTeX output
// is typeset with pdflatex.
#include <gtest/gtest.h>

#include <charconv>
#include <span>
#include <vector>

#include "LatexCheck.h"
#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/elements/MlLeafMathML.h"
#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/elements/MlSpaceTable.h"
#include "MathMLConvert/elements/MlSymbol.h"
#include "MathMLConvert/elements/MlUnicode.h"
#include "XmlCheck.h"
#include "model/EqKinds.h"
#include "model/EqSymbolTable.h"
#include "platform/text/TextEncoding.h"
#include "tests/MathMLConvert/NodeOutputs.h"

namespace {

// kCharacters and kWord both build a CMlCharacter and differ only in its word flag; the KVF output
// shows it as \C(...) against \W(...).
enum class Leaf { kSymbol, kCharacters, kWord, kUnicode, kSpace };

// Which field counts depends on the type: number for symbols, Unicode and spaces, text for
// characters and words. A space ignores the strut. The text is a borrowed pointer and has to be
// alive when MakeLeaf runs.
struct LeafData {
  Leaf type;
  uint32_t number;  // symbol id, code point or space kind
  const char* text;
  int strut;
};

// How the leaf is styled inside a box of plain 12 pt text.
enum class Look { kUnset, kPlain, kUpright, kBold, kItalic, kBoldItalic, kRed, kNudged, kDoubleStruck, kScript,
                  kFraktur, kSans };

// The expected outputs stand in the order MathML, LaTeX, AsciiMath, WolframAlpha, speech, KVF, and
// last the warnings of all of them together, one per line.
struct LeafCase {
  const char* name;
  LeafData leaf;
  Look look;
  NodeOutputs expected;  // MathML with warning comments, then the harness's defaults
};

// Builds a new leaf with its attributes still at their defaults; the box that takes it owns it
// from then on.
std::unique_ptr<CMlBase> MakeLeaf(const LeafData& d) {
  switch (d.type) {
    case Leaf::kSymbol: return std::make_unique<CMlSymbol>(static_cast<int>(d.number), d.strut);
    case Leaf::kCharacters: return std::make_unique<CMlCharacter>(d.text, false, d.strut);
    case Leaf::kWord: return std::make_unique<CMlCharacter>(d.text, true, d.strut);
    case Leaf::kUnicode: return std::make_unique<CMlUnicode>(d.number, d.strut);
    case Leaf::kSpace: return std::make_unique<CMlSpace>(static_cast<int>(d.number));
  }
  // Reached only by a value outside the enumeration, as each enumerator returns above.
  return nullptr;
}

// Changes only what the look is about, on top of attributes already copied from the box. Faces add
// up: 2 is bold, 4 italic and 6 both, while 0 is upright and the box's own 1 is plain. Only face 0
// turns a run such as "sin" into a function name in the tables below.
void Style(CMlAttribute& a, Look look) {
  switch (look) {
    // The other attributes keep the box's values, but with the flag off the outputs carry no
    // styling: "x" gives a bare mi without a mathvariant.
    case Look::kUnset: a.m_bSet = false; break;
    case Look::kPlain: break;
    case Look::kUpright: a.m_iFace = 0; break;
    case Look::kBold: a.m_iFace = 2; break;
    case Look::kItalic: a.m_iFace = 4; break;
    case Look::kBoldItalic: a.m_iFace = 6; break;
    case Look::kRed: a.m_uiColor = 0xFF0000; break;
    // In LaTeX at 12 pt this is \kern0.5em and \raise0.5ex: a positive x moves right and a
    // negative y moves up.
    case Look::kNudged: a.m_iNudgeX = 110, a.m_iNudgeY = -110; break;
    // Styles 33 to 36 choose a letter alphabet and leave the face at 1, so the KVF output holds
    // both, as in [,,,33,,,12,1,0,].
    case Look::kDoubleStruck: a.m_iStyle = 33; break;
    case Look::kScript: a.m_iStyle = 34; break;
    case Look::kFraktur: a.m_iStyle = 35; break;
    case Look::kSans: a.m_iStyle = 36; break;
  }
}

// AMS LaTeX with the colour and textcomp packages, warning comments on.
st_export_param_ltx LeafLatexParams() { return LatexParams(1, 0x403, 1); }

st_export_param MathParams(int entityMode = 0) {
  // Value initialisation puts every other option at zero, so the expected MathML depends on these
  // two fields alone. With comments on, a leaf that cannot be converted also writes an XML
  // comment, which the tables expect.
  st_export_param p{};
  p.nEntityMode = static_cast<int16_t>(entityMode);
  p.nWarningComment = 1;
  return p;
}

// A leaf in a box of plain 12 pt text, with the context of a conversion
// that writes KVF for a version knowing symbols up to 740.
struct Tree {
  // One context serves every output made from the tree, so its warnings pile up from call to call
  // until they are reset.
  CMlContext context;
  CMlBox box;
  // Points at the child owned by the box. It is initialised from the box, so it must stay declared
  // after it.
  CMlBase* leaf;
  Tree(const LeafData& data, Look look) : leaf(box.AddChild(MakeLeaf(data))) {
    box.EditAttribute().m_bSet = true;
    box.EditAttribute().m_iFace = 1;
    box.EditAttribute().m_dSize = 12;
    // The copy has to come before Style: done afterwards, it would overwrite the look with the
    // box's plain attributes.
    leaf->SetAttribute(box.Attribute());
    Style(leaf->EditAttribute(), look);
    // This limit separates the last symbol rows. Symbol 714 is below it and KVF keeps it as
    // \S(714), though MathML and LaTeX cannot write it; 741 is above it and becomes a "?" in KVF
    // too.
    context.m_iMaxSymbolId = 740;
    context.m_uiErrorColor = 0xFF0000;
  }

  // Each call generates the leaf anew and adds to the warnings of the shared context.
  std::string MathML(const st_export_param& params = MathParams()) { return NodeMathML(context, *leaf, params); }
};

// All formats are generated from one tree, so the warnings stand in the order of the formats.
// Symbol 741 gives six: "not supported" from MathML, "not converted" from LaTeX, AsciiMath,
// WolframAlpha and speech, and "not supported" again from KVF. Symbol 714 gives four, since speech
// and KVF can still write it.
void ExpectOutputs(const LeafCase& c) {
  Tree tree(c.leaf, c.look);
  ExpectNodeOutputs(AllNodeOutputs(tree.context, *tree.leaf, {.mathml = MathParams()}), c.expected, c.name);
}

// ---------------------------------------------------------------- tables

const LeafCase kSymbolCases[] = {
    {"alpha", {Leaf::kSymbol, 57, "", 0}, Look::kUnset,
     {"<mi>&#x3b1;</mi>",
      "\\alpha", " alpha ", " alpha ", "alpha", "\\S(57)",
      ""}},
    {"alpha bold", {Leaf::kSymbol, 57, "", 0}, Look::kBold,
     {"<mi mathvariant=\"bold\">&#x3b1;</mi>",
      "\\mathbf{\\alpha}", " alpha ", " alpha ", "alpha", "\\S[,,,,,,12,2,0,](57)",
      ""}},
    {"alpha italic", {Leaf::kSymbol, 57, "", 0}, Look::kItalic,
     {"<mi mathvariant=\"italic\">&#x3b1;</mi>",
      "\\mathit{\\alpha}", " alpha ", " alpha ", "alpha", "\\S[,,,,,,12,4,0,](57)",
      ""}},
    {"alpha red", {Leaf::kSymbol, 57, "", 0}, Look::kRed,
     {"<mi mathcolor=\"#ff0000\" mathvariant=\"normal\">&#x3b1;</mi>",
      "{\\color{red}{\\alpha}}", " alpha ", " alpha ", "alpha", "\\S(57)",
      ""}},
    {"alpha nudged", {Leaf::kSymbol, 57, "", 0}, Look::kNudged,
     {"<mi mathvariant=\"normal\">&#x3b1;</mi>",
      "\\kern0.5em\\raise0.5ex\\hbox{$\\alpha$}", " alpha ", " alpha ", "alpha", "\\S[110,-110,,,,,12,1,0,](57)",
      ""}},
    {"equal", {Leaf::kSymbol, 187, "", 0}, Look::kPlain,
     {"<mo>&#x3d;</mo>",
      "=", " = ", " = ", "equals", "\\S(187)",
      ""}},
    // Signs that have no LaTeX command keep their characters everywhere.
    {"plus", {Leaf::kSymbol, 378, "", 0}, Look::kPlain,
     {"<mo>&#x2b;</mo>",
      "+", " + ", " + ", "plus", "\\S(378)",
      ""}},
    {"minus", {Leaf::kSymbol, 291, "", 0}, Look::kPlain,
     {"<mo>&#x2212;</mo>",
      "-", " - ", " - ", "minus", "\\S(291)",
      ""}},
    {"greater", {Leaf::kSymbol, 575, "", 0}, Look::kPlain,
     {"<mo>&#x3e;</mo>",
      ">", " > ", " > ", "greater than", "\\S(575)",
      ""}},
    // The text mark, not the letter it is named after.
    {"pilcrow", {Leaf::kSymbol, 31, "", 0}, Look::kPlain,
     {"<mo>&#xb6;</mo>",
      "\\P", " \u00B6 ", " \\[Paragraph] ", "symbol of P", "\\S(31)",
      ""}},
    {"rightarrow", {Leaf::kSymbol, 401, "", 0}, Look::kPlain,
     {"<mo>&#x2192;</mo>",
      "\\rightarrow", " rarr ", " \\[RightArrow] ", "right arrow", "\\S(401)",
      ""}},
    {"not equal", {Leaf::kSymbol, 304, "", 0}, Look::kPlain,
     {"<mo>&#x2260;</mo>",
      "\\ne", " != ", " != ", "not equals", "\\S(304)",
      ""}},
    {"Bbbk", {Leaf::kSymbol, 1, "", 0}, Look::kPlain,
     {"<mi>&#x43a;</mi>",
      "\\Bbbk", " \u043A ", "  ", "symbol of Bbbk", "\\S(1)",
      "The Symbol was not converted : 1\n"}},
    {"unknown", {Leaf::kSymbol, 714, "", 0}, Look::kPlain,
     {"<!--The Symbol is not supported. Converted to '?' : 714--><mo>&#x003F;</mo>",
      "%The Symbol was not converted:714\n", "  ", "  ", "symbol of shortleftrightarrow", "\\S(714)",
      "The Symbol is not supported. Converted to '?' : 714\n"
      "The Symbol was not converted : 714\n"
      "The Symbol was not converted : 714\n"
      "The Symbol was not converted : 714\n"}},
    {"beyond the version", {Leaf::kSymbol, 741, "", 0}, Look::kPlain,
     {"<!--The Symbol is not supported. Converted to '?' : 741--><mo>&#x003F;</mo>",
      "%The Symbol was not converted:741\n", "  ", "  ", "", "\\C[,,,,,,12,1,128,](?)",
      "The Symbol is not supported. Converted to '?' : 741\n"
      "The Symbol was not converted : 741\n"
      "The Symbol was not converted : 741\n"
      "The Symbol was not converted : 741\n"
      "The Symbol was not converted : 741\n"
      "The Symbol is not supported. Converted to '?' : 741\n"}},
    {"strut 4", {Leaf::kSymbol, 401, "", 4}, Look::kPlain,
     {"<mpadded lspace=\".5 width\" width=\"2 width\"><mo>&#x2192;</mo></mpadded>",
      "\\rightarrow", " rarr ", " \\[RightArrow] ", "right arrow", "\\S(401)",
      ""}},
};

// AsciiMath sets upright letters as quoted text, but warns of it only when the attributes are set
// and the face is upright or plain: the unset "x" and the bold one are quoted without a warning,
// and the italic one needs no quotes. At face 0 a known function name is one mi, while "abc" is
// split into three. Names without a LaTeX command of their own, such as "cosec", go through
// \operatorname, which needs the AMS packages passed here.
const LeafCase kCharacterCases[] = {
    {"x", {Leaf::kCharacters, 0, "x", 0}, Look::kUnset,
     {"<mi>x</mi>",
      "x", " \"x\" ", " x ", "x", "\\C(x)",
      ""}},
    {"x bold", {Leaf::kCharacters, 0, "x", 0}, Look::kBold,
     {"<mi mathvariant=\"bold\">x</mi>",
      "\\mathbf{x}", " bb\"x\" ", " x ", "bold x", "\\C[,,,,,,12,2,0,](x)",
      ""}},
    {"x italic", {Leaf::kCharacters, 0, "x", 0}, Look::kItalic,
     {"<mi mathvariant=\"italic\">x</mi>",
      "x", " x ", " x ", "x", "\\C[,,,,,,12,4,0,](x)",
      ""}},
    {"x bold italic", {Leaf::kCharacters, 0, "x", 0}, Look::kBoldItalic,
     {"<mi mathvariant=\"bold-italic\">x</mi>",
      "\\boldsymbol{x}", " bbx ", " x ", "italic bold x", "\\C[,,,,,,12,6,0,](x)",
      ""}},
    {"x red", {Leaf::kCharacters, 0, "x", 0}, Look::kRed,
     {"<mi mathcolor=\"#ff0000\" mathvariant=\"normal\">x</mi>",
      "{\\color{red}{x}}", " \"x\" ", " x ", "x", "\\C(x)",
      "For better output : AsciiMath has no upright letters: written as quoted text\n"}},
    {"x nudged", {Leaf::kCharacters, 0, "x", 0}, Look::kNudged,
     {"<mi mathvariant=\"normal\">x</mi>",
      "\\kern0.5em\\raise0.5ex\\hbox{$x$}", " \"x\" ", " x ", "x", "\\C[110,-110,,,,,12,1,0,](x)",
      "For better output : AsciiMath has no upright letters: written as quoted text\n"}},
    {"abc upright", {Leaf::kCharacters, 0, "abc", 0}, Look::kUpright,
     {"<mi mathvariant=\"normal\">a</mi><mi mathvariant=\"normal\">b</mi><mi mathvariant=\"normal\">c</mi>",
      "\\mathrm{abc}", " \"abc\" ", " abc ", "a b c", "\\C[,,,,,,12,0,,](abc)",
      "For better output : AsciiMath has no upright letters: written as quoted text\n"}},
    {"AB", {Leaf::kCharacters, 0, "AB", 0}, Look::kPlain,
     {"<mi mathvariant=\"normal\">A</mi><mi mathvariant=\"normal\">B</mi>",
      "AB", " \"AB\" ", " AB ", "capital a capital b", "\\C(AB)",
      "For better output : AsciiMath has no upright letters: written as quoted text\n"}},
    {"x+1", {Leaf::kCharacters, 0, "x+1", 0}, Look::kPlain,
     {"<mi mathvariant=\"normal\">x</mi><mo>+</mo><mn>1</mn>",
      "x+1", " \"x+1\" ", " x+1 ", "x + 1", "\\C(x+1)",
      "For better output : AsciiMath has no upright letters: written as quoted text\n"}},
    {"3.14", {Leaf::kCharacters, 0, "3.14", 0}, Look::kPlain,
     {"<mn>3.14</mn>",
      "3.14", "3.14", "3.14", "3 period 1 4", "\\C(3.14)",
      ""}},
    {"50%", {Leaf::kCharacters, 0, "50%", 0}, Look::kPlain,
     {"<mn>50</mn><mo>%</mo>",
      "50\\%", "50%", "50%", "5 0 percent sign", "\\C(50%)",
      ""}},
    {"specials", {Leaf::kCharacters, 0, "\\^~#$%&_{}", 0}, Look::kPlain,
     {"<mo>\\</mo><mo>^</mo><mo>~</mo><mo>#</mo><mo>$</mo><mo>%</mo><mo>&amp;</mo><mo>_</mo><mo stretchy=\"false\">{</mo><mo stretchy=\"false\">}</mo>",
      "\\backslash\\hat{}\\tilde{}\\#\\$\\%\\&\\_\\{\\}", "\\^~#$%&_{}", "\\^~#$%&_{}",
      "backslash circumflex accent tilde number sign dollar sign percent sign ampersand low line left brace "
      "right brace",
      "\\C(\\\\^~#$%&_\\{\\})",
      "For better output : AsciiMath has no bracket characters: written as a fence\n"}},
    {"sin", {Leaf::kCharacters, 0, "sin", 0}, Look::kUpright,
     {"<mi>sin</mi>",
      "\\sin", " sin ", " sin ", "sine", "\\C[,,,,,,12,0,,](sin)",
      ""}},
    {"det", {Leaf::kCharacters, 0, "det", 0}, Look::kUpright,
     {"<mi>det</mi>",
      "\\det", " det ", " det ", "determinant", "\\C[,,,,,,12,0,,](det)",
      ""}},
    {"cosec", {Leaf::kCharacters, 0, "cosec", 0}, Look::kUpright,
     {"<mi>cosec</mi>",
      "\\operatorname{cosec}", " cosec ", " cosec ", "c o s e c", "\\C[,,,,,,12,0,,](cosec)",
      ""}},
    {"mod", {Leaf::kCharacters, 0, "mod", 0}, Look::kUpright,
     {"<mi>mod</mi>",
      "\\operatorname{mod}", " mod ", " mod ", "m o d", "\\C[,,,,,,12,0,,](mod)",
      ""}},
    {"Im", {Leaf::kCharacters, 0, "Im", 0}, Look::kUpright,
     {"<mi>Im</mi>",
      "\\operatorname{Im}", " Im ", " Im ", "capital i m", "\\C[,,,,,,12,0,,](Im)",
      ""}},
    {"word", {Leaf::kWord, 0, "lim", 0}, Look::kUnset,
     {"<mi>lim</mi>",
      "lim", " lim ", " lim ", "limit", "\\W(lim)",
      ""}},
    {"double-struck", {Leaf::kCharacters, 0, "Rr1", 0}, Look::kDoubleStruck,
     {"<mi>&#x211d;</mi><mi>&#x1d563;</mi><mn>&#x1d7d9;</mn>",
      "\\mathbb{R}\\mathrm{r}1", " bbbRbbbrbbb1 ", " \\[DoubleStruckCapitalR]\\[DoubleStruckR]1 ", "capital r r 1",
      "\\C[,,,33,,,12,1,0,](Rr1)",
      "For better output : LaTeX has no double-struck lower-case letters or digits: written as upright characters\n"}},
    {"script", {Leaf::kCharacters, 0, "Lb", 0}, Look::kScript,
     {"<mi>&#x2112;</mi><mi>&#x1d4b7;</mi>",
      "\\mathcal{L}\\text{\\usefont{OT1}{pzc}{m}{it}b}", " ccLccb ", " \\[ScriptCapitalL]\\[ScriptB] ", "capital l b", "\\C[,,,34,,,12,1,0,](Lb)",
      ""}},
    {"fraktur", {Leaf::kCharacters, 0, "Gg", 0}, Look::kFraktur,
     {"<mi>&#x1d50a;</mi><mi>&#x1d524;</mi>",
      "\\mathfrak{Gg}", " frGfrg ", " \\[GothicCapitalG]\\[GothicG] ", "german capital g german g",
      "\\C[,,,35,,,12,1,0,](Gg)",
      ""}},
    {"sans-serif", {Leaf::kCharacters, 0, "L", 0}, Look::kSans,
     {"<mi mathvariant=\"sans-serif\">L</mi>",
      "\\mathsf{L}", " sfL ", " L ", "capital l", "\\C[,,,36,,,12,1,0,](L)",
      ""}},
    {"strut 4", {Leaf::kCharacters, 0, "x", 4}, Look::kPlain,
     {"<mpadded lspace=\".5 width\" width=\"2 width\"><mi mathvariant=\"normal\">x</mi></mpadded>",
      "x", " \"x\" ", " x ", "x", "\\C(x)",
      "For better output : AsciiMath has no upright letters: written as quoted text\n"}},
};

const LeafCase kUnicodeCases[] = {
    {"euro", {Leaf::kUnicode, 0x20AC, "", 0}, Look::kUnset,
     {"<mtext>&#x20ac;</mtext>",
      "\\text{\\texteuro}", "\u20AC", "\\[Euro]", "symbol of euro", "\\u(8364)",
      ""}},
    {"euro red", {Leaf::kUnicode, 0x20AC, "", 0}, Look::kRed,
     {"<mtext mathcolor=\"#ff0000\">&#x20ac;</mtext>",
      "{\\color{red}{\\text{\\texteuro}}}", "\u20AC", "\\[Euro]", "symbol of euro", "\\u(8364)",
      ""}},
    {"infinity", {Leaf::kUnicode, 0x221E, "", 0}, Look::kPlain,
     {"<mi>&#x221e;</mi>",
      "\\infty", "oo", "\\[Infinity]", "infinity", "\\u(8734)",
      ""}},
    {"infinity bold", {Leaf::kUnicode, 0x221E, "", 0}, Look::kBold,
     {"<mi mathvariant=\"bold\">&#x221e;</mi>",
      "\\mathbf{\\infty}", "oo", "\\[Infinity]", "infinity", "\\u[,,,,,,12,2,0,](8734)",
      ""}},
    {"infinity nudged", {Leaf::kUnicode, 0x221E, "", 0}, Look::kNudged,
     {"<mi>&#x221e;</mi>",
      "\\kern0.5em\\raise0.5ex\\hbox{$\\infty$}", "oo", "\\[Infinity]", "infinity", "\\u[110,-110,,,,,12,1,0,](8734)",
      ""}},
    {"not equal", {Leaf::kUnicode, 0x2260, "", 0}, Look::kPlain,
     {"<mo>&#x2260;</mo>",
      "\\ne", "!=", "!=", "not equals", "\\u(8800)",
      ""}},
    {"plus-minus", {Leaf::kUnicode, 0x00B1, "", 0}, Look::kPlain,
     {"<mo>&#xb1;</mo>",
      "\\text{\\textpm}", "+-", "\\[PlusMinus]", "plus or minus", "\\u(177)",
      ""}},
    {"superscript two", {Leaf::kUnicode, 0x00B2, "", 0}, Look::kPlain,
     {"<mtext>&#xb2;</mtext>",
      "\\text{\\texttwosuperior}", "^2", "", "", "\\u(178)",
      "The Unicode was not converted : 178\nThe Unicode was not converted : 178\n"}},
    {"double-struck A", {Leaf::kUnicode, 0x1D538, "", 0}, Look::kPlain,
     {"<mi>&#x1d538;</mi>",
      "\\mathbb{A}", "bbbA", "\\[DoubleStruckCapitalA]", "double-struck capital a", "\\u(120120)",
      ""}},
    {"script C", {Leaf::kUnicode, 0x1D49E, "", 0}, Look::kPlain,
     {"<mi>&#x1d49e;</mi>",
      "\\mathcal{C}", "ccC", "\\[ScriptCapitalC]", "script capital c", "\\u(119966)",
      ""}},
    {"unknown", {Leaf::kUnicode, 0x4E00, "", 0}, Look::kPlain,
     {"<!--The Unicode is not supported. Converted to '?' : 19968--><mo>&#x003F;</mo>",
      "%The Unicode was not converted:19968\n", "\u4E00", "", "", "\\u(19968)",
      "The Unicode is not supported. Converted to '?' : 19968\n"
      "The Unicode was not converted : 19968\n"
      "The Unicode was not converted : 19968\n"
      "The Unicode was not converted : 19968\n"}},
    {"strut 5", {Leaf::kUnicode, 0x221E, "", 5}, Look::kPlain,
     {"<mpadded width=\"2 width\"><mi>&#x221e;</mi></mpadded>",
      "\\infty", "oo", "\\[Infinity]", "infinity", "\\u(8734)",
      ""}},
};

// A "For better output" warning means that the format has no exact space and wrote a substitute or
// nothing; kind 9 gets one each from MathML, LaTeX and AsciiMath. WolframAlpha writes one blank in
// every row and speech writes nothing, neither with a warning. The kinds of width 0 are a plain
// blank in LaTeX, which math mode ignores.
const LeafCase kSpaceCases[] = {
    {"kind 0", {Leaf::kSpace, 0, "", 0}, Look::kPlain,
     {"<mspace width=\"0\"/>",
      " ", "", " ", "", "\\SP(0)",
      ""}},
    {"kind 6", {Leaf::kSpace, 6, "", 0}, Look::kPlain,
     {"<mspace width=\"1em\"/>",
      "\\hspace{1em}", " quad ", " ", "", "\\SP(6)",
      ""}},
    {"kind 9", {Leaf::kSpace, 9, "", 0}, Look::kPlain,
     {"<mspace width=\"0.125em\"/>",
      "\\,", "", " ", "", "\\SP(9)",
      "For better output : MathML has no space of kind 9: written as mspace 0.125em\n"
      "For better output : LaTeX has no space of kind 9: written as \\,\n"
      "For better output : AsciiMath has no space of this width: written as nothing\n"}},
    {"kind 11", {Leaf::kSpace, 11, "", 0}, Look::kPlain,
     {"<mspace width=\"0.25em\"/>",
      "\\>", "", " ", "", "\\SP(11)",
      "For better output : MathML has no space of kind 11: written as mspace 0.25em\n"
      "For better output : AsciiMath has no space of this width: written as nothing\n"}},
    {"kind 13", {Leaf::kSpace, 13, "", 0}, Look::kPlain,
     {"<mspace width=\"0.5em\"/>",
      "\\quad", "\\ ", " ", "", "\\SP(13)",
      "For better output : MathML has no space of kind 13: written as mspace 0.5em\n"
      "For better output : AsciiMath has no space of this width: written as blanks\n"}},
    {"kind 14", {Leaf::kSpace, 14, "", 0}, Look::kPlain,
     {"<mspace width=\"1em\"/>",
      "\\qquad", " qquad ", " ", "", "\\SP(14)",
      "For better output : MathML has no space of kind 14: written as mspace 1em\n"}},
    {"kind 21", {Leaf::kSpace, 21, "", 0}, Look::kPlain,
     {"<mspace width=\"1.0mm\"/>",
      "\\hspace{1.0mm}", "", " ", "", "\\SP(21)",
      "For better output : AsciiMath has no space of this width: written as nothing\n"}},
    {"kind 31, negative", {Leaf::kSpace, 31, "", 0}, Look::kPlain,
     {"<mspace width=\"-1pt\"/>",
      "\\hspace{-1pt}", "", " ", "", "\\SP(31)",
      "For better output : AsciiMath has no space of this width: written as nothing\n"}},
    {"kind 27", {Leaf::kSpace, 27, "", 0}, Look::kPlain,
     {"<mspace width=\"0\"/>",
      " ", "", " ", "", "\\SP(27)",
      ""}},
};

}  // namespace

TEST(SymbolLeaf, EveryFormat) {
  // Each row gets a tree and context of its own, so no warning carries over into the next row.
  for (const LeafCase& c : kSymbolCases) ExpectOutputs(c);
}
TEST(CharacterLeaf, EveryFormat) {
  for (const LeafCase& c : kCharacterCases) ExpectOutputs(c);
}
TEST(UnicodeLeaf, EveryFormat) {
  for (const LeafCase& c : kUnicodeCases) ExpectOutputs(c);
}
TEST(SpaceLeaf, EveryFormat) {
  for (const LeafCase& c : kSpaceCases) ExpectOutputs(c);
}

namespace {

// A box of leaves (unset attributes), for what joining them does.
struct Row {
  CMlContext context;
  CMlBox box;
  explicit Row(const std::vector<LeafData>& leaves) {
    // The box keeps the leaves in the order given, which is the order they are joined in.
    for (const LeafData& d : leaves) box.AddChild(MakeLeaf(d));
  }
  std::string Latex(const st_export_param_ltx& params = LeafLatexParams()) {
    return box.GenerateLatex(context, params);
  }
};

// LaTeX rows that show how neighbouring leaves are joined.
struct JoinCase {
  std::vector<LeafData> leaves;
  const char* latex;
};
// A blank is added only where a command name would run into a following letter: \alpha before "x"
// needs one, \alpha before \rightarrow and \rightarrow before "2" do not. In the last row the text
// is "a" and two backslashes, and only the second \backslash meets a letter.
const JoinCase kJoinCases[] = {
    {{{Leaf::kSymbol, 57, "", 0}, {Leaf::kCharacters, 0, "x", 0}}, "\\alpha x"},
    {{{Leaf::kCharacters, 0, "x", 0}, {Leaf::kSymbol, 187, "", 0}, {Leaf::kCharacters, 0, "y", 0}}, "x=y"},
    {{{Leaf::kCharacters, 0, "x", 0}, {Leaf::kSpace, 13, "", 0}, {Leaf::kCharacters, 0, "y", 0}}, "x\\quad y"},
    {{{Leaf::kSymbol, 57, "", 0}, {Leaf::kSymbol, 401, "", 0}, {Leaf::kCharacters, 0, "2", 0}}, "\\alpha\\rightarrow2"},
    {{{Leaf::kCharacters, 0, "\\", 0}, {Leaf::kCharacters, 0, "x", 0}}, "\\backslash x"},
    {{{Leaf::kCharacters, 0, "a\\\\", 0}, {Leaf::kCharacters, 0, "b", 0}}, "a\\backslash\\backslash b"},
};

// The packages of the bits the tables grant: AMS, colour and textcomp.
const char kPackages[] =
    "\\usepackage{amsmath}\n\\usepackage{amssymb}\n\\usepackage{color}\n\\usepackage{textcomp}\n";

}  // namespace

TEST(LeafLatex, NeighboursAreSeparatedNotBraced) {
  for (const JoinCase& c : kJoinCases) {
    Row row(c.leaves);
    EXPECT_EQ(row.Latex(), c.latex);
  }
  // A function name stays a command before a letter.
  Row sinx({{Leaf::kCharacters, 0, "sin", 0}, {Leaf::kCharacters, 0, "x", 0}});
  // Row leaves attributes unset, so both the flag and face 0 are set here to make "sin" a function
  // name. The "x" beside it stays unset.
  static_cast<CMlCharacter*>(sinx.box.GetChild(0))->EditAttribute().m_bSet = true;
  static_cast<CMlCharacter*>(sinx.box.GetChild(0))->EditAttribute().m_iFace = 0;
  EXPECT_EQ(sinx.Latex(), "\\sin x");
  // \sin belongs to plain LaTeX, so the result is the same without AMS mode or packages.
  EXPECT_EQ(sinx.Latex(LatexParams(0, 0)), "\\sin x");
}

// A function name in a letter alphabet is letters of that alphabet: the
// command would lose the alphabet.
TEST(LeafLatex, FunctionNameInAnAlphabetKeepsTheAlphabet) {
  Tree tree({Leaf::kCharacters, 0, "sin", 0}, Look::kFraktur);
  // The look leaves the face at 1. Face 0 is the one that makes "sin" a function name, so with it
  // set only the alphabet can be what keeps \sin from being written.
  tree.leaf->EditAttribute().m_iFace = 0;
  EXPECT_EQ(tree.leaf->GenerateLatex(tree.context, LeafLatexParams()), "\\mathfrak{sin}");
}

TEST(LeafLatex, FunctionNamesWithoutAmsAreUpright) {
  Tree tree({Leaf::kCharacters, 0, "cov", 0}, Look::kUpright);
  // \operatorname comes from the AMS packages; without them the name is set as upright letters.
  // "cov" serves here because, unlike "sin", it has no command of its own.
  EXPECT_EQ(tree.leaf->GenerateLatex(tree.context, LatexParams(0, 0)), "\\mathrm{cov}");
  EXPECT_EQ(tree.leaf->GenerateLatex(tree.context, LatexParams(1, 0x1)), "\\operatorname{cov}");
}

// The rows call the leaf directly, not through the writer, which would add the AMS bit for mode 1.
// So mode 1 with no packages still refuses the double-struck A and names the packages that would
// allow it. In mode 2 the same kind of refusal gives no such advice.
TEST(LeafLatex, WhatAModeCannotWriteIsReported) {
  struct Case {
    LeafData leaf;
    int mode;
    uint32_t packages;
    int comments;
    const char* latex;
    const char* warnings;
  } cases[] = {
      {{Leaf::kSymbol, 1, "", 0}, 0, 0, 0, "", "The Symbol was not converted : 1  Please use AMS-Latex.\n"},
      {{Leaf::kSymbol, 1, "", 0}, 0, 0, 1, "%The Symbol was not converted:1  Please use AMS-Latex.\n",
       "The Symbol was not converted : 1  Please use AMS-Latex.\n"},
      {{Leaf::kSymbol, 154, "", 0}, 2, 0, 0, "", "The Symbol was not converted : 154\n"},
      {{Leaf::kSymbol, 187, "", 0}, 2, 0, 0, "=", ""},
      {{Leaf::kUnicode, 0x221E, "", 0}, 0, 0, 0, "", "The Unicode was not converted : 8734  Please use AMS-Latex.\n"},
      {{Leaf::kUnicode, 0x221E, "", 0}, 2, 0, 0, "", "The Unicode was not converted : 8734\n"},
      {{Leaf::kUnicode, 0x1D538, "", 0}, 1, 0, 0, "",
       "The Unicode was not converted : 120120  Please use AMS-Latex,txfonts,pxfonts.\n"},
      {{Leaf::kSpace, 0, "", 0}, 2, 0, 0, "", ""},
      {{Leaf::kSpace, 6, "", 0}, 2, 0, 0, "\\quad", ""},
      {{Leaf::kSpace, 30, "", 0}, 0, 0, 0, "\\hspace{-0.5pt}", ""},
      {{Leaf::kSpace, 34, "", 0}, 2, 0, 0, "\\!\\!", ""},
      {{Leaf::kSpace, 40, "", 0}, 0, 0, 0, "", "The Equation was not converted : 40\n"},
      {{Leaf::kSpace, 5, "", 0}, 0, 0, 0, "\\hspace{0.33em}",
       "For better output : LaTeX has no space of kind 5: written as \\hspace{0.33em}\n"},
      {{Leaf::kSpace, 5, "", 0}, 2, 0, 0, "\\;", ""},
      {{Leaf::kSpace, 3, "", 0}, 0, 0, 0, "\\hspace{0.33em}", ""},
  };
  for (const Case& c : cases) {
    Tree tree(c.leaf, Look::kUnset);
    // The LaTeX must be generated before the warnings are read. The comment option changes only
    // the text: symbol 1 gives the same warning in both of its rows, but a "%" line in the output
    // only when comments are on.
    EXPECT_EQ(tree.leaf->GenerateLatex(tree.context, LatexParams(c.mode, c.packages, c.comments)), c.latex);
    EXPECT_EQ(Warnings(tree.context), c.warnings);
  }
}

// Every LaTeX text of the tables and every space kind, typeset in one document with the packages
// the leaves ask for (AMS, colour, textcomp).
TEST(LeafLatex, EveryCaseTypesets) {
  // Checked first, so that a machine without pdflatex skips the test and does not report a
  // typesetting error.
  if (PdflatexPath().empty()) GTEST_SKIP() << "pdflatex is not installed (scripts/install-deps installs it)";
  std::string body;
  using Table = std::span<const LeafCase>;
  for (Table table : {Table(kSymbolCases), Table(kCharacterCases), Table(kUnicodeCases), Table(kSpaceCases)}) {
    for (const LeafCase& c : table) {
      Tree tree(c.leaf, c.look);
      const std::string latex = tree.leaf->GenerateLatex(tree.context, LeafLatexParams());
      // The name goes into a TeX comment so that a failure can be traced to its row. The closing
      // \] follows the leaf directly, which works even for a leaf that gives only a "%" comment,
      // such as symbol 714, because that comment brings its own line end.
      body += "% " + std::string(c.name) + "\n\\[" + latex + "\\]\n";
    }
  }
  // These are typeset as they are joined, so a missing blank would show up as an undefined command
  // such as \alphax.
  for (const JoinCase& c : kJoinCases) body += "\\[" + Row(c.leaves).Latex() + "\\]\n";
  // This walks the whole space table, so a kind added there is typeset without a new row here.
  for (const stspace& row : astSpace) {
    const LeafData space{Leaf::kSpace, static_cast<uint32_t>(row.kind), "", 0};
    // Standing between two letters, the space command also goes through the joining: \quad must
    // come out apart from the "y".
    body += "\\[" + Row({{Leaf::kCharacters, 0, "x", 0}, space, {Leaf::kCharacters, 0, "y", 0}}).Latex() + "\\]\n";
  }
  std::string log;
  const bool typeset = PdflatexCompiles("leaves", kPackages, body, log);
  const std::size_t error = log.find("\n!");  // TeX's error lines begin with "!"
  // A TeX log opens with long lists of loaded files, so the message starts at the first error and
  // stops after 2000 characters. Without an error line it starts at 0, as substr throws on a
  // position past the end.
  EXPECT_TRUE(typeset) << body << "\n" << log.substr(error == std::string::npos ? 0 : error, 2000);
}

// A sign of one-byte text is written as text exactly where the program
// spaces it as an ordinary character: an operator it spaces stays an "mo".
TEST(CharacterLeaf, OneByteSignsAreTextWhereTheProgramSpacesThemAsOrdinary) {
  // Only the upper half is checked, where a byte's meaning depends on the character set; the
  // spacing table is asked by byte and the sign test by the Unicode character that Mac OS Roman
  // gives it.
  for (int byte = 0x80; byte < 0x100; ++byte) {
    const SInt16 part = CEqnSymbolTables::eqn_get_part_relation_tbl(byte);
    const bool ordinarySign = MlIsOrdinaryOneByteSign(MacRomanToUnicode(UInt8(byte)));
    // The check runs one way: a sign must be spaced as ordinary, but a byte spaced as ordinary
    // need not be a sign.
    if (ordinarySign) EXPECT_EQ(part, EQPART_ORDINARY) << byte;
    if (part == EQPART_BINARY || part == EQPART_RELATION) EXPECT_FALSE(ordinarySign) << byte;
  }
}

// In content markup a plain number is the bare text of a cn, but a coloured one needs an mn inside
// to carry the colour. A strut has no content form, so the leaf becomes a semantics element with
// an empty apply and the padded presentation as its annotation. A control byte becomes U+FFFD; its
// literal is split because "\x01b" would be read as the single byte 0x1B.
TEST(CharacterLeaf, MathMLMarkup) {
  struct Case {
    LeafData leaf;
    Look look;
    bool content;
    const char* mathml;
  } cases[] = {
      {{Leaf::kCharacters, 0, "12", 0}, Look::kPlain, true, "<cn>12</cn>"},
      {{Leaf::kCharacters, 0, "12", 0}, Look::kRed, true, "<cn><mn mathcolor=\"#ff0000\">12</mn></cn>"},
      {{Leaf::kCharacters, 0, "x", 4}, Look::kPlain, true,
       "<semantics><apply/><annotation-xml encoding=\"MathML-Presentation\"><mpadded lspace=\".5 width\" "
       "width=\"2 width\"><mi mathvariant=\"normal\">x</mi></mpadded></annotation-xml></semantics>"},
      {{Leaf::kCharacters, 0, "a&b&c&d", 0}, Look::kPlain, false,
       "<mi mathvariant=\"normal\">a</mi><mo>&amp;</mo><mi mathvariant=\"normal\">b</mi><mo>&amp;</mo><mi mathvariant=\"normal\">c</mi><mo>&amp;</mo><mi mathvariant=\"normal\">d</mi>"},
      {{Leaf::kCharacters, 0, "R&", 0}, Look::kDoubleStruck, false, "<mi>&#x211d;</mi><mo>&amp;</mo>"},
      {{Leaf::kCharacters, 0, "a\x01" "b", 0}, Look::kPlain, false,
       "<mi mathvariant=\"normal\">a</mi><mo>\xEF\xBF\xBD</mo><mi mathvariant=\"normal\">b</mi>"},
      {{Leaf::kSymbol, 401, "", 4}, Look::kPlain, true,
       "<semantics><apply/><annotation-xml encoding=\"MathML-Presentation\"><mpadded lspace=\".5 width\" "
       "width=\"2 width\"><mo>&#x2192;</mo></mpadded></annotation-xml></semantics>"},
      {{Leaf::kUnicode, 0x221E, "", 0}, Look::kBold, true, "<ci><mi mathvariant=\"bold\">&#x221e;</mi></ci>"},
  };
  for (const Case& c : cases) {
    Tree tree(c.leaf, c.look);
    // Comments stay on, but none is expected, as every leaf here can be converted.
    st_export_param params = MathParams();
    params.nContentMarkup = c.content;
    EXPECT_EQ(tree.MathML(params), c.mathml);
  }
}

// A run is written token by token, most of them copies of the one before:
// each must be what the character alone gives, in every look, with and
// without the fewer attributes that write bold letters as bold characters.
TEST(CharacterLeaf, ARunWritesAsItsCharactersOneByOne) {
  // The run may not hold two digits side by side or a function name: digits join into one mn, as
  // "50%" shows, and a name becomes one mi at the upright face, so neither could equal its
  // characters written singly. Its neighbouring letters are there to exercise the copied tokens,
  // its brackets, signs and blanks to break them up.
  const std::string run = "abc (x)+ y&z 1b[q]";
  for (Look look : {Look::kUnset, Look::kPlain, Look::kUpright, Look::kBold, Look::kItalic, Look::kRed}) {
    for (int minimize : {0, 1}) {
      st_export_param params = MathParams();
      params.nMinimizeAttr = static_cast<int16_t>(minimize);
      std::string oneByOne;
      // The temporary string lives until the end of this statement, so the pointer in the leaf
      // data stays valid while the tree is built and written.
      for (char c : run) oneByOne += Tree({Leaf::kCharacters, 0, std::string(1, c).c_str(), 0}, look).MathML(params);
      EXPECT_EQ(Tree({Leaf::kCharacters, 0, run.c_str(), 0}, look).MathML(params), oneByOne)
          << static_cast<int>(look) << " " << minimize;
    }
  }
}

// The second result tells what the run was made of: 1 for digits, 2 for "abc", 0 for the mixed and
// named ones, and 1 for a lone period too. Reading numbers whole applies to pure digits: "123"
// stays together, but "3.14" is still spoken digit by digit. The dash option joins the words of
// one name, not the names: "capital-a capital-b".
TEST(CharacterLeaf, SpokenRunKinds) {
  struct Case {
    const char* text;
    int byWord, wholeNumber, dash;
    const char* speech;
    int runKind;
  } cases[] = {
      {"AB", 0, 0, 0, "capital a capital b", 0}, {"AB", 0, 0, 1, "capital-a capital-b", 0},
      {"abc", 1, 0, 0, "abc", 2},               {"abc", 0, 0, 0, "a b c", 2},
      {"123", 0, 1, 0, "123", 1},               {"123", 0, 0, 0, "1 2 3", 1},
      {"3.14", 0, 1, 0, "3 period 1 4", 0},     {".", 0, 0, 0, ".", 1},
      {"log", 0, 0, 1, "logarithm", 0},         {"ln", 0, 0, 1, "natural-logarithm", 0},
      {"(", 0, 0, 1, "left-parenthesis", 0},    {" x", 0, 0, 0, " x", 0},
  };
  for (const Case& c : cases) {
    CMlContext context;
    CMlCharacter leaf(c.text, false, 0);
    // The fields are filled by position, so a change in their order would silently switch on a
    // different option.
    st_export_param_mathspeech params{0, static_cast<int16_t>(c.byWord), static_cast<int16_t>(c.wholeNumber), 0, 0,
                                      static_cast<int16_t>(c.dash)};
    // Starts at a value no row expects, so a call that leaves it unset fails.
    int runKind = -1;
    EXPECT_EQ(leaf.GenerateMathSpeech(context, params, runKind), c.speech) << c.text;
    EXPECT_EQ(runKind, c.runKind) << c.text;
  }
}

// Each mark that would end or split a run in KVF takes one backslash, in
// one pass: a backslash of its own is doubled, the ones added are not.
TEST(CharacterLeaf, KvfEscapesEachMarkOnce) {
  CMlContext context;
  CMlCharacter leaf("a\\b,(c)d{e}[f]g\\,", false, 0);
  // The end shows the single pass: the text closes with a backslash and a comma, which become two
  // backslashes and then an escaped comma, three backslashes in all. A second pass would double
  // the added ones again.
  EXPECT_EQ(leaf.GenerateKvf(context, {}), "\\C(a\\\\b\\,\\(c\\)d\\{e\\}\\[f\\]g\\\\\\,)");
}

// The result is a space kind, or -1 when none fits. The second argument is the target platform, 0
// for Windows: there a width in points finds nothing, so "2pt" is -1, but 15 for the other
// platform. A size need not match a kind exactly: 0.05 em is taken as kind 25, or as 7 for
// Windows, while 1.5 em is too wide for any.
TEST(SpaceLeaf, KindsFromWidthsCommandsAndSizes) {
  EXPECT_EQ(CMlSpace::GetEqSpace("0.33em", 1, 977), 3);
  EXPECT_EQ(CMlSpace::GetEqSpace("2pt", 0, 977), -1);
  EXPECT_EQ(CMlSpace::GetEqSpace("2pt", 1, 977), 15);
  EXPECT_EQ(CMlSpace::GetEqSpace("1em", 1, 977), 6);  // before the full-size space 14
  EXPECT_EQ(CMlSpace::GetEqSpaceByLatex("~", 0, 977), 12);
  EXPECT_EQ(CMlSpace::GetEqSpaceByLatex("\\ ", 0, 977), 12);
  EXPECT_EQ(CMlSpace::GetEqSpaceByLatex("\\quad", 0, 977), 13);
  EXPECT_EQ(CMlSpace::GetEqSpaceByLatex("\\hspace{2pt}", 0, 977), -1);
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("0.2", "em", 1, 977), 8);
  // The same size gives different kinds by platform, so both are pinned.
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("0.05", "em", 1, 977), 25);
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("0.05", "em", 0, 977), 7);
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("1.5", "em", 1, 977), -1);
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("3", "pt", 0, 977), -1);
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("3", "pt", 1, 977), 16);
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("wide", "em", 1, 977), 25);  // not a number reads as 0
  // The lookup by size finds no kind for millimetres, although kind 21 is written as 1.0mm.
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("1", "mm", 1, 977), -1);
  // The negative kinds: in points only, never for Windows targets.
  EXPECT_EQ(CMlSpace::GetEqSpace("-1pt", 1, 977), 31);
  EXPECT_EQ(CMlSpace::GetEqSpace("-1pt", 0, 977), -1);
  EXPECT_EQ(CMlSpace::GetEqSpaceByLatex("\\hspace{-0.25mm}", 1, 977), 37);
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("-0.5", "pt", 1, 977), 30);
  // -2.5 pt still finds a kind, but -4.5 pt is beyond the range that is accepted.
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("-2.5", "pt", 1, 977), 34);
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("-4.5", "pt", 1, 977), -1);
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("-0.2", "em", 1, 977), -1);
  EXPECT_EQ(CMlSpace::GetEqSpaceBySize("-1", "pt", 0, 977), -1);
}

TEST(SpaceLeaf, EveryWidthIsALength) {
  for (const stspace& row : astSpace) {
    Tree tree({Leaf::kSpace, static_cast<uint32_t>(row.kind), "", 0}, Look::kPlain);
    EXPECT_NE(tree.MathML(), "") << row.kind;  // validated against the DTD
  }
}

// The spaces measured in the font size keep their share of it (an em), as
// the editor lays them out, whatever LaTeX command stands beside them; the
// en space is half an em.
TEST(SpaceLeaf, FontSizeSpacesAreTheirShareOfAnEm) {
  // Pairs of a space kind and the part of an em it must measure.
  const std::pair<int, double> shares[] = {{26, 1.0 / 16}, {9, 1.0 / 8}, {10, 1.0 / 6}, {11, 1.0 / 4},
                                           {12, 1.0 / 3}, {13, 1.0 / 2}, {14, 1.0},     {28, 1.0 / 2}};
  for (const auto& [kind, share] : shares) {
    const std::string width = CMlSpace::GetSpaceWidth(kind);
    // Asserted, because with a shorter text the size less two would wrap around to a huge count.
    ASSERT_GT(width.size(), 2u) << kind;
    EXPECT_EQ(width.substr(width.size() - 2), "em") << kind;
    double value = 0;
    // The unit is left out of the range, so for kind 9 "0.125em" is read as 0.125. If nothing can
    // be read the value stays 0, which fails below, as the smallest share is 1/16.
    std::from_chars(width.data(), width.data() + width.size() - 2, value);
    // The tolerance lets a width be written rounded, such as 0.33 for a third, yet is fine enough
    // to keep the listed shares apart.
    EXPECT_NEAR(value, share, 0.01) << kind;
  }
}

// One-byte text above 0x7F is in the creator's character set (Mac OS
// Roman or code page 1252): MathML and LaTeX write the characters the bytes
// stand for, LaTeX through the table's text commands, refused where the
// Unicode leaf is refused. Two-byte text has no table: LaTeX leaves it out.
TEST(CharacterLeaf, UpperHalfBytesAreTheCreatorsCharacters) {
  struct Case {
    int platform;
    const char* text;
    bool word;
    int mode;
    const char* mathml;
    const char* latex;
    const char* warnings;
  } cases[] = {
      {1, "Caf\x8E", false, 1, "<mi>C</mi><mi>a</mi><mi>f</mi><mi>\xC3\xA9</mi>", "Caf\\text{\\'{e}}", ""},
      {0, "Caf\xE9", false, 1, "<mi>C</mi><mi>a</mi><mi>f</mi><mi>\xC3\xA9</mi>", "Caf\\text{\\'{e}}", ""},
      {1, "\xB0", false, 1, "<mi>\xE2\x88\x9E</mi>", "\\infty", ""},
      {1, "a\x8E", false, 0, "<mi>a</mi><mi>\xC3\xA9</mi>", "a\\text{\\'{e}}", ""},
      // Two-byte text of no language the engine knows: left out, warned.
      {1, "\x82\xA0", true, 1, "<!--The Equation was not converted : 0-->", "",
       "The Equation was not converted : two-byte text\n"},
  };
  for (const Case& c : cases) {
    Tree tree({c.word ? Leaf::kWord : Leaf::kCharacters, 0, c.text, 0}, Look::kUnset);
    // Set before anything is generated, since it decides what a byte means: 0x8E under platform 1
    // and 0xE9 under platform 0 are both an e with an acute accent.
    tree.context.m_iTextPlatform = c.platform;
    const std::string mathml = tree.MathML();
    EXPECT_EQ(mathml, c.mathml) << c.text;
    // MathML has already warned about the two-byte text, so the list is emptied to compare the
    // warnings of LaTeX alone.
    tree.context.Report().warnings.ResetWarning();
    // The colour and textcomp bits are passed in mode 0 as well, so the accented letter is shown
    // to work outside AMS mode.
    EXPECT_EQ(tree.leaf->GenerateLatex(tree.context, LatexParams(c.mode, 0x403)), c.latex) << c.text;
    EXPECT_EQ(Warnings(tree.context), c.warnings) << c.text;
  }
}

// A kind past the model's last (39) has no row: MathML leaves it out with a
// warning (and a comment when asked) and the equation goes on.
TEST(SpaceLeaf, KindWithoutRowIsLeftOutOfMathML) {
  for (int comments : {0, 1}) {
    Tree tree({Leaf::kSpace, 40, "", 0}, Look::kPlain);
    ::MathML m;
    st_export_param params = MathParams();
    params.nWarningComment = static_cast<int16_t>(comments);
    // The call returns true and the error code stays 0: an unknown kind is a warning and must not
    // stop the conversion of the formula around it.
    EXPECT_TRUE(tree.leaf->GenerateMathML(tree.context, m.doc, m.root, false, false, params));
    EXPECT_EQ(m.Final(), comments ? "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">"
                                    "<!--The Equation was not converted : 40--></math>"
                                  : "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"/>");
    // Read before the other formats run, so that it holds only what MathML reported.
    EXPECT_EQ(Warnings(tree.context), "The Equation was not converted : 40\n");
    EXPECT_EQ(tree.context.Error().m_iCode, 0);
    // KVF keeps the number as it is, so the kind is not lost there, while AsciiMath leaves the
    // space out and WolframAlpha writes its usual blank.
    EXPECT_EQ(tree.leaf->GenerateKvf(tree.context, {}), "\\SP(40)");
    EXPECT_EQ(tree.leaf->GenerateAsciiMath(tree.context, {}), "");
    EXPECT_EQ(tree.leaf->GenerateWolframAlpha(tree.context, {}), " ");
  }
}

TEST(MathMLText, LastPassUndoesTheSecondEscaping) {
  // One level of escaping is removed: "&amp;#x3b1;" becomes a character reference again and
  // "a&amp;amp;b" becomes "a&amp;b", which is still well-formed.
  EXPECT_EQ(MlReplaceAmpUnicode("<mo>&amp;#x3b1;</mo><mi>a&amp;amp;b</mi>"), "<mo>&#x3b1;</mo><mi>a&amp;b</mi>");
  // Text inside an annotation is passed over, while the same characters in the mi before it are
  // changed.
  EXPECT_EQ(MlReplaceAmpUnicode("<mi>&amp;amp;</mi><annotation encoding=\"x\">&amp;amp;&amp;#x41;</annotation>"),
            "<mi>&amp;</mi><annotation encoding=\"x\">&amp;amp;&amp;#x41;</annotation>");
}
