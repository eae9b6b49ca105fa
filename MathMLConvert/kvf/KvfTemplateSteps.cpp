#include "MathMLConvert/kvf/KvfTemplateReaders.h"

namespace kvftemplates {

bool SplitBody(CMlKvfReader& reader, const kvfscan::Item& item, std::size_t minimum, const char* where,
               std::span<const kvfscan::Item>& out) {
  out = reader.Children(item);
  return out.size() >= minimum || reader.Fail(3, where);
}

bool ReadVariable(CMlKvfReader& reader, const kvfscan::Item& sign, bool requireSign, const char* where, int& out) {
  if (requireSign && sign.kind != kvfscan::Kind::kVariable) return reader.Fail(3, where);
  const kvfscan::FirstFields<1> params(sign.parameter);
  if (params.empty()) return reader.Fail(3, where);
  out = kvfscan::ReadInt(params[0]);
  return true;
}

void ReadNodeAttribute(CMlKvfReader& reader, const kvfscan::Item& item, const kvfscan::Item& lastItem,
                       const CMlTemplate& parent, CMlBase& node) {
  // An attribute list that names what the settings lack does not stop the
  // reader. The record is written in place: the node is new.
  reader.GetAttributeIfExist(item.attribute, lastItem, parent, node.EditAttribute());
}

}  // namespace kvftemplates
