// Content operators that have a presentation form of their own: function
// calls, named functions, brackets, fractions, scripts, roots and the
// vector-calculus and statistics operators. Arguments are counted in
// elements from the operator on; a missing one fails where it is read.
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlMid.h"
#include "MathMLConvert/elements/MlMultiScript.h"
#include "MathMLConvert/elements/MlRoot.h"
#include "MathMLConvert/elements/MlScript.h"
#include "MathMLConvert/elements/MlSymbol.h"
#include "MathMLConvert/elements/MlUnderOver.h"
#include "MathMLConvert/mathml/MathMLReader.h"

namespace {

// Symbol ids and stretchy kinds of the table.
constexpr int kNeg = 306, kRe = 35, kIm = 15, kNabla = 301, kCdot = 129, kTimes = 464, kSigma = 418;
// Both are passed as the second number of the element they draw: kOverLine in the over decoration
// of ReadConjugate, kMidLine in the divider of ReadFactorof.
constexpr int kOverLine = 23, kMidLine = 22;
// The script template ReadLog uses when the logarithm carries a base: it is filled through a base
// box and a lower box.
constexpr int kOperatorSub = 25;
constexpr int kParenLeft = 3, kParenRight = 4, kAngleLeft = 9, kAngleRight = 10;

}  // namespace

// ---------------------------------------------------------------- shared

bool CMlMathML::ReadArgument(const MlOperation& o, int k, CMlTemplate* box) {
  // k counts from 1 among the elements from o.start on, so k = 1 is the first operand and not the
  // operator. Several callers make no count check of their own and rely on the false returned here
  // when the operand is missing.
  return ReadChildNode(o.list, o.attribute, box, k, o.start);
}

// Reads arguments first to last, both included, and writes the separator before each one except
// the first: 2 to 4 gives three arguments and two separators. A range with last below first writes
// nothing and succeeds, which callers with optional arguments depend on.
bool CMlMathML::ReadArguments(const MlOperation& o, int first, int last, const char* separator, CMlTemplate* box) {
  for (int k = first; k <= last; ++k)
    if ((k > first && !CreateCharacter(separator, o.attribute, box)) || !ReadArgument(o, k, box)) return false;
  return true;
}

// Puts the arguments, separated by commas, in one pair of parentheses after a name the caller has
// already written. With no arguments the flag decides: false leaves the bare name, true still
// writes an empty pair.
bool CMlMathML::ReadCallArguments(const MlOperation& o, bool emptyParentheses) {
  const int n = GetNumOfElement(o.list, o.start);
  if (n == 0 && !emptyParentheses) return true;
  CMlFence* fence = CreateFence("(", ")", 0, 0, o.attribute, o.parent);
  return fence && ReadArguments(o, 1, n, ",", fence->GetContentBox());
}

// Makes a script node in the given box and sets its right script, index 0, to the template asked
// for. The caller fills the base box and then the upper or lower right box to match that template:
// kMlSuperscript goes with GetRightUpScriptBox(0), kMlSubscript with GetRightDownScriptBox(0). The
// result may be null and must be tested before use.
CMlMultiScript* CMlMathML::AppendScript(const MlOperation& o, int scriptTemplate, CMlTemplate* box,
                                        const char* detail) {
  auto* script = Make<CMlMultiScript>(detail, *box, &o.attribute, 0, 1);
  if (script) script->SetRightTemplateNumber(0, scriptTemplate);
  return script;
}

// ---------------------------------------------------------------- function calls

bool CMlMathML::ReadCSymbol(const MlOperation& o) {
  return ReadNode(o.op, o.attribute, o.parent, MlFollowing()) && ReadCallArguments(o, false);
}

// Calls ReadCI directly, where the other two call readers dispatch the operator through ReadNode.
// A function without arguments stays a bare name.
bool CMlMathML::ReadCIFunction(const MlOperation& o) {
  return ReadCI(o.op, o.attribute, o.parent, MlFollowing()) && ReadCallArguments(o, false);
}

// Every argument goes into the call: f(x, y) is not f.
bool CMlMathML::ReadFNInApply(const MlOperation& o) {
  return ReadNode(o.op, o.attribute, o.parent, MlFollowing()) && ReadCallArguments(o, false);
}

