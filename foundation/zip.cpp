#include "foundation/zip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr UInt32 kHeaderSize = 6;
constexpr UInt32 kTrailerSize = 4;
constexpr UInt32 kZeroTail = 10;

// One compressor a level and one inflater for the process, made at first
// use: their tables are allocated once. libdeflate packs a whole block in
// one call, in about half zlib's time and a little smaller at each level.
libdeflate_compressor* gCompressors[10] = {};
z_stream gInflate;
bool gInflateReady = false;

libdeflate_compressor* CompressorAt(int level) {
  libdeflate_compressor*& compressor = gCompressors[level];
  if (compressor == nullptr) compressor = libdeflate_alloc_compressor(level);
  return compressor;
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
  libdeflate_compressor* compressor = CompressorAt(level);
  if (compressor == nullptr) return nullptr;
  // Room for the longest stream the input can give: incompressible bytes
  // take a little more than themselves.
  const size_t bound = libdeflate_deflate_compress_bound(compressor, n);
  Handle out = NewHandle(Size(kHeaderSize + bound + kTrailerSize));
  if (out == nullptr) return nullptr;
  (*out)[0] = char(0x1F);
  (*out)[1] = char(0x8B);
  PutLE32(*out + 2, n + kZeroTail);
  HLock(out);
  const size_t packed = libdeflate_deflate_compress(compressor, data, n, *out + kHeaderSize, bound);
  HUnlock(out);
  if (packed == 0) return Fail(out);
  PutLE32(*out + kHeaderSize + packed, UInt32(libdeflate_crc32(0, data, n)));
  if (!Resize(out, kHeaderSize + packed + kTrailerSize)) return Fail(out);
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
