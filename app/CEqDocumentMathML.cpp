// Opening a MathML file (.xml, .mml, .mathml, .xhtml, .html, .htm): the
// KVF text the program packed into an annotation when it is there, else the
// engine's import of the first math element; with "Open all math tags in
// each window" every further math element opens in a window of its own.
#include <cstdint>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "app/CEqDocument.h"
#include "app/CLoadKVEPS.h"
#include "app/KVFile.h"
#include "foundation/alerts.h"
#include "platform/events/Events.h"
#include "preferences/CPref.h"

namespace {

// A failed import that took this long is also reported as slow.
constexpr UInt32 kSlowImportTicks = 660;
constexpr UInt16 kImportMessages = 203, kSlowImport = 2;
constexpr OSType kMathMLFileType = FourCC("MML ");

// The packed KVF text of the program's annotation: from "KVF." to the next
// "</annotation>", or to the end of the text.
bool AnnotatedKvf(const std::string& text, std::string& kvf) {
  const size_t at = text.find("KVF.");
  if (at == std::string::npos) return false;
  const size_t end = text.find("</annotation>", at);
  return CLoadKVEPS::UnpackKVF(std::string_view(text).substr(at, end == std::string::npos ? end : end - at), kvf);
}

void SayImportFailure(UInt32 startTicks) {
  if (TickCount() - startTicks >= kSlowImportTicks) NoteAlertToUser(kImportMessages, kSlowImport);
  const CMlError& error = *CMlSingleton<CMlError>::GetInstance();
  say_alert("Error while Importing!!\n %s %s", error.GetErrorMessage().c_str(), error.m_strDetail.c_str());
}

void SayWarnings() {
  const std::string warnings = CMlSingleton<CMlWarning>::GetInstance()->OutputToString();
  if (!warnings.empty()) say_notify("%s", warnings.c_str());
}

}  // namespace

bool CEqDocument::LoadMathML(const std::string& text, const std::string& title) {
  const UInt32 start = TickCount();
  std::string kvf;
  const bool packed = CPref::GetDefault().mathMLUseKVFIfFound != 0 && AnnotatedKvf(text, kvf) && LoadKVFText(kvf.c_str());
  if (!packed) {
    if (!ImportFromMathML(text, kvf, MathMLImportParams())) {
      SayImportFailure(start);
      return false;
    }
    if (!LoadKVFText(kvf.c_str())) return false;
  }
  SetModified(false);
  SetTitle(title);
  mFileType = kMathMLFileType;
  SetSpecified(true);
  if (!packed) SayWarnings();
  if (CPref::GetDefault().mathMLOpenAllInWindows != 0) OpenFurtherMathElements(text, title);
  return true;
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