// The operator's own name is the text written. Unlike the other calls, it keeps its parentheses
// when there are no arguments.
bool CMlMathML::ReadGcdLcm(const MlOperation& o) {
  return CreateCharacter(o.name, o.attribute, o.parent) && ReadCallArguments(o, true);
}

bool CMlMathML::ReadDomain(const MlOperation& o) {
  // The count is tested before anything is written, so a wrong number of arguments leaves no name
  // behind in the parent.
  if (GetNumOfElement(o.list, o.start) != 1) return Fail(5, "ReadDomain");
  if (!CreateCharacter(o.name, o.attribute, o.parent)) return false;
  CMlFence* fence = CreateFence("(", ")", 0, 0, o.attribute, o.parent);
  return fence && ReadArgument(o, 1, fence->GetContentBox());
}

bool CMlMathML::ReadArgReal(const MlOperation& o) {
  // Any name other than real and imaginary falls through to the text "arg".
  const bool written = o.name == "real"        ? CreateSymbol(kRe, o.attribute, o.parent)
                       : o.name == "imaginary" ? CreateSymbol(kIm, o.attribute, o.parent)
                                               : CreateCharacter("arg", o.attribute, o.parent);
  if (!written) return false;
  CMlFence* fence = CreateFence("(", ")", 0, 0, o.attribute, o.parent);
  return fence && ReadArgument(o, 1, fence->GetContentBox());
}

// ln x, det A: the name, then the argument without parentheses.
bool CMlMathML::ReadPreSymbol(const MlOperation& o) {
  return CreateCharacter(o.name, o.attribute, o.parent) && ReadArgument(o, 1, o.parent);
}

bool CMlMathML::ReadDeterminant(const MlOperation& o) {
  return CreateCharacter("det", o.attribute, o.parent) && ReadArgument(o, 1, o.parent);
}

bool CMlMathML::ReadLog(const MlOperation& o) {
  // One argument is a plain logarithm. Otherwise the first argument is the base and the second the
  // operand: 2 and x give log with a lowered 2, then x.
  if (GetNumOfElement(o.list, o.start) == 1)
    return CreateCharacter("log", o.attribute, o.parent) && ReadArgument(o, 1, o.parent);
  auto* script = Make<CMlScript>("CMlMathML::ReadLog", *o.parent, &o.attribute, kOperatorSub);
  // The operand goes into o.parent and not into the script, so it follows the whole node at normal
  // size.
  return script && CreateCharacter("log", o.attribute, script->GetBaseBox()) &&
         ReadArgument(o, 1, script->GetLowerBox()) && ReadArgument(o, 2, o.parent);
}

// ---------------------------------------------------------------- brackets

bool CMlMathML::ReadAbs(const MlOperation& o) {
  CMlFence* fence = CreateFence("|", "|", 0, 0, o.attribute, o.parent);
  return fence && ReadArgument(o, 1, fence->GetContentBox());
}

bool CMlMathML::ReadFloorCeiling(const MlOperation& o) {
  const bool floor = o.name == "floor";
  // The bracket kinds go in pairs, left then right: 11 and 12 for floor, 13 and 14 for anything
  // else that arrives here.
  auto* fence = Make<CMlFence>("CMlMathML::ReadFloorCeiling", *o.parent, &o.attribute, 0, floor ? 11 : 13,
                               floor ? 12 : 14);
  return fence && ReadArgument(o, 1, fence->GetContentBox());
}

bool CMlMathML::ReadQuotient(const MlOperation& o) {
  CMlFence* fence = CreateFence("[", "]", 0, 0, o.attribute, o.parent);
  if (!fence) return false;
  // The fraction is made inside the fence's content box, so the square brackets enclose the whole
  // slashed quotient.
  auto* fraction = Make<CMlFraction>("CMlMathML::ReadQuotient", *fence->GetContentBox(), &o.attribute,
                                     kMlSlashFraction, -1);
  return fraction && ReadArgument(o, 1, fraction->GetNumeBox()) && ReadArgument(o, 2, fraction->GetDenoBox());
}

