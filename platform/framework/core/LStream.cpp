/*
 * Turns typed values into big-endian bytes and back on top of two virtual transfers, PutBytes and
 * GetBytes, and implements those transfers over a resizable memory block. Writes end in WriteBlock
 * and most reads in ReadBytes or ReadBlock, which turn an error code into an exception. All of
 * them share the marker and the length, with the marker kept between 0 and the length. A failed
 * read puts the marker back where it began, so a caller that catches the exception knows its
 * place.
 */
#include "platform/framework/core/LStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/base/LException.h"
#include "platform/memory/MacMemory.h"

// ---- LStream ---------------------------------------------------------------------

void LStream::SetMarker(SInt32 offset, EStreamFrom from) {
  // The sum is made in 64 bits so that a large offset cannot overflow before it is clamped. With
  // marker 4, an offset of -6 from the marker gives -2 and ends at 0.
  SInt64 at = offset;
  if (from == EStreamFrom::End) at += mLength;
  if (from == EStreamFrom::Marker) at += mMarker;
  mMarker = SInt32(std::clamp<SInt64>(at, 0, mLength));
}

void LStream::SetLength(SInt32 length) {
  mLength = std::max<SInt32>(length, 0);
  // Cutting 10 bytes to 5 with the marker at 8 leaves the marker at 5, the new end.
  mMarker = std::min(mMarker, mLength);
}

void LStream::WriteBlock(const void* buffer, SInt32 byteCount) {
  SInt32 count = byteCount;
  const OSErr err = PutBytes(buffer, count);
  if (err != noErr) LException::Throw(err);
}

void LStream::ReadBlock(void* buffer, SInt32 byteCount) {
  const SInt32 start = mMarker;
  SInt32 count = byteCount;
  const OSErr err = GetBytes(buffer, count);
  if (err == noErr) return;
  // A short GetBytes moves the marker over what it did copy, so the move is undone here. The
  // buffer may already hold those bytes.
  mMarker = start;
  LException::Throw(err);
}

// The body lives here while inline operators in the header call it, so each width must be
// instantiated below; a width left out would not link.
template <class U>
LStream& LStream::WriteBytes(U value) {
  UInt8 bytes[sizeof(U)];
  // The highest byte goes first: the 16-bit value 0x1234 is shifted by 8, then by 0, giving 0x12,
  // 0x34.
  for (size_t i = 0; i < sizeof(U); ++i) bytes[i] = UInt8(value >> (8 * (sizeof(U) - 1 - i)));
  WriteBlock(bytes, SInt32(sizeof(U)));
  return *this;
}

template <class U>
U LStream::ReadBytes() {
  UInt8 bytes[sizeof(U)];
  const SInt32 start = mMarker;
  SInt32 count = SInt32(sizeof(U));
  if (GetBytes(bytes, count) != noErr) {
    mMarker = start;  // a value read in part is not read
    LException::Throw(readErr);
  }
  U value = 0;
  // Each byte pushes the earlier ones up by 8 bits: 0x12, then 0x34, gives 0x1234 on any machine.
  for (UInt8 b : bytes) value = U((value << 8) | b);
  return value;
}

// The widths the inline operators use.
template LStream& LStream::WriteBytes(UInt8);
template LStream& LStream::WriteBytes(UInt16);
template LStream& LStream::WriteBytes(UInt32);
template LStream& LStream::WriteBytes(UInt64);
template UInt8 LStream::ReadBytes();
template UInt16 LStream::ReadBytes();
template UInt32 LStream::ReadBytes();
template UInt64 LStream::ReadBytes();

// The bit pattern is stored, not a converted number: 1.0f goes out as 3F 80 00 00.
LStream& LStream::operator<<(float value) { return WriteBytes(std::bit_cast<UInt32>(value)); }
LStream& LStream::operator<<(double value) { return WriteBytes(std::bit_cast<UInt64>(value)); }

LStream& LStream::operator<<(const Rect& value) {
  return *this << value.top << value.left << value.bottom << value.right;
}

LStream& LStream::operator<<(const Point& value) { return *this << value.v << value.h; }

LStream& LStream::operator<<(const RGBColor& value) { return *this << value.red << value.green << value.blue; }

LStream& LStream::operator<<(ConstStringPtr value) {
  WritePString(value);
  return *this;
}

LStream& LStream::operator>>(bool& value) {
  // Any nonzero byte reads as true, although writing produces only 0 and 1.
  value = ReadBytes<UInt8>() != 0;
  return *this;
}

LStream& LStream::operator>>(float& value) {
  value = std::bit_cast<float>(ReadBytes<UInt32>());
  return *this;
}

LStream& LStream::operator>>(double& value) {
  value = std::bit_cast<double>(ReadBytes<UInt64>());
  return *this;
}

// Composite values are read whole or not at all.
template <class F>
LStream& LStream::ReadWhole(F read) {
  // Each inner read restores only its own start. If a Rect's third field fails, the two already
  // read must be given back too, hence this outer marker.
  const SInt32 start = mMarker;
  try {
    read();
  } catch (...) {
    mMarker = start;
    throw;
  }
  return *this;
}

