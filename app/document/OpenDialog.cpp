#include "app/document/OpenDialog.h"

#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kOpenTitle = "Open";

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> lists) {
  std::vector<std::string> joined;
  for (const std::vector<std::string>& list : lists) joined.insert(joined.end(), list.begin(), list.end());
  return joined;
}

const std::vector<std::string> kTeXPatterns = {"*.tex", "*.latex", "*.ltx", "*.lat"};
const std::vector<std::string> kMathMLPatterns = {"*.xml", "*.mml", "*.mathml", "*.xhtml", "*.html", "*.htm"};

// The chooser an import asks for by its format name: titled for its
// command, and listing its own kind of file first, as one more entry after
// the open dialog's.
struct ImportChooser {
  std::string_view formatName;
  std::string_view title;
  FileFilter filter;
};

std::optional<ImportChooser> ImportChooserOf(std::string_view formatName) {
  static const ImportChooser kImports[] = {{"TeX", "Import TeX", {"TeX Files", kTeXPatterns}},
                                           {"MathML", "Import MathML", {"MathML Files", kMathMLPatterns}}};
  for (const ImportChooser& import : kImports)
    if (import.formatName == formatName) return import;
  return std::nullopt;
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
       Joined({{"*.txt", "*.text", "*.amath", "*.mathtxt", "*.mathtext"}, kTeXPatterns, {"*.ams"}, kMathMLPatterns})},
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
  request.title = std::string(kOpenTitle);
  request.filters = OpenDialogFilters();
  if (const std::optional<ImportChooser> import = ImportChooserOf(formatName)) {
    request.title = std::string(import->title);
    request.filters.push_back(import->filter);
    request.shownFilter = request.filters.size() - 1;
  }
  request.multiple = true;
  for (std::string& path : AskOpenFiles(request)) mChosen.push_back(FSSpec{std::move(path)});
  formatName.clear();
  second.clear();
  return !mChosen.empty();
}

}  // namespace HConditionalDialogs
