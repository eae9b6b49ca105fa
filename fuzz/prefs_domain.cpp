// The preference domain's reader over arbitrary bytes: whatever it accepts
// must write out as a property list that it reads again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/prefstore/PrefStore.h"
#include "tests/support/FuzzOptions.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=1048576", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrefDictionary dict;
  if (!ParsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size), &dict)) {
    if (!dict.empty()) __builtin_trap();
    return 0;
  }
  PrefDictionary again;
  if (!ParsePropertyList(WritePropertyList(dict), &again)) __builtin_trap();
  return 0;
}