LStream& LStream::operator>>(Rect& value) {
  return ReadWhole([&] {
    Rect r;
    *this >> r.top >> r.left >> r.bottom >> r.right;
    // Assigned only after all four fields arrived, so a failure leaves the caller's value alone.
    value = r;
  });
}

LStream& LStream::operator>>(Point& value) {
  return ReadWhole([&] {
    Point p;
    *this >> p.v >> p.h;
    value = p;
  });
}

LStream& LStream::operator>>(RGBColor& value) {
  return ReadWhole([&] {
    RGBColor c;
    *this >> c.red >> c.green >> c.blue;
    value = c;
  });
}

void LStream::WritePString(ConstStringPtr string) {
  static const UInt8 kEmpty[1] = {0};
  // A null string is written as an empty one, a single zero byte.
  if (!string) string = kEmpty;
  WriteBlock(string, SInt32(string[0]) + 1);
}

void LStream::ReadPString(StringPtr outString) {
  const SInt32 start = mMarker;
  const UInt8 length = ReadBytes<UInt8>();
  // Checked before outString is touched, so a length byte that promises too much leaves the buffer
  // as it was.
  if (mLength - mMarker < length) {
    mMarker = start;
    LException::Throw(readErr);
  }
  ReadBlock(outString + 1, length);
  outString[0] = length;
}

void LStream::WriteHandle(Handle handle) {
  const SInt32 size = handle ? SInt32(GetHandleSize(handle)) : 0;
  *this << size;
  if (size > 0) WriteBlock(*handle, size);
}

Handle LStream::ReadHandle() {
  const SInt32 start = mMarker;
  const SInt32 size = ReadBytes<UInt32>();
  // A stored size of 0x80000000 or more turns negative in SInt32 and is refused here, before
  // anything is allocated.
  if (size < 0 || mLength - mMarker < size) {
    mMarker = start;
    LException::Throw(readErr);
  }
  Handle h = NewHandle(size);
  if (!h) {
    mMarker = start;
    throw MemoryFullError();
  }
  SInt32 count = size;
  GetBytes(*h, count);
  return h;
}

// ---- LHandleStream -------------------------------------------------------------------

LHandleStream::LHandleStream() : LHandleStream(nullptr) {}

LHandleStream::LHandleStream(Handle data) : mData(nullptr) { SetDataHandle(data); }

LHandleStream::~LHandleStream() { DisposeHandle(mData); }

void LHandleStream::SetDataHandle(Handle data) {
  if (!data) {
    // Allocated before the old block is disposed of, so running out of memory leaves the stream
    // unchanged.
    data = NewHandle(0);
    if (!data) throw MemoryFullError();
  }
  // Passing in the handle already held must not dispose of it; only length and marker are then
  // reset.
  if (mData && mData != data) DisposeHandle(mData);
  mData = data;
  mLength = SInt32(std::min<Size>(GetHandleSize(data), kMaxBlockSize));
  mMarker = 0;
}

Handle LHandleStream::DetachDataHandle() {
  // The replacement comes first: if it fails, the stream still owns its data.
  Handle empty = NewHandle(0);
  if (!empty) throw MemoryFullError();
  Handle data = mData;
  mData = empty;
  mLength = 0;
  mMarker = 0;
  return data;
}

void LHandleStream::SetLength(SInt32 length) {
  length = std::max<SInt32>(length, 0);
  // The block is resized before length and marker change, so a failure leaves both matching the
  // old block.
  SetHandleSize(mData, length);
  if (MemError() != noErr) throw MemoryFullError();
  LStream::SetLength(length);
}

OSErr LHandleStream::PutBytes(const void* buffer, SInt32& ioByteCount) {
  const SInt32 wanted = std::max<SInt32>(ioByteCount, 0);
  ioByteCount = 0;
  // Added in 64 bits, as the 32-bit sum could overflow. A refused write moves nothing and reports
  // 0 bytes.
  if (SInt64(mMarker) + wanted > kMaxBlockSize) return writErr;
  if (mMarker + wanted > mLength) {
    SetHandleSize(mData, mMarker + wanted);
    if (MemError() != noErr) return writErr;
    mLength = mMarker + wanted;
  }
  if (wanted > 0) std::memcpy(*mData + mMarker, buffer, size_t(wanted));
  mMarker += wanted;
  ioByteCount = wanted;
  return noErr;
}

OSErr LHandleStream::GetBytes(void* buffer, SInt32& ioByteCount) {
  const SInt32 wanted = std::max<SInt32>(ioByteCount, 0);
  // With length 10 and marker 8, asking for 5 bytes copies 2, leaves the marker at 10 and returns
  // readErr.
  const SInt32 available = std::min(wanted, mLength - mMarker);
  if (available > 0) std::memcpy(buffer, *mData + mMarker, size_t(available));
  mMarker += available;
  ioByteCount = available;
  return available == wanted ? noErr : readErr;
}
