// The leaves of content markup (numbers, identifiers, constants) and the
// elements that group other content without being an operation (functions,
// intervals, lambdas, sets and lists, domains, and the functions that stand
// alone). Their text is read character by character as token text is, so
// no character of a name or a number is lost.
#include "MathMLConvert/core/MlAttribute.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlMultiScript.h"
#include "MathMLConvert/mathml/MathMLContent.h"
#include "MathMLConvert/mathml/MathMLReader.h"
#include "MathMLConvert/mathml/MathMLText.h"

namespace {

// Whole names compared exactly and case-sensitively, so "arcsin" matches while "Sin" and "arc" do
// not.
constexpr std::string_view kFunctionNames[] = {
    "sin",    "cos",    "tan",    "sec",     "csc",    "cot",    "sinh",   "cosh",
    "tanh",   "sech",   "csch",   "coth",    "arcsin", "arccos", "arctan", "arccosh",
    "arccot", "arccoth", "arccsc", "arccsch", "arcsec", "arcsech", "arcsinh", "arctanh",
};

// Symbol ids of the table.
constexpr int kElementOf = 226, kLambda = 240;

// The number types read in two parts, and what stands between them.
struct TwoPartType {
  // Compared with the type attribute of a number as it stands. A type with no row here is read in
  // one part.
  std::string_view type;
  const char* separator;
  const char* after;  // written after the second part
  // Takes effect in ReadCN only while the face is -1; a face already chosen is kept for the
  // separator too.
  bool uprightSeparator = false;
};
constexpr TwoPartType kTwoPartTypes[] = {
    {"rational", "/", ""},
    {"complex-cartesian", "+", "i"},
    {"complex-polar", ",", ""},
    // Mantissa and exponent: 12.3E5.
    {"e-notation", "E", "", true},
};

// The constants: a symbol, or letters; the sets of numbers are
// double-struck capitals, upright whatever the face in force.
struct ConstantRow {
  std::string_view name;
  // When this is not -1, ReadMathSymbol writes the symbol and returns before it looks at text or
  // numberSet, so those two matter only in the letter rows.
  int symbol;  // -1: the text
  const char* text;
  bool numberSet;
};
// Names must stay unique, since the search in ReadMathSymbol stops at the first row that matches:
// "integers" gives a double-struck Z, "pi" gives symbol 376.
constexpr ConstantRow kConstants[] = {
    {"ident", -1, "id", false},          {"integers", -1, "Z", true},     {"reals", -1, "R", true},
    {"rationals", -1, "Q", true},        {"naturalnumbers", -1, "N", true}, {"complexes", -1, "C", true},
    {"primes", -1, "P", true},           {"exponentiale", -1, "e", false}, {"imaginaryi", -1, "i", false},
    {"notanumber", -1, "NaN", false},    {"true", -1, "true", false},     {"false", -1, "false", false},
    {"emptyset", 182, "", false},        {"pi", 376, "", false},          {"eulergamma", 197, "", false},
    {"infinity", 227, "", false},
};

// The operators of the set whose arguments are sets themselves: a set
// identifier there is written as its name alone.
bool TakesSets(std::string_view op) {
  // ReadCI asks this about the first element of the identifier's parent. A name missing from the
  // list makes set operands of that operator gain an "element of" symbol.
  for (std::string_view name : {"in", "notin", "subset", "prsubset", "notsubset", "notprsubset", "union", "intersect",
                                "setdiff"})
    if (name == op) return true;
  return false;
}

// 5 is the DOM's node type for an entity reference, which stays a node of its own beside the text
// around it.
bool IsEntity(const CMlXMLNode& node) { return node.GetNodeType() == 5; }

}  // namespace

bool MlIsFunctionName(std::string_view name) {
  for (std::string_view function : kFunctionNames)
    if (function == name) return true;
  return false;
}

// ---------------------------------------------------------------- leaves

// One piece of a leaf's text: a named character, or a text without its
// surrounding blanks. Empty when the node gives nothing.
struct CMlMathML::LeafPart {
  // LeafPartOf fills either this or the text, not both; WriteLeafPart relies on that and looks at
  // the entity first.
  CMlXMLNode entity;
  std::string text;
  bool Empty() const { return entity.IsNull() && text.empty(); }
};

// Nodes that are neither entity nor text, and text made only of blanks, come back as an empty
// part. The reading loops skip those, so indentation around a sep element is not taken for half of
// a number.
CMlMathML::LeafPart CMlMathML::LeafPartOf(const CMlXMLNode& node) const {
  LeafPart part;
  if (IsEntity(node))
    part.entity = node;
  else if (MlIsXmlText(node))
    part.text = RemoveSpace(node.GetNodeValue());
  return part;
}

