#include "foundation/zip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace {

constexpr UInt32 kHeaderSize = 6;
constexpr UInt32 kTrailerSize = 4;
constexpr UInt32 kZeroTail = 10;

// One compressor a level for the process and one inflater a thread (a
// stream may be made joinable on any), made at first use: their tables are
// allocated once. libdeflate packs a whole block in one call, in about half
// zlib's time and a little smaller at each level.
libdeflate_compressor* gCompressors[10] = {};

struct Inflater {
  z_stream stream{};
  bool ready = false;
  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
};
thread_local Inflater gInflater;
thread_local z_stream& gInflate = gInflater.stream;

libdeflate_compressor* CompressorAt(int level) {
  libdeflate_compressor*& compressor = gCompressors[level];
  if (compressor == nullptr) compressor = libdeflate_alloc_compressor(level);
  return compressor;
}

bool ResetInflate() {
  if (gInflater.ready) return inflateReset(&gInflate) == Z_OK;
  gInflate = z_stream{};
  gInflater.ready = inflateInit2(&gInflate, -15) == Z_OK;
  return gInflater.ready;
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

// A new block holding the header for n bytes and room for a stream of up
// to streamBound bytes and the CRC.
Handle NewBlock(UInt32 n, size_t streamBound) {
  Handle out = NewHandle(Size(kHeaderSize + streamBound + kTrailerSize));
  if (out == nullptr) return nullptr;
  (*out)[0] = char(0x1F);
  (*out)[1] = char(0x8B);
  PutLE32(*out + 2, n + kZeroTail);
  return out;
}

// Writes the CRC of the n bytes after the stream's `packed` bytes and trims
// the block to its end.
Handle FinishBlock(Handle out, size_t packed, const void* data, UInt32 n) {
  PutLE32(*out + kHeaderSize + packed, UInt32(libdeflate_crc32(0, data, n)));
  if (!Resize(out, kHeaderSize + packed + kTrailerSize)) return Fail(out);
  return out;
}

// The reused part of a stream: deflate blocks packed on their own (no
// match reaches before their start), the last not final, and an empty
// stored block that ends them on a byte boundary, so that they can stand
// anywhere in a stream after other whole blocks.
constexpr UInt8 kEmptyStoredBlock[] = {0x00, 0x00, 0xFF, 0xFF};

struct ReusedPart {
  std::string bytes, stream;
};

// The reused part is packed once for many blocks, at the usual level (over
// the equation fixtures 4 % fewer bytes than main's level 1 for the whole
// text, level 1 for the part gives 4 % more); what differs from block to
// block packs at level 1, the fastest.
constexpr int kReusedPartLevel = kZipLevel;
constexpr int kChangingLevel = 1;
// The bytes before the reused part are stored as they are (a deflate block
// of its own would end on an unknown bit): worth it for a document's short
// information section, not for longer leads, which pack as zip() does.
constexpr UInt32 kMaxStoredLead = 512;

// Each thread keeps the last few parts it packed: in a batch, texts of one
// program share their settings byte for byte, and a folder gathered from a
// few programs interleaves a few settings. The oldest part gives way.
constexpr size_t kKeptParts = 4;

struct KeptParts {
  std::array<ReusedPart, kKeptParts> parts;
  size_t next = 0;  // the slot to fill next
};

KeptParts& ThreadsKeptParts() {
  thread_local KeptParts kept;
  return kept;
}

// Bit positions in a raw deflate stream, counted from its first byte's
// lowest bit (the order deflate writes them).
struct BlockBounds {
  UInt64 lastBlockStart = 0, end = 0;
};

UInt64 BitsTaken(const z_stream& z, const UInt8* start, int unusedBits) {
  return UInt64(z.next_in - start) * 8 - UInt64(unusedBits);
}

// Where the final block of the stream starts and where the stream ends, read
// by inflating it a block at a time into `scratch` (which holds at least the
// `expanded` bytes it must yield); false when the stream does not end within
// its n bytes or makes more than `expanded`.
bool FindBlockBounds(const UInt8* stream, size_t n, std::string& scratch, size_t expanded, BlockBounds& bounds) {
  if (!ResetInflate()) return false;
  gInflate.next_in = const_cast<Bytef*>(stream);
  gInflate.avail_in = uInt(n);
  gInflate.next_out = reinterpret_cast<Bytef*>(scratch.data());
  gInflate.avail_out = uInt(expanded);
  UInt64 blockStart = 0;
  for (;;) {
    const int ret = inflate(&gInflate, Z_BLOCK);
    if (ret != Z_OK) return false;
    // data_type: the unused bits of the last byte read, plus 64 inside the
    // final block, plus 128 at a block boundary.
    const int state = gInflate.data_type;
    const int unused = state & 63;
    if ((state & 128) == 0 || unused > 7) return false;
    const UInt64 at = BitsTaken(gInflate, stream, unused);
    if (state & 64) {
      bounds = {blockStart, at};
      return true;
    }
    blockStart = at;
    if (gInflate.avail_in == 0) return false;
  }
}

}  // namespace

