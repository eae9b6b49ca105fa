// A stream over a file's bytes. Opening reads the whole file (up to the
// largest block); what is written reaches the disk when the stream is closed,
// as a new file renamed over the old one, so a failed write leaves the old
// file whole.
#pragma once

#include <filesystem>

#include "platform/framework/core/LStream.h"

class LFileStream : public LHandleStream {
 public:
  explicit LFileStream(std::filesystem::path path);
  // Writes what was written and not yet closed; errors go unreported here
  // (close the stream to learn of them).
  ~LFileStream() override;

  // Reads the file (fsRdPerm, fsRdWrPerm; fnfErr when it is missing) or starts
  // empty (fsWrPerm). Throws LException with the error.
  void OpenDataFork(SInt16 permission);
  // Writes the bytes when the stream was opened for writing; throws
  // LException with the error when the file cannot be written.
  void CloseDataFork();
  bool IsOpen() const { return mPermission != 0; }

  // Writing needs the stream open for writing (wrPermErr otherwise).
  OSErr PutBytes(const void* buffer, SInt32& ioByteCount) override;
  void SetLength(SInt32 length) override;

  const std::filesystem::path& GetPath() const { return mPath; }

 private:
  std::filesystem::path mPath;
  SInt16 mPermission = 0;
};