// An empty part counts as written: the result is true and nothing is added, so callers need no
// test of their own before calling.
bool CMlMathML::WriteLeafPart(const LeafPart& part, const CMlAttribute& attribute, CMlTemplate* parent) {
  if (!part.entity.IsNull()) return ReadEntity(part.entity, attribute, parent, MlFollowing(), {});
  return part.text.empty() || CreateCharacter(part.text, attribute, parent);
}

// Works in two passes: the loop collects up to two parts of the number, then the box they go into
// is chosen and they are written with the separator between them. A rational holding 3, sep, 4
// becomes 3/4, and a complex-cartesian one becomes 3+4i.
bool CMlMathML::ReadCN(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                       const MlFollowing&) {
  const std::string type = element.GetAttrValue("type");
  const std::string base = element.GetAttrValue("base");
  // Stays null for a number in one part; below, this decides both when to stop collecting and
  // whether a separator is written.
  const TwoPartType* twoPart = nullptr;
  for (const TwoPartType& t : kTwoPartTypes)
    if (t.type == type) twoPart = &t;

  const CMlXMLNodeList children = element.GetNodeList();
  LeafPart parts[2];
  // Index of the part being looked for. It turns to 1 once the first part of a two-part number is
  // stored, and from then on the only element accepted is sep.
  int filling = 0;
  bool presentationRead = false;
  for (int i = 0; i < children.GetLength(); ++i) {
    const CMlXMLNode child = children.GetItem(i);
    if (IsElement(child)) {
      if (filling == 1) {
        if (NameOf(child) != "sep") return Fail(5, "ReadCN");
      } else if (!presentationRead) {
        // Presentation markup inside the number, read once.
        presentationRead = true;
        // The whole child list is handed over at once, so the flag keeps a second element from
        // writing the same content again.
        if (!ReadNodeList(children, attribute, parent, 0, false)) return false;
      }
      continue;
    }
    LeafPart part = LeafPartOf(child);
    if (part.Empty()) continue;
    parts[filling] = std::move(part);
    // A one-part number ends at its first piece that is not empty, a two-part number at its
    // second. Children after that are not visited.
    if (filling == 1 || !twoPart) break;
    filling = 1;
  }

  CMlTemplate* box = parent;
  // The base is compared as text, and this case comes before the polar one: a polar number with a
  // base of 16 gets the subscript but neither the name nor the parentheses. FF with base 16 is
  // written as FF with 16 below right.
  if (!base.empty() && base != "10") {
    auto* number = Append(parent, std::make_unique<CMlMultiScript>(0, 1), attribute);
    if (!number) return false;
    number->SetRightTemplateNumber(0, kMlSubscript);
    if (!CreateCharacter(base, attribute, number->GetRightDownScriptBox(0))) return false;
    box = number->GetBaseBox();
  } else if (type == "complex-polar") {
    // The name goes into the parent and the parts into the fence, so 2, sep, 3 reads Polar(2,3).
    if (!CreateCharacter("Polar", attribute, parent)) return false;
    CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
    if (!fence) return false;
    box = fence->GetContentBox();
  }
  if (!WriteLeafPart(parts[0], attribute, box)) return false;
  if (!twoPart) return true;
  // A copy, so that the upright face stays with the separator and the second part is written in
  // the caller's face.
  CMlAttribute separator = attribute;
  if (twoPart->uprightSeparator && separator.m_iFace == -1) separator.m_iFace = 0;
  return CreateCharacter(twoPart->separator, separator, box) && WriteLeafPart(parts[1], attribute, box) &&
         (*twoPart->after == '\0' || CreateCharacter(twoPart->after, attribute, box));
}

