// The GIF writer: the file's bytes where the format fixes them, the colour
// table of the colours the map holds, pixels decoded by giflib's own tool
// equal to those written (wide rows, clear codes, small tables), and the
// text's application extension in sub-blocks that every reader can walk.
#include <fstream>
#include <iterator>

#include "ExportTestSupport.h"
#include "export/raster/GifEncoder.h"
#include "export/raster/RasterExport.h"
#include "platform/draw/IndexedPixels.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramRun.h"

namespace extest {
namespace {

// A pixel map over pixels and a table this test owns.
struct TestPixMap {
  // Without rowBytes a row is its bits rounded up to whole bytes: 5 pixels of 2 bits take (10 + 7)
  // / 8 = 2. An empty colour list sets no pmTable, the case Expected takes as black and white.
  TestPixMap(int width, int height, int bits, std::vector<RGBColor> colours, SInt32 rowBytes = 0) {
    map.bounds = Rect{0, 0, SInt16(height), SInt16(width)};
    map.pixelSize = SInt16(bits);
    map.rowBytes = rowBytes > 0 ? rowBytes : (width * bits + 7) / 8;
    pixels.assign(size_t(map.rowBytes) * size_t(height), 0);
    map.baseAddr = reinterpret_cast<Ptr>(pixels.data());
    if (!colours.empty()) {
      // ctSize is the index of the last entry, not the count: 255 for 256 colours.
      table.ctSize = SInt16(colours.size() - 1);
      for (size_t i = 0; i < colours.size(); ++i) table.ctTable[i] = ColorSpec{SInt16(i), colours[i]};
      tableMaster = &table;
      map.pmTable = &tableMaster;
    }
  }
  // Pixels are packed from the high bit down. At 2 bits, pixel 1 starts at bit 2, so the shift is
  // 8 - 2 - 2 = 4 and the mask 0x30, and the byte's other pixels keep their bits. value must fit
  // in pixelSize bits, since it is not masked.
  void Set(int h, int v, UInt8 value) {
    const size_t bit = size_t(h) * size_t(map.pixelSize);
    UInt8& byte = pixels[size_t(v) * size_t(map.rowBytes) + bit / 8];
    const int shift = 8 - map.pixelSize - int(bit % 8);
    const UInt8 mask = UInt8(((1 << map.pixelSize) - 1) << shift);
    byte = UInt8((byte & ~mask) | (value << shift));
  }
  // baseAddr, master and tableMaster point at this object's own storage, so a copy's would still
  // lead to the original.
  TestPixMap(const TestPixMap&) = delete;
  TestPixMap& operator=(const TestPixMap&) = delete;
  // The handle is the address of a member, valid while this object lives and not to be disposed.
  PixMapHandle handle() { return &master; }

