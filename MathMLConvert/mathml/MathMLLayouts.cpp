// Fractions, roots, style, phantom and enclose: each makes at most one
// structure node, appended before its boxes are filled, and reads the
// element's children with the element's own attribute.
#include <algorithm>
#include <bit>
#include <charconv>
#include <iterator>
#include <optional>
#include <vector>

#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlRoot.h"
#include "MathMLConvert/elements/MlTempBox.h"
#include "MathMLConvert/elements/MlThrough.h"
#include "MathMLConvert/elements/MlUnderOver.h"
#include "MathMLConvert/mathml/MathMLReader.h"
#include "MathMLConvert/mathml/MathMLText.h"

namespace {

// KVF fraction templates.
constexpr int kFractionPlain = 6, kFractionBevelled = 10, kFractionLongDivision = 13, kFractionNoBar = 52;

// The KVF variable of the rule over or under a box.
constexpr int kLineVariable = 23;

// The node of a menclose notation, made by its table row.
struct EncloseRow {
  const char* notation;
  enum { kLongDivision, kFrame, kStrike, kLine, kCentreArrow, kPhasorAngle } kind;
  int number;  // the frame kind, the strike variable, the line's template or the arrow's variable
};
// The frames of sides by their notation in the order left, top, right,
// bottom (Notation puts any other order so).
constexpr EncloseRow kEncloseRows[] = {
    {"longdiv", EncloseRow::kLongDivision, 0},
    {"box", EncloseRow::kFrame, 0},
    {"left top right bottom", EncloseRow::kFrame, 0},
    {"left top", EncloseRow::kFrame, 1},
    {"actuarial", EncloseRow::kFrame, 2},
    {"top right", EncloseRow::kFrame, 2},
    {"left bottom", EncloseRow::kFrame, 3},
    {"right bottom", EncloseRow::kFrame, 4},
    {"top bottom", EncloseRow::kFrame, 5},
    {"left right", EncloseRow::kFrame, 6},
    {"left top right", EncloseRow::kFrame, 37},     // open at the bottom
    {"left right bottom", EncloseRow::kFrame, 38},  // open at the top
    // One side alone is no frame: it is the line over or under the box,
    // as writers put an overline or underline.
    {"top", EncloseRow::kLine, kMlOverDecoration},
    {"bottom", EncloseRow::kLine, kMlUnderDecoration},
    {"circle", EncloseRow::kFrame, 7},
    {"roundedbox", EncloseRow::kFrame, 10},
    {"updiagonalstrike downdiagonalstrike", EncloseRow::kStrike, 37},
    {"downdiagonalstrike updiagonalstrike", EncloseRow::kStrike, 37},
    {"updiagonalstrike", EncloseRow::kStrike, 21},
    {"verticalstrike", EncloseRow::kStrike, 22},
    {"horizontalstrike", EncloseRow::kStrike, 23},
    {"downdiagonalstrike", EncloseRow::kStrike, 36},
    {"leftarrow", EncloseRow::kCentreArrow, 29},
    {"rightarrow", EncloseRow::kCentreArrow, 30},
    {"leftrightarrow", EncloseRow::kCentreArrow, 31},
    // The angle of a phasor (its magnitude's angle): the angle sign with
    // the line it draws under the content.
    {"phasorangle", EncloseRow::kPhasorAngle, kMlUnderDecoration},
};

constexpr int kAngleSymbol = 59;

// An menclose's notation, its sides (writers name them in any order) put
// in the order of the table.
std::string Notation(const CMlXMLNode& element) {
  std::string notation = element.GetAttrValue("notation");
  static constexpr std::string_view kSides[] = {"left", "top", "right", "bottom"};
  bool named[std::size(kSides)] = {};
  std::size_t words = 0;
  for (std::size_t at = 0; at < notation.size();) {
    const std::size_t end = std::min(notation.find(' ', at), notation.size());
    const std::string_view word = std::string_view(notation).substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const auto side = std::find(std::begin(kSides), std::end(kSides), word);
    if (side == std::end(kSides)) return notation;
    named[side - std::begin(kSides)] = true;
    ++words;
  }
  if (words < 2) return notation;
  std::string sides;
  for (std::size_t i = 0; i < std::size(kSides); ++i)
    if (named[i]) sides += (sides.empty() ? "" : " ") + std::string(kSides[i]);
  return sides;
}

// A frame with lines drawn over it: its kind and the lines' bits.
struct FrameWithLines {
  int kind;
  int lines;
};

// A notation of a frame and of lines over it, which no row names (our
// writer's "box horizontalstrike"): the strikes are lines, and so are the
// sides beyond the frame's. Without a shape word ("box", "circle"...) the
// frame is the one of most sides the notation names, the table's first
// among equals. None when there is no frame, or a word of something else.
std::optional<FrameWithLines> FrameAndLines(const std::string& notation) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < notation.size();) {
    const std::size_t end = std::min(notation.find(' ', at), notation.size());
    if (end > at) words.emplace_back(std::string_view(notation).substr(at, end - at));
    at = end + 1;
  }
  int lines = 0;
  unsigned sides = 0;
  const EncloseRow* shape = nullptr;
  for (std::string_view word : words) {
    const auto line = std::find_if(std::begin(CMlTempBox::kLines), std::end(CMlTempBox::kLines),
                                   [&](const CMlTempBox::Line& l) { return word == l.notation; });
    const auto frame = std::find_if(std::begin(kEncloseRows), std::end(kEncloseRows), [&](const EncloseRow& row) {
      return row.kind == EncloseRow::kFrame && word == row.notation;
    });
    if (line != std::end(CMlTempBox::kLines) && line->side == 0) lines |= line->bit;
    else if (line != std::end(CMlTempBox::kLines)) sides |= line->side;
    else if (frame != std::end(kEncloseRows) && !shape) shape = frame;
    else return std::nullopt;
  }
  int kind = shape ? shape->number : -1;
  unsigned frameSides = shape ? CMlTempBox::SidesOf(kind) : 0;
  if (!shape)
    for (const EncloseRow& row : kEncloseRows) {
      const unsigned held = row.kind == EncloseRow::kFrame ? CMlTempBox::SidesOf(row.number) : 0;
      if (held != 0 && (held & sides) == held && std::popcount(held) > std::popcount(frameSides))
        kind = row.number, frameSides = held;
    }
  for (const CMlTempBox::Line& line : CMlTempBox::kLines)
    if (line.side & sides & ~frameSides) lines |= line.bit;
  if (kind < 0 || words.size() < 2) return std::nullopt;
  return FrameWithLines{kind, lines};
}

}  // namespace

