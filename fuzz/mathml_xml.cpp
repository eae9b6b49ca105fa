// Outside XML text through the conversion engine's XML layer: parse, walk
// every node as the MathML reader does, serialise again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlXML.h"

namespace {

void Walk(const CMlXMLNode& root, const std::string& readingPrefix) {
  std::vector<CMlXMLNode> stack{root};
  while (!stack.empty()) {
    CMlXMLNode node = stack.back();
    stack.pop_back();
    (void)node.GetNodeType();
    (void)node.GetNodeName(readingPrefix);
    (void)node.GetNodeValue();
    (void)node.IsMultiByte();
    (void)node.GetAttrValue("open");
    (void)node.GetAttrValueCode("mathvariant");
    bool multi;
    unsigned code;
    std::string text;
    int position = 0;
    while (!node.GetMultiByte(multi, code, text, position)) {
    }
    CMlXMLNodeList children = node.GetNodeList();
    for (int i = 0; i < children.GetLength(); ++i) stack.push_back(children.GetItem(i));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Reading the bundled DTD costs most of a parse: let one input in four
  // have it, so the rest of the reader gets its share of the runs.
  CMlXMLDocument::SetDTDFolder(size > 0 && (data[0] & 6) == 6 ? DZ_DTD_FOLDER : "");
  CMlSingleton<CMlError>::GetInstance()->ResetError();
  const std::string readingPrefix = size > 0 && data[0] & 1 ? "m:" : "";
  CMlXMLDocument doc;
  if (!doc.CreateByXML(std::string(reinterpret_cast<const char*>(data), size))) return 0;
  CMlXMLElement root = doc.GetRootElement();
  Walk(root, readingPrefix);
  std::string out;
  doc.GetXML(size > 1 && data[1] & 1 ? 1 : 0, out);
  return 0;
}
