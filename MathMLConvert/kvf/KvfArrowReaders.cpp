// The readers of long arrows: the text boxes, then the arrow's "\V" item.
#include "MathMLConvert/elements/MlLongArrow.h"
#include "MathMLConvert/kvf/KvfTemplateReaders.h"

namespace kvftemplates {

// Body: the under text and the over text as the template has them, then
// the arrow's variable.
bool ReadLongArrow(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent) {
  const std::size_t arrowAt = number == kMlLongArrowUnderOver ? 2 : 1;
  std::vector<std::string_view> items;
  int arrow;
  if (!SplitBody(reader, item, arrowAt + 1, "ReadLongArrow", items) ||
      !ReadVariable(reader, items[arrowAt], true, "ReadLongArrow", arrow))
    return false;
  auto* node = parent.AddChild(std::make_unique<CMlLongArrow>(number, arrow));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  if (number == kMlLongArrowOver) return reader.ReadContent(items[0], *node->GetOverBox());
  if (!reader.ReadContent(items[0], *node->GetUnderBox())) return false;
  return number != kMlLongArrowUnderOver || reader.ReadContent(items[1], *node->GetOverBox());
}

}  // namespace kvftemplates
