// Saving: every way a document reaches a file passes through
// Plug_In_DoAESave. The document takes the new file and type only after the
// file was written whole.
#include "app/document/CEqDocument.h"
#include "app/document/DocumentMessages.h"
#include "export/eps/EPSToPDF.h"
#include "app/document/SaveAsDialog.h"
#include "exchange/TextExports.h"
#include "export/eps/EpsWriter.h"
#include "export/raster/RasterExport.h"
#include "export/svg/SvgWriter.h"
#include "foundation/MessageItems.h"
#include "foundation/sixbit.h"
#include "platform/base/WalkHops.h"
#include "preferences/CPref.h"
#include "view/CEqPortDraw.h"
#include "foundation/alerts.h"
#include "model/kvf/KvfWriter.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/base/LException.h"
#include "platform/framework/core/LWindow.h"
#include "preferences/CEqPref.h"
#include "view/CEqView.h"
#include "view/EqPicture.h"

namespace {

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

// ---- The data of each type ----

namespace {

// What a maker gives: the data, nothing (note 201/67 says so), or a failure
// it has told the user itself.
enum class Made { kData, kNothing, kReported };

struct SaveSource {
  CEqEdit& editor;
  CEqPortDraw& drawer;
};

// A block's bytes, the block disposed of; a text block ends at its NUL.
Made TakeBlock(Handle block, std::string& data, bool text) {
  if (block == nullptr) return Made::kNothing;
  const size_t size = size_t(GetHandleSize(block));
  data.assign(*block, text ? strnlen(*block, size) : size);
  DisposeHandle(block);
  return data.empty() ? Made::kNothing : Made::kData;
}

// The view's picture of the whole equation, at the copy scale.
class StViewPicture {
 public:
  explicit StViewPicture(CEqPortDraw& drawer) : mPicture(drawer.eq_can_make_picture(msg::kNoPicture, 0)) {}
  ~StViewPicture() {
    if (mPicture) KillPicture(mPicture);
  }
  StViewPicture(const StViewPicture&) = delete;
  StViewPicture& operator=(const StViewPicture&) = delete;
  PicHandle get() const { return mPicture; }

 private:
  PicHandle mPicture;
};

// The packed KVF text the PNG, JPEG and GIF files carry; none for an empty text.
class StPackedText {
 public:
  explicit StPackedText(CEqEdit& editor) {
    HString text;
    eq_save_all(editor, text);
    if (!text.is_empty()) mBlock = MakeKVFWebData(std::move(text));
  }
  ~StPackedText() {
    if (mBlock) DisposeHandle(mBlock);
  }
  StPackedText(const StPackedText&) = delete;
  StPackedText& operator=(const StPackedText&) = delete;
  Handle get() const { return mBlock; }

