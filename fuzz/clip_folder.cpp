// The clip folder over arbitrary bytes: the input is cut at "\xFFclp" into
// up to eight files of the folder. Each piece's first byte says how its file
// is made: bit 0 a ".kvf" name, bit 1 typed 'PICT', bit 2 given the header
// of a clip file (place, name and shortcut from its first 40 bytes), bit 3 a
// link to a file outside the folder; the rest is its bytes. Reading gives a
// macro for each clip that reads and keeps every other clip file aside
// whole; writing the macros back and reading them again gives the same
// macros, none lost or doubled, nothing set aside, and nothing outside the
// folder written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/alerts/Alerts.h"
#include "platform/folders/Folders.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/FuzzPieces.h"
#include "tests/support/UserFileBytes.h"
#include "toolwindows/MacroClips.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMostFiles = 8;
constexpr size_t kHeaderFields = 40;  // place, name, shortcut: offsets 256 to 296

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

std::string FileBytesOf(const FuzzFile& piece) {
  if (!(piece.flags & 4)) return std::string(piece.bytes);
  const std::string_view fields = piece.bytes.substr(0, kHeaderFields);
  std::string bytes(512, '\0');
  bytes.replace(256, fields.size(), fields);
  return bytes + std::string(piece.bytes.substr(fields.size()));
}

std::vector<std::string> Texts(const MacroHotKey& macros) {
  std::vector<std::string> texts;
  for (UInt32 i = 0; i < macros.GetCount(); ++i) texts.push_back(macros.GetText(i));
  std::sort(texts.begin(), texts.end());
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=65536"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& userData = EmptiedFuzzFolder("dz-fuzz-clips");
  const fs::path clips = MacroClipFolder(userData);
  fs::create_directories(clips);
  // What each file holds, by its name; the files outside, by their path.
  std::map<std::string, std::string> made, outside;
  const std::vector<FuzzFile> pieces =
      FuzzFiles(std::string_view(reinterpret_cast<const char*>(data), size), "\xFF" "clp", kMostFiles);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string name = "c" + std::to_string(i) + (pieces[i].flags & 1 ? ".kvf" : "");
    const std::string bytes = FileBytesOf(pieces[i]);
    const fs::path linked = pieces[i].flags & 8 ? userData / ("outside-" + std::to_string(i)) : fs::path();
    MakeFuzzFile(clips / name, bytes, linked, pieces[i].flags & 2 ? FourCC("PICT") : 0);
    if (!linked.empty()) outside[linked.string()] = bytes;
    made[name] = bytes;
  }

  MacroHotKey macros;
  std::vector<fs::path> aside;
  Check(ReadMacroClips(macros, userData, &aside));
  Check(macros.InStep());
  for (const fs::path& file : aside) Check(dztest::FileBytes(file) == made[file.stem().string()]);

  Check(WriteMacroClips(macros, userData));
  MacroHotKey read;
  std::vector<fs::path> asideAgain;
  Check(ReadMacroClips(read, userData, &asideAgain));
  Check(asideAgain.empty());
  Check(read.GetCount() == macros.GetCount());
  Check(Texts(read) == Texts(macros));
  for (const auto& [file, bytes] : outside) Check(dztest::FileBytes(file) == bytes);
  ResetAlerts();
  return 0;
}