// A line thickness of zero in any unit (or none): "0", "0px", "0.0em".
bool CMlMathML::IsZeroThickness(const std::string& value) {
  std::size_t digits = 0;
  while (digits < value.size() && ((value[digits] >= '0' && value[digits] <= '9') || value[digits] == '.')) ++digits;
  double number = 1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + digits, number);
  if (digits == 0 || error != std::errc() || end != value.data() + digits || number != 0) return false;
  for (std::size_t i = digits; i < value.size(); ++i)
    if (!((value[i] >= 'a' && value[i] <= 'z') || value[i] == '%')) return false;
  return true;
}

// A fraction alone in a style of text style sets its parts at script size:
// the script-sized fraction, as our writer writes it (and the engines
// write \tfrac).
bool CMlMathML::AloneInTextStyle(const CMlXMLNode& element) const {
  const CMlXMLNode style = element.GetParentNode();
  return IsElement(style) && NameOf(style) == "mstyle" && style.GetAttrValue("displaystyle") == "false" &&
         GetNumOfElement(style.GetNodeList(), 0) == 1;
}

bool CMlMathML::ReadMFrac(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                          const MlFollowing&) {
  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own)) return false;
  const bool bevelled = element.GetAttrValue("bevelled") == "true";
  const bool noBar = element.IsAttrValue("linethickness") && IsZeroThickness(element.GetAttrValue("linethickness"));
  const int kind = bevelled                      ? kFractionBevelled
                   : noBar                       ? kFractionNoBar
                   : AloneInTextStyle(element)   ? kMlScriptVerticalFraction
                                                 : kFractionPlain;
  auto* fraction = Append(parent, std::make_unique<CMlFraction>(kind, -1), own);
  if (!fraction) return false;
  const CMlXMLNodeList children = element.GetNodeList();
  return ReadChildNode(children, own, fraction->GetNumeBox(), 1, 0) &&
         ReadChildNode(children, own, fraction->GetDenoBox(), 2, 0);
}

