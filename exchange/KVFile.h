// The document's handle on one file: its name, its type and creator, and
// the reading and writing of its contents.
//
// Writing never changes the file in place: the new contents go to a new file
// that takes the old one's place only once it is complete and on disk
// (WriteFileAtomically), so a crash or a full disk leaves the old file whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/LException.h"
#include "platform/base/MacTypes.h"
#include "platform/folders/Files.h"
#include "platform/folders/Folders.h"
#include "platform/resources/Resources.h"  // the permissions fsRdPerm, fsRdWrPerm

// The four-character codes of the program's files.
inline constexpr OSType kKVFDocumentType = FourCC("KVFF");
inline constexpr OSType kLatexDocumentType = FourCC("LTeX");
inline constexpr OSType kKVClipType = FourCC("KVCL");
inline constexpr OSType kTeXDialectType = FourCC("TEXT");  // the TeX dialect text
inline constexpr OSType kDezodavovCreator = FourCC("BWKV");
inline constexpr OSType kPictureCreator = FourCC("MTHU");
// The type a save request names for "the document's own".
inline constexpr OSType kAnyFileType = FourCC("****");
// The types of the picture files documents are saved as and read from.
namespace filetype {
inline constexpr OSType kPICT = FourCC("PICT"), kGIF = FourCC("GIFf"), kJPEG = FourCC("JPEG"), kPNG = FourCC("PNGf"),
                        kTIFF = FourCC("TIFF"), kEPS = FourCC("EPSF"), kPDF = FourCC("PDF "), kSVG = FourCC("svg ");
}  // namespace filetype
// Picture files begin with this many bytes that readers skip.
inline constexpr size_t kPictFileHeaderSize = 512;

// The largest file a document is read from: far above any equation, low
// enough that a stray huge file cannot exhaust memory.
inline constexpr size_t kMaxDocumentFileBytes = 64u << 20;

// A file over kMaxDocumentFileBytes: the error says so (eofErr as its code).
class DocumentFileTooLarge : public LException {
 public:
  DocumentFileTooLarge() : LException(eofErr) {}
  const char* what() const noexcept override { return "The file is larger than the 64 MB a document is read from"; }
};

class KVFile {
 public:
  explicit KVFile(const FSSpec& spec);
  explicit KVFile(const FSRef& ref);
  // A file whose contents were read already: ReadDataFork gives them until
  // a write replaces them.
  KVFile(const FSSpec& spec, std::string contents);
  virtual ~KVFile() = default;

  const std::filesystem::path& GetPath() const { return mPath; }
  // The file's name (UTF-8).
  std::string CopyName() const;
  void GetSpecifier(FSSpec& out) const { out.path = mPath; }
  bool UsesSpecifier(const FSSpec& spec) const;

  // Records type and creator (in the file's extended attributes). The
  // resource fork is not kept on this system; asking for one changes
  // nothing. noErr, or fnfErr when the file is not there.
  OSErr SetFileInfo(OSType creator, OSType type, bool makeResourceFork);

  // Read permission (fsRdPerm) checks the file can be read; write
  // permission checks the file (or, for a new file, its folder) can be
  // written. The reference number 1, or -1 when the fork cannot be opened.
  SInt16 OpenDataFork(SInt8 permission);
  void CloseDataFork() { mDataForkRef = -1; }
  bool IsDataForkOpen() const { return mDataForkRef != -1; }

  // The whole contents, at most kMaxDocumentFileBytes; throws LException
  // with the file system's error (DocumentFileTooLarge for a bigger file).
  std::string ReadDataFork() const;
  // The same, the contents read already handed over rather than copied: a
  // later read goes to the file.
  std::string TakeDataFork();
  // Replaces the whole contents by count bytes: the number written, which is
  // count, or 0 when nothing was (the old contents stay, LastError says why).
  // Either write checks what opening the fork for writing checks: a file
  // this process may not read and write is refused, and so is a new file in
  // a folder it may not write (permErr, as the system words it).
  long WriteDataFork(const void* bytes, long count);
  // Replaces the whole contents by the bytes the maker makes, written as
  // they come: false when they were not all written (the old contents stay;
  // LastError is writErr when the maker failed). With a type and creator,
  // the new contents carry them from the moment they replace the old.
  // See LookAtTarget for `look`.
  bool WriteDataFork(const FileBytesMaker& maker, std::optional<FileTypeAndCreator> typed = std::nullopt,
                     LookAtTarget look = LookAtTarget::kFirst);
  OSErr LastError() const { return mLastError; }
  // Whether the last write failed on a target it found only once the bytes
  // were made (LastWriteMadeInVain).
  bool LastWriteMadeInVain() const { return mMadeInVain; }
  // The reason of the last failure to open or write the data fork, as the
  // system words it ("Permission denied"); empty when none failed.
  std::string LastErrorText() const;

 private:
  std::filesystem::path mPath;
  std::optional<std::string> mContents;
  SInt16 mDataForkRef = -1;
  OSErr mLastError = noErr;
  int mLastErrno = 0;
  bool mMadeInVain = false;
};

// A file name (UTF-8) as a window title (Mac OS Roman); characters that
// Mac OS Roman lacks show as "?".
std::string MacRomanTitle(const std::string& utf8);
