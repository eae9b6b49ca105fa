// The style sets folder over arbitrary bytes: the input is cut at "\xFFset"
// into up to eight files of the folder. Each piece's first byte says how its
// file is named and made: bit 0 a ".KVS" name, bit 1 typed 'syle', bit 2 a
// link to a file outside the folder; the rest is its text. Listing the
// folder and the check marks' pass against a document never show a note;
// a second pass reads no file and finds the same; a set written anew is
// read again, once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/CStyleSetManager.h"
#include "model/CEqn.h"
#include "platform/alerts/Alerts.h"
#include "platform/folders/Folders.h"
#include "preferences/CEqPref.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/FuzzPieces.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/UserFileBytes.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMostFiles = 8;

CEqn& Document() {
  static CEqn* doc = [] {
    eqtest::UseFactoryDocumentState();
    return new CEqn;
  }();
  return *doc;
}

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=131072"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& userData = EmptiedFuzzFolder("dz-fuzz-style-sets");
  g_kvUserDataPath = userData;
  const fs::path sets = userData / "StyleSets";
  fs::create_directories(sets);
  const std::vector<FuzzFile> pieces =
      FuzzFiles(std::string_view(reinterpret_cast<const char*>(data), size), "\xFF" "set", kMostFiles);
  fs::path last;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string name = "s" + std::to_string(i) + (pieces[i].flags & 1 ? ".KVS" : "");
    const fs::path linked = pieces[i].flags & 4 ? userData / ("outside-" + std::to_string(i)) : fs::path();
    last = MakeFuzzFile(sets / name, std::string(pieces[i].bytes), linked,
                        pieces[i].flags & 2 ? CStyleSetManager::kFileType : 0);
  }

  ResetAlerts();
  CStyleSetManager manager;
  Check(manager.loadStyleSetList());
  CEqn& doc = Document();
  const std::vector<std::optional<bool>> first = manager.SetsEqualTo(doc);
  const size_t reads = manager.SetFileReads();
  Check(reads == manager.StyleSets().size());
  Check(manager.SetsEqualTo(doc) == first);
  Check(manager.SetFileReads() == reads);
  // The last file written anew, longer: read again if it is listed.
  dztest::PutFileBytes(last, std::string(pieces.back().bytes) + " ");
  manager.SetsEqualTo(doc);
  Check(manager.SetFileReads() <= reads + 1);
  Check(AlertsShown().empty());
  while (doc.m_colors->getUsedCount() > 1) doc.m_colors->remove(1);
  return 0;
}
