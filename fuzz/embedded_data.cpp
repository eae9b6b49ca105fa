// The readers of equation text embedded in other files, one target per
// reader (DZ_EMBEDDED_READER picks it, see embedded_data.cmake), over
// arbitrary bytes: no read outside the bytes given, no crash, hang or leak;
// and what a reader finds, packed again in a carrier the program writes,
// reads back to the same text. Seeds: the program's own exports in
// fuzz/corpus/embedded_<reader>.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "exchange/EmbeddedEquations.h"
#include "foundation/HString.h"
#include "foundation/sixbit.h"
#include "platform/alerts/Alerts.h"
#include "tests/support/FuzzOptions.h"

namespace {

enum Reader { kEPSBlock = 1, kClipVersion, kClip30, kClip35, kPacked, kMetafile, kMathTypeMathML, kEPSFile, kSVG };

// The text found, in the PNG carrier the program writes, must read back as
// itself.
void CheckRepacked(const std::string& kvf) {
  if (kvf.empty() || kvf.find('\0') != std::string::npos) __builtin_trap();
  Handle web = MakeKVFWebData(HString(kvf.c_str()));
  if (web == nullptr) return;
  const std::string png = "tEXtDezodavov" + std::string(1, '\0') + std::string(*web, size_t(GetHandleSize(web)));
  DisposeHandle(web);
  std::string again;
  if (!CLoadKVEPS::ReadKVF6bitToHandle(png, again) || again != kvf) __builtin_trap();
}

// The bytes as an EPS file and as a PDF file.
void ReadAsFiles(std::string_view bytes) {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dz-fuzz-eps-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"in.eps", "in.pdf"}) {
    const std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    std::string data, kvf;
    if (!CLoadKVEPS::loadEPS(file, data)) continue;
    if (data.size() > bytes.size() || (name[3] == 'e' && data.size() > CLoadKVEPS::kMaxEPSBytes)) __builtin_trap();
    if (CLoadKVEPS::loadFromEPSData(data, kvf)) CheckRepacked(kvf);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=409600", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size: a read past it is caught.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string out;
  ResetAlerts();
  switch (DZ_EMBEDDED_READER) {
    case kEPSBlock:
      if (CLoadKVEPS::getKVDataFromKVEPS(bytes, out) && out.size() > bytes.size()) __builtin_trap();
      if (CLoadKVEPS::loadFromEPSData(bytes, out)) CheckRepacked(out);
      break;
    case kClipVersion: {
      const int v = CLoadKVEPS::getPICTClipVersion(bytes);
      if (v != 0 && v != 30 && v != 35 && v != 70 && v != 1030 && v != 1050 && v != 1060) __builtin_trap();
      // Clip data of version 3.0 is plain text, taken as it stands.
      if (CLoadKVEPS::ConvertPICTClipToKVFM(bytes, out) && v != 30) CheckRepacked(out);
      break;
    }
    case kClip30:
      // The stretches between markers: never more than the bytes held.
      if (CLoadKVEPS::ReadClip30ToHandle(bytes, out) && out.size() > bytes.size()) __builtin_trap();
      break;
    case kClip35:
      if (CLoadKVEPS::ReadClip35ToHandle(bytes, out)) CheckRepacked(out);
      break;
    case kPacked:
      if (CLoadKVEPS::ReadKVF6bitToHandle(bytes, out)) CheckRepacked(out);
      break;
    case kMetafile:
      if (CLoadKVEPS::loadWMFData(bytes, out)) CheckRepacked(out);
      break;
    case kMathTypeMathML:
      if (CLoadKVEPS::ReadMathTypeMathMLToHandle(bytes, out) && out.empty()) __builtin_trap();
      break;
    case kEPSFile: ReadAsFiles(bytes); break;
    case kSVG:
      if (CLoadKVEPS::loadSVGData(bytes, out)) CheckRepacked(out);
      break;
  }
  ResetAlerts();
  return 0;
}
