// Saving: every way a document reaches a file passes through
// Plug_In_DoAESave. The document takes the new file and type only after the
// file was written whole.
#include "app/CEqDocument.h"
#include "app/DocumentMessages.h"
#include "app/DocumentWindows.h"
#include "foundation/alerts.h"
#include "model/kvf/KvfWriter.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/LWindow.h"
#include "preferences/CEqPref.h"
#include "texdialect/TexDialect.h"
#include "view/CEqView.h"

namespace {

using namespace docmsg;

// For the length of a save, pictures are made at the export scale.
class ExportScale {
 public:
  ExportScale() : mSaved(CEqPref::sCopyRateStatus) { CEqPref::sCopyRateStatus = CEqPref::sExportRateStatus; }
  ~ExportScale() { CEqPref::sCopyRateStatus = mSaved; }
  ExportScale(const ExportScale&) = delete;
  ExportScale& operator=(const ExportScale&) = delete;

 private:
  SInt16 mSaved;
};

}  // namespace

bool CEqDocument::WriteKVF(KVFile& file) {
  HString text;
  eq_save_all(*GetEditor(), text);
  return WriteData(file, text.view(), kKVFDocumentType);
}

// The full dialect, without the NUL that ends the text in memory.
bool CEqDocument::WriteTeXDialect(KVFile& file) {
  CEqEdit& editor = *GetEditor();
  HString text;
  if (!text.attach(ExportTex(&editor, editor.m_root, 0)) || text.is_empty()) {
    NoteAlertToUser(kList, kNothingToSave);
    return false;
  }
  return WriteData(file, text.view(), kTeXDialectType);
}

bool CEqDocument::WriteData(KVFile& file, std::string_view bytes, OSType fileType) {
  if (file.OpenDataFork(fsRdWrPerm) == -1) {
    CautionAlertToUser(kList, kCannotSave, kCautionAlert);
    return false;
  }
  const long written = file.WriteDataFork(bytes.data(), long(bytes.size()));
  file.CloseDataFork();
  if (written != long(bytes.size())) {
    CautionAlertToUser(kList, kCannotSave, kCautionAlert);
    return false;
  }
  file.SetFileInfo(kDezodavovCreator, fileType, false);
  return true;
}

bool CEqDocument::Plug_In_DoAESave(const FSRef& fileRef, OSType type) {
  auto file = std::make_unique<KVFile>(fileRef);
  if (!GetEditor()) return false;
  // Only the document's own text and the TeX dialect are written yet;
  // pictures, EPS, PDF, SVG and the other text formats come with their
  // exporters.
  if (type == kTeXDialectType) {
    if (!WriteTeXDialect(*file)) return false;
  } else if (type == kKVFDocumentType) {
    if (!WriteKVF(*file)) return false;
  } else {
    NoteAlertToUser(kList, kNothingToSave);
    return false;
  }
  mFile = std::move(file);
  mFileType = type;
  return true;
}

// A save that fails in any way, an exception included, is reported; the
// document stays as it was.
bool CEqDocument::SaveInto(const FSRef& file, OSType type) {
  ExportScale scale;
  try {
    return Plug_In_DoAESave(file, type);
  } catch (...) {
    CautionAlertToUser(kList, kCannotSave, kCautionAlert);
    return false;
  }
}

// This document's window, whichever is in front.
void CEqDocument::MarkSaved() { SetModified(false); }

void CEqDocument::DoSave() {
  if (!GetEditor()) return;
  // A document read from a picture, EPS or PDF has its file but is not
  // specified: writing it back would put KVF text over the picture.
  if (!mFile || !IsSpecified()) {
    FSSpec spec;
    AskSaveAs(spec, true);
    return;
  }
  if (SaveInto(FSRef{mFile->GetPath()}, GetFileType())) MarkSaved();
}

bool CEqDocument::SaveAsFile(const FSSpec& spec, OSType type) {
  if (!SaveInto(FSRef{spec.path}, type)) return false;
  const std::string title = MacRomanTitle(mFile->CopyName());
  SetTitle(title);
  DocumentWindows::Rename(mWindow, title);
  SetSpecified(true);
  mIsNewUntitled = false;
  MarkSaved();
  return true;
}

bool CEqDocument::AskSaveAs(FSSpec& outSpec, bool) {
  Str255 name;
  if (!ChooseFileToSave(ToText(GetDescriptor(name)), &outSpec)) return false;
  return SaveAsFile(outSpec, GetFileType());
}

// The document is written in its own type, whatever type the request names.
void CEqDocument::DoAESave(FSSpec& spec, OSType) {
  if (GetEditor()) SaveAsFile(spec, GetFileType());
}
