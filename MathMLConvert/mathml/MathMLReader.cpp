/*
 * Turns MathML text into a conversion tree in one pass from prolog to leaf elements. ReadMathML
 * prepares the text, parses it, finds the wanted math element and its name prefix, and sends that
 * element's children down through ReadNodeList and ReadElements to ReadNode. ReadNode looks the
 * name up in a table of member functions, and container readers come back into the same path for
 * their children. The prefix kept in m_strPrefix has to be set before any dispatch, because NameOf
 * compares names with it removed. Style travels by value down the recursion, and a false result
 * ends the whole read.
 */
#include "MathMLConvert/mathml/MathMLReader.h"

#include <optional>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlPreference.h"
#include "MathMLConvert/mathml/MathMLProlog.h"

// The element names the reader knows, each with its reader. A name that is
// not here (among them the elements whose readers are still to come) is
// skipped with a warning.
const CMlMathML::ElementRow CMlMathML::kElementReaders[] = {
    {"mi", &CMlMathML::ReadMToken},
    {"mn", &CMlMathML::ReadMToken},
    {"mo", &CMlMathML::ReadMToken},
    {"mtext", &CMlMathML::ReadMText},
    {"mglyph", &CMlMathML::ReadMTokenAlone},
    {"mspace", &CMlMathML::ReadMSpace},
    {"ms", &CMlMathML::ReadMS},
    {"mrow", &CMlMathML::ReadMRow},
    {"mfrac", &CMlMathML::ReadMFrac},
    {"msqrt", &CMlMathML::ReadMRoot},
    {"mroot", &CMlMathML::ReadMRoot},
    {"mstyle", &CMlMathML::ReadMStyle},
    {"merror", &CMlMathML::ReadMError},
    {"mpadded", &CMlMathML::ReadMPadded},
    {"maction", &CMlMathML::ReadMAction},
    {"mphantom", &CMlMathML::ReadMPhantom},
    {"mfenced", &CMlMathML::ReadMFenced},
    {"menclose", &CMlMathML::ReadMEnclose},
    {"msub", &CMlMathML::ReadMScript},
    {"msup", &CMlMathML::ReadMScript},
    {"msubsup", &CMlMathML::ReadMScript},
    {"munder", &CMlMathML::ReadMUnderOver},
    {"mover", &CMlMathML::ReadMUnderOver},
    {"munderover", &CMlMathML::ReadMUnderOver},
    {"mmultiscripts", &CMlMathML::ReadMMultiScript},
    {"mtable", &CMlMathML::ReadMTable},
    {"mtd", &CMlMathML::ReadChildren},
    {"semantics", &CMlMathML::ReadSemantics},
    {"annotation", &CMlMathML::ReadNothing},
    {"annotation-xml", &CMlMathML::ReadNothing},
    {"declare", &CMlMathML::ReadNothing},
    // content markup (the functions sin ... arctanh are found by name)
    {"cn", &CMlMathML::ReadCN},
    {"ci", &CMlMathML::ReadCI},
    {"csymbol", &CMlMathML::ReadCSymbol},
    {"apply", &CMlMathML::ReadApply},
    {"reln", &CMlMathML::ReadApply},
    {"fn", &CMlMathML::ReadFN},
    {"interval", &CMlMathML::ReadInterval},
    {"lambda", &CMlMathML::ReadLambda},
    {"vector", &CMlMathML::ReadVector},
    {"matrix", &CMlMathML::ReadMatrix},
    {"piecewise", &CMlMathML::ReadPiecewise},
    {"set", &CMlMathML::ReadSetList},
    {"list", &CMlMathML::ReadSetList},
    {"domainofapplication", &CMlMathML::ReadDomainOfAppliction},
    {"condition", &CMlMathML::ReadChildren},
    {"lowlimit", &CMlMathML::ReadChildren},
    {"uplimit", &CMlMathML::ReadChildren},
    {"degree", &CMlMathML::ReadChildren},
    {"logbase", &CMlMathML::ReadChildren},
    {"momentabout", &CMlMathML::ReadChildren},
    {"bvar", &CMlMathML::ReadChildren},
    {"ident", &CMlMathML::ReadMathSymbol},
    {"integers", &CMlMathML::ReadMathSymbol},
    {"reals", &CMlMathML::ReadMathSymbol},
    {"rationals", &CMlMathML::ReadMathSymbol},
    {"naturalnumbers", &CMlMathML::ReadMathSymbol},
    {"complexes", &CMlMathML::ReadMathSymbol},
    {"primes", &CMlMathML::ReadMathSymbol},
    {"exponentiale", &CMlMathML::ReadMathSymbol},
    {"imaginaryi", &CMlMathML::ReadMathSymbol},
    {"notanumber", &CMlMathML::ReadMathSymbol},
    {"true", &CMlMathML::ReadMathSymbol},
    {"false", &CMlMathML::ReadMathSymbol},
    {"emptyset", &CMlMathML::ReadMathSymbol},
    {"pi", &CMlMathML::ReadMathSymbol},
    {"eulergamma", &CMlMathML::ReadMathSymbol},
    {"infinity", &CMlMathML::ReadMathSymbol},
};

