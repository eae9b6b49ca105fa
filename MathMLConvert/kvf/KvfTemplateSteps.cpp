#include "MathMLConvert/kvf/KvfTemplateReaders.h"

namespace kvftemplates {

bool SplitBody(CMlKvfReader& reader, const kvfscan::Item& item, std::size_t minimum, const char* where,
               std::vector<std::string_view>& out) {
  out = kvfscan::GetSubCommand(item.body);
  return out.size() >= minimum || reader.Fail(3, where);
}

bool ReadVariable(CMlKvfReader& reader, std::string_view sign, bool requireSign, const char* where, int& out) {
  kvfscan::Item info;
  if (!kvfscan::GetCommandInfo(sign, info)) return reader.Fail(3, "GetCommandInfo");
  if (requireSign && info.name != "\\V") return reader.Fail(3, where);
  const kvfscan::FirstFields<1> params(info.parameter);
  if (params.empty()) return reader.Fail(3, where);
  out = kvfscan::ReadInt(params[0]);
  return true;
}

void ReadNodeAttribute(CMlKvfReader& reader, const kvfscan::Item& item, std::string_view lastItem,
                       const CMlTemplate& parent, CMlBase& node) {
  CMlAttribute attribute;
  // An item the scanner gave is always an item; an attribute list that
  // names what the settings lack does not stop the reader either.
  reader.GetAttributeIfExist(item.attribute, lastItem, parent, attribute);
  node.SetAttribute(std::move(attribute));
}

}  // namespace kvftemplates