// Unlike a number, an identifier is written piece by piece in document order, so text, an entity
// and more text come out one after another.
bool CMlMathML::ReadCI(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                       const MlFollowing&) {
  const std::string type = element.GetAttrValue("type");
  const CMlXMLNodeList children = element.GetNodeList();
  bool presentationRead = false;
  for (int i = 0; i < children.GetLength(); ++i) {
    const CMlXMLNode child = children.GetItem(i);
    if (IsElement(child)) {
      // ReadNodeList received every child at the first element, so later elements have been dealt
      // with and are passed over here.
      if (presentationRead) continue;
      presentationRead = true;
      if (!ReadNodeList(children, attribute, parent, 0, false)) return false;
      continue;
    }
    // Entities are written in the caller's face: the handling of type below, for sets, vectors and
    // lists, applies to text pieces alone.
    if (IsEntity(child)) {
      if (!WriteLeafPart(LeafPartOf(child), attribute, parent)) return false;
      continue;
    }
    const LeafPart part = LeafPartOf(child);
    if (part.Empty()) continue;
    if (type == "set") {
      // A set named as an operand of anything but a set operator reads
      // as "an element of" it.
      const std::vector<CMlXMLNode> op = LeadingElements(element.GetParentNode(), 1);
      // The operator is the first element of the parent. In an apply of "union" the identifier A
      // is written A; under an operator that TakesSets does not know, the "element of" symbol
      // comes before the A.
      const bool setOperator = !op.empty() && TakesSets(NameOf(op[0]));
      if (!setOperator && !CreateSymbol(kElementOf, attribute, parent)) return false;
    }
    CMlAttribute copy = attribute;
    // The face is replaced, not combined with the one in force, and only in the copy, so the next
    // piece starts from the caller's face again.
    if (type == "vector" || type == "list") copy.m_iFace = 4;
    if (!WriteLeafPart(part, copy, parent)) return false;
  }
  return true;
}

// Serves all the constants by element name. A name without a row writes nothing and still
// succeeds, so a new constant needs a row here as well as a route to this method.
bool CMlMathML::ReadMathSymbol(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                               const MlFollowing&) {
  const std::string name = NameOf(element);
  CMlAttribute copy = attribute;
  // Has to come before the bit is cleared below: -1 has all its bits set, and clearing 4 from it
  // would give -5 instead of a plain 0.
  if (copy.m_iFace == -1) copy.m_iFace = 0;
  for (const ConstantRow& row : kConstants) {
    if (row.name != name) continue;
    if (row.symbol != -1) return CreateSymbol(row.symbol, copy, parent);
    if (row.numberSet) {
      // Clears one bit and keeps the rest, so a face of 6 becomes 2 and a face of 4 becomes 0.
      copy.m_iFace &= ~4;
      copy.m_bSet = true;
      copy.m_iStyle = kMlDoubleStruck;
    }
    return CreateCharacter(row.text, copy, parent);
  }
  return true;
}

// A csymbol outside an operation: its content, or its text as a token's.
bool CMlMathML::ReadCSymbol(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                            const MlFollowing& following) {
  const CMlXMLNodeList children = element.GetNodeList();
  // A single element among the children is enough to have all the content read as markup. Without
  // one, the first child alone decides: text or an entity goes the way of a token, and anything
  // else writes nothing and succeeds.
  if (GetNumOfElement(children, 0) > 0) return ReadChildren(element, attribute, parent, following);
  const CMlXMLNode first = children.GetItem(0);
  if (MlIsXmlText(first) || IsEntity(first)) return ReadMToken(element, attribute, parent, MlFollowing());
  return true;
}

// ---------------------------------------------------------------- grouping

// A function applied to an operation gets parentheses; so do several.
bool CMlMathML::ReadFN(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                       const MlFollowing&) {
  const CMlXMLNodeList children = element.GetNodeList();
  const MlElementList elements(children, 0);
  CMlTemplate* box = parent;
  // MlElementList counts elements from 1 and leaves out text, whereas GetItem on a node list
  // counts all nodes from 0. One plain identifier f is therefore written bare, while a single
  // apply gets the fence.
  if (elements.Count() >= 2 || (elements.Count() == 1 && NameOf(elements.Number(1)) == "apply")) {
    CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
    if (!fence) return false;
    box = fence->GetContentBox();
  }
  return ReadNodeList(children, attribute, box, 0, false);
}

bool CMlMathML::ReadInterval(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                             const MlFollowing&) {
  const MlElementList ends(element.GetNodeList(), 0);
  // Exactly two elements are required because both ends are read by position below; one end or
  // three is reported as a failure before anything is written.
  if (ends.Count() != 2) return Fail(5, "ReadInterval");
  // The closure attribute wins over type, and an interval with neither is closed. With ends 0 and
  // 1, "open-closed" gives (0,1] and no attribute gives [0,1].
  const std::string closure = element.IsAttrValue("closure") ? element.GetAttrValue("closure")
                              : element.IsAttrValue("type")  ? element.GetAttrValue("type")
                                                             : "closed";
  static constexpr struct {
    std::string_view closure;
    const char *left, *right;
  } kClosures[] = {{"open", "(", ")"}, {"closed", "[", "]"}, {"open-closed", "(", "]"}, {"closed-open", "[", ")"}};
  std::string left, right;
  for (const auto& c : kClosures)
    if (c.closure == closure) left = c.left, right = c.right;
  CMlFence* fence = CreateFence(left, right, 0, 0, attribute, parent);
  if (!fence) return false;
  CMlBox* box = fence->GetContentBox();
  return ReadNode(ends.Number(1), attribute, box, MlFollowing()) && CreateCharacter(",", attribute, box) &&
         ReadNode(ends.Number(2), attribute, box, MlFollowing());
}