 private:
  Handle mBlock = nullptr;
};

Made MakeKVF(const SaveSource& s, std::string& data) {
  HString text;
  eq_save_all(s.editor, text);
  data.assign(text.view());
  return Made::kData;  // an empty equation still has its document text
}

// The preview picture an EPS may carry needs a resource fork, which files
// here have not: the option changes nothing.
Made MakeEPS(const SaveSource& s, std::string& data) { return TakeBlock(ExportEpsf(&s.editor), data, true); }

Made MakePDF(const SaveSource& s, std::string& data) {
  Handle pdf = nullptr;
  {
    StPdfSetting setting;
    Handle eps = ExportEpsf(&s.editor);
    if (eps == nullptr) return Made::kNothing;
    pdf = EPSToPDF(&s.editor, eps);
  }
  return pdf == nullptr ? Made::kReported : TakeBlock(pdf, data, false);
}

Made MakeSVG(const SaveSource& s, std::string& data) { return TakeBlock(epsf_save_svg(&s.editor), data, false); }

Made MakePICT(const SaveSource& s, std::string& data) {
  StViewPicture picture(s.drawer);
  if (!picture.get()) return Made::kNothing;
  const Made made = TakeBlock(ExportPict(&s.editor, picture.get()), data, false);
  // Picture files begin with a header of 512 bytes that readers skip.
  if (made == Made::kData) data.insert(0, kPictFileHeaderSize, '\0');
  return made;
}

Made MakeTIFF(const SaveSource& s, std::string& data) {
  StViewPicture picture(s.drawer);
  return picture.get() ? TakeBlock(ExportTIFF(&s.editor, picture.get()), data, false) : Made::kNothing;
}

template <Handle (*Export)(void*, PicHandle, Handle)>
Made MakeImageWithText(const SaveSource& s, std::string& data) {
  StViewPicture picture(s.drawer);
  if (!picture.get()) return Made::kNothing;
  StPackedText packed(s.editor);
  return TakeBlock(Export(&s.editor, picture.get(), packed.get()), data, false);
}

Handle ExportJpegFile(void* document, PicHandle picture, Handle kvf) { return ExportJpeg(document, picture, kvf); }

// A bitmap picture shows the pixels it was made from: they are encoded as
// drawn, not recorded into a picture and played back into a second world. A
// picture of drawing commands is drawn again as it is played.
Made MakePNG(const SaveSource& s, std::string& data) {
  const ImportExportOption* options = CEqPref::sImpExpOptions;
  if (options == nullptr || options->useBitmapPICT == 0) return MakeImageWithText<ExportPNG>(s, data);
  StPackedText packed(s.editor);
  return TakeBlock(ExportBitmapPNG(s.drawer, packed.get(), msg::kNoPicture), data, false);
}

Made MakeTeXDialect(const SaveSource& s, std::string& data) {
  data = MakeTeXDialectText(s.editor);
  return data.empty() ? Made::kNothing : Made::kData;
}

struct SaveType {
  OSType type;
  OSType finderType;
  OSType creator;
  // The whole data; none for the engine's texts, which are written as they
  // are made (WriteEngineText).
  Made (*make)(const SaveSource&, std::string&);
};

constexpr Made (*kWrittenAsMade)(const SaveSource&, std::string&) = nullptr;

constexpr OSType kTextType = FourCC("TEXT");

constexpr SaveType kSaveTypes[] = {
    {kKVFDocumentType, kKVFDocumentType, kDezodavovCreator, MakeKVF},
    {filetype::kEPS, filetype::kEPS, kDezodavovCreator, MakeEPS},
    {filetype::kPDF, filetype::kPDF, kDezodavovCreator, MakePDF},
    {filetype::kPICT, filetype::kPICT, kDezodavovCreator, MakePICT},
    {filetype::kPNG, filetype::kPNG, kDezodavovCreator, MakePNG},
    {filetype::kJPEG, filetype::kJPEG, kDezodavovCreator, MakeImageWithText<ExportJpegFile>},
    {filetype::kGIF, filetype::kGIF, kDezodavovCreator, MakeImageWithText<ExportGif>},
    {filetype::kTIFF, filetype::kTIFF, FourCC("ogle"), MakeTIFF},
    {filetype::kSVG, filetype::kSVG, kDezodavovCreator, MakeSVG},
    {kTeXDialectType, kTextType, kDezodavovCreator, MakeTeXDialect},
    {FourCC("MML "), kTextType, kDezodavovCreator, kWrittenAsMade},
    {FourCC("LTeX"), kTextType, kDezodavovCreator, kWrittenAsMade},
    {FourCC("AMTX"), kTextType, kDezodavovCreator, kWrittenAsMade},
    {FourCC("WIKI"), kTextType, kDezodavovCreator, kWrittenAsMade},
    {FourCC("AMAT"), kTextType, kDezodavovCreator, kWrittenAsMade},
    {FourCC("SPCH"), kTextType, kDezodavovCreator, kWrittenAsMade},
};

const SaveType* FindSaveType(OSType type) {
  for (const SaveType& t : kSaveTypes)
    if (t.type == type) return &t;
  return nullptr;
}

}  // namespace

bool CEqDocument::IsSaveType(OSType type) { return FindSaveType(type) != nullptr; }

void CEqDocument::TellCannotSave(std::string_view reason) {
  CautionAlertToUser(kMessageStrings, docmsg::kCannotSaveBecause, reason, docmsg::kCautionAlert);
}

// Bytes made already cost nothing to make for a target that refuses them:
// the write need not look at its name first.
bool CEqDocument::WriteData(KVFile& file, std::string_view bytes, OSType fileType, OSType creator) {
  return WriteData(file, FileBytesMaker::Whole(bytes), fileType, creator, LookAtTarget::kWhenLinking);
}

// The write itself finds what opening the fork for writing would: no check
// of its own first.
bool CEqDocument::WriteData(KVFile& file, const FileBytesMaker& maker, OSType fileType, OSType creator,
                            LookAtTarget look) {
  const bool written = file.WriteDataFork(maker, FileTypeAndCreator{fileType, creator}, look);
  if (!written && file.LastError() != writErr) TellCannotSave(file.LastErrorText());
  return written;
}

namespace {

// The conversion engine's text goes to the file as it is made: a long
// equation's MathML is many times its document text. The engine shows its own
// failures; the old file stays whole when anything fails.
Made WriteEngineText(KVFile& file, const SaveType& saveType, CEqEdit& editor) {
  Made made = Made::kReported;  // unless the text is made: the file could not be written, and said so
  const FileBytesMaker maker{[&](const FileBytesMaker::Taker& take) {
    FileTextSink sink(take);
    const bool converted = MakeEngineExport(saveType.type, editor, sink);
    made = !converted ? Made::kReported : sink.TookSome() ? Made::kData : Made::kNothing;
    return made == Made::kData;
  }};
  if (CEqDocument::WriteData(file, maker, saveType.finderType, saveType.creator)) return Made::kData;
  return made == Made::kNothing ? Made::kNothing : Made::kReported;
}

// Any other type's data, made whole, then written.
Made WriteMadeData(KVFile& file, const SaveType& saveType, const SaveSource& source) {
  std::string data;
  const Made made = saveType.make(source, data);
  if (made != Made::kData) return made;
  return CEqDocument::WriteData(file, data, saveType.finderType, saveType.creator) ? Made::kData : Made::kReported;
}

}  // namespace

bool CEqDocument::Plug_In_DoAESave(const FSRef& fileRef, OSType type) {
  DZ_WALK_HOP();
  auto file = std::make_unique<KVFile>(fileRef);
  CEqEdit* editor = GetEditor();
  if (!editor) return false;
  const SaveType* saveType = FindSaveType(type);
  Made made = Made::kNothing;
  if (saveType != nullptr)
    made = saveType->make == kWrittenAsMade ? WriteEngineText(*file, *saveType, *editor)
                                            : WriteMadeData(*file, *saveType, SaveSource{*editor, mEqView->Drawer()});
  if (made == Made::kNothing) NoteAlertToUser(kMessageStrings, docmsg::kNothingToSave);
  if (made != Made::kData) return false;
  mFile = std::move(file);
  mFileType = type;
  return true;
}

// A save that fails in any way, an exception included, is reported; the
// document stays as it was.
bool CEqDocument::SaveInto(const FSRef& file, OSType type) {
  DZ_WALK_HOP();
  ExportScale scale;
  try {
    return Plug_In_DoAESave(file, type);
  } catch (...) {
    TellCannotSave(CurrentExceptionText());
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
  SetSpecified(true);
  mIsNewUntitled = false;
  MarkSaved();
  return true;
}

// The dialog names the file and its type; the file is written (or an old
// one replaced) only here, whole.
bool CEqDocument::AskSaveAs(FSSpec& outSpec, bool) {
  SaveAsDialog dialog(*this, GetFileType());
  if (!dialog.ShowDialog()) return false;
  outSpec.path = dialog.GetPath();
  return SaveAsFile(outSpec, dialog.GetFileType());
}

// The document is written in the type the request names ('****': its own);
// it takes the file's name only when the file was written.
void CEqDocument::DoAESave(FSSpec& spec, OSType type) {
  if (GetEditor()) SaveAsFile(spec, type == kAnyFileType ? GetFileType() : type);
}
