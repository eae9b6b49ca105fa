/*
 * Checks, reads and replaces one file, known only by its path. Opening the data fork holds no
 * descriptor: it tests access and records 1 or -1, and neither reading nor writing looks at that
 * number. Contents given to the constructor stand in for the file until they are taken or a write
 * succeeds.
 */
#include "exchange/KVFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/LException.h"
#include "platform/base/WalkHops.h"
#include "platform/folders/Folders.h"
#include "platform/text/TextEncoding.h"

namespace fs = std::filesystem;

KVFile::KVFile(const FSSpec& spec) : mPath(spec.path) {}

KVFile::KVFile(const FSRef& ref) : mPath(ref.path) {}

KVFile::KVFile(const FSSpec& spec, std::string contents) : mPath(spec.path), mContents(std::move(contents)) {}

std::string KVFile::CopyName() const { return mPath.filename().string(); }

bool KVFile::UsesSpecifier(const FSSpec& spec) const { return FSpSameFile(spec, FSSpec{mPath}); }

OSErr KVFile::SetFileInfo(OSType creator, OSType type, bool) {
  std::error_code error;
  if (!fs::exists(mPath, error)) return fnfErr;
  // The helper takes the type before the creator, the reverse of this method's order.
  SetFileTypeAndCreator(mPath, type, creator);
  return noErr;
}

SInt16 KVFile::OpenDataFork(SInt8 permission) {
  std::error_code error;
  const bool exists = fs::exists(mPath, error);
  int refused = 0;  // why not, as errno says it
  const auto check = [&refused](const fs::path& path, int mode) {
    if (access(path.c_str(), mode) != 0) refused = errno;
  };
  // A bare name such as "a.kvf" has no parent path, so the current folder is checked.
  if (permission == fsRdPerm && !exists)
    refused = ENOENT;
  else if (permission == fsRdPerm)
    check(mPath, R_OK);
  else if (exists)
    check(mPath, R_OK | W_OK);
  else  // a new file: its folder must take it
    check(mPath.has_parent_path() ? mPath.parent_path() : fs::path("."), W_OK | X_OK);
  // Success leaves the earlier errno, so LastErrorText still tells of the last failure.
  if (refused != 0) mLastErrno = refused;
  mDataForkRef = refused == 0 ? 1 : -1;
  return mDataForkRef;
}

std::string KVFile::ReadDataFork() const {
  if (mContents) return *mContents;
  std::string bytes;
  const OSErr error = ReadWholeFile(mPath, kMaxDocumentFileBytes, &bytes);
  // Tested before the general throw, so that an oversized file gets its own message.
  if (error == eofErr) throw DocumentFileTooLarge();
  if (error != noErr) LException::Throw(error);
  return bytes;
}

std::string KVFile::TakeDataFork() {
  if (!mContents) return ReadDataFork();
  std::string bytes = std::move(*mContents);
  // A moved-from string would still count as contents; without the reset, the next read would
  // return it instead of the file's bytes.
  mContents.reset();
  return bytes;
}

long KVFile::WriteDataFork(const void* bytes, long count) {
  // Cast to size_t, a negative count would become a huge length.
  if (count < 0) {
    mLastError = paramErr;
    return 0;
  }
  const std::string_view whole(static_cast<const char*>(bytes), size_t(count));
  return WriteDataFork(FileBytesMaker::Whole(whole)) ? count : 0;
}

bool KVFile::WriteDataFork(const FileBytesMaker& maker, std::optional<FileTypeAndCreator> typed, LookAtTarget look) {
  DZ_WALK_HOP();
  mLastError = WriteFileAtomically(mPath, maker, nullptr, typed, ReplaceWhen::kWritable, look);
  mMadeInVain = ::LastWriteMadeInVain();
  if (mLastError == noErr) mContents.reset();  // read from the file again
  // writErr comes from the maker, not the system, so it leaves mLastErrno alone.
  if (mLastError != noErr && mLastError != writErr) mLastErrno = LastFileErrno();
  return mLastError == noErr;
}

std::string KVFile::LastErrorText() const { return mLastErrno != 0 ? std::strerror(mLastErrno) : std::string(); }

std::string MacRomanTitle(const std::string& utf8) { return Utf8ToMacRomanShown(utf8); }
