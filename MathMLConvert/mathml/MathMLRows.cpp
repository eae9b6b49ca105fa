// Rows and fences. A row's fence characters (parentheses, and any mo
// marked fence="true" that KVF has a fence for) become fences around what
// they enclose; a row of two boxes around one separator bar, or an mfenced
// element, becomes a bar between two boxes; other mfenced elements become a
// fence with separators. Each row's elements and fence characters are
// found once, so a row reads in linear time however long it is.
#include <vector>

#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlMid.h"
#include "MathMLConvert/mathml/MathMLReader.h"
#include "MathMLConvert/mathml/MathMLText.h"

namespace {

// KVF fence templates.
constexpr int kBothSides = 0, kLeftOnly = 1, kRightOnly = 2;
constexpr char32_t kDoubleVerticalLine = 0x2016;

bool IsOpening(const std::string& c) { return c == "(" || c == "[" || c == "{"; }
bool IsClosing(const std::string& c) { return c == ")" || c == "]" || c == "}"; }

// The side of the content a fence mo stands on. Bars, arrows and slashes
// may stand on either: their place in the row decides.
enum class Side { kOpening, kClosing, kEither };

// Fence variables whose character faces one way.
constexpr int kOpeningVariables[] = {9, 11, 13, 33, 39, 63, 65};
constexpr int kClosingVariables[] = {10, 12, 14, 34, 40, 64, 66};

bool Among(int variable, const int (&list)[7]) {
  for (int v : list)
    if (v == variable) return true;
  return false;
}

// A fence mo of a row: its element number, its character and side.
struct FenceMark {
  int number;
  std::string character;
  unsigned code;
  Side side;
};

// Parentheses, brackets and braces are fences by their character. Writers
// mark every other fence (bars, floors, angle brackets, ...) fence="true",
// or, MathJax, with the TeX class OPEN or CLOSE; such an mo is one when KVF
// has a fence variable for its character, on the side its form or class
// names, else on the side its character faces. An mo
// said not to stretch is a typed character, not a fence: writers say so of
// a parenthesis typed as it stands (TeX's "(" against "\left("). One of a
// fixed height is the sign in that size ("\Big("), unless the row asks for
// its fences whatever their height.
bool FenceSideOf(const CMlXMLNode& mo, const std::string& text, unsigned code, bool anyHeight, Side& side) {
  if (mo.GetAttrValue("stretchy") == "false") return false;
  if (!anyHeight && !CMlMathML::FixedHeight(mo).empty()) return false;
  if (IsOpening(text) || IsClosing(text)) {
    side = IsOpening(text) ? Side::kOpening : Side::kClosing;
    return true;
  }
  const std::string texClass = mo.GetAttrValue("data-mjx-texclass");
  const bool opening = texClass == "OPEN", closing = texClass == "CLOSE";
  if (mo.GetAttrValue("fence") != "true" && !opening && !closing) return false;
  const int variable = CMlMathML::GetFenceVariable(text, code);
  if (variable == -1) return false;
  const std::string form = mo.GetAttrValue("form");
  side = form == "prefix" || opening          ? Side::kOpening
         : form == "postfix" || closing       ? Side::kClosing
         : Among(variable, kOpeningVariables) ? Side::kOpening
         : Among(variable, kClosingVariables) ? Side::kClosing
                                              : Side::kEither;
  return true;
}

// A bar between two fences that splits what they enclose, as TeX's
// "\middle": KaTeX marks it fence="true" with a spacing of its own, temml
// as a stretchy mo of infix form. Neither is a fence of its own.
bool IsMiddleMark(const CMlXMLNode& mo) {
  const std::string form = mo.GetAttrValue("form");
  if (form == "infix") return mo.GetAttrValue("fence") == "true" || mo.GetAttrValue("stretchy") == "true";
  return form.empty() && mo.GetAttrValue("fence") == "true" && (mo.IsAttrValue("lspace") || mo.IsAttrValue("rspace"));
}

// A middle mark of a row: its element number and bar variable.
struct MiddleMark {
  int number;
  int variable;
};

}  // namespace

int CMlMathML::GetFenceVariable(const std::string& text, unsigned code) {
  static constexpr struct {
    const char* text;
    int variable;
  } kDelimiters[] = {{"(", 3}, {")", 4}, {"[", 5}, {"]", 6}, {"{", 7}, {"}", 8}, {"<", 9}, {">", 10}, {"|", 22}};
  for (const auto& d : kDelimiters)
    if (text == d.text) return d.variable;
  // KaTeX writes TeX's bar delimiters ("|", "\vert"; "\|", "\Vert") as
  // DIVIDES and PARALLEL TO.
  constexpr unsigned kDivides = 0x2223, kParallelTo = 0x2225;
  if (code == kDivides) return kMlMidBar;
  if (code == kParallelTo) return kMlMidDoubleBar;
  return CMlEntities::GetVariableId(code);
}