// Chooses between three forms. A bound variable gives the lambda symbol with a fence, a domain
// without a variable gives the body with a subscript, and fewer than two elements gives a warning
// and the bare content.
bool CMlMathML::ReadLambda(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                           const MlFollowing& following) {
  const CMlXMLNodeList children = element.GetNodeList();
  if (GetNumOfElement(children, 0) < 2) {
    // Without a variable and a body there is no lambda: its content alone.
    Warn("The lambda is incomplete. Its content was read.", "lambda");
    return ReadChildren(element, attribute, parent, following);
  }
  MlBoundVariable variable;
  GetBvarValue(children, 0, -1, variable);
  CMlXMLNode domain;
  const int domainAt = GetChildElementByName(children, "domainofapplication", -1, 0, domain);
  // Positions count elements from 1. With a variable, a domain and a body, the domain is at 2 and
  // the body at 3; with a domain and a body alone they are 1 and 2. Without a domain the body is
  // taken from place 2, after one variable.
  const int bodyAt = domainAt != -1 ? domainAt + 1 : 2;
  if (variable.found) {
    if (!CreateSymbol(kLambda, attribute, parent)) return false;
    CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
    if (!fence) return false;
    CMlBox* box = fence->GetContentBox();
    // A variable can be found and yet have no text; the name is then left out and the rest of the
    // fence is still written.
    if (!variable.text.empty() && !CreateCharacter(variable.text, attribute, box)) return false;
    if (domainAt != -1 &&
        !(CreateCharacter(":", attribute, box) && ReadNode(domain, attribute, box, MlFollowing())))
      return false;
    // The finished form is (x,body), or (x:D,body) when a domain D was read just above.
    return CreateCharacter(",", attribute, box) && ReadChildNode(children, attribute, box, bodyAt, 0);
  }
  // Reached only without a bound variable, so a lambda that has no domain either leaves nothing to
  // build on and is reported as a failure.
  if (domainAt == -1) return Fail(5, "ReadLambda");
  // A function given by its domain alone: the body with the domain below.
  auto* node = Append(parent, std::make_unique<CMlMultiScript>(0, 1), attribute);
  if (!node) return false;
  node->SetRightTemplateNumber(0, kMlSubscript);
  return ReadChildNode(children, attribute, node->GetBaseBox(), bodyAt, 0) &&
         ReadNode(domain, attribute, node->GetRightDownScriptBox(0), MlFollowing());
}

// Two forms share one fence: a plain listing with commas, or a description with a bar. The
// description needs both a bound variable and a condition; with just one of them, all elements are
// listed in order.
bool CMlMathML::ReadSetList(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                            const MlFollowing&) {
  const bool set = NameOf(element) == "set";
  const CMlXMLNodeList children = element.GetNodeList();
  const MlElementList elements(children, 0);
  const int variables = GetNumOfBVar(children, 0);
  CMlXMLNode condition;
  // Used below as a place counted from 1 among the elements, or -1 when there is no condition.
  const int conditionAt = GetChildElementByName(children, "condition", -1, 0, condition);
  CMlFence* fence = CreateFence(set ? "{" : "[", set ? "}" : "]", 0, 0, attribute, parent);
  if (!fence) return false;
  CMlBox* box = fence->GetContentBox();
  // Elements 1, 2 and 3 give {1,2,3} in a set and [1,2,3] in a list; an empty one leaves the fence
  // without content.
  if (variables == 0 || conditionAt == -1) {
    for (int n = 1; n <= elements.Count(); ++n)
      if ((n > 1 && !CreateCharacter(",", attribute, box)) ||
          !ReadNode(elements.Number(n), attribute, box, MlFollowing()))
        return false;
    return true;
  }
  // {x² | x ∈ N}: the expression after the condition stands for its
  // members; without one, the bound variables do.
  if (conditionAt < elements.Count()) {
    if (!ReadNode(elements.Number(conditionAt + 1), attribute, box, MlFollowing())) return false;
  } else {
    // Keeps the comma out before the first variable: x and y under one condition give x,y and then
    // the bar.
    bool first = true;
    for (int n = 1; n <= elements.Count(); ++n) {
      if (NameOf(elements.Number(n)) != "bvar") continue;
      const MlBoundVariable variable = BoundVariableOf(elements.Number(n));
      if ((!first && !CreateCharacter(",", attribute, box)) ||
          (!variable.text.empty() && !CreateCharacter(variable.text, attribute, box)))
        return false;
      first = false;
    }
  }
  // The condition is written last in both cases, although in the markup it may stand before the
  // expression.
  return CreateCharacter("|", attribute, box) && ReadNode(condition, attribute, box, MlFollowing());
}