// The start index counts every child node, text included, while Number counts only the elements
// kept. With children text, mi, text, mo and start 2, the list holds mo alone, as number 1. A
// negative start is taken as 0.
MlElementList::MlElementList(const CMlXMLNodeList& list, int start) {
  for (int i = start < 0 ? 0 : start; i < list.GetLength(); ++i) {
    CMlXMLNode node = list.GetItem(i);
    if (node.GetNodeType() == 1) m_vElements.push_back(node);
  }
}

CMlMathML::CMlMathML(const st_import_param& params, const std::string& language)
    : CMlImportReader("CMlMathML", 5, params, language, MlExchangeBudget()) {}

// The colour is written before its index is known, so after a false result the attribute already
// holds the new colour beside a negative index.
bool CMlMathML::SetColour(CMlAttribute& attribute, unsigned colour) {
  attribute.m_uiColor = colour;
  attribute.m_iColorIndex = ColourIndex(colour);
  return attribute.m_iColorIndex >= 0;
}

// The given attribute is copied first, so what the element sets reaches its own content and not
// its siblings.
bool CMlMathML::OwnAttribute(const CMlXMLNode& element, const CMlAttribute& given, CMlAttribute& own) {
  own = given;
  return GetAttribute(element, own);
}

bool CMlMathML::ReadMathML(const std::string& text) {
  m_strPrefix.clear();
  if (!Begin("ReadMathML")) return false;

  // Checked on the text as given, before the preparation makes a converted copy of it.
  if (text.size() > CMlXMLDocument::kMaxTextBytes) return Fail(2, "ReadMathML: a text over 16 MiB");
  std::string prepared;
  MlPrologShift shift;
  switch (MlPrepareMathMLText(text, Params().nIgnoreDTD != 0, prepared, &shift)) {
    case MlPrologResult::kReady: break;
    case MlPrologResult::kUnknownEncoding: return Fail(2, "ReadMathML: an encoding without a converter");
    case MlPrologResult::kUnterminatedDoctype: return Fail(5, "ReadMathML");
  }
  CMlXMLDocument document(Context());
  // The recorded error is replaced only when a line above 0 came with it. Without a place there is
  // nothing to translate, and the error stays as it was.
  if (!document.CreateByMathML(prepared)) {
    // The place the XML layer found, told in the text as the user gave it.
    if (const MlXmlBreak& at = Report().xmlBreak; at.line > 0) Report().error.SetError(2, shift.Given(at).Detail());
    return false;
  }

  // The count is raised before it is compared, so index 1 means the first math element. An index
  // of 0 or one past the last matches nothing and ends in error 5.
  CMlXMLNode math;
  int count = 0;
  if (!FindMathNode(document.GetRootElement(), math, m_strPrefix, Params().nMathIndex, count))
    return Fail(5, "ReadMathML");

  // The same attribute goes to the root and down to the children, so it must be complete before
  // either use.
  CMlAttribute root = StyleAttribute(2);
  root.m_iFace = -1;
  // The equation's own size and colour, against which the KVF text leaves
  // out what no element of the source set.
  Root()->SetAttribute(root);
  // Reading starts with the children of the math element, which itself never passes through
  // ReadNode and has no row in the table.
  if (!ReadNodeList(math.GetNodeList(), root, Root(), 0, false)) return false;
  Root()->SetFontFaceDefaultToNone();
  return true;
}

