// Whatever a file holds, opening it as the program does (routed by its
// name's extension: KVF text, pictures and clips, metafiles, EPS and PDF,
// spoken text, AsciiMath, LaTeX and the TeX dialect, MathML, SVG, with
// default styles and the model's load and layout) either gives an equation
// whose tree's links hold or no document, and never crashes or hangs. The
// first byte picks the extension, the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/CEqApp.h"
#include "app/document/CEqDocument.h"
#include "editor/core/CEqEdit.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TreeInvariants.h"

namespace {

namespace fs = std::filesystem;

// One name a route claims, or none (read as KVF text).
constexpr const char* kExtensions[] = {".kvf", ".kvc",   ".pict",  ".png", ".gif",     ".wmf",  ".eps", ".pdf",
                                       ".svg", ".mathtxt", ".amath", ".txt", ".tex",     ".mml",  ".xml", ".html",
                                       ""};

[[noreturn]] void Fault(const std::string& what) {
  std::fprintf(stderr, "open_document: %s\n", what.c_str());
  std::abort();
}

// The folder the program's settings and the inputs are kept in.
const fs::path& Home() {
  static const fs::path home = [] {
    const fs::path folder = fs::temp_directory_path() / ("dz_fuzz_open_" + std::to_string(getpid()));
    fs::create_directories(folder / "config");
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    return folder;
  }();
  return home;
}

CEqApp& App() {
  static CEqApp* app = [] {
    Home();
    auto* made = new CEqApp();
    made->KeepPreferencesUnwritten();
    if (!made->Prepare()) Fault("the application does not start");
    return made;
  }();
  return *app;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddDefaultFlags(argc, argv, {"-max_len=1048576"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CEqApp& app = App();
  const fs::path path = Home() / (std::string("input") + kExtensions[data[0] % std::size(kExtensions)]);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  }
  FSSpec spec{path.string()};
  CEqDocument* document = nullptr;
  try {
    document = new CEqDocument(&app, &spec);
  } catch (const LException&) {
    // Refused with the program's own error (a document over the size limit).
  }
  if (document != nullptr) {
    if (CEqEdit* editor = document->GetEditor()) {
      if (auto links = eqtest::TreeLinksHold(editor->m_root, eqtest::kCheckArrays); !links) Fault(links.message());
    }
    document->Close();
  }
  ResetAlerts();
  return 0;
}
