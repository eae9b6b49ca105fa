// The preference file's reader over arbitrary bytes: the input is the
// preference file and the user colours file of a private home; the program
// starts (reading every setting and the document defaults) and quits.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/EqTables.h"
#include "platform/alerts/Alerts.h"
#include "preferences/CEqPref.h"
#include "tests/support/FuzzOptions.h"

namespace fs = std::filesystem;

namespace {

fs::path Home() {
  static const fs::path home = [] {
    std::string pattern = (fs::temp_directory_path() / "dz-fuzz-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    setenv("HOME", pattern.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (fs::path(pattern) / "config").c_str(), 1);
    fs::create_directories(fs::path(pattern) / "config/Dezodavov");
    fs::create_directories(fs::path(pattern) / "Documents" / kUserDataFolderName / "Color");
    return fs::path(pattern);
  }();
  return home;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=262144", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path home = Home();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // No input at all stands for a first start: the program makes the file.
  const fs::path prefFile = home / "config/Dezodavov" / kPrefFileName;
  if (bytes.empty()) fs::remove(prefFile);
  else std::ofstream(prefFile, std::ios::binary | std::ios::trunc) << bytes;
  std::ofstream(home / "Documents" / kUserDataFolderName / "Color/UserDefaultColor3",
                std::ios::binary | std::ios::trunc)
      << bytes;
  ResetAlerts();
  CEqnTables::ResetDefaults();
  unsigned char name[64];
  name[0] = UInt8(std::strlen(kPrefFileName));
  std::memcpy(name + 1, kPrefFileName, name[0]);
  {
    CEqPref pref(name, kAppCreator);
    if (CEqPref::sViewRateStatus < 1 || CEqPref::sViewRateStatus > 10) __builtin_trap();
    if (CEqnTables::m_DefaultEqFontTbl[0][0] > 63) __builtin_trap();
    if (CEqnTables::m_DefaultRightArrowGlyph.count > kGlyphPieceCount) __builtin_trap();
  }
  return 0;
}
