// Opening a file: its kind picks a route by the first inspector test that
// holds, in a fixed order; each route turns the file into KVF text for the
// load step.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include "app/document/CEqDocument.h"
#include "app/document/CImportTeX.h"
#include "exchange/CFileInspector.h"
#include "exchange/EmbeddedEquations.h"
#include "exchange/TextExports.h"
#include "app/document/DocumentMessages.h"
#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "foundation/alerts.h"
#include "platform/base/WalkHops.h"
#include "preferences/CPref.h"
#include "model/kvf/KvfReader.h"
#include "platform/base/LException.h"
#include "platform/framework/dialogs/LStandardAlert.h"
#include "platform/resources/Resources.h"
#include "platform/text/TextEncoding.h"
#include "view/CEqView.h"
#include "view/ViewGeometry.h"

namespace {

// A text of this many bytes or fewer holds no equation.
constexpr size_t kShortestEquationText = 9;

bool LoadPicture(const KVFile& file, std::string& kvf) { return CLoadKVEPS::ConvertPICTFileToKVFM(file.GetPath(), kvf); }
bool LoadMetafile(const KVFile& file, std::string& kvf) { return CLoadKVEPS::loadWMF(file.GetPath(), kvf); }
bool LoadPostScript(const KVFile& file, std::string& kvf) { return CLoadKVEPS::load(file.GetPath(), kvf); }
bool LoadSVG(const KVFile& file, std::string& kvf) { return CLoadKVEPS::loadSVG(file.GetPath(), kvf); }

// By Embedded kind: the program's own readers.
constexpr std::array<CEqDocument::EmbeddedLoader, 4> kOwnLoaders{LoadPicture, LoadMetafile, LoadPostScript, LoadSVG};
std::array<CEqDocument::EmbeddedLoader, 4> gEmbeddedLoaders = kOwnLoaders;

// What a route does with a file, and what happens when it fails.
enum class Route {
  kKVFDocument,
  kPicture,     // pictures and clip files
  kMetafile,
  kPostScript,  // EPS and PDF
  kSpeechText,
  kAsciiMath,
  kTeX,
  kSVG,     // the equation in the comment the program's SVG files carry
  kMathML,
};

struct KindRoute {
  bool (*test)(const CFileInspector::File&);
  Route route;
};

// In the order the tests are asked; a file none of them claims is read as KVF text.
constexpr KindRoute kRoutes[] = {
    {CFileInspector::isKVFDocument, Route::kKVFDocument}, {CFileInspector::isKVPict, Route::kPicture},
    {CFileInspector::isKVClip, Route::kPicture},          {CFileInspector::isWMF, Route::kMetafile},
    {CFileInspector::isKVEPS, Route::kPostScript},        {CFileInspector::isPDF, Route::kPostScript},
    {CFileInspector::isSpeechText, Route::kSpeechText},   {CFileInspector::isAsciiMath, Route::kAsciiMath},
    {CFileInspector::isTeX, Route::kTeX},                 {CFileInspector::isMathML, Route::kMathML},
    {CFileInspector::isSVG, Route::kSVG},
};

// The whole data fork as it stands; nothing on any file error. The read
// itself finds what the file system refuses: no check of its own first.
// Contents read already are handed over, not copied.
std::optional<std::string> DataForkText(KVFile& file) {
  try {
    return file.TakeDataFork();
  } catch (const LException&) {
    return std::nullopt;
  }
}

// The whole data fork as text, without a UTF-8 byte-order mark; false on
// any file error.
bool ReadText(KVFile& file, std::string& text) {
  std::optional<std::string> read = DataForkText(file);
  if (!read) return false;
  text = std::move(*read);
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return true;
}

CEqDocument::Embedded EmbeddedKindOf(Route route) {
  switch (route) {
    case Route::kMetafile: return CEqDocument::Embedded::kMetafile;
    case Route::kPostScript: return CEqDocument::Embedded::kPostScript;
    case Route::kSVG: return CEqDocument::Embedded::kSVG;
    default: return CEqDocument::Embedded::kPicture;
  }
}

// One look at the file, whichever tests need it.
Route RouteOf(const FSSpec& spec) {
  const CFileInspector::File file(spec);
  for (const KindRoute& r : kRoutes)
    if (r.test(file)) return r.route;
  return Route::kKVFDocument;
}

}  // namespace

std::optional<std::string> CEqDocument::EquationKVFText(const FSSpec& spec) { return EquationKVFText(KVFile(spec)); }

