/*
 * Checks the packed block that zip and zipReusing make and unzip reads: two signature bytes, a
 * four-byte length, a raw Deflate stream and the CRC-32 of the text, with both numbers stored low
 * byte first. The length field holds the text's size plus 10, because unzip returns the text
 * followed by ten zero bytes. Blocks are read back both through unzip and through zlib directly,
 * so a mistake shared by packer and unpacker would still show. Handles are turned into byte
 * vectors and disposed of at once, which lets the tests with failing allocations compare the count
 * of live blocks before and after. The last part covers raw streams altered so that another can
 * follow them, and a block rewrapped for the gzip tool.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "foundation/zip.h"

extern char** environ;

namespace ziparchive {

using Bytes = std::vector<UInt8>;

// Takes ownership: the handle is disposed of once its bytes are copied, so the caller must not use
// it again. A null handle gives an empty vector.
Bytes Take(Handle h) {
  Bytes b;
  if (h == nullptr) return b;
  b.assign(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + GetHandleSize(h));
  DisposeHandle(h);
  return b;
}

Bytes Zip(const std::string& s) { return Take(zip(s.data(), UInt32(s.size()))); }
Handle Unzip(const Bytes& b) { return unzip(b.data(), UInt32(b.size())); }

// Returns the text without its zero tail, checking each of the ten tail bytes on the way. A
// refused block gives "<null>", which no packed sample here equals.
std::string Unzipped(const Bytes& b) {
  Handle h = Unzip(b);
  if (h == nullptr) return "<null>";
  Bytes out = Take(h);
  EXPECT_GE(out.size(), 10u);
  for (size_t i = out.size() - 10; i < out.size(); ++i) EXPECT_EQ(out[i], 0) << "zero tail";
  return std::string(out.begin(), out.end() - 10);
}

// Inflates the raw stream with zlib itself, independently of unzip.
std::string ZlibInflate(const Bytes& block, size_t* streamLength) {
  z_stream z{};
  // Negative window bits tell zlib to expect a raw stream without its own header or checksum; 15
  // allows the full 32 KB window.
  inflateInit2(&z, -15);
  // One megabyte is the limit for texts checked this way; the longest here is 370,200 bytes. A
  // longer one would end without Z_STREAM_END.
  std::string out(1 << 20, '\0');
  z.next_in = const_cast<Bytef*>(block.data() + 6);
  // The input given includes the four CRC bytes. Inflate stops at the final block, so total_in is
  // the length of the stream alone, and callers can check that the block is exactly 6 + stream + 4
  // bytes.
  z.avail_in = uInt(block.size() - 6);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int ret = inflate(&z, Z_FINISH);
  EXPECT_EQ(ret, Z_STREAM_END);
  out.resize(z.total_out);
  *streamLength = z.total_in;
  inflateEnd(&z);
  return out;
}

// Repeatable text for a given size and seed, built from a few recurring words so that it
// compresses well. The last word may be cut to reach exactly n bytes.
std::string Sample(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s;
  const char* words[] = {"\\B{", "\\C(x=y)", "\\S(800)", "}", "\\u(233,232)", " ", "\\T(3)", "ab", "\r"};
  while (s.size() < n) s += words[rng() % 9];
  s.resize(n);
  return s;
}

TEST(Zip, EmptyInputVector) {
  const Bytes b = Zip("");
  ASSERT_GE(b.size(), 12u);
  // The length field is 0 + 10 = 0x0A, even though there is no text.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), (Bytes{0x1F, 0x8B, 0x0A, 0, 0, 0}));
  EXPECT_EQ(Bytes(b.end() - 4, b.end()), (Bytes{0, 0, 0, 0}));
  size_t stream = 0;
  EXPECT_EQ(ZlibInflate(b, &stream), "");
  EXPECT_EQ(b.size(), 6 + stream + 4);
  Handle h = Unzip(b);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Take(h), Bytes(10, 0));
}

TEST(Zip, AbcVector) {
  const Bytes b = Zip("abc");
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), (Bytes{0x1F, 0x8B, 0x0D, 0, 0, 0}));
  // The CRC-32 of "abc" is 0x352441C2, stored from its low byte up.
  EXPECT_EQ(Bytes(b.end() - 4, b.end()), (Bytes{0xC2, 0x41, 0x24, 0x35}));
  Handle h = Unzip(b);
  ASSERT_NE(h, nullptr);
  // Three bytes of text and the ten zeros.
  EXPECT_EQ(GetHandleSize(h), 13);
  EXPECT_EQ(Take(h), (Bytes{'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Zip, RoundTripsAndAgreesWithZlib) {
  // The sizes run from a single byte to well past the 32 KB window.
  for (size_t n : {1u, 100u, 40000u, 300000u}) {
    const std::string text = Sample(n, unsigned(n));
    const Bytes b = Zip(text);
    size_t stream = 0;
    EXPECT_EQ(ZlibInflate(b, &stream), text) << n;
    EXPECT_EQ(b.size(), 6 + stream + 4);
    EXPECT_EQ(Unzipped(b), text) << n;
  }
  // Incompressible input makes the block grow past n + 10.
  std::mt19937 rng(7);
  // Random bytes end up in stored blocks, which hold at most 65,535 bytes each. 70,000 bytes need
  // at least two, and their headers come on top of the ten bytes of header and CRC.
  std::string noise(70000, '\0');
  for (char& c : noise) c = char(rng());
  const Bytes b = Zip(noise);
  EXPECT_GT(b.size(), noise.size() + 10);
  EXPECT_EQ(Unzipped(b), noise);
}

// A level asked for changes the bytes, never what unzip gives back; the
// shared deflater returns to level 6 for the next block that asks nothing.
TEST(Zip, EveryLevelReadsBackAndLevelsOutsideOneToNineAreRefused) {
  const std::string text = Sample(40000, 11);
  const Bytes atDefault = Zip(text);
  for (int level : {1, 5, 9, 6}) {
    const Bytes b = Take(zip(text.data(), UInt32(text.size()), level));
    EXPECT_EQ(Unzipped(b), text) << level;
    // Packing without a level straight after each explicit one shows that the level does not carry
    // over to the next call.
    EXPECT_EQ(Zip(text), atDefault) << "after level " << level;
  }
  for (int level : {0, 10, -1}) EXPECT_EQ(zip(text.data(), UInt32(text.size()), level), nullptr) << level;
}

TEST(Zip, ReadsAnyValidStreamAndIgnoresTrailingBytes) {
  // A stream made by zlib at another level and strategy, longer than 32 KB.
  const std::string text = Sample(100000, 3);
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_FILTERED);
  // Room for the header, the largest stream zlib may produce, the CRC and a few bytes to spare;
  // the vector is cut to its real size once the stream length is known.
  Bytes block(6 + deflateBound(&z, uLong(text.size())) + 4 + 5);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = uInt(text.size());
  // The stream is written in place behind the six header bytes, which are filled in afterwards.
  z.next_out = block.data() + 6;
  z.avail_out = uInt(block.size() - 6);
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  const size_t stream = z.total_out;
  deflateEnd(&z);
  block.resize(6 + stream + 4);
  // 100,000 + 10 is 0x186AA, so the loop below stores AA 86 01 00.
  const UInt32 total = UInt32(text.size() + 10);
  const UInt32 crc = UInt32(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
  block[0] = 0x1F, block[1] = 0x8B;
  for (int i = 0; i < 4; ++i) block[2 + i] = UInt8(total >> (8 * i)), block[6 + stream + i] = UInt8(crc >> (8 * i));
  EXPECT_EQ(Unzipped(block), text);
  // The CRC has to be found from where the stream ends. Taken from the last four bytes of the
  // block, it would now be "junk".
  block.insert(block.end(), {'j', 'u', 'n', 'k'});
  EXPECT_EQ(Unzipped(block), text);
}

TEST(Zip, RejectsDamagedBlocks) {
  // The length field here is 5,010, or 0x1392. Its low byte 0x92 can go up or down by one without
  // a carry, so those two cases change the length by exactly one.
  const Bytes good = Zip(Sample(5000, 11));
  ASSERT_NE(Unzipped(good), "<null>");
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  const std::vector<Case> cases = {
      {"second signature byte 8C", [](Bytes& b) { b[1] = 0x8C; }},
      {"first signature byte", [](Bytes& b) { b[0] = 0x1E; }},
      {"a CRC byte", [](Bytes& b) { b[b.size() - 2] ^= 1; }},
      {"L one more", [](Bytes& b) { b[2] += 1; }},
      {"L one less", [](Bytes& b) { b[2] -= 1; }},
      {"L below 10", [](Bytes& b) { b[2] = 9, b[3] = b[4] = b[5] = 0; }},
      {"L far beyond what the input can hold", [](Bytes& b) { b[5] = 0x7F; }},
      {"cut inside the stream", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"CRC missing", [](Bytes& b) { b.erase(b.end() - 4, b.end()); }},
      {"CRC cut", [](Bytes& b) { b.pop_back(); }},
      {"damaged stream", [](Bytes& b) { b[6] = 0xFF, b[7] = 0xFF; }},
      {"only the header", [](Bytes& b) { b.resize(6); }},
      {"nothing", [](Bytes& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    // Every case damages a fresh copy, so the damages do not add up.
    Bytes b = good;
    c.damage(b);
    // A refusal must also free whatever unzip had allocated before it noticed the damage.
    const long live = MemLiveBlockCount();
    EXPECT_EQ(Unzip(b), nullptr) << c.what;
    EXPECT_EQ(MemLiveBlockCount(), live) << c.what;
  }
  EXPECT_EQ(unzip(nullptr, 20), nullptr);
}

TEST(Zip, NoMemoryGivesNull) {
  const std::string text = Sample(50000, 5);
  for (long nth = 1; nth <= 3; ++nth) {
    const long live = MemLiveBlockCount();
    // Makes the nth allocation from here on fail. Packing may need fewer than nth allocations and
    // then succeeds, so both outcomes are accepted: null, or a block that reads back whole. In
    // both the live count must return to where it was.
    MemTestFailAllocation(nth);
    Handle h = zip(text.data(), UInt32(text.size()));
    // Switched off before the result is checked, since unzip allocates too.
    MemTestFailAllocation(0);
    if (h != nullptr) {
      EXPECT_EQ(Unzipped(Take(h)), text);
    }
    EXPECT_EQ(MemLiveBlockCount(), live);
  }
  const Bytes b = Zip(text);
  MemTestFailAllocation(1);
  EXPECT_EQ(Unzip(b), nullptr);
  MemTestFailAllocation(0);
}

// at and size give the offset and length of the recurring part within the whole text.
Bytes ZipReusing(const std::string& s, size_t at, size_t size) {
  return Take(zipReusing(s.data(), UInt32(s.size()), UInt32(at), UInt32(size)));
}

// A text around a part that recurs: lead, part, rest.
struct Around {
  std::string lead, part, rest;
  std::string Text() const { return lead + part + rest; }
  Bytes Zipped() const { return ZipReusing(Text(), lead.size(), part.size()); }
};

// The block reads back through unzip and plain zlib, with zip()'s header and
// CRC, whatever the thread packed before.
void ExpectReadsBack(const Around& a, const std::string& what) {
  const std::string text = a.Text();
  const Bytes b = a.Zipped();
  size_t stream = 0;
  EXPECT_EQ(ZlibInflate(b, &stream), text) << what;
  EXPECT_EQ(b.size(), 6 + stream + 4) << what;
  EXPECT_EQ(Unzipped(b), text) << what;
  const Bytes plain = Zip(text);
  // Only header and CRC are compared with zip()'s block. The streams between them may differ,
  // because the text is packed in pieces here.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), Bytes(plain.begin(), plain.begin() + 6)) << what;
  EXPECT_EQ(Bytes(b.end() - 4, b.end()), Bytes(plain.end() - 4, plain.end())) << what;
}

TEST(ZipReusing, PiecesMakeOneStreamAnyInflaterReads) {
  const std::string part = Sample(3800, 31);
  std::mt19937 rng(8);
  std::string noise(3000, '\0');
  for (char& c : noise) c = char(rng());
  const std::vector<Around> cases = {
      {"\\INFORMATION{\\TITLE(a)}", part, "\\CONTENT{\\B{\\C(x)}}"},
      {"", part, "tail"},                                    // nothing before
      {"lead", part, ""},                                    // nothing after
      {"", "x", ""},                                         // a part of one byte
      {std::string(512, 'L'), part, "r"},                    // the longest lead stored
      {std::string(513, 'L'), part, "r"},                    // one more: zip()'s block
      {Sample(200, 1), Sample(300000, 2), Sample(70000, 3)}, // a part of several blocks
      {"lead", std::string(5000, 'a'), Sample(40000, 4)},   // the rest reaches back far
      {"lead", noise, "rest"},                              // a part packed as stored blocks
  };
  for (size_t i = 0; i < cases.size(); ++i) ExpectReadsBack(cases[i], "case " + std::to_string(i));
  // The part's last block ends on every bit of a byte across these lengths.
  for (size_t n = 1; n < 120; ++n) ExpectReadsBack({"ab", Sample(n, unsigned(n)), "cd"}, std::to_string(n));
}

TEST(ZipReusing, TheBlockDependsOnTheTextAloneAsThePartsChange) {
  const Around first{"\\DATE(1)", Sample(3800, 5), "\\CONTENT{1}"};
  const Around again{"\\DATE(22)", first.part, "\\CONTENT{22}"};
  const Around other{"\\DATE(3)", Sample(3700, 6), "\\CONTENT{3}"};
  // Packed before the other texts, to be compared with the same text packed after them.
  const Bytes fresh = first.Zipped();
  // The order covers a kept part with new surroundings (again), a changed part (other), a return
  // to the earlier part, and the same text twice running.
  for (const Around* a : {&again, &other, &first, &first, &other, &again}) ExpectReadsBack(*a, a->lead);
  EXPECT_EQ(first.Zipped(), fresh) << "the kept part packs as a new one";
  // Less than half the text's size shows that the part really is compressed and not just stored.
  EXPECT_LT(fresh.size(), first.Text().size() / 2);
}

TEST(ZipReusing, PartsOutsideTheTextOrNoMemory) {
  // With 5,000 bytes of text these are an empty part, one ending a byte too far (4000 + 1001), one
  // starting past the end, and one running ten bytes over. Each must still give a block of the
  // whole text.
  const std::string text = Sample(5000, 9);
  for (const auto& [at, size] : std::vector<std::pair<size_t, size_t>>{{0, 0}, {4000, 1001}, {5001, 0}, {10, 5000}})
    EXPECT_EQ(Unzipped(ZipReusing(text, at, size)), text) << at << "+" << size;
  for (long nth = 1; nth <= 3; ++nth) {
    const long live = MemLiveBlockCount();
    MemTestFailAllocation(nth);
    Handle h = zipReusing(text.data(), UInt32(text.size()), 100, 4000);
    MemTestFailAllocation(0);
    if (h != nullptr) {
      EXPECT_EQ(Unzipped(Take(h)), text);
    }
    EXPECT_EQ(MemLiveBlockCount(), live);
  }
}

// ---- Joinable streams ----

std::string RawDeflate(const std::string& s, int level) {
  // libdeflate writes a raw stream, as zlib does with negative window bits. The buffer has the
  // bound's size because the compressor returns 0 when its output does not fit.
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  std::string out(libdeflate_deflate_compress_bound(c, s.size()), '\0');
  out.resize(libdeflate_deflate_compress(c, s.data(), s.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

// What zlib inflates from a raw stream, and whether it took every byte.
std::string RawInflate(const std::string& stream, bool* tookAll) {
  z_stream z{};
  inflateInit2(&z, -15);
  // Holds the longest text here, 400,000 bytes, together with the one joined after it.
  std::string out(4 << 20, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = uInt(stream.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int ret = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  *tookAll = ret == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return out;
}

// A stream made joinable and another after it inflate to both texts, from
// streams of stored, fixed and dynamic blocks alike; a stream cut short, or
// one that makes more than it is said to, is refused.
TEST(JoinableStream, AnyBlocksEndWhereTheStreamDoes) {
  std::mt19937 rng(3);
  std::string noise(70000, '\0');
  for (char& c : noise) c = char(rng());
  struct Case {
    std::string text;
    int level;
  };
  const Case cases[] = {
      {"", 6},                                 // a single empty block
      {"abc", 1},                              // fixed codes
      {noise, 6},                              // stored blocks
      {Sample(400000, 5), 6},                  // several dynamic blocks
      {noise.substr(0, 9000) + Sample(90000, 6) + std::string(50000, 'a'), 12},  // of every kind
  };
  // An ordinary finished stream, put behind each altered one to end the whole.
  const std::string after = RawDeflate("and the text after it", 6);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    const std::string packed = RawDeflate(c.text, c.level);
    std::string joinable = packed;
    // A Deflate decoder stops at the block marked final, and that block may end in the middle of a
    // byte. Simply putting two streams together would therefore yield the first text only. The
    // string is altered in place, and the text's length is passed along for checking.
    ASSERT_TRUE(MakeDeflateStreamJoinable(joinable, c.text.size()));
    bool tookAll = false;
    EXPECT_EQ(RawInflate(joinable + after, &tookAll), c.text + "and the text after it");
    // False if the decoder had stopped at the end of the first stream and left the second unread.
    EXPECT_TRUE(tookAll);
    std::string cut = packed.substr(0, packed.size() - 1);
    EXPECT_FALSE(MakeDeflateStreamJoinable(cut, c.text.size()));
    // An empty text cannot be claimed one byte shorter: the unsigned size would wrap round.
    if (c.text.empty()) continue;
    std::string claimedShort = packed;
    EXPECT_FALSE(MakeDeflateStreamJoinable(claimedShort, c.text.size() - 1));
  }
}


// The block re-wrapped as a gzip member (method, flags, time, OS, then the
// same stream and CRC, and the size) is a valid gzip file.
TEST(Zip, RewrappedAsGzipMemberPassesGzipT) {
  const std::string text = Sample(60000, 21);
  const Bytes b = Zip(text);
  Bytes gz = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
  // Everything after the six header bytes goes over unchanged, since gzip also stores the plain
  // CRC-32, low byte first, right behind the stream.
  gz.insert(gz.end(), b.begin() + 6, b.end());
  // The gzip trailer wants the text's size without the ten extra bytes: 60,000 is 0xEA60, stored
  // as 60 EA 00 00.
  const UInt32 size = UInt32(text.size());
  for (int i = 0; i < 4; ++i) gz.push_back(UInt8(size >> (8 * i)));
  // A writable array, because mkstemp replaces the X's in place; the same array then names the
  // file for gzip.
  char path[] = "/tmp/dz-zip-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, gz.data(), gz.size()), ssize_t(gz.size()));
  close(fd);
  pid_t pid;
  char* argv[] = {const_cast<char*>("gzip"), const_cast<char*>("-t"), path, nullptr};
  ASSERT_EQ(posix_spawnp(&pid, "gzip", nullptr, nullptr, argv, environ), 0);
  int status = 0;
  // Waits for gzip to finish before the file is removed, and collects its exit status.
  waitpid(pid, &status, 0);
  unlink(path);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