// Under union and intersect a domain reads as "an element of" it, after
// the bound variable the operator writes.
bool CMlMathML::ReadDomainOfAppliction(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                                       const MlFollowing& following) {
  const CMlXMLNode owner = element.GetParentNode();
  std::string op = NameOf(owner);
  // In an apply the operator is the first element, so its name replaces that of the owner. In any
  // other parent the owner's own name is tested. An apply without elements gives an empty name,
  // which matches neither operator.
  if (op == "apply") {
    const std::vector<CMlXMLNode> first = LeadingElements(owner, 1);
    op = first.empty() ? "" : NameOf(first[0]);
  }
  if ((op == "union" || op == "intersect") && !CreateSymbol(kElementOf, attribute, parent)) return false;
  return ReadChildren(element, attribute, parent, following);
}

// Here the arguments are the children of the function's own element, hence the start of 0.
bool CMlMathML::ReadTrigonElement(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                                  const MlFollowing&) {
  return ReadTrigon(element.GetNodeList(), attribute, parent, NameOf(element), 0);
}

// The name, then the first argument; several arguments go in parentheses,
// and only the first is written. An operation as the argument gets its
// parentheses by the rule of precedence.
bool CMlMathML::ReadTrigon(const CMlXMLNodeList& list, const CMlAttribute& attribute, CMlTemplate* parent,
                           const std::string& name, int start) {
  if (!CreateCharacter(name, attribute, parent)) return false;
  // A function that stands alone, with no children, is complete once its name is written.
  if (list.GetLength() == 0) return true;
  CMlTemplate* box = parent;
  if (GetNumOfElement(list, start) > 1) {
    CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
    if (!fence) return false;
    box = fence->GetContentBox();
  }
  return ReadChildNode(list, attribute, box, 1, start);
}

// ---------------------------------------------------------------- bound variables

int CMlMathML::GetNumOfBVar(const CMlXMLNodeList& list, int start) const {
  // Looks at the elements of this list only; a bvar nested deeper, in an inner operation, is not
  // counted.
  const MlElementList elements(list, start);
  int count = 0;
  for (int k = 1; k <= elements.Count(); ++k)
    if (NameOf(elements.Number(k)) == "bvar") ++count;
  return count;
}

// When there is no degree, text keeps whatever the caller had in it; only found tells whether it
// was set.
void CMlMathML::GetDegreeValue(const CMlXMLNodeList& list, int start, std::string& text, bool& found) const {
  found = false;
  CMlXMLNode degree;
  if (GetChildElementByName(list, "degree", -1, start, degree) == -1) return;
  text = CharactersOf(degree).text;
  found = true;
}

// The result is overwritten in either case, so a record used for an earlier variable keeps nothing
// of it. A missing bvar shows as found being false.
void CMlMathML::GetBvarValue(const CMlXMLNodeList& list, int start, int n, MlBoundVariable& variable) const {
  CMlXMLNode bvar;
  variable = GetChildElementByName(list, "bvar", n, start, bvar) == -1 ? MlBoundVariable() : BoundVariableOf(bvar);
}

// The variable is the first element that is no degree.
MlBoundVariable CMlMathML::BoundVariableOf(const CMlXMLNode& bvar) const {
  MlBoundVariable variable;
  const CMlXMLNodeList parts = bvar.GetNodeList();
  bool hasDegree = false;
  GetDegreeValue(parts, 0, variable.degree, hasDegree);
  const MlElementList elements(parts, 0);
  for (int k = 1; k <= elements.Count(); ++k) {
    if (NameOf(elements.Number(k)) == "degree") {
      // Only the first degree element is kept, and a degree never reaches the code below that
      // takes the variable.
      if (variable.degreeElement.IsNull()) variable.degreeElement = elements.Number(k);
      continue;
    }
    // The loop goes on after the variable is found because the degree may follow it; further
    // elements that are no degree are ignored.
    if (variable.found) continue;
    const MlCharacters characters = CharactersOf(elements.Number(k));
    variable.text = characters.text;
    variable.code = characters.code;
    variable.variable = elements.Number(k);
    variable.found = true;
  }
  return variable;
}