bool MakeDeflateStreamJoinable(std::string& stream, size_t expanded) {
  thread_local std::string scratch;  // kept: a thread may join many streams
  if (scratch.size() < expanded) scratch.resize(expanded);
  BlockBounds bounds;
  if (!FindBlockBounds(reinterpret_cast<const UInt8*>(stream.data()), stream.size(), scratch, expanded, bounds))
    return false;
  stream[size_t(bounds.lastBlockStart / 8)] &= char(~(1u << (bounds.lastBlockStart % 8)));
  const size_t endByte = size_t(bounds.end / 8);
  const unsigned endBit = unsigned(bounds.end % 8);
  stream.resize(endByte + (endBit != 0 ? 1 : 0));
  if (endBit != 0) stream.back() &= char((1u << endBit) - 1);
  // The stored block's three header bits, all zero, then padding to a byte.
  if (endBit == 0 || endBit > 5) stream.push_back('\0');
  stream.append(reinterpret_cast<const char*>(kEmptyStoredBlock), sizeof kEmptyStoredBlock);
  return true;
}

namespace {

// The reusable stream of `bytes`: one the thread kept when the bytes are
// the same, else packed now and kept; null when packing fails.
const std::string* ReusedStream(std::string_view bytes) {
  KeptParts& kept = ThreadsKeptParts();
  for (const ReusedPart& part : kept.parts)
    if (!part.stream.empty() && part.bytes == bytes) return &part.stream;
  ReusedPart& part = kept.parts[kept.next];
  kept.next = (kept.next + 1) % kKeptParts;
  part.stream.clear();
  libdeflate_compressor* compressor = CompressorAt(kReusedPartLevel);
  if (compressor == nullptr) return nullptr;
  std::string stream(libdeflate_deflate_compress_bound(compressor, bytes.size()), '\0');
  stream.resize(libdeflate_deflate_compress(compressor, bytes.data(), bytes.size(), stream.data(), stream.size()));
  if (stream.empty() || !MakeDeflateStreamJoinable(stream, bytes.size())) return nullptr;
  part.bytes.assign(bytes);
  part.stream = std::move(stream);
  return &part.stream;
}

// A stored block (not final) of the n bytes before the reused part.
constexpr size_t kStoredBlockHeader = 5;
static_assert(kMaxStoredLead <= 0xFFFF, "one stored block holds the lead");

size_t PutStoredBlock(char* out, const char* data, size_t n) {
  if (n == 0) return 0;
  out[0] = 0;  // not final, stored; the rest of the byte pads
  PutLE32(out + 1, UInt32(n) | UInt32(~n & 0xFFFF) << 16);
  std::memcpy(out + kStoredBlockHeader, data, n);
  return kStoredBlockHeader + n;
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
  Handle out = NewBlock(n, bound);
  if (out == nullptr) return nullptr;
  HLock(out);
  const size_t packed = libdeflate_deflate_compress(compressor, data, n, *out + kHeaderSize, bound);
  HUnlock(out);
  if (packed == 0) return Fail(out);
  return FinishBlock(out, packed, data, n);
}

Handle zipReusing(const void* data, UInt32 n, UInt32 reusedAt, UInt32 reusedSize) {
  const bool partInside = reusedSize > 0 && reusedAt <= n && reusedSize <= n - reusedAt;
  if (data == nullptr || !partInside || n > kMaxDocumentTextBytes || reusedAt > kMaxStoredLead)
    return zip(data, n, kChangingLevel);
  const char* bytes = static_cast<const char*>(data);
  const std::string* reused = nullptr;
  try {
    reused = ReusedStream(std::string_view(bytes + reusedAt, reusedSize));
  } catch (const std::bad_alloc&) {
  }
  libdeflate_compressor* compressor = CompressorAt(kChangingLevel);
  if (reused == nullptr || compressor == nullptr) return zip(data, n, kChangingLevel);
  const UInt32 restAt = reusedAt + reusedSize;
  const size_t restBound = libdeflate_deflate_compress_bound(compressor, n - restAt);
  Handle out = NewBlock(n, kStoredBlockHeader + reusedAt + reused->size() + restBound);
  if (out == nullptr) return nullptr;
  HLock(out);
  char* p = *out + kHeaderSize;
  p += PutStoredBlock(p, bytes, reusedAt);
  p += reused->copy(p, reused->size());
  const size_t rest = libdeflate_deflate_compress(compressor, bytes + restAt, n - restAt, p, restBound);
  const size_t packed = size_t(p - (*out + kHeaderSize)) + rest;
  HUnlock(out);
  if (rest == 0) return Fail(out);
  return FinishBlock(out, packed, data, n);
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