std::optional<std::string> CEqDocument::EquationKVFText(KVFile&& file) {
  FSSpec spec;
  file.GetSpecifier(spec);
  std::string text, kvf;
  const KvfTake keep = [&kvf](const std::string& made) {
    kvf = made;
    return true;
  };
  // What a loader or reader made, as ReadHandle takes it.
  const auto handled = [&kvf](bool made) -> std::optional<std::string> {
    if (!made || kvf.size() <= kShortestEquationText) return std::nullopt;
    return kvf;
  };
  const auto latex = [&]() -> std::optional<std::string> {
    std::string reason;
    if (!CImportTeX::loadTeXFile(spec, text, reason)) return std::nullopt;
    const LatexForms forms = TakeLatexKVF(text, keep);
    if (!forms.read) return std::nullopt;
    ShowReaderWarnings(forms.warnings, false);
    return kvf;
  };
  const Route route = RouteOf(spec);
  switch (route) {
    case Route::kKVFDocument: return DataForkText(file);
    case Route::kPicture:
    case Route::kMetafile:
    case Route::kPostScript:
      // A loader that finds no equation sends the file on as KVF text.
      if (!gEmbeddedLoaders[size_t(EmbeddedKindOf(route))](file, kvf)) return DataForkText(file);
      return handled(true);
    case Route::kSVG: return handled(gEmbeddedLoaders[size_t(Embedded::kSVG)](file, kvf));
    case Route::kSpeechText:
    case Route::kAsciiMath:
      if (!ReadText(file, text)) return std::nullopt;
      switch (ConvertMathText(route == Route::kSpeechText, text, kvf)) {
        case MathTextForm::kConverted: return handled(true);
        case MathTextForm::kLatex: return latex();
        case MathTextForm::kFailed: return std::nullopt;
      }
      return std::nullopt;
    case Route::kTeX: return latex();
    case Route::kMathML: {
      if (!ReadText(file, text)) return std::nullopt;
      std::vector<std::string> warnings;
      const MathMLForm form = TakeMathMLKVF(text, keep, warnings);
      ShowReaderWarnings(warnings, false);
      if (form == MathMLForm::kPacked || form == MathMLForm::kConverted) return kvf;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string CEqDocument::UnreadableReason(const FSSpec& spec) {
  const int fd = ::open(spec.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::generic_category().message(errno);
  struct stat status {};
  const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
  ::close(fd);
  return folder ? std::generic_category().message(EISDIR) : std::string();
}

void CEqDocument::TellUnreadable(const FSSpec& spec, const std::string& reason) {
  std::string message = MacRomanToUtf8(IndString(kMessageStrings, docmsg::kCannotOpenNamedFile));
  if (const size_t at = message.find("%s"); at != std::string::npos)
    message.replace(at, 2, "\u201C" + FSpFileName(spec) + "\u201D");
  const std::unique_ptr<LStandardAlert> alert(new LStandardAlert(kAlertCautionAlert, message, reason, {}));
  alert->Run();
}

void CEqDocument::TellNoEquation(const FSSpec& spec) {
  TellUnreadable(spec, MacRomanToUtf8(IndString(kMessageStrings, docmsg::kNoEquationInFile)));
}

void CEqDocument::SetEmbeddedLoader(Embedded kind, EmbeddedLoader loader) {
  gEmbeddedLoaders[size_t(kind)] = loader ? loader : kOwnLoaders[size_t(kind)];
}

bool CEqDocument::OpenFile(FSSpec& spec) {
  DZ_WALK_HOP();
  mFile.reset();
  SetSpecified(false);
  g_missing_doc_fonts = "";
  auto file = std::make_unique<KVFile>(spec);
  const Route route = RouteOf(spec);
  switch (route) {
    case Route::kKVFDocument: return ReadKVFDocument(file);
    case Route::kPicture:
    case Route::kMetafile:
    case Route::kPostScript: return ReadEmbedded(EmbeddedKindOf(route), file, spec);
    case Route::kSpeechText: return ReadMathText(true, file, spec);
    case Route::kAsciiMath: return ReadMathText(false, file, spec);
    case Route::kTeX: return ReadLatex(file, spec);
    case Route::kSVG: {
      // An SVG without the program's comment is no equation: it is not read as KVF text.
      std::string text;
      return gEmbeddedLoaders[size_t(Embedded::kSVG)](*file, text) && ReadHandle(text, file, spec);
    }
    case Route::kMathML: {
      std::string text;
      return ReadText(*file, text) && LoadMathML(text, MacRomanTitle(FSpFileName(spec)));
    }
  }
  return false;
}

bool CEqDocument::ReadKVFDocument(std::unique_ptr<KVFile>& file) {
  DZ_WALK_HOP();
  if (file->OpenDataFork(fsRdPerm) == -1) {
    CautionAlertToUser(kMessageStrings, docmsg::kCannotOpenFile, docmsg::kCautionAlert);
    return false;
  }
  std::string text;
  try {
    text = file->ReadDataFork();
  } catch (const LException&) {
    file->CloseDataFork();
    throw;
  }
  file->CloseDataFork();
  if (!LoadKVFText(text.c_str())) return false;
  SetModified(false);
  SetTitle(MacRomanTitle(file->CopyName()));
  SetSpecified(true);
  mFileType = kKVFDocumentType;
  mFile = std::move(file);
  return true;
}

// A loader that finds no equation (or no loader) sends the file on as KVF
// text. MathType data it refused over one of the reader's limits is why,
// when the text gives nothing either.
bool CEqDocument::ReadEmbedded(Embedded kind, std::unique_ptr<KVFile>& file, const FSSpec& spec) {
  std::string text;
  MlForgetLastReport();
  if (gEmbeddedLoaders[size_t(kind)](*file, text)) return ReadHandle(text, file, spec);
  const CMlError refusal = MlLastReport().error;
  if (ReadKVFDocument(file)) return true;
  if (refusal.IsOverLimit()) say_alert("%s", ImportRefusal(refusal).c_str());
  return false;
}

bool CEqDocument::ReadHandle(const std::string& text, std::unique_ptr<KVFile>& file, const FSSpec& spec) {
  if (text.size() <= kShortestEquationText || !LoadKVFText(text.c_str())) return false;
  SetModified(false);
  SetTitle(MacRomanTitle(FSpFileName(spec)));
  const FSRef ref{file->GetPath()};
  mFile = std::move(file);
  // Save writes back only into a kind it writes whole; a document read from
  // any other kind (a PNG, an EPS) asks for a file of its own.
  OSType type = 0;
  const bool known = CFileInspector::getMathFileType(ref, &type);
  static constexpr OSType kWrittenBack[] = {FourCC("JPEG"), kKVFDocumentType, FourCC("PICT"), FourCC("SPCH"),
                                            FourCC("svg ")};
  const bool writtenBack = known && std::find(std::begin(kWrittenBack), std::end(kWrittenBack), type) != std::end(kWrittenBack);
  mFileType = writtenBack ? type : kKVFDocumentType;
  SetSpecified(writtenBack);
  return true;
}

CEqDocument::MathTextForm CEqDocument::ConvertMathText(bool spoken, const std::string& text, std::string& kvf) {
  st_import_param params = ImportParamsForOpen();
  bool converted = false;
  if (spoken) {
    // A file may hold any characters: those that are no words are skipped.
    params.nAnyText = 1;
    converted = ImportFromMathSpeech(text, kvf, params);
  } else {
    if (IsLatexString(text)) return MathTextForm::kLatex;
    params.nOmitAsterisk = CPref::GetDefault().asciiMathOmitAsterisk ? 1 : 0;
    converted = ImportFromAsciiMath(text, kvf, params);
  }
  return converted && !kvf.empty() ? MathTextForm::kConverted : MathTextForm::kFailed;
}

bool CEqDocument::ReadMathText(bool spoken, std::unique_ptr<KVFile>& file, const FSSpec& spec) {
  std::string text, kvf;
  if (!ReadText(*file, text)) return false;
  switch (ConvertMathText(spoken, text, kvf)) {
    case MathTextForm::kConverted:
      mReadPlainTextAsAsciiMath = !spoken && CFileInspector::File(spec).EndsInAny({".TXT", ".TEXT"});
      return ReadHandle(kvf, file, spec);
    case MathTextForm::kLatex: return ReadLatex(file, spec);
    case MathTextForm::kFailed: break;
  }
  say_alert("%s", ImportRefusal(MlLastReport().error).c_str());
  return false;
}

std::string CEqDocument::ImportRefusal(const CMlError& error) {
  const std::string reason = error.Explained();
  return error.IsOverLimit() ? reason : "Error while Importing!!\n " + reason;
}

bool CEqDocument::TakeMathTypeKVF(const std::string& text, std::string_view marker, const KvfTake& take) {
  if (CPref::GetDefault().useMTEFIfFound == 0 || text.find(marker) == std::string::npos ||
      text.size() > size_t(std::numeric_limits<int>::max()))
    return false;
  std::string kvf;
  return ImportFromMathType(text.data(), int(text.size()), kvf, ImportParamsForOpen()) && take(kvf);
}

bool CEqDocument::LoadKVFText(const char* text) {
  CEqEdit* editor = GetEditor();
  if (!editor) return false;
  CKvfReader reader(*editor);
  CEq* root = reader.eq_load(text, EQSIZE_FULL);
  if (!root) return false;
  eq_load_style_copy(*editor, reader.tables());
  mLoadedWinLocation = reader.tables().winLocation;
  mLoadedViewRate = reader.tables().lastViewRate;
  const KvfLoadTables& read = reader.tables();
  mLoadedTitle.assign(reinterpret_cast<const char*>(read.docName + 1), read.docName[0]);
  mLoadedSavedDate.assign(reinterpret_cast<const char*>(read.savedDate + 1), read.savedDate[0]);
  editor->SetContent(root, 1, CEqn::ChildArrays::kListed, reader.nudges());
  ShowContent();
  return true;
}

void CEqDocument::ShowContent() {
  CEqEdit* editor = GetEditor();
  mEqView->FocusDraw(nullptr);
  editor->m_offscreen_valid = 0;
  const HRect& frame = editor->m_root->m_bounds;
  mEqView->ResizeImageTo(eqview::width_of(frame), eqview::height_of(frame), false);
  mEqView->Drawer().eq_adjust_scroll();
}
