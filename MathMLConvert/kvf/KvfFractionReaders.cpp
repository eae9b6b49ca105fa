// The readers of fences, horizontal braces, middle bars, fractions and roots.
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlMid.h"
#include "MathMLConvert/elements/MlRoot.h"
#include "MathMLConvert/elements/MlUpperLowerHorizontal.h"
#include "MathMLConvert/kvf/KvfTemplateReaders.h"

namespace kvftemplates {

namespace {

constexpr int kBothFences = 0, kRightFence = 2;

// The boxes of a fraction in the order its body holds them.
struct FractionBoxes {
  const kvfscan::Item *numerator, *denominator;
};

FractionBoxes BoxesOf(const CMlKvfReader& reader, int number, std::span<const kvfscan::Item> items) {
  if (CMlFraction::HasOneBox(number)) return {&items[0], nullptr};
  bool numeratorFirst =
      number == kMlDiagonalFraction || number == kMlScriptDiagonalFraction || number == kMlSlashFraction;
  if (number == kMlBuildRelation)
    numeratorFirst = !CMlFraction::BuildRelationLowerFirst(reader.Platform(), reader.Version());
  return numeratorFirst ? FractionBoxes{&items[0], &items[1]} : FractionBoxes{&items[1], &items[0]};
}

}  // namespace

// Body: the content, then the left and the right fence items as the
// template has them. A fence item's command name is not looked at.
bool ReadFence(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent) {
  std::span<const kvfscan::Item> items;
  if (!SplitBody(reader, item, number == kBothFences ? 3 : 2, "ReadFence", items)) return false;
  int left = -1, right = -1;
  if (number != kRightFence && !ReadVariable(reader, items[1], false, "ReadFence", left)) return false;
  if (number == kBothFences && !ReadVariable(reader, items[2], false, "ReadFence", right)) return false;
  if (number == kRightFence && !ReadVariable(reader, items[1], false, "ReadFence", right)) return false;
  CMlFence* node = parent.AddChild(std::make_unique<CMlFence>(number, left, right));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  return reader.ReadItem(items[0], *node->GetContentBox());
}

// Body: the expression, its label, the brace's "\V" item.
bool ReadUpperLowerHorizontal(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent) {
  std::span<const kvfscan::Item> items;
  int brace;
  if (!SplitBody(reader, item, 3, "ReadUpperLowerHorizontal", items) ||
      !ReadVariable(reader, items[2], true, "ReadUpperLowerHorizontal", brace))
    return false;
  auto* node = parent.AddChild(std::make_unique<CMlUpperLowerHorizontal>(number, brace));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  return reader.ReadItem(items[0], *node->GetExpressionBox()) && reader.ReadItem(items[1], *node->GetLabelBox());
}

// Body: the part before the bar, the part after it, the bar's "\V" item.
bool ReadMid(CMlKvfReader& reader, int, const kvfscan::Item& item, CMlTemplate& parent) {
  std::span<const kvfscan::Item> items;
  int bar;
  if (!SplitBody(reader, item, 3, "ReadMid", items) || !ReadVariable(reader, items[2], true, "ReadMid", bar))
    return false;
  CMlMid* node = parent.AddChild(std::make_unique<CMlMid>(bar));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  return reader.ReadItem(items[0], *node->GetLeftBox()) && reader.ReadItem(items[1], *node->GetRightBox());
}

// Body: the boxes (the lower one first, except for the slanted fractions
// and older stacks without a bar) and the bar's item. The MathML reader
// takes a stacked fraction's bar from that item; the denominator is read
// before the numerator.
bool ReadFraction(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent) {
  const bool stacked = number == kMlVerticalFraction || number == kMlScriptVerticalFraction;
  const bool readsBar = reader.Policy().readsFractionBar && stacked;
  std::span<const kvfscan::Item> items;
  // The full-sized stack's item is required, the script-sized one's read
  // where it stands.
  if (!SplitBody(reader, item, readsBar && number == kMlVerticalFraction ? 3 : 2, "ReadFraction", items))
    return false;
  int bar = reader.Policy().readsFractionBar ? 0 : -1;
  if (readsBar && items.size() >= 3) {
    bar = kvfscan::ReadInt(items[2].parameter);
  } else if (stacked && items.size() >= 3) {
    // A bar that is no fraction line (none at all, as a binomial's, or a
    // relation sign) makes the stack another thing: every writer learns of it.
    const kvfscan::Item& sign = items[2];
    if (sign.kind == kvfscan::Kind::kVariable && !CMlFraction::IsFractionLine(kvfscan::ReadInt(sign.parameter)))
      bar = kvfscan::ReadInt(sign.parameter);
  }
  CMlFraction* node = parent.AddChild(std::make_unique<CMlFraction>(number, bar));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  const FractionBoxes boxes = BoxesOf(reader, number, items);
  if (node->GetDenoBox() && !reader.ReadItem(*boxes.denominator, *node->GetDenoBox())) return false;
  return reader.ReadItem(*boxes.numerator, *node->GetNumeBox());
}

// Body: the radicand, the index (roots with an index), the sign's item.
bool ReadRoot(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent) {
  const bool indexed = number == kMlRootOf || number == kMlRightToLeftRootOf;
  std::span<const kvfscan::Item> items;
  if (!SplitBody(reader, item, indexed ? 2 : 1, "ReadRoot", items)) return false;
  CMlRoot* node = parent.AddChild(std::make_unique<CMlRoot>(number));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  if (!reader.ReadItem(items[0], *node->GetRadicandBox())) return false;
  return !indexed || reader.ReadItem(items[1], *node->GetIndexBox());
}

}  // namespace kvftemplates