// ---------------------------------------------------------------- fractions, scripts, roots

bool CMlMathML::ReadDivide(const MlOperation& o) {
  auto* fraction = Make<CMlFraction>("CMlMathML::ReadDivide", *o.parent, &o.attribute, kMlVerticalFraction, -1);
  return fraction && ReadArgument(o, 1, fraction->GetNumeBox()) && ReadArgument(o, 2, fraction->GetDenoBox());
}

bool CMlMathML::ReadFactorof(const MlOperation& o) {
  auto* mid = Make<CMlMid>("CMlMathML::ReadFactorof", *o.parent, &o.attribute, kMidLine);
  return mid && ReadArgument(o, 1, mid->GetLeftBox()) && ReadArgument(o, 2, mid->GetRightBox());
}

bool CMlMathML::ReadFactorial(const MlOperation& o) {
  if (GetNumOfElement(o.list, o.start) != 1) return Fail(5, "ReadFactorial");
  // The operand is read first because the mark is appended after it in the same box.
  return ReadArgument(o, 1, o.parent) && CreateCharacter("!", o.attribute, o.parent);
}

bool CMlMathML::ReadNot(const MlOperation& o) {
  return CreateSymbol(kNeg, o.attribute, o.parent) && ReadArgument(o, 1, o.parent);
}

bool CMlMathML::ReadInverse(const MlOperation& o) {
  if (GetNumOfElement(o.list, o.start) != 1) return Fail(5, "ReadInverse");
  CMlMultiScript* script = AppendScript(o, kMlSuperscript, o.parent, "CMlMathML::ReadInverse");
  return script && ReadArgument(o, 1, script->GetBaseBox()) &&
         CreateCharacter("-1", o.attribute, script->GetRightUpScriptBox(0));
}

bool CMlMathML::ReadPower(const MlOperation& o) {
  if (GetNumOfElement(o.list, o.start) != 2) return Fail(5, "ReadPower");
  CMlMultiScript* script = AppendScript(o, kMlSuperscript, o.parent, "CMlMathML::ReadPower");
  return script && ReadArgument(o, 1, script->GetBaseBox()) && ReadArgument(o, 2, script->GetRightUpScriptBox(0));
}

bool CMlMathML::ReadExp(const MlOperation& o) {
  // Tested before the script is made, so no e is left standing without its exponent.
  if (GetNumOfElement(o.list, o.start) == 0) return Fail(5, "ReadExp");
  CMlMultiScript* script = AppendScript(o, kMlSuperscript, o.parent, "CMlMathML::ReadExp");
  return script && CreateCharacter("e", o.attribute, script->GetBaseBox()) &&
         ReadArgument(o, 1, script->GetRightUpScriptBox(0));
}

bool CMlMathML::ReadTranspose(const MlOperation& o) {
  CMlMultiScript* script = AppendScript(o, kMlSuperscript, o.parent, "CMlMathML::ReadTranspose");
  // The T is written before the base is read; the order is free here because each goes into a box
  // of its own.
  return script && CreateCharacter("T", o.attribute, script->GetRightUpScriptBox(0)) &&
         ReadArgument(o, 1, script->GetBaseBox());
}

// The first argument is the base and all the others are its indices, joined by commas: M, 1, 2
// gives M with the subscript 1,2. With the base alone the range 2 to 1 is empty and the subscript
// box stays unfilled.
bool CMlMathML::ReadSelector(const MlOperation& o) {
  CMlMultiScript* script = AppendScript(o, kMlSubscript, o.parent, "CMlMathML::ReadSelector");
  return script && ReadArgument(o, 1, script->GetBaseBox()) &&
         ReadArguments(o, 2, GetNumOfElement(o.list, o.start), ",", script->GetRightDownScriptBox(0));
}

bool CMlMathML::ReadConjugate(const MlOperation& o) {
  auto* bar = Make<CMlUnderOver>("CMlMathML::ReadConjugate", *o.parent, &o.attribute, kMlOverDecoration, kOverLine);
  return bar && ReadArgument(o, 1, bar->GetBox());
}