// Every child of msqrt goes under the radical (it is an inferred row); the
// index of mroot is its second child.
bool CMlMathML::ReadMRoot(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                          const MlFollowing& following) {
  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own)) return false;
  const bool square = NameOf(element) == "msqrt";
  const int kind = square ? (following.rightToLeft ? kMlRightToLeftSquareRoot : kMlSquareRoot)
                          : (following.rightToLeft ? kMlRightToLeftRootOf : kMlRootOf);
  auto* root = Append(parent, std::make_unique<CMlRoot>(kind), own);
  if (!root) return false;
  const CMlXMLNodeList children = element.GetNodeList();
  if (square) {
    if (GetNumOfElement(children, 0) == 0) return ReadChildNode(children, own, root->GetRadicandBox(), 1, 0);
    return ReadNodeList(children, own, root->GetRadicandBox(), 0, false);
  }
  return ReadChildNode(children, own, root->GetRadicandBox(), 1, 0) &&
         ReadChildNode(children, own, root->GetIndexBox(), 2, 0);
}

// A style that sets only the script level 0 holds its content at full size
// wherever it stands: the full-sized slot, as our writer writes it. Around
// spaces alone it is MathJax's negative space, which no size changes.
bool CMlMathML::IsFullSizedSlot(const CMlXMLNode& element) const {
  if (element.GetAttrValue("scriptlevel") != "0" || element.IsAttrValue("displaystyle")) return false;
  const CMlXMLNodeList children = element.GetNodeList();
  for (int i = 0; i < children.GetLength(); ++i)
    if (const CMlXMLNode child = children.GetItem(i); IsElement(child) && NameOf(child) != "mspace") return true;
  return false;
}

bool CMlMathML::ReadMStyle(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                           const MlFollowing& following) {
  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own)) return false;
  if (IsFullSizedSlot(element)) {
    auto* slot = Append(parent, std::make_unique<CMlSlot>(kMlFullSizedSlot), own);
    return slot && ReadChildren(element, own, slot->m_pBox, following);
  }
  return ReadChildren(element, own, parent, following);
}

namespace {

// A row's box writes no attribute list: its items take the nudge, which
// moves the same ink.
void Nudge(CMlBase& node, int x, int y) {
  if (node.m_iKind == kMlKindBox) {
    const auto& box = static_cast<const CMlTemplate&>(node);
    for (int i = 0; i < box.GetNumOfChildren(); ++i) Nudge(*box.GetChild(static_cast<unsigned long>(i)), x, y);
    return;
  }
  CMlAttribute& a = node.EditAttribute();
  a.m_iNudgeX += x;
  a.m_iNudgeY += y;
}

}  // namespace

double CMlMathML::LengthSize(const CMlAttribute& attribute) {
  return attribute.m_dSize > 0 && attribute.m_strSizeUnit != "%" ? attribute.m_dSize : 0;
}

void CMlMathML::NudgeFrom(CMlTemplate& parent, int first, int x, int y) {
  if (x == 0 && y == 0) return;
  for (int i = first; i < parent.GetNumOfChildren(); ++i) Nudge(*parent.GetChild(static_cast<unsigned long>(i)), x, y);
}

// "lspace" and "voffset" move the content and leave its room where it was,
// as the program's nudge moves an item's ink: each item read from the
// element is nudged. The room itself (width, height, depth) is not read.
bool CMlMathML::ReadMPadded(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                            const MlFollowing& following) {
  const int first = parent->GetNumOfChildren();
  if (!ReadChildren(element, attribute, parent, following)) return false;
  const double size = LengthSize(attribute);
  NudgeFrom(*parent, first, NudgeOfLength(element.GetAttrValue("lspace"), size),
            -NudgeOfLength(element.GetAttrValue("voffset"), size));
  return true;
}

// Phantom content keeps its room and draws nothing; it is a group of its
// own, so an integral sign inside takes no integrand from outside.
bool CMlMathML::ReadMPhantom(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                             const MlFollowing& following) {
  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own)) return false;
  auto* phantom = Append(parent, std::make_unique<CMlPhantom>(), own);
  return phantom && ReadChildren(element, own, phantom, MlFollowing{.rightToLeft = following.rightToLeft});
}

// An action shows one of its children, the one its "selection" names (the
// first unless a number in range says otherwise): that child is read, the
// others belong to the page's interaction.
bool CMlMathML::ReadMAction(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                            const MlFollowing& following) {
  const MlElementList children(element.GetNodeList(), 0);
  if (children.Count() == 0) return true;
  const std::string selection(MlTrimmed(element.GetAttrValue("selection")));
  int selected = 1;
  const auto [end, error] = std::from_chars(selection.data(), selection.data() + selection.size(), selected);
  if (error != std::errc() || end != selection.data() + selection.size() || selected < 1 || selected > children.Count())
    selected = 1;
  return ReadNode(children.Number(selected), attribute, parent, following);
}

