// Outside XML text through the conversion engine's XML layer: parse, walk
// every node as the MathML reader does, serialise again. The first byte
// chooses how: the bundled DTD or none, the namespace prefix stripped from
// names, plain or pretty output; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlXML.h"
#include "tests/support/FuzzOptions.h"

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

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Inputs with the DTD take seconds: give the quick ones more turns.
  AddDefaultFlags(argc, argv, {"-max_len=262144", "-len_control=0", "-entropic_scale_per_exec_time=1"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  // Reading the bundled DTD costs seconds under the sanitizers (the library
  // makes a large reader for each of its thousands of entity references),
  // against milliseconds for the rest: one input in sixteen has it.
  CMlContext conversion;
  conversion.m_strDTDFolder = (choice & 0x0F) == 0x0F ? DZ_DTD_FOLDER : "";
  const std::string readingPrefix = choice & 0x10 ? "m:" : "";
  CMlXMLDocument doc(conversion);
  if (!doc.CreateByXML(std::string(reinterpret_cast<const char*>(data + 1), size - 1))) return 0;
  CMlXMLElement root = doc.GetRootElement();
  Walk(root, readingPrefix);
  std::string out;
  doc.GetXML(choice & 0x20 ? 1 : 0, out);
  return 0;
}
