// The readers of long arrows and of decorations under, over and through:
// the boxes, then the "\V" item of the stretchy sign.
#include "MathMLConvert/elements/MlLongArrow.h"
#include "MathMLConvert/elements/MlUnderOver.h"
#include "MathMLConvert/kvf/KvfTemplateReaders.h"

namespace kvftemplates {

// Body: the under text and the over text as the template has them, then
// the arrow's variable.
bool ReadLongArrow(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent) {
  const std::size_t arrowAt = number == kMlLongArrowUnderOver ? 2 : 1;
  std::span<const kvfscan::Item> items;
  int arrow;
  if (!SplitBody(reader, item, arrowAt + 1, "ReadLongArrow", items) ||
      !ReadVariable(reader, items[arrowAt], true, "ReadLongArrow", arrow))
    return false;
  auto* node = parent.AddChild(std::make_unique<CMlLongArrow>(number, arrow));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  if (number == kMlLongArrowOver) return reader.ReadItem(items[0], *node->GetOverBox());
  if (!reader.ReadItem(items[0], *node->GetUnderBox())) return false;
  return number != kMlLongArrowUnderOver || reader.ReadItem(items[1], *node->GetOverBox());
}

// Body: the content, then the decoration's variable.
bool ReadUnderOver(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent) {
  std::span<const kvfscan::Item> items;
  int decoration;
  if (!SplitBody(reader, item, 2, "ReadUnderOver", items) ||
      !ReadVariable(reader, items[1], true, "ReadUnderOver", decoration))
    return false;
  auto* node = parent.AddChild(std::make_unique<CMlUnderOver>(number, decoration));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  return reader.ReadItem(items[0], *node->GetBox());
}

}  // namespace kvftemplates
