#include "app/BatchExport.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/CEqApp.h"
#include "app/document/CEqDocument.h"
#include "app/CommandLine.h"
#include "export/eps/EpsWriter.h"
#include "platform/alerts/Alerts.h"
#include "platform/text/TextEncoding.h"

namespace {

namespace fs = std::filesystem;

constexpr ExportTypeName kExportTypes[] = {
    {"kvf", FourCC("KVFF"), 0, ".kvf"},      {"eps", FourCC("EPSF"), 2, ".eps"},
    {"eps-gray", FourCC("EPSF"), 1, ".eps"}, {"pdf", FourCC("PDF "), 0, ".pdf"},
    {"pict", FourCC("PICT"), 2, ".pict"},    {"pict-gray", FourCC("PICT"), 1, ".pict"},
    {"png", FourCC("PNGf"), 0, ".png"},      {"jpeg", FourCC("JPEG"), 0, ".jpg"},
    {"gif", FourCC("GIFf"), 0, ".gif"},      {"tiff", FourCC("TIFF"), 0, ".tiff"},
    {"svg", FourCC("svg "), 2, ".svg"},      {"tex", FourCC("TEXT"), 0, ".tex"},
    {"mathml", FourCC("MML "), 0, ".mml"},   {"latex", FourCC("LTeX"), 0, ".tex"},
    {"amslatex", FourCC("AMTX"), 0, ".tex"}, {"wiki", FourCC("WIKI"), 0, ".txt"},
    {"asciimath", FourCC("AMAT"), 0, ".txt"}, {"speech", FourCC("SPCH"), 0, ".mathtxt"},
};

void Say(const std::string& what, const std::string& why) {
  std::fprintf(stderr, "dezodavov: %s: %s\n", what.c_str(), why.c_str());
}

// Why the last input failed: the first message an alert showed.
std::string Reason() {
  for (const ShownAlert& alert : AlertsShown())
    if (!alert.params[0].empty() && alert.params[0] != "...") return MacRomanToUtf8(alert.params[0]);
  return "it could not be exported";
}

// Opens one input and saves it into `to`; false when either failed.
bool ExportOne(CEqApp& app, const fs::path& in, const fs::path& to, OSType type) {
  FSSpec spec{in};
  auto* document = new CEqDocument(&app, &spec);
  // A document made untitled: the file gave no equation (an alert said why).
  const bool saved = document->OpenedFile() && document->Plug_In_DoAESave(FSRef{to}, type);
  document->Close();
  return saved;
}

}  // namespace

const ExportTypeName* FindExportType(std::string_view name) {
  for (const ExportTypeName& t : kExportTypes)
    if (name == t.name) return &t;
  return nullptr;
}

int RunExport(const CommandLine& line) {
  const ExportTypeName* type = FindExportType(line.exportType);
  if (type == nullptr) {
    Say(line.exportType, "no such export type (kvf, eps, eps-gray, pdf, pict, pict-gray, png, jpeg, gif, tiff, "
                         "svg, tex, mathml, latex, amslatex, wiki, asciimath, speech)");
    return kUsageExitStatus;
  }
  std::error_code error;
  const fs::path out = line.output;
  const bool intoFolder = fs::is_directory(out, error);
  if (line.files.size() > 1 && !intoFolder) {
    Say(line.output, "not a folder: several files are exported into a folder");
    return kUsageExitStatus;
  }
  auto app = std::make_unique<CEqApp>();
  app->KeepPreferencesUnwritten();
  if (!app->Prepare()) return kExportFailed;
  if (type->epsMode != 0) ExportEpsf_setEPSMode(type->epsMode);
  int status = kExportDone;
  for (const std::string& in : line.files) {
    ResetAlerts();
    const fs::path to = intoFolder ? out / fs::path(in).stem().concat(type->extension) : out;
    if (!ExportOne(*app, in, to, type->type)) {
      Say(in, Reason());
      status = kExportFailed;
    }
  }
  ResetAlerts();
  return status;
}
