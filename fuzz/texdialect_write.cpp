// The TeX dialect writer over every tree the KVF reader makes of arbitrary
// bytes: each tree writes in both forms as one text between "$$" and "$$",
// ended by its only NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/CEqn.h"
#include "model/EqTree.h"
#include "model/kvf/KvfReader.h"
#include "platform/alerts/Alerts.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TestDocuments.h"
#include "texdialect/TexDialect.h"

namespace {

void WriteBothForms(CEqn& doc, CEq* root) {
  for (const UInt8 minimum : {0, 1}) {
    Handle text = ExportTex(&doc, root, minimum);
    if (text == nullptr) std::abort();
    const size_t size = size_t(GetHandleSize(text));
    const char* bytes = *text;
    if (size < 5 || std::memcmp(bytes, "$$", 2) != 0 || std::memcmp(bytes + size - 3, "$$", 3) != 0 ||
        std::memchr(bytes, '\0', size) != bytes + size - 1)
      std::abort();
    DisposeHandle(text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=1048576", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (eqtest::UseFactoryDocumentState(), true);
  (void)installed;
  CEqn doc;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bytes = bytes.substr(0, bytes.find('\0'));
  for (const std::string& text : {bytes, "\\CONTENT\r{\r" + bytes + "\r}\r"})
    if (CEq* root = eq_load(doc, text.c_str(), EQSIZE_FULL)) {
      WriteBothForms(doc, root);
      eq_dispose_all(root);
    }
  ResetAlerts();
  return 0;
}
