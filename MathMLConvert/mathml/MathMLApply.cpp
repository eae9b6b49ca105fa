// Content markup operations: an apply (or the older reln) names its
// operator by its first element and its arguments by the rest. The
// operation goes into parentheses by one rule of precedence, then to the
// reader of its operator; an operator without a reader of its own is read
// as a row of its elements.

#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/mathml/MathMLContent.h"
#include "MathMLConvert/mathml/MathMLReader.h"

namespace {

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

// Operators whose arguments stand bare: they separate their arguments
// clearly enough (a relation, a fraction bar, a radical, a quantifier).
bool ArgumentsStandBare(std::string_view op) {
  return IsOneOf(op, {"eq", "divide", "root", "csymbol", "equivalent", "approx", "in", "notin", "and", "or", "forall",
                      "exists", "arg", "real", "imaginary"});
}

// Operations written as a single unit that a neighbour's mark cannot split.
bool IsTight(std::string_view op) {
  return MlIsFunctionName(op) || IsOneOf(op, {"int", "sum", "root", "power", "times", "transpose", "inverse",
                                              "factorial", "quotient", "floor", "ceiling"});
}

// Operators that bind their operand closer than a product does.
bool BindsTighterThanProducts(const MlNesting& n) {
  return (n.enclosing == "power" && n.isFirstArgument) || IsOneOf(n.enclosing, {"factorial", "transpose", "inverse"});
}

// The mark and arity of each n-ary operator. A symbol mark is its id in
// the symbol table; kAskGate marks the three whose symbol a target learnt
// late; kUnsupported marks the ones written as a red "?".
constexpr int kText = -1, kAskGate = -2, kUnsupported = -3;
struct NaryRow {
  std::string_view name;
  int symbol;
  const char* text;  // the mark when symbol is kText, the fallback when kAskGate
  bool nary;         // any number of arguments; else at most three
  int gatedSymbol = -1;
};
constexpr NaryRow kNaryOperators[] = {
    {"compose", 134, "", true},
    {"minus", kText, "-", false},
    {"plus", kText, "+", true},
    {"rem", kText, " mod ", false},
    {"times", kText, "", true},
    {"and", 522, "", true},
    {"or", 519, "", true},
    {"xor", kText, " xor ", true},
    {"implies", 37, "", false},
    {"in", 226, "", false},
    {"notin", kAskGate, "?", false, 603},
    {"subset", 438, "", true},
    {"prsubset", 437, "", true},
    {"notsubset", 440, "", false},
    {"notprsubset", kUnsupported, "?", false},
    {"setdiff", kUnsupported, "?", false},
    {"cartesianproduct", 464, "", true},
    {"eq", kText, "=", true},
    {"neq", 304, "", false},
    {"gt", kAskGate, ">", true, 575},
    {"lt", kAskGate, "<", true, 574},
    {"geq", 198, "", true},
    {"leq", 257, "", true},
    {"equivalent", 188, "", false},
    {"approx", 60, "", false},
    {"vectorproduct", 464, "", true},
    {"scalarproduct", 126, "", true},
    {"outerproduct", 352, "", true},
};

// What an operator that is not n-ary takes of its arguments.
constexpr int kMostArguments = 3;

const NaryRow* FindNary(std::string_view name) {
  for (const NaryRow& row : kNaryOperators)
    if (row.name == name) return &row;
  return nullptr;
}

// A target of this version or later on the Mac has the symbols of the
// gated operators.
constexpr int kGatedSymbolsSince = 450;

}  // namespace

bool MlIsNaryOperator(std::string_view name) { return FindNary(name) != nullptr; }

