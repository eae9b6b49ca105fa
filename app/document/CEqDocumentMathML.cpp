// Opening a MathML file (.xml, .mml, .mathml, .xhtml, .html, .htm), and
// File > Import MathML. Opening takes, in order, the KVF text the program
// packed into an annotation, the TeX annotation, MathType's data, and else
// the engine's import of the first math element; with "Open all math tags
// in each window" every further math element opens in a window of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlXML.h"
#include "app/document/CEqDocument.h"
#include "exchange/EmbeddedEquations.h"
#include "exchange/LatexEquations.h"
#include "exchange/TextExports.h"
#include "app/document/DocumentMessages.h"
#include "app/document/OpenDialog.h"
#include "exchange/KVFile.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/events/Events.h"
#include "platform/folders/Files.h"
#include "platform/folders/Folders.h"
#include "preferences/CPref.h"

namespace {

constexpr OSType kMathMLFileType = FourCC("MML ");
// The longest TeX annotation the LaTeX reader is given.
constexpr size_t kLongestTeXAnnotation = 51199;

// The packed KVF text of the program's annotation: from "KVF." to the next
// "</annotation>", or to the end of the text.
bool AnnotatedKvf(const std::string& text, std::string& kvf) {
  const size_t at = text.find("KVF.");
  if (at == std::string::npos) return false;
  const size_t end = text.find("</annotation>", at);
  return CLoadKVEPS::UnpackKVF(std::string_view(text).substr(at, end == std::string::npos ? end : end - at), kvf);
}

// The text of the first TeX annotation: after "<annotation", "TeX", the
// next ">", up to "</annotation"; its references resolved (it is XML
// character data: a matrix's "&" is written "&amp;"). Empty when a marker
// is missing or the text is not 1 to 51199 bytes.
std::string TeXAnnotation(std::string_view text) {
  size_t at = text.find("<annotation");
  if (at != std::string_view::npos) at = text.find("TeX", at);
  if (at != std::string_view::npos) at = text.find('>', at);
  const size_t end = at == std::string_view::npos ? at : text.find("</annotation", at);
  if (end == std::string_view::npos || end - at - 1 < 1 || end - at - 1 > kLongestTeXAnnotation) return {};
  return MlXmlUnescapedText(text.substr(at + 1, end - at - 1));
}

void SayImportFailure(UInt32 startTicks) {
  if (TickCount() - startTicks >= importmsg::kSlowTicks) NoteAlertToUser(pastemsg::kList, pastemsg::kSlowMathML);
  say_alert("%s", CEqDocument::ImportRefusal(MlLastReport().error).c_str());
}

}  // namespace

CEqDocument::MathMLForm CEqDocument::TakeMathMLKVF(const std::string& text, const KvfTake& take,
                                                   std::vector<std::string>& warnings) {
  const CPref& options = CPref::GetDefault();
  std::string kvf;
  // The program's own packed text: nothing was converted, so no warnings.
  if (options.mathMLUseKVFIfFound != 0 && AnnotatedKvf(text, kvf) && take(kvf)) return MathMLForm::kPacked;
  if (options.mathMLUseTeXIfFound != 0) {
    // An annotation no reader reads gives no equation, so the file's other
    // forms are tried.
    const std::string tex = TeXAnnotation(text);
    LatexEquation equation = tex.empty() ? LatexEquation() : ReadLatexEquation(tex);
    if (equation && take(equation.kvf)) {
      warnings = std::move(equation.warnings);
      return MathMLForm::kConverted;
    }
  }
  if (TakeMathTypeKVF(text, "MathType@MTEF@", take)) {
    warnings = EngineWarningLines();
    return MathMLForm::kConverted;
  }
  // Each text is loaded as it stands, not reset to the default styles of
  // its places: its styles and sizes are what the markup says (bold, text,
  // a size).
  if (!ImportFromMathML(text, kvf, MathMLImportParams())) return MathMLForm::kImportFailed;
  warnings = EngineWarningLines();
  return take(kvf) ? MathMLForm::kConverted : MathMLForm::kNotRead;
}

bool CEqDocument::LoadMathML(const std::string& text, const std::string& title) {
  const UInt32 start = TickCount();
  const KvfTake load = [this](const std::string& kvf) { return LoadKVFText(kvf); };
  std::vector<std::string> warnings;
  const MathMLForm form = TakeMathMLKVF(text, load, warnings);
  if (form == MathMLForm::kImportFailed) SayImportFailure(start);
  if (form == MathMLForm::kImportFailed || form == MathMLForm::kNotRead) return false;
  FinishMathMLDocument(title);
  ShowReaderWarnings(warnings, false);
  if (CPref::GetDefault().mathMLOpenAllInWindows != 0) OpenFurtherMathElements(text, title);
  return true;
}

void CEqDocument::FinishMathMLDocument(const std::string& title) {
  SetModified(false);
  SetTitle(title);
  mFileType = kMathMLFileType;
  SetSpecified(true);
}

// Math element 2, 3, ... each in a new document titled "name #i", until an
// import fails; a text that gives no tree closes its document.
void CEqDocument::OpenFurtherMathElements(const std::string& text, const std::string& title) {
  st_import_param params = MathMLImportParams();
  for (int index = 2; index <= INT16_MAX; ++index) {
    params.nMathIndex = int16_t(index);
    std::string kvf;
    if (!ImportFromMathML(text, kvf, params)) return;
    auto* document = new CEqDocument(GetSuperCommander(), nullptr);
    if (!document->LoadKVFText(kvf.c_str())) {
      document->Close();
      continue;
    }
    document->SetModified(false);
    document->SetTitle(title + " #" + std::to_string(index));
  }
}

// The open chooser that File > Open and Import TeX show, offering MathML files.
bool CEqDocument::ImportMathMLFiles(LCommander* application) {
  HConditionalDialogs::LFileChooser chooser;
  std::string formatName = "MathML", second;
  if (!chooser.AskOpenFile(formatName, second)) return true;
  for (const FSSpec& file : chooser.GetFileDescList()) {
    auto* document = new CEqDocument(application, nullptr);
    if (document->GetEditor() == nullptr) continue;
    std::string text;
    if (ReadWholeFile(file.path, kMaxDocumentFileBytes, &text) != noErr) return false;
    if (!document->ImportMathML(text, FSpFileName(file))) return false;
  }
  return true;
}

// One chosen file into this new document: the engine's import of the first
// math element, nothing else the file may carry.
bool CEqDocument::ImportMathML(const std::string& text, const std::string& name) {
  const UInt32 start = TickCount();
  std::string kvf;
  if (!ImportFromMathML(text, kvf, MathMLImportParams())) {
    SayImportFailure(start);
    return false;
  }
  if (!LoadKVFText(kvf.c_str())) return false;
  SetModified(false);
  SetTitle(MacRomanTitle(name));
  SetSpecified(true);
  ShowEngineWarnings(false);
  return true;
}
