// The shortcut file's reader over arbitrary bytes. An input whose first
// byte is even is the whole file; an odd one gives its three lists, the rest
// cut at "\xFFlst" into the shortcuts, the pictures and the item data (an
// empty piece: no such list), the shortcuts packed as the file keeps them
// when bit 1 is set and the item data when bit 2 is, so that the lists' own
// fields are reached. Whatever reads keeps the three lists in step; a file
// kept aside is kept whole, one not kept aside is left as it was; the items
// written back read back the same, nothing more kept aside.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/alerts/Alerts.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/FuzzPieces.h"
#include "tests/support/UserFileBytes.h"
#include "toolwindows/ShortcutFile.h"

namespace {

namespace fs = std::filesystem;

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// The file made of the three lists; empty when it cannot be made.
std::string FileOfLists(const fs::path& file, unsigned char flags, std::string_view lists) {
  const std::vector<std::string_view> pieces = SplitAtMarkers(lists, "\xFFlst", 3);
  CreateResFile(file);
  constexpr ResType kTypes[] = {FourCC("hkys"), FourCC("hkpt"), FourCC("kdta")};
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string bytes(pieces[i]);
    if (bytes.empty()) continue;
    if ((i == 0 && (flags & 2)) || (i == 2 && (flags & 4))) bytes = dztest::Zipped(bytes);
    if (!dztest::PutRawResource(file, kTypes[i], kUserItemListID, bytes)) return {};
  }
  return dztest::FileBytes(file);
}

bool SameItems(const CHotKey& a, const CHotKey& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (UInt32 i = 0; i < a.GetCount(); ++i) {
    CHotKey::Item x, y;
    const bool hasX = a.GetItem(i, x), hasY = b.GetItem(i, y);
    if (!a.m_keys.Element(i)->SameKey(*b.m_keys.Element(i)) || hasX != hasY) return false;
    if (hasX && (x.row != y.row || x.item != y.item)) return false;
    if (GetHandleSize(*a.m_pictures.Element(i)) != GetHandleSize(*b.m_pictures.Element(i))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=65536"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& folder = EmptiedFuzzFolder("dz-fuzz-shortcuts");
  const fs::path file = folder / kShortcutFileName;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const unsigned char mode = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  std::string bytes;
  if (mode % 2 == 0) {
    bytes = std::string(input);
    dztest::PutFileBytes(file, bytes);
  } else {
    bytes = FileOfLists(file, mode, input.substr(1));
    if (bytes.empty()) return 0;
  }

  CHotKey items;
  fs::path aside;
  ReadShortcutFile(items, folder, kUserItemListID, &aside);
  Check(items.InStep());
  Check(dztest::FileBytes(aside.empty() ? file : aside) == bytes);

  Check(WriteShortcutFile(items, folder, kUserItemListID));
  CHotKey read;
  fs::path asideAgain;
  ReadShortcutFile(read, folder, kUserItemListID, &asideAgain);
  Check(asideAgain.empty());
  Check(SameItems(read, items));
  ResetAlerts();
  return 0;
}
