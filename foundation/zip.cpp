#include "foundation/zip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr UInt32 kHeaderSize = 6;
constexpr UInt32 kTrailerSize = 4;
constexpr UInt32 kZeroTail = 10;

// One deflater and one inflater for the process, reset for each block: the
// window and tables are allocated once.
z_stream gDeflate;
bool gDeflateReady = false;
int gDeflateLevel = kZipLevel;
z_stream gInflate;
bool gInflateReady = false;

// Ready for a new block at level: a fresh stream takes a new level at once.
bool ResetDeflate(int level) {
  if (!gDeflateReady) {
    gDeflate = z_stream{};
    gDeflateReady = deflateInit2(&gDeflate, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    gDeflateLevel = level;
    return gDeflateReady;
  }
  if (deflateReset(&gDeflate) != Z_OK) return false;
  if (level == gDeflateLevel) return true;
  if (deflateParams(&gDeflate, level, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  gDeflateLevel = level;
  return true;
}

bool ResetInflate() {
  if (gInflateReady) return inflateReset(&gInflate) == Z_OK;
  gInflate = z_stream{};
  gInflateReady = inflateInit2(&gInflate, -15) == Z_OK;
  return gInflateReady;
}

void PutLE32(char* p, UInt32 v) {
  for (int i = 0; i < 4; ++i) p[i] = char(v >> (8 * i));
}

UInt32 GetLE32(const UInt8* p) { return UInt32(p[0]) | UInt32(p[1]) << 8 | UInt32(p[2]) << 16 | UInt32(p[3]) << 24; }

// Resizes h to size bytes; false (h unchanged) when there is no memory.
bool Resize(Handle h, UInt64 size) {
  if (size > UInt64(kMaxBlockSize)) return false;
  SetHandleSize(h, Size(size));
  return MemError() == noErr;
}

Handle Fail(Handle h) {
  DisposeHandle(h);
  return nullptr;
}

}  // namespace

Handle zip(const void* data, UInt32 n, int level) {
  if (data == nullptr && n > 0) return nullptr;
  if (n > kMaxDocumentTextBytes || level < 1 || level > 9) return nullptr;
  Handle out = NewHandleClear(Size(n) + kZeroTail);
  if (out == nullptr) return nullptr;
  if (!ResetDeflate(level)) return Fail(out);
  (*out)[0] = char(0x1F);
  (*out)[1] = char(0x8B);
  PutLE32(*out + 2, n + kZeroTail);
  const UInt32 crc = UInt32(crc32(0, static_cast<const Bytef*>(data), n));

  gDeflate.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
  gDeflate.avail_in = n;
  UInt64 used = kHeaderSize;
  for (;;) {
    UInt64 capacity = UInt64(GetHandleSize(out));
    if (capacity - used < kTrailerSize + 1) {
      // Incompressible input: make room for the rest of the stream at once.
      capacity = used + deflateBound(&gDeflate, gDeflate.avail_in) + kTrailerSize + 64;
      if (!Resize(out, capacity)) return Fail(out);
    }
    HLock(out);
    gDeflate.next_out = reinterpret_cast<Bytef*>(*out + used);
    gDeflate.avail_out = uInt(capacity - used - kTrailerSize);
    const int ret = deflate(&gDeflate, Z_FINISH);
    used = UInt64(reinterpret_cast<char*>(gDeflate.next_out) - *out);
    HUnlock(out);
    if (ret == Z_STREAM_END) break;
    if (ret != Z_OK && ret != Z_BUF_ERROR) return Fail(out);
    if (gDeflate.avail_out != 0) return Fail(out);  // no progress for want of room is impossible
    if (!Resize(out, capacity + std::max<UInt64>(capacity / 2, 4096))) return Fail(out);
  }
  PutLE32(*out + used, crc);
  if (!Resize(out, used + kTrailerSize)) return Fail(out);
  return out;
}

Handle unzip(const void* data, UInt32 n) {
  const auto* in = static_cast<const UInt8*>(data);
  if (in == nullptr || n < kHeaderSize + kTrailerSize) return nullptr;
  if (in[0] != 0x1F || in[1] != 0x8B) return nullptr;
  const UInt32 total = GetLE32(in + 2);
  if (total < kZeroTail) return nullptr;
  const UInt64 expected = total - kZeroTail;
  // The claimed length is only believed as far as the input can back it.
  if (expected > std::min<UInt64>(kMaxDocumentTextBytes, UInt64(n) * kDeflateMaxRatio)) return nullptr;
  if (!ResetInflate()) return nullptr;

  // Start small and grow as the stream really yields bytes, never past the
  // claimed length plus one byte (which shows a stream that is too long).
  const UInt64 limit = expected + 1;
  UInt64 capacity = std::min<UInt64>(total, std::max<UInt64>(UInt64(n) * 4, 65536));
  Handle out = NewHandle(Size(capacity));
  if (out == nullptr) return nullptr;
  gInflate.next_in = const_cast<Bytef*>(in + kHeaderSize);
  gInflate.avail_in = n - kHeaderSize;
  UInt64 produced = 0;
  for (;;) {
    HLock(out);
    gInflate.next_out = reinterpret_cast<Bytef*>(*out + produced);
    gInflate.avail_out = uInt(std::min(capacity, limit) - produced);
    const int ret = inflate(&gInflate, Z_NO_FLUSH);
    produced = UInt64(reinterpret_cast<char*>(gInflate.next_out) - *out);
    HUnlock(out);
    if (ret == Z_STREAM_END) break;
    if (ret != Z_OK && ret != Z_BUF_ERROR) return Fail(out);  // damaged stream
    if (gInflate.avail_out != 0) return Fail(out);            // the input ended inside the stream
    if (produced >= limit) return Fail(out);                   // more than the stored length
    capacity = std::min<UInt64>(total, capacity * 2);
    if (!Resize(out, capacity)) return Fail(out);
  }
  if (produced != expected) return Fail(out);
  const UInt64 crcAt = n - gInflate.avail_in;
  if (crcAt + kTrailerSize > n) return Fail(out);
  if (GetLE32(in + crcAt) != UInt32(crc32(0, reinterpret_cast<const Bytef*>(*out), uInt(produced))))
    return Fail(out);
  if (capacity != total && !Resize(out, total)) return Fail(out);
  std::memset(*out + expected, 0, kZeroTail);
  return out;
}
