#include "app/document/OpenDialog.h"

#include <string_view>

namespace {

// The extra item a caller's format name asks for.
struct ExtraFilter {
  std::string_view formatName;
  std::string_view filterName;
};

constexpr ExtraFilter kExtraFilters[] = {{"TeX", "TeX Files"}, {"MathML", "MathML Files"}};

constexpr std::string_view kWindowTitle = "Open";

std::string ExtraFilterName(std::string_view formatName) {
  for (const ExtraFilter& extra : kExtraFilters)
    if (extra.formatName == formatName) return std::string(extra.filterName);
  return {};
}

}  // namespace

std::vector<FileFilter> OpenDialogFilters() {
  // 'KVFF', 'KVCL', 'PICT', 'EPSF', 'PDF ', 'svg ', 'TEXT' (every text the
  // program reads), 'PNGf', 'JPEG', 'BMP '.
  return {
      {"Dezodavov Documents", {"*.kvf"}},
      {"Equation Clips", {"*.kvc"}},
      {"PICT Pictures", {"*.pict", "*.pic"}},
      {"EPS Files", {"*.eps"}},
      {"PDF Files", {"*.pdf"}},
      {"SVG Files", {"*.svg"}},
      {"Text Files",
       {"*.txt", "*.text", "*.amath", "*.mathtxt", "*.mathtext", "*.tex", "*.latex", "*.ltx", "*.lat", "*.ams",
        "*.xml", "*.mml", "*.mathml", "*.xhtml", "*.html", "*.htm"}},
      {"PNG Images", {"*.png"}},
      {"JPEG Images", {"*.jpg", "*.jpeg"}},
      {"BMP Images", {"*.bmp"}},
      {"All files", {"*"}},
  };
}

namespace HConditionalDialogs {

bool LFileChooser::AskOpenFile(std::string& formatName, std::string& second) {
  mChosen.clear();
  OpenFilesRequest request;
  request.title = std::string(kWindowTitle);
  request.filters = OpenDialogFilters();
  request.extraFilterName = ExtraFilterName(formatName);
  request.multiple = true;
  for (std::string& path : AskOpenFiles(request)) mChosen.push_back(FSSpec{std::move(path)});
  formatName.clear();
  second.clear();
  return !mChosen.empty();
}

}  // namespace HConditionalDialogs
