// unzip and make8BitData over arbitrary bytes: the input is read once as a
// compressed block and once as 6-bit text (plain or web form), whose unpacked
// bytes go through unzip again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/sixbit.h"
#include "foundation/zip.h"
#include "tests/support/FuzzOptions.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=1048576", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  if (Handle h = unzip(data, UInt32(size))) {
    if (GetHandleSize(h) < 10) __builtin_trap();
    DisposeHandle(h);
  }
  std::vector<unsigned char> bytes(6 * size / 8 + 1);
  const SInt32 n = make8BitData(reinterpret_cast<const char*>(data), bytes.data(), SInt32(size));
  if (n < 0 || size_t(n) >= bytes.size()) __builtin_trap();
  if (Handle h = unzip(bytes.data(), UInt32(n))) DisposeHandle(h);
  return 0;
}