// With two arguments the first, normally the degree element, is the index.
bool CMlMathML::ReadRoot(const MlOperation& o) {
  // Any count but one takes the indexed form. Arguments 3 and x give the cube root of x; with no
  // arguments the read of the index fails.
  const bool indexed = GetNumOfElement(o.list, o.start) != 1;
  auto* root = Make<CMlRoot>("CMlMathML::ReadRoot", *o.parent, &o.attribute, indexed ? kMlRootOf : kMlSquareRoot);
  if (!root) return false;
  if (!indexed) return ReadArgument(o, 1, root->GetRadicandBox());
  return ReadArgument(o, 1, root->GetIndexBox()) && ReadArgument(o, 2, root->GetRadicandBox());
}

// ---------------------------------------------------------------- vector calculus, statistics

bool CMlMathML::ReadDivergence(const MlOperation& o) {
  // The box that receives the nabla: the parent itself, or for the laplacian the base of a script
  // whose exponent 2 is written first.
  CMlTemplate* nablaBox = o.parent;
  if (o.name == "laplacian") {
    CMlMultiScript* script = AppendScript(o, kMlSuperscript, o.parent, "CMlMathML::ReadDivergence");
    if (!script || !CreateCharacter("2", o.attribute, script->GetRightUpScriptBox(0))) return false;
    nablaBox = script->GetBaseBox();
  }
  // Made directly: the nabla is no Greek letter for the style rules.
  if (!Make<CMlSymbol>("CMlMathML::ReadDivergence", *nablaBox, &o.attribute, kNabla, 0)) return false;
  // The dot or cross goes into the parent after the nabla. Other names, the laplacian among them,
  // get no mark between nabla and operand.
  if (o.name == "divergence" && !CreateSymbol(kCdot, o.attribute, o.parent)) return false;
  if (o.name == "curl" && !CreateSymbol(kTimes, o.attribute, o.parent)) return false;
  // The operands go into o.parent and not into nablaBox, which keeps a laplacian's operand outside
  // the squared base.
  return ReadArguments(o, 1, GetNumOfElement(o.list, o.start), "", o.parent);
}

// ⟨X⟩, σ(X), σ(X)², median(X), ⟨X³⟩ for a moment about a point.
bool CMlMathML::ReadMean(const MlOperation& o) {
  const std::string& name = o.name;
  const char* detail = "CMlMathML::ReadMean";
  // Sigma is written to the parent before any script is made, so for a variance the square sits on
  // the parentheses and not on sigma.
  if ((name == "sdev" || name == "variance") && !CreateSymbol(kSigma, o.attribute, o.parent)) return false;
  if ((name == "median" || name == "mode") && !CreateCharacter(name, o.attribute, o.parent)) return false;
  // Two boxes are moved inward as the form needs: bracketBox is where the fence is made, dataBox
  // where the data is read.
  CMlTemplate* bracketBox = o.parent;
  if (name == "variance") {
    CMlMultiScript* squared = AppendScript(o, kMlSuperscript, o.parent, detail);
    if (!squared || !CreateCharacter("2", o.attribute, squared->GetRightUpScriptBox(0))) return false;
    bracketBox = squared->GetBaseBox();
  }
  const bool angles = name == "mean" || name == "moment";
  auto* fence = Make<CMlFence>(detail, *bracketBox, &o.attribute, 0, angles ? kAngleLeft : kParenLeft,
                               angles ? kAngleRight : kParenRight);
  if (!fence) return false;
  CMlTemplate* dataBox = fence->GetContentBox();
  int first = 1;
  // The power is built inside the angle brackets, so the degree raises the data and not the
  // bracket. For arguments 3, p, X the 3 becomes the exponent, p is passed over unwritten, and
  // reading starts at X.
  if (name == "moment") {
    CMlMultiScript* power = AppendScript(o, kMlSuperscript, dataBox, detail);
    if (!power || !ReadArgument(o, 1, power->GetRightUpScriptBox(0))) return false;
    dataBox = power->GetBaseBox();
    first = 3;  // after the degree and the point the moment is about
  }
  // Several data items are listed with commas inside the same brackets, so a mean of a, b, c shows
  // all three between one pair of angles.
  return ReadArguments(o, first, GetNumOfElement(o.list, o.start), ",", dataBox);
}
