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

// A raw deflate stream's bits, each byte's lowest first; past the stream's
// end zeros, which Within tells.
class DeflateBits {
 public:
  DeflateBits(const UInt8* data, size_t n) : mData(data), mSize(n) {}

  UInt32 Peek(unsigned count) {  // at most 24
    while (mHeld < count) {
      mBuffer |= UInt64(mNext < mSize ? mData[mNext] : 0) << mHeld;
      ++mNext;
      mHeld += 8;
    }
    return UInt32(mBuffer & ((UInt64(1) << count) - 1));
  }
  void Skip(unsigned count) {  // at most what Peek filled
    mBuffer >>= count;
    mHeld -= count;
    mTaken += count;
  }
  UInt32 Take(unsigned count) {
    const UInt32 bits = Peek(count);
    Skip(count);
    return bits;
  }
  void ToByte() { Skip(unsigned((8 - mTaken % 8) % 8)); }
  UInt64 Taken() const { return mTaken; }
  bool Within() const { return mTaken <= UInt64(mSize) * 8; }

 private:
  const UInt8* mData;
  size_t mSize, mNext = 0;
  UInt64 mBuffer = 0, mTaken = 0;
  unsigned mHeld = 0;
};

// A canonical Huffman code: the codes of up to kFastBits bits looked up at
// once, longer ones read a bit at a time.
class HuffmanCode {
 public:
  static constexpr unsigned kMaxBits = 15, kFastBits = 9;

  // False for lengths that give more codes than their bits hold.
  bool Make(const UInt8* lengths, unsigned symbols) {
    mCount.fill(0);
    for (unsigned s = 0; s < symbols; ++s) ++mCount[lengths[s]];
    mCount[0] = 0;
    int left = 1;
    for (unsigned len = 1; len <= kMaxBits; ++len) {
      left = 2 * left - mCount[len];
      if (left < 0) return false;
    }
    std::array<UInt16, kMaxBits + 2> offset{};
    for (unsigned len = 1; len <= kMaxBits; ++len) offset[len + 1] = UInt16(offset[len] + mCount[len]);
    for (unsigned s = 0; s < symbols; ++s)
      if (lengths[s] != 0) mSymbol[offset[lengths[s]]++] = UInt16(s);
    MakeFastTable();
    return true;
  }

  // The next symbol; -1 for bits that are no code.
  int Decode(DeflateBits& in) const {
    const Fast fast = mFast[in.Peek(kFastBits)];
    if (fast.length != 0) {
      in.Skip(fast.length);
      return fast.symbol;
    }
    return DecodeSlowly(in);
  }

 private:
  struct Fast {
    UInt16 symbol = 0;
    UInt8 length = 0;  // 0: longer than kFastBits, or no code
  };

  // Codes are sent from their highest bit: the table is indexed by the
  // bits as read, lowest first.
  void MakeFastTable() {
    mFast.fill(Fast{});
    unsigned code = 0, index = 0;
    for (unsigned len = 1; len <= kFastBits; ++len) {
      for (unsigned k = 0; k < mCount[len]; ++k, ++code, ++index) {
        unsigned reversed = 0;
        for (unsigned bit = 0; bit < len; ++bit) reversed |= ((code >> bit) & 1u) << (len - 1 - bit);
        for (unsigned fill = reversed; fill < (1u << kFastBits); fill += 1u << len)
          mFast[fill] = {mSymbol[index], UInt8(len)};
      }
      code <<= 1;
    }
  }

