/*
 * Edits a file through a handle in memory: OpenDataFork fills it, the inherited stream calls work
 * on it, and CloseDataFork writes it back. mPermission is both the open mode and the open flag,
 * with 0 for closed.
 */
#include "platform/framework/core/LFileStream.h"

#include <string>

#include "platform/folders/Folders.h"
#include "platform/base/LException.h"
#include "platform/memory/MacMemory.h"

LFileStream::LFileStream(std::filesystem::path path) : mPath(std::move(path)) {}

LFileStream::~LFileStream() {
  try {
    // An exception leaving a destructor would end the program, so it is swallowed here.
    CloseDataFork();
  } catch (...) {
  }
}

void LFileStream::OpenDataFork(SInt16 permission) {
  if (permission < fsRdPerm || permission > fsRdWrPerm) LException::Throw(paramErr);
  if (IsOpen()) LException::Throw(opWrErr);
  Handle data = nullptr;
  // Write-only opening never reads the old file, so a missing one is no error.
  if (permission != fsWrPerm) {
    std::string bytes;
    const OSErr err = ReadWholeFile(mPath, size_t(kMaxBlockSize), &bytes);
    if (err != noErr) LException::Throw(err);
    if (PtrToHand(bytes.data(), &data, Size(bytes.size())) != noErr) throw MemoryFullError();
  }
  SetDataHandle(data);
  mPermission = permission;
}

void LFileStream::CloseDataFork() {
  if (!IsOpen()) return;
  const bool writes = mPermission != fsRdPerm;
  // Cleared before the write, so a failed write still leaves the stream closed and the destructor
  // does not try again.
  mPermission = 0;
  if (!writes) return;
  Handle data = GetDataHandle();
  const OSErr err = WriteFileAtomically(mPath, std::string_view(*data, size_t(GetLength())));
  if (err != noErr) LException::Throw(err);
}

OSErr LFileStream::PutBytes(const void* buffer, SInt32& ioByteCount) {
  if (mPermission == fsWrPerm || mPermission == fsRdWrPerm) return LHandleStream::PutBytes(buffer, ioByteCount);
  ioByteCount = 0;
  return wrPermErr;
}

void LFileStream::SetLength(SInt32 length) {
  if (mPermission != fsWrPerm && mPermission != fsRdWrPerm) LException::Throw(wrPermErr);
  LHandleStream::SetLength(length);
}