namespace {

// Whether the prefix stands for MathML's namespace where the element is.
bool BindsMathML(CMlXMLNode element, const std::string& prefix) {
  // The walk goes from the element up through its ancestors and stops at the nearest declaration
  // of the prefix. If that one binds another namespace the answer is false, even where an outer
  // one binds MathML's.
  const std::string declaration = "xmlns:" + prefix;
  for (; !element.IsNull(); element = element.GetParentNode())
    if (element.IsAttrValue(declaration))
      return element.GetAttrValue(declaration) == "http://www.w3.org/1998/Math/MathML";
  return false;
}

// The prefix ("" or "p:") with which the element is a math element: none,
// any prefix bound to MathML's namespace (office suites write "math:math"),
// and "m:" and "mml:" even where the text leaves them unbound.
std::optional<std::string> MathElementPrefix(const CMlXMLNode& element) {
  // The result keeps the colon, as m_strPrefix needs it: "math:math" splits at position 4, the
  // prefix "math" is looked up, and "math:" is returned. A name without a prefix is accepted with
  // no look at its namespace.
  const std::string name = element.GetNodeName();
  if (name == "math" || name == "mathml") return std::string();
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos || name.compare(colon + 1, std::string::npos, "math") != 0) return std::nullopt;
  const std::string prefix = name.substr(0, colon);
  if (prefix == "m" || prefix == "mml" || BindsMathML(element, prefix)) return prefix + ':';
  return std::nullopt;
}

}  // namespace

// Walks depth first in document order, with one count shared by reference across the recursion.
// False means only that the wanted element is not under this node, so the caller goes on with the
// next sibling.
bool CMlMathML::FindMathNode(const CMlXMLNode& node, CMlXMLNode& found, std::string& prefix, int wanted,
                             int& count) {
  if (!IsElement(node)) return false;
  if (std::optional<std::string> own = MathElementPrefix(node)) {
    // A math element that is not the wanted one is left without a look at its children, so one
    // nested in it gets no number. With wanted 2, the second outermost element is found even if
    // the first holds another.
    if (++count != wanted) return false;
    found = node;
    prefix = std::move(*own);
    return true;
  }
  const CMlXMLNodeList children = node.GetNodeList();
  for (int i = 0; i < children.GetLength(); ++i)
    if (FindMathNode(children.GetItem(i), found, prefix, wanted, count)) return true;
  return false;
}

// ---------------------------------------------------------------- dispatch

bool CMlMathML::ReadNodeList(const CMlXMLNodeList& list, const CMlAttribute& attribute, CMlTemplate* parent,
                             int start, bool rightToLeft) {
  // The start index is used up in building the list, so the elements are then read from number 1.
  return ReadElements(MlElementList(list, start), 1, attribute, parent, rightToLeft);
}

// A space back moves what the element after it makes, as TeX's \! does.
bool CMlMathML::ReadElements(const MlElementList& elements, int first, const CMlAttribute& attribute,
                             CMlTemplate* parent, bool rightToLeft) {
  // The nudge left by the element before. It is replaced on every turn, so a space back reaches
  // only what the very next element read makes.
  int back = 0;
  for (int n = first; n <= elements.Count(); ++n) {
    bool consumed = false;
    // Made afresh for each element. For the last one, next and consumed both stay null, so a
    // reader has to test them before use.
    MlFollowing following;
    following.rightToLeft = rightToLeft;
    if (n < elements.Count()) {
      following.next = &elements.Number(n + 1);
      following.consumed = &consumed;
    }
    // The child count before the read is the index of the first node the element adds, which tells
    // NudgeFrom where to begin.
    const int made = parent->GetNumOfChildren();
    if (!ReadNode(elements.Number(n), attribute, parent, following)) return false;
    NudgeFrom(*parent, made, back, 0);
    back = BackSpaceOf(elements.Number(n), LengthSize(attribute));
    // Skips the element already taken as an operand. If element 1 takes element 2, n becomes 2
    // here and the loop goes on with 3; without this the operand would be written twice.
    if (consumed) ++n;
  }
  return true;
}

// Nodes other than elements, such as the white space between tags, are passed over as a success.
bool CMlMathML::ReadNode(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                         const MlFollowing& following) {
  if (!IsElement(element)) return true;
  // Held in a named variable so that it lives until the return, through all the nested reads made
  // below.
  const Level level(*this);
  if (!level.ok()) return false;
  const std::string name = NameOf(element);
  // A frame fills its own background; any other element's stands in a box.
  if (name != "menclose" && !(parent = OnBackground(element, *parent))) return false;
  // The table comes before the function names, so a row here wins over a function of the same
  // name.
  for (const ElementRow& row : kElementReaders)
    if (row.name == name) return (this->*row.read)(element, attribute, parent, following);
  if (MlIsFunctionName(name)) return ReadTrigonElement(element, attribute, parent, following);
  // An unknown element is no failure: its whole subtree is left out and the row goes on.
  Warn(kMlUnsupportedTag, name);
  return true;
}

