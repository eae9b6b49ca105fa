// Plain text pasted as an equation: whatever the bytes, the content made of
// them grows at most in step with the text and reads back as a tree (or is
// refused whole by the reader's budget).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/CEqn.h"
#include "model/EqTree.h"
#include "model/kvf/ContentText.h"
#include "model/kvf/KvfReader.h"
#include "platform/alerts/Alerts.h"
#include "platform/memory/MacMemory.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TestDocuments.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=1048576", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (eqtest::UseFactoryDocumentState(), true);
  (void)installed;
  Handle text = NewHandle(Size(size));
  if (text == nullptr) return 0;
  if (size > 0) std::memcpy(*text, data, size);
  HString content;
  ConvertTextToContent(text, content);
  DisposeHandle(text);
  // Each byte costs at most an empty run and a space object or a new line
  // box ("\C()\SP(5)", "\C()}\B{": a blank or break after another opens
  // and closes a run), or an escaped byte and a run's frame.
  if (size_t(content.length()) > 10 * size + 64) __builtin_trap();
  if (size > 0 && content.length() == 0) __builtin_trap();
  const std::string document = "\\SETTING{}" + std::string(content.view());
  CEqn doc;
  CKvfReader reader(doc);
  CEq* root = reader.eq_load(document.c_str(), EQSIZE_FULL);
  // Only a text past the reader's budget may go unread.
  if (root == nullptr && size > 0 && size < 10000) __builtin_trap();
  eq_dispose_all(root);
  ResetAlerts();
  return 0;
}