  int DecodeSlowly(DeflateBits& in) const {
    int code = 0, first = 0, index = 0;
    for (unsigned len = 1; len <= kMaxBits; ++len) {
      code |= int(in.Take(1));
      const int count = mCount[len];
      if (code - count < first) return mSymbol[size_t(index + code - first)];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }

  std::array<UInt16, kMaxBits + 1> mCount{};
  std::array<UInt16, 288> mSymbol{};
  std::array<Fast, 1u << kFastBits> mFast{};
};

struct BlockCodes {
  HuffmanCode lengths, distances;
};

constexpr UInt16 kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr UInt8 kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr UInt16 kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                      193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr UInt8 kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

const BlockCodes& FixedCodes() {
  static const BlockCodes codes = [] {
    BlockCodes c;
    UInt8 lengths[288];
    std::fill(lengths, lengths + 144, UInt8(8));
    std::fill(lengths + 144, lengths + 256, UInt8(9));
    std::fill(lengths + 256, lengths + 280, UInt8(7));
    std::fill(lengths + 280, lengths + 288, UInt8(8));
    c.lengths.Make(lengths, 288);
    std::fill(lengths, lengths + 30, UInt8(5));
    c.distances.Make(lengths, 30);
    return c;
  }();
  return codes;
}

// A dynamic block's codes, read from its header.
bool ReadDynamicCodes(DeflateBits& in, BlockCodes& codes) {
  static constexpr UInt8 kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  const unsigned lengthCount = in.Take(5) + 257, distanceCount = in.Take(5) + 1, codeCount = in.Take(4) + 4;
  if (lengthCount > 286 || distanceCount > 30) return false;
  UInt8 lengths[286 + 30] = {};
  for (unsigned k = 0; k < codeCount; ++k) lengths[kOrder[k]] = UInt8(in.Take(3));
  HuffmanCode lengthCode;
  if (!lengthCode.Make(lengths, 19)) return false;
  std::fill(std::begin(lengths), std::end(lengths), UInt8(0));
  for (unsigned k = 0; k < lengthCount + distanceCount;) {
    const int symbol = lengthCode.Decode(in);
    if (symbol < 0) return false;
    if (symbol < 16) {
      lengths[k++] = UInt8(symbol);
      continue;
    }
    if (symbol == 16 && k == 0) return false;  // nothing to repeat
    const UInt8 repeated = symbol == 16 ? lengths[k - 1] : 0;
    const unsigned times = symbol == 16 ? 3 + in.Take(2) : symbol == 17 ? 3 + in.Take(3) : 11 + in.Take(7);
    if (k + times > lengthCount + distanceCount) return false;
    std::fill(lengths + k, lengths + k + times, repeated);
    k += times;
  }
  return lengths[256] != 0 && codes.lengths.Make(lengths, lengthCount) &&
         codes.distances.Make(lengths + lengthCount, distanceCount);
}

// Reads a coded block's symbols to its end, counting the bytes they make
// into `made`: false for a symbol that is no code, a distance before the
// start, or more than `expanded` bytes.
bool SkipCodedBlock(DeflateBits& in, const BlockCodes& codes, UInt64& made, UInt64 expanded) {
  for (;;) {
    const int symbol = codes.lengths.Decode(in);
    if (symbol < 0 || !in.Within()) return false;
    if (symbol < 256) {
      ++made;
    } else if (symbol == 256) {
      return made <= expanded;
    } else {
      if (symbol > 285) return false;
      const unsigned length = kLengthBase[symbol - 257] + in.Take(kLengthExtra[symbol - 257]);
      const int distanceSymbol = codes.distances.Decode(in);
      if (distanceSymbol < 0 || distanceSymbol > 29) return false;
      const unsigned distance = kDistanceBase[distanceSymbol] + in.Take(kDistanceExtra[distanceSymbol]);
      if (distance > made) return false;
      made += length;
    }
    if (made > expanded) return false;
  }
}

bool SkipStoredBlock(DeflateBits& in, UInt64& made, UInt64 expanded) {
  in.ToByte();
  const UInt32 length = in.Take(16), complement = in.Take(16);
  if ((length ^ 0xFFFF) != complement) return false;
  for (UInt32 k = 0; k < length; ++k) in.Take(8);
  made += length;
  return in.Within() && made <= expanded;
}

// Where the final block of the stream starts and where the stream ends,
// found by reading its blocks' codes without making their bytes; false
// when the stream is damaged, makes more than `expanded` bytes, or does
// not end within its n bytes.
bool FindBlockBounds(const UInt8* stream, size_t n, size_t expanded, BlockBounds& bounds) {
  DeflateBits in(stream, n);
  UInt64 made = 0;
  BlockCodes dynamic;
  for (;;) {
    const UInt64 start = in.Taken();
    const bool final = in.Take(1) != 0;
    const UInt32 type = in.Take(2);
    bool read = false;
    if (type == 0) read = SkipStoredBlock(in, made, expanded);
    if (type == 1) read = SkipCodedBlock(in, FixedCodes(), made, expanded);
    if (type == 2) read = ReadDynamicCodes(in, dynamic) && SkipCodedBlock(in, dynamic, made, expanded);
    if (!read || !in.Within()) return false;
    if (final) {
      bounds = {start, in.Taken()};
      return true;
    }
  }
}

}  // namespace

bool MakeDeflateStreamJoinable(std::string& stream, size_t expanded) {
  BlockBounds bounds;
  if (!FindBlockBounds(reinterpret_cast<const UInt8*>(stream.data()), stream.size(), expanded, bounds)) return false;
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