  PixMap map;
  PixMap* master = &map;
  std::vector<UInt8> pixels;
  ColorTable table;
  ColorTable* tableMaster = nullptr;
};

// Times 257 repeats the byte in both halves of the 16-bit channel: 200 becomes 0xC8C8, and >> 8
// gives exactly 200 back.
RGBColor Rgb8(UInt8 r, UInt8 g, UInt8 b) { return RGBColor{UInt16(r * 257), UInt16(g * 257), UInt16(b * 257)}; }

Bytes Gif(TestPixMap& m, std::string_view text = {}) {
  Handle h = pixmap_to_gif(m.handle(), text);
  Bytes b = BytesOf(h);
  if (h != nullptr) DisposeHandle(h);
  return b;
}

class GifEncoderTest : public ExportTest {
 protected:
  // The skip covers the whole fixture, so the tests that only look at bytes do not run without
  // gif2rgb either.
  void SetUp() override {
    ExportTest::SetUp();
    if (dztest::InstalledProgram("gif2rgb").empty()) GTEST_SKIP() << "gif2rgb is not installed";
  }
  // The pixels giflib's gif2rgb decodes, as RGB.
  Bytes Decoded(const std::string& name, const Bytes& gif) {
    // With -1 gif2rgb writes one file of interleaved RGB triplets instead of a file per channel,
    // the layout Expected builds. A failed run is reported without stopping the test; a missing
    // output file then reads as no bytes.
    const std::string path = WriteOutput(name + ".gif", gif);
    std::string out;
    EXPECT_EQ(dztest::RunProgramWithOutput({"gif2rgb", "-1", "-o", path + ".rgb", path}, &out), 0) << out;
    std::ifstream in(path + ".rgb", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // What the map's pixels are in colour.
  static Bytes Expected(TestPixMap& m) {
    // The reference is worked out from the raw pixels, with none of the writer's code. Walking the
    // bounds rather than rowBytes leaves out each row's padding.
    Bytes out;
    for (int v = 0; v < m.map.bounds.bottom; ++v)
      for (int h = 0; h < m.map.bounds.right; ++h) {
        const size_t bit = size_t(h) * size_t(m.map.pixelSize);
        const int value = (m.pixels[size_t(v) * size_t(m.map.rowBytes) + bit / 8] >> (8 - m.map.pixelSize - bit % 8)) &
                          ((1 << m.map.pixelSize) - 1);
        const RGBColor c = m.map.pmTable != nullptr ? m.table.ctTable[value].rgb
                           : value == 0             ? RGBColor{}
                                                    : Rgb8(255, 255, 255);
        out.insert(out.end(), {UInt8(c.red >> 8), UInt8(c.green >> 8), UInt8(c.blue >> 8)});
      }
    return out;
  }
};

std::vector<RGBColor> StandardColours() {
  CTabHandle t = GetCTable(kStandard8BitTable);
  std::vector<RGBColor> out;
  for (int i = 0; i < 256; ++i) out.push_back((*t)->ctTable[i].rgb);
  DisposeCTable(t);
  return out;
}

TEST_F(GifEncoderTest, AStandardTableMapHasTheWholeTableAndEightBitCodes) {
  TestPixMap m(3, 2, 8, StandardColours());
  m.Set(1, 0, 35);
  m.Set(2, 1, 255);
  const Bytes gif = Gif(m);
  // Width and height are low byte first. 0xF7 announces a global table of 2^(7+1) = 256 entries,
  // hence the 768 bytes checked below.
  const Bytes header{'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0xF7, 0, 0};
  EXPECT_EQ(Bytes(gif.begin(), gif.begin() + 13), header);
  const GifFile read = ReadGif(gif);
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.global_table.size(), 768u);
  EXPECT_EQ(Bytes(read.global_table.begin(), read.global_table.begin() + 6), (Bytes{255, 255, 255, 255, 255, 204}));
  EXPECT_EQ(Bytes(read.global_table.end() - 3, read.global_table.end()), (Bytes{0, 0, 0}));
  EXPECT_EQ(read.minimum_code_size, 8);
  // Codes are packed from the low bit up, so 256 in 9 bits is eight zeros filling the first byte,
  // then a one in bit 0 of the second.
  EXPECT_EQ(read.image_data[0] & 0x01, 0);  // the first code, 9 bits of clear code 256
  EXPECT_EQ(read.image_data[0], 0x00);
  EXPECT_EQ(read.image_data[1] & 0x01, 1);
  // Without text the image's 0x00 is followed by the trailer alone.
  EXPECT_EQ(read.image_data_end, gif.size() - 2);
  EXPECT_EQ(Decoded("standard", gif), Expected(m));
}

TEST_F(GifEncoderTest, TheTextGoesInSpacePaddedSubBlocksBeforeTheTrailer) {
  TestPixMap m(2, 2, 8, StandardColours());
  const std::string text = "KVF." + std::string(60, 'Q') + ".kvf";  // 68 bytes: three sub-blocks
  const Bytes gif = Gif(m, text);
  const GifFile read = ReadGif(gif);
  ASSERT_TRUE(read.ok) << read.error;
  const std::string tail(gif.begin() + long(read.image_data_end), gif.end());
  // The length is given because the literal starts with a NUL: the image data's closing 0x00,
  // three introducer bytes and 11 of identifier and code make 15.
  std::string expected = std::string("\0\x21\xFF\x0BKestroviKVF", 15);
  for (size_t at = 0; at < text.size(); at += 32) {
    std::string part = text.substr(at, 32);
    part.resize(32, ' ');
    // The last part holds 4 bytes of text and 28 spaces. A count of 32 is itself a space
    // character.
    expected += ' ' + part;  // the count byte 0x20
  }
  expected += std::string("\0\x3B", 2);
  EXPECT_EQ(tail, expected);
  ASSERT_EQ(read.applications.size(), 1u);
  EXPECT_EQ(read.applications[0].data.substr(0, text.size()), text);
}

TEST_F(GifEncoderTest, DrawnPicturesDecodeAsTheirPixelsMappedToTheStandardTable) {
  ASSERT_TRUE(Open("attribute-colors.kvf"));
  Picture picture = PictureOfEquation();
  ASSERT_NE(picture, nullptr);
  Block web = WebData(Kvf());
  Block gif(ExportGif(nullptr, picture.get(), web.get()));
  ASSERT_NE(gif, nullptr);
  GWorldPtr world = pictToGWorld(picture.get());
  const Bytes drawn = WorldRgb(world);
  DisposeGWorld(world);
  CTabHandle table = GetCTable(kStandard8BitTable);
  Bytes mapped;
  // A separate nearest-colour search gives the expected pixels. Distances are squared over 8-bit
  // channels, and a tie keeps the lower index: (255, 255, 230) is 625 from entry 0, white, and 676
  // from entry 1, (255, 255, 204).
  for (size_t i = 0; i < drawn.size(); i += 3) {
    long best = -1;
    RGBColor nearest;
    for (int e = 0; e < 256; ++e) {
      const RGBColor& c = (*table)->ctTable[e].rgb;
      const long dr = (c.red >> 8) - drawn[i], dg = (c.green >> 8) - drawn[i + 1], db = (c.blue >> 8) - drawn[i + 2];
      const long d = dr * dr + dg * dg + db * db;
      if (best < 0 || d < best) best = d, nearest = c;
    }
    mapped.insert(mapped.end(), {UInt8(nearest.red >> 8), UInt8(nearest.green >> 8), UInt8(nearest.blue >> 8)});
  }
  DisposeCTable(table);
  EXPECT_EQ(Decoded("attribute-colors", BytesOf(gif.get())), mapped);
  // The picture's own colours came through: not everything is gray.
  bool coloured = false;
  // Without this, a picture that lost its colours before both paths would still compare equal.
  for (size_t i = 0; i < mapped.size(); i += 3) coloured = coloured || mapped[i] != mapped[i + 1] || mapped[i + 1] != mapped[i + 2];
  EXPECT_TRUE(coloured);
}

TEST_F(GifEncoderTest, NoiseThatFillsTheCodeTableManyTimesDecodesExactly) {
  TestPixMap m(640, 200, 8, StandardColours());
  // The fixed seed makes the same noise on each run. Bits 16 to 23 are used because the low bits
  // of such a generator repeat after short periods.
  UInt32 seed = 12345;
  for (int v = 0; v < 200; ++v)
    for (int h = 0; h < 640; ++h) {
      seed = seed * 1103515245u + 12345u;
      m.Set(h, v, UInt8(seed >> 16));
    }
  const Bytes gif = Gif(m, "KVF.noise.kvf");
  // Noise compresses to more than it is: about 12 bits a pixel once the
  // table is full, cleared every 3840 codes.
  EXPECT_GT(gif.size(), 640u * 200u);
  EXPECT_EQ(Decoded("noise", gif), Expected(m));
}

TEST_F(GifEncoderTest, RowsWiderThan2047BytesAreNotSheared) {
  // Each row has 4 bytes of padding that must not reach the file. Rows start at 0, 7, 14 and 21,
  // so a slip of a few bytes from row to row changes the decoded pixels.
  TestPixMap m(2100, 4, 8, StandardColours(), 2104);
  for (int v = 0; v < 4; ++v)
    for (int h = 0; h < 2100; ++h) m.Set(h, v, UInt8((h + 7 * v) % 251));
  EXPECT_EQ(Decoded("wide", Gif(m)), Expected(m));
}

TEST_F(GifEncoderTest, ASmallTableGivesItsRealDistinctColours) {
  // Four entries, the last repeating the second: three distinct colours.
  const RGBColor red = Rgb8(200, 10, 10), green = Rgb8(10, 200, 10), blue = Rgb8(10, 10, 200);
  TestPixMap m(5, 3, 2, {red, green, blue, green});
  for (int h = 0; h < 5; ++h) {
    m.Set(h, 0, 0);
    m.Set(h, 1, UInt8(1 + h % 3));
    m.Set(h, 2, 3);
  }
  const Bytes gif = Gif(m);
  const GifFile read = ReadGif(gif);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.packed, 0xF1);  // b = 2
  // Three colours are filled up with black to four, the next power of two. Index 3 has to be
  // written as index 1, because the table no longer repeats green.
  EXPECT_EQ(read.global_table, (Bytes{200, 10, 10, 10, 200, 10, 10, 10, 200, 0, 0, 0}));
  EXPECT_EQ(read.minimum_code_size, 2);
  EXPECT_EQ(Decoded("four-entries", gif), Expected(m));
}

TEST_F(GifEncoderTest, AOneBitMapWithoutTableIsBlackOnWhite) {
  // Ten 1-bit pixels take two bytes a row, the last six bits being padding.
  TestPixMap m(10, 2, 1, {});
  for (int h = 0; h < 10; ++h) m.Set(h, 0, h % 2);
  m.Set(3, 1, 1);
  const Bytes gif = Gif(m);
  const GifFile read = ReadGif(gif);
  EXPECT_EQ(read.global_table, (Bytes{0, 0, 0, 255, 255, 255}));
  EXPECT_EQ(Decoded("one-bit", gif), Expected(m));
}

TEST_F(GifEncoderTest, MapsItCannotWriteGiveNoFile) {
  EXPECT_EQ(pixmap_to_gif(nullptr, {}), nullptr);
  // Each case breaks one thing: no width, no height, a depth of 16, 3 or 0 bits, or a row of 8
  // bytes for 9 one-byte pixels. The other rows are long enough, so rowBytes is not what gets them
  // refused.
  const struct {
    int width, height, bits;
    SInt32 rowBytes;
  } kCases[] = {{0, 3, 8, 4}, {3, 0, 8, 4}, {3, 3, 16, 8}, {3, 3, 3, 4}, {3, 3, 0, 4}, {9, 3, 8, 8}};
  for (const auto& c : kCases) {
    // The map is first built at a valid size and depth so that it has real storage, then its
    // fields are overwritten with the case's values.
    TestPixMap m(std::max(c.width, 1), std::max(c.height, 1), 8, StandardColours(), c.rowBytes);
    m.map.bounds = Rect{0, 0, SInt16(c.height), SInt16(c.width)};
    m.map.pixelSize = SInt16(c.bits);
    EXPECT_EQ(pixmap_to_gif(m.handle(), "KVF.x.kvf"), nullptr) << c.width << "x" << c.height << "x" << c.bits;
  }
}

}  // namespace
}  // namespace extest
