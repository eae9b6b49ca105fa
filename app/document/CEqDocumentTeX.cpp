// LaTeX and TeX dialect text into documents: opening a TeX file and File >
// Import TeX, both reading the text's equations as every route reads them
// (exchange/LatexEquations.h), each equation as it was written.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "exchange/EmbeddedEquations.h"
#include "exchange/LatexEquations.h"
#include "exchange/TextExports.h"
#include "preferences/CPref.h"

#include "app/CEqApp.h"
#include "app/document/CEqDocument.h"
#include "app/document/CImportTeX.h"
#include "app/document/OpenDialog.h"
#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "view/CEqView.h"

bool CImportTeX::loadTeXFile(const FSSpec& file, std::string& text, std::string& reason) {
  text.clear();
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file.path, error);
  if (error) {
    reason = "it cannot be read";
    return false;
  }
  if (size > kMaxTeXFileBytes) {
    reason = "file too large";
    return false;
  }
  std::ifstream in(file.path, std::ios::binary);
  std::string bytes(size_t(size), '\0');
  if (!in || !in.read(bytes.data(), std::streamsize(bytes.size())) || in.peek() != std::char_traits<char>::eof()) {
    reason = "it cannot be read";
    return false;
  }
  text = std::move(bytes);
  return true;
}

namespace {

constexpr std::string_view kPackedMarker = "%Dezodavov KVF.";

// The program's own document packed into a comment of the text, to the
// end of its line; false when there is none or it does not unpack.
bool PackedKvfOfTeX(const std::string& text, std::string& kvf) {
  const size_t marker = text.find(kPackedMarker);
  if (marker == std::string::npos) return false;
  const size_t at = text.find("KVF.", marker);
  size_t end = text.find('\r', at);
  if (end == std::string::npos) end = text.find('\n', at);
  if (end == std::string::npos) end = text.size();
  return CLoadKVEPS::UnpackKVF(std::string_view(text).substr(at, end - at), kvf);
}

}  // namespace

CEqDocument::LatexForms CEqDocument::TakeLatexKVF(const std::string& text, const KvfTake& take) {
  LatexForms forms;
  std::string kvf;
  forms.packed = CPref::GetDefault().texUseKVFIfFound != 0 && PackedKvfOfTeX(text, kvf) && take(kvf);
  if (forms.packed) {
    forms.read = true;
    return forms;
  }
  if (TakeMathTypeKVF(text, "MathType!MTEF!", take)) {
    forms.read = true;
    forms.warnings = EngineWarningLines();
    return forms;
  }
  LatexEquation equation = ReadLatexEquation(text);
  if (!equation) {
    forms.refusal = equation.Refusal();
    return forms;
  }
  forms.dialect = equation.reader == LatexEquation::Reader::kDialect;
  forms.warnings = std::move(equation.warnings);
  forms.read = take(equation.kvf);
  return forms;
}

bool CEqDocument::ReadLatex(std::unique_ptr<KVFile>& file, const FSSpec& spec) {
  std::string text, reason;
  if (!CImportTeX::loadTeXFile(spec, text, reason)) {
    say_alert("%s: %s", FSpFileName(spec).c_str(), reason.c_str());
    return false;
  }
  const LatexForms forms = TakeLatexKVF(text, [this](const std::string& kvf) { return LoadKVFText(kvf); });
  if (!forms.read) {
    if (!forms.refusal.empty()) say_alert("%s", forms.refusal.c_str());
    return false;
  }
  SetModified(false);
  SetTitle(MacRomanTitle(FSpFileName(spec)));
  if (forms.dialect) {
    // An equation in the TeX dialect is not the TeX file: Save asks for a
    // file of its own.
    mFile = std::move(file);
    mFileType = kKVFDocumentType;
    SetSpecified(false);
  } else {
    SetSpecified(true);
    mFileType = kLatexDocumentType;
  }
  ShowReaderWarnings(forms.warnings, false);
  if (CPref::GetDefault().texOpenAllInWindows != 0) OpenFurtherPieces(text, FSpFileName(spec));
  return true;
}

// Each further equation of the text becomes a document of its own, until
// the first that cannot be read; the equations are counted once, so no
// search runs past the last.
void CEqDocument::OpenFurtherPieces(const std::string& text, const std::string& name) {
  const int last = std::min<int>(CountLatexEquations(text), std::numeric_limits<int16_t>::max());
  for (int ordinal = 2; ordinal <= last; ++ordinal) {
    const LatexEquation equation = ReadLatexEquation(text, ordinal);
    if (!equation) break;
    auto* document = new CEqDocument(GetSuperCommander(), nullptr);
    if (!document->LoadKVFText(equation.kvf)) {
      document->Close();
      continue;
    }
    document->SetModified(false);
    document->SetTitle(MacRomanTitle(name + " #" + std::to_string(ordinal)));
  }
}

bool CEqDocument::ImportLatexText(const std::string& text, std::string& reason) {
  const LatexForms forms = TakeLatexKVF(text, [this](const std::string& kvf) { return LoadKVFText(kvf); });
  if (!forms.read) {
    reason = forms.refusal.empty() ? "it holds no equation the program can read" : forms.refusal;
    return false;
  }
  // The document's window is up already: the equation is selected whole
  // as Select All selects it, so that the selection is drawn.
  mEqView->RunCommand([](CEqEdit& edit) { return edit.ESelect_All(); });
  ShowReaderWarnings(forms.warnings, false);
  return true;
}

bool CImportTeX::import() {
  HConditionalDialogs::LFileChooser chooser;
  std::string formatName = "TeX", second;
  if (!chooser.AskOpenFile(formatName, second)) return true;
  const std::vector<FSSpec> files = chooser.GetFileDescList();
  LCommander* super = mDocument != nullptr ? mDocument->GetSuperCommander() : nullptr;
  for (const FSSpec& file : files) {
    auto* document = new CEqDocument(super, nullptr);
    std::string text, reason;
    const bool read = loadTeXFile(file, text, reason);
    if (!read || !document->ImportLatexText(text, reason)) {
      say_alert("The TeX file \"%s\" could not be imported: %s", FSpFileName(file).c_str(), reason.c_str());
      document->Close();
      return false;
    }
  }
  return true;
}