// The child is given an empty MlFollowing, so it cannot take a sibling as its operand. A missing
// child is error 5, unlike an unknown one, which only warns.
bool CMlMathML::ReadChildNode(const CMlXMLNodeList& list, const CMlAttribute& attribute, CMlTemplate* parent, int n,
                              int start) {
  CMlXMLNode element;
  if (!GetChildElementByNumber(list, n, start, element)) return Fail(5, "ReadChildNode");
  return ReadNode(element, attribute, parent, MlFollowing());
}

// Hands the attribute on as it came, without reading the element's own style attributes, and reads
// the children left to right.
bool CMlMathML::ReadChildren(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                             const MlFollowing&) {
  return ReadNodeList(element.GetNodeList(), attribute, parent, 0, false);
}

// Error text is red whatever colour is in force; its colour index stays.
bool CMlMathML::ReadMError(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                           const MlFollowing& following) {
  CMlAttribute red = attribute;
  red.m_uiColor = 0xff0000;
  return ReadChildren(element, red, parent, following);
}

// The presentation annotation when there is one, else the first child (the
// annotations are skipped by the dispatch).
bool CMlMathML::ReadSemantics(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                              const MlFollowing& following) {
  const CMlXMLNodeList children = element.GetNodeList();
  CMlXMLNode annotation;
  // With -1 the search stops at the first annotation-xml. If that one has another encoding, a
  // later presentation annotation is not looked for.
  if (GetChildElementByName(children, "annotation-xml", -1, 0, annotation) != -1 &&
      annotation.GetAttrValue("encoding") == "MathML-Presentation")
    return ReadChildren(annotation, attribute, parent, following);
  // Every child goes through the dispatch here, where annotation and annotation-xml lead to
  // ReadNothing and write nothing.
  return ReadChildren(element, attribute, parent, following);
}

// ---------------------------------------------------------------- child lists

bool CMlMathML::GetChildElementByNumber(const CMlXMLNodeList& list, int n, int start, CMlXMLNode& found) {
  // Only elements raise the number, so text between them does not shift it. For n below 1 or past
  // the last element the result is false and found is left untouched.
  int number = 0;
  for (int i = start < 0 ? 0 : start; i < list.GetLength(); ++i) {
    CMlXMLNode node = list.GetItem(i);
    if (IsElement(node) && ++number == n) {
      found = node;
      return true;
    }
  }
  return false;
}

// Returns the position among all elements from start, not among those of the name. For bvar, ci,
// bvar and n = 2, the second bvar is found and 3 is returned. With n = -1 the first of the name is
// taken.
int CMlMathML::GetChildElementByName(const CMlXMLNodeList& list, const std::string& name, int n, int start,
                                     CMlXMLNode& found) const {
  int number = 0, named = 0;
  for (int i = start < 0 ? 0 : start; i < list.GetLength(); ++i) {
    CMlXMLNode node = list.GetItem(i);
    if (!IsElement(node)) continue;
    ++number;
    if (NameOf(node) == name && (n == -1 || ++named == n)) {
      found = node;
      return number;
    }
  }
  return -1;
}

// Stops as soon as n elements are found. The result is shorter when the parent has fewer, so
// callers have to check its size.
std::vector<CMlXMLNode> CMlMathML::LeadingElements(const CMlXMLNode& parent, int n) {
  std::vector<CMlXMLNode> found;
  for (int i = 0; i < parent.GetChildCount() && static_cast<int>(found.size()) < n; ++i) {
    const CMlXMLNode node = parent.GetChild(i);
    if (IsElement(node)) found.push_back(node);
  }
  return found;
}

int CMlMathML::GetNumOfElement(const CMlXMLNodeList& list, int start) {
  return MlElementList(list, start).Count();
}

// Splits at the space character only; a tab or line break stays inside its piece. Leading and
// repeated spaces give no empty pieces, since a piece needs stop > at: " a  b" yields "a" and "b".
std::vector<std::string> CMlMathML::SeparateAttrValue(const std::string& value) {
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (at < value.size()) {
    const std::size_t end = value.find(' ', at);
    const std::size_t stop = end == std::string::npos ? value.size() : end;
    if (stop > at) pieces.push_back(value.substr(at, stop - at));
    at = stop + 1;
  }
  return pieces;
}