CMlFence* CMlMathML::CreateFence(const std::string& left, const std::string& right, unsigned leftCode,
                                 unsigned rightCode, const CMlAttribute& attribute, CMlTemplate* parent) {
  if (left.empty() && right.empty()) {
    Fail(5, "CreateFence");
    return nullptr;
  }
  const int leftVariable = left.empty() ? -1 : GetFenceVariable(left, leftCode);
  const int rightVariable = right.empty() ? -1 : GetFenceVariable(right, rightCode);
  if ((!left.empty() && leftVariable == -1) || (!right.empty() && rightVariable == -1)) {
    Fail(5, "CreateFence");
    return nullptr;
  }
  const int kind = left.empty() ? kRightOnly : right.empty() ? kLeftOnly : kBothSides;
  CMlFence* fence = Append(parent, std::make_unique<CMlFence>(kind, leftVariable, rightVariable), attribute);
  if (fence) fence->TakeEditorAlignment();
  return fence;
}

bool CMlMathML::ReadDelimitersAsCharacters(const std::string& left, const std::string& right,
                                           const CMlAttribute& attribute, CMlTemplate* parent) {
  return (left.empty() || CreateCharacter(left, attribute, parent)) &&
         (right.empty() || CreateCharacter(right, attribute, parent));
}

CMlXMLNode CMlMathML::FenceToken(const CMlXMLNode& element) const {
  const std::string name = NameOf(element);
  if (name == "mo") return element;
  const std::string texClass = element.GetAttrValue("data-mjx-texclass");
  if (name != "mrow" || (texClass != "OPEN" && texClass != "CLOSE")) return {};
  const std::vector<CMlXMLNode> inner = LeadingElements(element, 2);
  return inner.size() == 1 && NameOf(inner[0]) == "mo" ? inner[0] : CMlXMLNode();
}

bool CMlMathML::ReadMRow(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                         const MlFollowing&) {
  const bool rightToLeft = element.GetAttrValue("dir") == "rtl";
  const CMlXMLNodeList children = element.GetNodeList();
  const MlElementList elements(children, 0);
  const int count = elements.Count();

  // TeX's binomial as MathJax writes it: a fraction without a bar between
  // two parentheses of a fixed height, which stay its fences.
  const bool binomial = count == 3 && NameOf(elements.Number(2)) == "mfrac" &&
                        IsZeroThickness(elements.Number(2).GetAttrValue("linethickness"));
  std::vector<FenceMark> fences;
  std::vector<MiddleMark> middles;
  int separators = 0, barAt = 0, bar = -1;  // the row's separator mo elements, the last one's place and bar
  for (int n = 1; n <= count; ++n) {
    const CMlXMLNode mo = FenceToken(elements.Number(n));
    if (mo.IsNull()) continue;
    std::string text;
    unsigned code = 0;
    int found = 0;
    GetCharacterValue(mo, text, code, found);
    Side side = Side::kEither;
    if (found > 0 && IsMiddleMark(mo)) middles.push_back({n, GetFenceVariable(text, code)});
    else if (found > 0 && FenceSideOf(mo, text, code, binomial, side)) fences.push_back({n, text, code, side});
    if (mo.GetAttrValue("separator") == "true") {
      ++separators;
      barAt = n;
      bar = found > 0 ? GetFenceVariable(text, code) : -1;
    }
  }

  // Elements first..last, each alone; the tail of the row as a list reads
  // them, so that an integral sign takes the element after it.
  const auto readEach = [&](int first, int last, CMlTemplate* box) {
    for (int n = first; n <= last; ++n)
      if (!ReadNode(elements.Number(n), attribute, box, MlFollowing())) return false;
    return true;
  };
  // A fence's content, split at each middle bar it holds into nested bar
  // templates (as LaTeX's "\middle" reads); any other middle sign is read
  // where it stands, as the character it is.
  std::size_t nextMiddle = 0;
  const auto readFenceContent = [&](int first, int last, CMlTemplate* box) {
    for (; nextMiddle < middles.size() && middles[nextMiddle].number <= last; ++nextMiddle) {
      const MiddleMark& middle = middles[nextMiddle];
      if (middle.number < first || !MlIsStretchedMidBar(middle.variable)) continue;
      auto* mid = Append(box, std::make_unique<CMlMid>(middle.variable), attribute);
      if (!mid || !readEach(first, middle.number - 1, mid->GetLeftBox())) return false;
      box = mid->GetRightBox();
      first = middle.number + 1;
    }
    return readEach(first, last, box);
  };
  if (fences.empty()) {
    // The bar construct is written as a row of its two boxes around a
    // single separator bar.
    if (separators == 1 && MlIsStretchedMidBar(bar) && barAt > 1 && barAt < count) {
      auto* mid = Append(parent, std::make_unique<CMlMid>(bar), attribute);
      return mid && readEach(1, barAt - 1, mid->GetLeftBox()) &&
             ReadElements(elements, barAt + 1, attribute, mid->GetRightBox(), false);
    }
    return ReadNodeList(children, attribute, parent, 0, rightToLeft);
  }
  int placed = 0;  // the last element read or used up
  for (std::size_t k = 0; k < fences.size();) {
    const FenceMark& mark = fences[k];
    const bool more = k + 1 < fences.size();
    // A two-way mark opens unless it ends the row.
    const bool opens =
        mark.side == Side::kOpening || (mark.side == Side::kEither && (more || mark.number < count));
    std::string left, right;
    unsigned leftCode = 0, rightCode = 0;
    int bound = 0, end = 0;  // the content lies strictly between them
    if (opens) {
      if (!readEach(placed + 1, mark.number - 1, parent)) return false;
      left = mark.character;
      leftCode = mark.code;
      bound = mark.number;
      if (more) {
        end = fences[k + 1].number;
        if (fences[k + 1].side != Side::kOpening) {
          right = fences[k + 1].character;
          rightCode = fences[k + 1].code;
          ++k;
        }
      } else {
        end = count + 1;
      }
    } else {
      right = mark.character;
      rightCode = mark.code;
      bound = placed;
      end = mark.number;
    }
    ++k;
    if (end == bound + 1) {
      if (!ReadDelimitersAsCharacters(left, right, attribute, parent)) return false;
    } else {
      CMlFence* fence = CreateFence(left, right, leftCode, rightCode, attribute, parent);
      if (!fence || !readFenceContent(bound + 1, end - 1, fence->GetContentBox())) return false;
      if (auto* stack = binomial ? dynamic_cast<CMlFraction*>(fence->GetContentBox()->GetChild(0)) : nullptr)
        stack->BecomeBinomialStack();
    }
    placed = end;
  }
  return ReadElements(elements, placed + 1, attribute, parent, false);
}

