// Streams: bytes read and written at a marker. Values go in the platform's
// stored byte order, big-endian, whatever the machine's: integers of 8 to 64
// bits, floating-point numbers as their IEEE bits, rectangles, points and
// colours field by field, length-prefixed strings and blocks.
//
// Reading past the end throws LException(readErr) and leaves the value as it
// was; a length read from the stream is checked against what the stream
// holds before anything is allocated for it.
#pragma once

#include "platform/base/MacTypes.h"

enum class EStreamFrom { Start, End, Marker };

class LStream {
 public:
  LStream() = default;
  virtual ~LStream() = default;
  LStream(const LStream&) = delete;
  LStream& operator=(const LStream&) = delete;

  SInt32 GetMarker() const { return mMarker; }
  // Clamped to the stream's bytes.
  virtual void SetMarker(SInt32 offset, EStreamFrom from = EStreamFrom::Start);
  SInt32 GetLength() const { return mLength; }
  // Cuts or extends the stream; the marker stays within it.
  virtual void SetLength(SInt32 length);
  bool AtEnd() const { return mMarker >= mLength; }

  // The raw transfer at the marker, moving it on: ioByteCount becomes the
  // number of bytes moved; readErr or writErr when fewer could be.
  virtual OSErr PutBytes(const void* buffer, SInt32& ioByteCount) = 0;
  virtual OSErr GetBytes(void* buffer, SInt32& ioByteCount) = 0;

  // Every byte or an exception.
  void WriteBlock(const void* buffer, SInt32 byteCount);
  void ReadBlock(void* buffer, SInt32 byteCount);

  LStream& operator<<(SInt8 value) { return WriteBytes(UInt8(value)); }
  LStream& operator<<(UInt8 value) { return WriteBytes(value); }
  LStream& operator<<(bool value) { return WriteBytes(UInt8(value ? 1 : 0)); }
  LStream& operator<<(SInt16 value) { return WriteBytes(UInt16(value)); }
  LStream& operator<<(UInt16 value) { return WriteBytes(value); }
  LStream& operator<<(SInt32 value) { return WriteBytes(UInt32(value)); }
  LStream& operator<<(UInt32 value) { return WriteBytes(value); }
  LStream& operator<<(SInt64 value) { return WriteBytes(UInt64(value)); }
  LStream& operator<<(UInt64 value) { return WriteBytes(value); }
  LStream& operator<<(float value);
  LStream& operator<<(double value);
  LStream& operator<<(const Rect& value);
  LStream& operator<<(const Point& value);
  LStream& operator<<(const RGBColor& value);
  // A length-prefixed string.
  LStream& operator<<(ConstStringPtr value);
  LStream& operator<<(const char*) = delete;  // would pass as a bool

  LStream& operator>>(SInt8& value) { return ReadAs<UInt8>(value); }
  LStream& operator>>(UInt8& value) { return ReadAs<UInt8>(value); }
  LStream& operator>>(bool& value);
  LStream& operator>>(SInt16& value) { return ReadAs<UInt16>(value); }
  LStream& operator>>(UInt16& value) { return ReadAs<UInt16>(value); }
  LStream& operator>>(SInt32& value) { return ReadAs<UInt32>(value); }
  LStream& operator>>(UInt32& value) { return ReadAs<UInt32>(value); }
  LStream& operator>>(SInt64& value) { return ReadAs<UInt64>(value); }
  LStream& operator>>(UInt64& value) { return ReadAs<UInt64>(value); }
  LStream& operator>>(float& value);
  LStream& operator>>(double& value);
  LStream& operator>>(Rect& value);
  LStream& operator>>(Point& value);
  LStream& operator>>(RGBColor& value);
  // Into a Str255.
  LStream& operator>>(StringPtr value) {
    ReadPString(value);
    return *this;
  }

  void WritePString(ConstStringPtr string);
  // Reads a length-prefixed string into a buffer of 256 bytes.
  void ReadPString(StringPtr outString);
  // A block as its 32-bit size and its bytes (a null handle as size 0).
  void WriteHandle(Handle handle);
  // A new handle the caller owns.
  Handle ReadHandle();

 protected:
  SInt32 mMarker = 0;
  SInt32 mLength = 0;

 private:
  template <class F>
  LStream& ReadWhole(F read);
  template <class U>
  LStream& WriteBytes(U value);
  template <class U>
  U ReadBytes();
  template <class U, class T>
  LStream& ReadAs(T& value) {
    value = T(ReadBytes<U>());
    return *this;
  }
};

// A stream over a block of memory it owns.
class LHandleStream : public LStream {
 public:
  LHandleStream();
  // Takes the block over (null: an empty one).
  explicit LHandleStream(Handle data);
  ~LHandleStream() override;

  OSErr PutBytes(const void* buffer, SInt32& ioByteCount) override;
  OSErr GetBytes(void* buffer, SInt32& ioByteCount) override;
  void SetLength(SInt32 length) override;

  Handle GetDataHandle() const { return mData; }
  // Takes the block over and disposes of the old one; the marker goes to the start.
  void SetDataHandle(Handle data);
  // Hands the block to the caller; the stream is empty again.
  Handle DetachDataHandle();

 private:
  Handle mData;
};
