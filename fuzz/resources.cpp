// The resource-file parser and the stored-form readers over arbitrary bytes.
// The first byte picks the target: a whole resource file (parsed, and what
// parses is written and parsed again to the same resources), or the data of a
// stored resource read as an array, a handle list, an icon list and a string
// list, either compressed by the harness (so the fuzzer reaches the headers
// and lengths inside) or taken as it comes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/HOwningArrays.h"
#include "platform/resources/ResourceFork.h"
#include "tests/support/FuzzOptions.h"

namespace {

#pragma pack(push, 2)
struct HOTKEY {
  UInt32 modifiers;
  UInt16 key;
};
#pragma pack(pop)

constexpr ResType kTypes[] = {FourCC("hkys"), FourCC("kdta"), FourCC("Tarr")};

bool OpenScratchFile() {
  static bool open = [] {
    const auto path = std::filesystem::temp_directory_path() / ("dz-fuzz-resources-" + std::to_string(getpid()));
    std::filesystem::remove(path);
    CreateResFile(path);
    const bool ok = OpenResFile(path, fsRdWrPerm) > 0;
    std::filesystem::remove(path);  // never written back: everything stays in memory
    return ok;
  }();
  return open;
}

void ReadStored(const uint8_t* data, size_t size, bool compress, ResType type) {
  RemoveStoredResource(type, 128);
  Handle h = compress ? zip(data, UInt32(size)) : NewHandle(Size(size));
  if (h == nullptr) return;
  if (!compress && size > 0) std::memcpy(*h, data, size);
  if (!AddStoredResource(h, type, 128, nullptr)) return;
  try {
    HArray<HOTKEY> keys;
    keys.Read(type, 128);
    HArray<UInt32> words;
    words.Read(type, 128);
    HHandleMgr handles;
    handles.Read(type, 128);
    handles.Read2(type, 128);
    HCIconMgr icons;
    icons.Read(type, 128);
    HStrMgr strings;
    strings.Read(type, 128);
  } catch (const MemoryFullError&) {
    // Memory exhausted: a clean refusal.
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=1048576", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t mode = data[0];
  ++data;
  --size;
  if (mode % 3 == 0) {
    ResourceFork fork;
    if (!ParseResourceFork(data, size, &fork)) return 0;
    std::string bytes;
    if (!SerializeResourceFork(fork, &bytes)) return 0;
    ResourceFork again;
    if (!ParseResourceFork(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), &again) ||
        again.resources.size() != fork.resources.size())
      __builtin_trap();
    return 0;
  }
  if (!OpenScratchFile()) return 0;
  ReadStored(data, size, mode % 3 == 1, kTypes[(mode / 3) % 3]);
  return 0;
}