bool MlNeedsParentheses(const MlNesting& n) {
  if (!n.insideApply) return false;
  if (n.enclosing.empty()) return true;
  if (ArgumentsStandBare(n.enclosing)) return false;
  if (MlIsFunctionName(n.enclosing) || n.enclosing == "semantics") return true;
  // (ab)², (ab)!: a product, a power or a row of operands under an
  // operator that binds tighter would otherwise read as ab², ab!.
  if (BindsTighterThanProducts(n) && (n.own == "times" || n.own == "power" || MlIsNaryOperator(n.own))) return true;
  if (n.own.empty()) return true;
  if (n.own == "ci") return !n.ownIsFunction;
  return !IsTight(n.own);
}

// The operators with a reader; the n-ary operators and the functions are
// found in their own tables. An unknown operator is written as a row.
const CMlMathML::OperatorRow CMlMathML::kOperatorReaders[] = {
    {"declare", &CMlMathML::ReadDeclaration},
    {"csymbol", &CMlMathML::ReadCSymbol},
    {"inverse", &CMlMathML::ReadInverse},
    {"domain", &CMlMathML::ReadDomain},
    {"codomain", &CMlMathML::ReadDomain},
    {"image", &CMlMathML::ReadDomain},
    {"quotient", &CMlMathML::ReadQuotient},
    {"factorial", &CMlMathML::ReadFactorial},
    {"divide", &CMlMathML::ReadDivide},
    {"max", &CMlMathML::ReadMaxMin},
    {"min", &CMlMathML::ReadMaxMin},
    {"power", &CMlMathML::ReadPower},
    {"root", &CMlMathML::ReadRoot},
    {"gcd", &CMlMathML::ReadGcdLcm},
    {"lcm", &CMlMathML::ReadGcdLcm},
    {"not", &CMlMathML::ReadNot},
    {"forall", &CMlMathML::ReadForallExist},
    {"exists", &CMlMathML::ReadForallExist},
    {"abs", &CMlMathML::ReadAbs},
    {"conjugate", &CMlMathML::ReadConjugate},
    {"arg", &CMlMathML::ReadArgReal},
    {"real", &CMlMathML::ReadArgReal},
    {"imaginary", &CMlMathML::ReadArgReal},
    {"floor", &CMlMathML::ReadFloorCeiling},
    {"ceiling", &CMlMathML::ReadFloorCeiling},
    {"factorof", &CMlMathML::ReadFactorof},
    {"int", &CMlMathML::ReadInt},
    {"diff", &CMlMathML::ReadDiff},
    {"partialdiff", &CMlMathML::ReadPartialDiff},
    {"divergence", &CMlMathML::ReadDivergence},
    {"grad", &CMlMathML::ReadDivergence},
    {"curl", &CMlMathML::ReadDivergence},
    {"laplacian", &CMlMathML::ReadDivergence},
    {"union", &CMlMathML::ReadUnionIntersect},
    {"intersect", &CMlMathML::ReadUnionIntersect},
    {"card", &CMlMathML::ReadAbs},
    {"sum", &CMlMathML::ReadSum},
    {"product", &CMlMathML::ReadSum},
    {"limit", &CMlMathML::ReadLimit},
    {"tendsto", &CMlMathML::ReadTendsto},
    {"exp", &CMlMathML::ReadExp},
    {"ln", &CMlMathML::ReadPreSymbol},
    {"log", &CMlMathML::ReadLog},
    {"mean", &CMlMathML::ReadMean},
    {"sdev", &CMlMathML::ReadMean},
    {"variance", &CMlMathML::ReadMean},
    {"median", &CMlMathML::ReadMean},
    {"mode", &CMlMathML::ReadMean},
    {"moment", &CMlMathML::ReadMean},
    {"determinant", &CMlMathML::ReadDeterminant},
    {"transpose", &CMlMathML::ReadTranspose},
    {"selector", &CMlMathML::ReadSelector},
    {"ci", &CMlMathML::ReadCIFunction},
    {"fn", &CMlMathML::ReadFNInApply},
};