std::vector<std::string> CMlMathML::SeparateSeparators(const std::string& text) {
  std::vector<std::string> separators;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    if (MlNextCodePoint(text, i) != ' ') separators.push_back(text.substr(start, i - start));
  }
  return separators;
}

bool CMlMathML::ReadMFenced(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                            const MlFollowing&) {
  const auto side = [&](const char* name, const char* absent, std::string& text, unsigned& code) {
    text = absent;
    code = 0;
    if (element.IsAttrValue(name)) {
      text = element.GetAttrValue(name);
      code = element.GetAttrValueCode(name);
    }
  };
  std::string left, right;
  unsigned leftCode = 0, rightCode = 0;
  side("open", "(", left, leftCode);
  side("close", ")", right, rightCode);
  const CMlXMLNodeList children = element.GetNodeList();
  const MlElementList elements(children, 0);
  const std::string separatorsValue = element.GetAttrValue("separators");
  const std::vector<std::string> separators = SeparateSeparators(separatorsValue);

  if (element.IsAttrValue("open") && element.IsAttrValue("close") && left.empty() && right.empty() &&
      !separatorsValue.empty() && elements.Count() == 2) {
    int bar = -1;
    std::size_t first = 0;
    if (!separators.empty() && separators[0] == "|") bar = kMlMidBar;
    else if (MlNextCodePoint(separatorsValue, first) == kDoubleVerticalLine) bar = kMlMidDoubleBar;
    if (bar != -1) {
      auto* mid = Append(parent, std::make_unique<CMlMid>(bar), attribute);
      if (!mid) return false;
      return ReadNode(elements.Number(1), attribute, mid->GetLeftBox(), MlFollowing()) &&
             ReadNode(elements.Number(2), attribute, mid->GetRightBox(), MlFollowing());
    }
  }

  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own)) return false;
  CMlFence* fence = CreateFence(left, right, leftCode, rightCode, own, parent);
  if (!fence) return false;
  CMlBox* box = fence->GetContentBox();
  // The comma stands only where the attribute is absent: separators="" (or
  // blanks) means none, as writers use it around a whole row.
  const bool noSeparators = separators.empty() && element.IsAttrValue("separators");
  for (int i = 1; i <= elements.Count(); ++i) {
    if (i > 1 && !noSeparators) {
      const std::string separator = separators.empty() ? ","
                                    : static_cast<std::size_t>(i - 1) <= separators.size()
                                        ? separators[static_cast<std::size_t>(i - 2)]
                                        : separators.back();
      if (!CreateCharacter(separator, attribute, box)) return false;
    }
    if (!ReadNode(elements.Number(i), own, box, MlFollowing())) return false;
  }
  return true;
}