bool CMlMathML::IsFrame(const CMlXMLNode& element) const {
  if (NameOf(element) != "menclose") return false;
  const std::string notation = Notation(element);
  return std::any_of(std::begin(kEncloseRows), std::end(kEncloseRows),
                     [&](const EncloseRow& row) { return row.notation == notation && row.kind == EncloseRow::kFrame; }) ||
         FrameAndLines(notation);
}

bool CMlMathML::FramesAlone(const CMlXMLNode& element) const {
  CMlXMLNode only;
  const CMlXMLNodeList children = element.GetNodeList();
  return IsElement(element) && NameOf(element) == "mstyle" && GetNumOfElement(children, 0) == 1 &&
         GetChildElementByNumber(children, 1, 0, only) && (IsFrame(only) || FramesAlone(only));
}

// The nearest fill of the styles around the frame alone (a colour of the
// frame's own is a style of its own between them).
bool CMlMathML::FillFrame(const CMlXMLNode& element, CMlTempBox& framed) {
  std::optional<unsigned> fill = BackgroundColour(element);
  for (CMlXMLNode holder = element.GetParentNode(); !fill && FramesAlone(holder); holder = holder.GetParentNode())
    fill = BackgroundColour(holder);
  return !fill || SetBackground(framed, *fill);
}

bool CMlMathML::ReadMEnclose(const CMlXMLNode& element, const CMlAttribute& attribute, CMlTemplate* parent,
                             const MlFollowing& following) {
  CMlAttribute own;
  if (!OwnAttribute(element, attribute, own)) return false;
  const std::string notation = Notation(element);
  // A frame fills its own background, or the one of a style around it
  // alone; any other notation's content stands in a box that does.
  if (!IsFrame(element) && !(parent = OnBackground(element, *parent))) return false;
  CMlTemplate* box = parent;
  const auto row = std::find_if(std::begin(kEncloseRows), std::end(kEncloseRows),
                                [&](const EncloseRow& r) { return notation == r.notation; });
  const std::optional<FrameWithLines> lined =
      row == std::end(kEncloseRows) ? FrameAndLines(notation) : std::optional<FrameWithLines>();
  // A notation the program has no drawing for leaves the content plain,
  // and says so.
  if (row == std::end(kEncloseRows) && !lined && !MlTrimmed(notation).empty())
    Warn(kMlIgnoredValue, "notation=" + notation);
  if (lined) {
    auto* framed = Append(parent, std::make_unique<CMlTempBox>(lined->kind, lined->lines), own);
    if (!framed || !FillFrame(element, *framed)) return false;
    box = framed->m_pBox;
  } else if (row != std::end(kEncloseRows)) {
    switch (row->kind) {
      case EncloseRow::kLongDivision:
        if (auto* division = Append(parent, std::make_unique<CMlFraction>(kFractionLongDivision, -1), own))
          box = division->GetNumeBox();
        else
          return false;
        break;
      case EncloseRow::kFrame:
        if (auto* framed = Append(parent, std::make_unique<CMlTempBox>(row->number), own);
            framed && FillFrame(element, *framed))
          box = framed->m_pBox;
        else
          return false;
        break;
      case EncloseRow::kLine:
        if (auto* line = Append(parent, std::make_unique<CMlUnderOver>(row->number, kLineVariable), own))
          box = line->GetBox();
        else
          return false;
        break;
      case EncloseRow::kCentreArrow:
        if (auto* arrow = Append(parent, std::make_unique<CMlUnderOver>(kMlCentreArrow, row->number), own))
          box = arrow->GetBox();
        else
          return false;
        break;
      case EncloseRow::kStrike:
        if (auto* strike = Append(parent, std::make_unique<CMlThrough>(row->number, -1), own))
          box = strike->m_pBox;
        else
          return false;
        break;
      case EncloseRow::kPhasorAngle:
        if (!CreateSymbol(kAngleSymbol, own, parent)) return false;
        if (auto* line = Append(parent, std::make_unique<CMlUnderOver>(row->number, kLineVariable), own))
          box = line->GetBox();
        else
          return false;
        break;
    }
  }
  return ReadChildren(element, own, box, following);
}