CMlMathML::OperatorReader CMlMathML::OperatorReaderFor(std::string_view name) {
  if (MlIsNaryOperator(name)) return &CMlMathML::ReadNaryOperator;
  if (MlIsFunctionName(name)) return &CMlMathML::ReadTrigonApplied;
  for (const OperatorRow& row : kOperatorReaders)
    if (row.name == name) return row.read;
  return &CMlMathML::ReadApplyAsRow;
}

MlNesting CMlMathML::NestingOf(const CMlXMLNode& apply, const CMlXMLNode* own) const {
  MlNesting n;
  const CMlXMLNode parent = apply.GetParentNode();
  n.insideApply = IsElement(parent) && NameOf(parent) == "apply";
  if (n.insideApply) {
    const std::vector<CMlXMLNode> leading = LeadingElements(parent, 2);
    if (!leading.empty()) n.enclosing = NameOf(leading[0]);
    n.isFirstArgument = leading.size() == 2 && leading[1].IsSameNode(apply);
  }
  if (own) {
    n.own = NameOf(*own);
    if (n.own == "ci") {
      const CMlXMLNode text = own->GetChild(0);
      n.ownIsFunction = own->GetAttrValue("type") == "function" ||
                        ((text.GetNodeType() == 3 || text.GetNodeType() == 4) && RemoveSpace(text.GetNodeValue()) == "f");
    }
  }
  return n;
}

bool CMlMathML::ReadApply(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                          const MlFollowing&) {
  const CMlXMLNodeList list = element.GetNodeList();
  int at = 0;
  while (at < list.GetLength() && !IsElement(list.GetItem(at))) ++at;
  const CMlXMLNode op = list.GetItem(at);
  const bool hasOperator = at < list.GetLength();
  CMlTemplate* box = parent;
  if (MlNeedsParentheses(NestingOf(element, hasOperator ? &op : nullptr))) {
    CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
    if (!fence) return false;
    box = fence->GetContentBox();
  }
  if (!hasOperator) return true;
  const std::string name = NameOf(op);
  const MlOperation operation{op, list, attribute, box, name, at + 1};
  return (this->*OperatorReaderFor(name))(operation);
}

bool CMlMathML::ReadApplyAsRow(const MlOperation& operation) {
  return ReadNodeList(operation.list, operation.attribute, operation.parent, 0, false);
}

bool CMlMathML::ReadTrigonApplied(const MlOperation& operation) {
  return ReadTrigon(operation.list, operation.attribute, operation.parent, operation.name, operation.start);
}

// Arguments side by side with the operator's mark between them, or before
// a single argument (a unary minus). An operator that is not n-ary writes
// its first three arguments.
bool CMlMathML::ReadNaryOperator(const MlOperation& operation) {
  const NaryRow& row = *FindNary(operation.name);
  CMlAttribute markAttribute = operation.attribute;
  int symbol = row.symbol;
  std::string text = row.text;
  if (symbol == kAskGate) symbol = Platform() == 1 && Version() >= kGatedSymbolsSince ? row.gatedSymbol : kText;
  if (symbol == kUnsupported || (symbol == kText && text == "?")) {
    symbol = kText;
    if (!SetColour(markAttribute, 0xFF0000)) return false;
    Warn("The Tag is not supported. Converted to '?'", operation.name);
  }
  const auto writeMark = [&] {
    if (symbol >= 0) return CreateSymbol(symbol, markAttribute, operation.parent);
    return text.empty() || CreateCharacter(text, markAttribute, operation.parent);
  };
  const MlElementList arguments(operation.list, operation.start);
  if (!row.nary && arguments.Count() > kMostArguments)
    Warn("The arguments past the third are not supported. Ignored.", operation.name);
  if (arguments.Count() == 1 && !writeMark()) return false;
  for (int n = 1; n <= arguments.Count(); ++n) {
    if (!row.nary && n > kMostArguments) break;
    if (n > 1 && !writeMark()) return false;
    if (!ReadNode(arguments.Number(n), operation.attribute, operation.parent, MlFollowing())) return false;
  }
  return true;
}
