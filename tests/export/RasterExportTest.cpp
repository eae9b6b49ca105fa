// PNG, JPEG, TIFF and PICT export: each file read back by its format's
// reference library or tool, the equation's text found where each format
// keeps it and unpacked into the very KVF text saved, the alpha step's
// figures, and the files of empty pictures and hostile documents.
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "ExportTestSupport.h"
#include "editor/core/EqEditorServices.h"
#include "export/raster/ImageEncoders.h"
#include "export/raster/IndexedPng.h"
#include "export/raster/RasterExport.h"
#include "foundation/MessageItems.h"
#include "foundation/sixbit.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramRun.h"
#include "view/EqPicture.h"
#include "platform/alerts/Alerts.h"

namespace extest {
namespace {

const char kDoc[] = "document";  // the exports want one, and read nothing of it
void* Document() { return const_cast<char*>(kDoc); }

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

Rect FrameOf(PicHandle picture) {
  Rect r;
  QDGetPictureBounds(picture, &r);
  return r;
}

Bytes PictureRgb(PicHandle picture) {
  GWorldPtr world = pictToGWorld(picture);
  Bytes rgb = WorldRgb(world);
  DisposeGWorld(world);
  return rgb;
}

// The GIF extension's text: its sub-blocks' bytes without the padding.
std::string GifText(const GifFile& gif) {
  for (const GifFile::Application& app : gif.applications) {
    if (app.id != "KestroviKVF") continue;
    return app.data.substr(0, app.data.find_last_not_of(' ') + 1);
  }
  return "(no extension)";
}

// The text of the JPEG comment between "Dezodavov" and the closing NUL.
std::string JpegText(const JpegFile& jpeg) {
  for (const std::string& c : jpeg.comments)
    if (c.size() >= 10 && c.compare(0, 9, kKvfTextKeyword) == 0 && c.back() == '\0')
      return c.substr(9, c.size() - 10);
  return "(no comment)";
}

std::string PngText(const PngFile& png) {
  for (const auto& [key, text] : png.texts)
    if (key == kKvfTextKeyword) return text;
  return "(no text)";
}

// The exports of one picture and its packed text.
struct Exports {
  Block png, jpeg, tiff, gif, pict;
};

Exports ExportAll(PicHandle picture, Handle kvf) {
  Exports e;
  e.png.reset(ExportPNG(Document(), picture, kvf));
  e.jpeg.reset(ExportJpeg(Document(), picture, kvf));
  e.tiff.reset(ExportTIFF(Document(), picture));
  e.gif.reset(ExportGif(Document(), picture, kvf));
  e.pict.reset(ExportPict(Document(), picture));
  return e;
}

// What is wrong with the exports of a picture, read in process; empty when
// nothing is.
std::string CheckExports(PicHandle picture, const std::string& kvf, const Exports& e) {
  std::ostringstream wrong;
  const Rect frame = FrameOf(picture);
  const int width = std::max(frame.right - frame.left, 1), height = std::max(frame.bottom - frame.top, 1);
  const PngFile png = ReadPng(BytesOf(e.png.get()));
  if (!png.ok || png.width != width || png.height != height) wrong << " PNG unreadable or of another size;";
  if (Unpacked(PngText(png)) != kvf) wrong << " PNG text " << PngText(png).substr(0, 40) << ";";
  const JpegFile jpeg = ReadJpeg(BytesOf(e.jpeg.get()));
  if (!jpeg.ok || jpeg.width != width || jpeg.height != height) wrong << " JPEG unreadable or of another size;";
  if (Unpacked(JpegText(jpeg)) != kvf) wrong << " JPEG text " << JpegText(jpeg).substr(0, 40) << ";";
  const GifFile gif = ReadGif(BytesOf(e.gif.get()));
  if (!gif.ok || gif.width != width || gif.height != height) wrong << " GIF: " << gif.error << ";";
  if (Unpacked(GifText(gif)) != kvf) wrong << " GIF text " << GifText(gif).substr(0, 40) << ";";
  if (GifTextRead12AfterId(BytesOf(e.gif.get())) != kvf) wrong << " GIF text read as one run;";
  const TiffFile tiff = ReadTiff(BytesOf(e.tiff.get()));
  if (!tiff.ok || tiff.rgb != PictureRgb(picture)) wrong << " TIFF unreadable or other pixels;";
  if (BytesOf(e.pict.get()) != BytesOf(reinterpret_cast<Handle>(picture))) wrong << " PICT not the picture;";
  return wrong.str();
}

class RasterExportTest : public ExportTest {};

// ---- Every fixture ----

TEST_F(RasterExportTest, EveryFixtureCarriesItsTextByteForByteInEveryFormat) {
  int checked = 0;
  std::vector<std::string> failures;
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    if (!Open(fixture.file)) continue;
    const std::string kvf = Kvf();
    Block web = WebData(kvf);
    Picture picture = PictureOfEquation();
    if (picture == nullptr) {
      failures.push_back(fixture.file + ": no picture");
      continue;
    }
    const std::string wrong = CheckExports(picture.get(), kvf, ExportAll(picture.get(), web.get()));
    if (!wrong.empty()) failures.push_back(fixture.file + ":" + wrong);
    ++checked;
  }
  EXPECT_GT(checked, 250);
  for (size_t i = 0; i < std::min<size_t>(failures.size(), 10); ++i) ADD_FAILURE() << failures[i];
  EXPECT_EQ(failures.size(), 0u);
}

// ---- Outside tools ----

struct ToolRun {
  int status = -1;
  std::string output;
};
ToolRun RunTool(const std::vector<std::string>& args) {
  ToolRun r;
  r.status = dztest::RunProgramWithOutput(args, &r.output);
  return r;
}

// The text in gifbuild's dump of a GIF: the application block's lines
// (identifier, then each sub-block as it stands) joined, after the
// identifier.
std::string GifbuildText(const std::string& dump) {
  std::istringstream in(dump);
  std::string line, text;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line == "extension 0xff") {
      inside = true;
    } else if (inside && line == "end") {
      break;
    } else if (inside) {
      text += line;
    }
  }
  return text.rfind("KestroviKVF", 0) == 0 ? text.substr(11) : "(no extension)";
}

class OutsideToolsTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    for (const char* tool : {"pngcheck", "jpeginfo", "djpeg", "rdjpgcom", "giftext", "gif2rgb", "gifbuild", "tiffinfo",
                             "convert"})
      if (dztest::InstalledProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  }
  // Every check of the issue's tools on the exports of one picture.
  void CheckWithTools(const std::string& name, PicHandle picture, const std::string& kvf, Handle web) {
    SCOPED_TRACE(name);
    const Exports e = ExportAll(picture, web);
    const std::string text(CarriedText(web));
    const std::string png = WriteOutput(name + ".png", BytesOf(e.png.get()));
    const ToolRun pngcheck = RunTool({"pngcheck", "-v", png});
    EXPECT_EQ(pngcheck.status, 0) << pngcheck.output;
    EXPECT_NE(pngcheck.output.find("chunk tEXt"), std::string::npos) << pngcheck.output;
    EXPECT_NE(pngcheck.output.find("chunk pHYs"), std::string::npos) << pngcheck.output;  // 72 dots per inch
    EXPECT_NE(pngcheck.output.find("No errors detected"), std::string::npos) << pngcheck.output;

    const std::string jpeg = WriteOutput(name + ".jpg", BytesOf(e.jpeg.get()));
    const ToolRun jpeginfo = RunTool({"jpeginfo", "-c", jpeg});
    EXPECT_EQ(jpeginfo.status, 0) << jpeginfo.output;
    EXPECT_NE(jpeginfo.output.find(" OK"), std::string::npos) << jpeginfo.output;
    const ToolRun djpeg = RunTool({"djpeg", "-outfile", "/dev/null", jpeg});
    EXPECT_EQ(djpeg.status, 0);
    EXPECT_EQ(djpeg.output, "");
    const ToolRun rdjpgcom = RunTool({"rdjpgcom", jpeg});
    EXPECT_EQ(rdjpgcom.output.substr(0, 9 + text.size()), kKvfTextKeyword + text);

    const std::string gif = WriteOutput(name + ".gif", BytesOf(e.gif.get()));
    const ToolRun giftext = RunTool({"giftext", gif});
    EXPECT_NE(giftext.output.find("GIF file terminated normally."), std::string::npos) << giftext.output;
    EXPECT_EQ(RunTool({"gif2rgb", "-1", "-o", gif + ".rgb", gif}).status, 0);
    const ToolRun gifbuild = RunTool({"gifbuild", "-d", gif});
    EXPECT_EQ(gifbuild.status, 0);
    EXPECT_EQ(Unpacked(GifbuildText(gifbuild.output)), kvf) << gifbuild.output.substr(0, 2000);

    const std::string tiff = WriteOutput(name + ".tif", BytesOf(e.tiff.get()));
    const ToolRun tiffinfo = RunTool({"tiffinfo", tiff});
    EXPECT_EQ(tiffinfo.status, 0) << tiffinfo.output;
    EXPECT_EQ(tiffinfo.output.find("rror"), std::string::npos) << tiffinfo.output;
    EXPECT_NE(tiffinfo.output.find("LZW"), std::string::npos) << tiffinfo.output;

    // ImageMagick reads no picture of an empty frame.
    const Rect frame = FrameOf(picture);
    if (frame.right > frame.left && frame.bottom > frame.top) {
      const Bytes pict = BytesOf(e.pict.get());
      const dztest::OutsideImage read = dztest::ReadPictWithImageMagick(pict.data(), pict.size());
      EXPECT_EQ(read.status, 0) << read.err;
      EXPECT_EQ(read.width, frame.right - frame.left);
    }
  }
};

TEST_F(OutsideToolsTest, RepresentativeFixturesGiveFilesTheToolsAccept) {
  for (const char* file : {"template-06-vertical-fraction.kvf", "template-47-matrix.kvf", "attribute-colors.kvf"}) {
    ASSERT_TRUE(Open(file)) << file;
    const std::string kvf = Kvf();
    Block web = WebData(kvf);
    Picture picture = PictureOfEquation();
    ASSERT_NE(picture, nullptr);
    CheckWithTools(std::string(file).substr(0, std::string(file).size() - 4), picture.get(), kvf, web.get());
  }
}

TEST_F(OutsideToolsTest, AnEmptyPictureGivesAWhitePixelThatStillCarriesTheText) {
  ShowSum();
  const std::string kvf = Kvf();
  Block web = WebData(kvf);
  Picture empty = RecordPicture(0, 0, [] {});
  ASSERT_NE(empty, nullptr);
  CheckWithTools("empty", empty.get(), kvf, web.get());
  EXPECT_EQ(CheckExports(empty.get(), kvf, ExportAll(empty.get(), web.get())), "");
  const PngFile png = ReadPng(BytesOf(Block(ExportPNG(Document(), empty.get(), web.get())).get()));
  EXPECT_EQ(png.width, 1);
  EXPECT_EQ(png.pixels, (Bytes{255, 255, 255, 0}));  // white, transparent
}

TEST_F(OutsideToolsTest, ADocumentWithHostileNamesGivesValidFiles) {
  ShowSum();
  // A font name (the document's own table) of markup, format directives,
  // shell and path syntax, line ends and the packed text's own marks.
  const std::string hostile = "\"><img src=x>%s%n\\@&;'\r\n$(rm -rf ../..)`|`\x7F\xFF KVF.###";
  ASSERT_LT(hostile.size(), sizeof(Doc().m_font[0]));
  Doc().m_font[0][0] = UInt8(hostile.size());
  std::memcpy(&Doc().m_font[0][1], hostile.data(), hostile.size());
  const std::string kvf = Kvf();
  ASSERT_NE(kvf.find("<img"), std::string::npos);
  Block web = WebData(kvf);
  Picture picture = PictureOfEquation();
  ASSERT_NE(picture, nullptr);
  CheckWithTools("hostile", picture.get(), kvf, web.get());
  EXPECT_EQ(CheckExports(picture.get(), kvf, ExportAll(picture.get(), web.get())), "");
}

// ---- PNG ----

// Rows of runs of a few colours broken by a pseudo-random index now and
// then, as glyph edges break an equation's background: rows that compress,
// but not to nothing.
Bytes PaletteRows(int width, int height) {
  Bytes rows;
  UInt32 noise = 12345;
  for (int v = 0; v < height; ++v) {
    rows.push_back(0);  // no filter
    for (int h = 0; h < width; ++h) {
      noise = noise * 1103515245u + 12345u;
      rows.push_back((noise >> 24) < 16 ? UInt8(noise >> 8) : UInt8((h / 37 + v / 5) % 3));
    }
  }
  return rows;
}

// A palette PNG written a band at a time shows the rows it was given,
// whether in one band, in many, or with a last band large enough to be
// compressed in pieces (over a megabyte of rows).
TEST(IndexedPngStreamTest, TheBandsJoinIntoTheRowsTheyHold) {
  struct Case {
    int width;
    std::vector<int> bandRows;
  };
  const Case cases[] = {{17, {3}}, {640, {1, 7, 100}}, {4001, {40, 300}}};
  Bytes palette;
  for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {UInt8(i), 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    int height = 0;
    for (const int rows : c.bandRows) height += rows;
    const Bytes rows = PaletteRows(c.width, height);
    imageio::IndexedPngStream stream(c.width, height, 144);
    const size_t stride = size_t(c.width) + 1;
    size_t at = 0;
    for (const int bandRows : c.bandRows) {
      const size_t size = size_t(bandRows) * stride;
      ASSERT_TRUE(stream.Add(Bytes(rows.begin() + ptrdiff_t(at), rows.begin() + ptrdiff_t(at + size))));
      at += size;
    }
    Bytes png;
    ASSERT_TRUE(stream.Finish(palette, {}, png));
    const PngFile read = ReadPng(png);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.width, c.width);
    ASSERT_EQ(read.height, height);
    ASSERT_EQ(read.pixels.size(), size_t(c.width) * size_t(height) * size_t(read.channels));
    size_t wrong = 0;
    for (int v = 0; v < height; ++v)
      for (int h = 0; h < c.width; ++h)
        wrong += read.pixels[(size_t(v) * size_t(c.width) + size_t(h)) * size_t(read.channels)] !=
                 rows[size_t(v) * stride + 1 + size_t(h)];
    EXPECT_EQ(wrong, 0u);
  }
}

TEST(PngAlphaTest, LightPixelsBecomeTransparentDarkAndClearOnesStayOpaque) {
  const struct {
    UInt8 r, g, b, alpha;
  } kCases[] = {
      {250, 250, 250, 10}, {128, 128, 128, 255}, {129, 129, 129, 252}, {255, 0, 0, 255},
      {255, 255, 255, 0},  {0, 0, 0, 255},       {240, 235, 245, 34},  {200, 100, 100, 255},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(PngAlpha(c.r, c.g, c.b, 200), c.alpha) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// A picture of five swatches: (250, 250, 250), (128, 128, 128), red,
// black, and the white background.
Picture Swatches() {
  return RecordPicture(50, 10, [] {
    const RGBColor colours[] = {{250 * 257, 250 * 257, 250 * 257}, {128 * 257, 128 * 257, 128 * 257}, {0xFFFF, 0, 0},
                                {0, 0, 0}};
    for (SInt16 i = 0; i < 4; ++i) {
      const Rect r{0, SInt16(10 * i), 10, SInt16(10 * i + 10)};
      RGBForeColor(&colours[i]);
      PaintRect(&r);
    }
  });
}

// A picture of at most 256 colours is a palette image whose colours carry
// their opacities.
TEST_F(RasterExportTest, ThePngGetsAnAlphaChannelAndTheResolution) {
  Picture picture = Swatches();
  Options().imageResolution = 144;
  Block web = WebData("x");
  const PngFile png = ReadPng(BytesOf(Block(ExportPNG(Document(), picture.get(), web.get())).get()));
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_TRUE(png.has_trns);
  ASSERT_EQ(png.channels, 4);
  EXPECT_TRUE(png.has_phys) << "the resolution the picture was drawn at: 72 dots per inch";
  EXPECT_EQ(png.phys_x, 2835u);
  EXPECT_EQ(png.phys_y, 2835u);
  EXPECT_EQ(png.phys_unit, PNG_RESOLUTION_METER);
  const auto alpha = [&](int h) { return int(png.pixels[size_t(h) * 4 + 3]); };
  EXPECT_EQ(alpha(5), 10);
  EXPECT_EQ(alpha(15), 255);
  EXPECT_EQ(alpha(25), 255);
  EXPECT_EQ(alpha(35), 255);
  EXPECT_EQ(alpha(45), 0);
  EXPECT_EQ((Bytes(png.pixels.begin() + 20 * 4, png.pixels.begin() + 20 * 4 + 3)), (Bytes{255, 0, 0}));

  Options().imageResolution = 0;
  const PngFile plain = ReadPng(BytesOf(Block(ExportPNG(Document(), picture.get(), web.get())).get()));
  EXPECT_FALSE(plain.has_phys);
  WriteOutput("swatches-alpha.png", BytesOf(Block(ExportPNG(Document(), picture.get(), web.get())).get()));
}

TEST_F(RasterExportTest, AWhiteBackgroundPngIsThePlainImageWithOnlyTheTextAdded) {
  Options().whiteBackground = 1;
  Options().imageResolution = 144;
  Picture picture = Swatches();
  const std::string text = "KVF.0123456789.kvf";
  Block web = BlockOf(text);
  const Bytes png = BytesOf(Block(ExportPNG(Document(), picture.get(), web.get())).get());
  const PngFile read = ReadPng(png);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_TRUE(read.has_phys);
  EXPECT_FALSE(read.has_trns);
  EXPECT_EQ(read.chunks, (std::vector<std::string>{"IHDR", "pHYs", "PLTE", "IDAT", "tEXt", "IEND"}));
  EXPECT_EQ(read.pixels, PictureRgb(picture.get()));
  // Without the chunk, the file is the image as the encoder writes it.
  const Bytes plain = BytesOf(Block(ExportPNG(Document(), picture.get(), nullptr)).get());
  const size_t chunk = 12 + 10 + text.size();
  Bytes withoutText(png.begin(), png.end() - long(12 + chunk));
  withoutText.insert(withoutText.end(), png.end() - 12, png.end());
  EXPECT_EQ(withoutText, plain);
}

// A file's PNG is made from the drawn pixels of the bitmap picture, with no
// picture recorded and played back: byte for byte the PNG of that picture,
// with and without alpha, resolution and minimum box, at 600 % (the wide
// matrix: a picture's bitmap row holds 4,095 pixels), for strokes past the
// layout's frame (the slash), colours and nudges.
TEST_F(RasterExportTest, ThePngOfTheDrawnPixelsIsThePngOfTheirBitmapPicture) {
  const struct {
    const char* file;
    SInt16 copyRate;
    UInt8 whiteBackground, imageResolution, minimumBox;
  } kCases[] = {
      {"equation-quadratic-formula.kvf", 100, 0, 144, 1},  {"equation-quadratic-formula.kvf", 100, 1, 144, 1},
      {"equation-colors-and-nudges.kvf", 200, 0, 0, 0},    {"equation-colors-and-nudges.kvf", 200, 1, 144, 0},
      {"stretchy-21-forward-slash.kvf", 400, 0, 144, 1},   {"attribute-nudges.kvf", 100, 1, 0, 0},
      {"stress-matrix-32x32.kvf", 300, 0, 144, 1},
  };
  Options().useBitmapPICT = 1;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file + (" at " + std::to_string(c.copyRate)) + (c.whiteBackground ? ", white" : ", alpha"));
    Options().whiteBackground = c.whiteBackground;
    Options().imageResolution = c.imageResolution;
    Options().useMinimumBoundingBox = c.minimumBox;
    CEqPref::sCopyRateStatus = c.copyRate;
    ASSERT_TRUE(Open(c.file));
    Block web = WebData(Kvf());
    Picture picture = PictureOfEquation();
    ASSERT_NE(picture, nullptr);
    const Bytes played = BytesOf(Block(ExportPNG(Document(), picture.get(), web.get())).get());
    CEqPortDraw drawer(edit.get());
    const eqview::PicturePixels pixels = drawer.eq_can_make_picture_pixels(msg::kNoPicture);
    ASSERT_NE(pixels.world, nullptr);
    EXPECT_EQ(BytesOf(Block(ExportPNG(pixels.world.get(), pixels.frame, pixels.dpi, web.get())).get()), played);
    const Rect& world = (*GetGWorldPixMap(pixels.world.get()))->bounds;
    const Rect pastTheWorld{world.top, world.left, world.bottom, SInt16(world.right + 1)};
    EXPECT_EQ(ExportPNG(pixels.world.get(), pastTheWorld, pixels.dpi, web.get()), nullptr);
  }
}

// ---- Palette PNG: the pixels of truecolour ----

// What a decoded PNG shows: its size and resolution (where a word processor
// places it, and how large), and each pixel's colour and opacity.
struct Shown {
  int width = 0, height = 0;
  bool phys = false;
  UInt32 phys_x = 0, phys_y = 0;
  Bytes rgba;
  bool operator==(const Shown&) const = default;
};

Shown ShownBy(const PngFile& png) {
  Shown shown{png.width, png.height, png.has_phys, png.phys_x, png.phys_y, {}};
  if (!png.ok || png.channels < 3) return shown;
  for (size_t at = 0; at + size_t(png.channels) <= png.pixels.size(); at += size_t(png.channels)) {
    shown.rgba.insert(shown.rgba.end(), png.pixels.begin() + long(at), png.pixels.begin() + long(at) + 3);
    shown.rgba.push_back(png.channels == 4 ? png.pixels[at + 3] : 255);
  }
  return shown;
}

constexpr int kPaletteShards = 8;

class PalettePngTest : public RasterExportTest, public testing::WithParamInterface<int> {};

// Every fixture's PNG as a save makes it (the bitmap picture drawn a band at
// a time into palette rows, with alpha and on white, and in bands of 16 rows
// so that every picture has bands; for every tenth the picture played too)
// shows what the truecolour PNG of the same picture's pixels drawn whole
// showed, the file every save wrote before: the same size, resolution and
// pixels, decoded by libpng.
TEST_P(PalettePngTest, EveryFixturesPngShowsTheTruecolourPixels) {
  Options().imageResolution = 144;
  const std::vector<eqtest::EquationFixture> fixtures = eqtest::ReadEquationIndex();
  int palettes = 0, files = 0;
  for (size_t i = size_t(GetParam()); i < fixtures.size(); i += kPaletteShards) {
    SCOPED_TRACE(fixtures[i].file);
    ASSERT_TRUE(Open(fixtures[i].file));
    for (const UInt8 white : {0, 1}) {
      SCOPED_TRACE(white ? "on white" : "with alpha");
      Options().whiteBackground = white;
      Options().useBitmapPICT = 1;
      CEqPortDraw drawer(edit.get());
      const Bytes saved = BytesOf(Block(ExportBitmapPNG(drawer, nullptr, msg::kNoPicture)).get());
      const eqview::PicturePixels pixels = drawer.eq_can_make_picture_pixels(msg::kNoPicture);
      ASSERT_NE(pixels.world, nullptr);
      const Shown truecolour = ShownBy(
          ReadPng(BytesOf(Block(ExportTruecolourPNG(pixels.world.get(), pixels.frame, pixels.dpi, nullptr)).get())));
      const PngFile png = ReadPng(saved);
      ASSERT_TRUE(png.ok);
      EXPECT_TRUE(ShownBy(png) == truecolour);
      if (!white)
        EXPECT_TRUE(ShownBy(ReadPng(BytesOf(Block(ExportBitmapPNG(drawer, nullptr, msg::kNoPicture, 16)).get()))) ==
                    truecolour)
            << "in bands of 16 rows";
      palettes += png.colour_type == PNG_COLOR_TYPE_PALETTE;
      ++files;
      if (i % 10 != 0) continue;
      Options().useBitmapPICT = 0;
      Picture picture = PictureOfEquation();
      ASSERT_NE(picture, nullptr);
      GWorldPtr played = pictToGWorld(picture.get());
      const Bytes playedTruecolour = BytesOf(
          Block(ExportTruecolourPNG(played, (**GetGWorldPixMap(played)).bounds,
                                    int(std::lround(QDGetPictureResolution(picture.get()) / 65536.0)), nullptr))
              .get());
      DisposeGWorld(played);
      EXPECT_TRUE(ShownBy(ReadPng(BytesOf(Block(ExportPNG(Document(), picture.get(), nullptr)).get()))) ==
                  ShownBy(ReadPng(playedTruecolour)))
          << "the picture played";
    }
  }
  // An equation's picture has at most 256 colours but for colours drawn
  // smooth over each other.
  EXPECT_GT(palettes, files * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Shards, PalettePngTest, testing::Range(0, kPaletteShards),
                         [](const auto& info) { return std::to_string(info.param); });

// Where the picture is refused, so are its pixels, with the same alerts.
TEST_F(RasterExportTest, PixelsWiderThanAPictureHoldsAreRefusedLikeThePicture) {
  Options().useBitmapPICT = 1;
  Options().imageResolution = 144;
  CEqPref::sCopyRateStatus = 300;
  ASSERT_TRUE(Open("stress-row-2000.kvf"));
  CEqPortDraw drawer(edit.get());
  const auto alerts = [] {
    std::vector<std::string> said;
    for (const ShownAlert& a : AlertsShown()) said.push_back(std::to_string(a.alertID) + ": " + a.params[0]);
    return said;
  };
  ResetAlerts();
  EXPECT_EQ(drawer.eq_can_make_picture(msg::kNoPicture, 0), nullptr);
  const std::vector<std::string> pictureAlerts = alerts();
  ResetAlerts();
  EXPECT_EQ(drawer.eq_can_make_picture_pixels(msg::kNoPicture).world, nullptr);
  EXPECT_EQ(alerts(), pictureAlerts);
  EXPECT_EQ(pictureAlerts.size(), 2u) << "too large, and no picture";
}

// PNG, JPEG and TIFF record the pixels the picture has for an inch of the
// equation, so that a word processor or viewer that honours it places the
// equation at its own size in points, whatever the copy rate, resolution
// and form of the picture made its pixels (a bitmap above 300 % is drawn at
// a lower resolution); with "Image resolution info" 0 none records any.
TEST_F(RasterExportTest, TheFilesRecordTheResolutionOfTheirPicture) {
  ASSERT_TRUE(Open("equation-basel-problem.kvf"));
  Options().imageResolution = 144;
  CEqPref::sCopyRateStatus = 100;
  const double pointsAt100 = FrameOf(PictureOfEquation().get()).right / 2.0;
  for (const bool bitmap : {false, true})
    for (const int rate : {100, 200, 400, 600}) {
      SCOPED_TRACE((bitmap ? "bitmap at " : "drawn at ") + std::to_string(rate));
      Options().useBitmapPICT = bitmap ? 1 : 0;
      CEqPref::sCopyRateStatus = SInt16(rate);
      const int dpi = eqview::picture_scale(144, UInt16(rate), bitmap, false).dpi;
      Picture picture = PictureOfEquation();
      const PngFile png = ReadPng(BytesOf(Block(ExportPNG(Document(), picture.get(), nullptr)).get()));
      const JpegFile jpeg = ReadJpeg(BytesOf(Block(ExportJpeg(Document(), picture.get(), nullptr)).get()));
      const TiffFile tiff = ReadTiff(BytesOf(Block(ExportTIFF(Document(), picture.get())).get()));
      EXPECT_EQ(png.phys_x, UInt32(std::lround(dpi / 0.0254)));
      EXPECT_EQ(png.phys_y, png.phys_x);
      EXPECT_EQ(jpeg.dots_per_inch, dpi);
      EXPECT_EQ(tiff.dots_per_inch, dpi);
      // Shown at its resolution, the picture is the equation at its size
      // (each rate's layout and margins round to its own whole pixels).
      EXPECT_NEAR(png.width * 72.0 / dpi, pointsAt100, 2.0);
    }
  Options().imageResolution = 0;
  Picture picture = PictureOfEquation();
  EXPECT_FALSE(ReadPng(BytesOf(Block(ExportPNG(Document(), picture.get(), nullptr)).get())).has_phys);
  EXPECT_EQ(ReadJpeg(BytesOf(Block(ExportJpeg(Document(), picture.get(), nullptr)).get())).dots_per_inch, 0);
  EXPECT_EQ(ReadTiff(BytesOf(Block(ExportTIFF(Document(), picture.get())).get())).dots_per_inch, 0);
}

// The stress fixtures at 600 % as the program's default bitmap pictures,
// thousands of pixels wide: every raster type full size and inked (a row of
// a picture's bitmap holds 4,095 pixels; wider ones go in strips). One
// fixture a test, so that they run side by side.
class StressAt600 : public RasterExportTest, public testing::WithParamInterface<const char*> {};

TEST_P(StressAt600, ComesOutWholeInEveryType) {
  Options().useBitmapPICT = 1;
  Options().imageResolution = 144;
  CEqPref::sCopyRateStatus = 300;  // at 144 dots per inch: 600 %
  {
    const char* file = GetParam();
    ASSERT_TRUE(Open(file));
    Picture picture = PictureOfEquation();
    ASSERT_NE(picture, nullptr);
    const Rect frame = FrameOf(picture.get());
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const PngFile png = ReadPng(BytesOf(Block(ExportPNG(Document(), picture.get(), nullptr)).get()));
    const JpegFile jpeg = ReadJpeg(BytesOf(Block(ExportJpeg(Document(), picture.get(), nullptr)).get()));
    const TiffFile tiff = ReadTiff(BytesOf(Block(ExportTIFF(Document(), picture.get())).get()));
    const GifFile gif = ReadGif(BytesOf(Block(ExportGif(Document(), picture.get(), nullptr)).get()));
    for (const auto& [type, w, h] : {std::tuple{"PNG", png.width, png.height}, std::tuple{"JPEG", jpeg.width, jpeg.height},
                                     std::tuple{"TIFF", tiff.width, tiff.height}, std::tuple{"GIF", gif.width, gif.height}}) {
      EXPECT_EQ(w, width) << type;
      EXPECT_EQ(h, height) << type;
    }
    // Inked, and to the frame's right part: no strip of the bitmap was left out.
    const Ink ink = InkOf(RgbOf(png), width, height);
    EXPECT_GT(ink.count(), size_t(width));
    EXPECT_GT(ink.rightmost(), width * 9 / 10);
    EXPECT_EQ(InkOf(tiff.rgb, width, height).count(), ink.count()) << "TIFF";
    EXPECT_NEAR(double(InkOf(jpeg.rgb, width, height).count()), double(ink.count()), 0.02 * double(ink.count()))
        << "JPEG";
    EXPECT_TRUE(gif.ok) << gif.error;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, StressAt600,
                         testing::Values("stress-matrix-32x32.kvf", "stress-fractions-30-deep.kvf",
                                         "stress-scripts-30-deep.kvf"),
                         [](const auto& info) { return std::to_string(info.index); });

// The row of 2,000 characters is wider at 600 % than a picture holds
// (32,767 pixels a side): refused, with its size, never cut short.
TEST_F(RasterExportTest, APictureWiderThanAPictureHoldsIsRefused) {
  Options().useBitmapPICT = 1;
  Options().imageResolution = 144;
  CEqPref::sCopyRateStatus = 300;
  ASSERT_TRUE(Open("stress-row-2000.kvf"));
  ResetAlerts();
  EXPECT_EQ(PictureOfEquation(), nullptr);
  ASSERT_FALSE(AlertsShown().empty());
  EXPECT_EQ(AlertsShown()[0].params[0].rfind("The picture would be ", 0), 0u) << AlertsShown()[0].params[0];
}

TEST_F(RasterExportTest, TheTextChunkHoldsTheTextUpToItsFirstNul) {
  Picture picture = Swatches();
  const struct {
    std::string block;
    std::string carried;
  } kCases[] = {
      {"KVF.abc.kvf", "KVF.abc.kvf"},                      // no NUL: every byte
      {std::string("KVF.abc.kvf\0", 12), "KVF.abc.kvf"},  // a closing NUL is not carried
      {std::string("KVF.a\0bc", 8), "KVF.a"},
      {std::string("\0", 1), ""},  // nothing to carry: no chunk
      {"", ""},
  };
  for (const auto& c : kCases) {
    Block web = BlockOf(c.block);
    const Bytes png = BytesOf(Block(ExportPNG(Document(), picture.get(), web.get())).get());
    const PngFile read = ReadPng(png);
    ASSERT_TRUE(read.ok);
    if (c.carried.empty()) {
      EXPECT_EQ(std::count(read.chunks.begin(), read.chunks.end(), "tEXt"), 0);
      continue;
    }
    // length 10 + t, "tEXt", keyword, 0, T, CRC, then IEND.
    const size_t t = c.carried.size(), at = png.size() - 12 - (12 + 10 + t);
    std::string expected = std::string("\0\0\0", 3) + char(10 + t) + "tEXtDezodavov" + '\0' + c.carried;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(expected.data() + 4), uInt(expected.size() - 4));
    for (int shift : {24, 16, 8, 0}) expected += char(UInt8(crc >> shift));
    EXPECT_EQ(Text(Bytes(png.begin() + long(at), png.end() - 12)), expected);
    EXPECT_EQ(PngText(read), c.carried);
  }
  Block none(ExportPNG(Document(), picture.get(), nullptr));
  const PngFile withoutText = ReadPng(BytesOf(none.get()));
  EXPECT_EQ(std::count(withoutText.chunks.begin(), withoutText.chunks.end(), "tEXt"), 0);
}

// ---- JPEG ----

TEST_F(RasterExportTest, TheJpegCommentFollowsSoiAndApp0) {
  Picture picture = Swatches();
  const std::string text = "KVF." + std::string(200, 'a') + ".kvf";
  Block web = BlockOf(text + '\0');
  bool leftOut = true;
  const Bytes jpeg = BytesOf(Block(ExportJpeg(Document(), picture.get(), web.get(), &leftOut)).get());
  EXPECT_FALSE(leftOut);
  ASSERT_GT(jpeg.size(), 20u);
  EXPECT_EQ((Bytes(jpeg.begin(), jpeg.begin() + 4)), (Bytes{0xFF, 0xD8, 0xFF, 0xE0}));
  const size_t com = 4 + (size_t(jpeg[4]) << 8 | jpeg[5]);
  const size_t length = text.size() + 12;
  const std::string expected =
      std::string("\xFF\xFE") + char(length >> 8) + char(length & 0xFF) + "Dezodavov" + text + '\0';
  EXPECT_EQ(Text(Bytes(jpeg.begin() + long(com), jpeg.begin() + long(com + expected.size()))), expected);
  const JpegFile read = ReadJpeg(jpeg);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(JpegText(read), text);
  EXPECT_TRUE(read.full_chroma);
  EXPECT_TRUE(read.quality_100);
  EXPECT_EQ(read.width, 50);
}

TEST_F(RasterExportTest, AJpegCommentOnlyForTextsThatFitOneSegment) {
  Picture picture = Swatches();
  const struct {
    size_t length;
    bool comment, leftOut;
  } kCases[] = {
      {99, false, false},     // too short to be an equation's text
      {100, true, false},
      {65523, true, false},   // the longest one segment holds
      {65524, false, true},   // too long: left out, and the caller told
      {200000, false, true},
  };
  for (const auto& c : kCases) {
    Block web = BlockOf(std::string(c.length, 'a'));
    bool leftOut = !c.leftOut;
    const Bytes jpeg = BytesOf(Block(ExportJpeg(Document(), picture.get(), web.get(), &leftOut)).get());
    const JpegFile read = ReadJpeg(jpeg);
    ASSERT_TRUE(read.ok) << c.length;
    EXPECT_EQ(read.comments.size(), c.comment ? 1u : 0u) << c.length;
    EXPECT_EQ(leftOut, c.leftOut) << c.length;
    if (c.length == 65524 && !dztest::InstalledProgram("djpeg").empty()) {
      std::string out;
      EXPECT_EQ(dztest::RunProgramWithOutput({"djpeg", "-outfile", "/dev/null", WriteOutput("long-text.jpg", jpeg)}, &out),
                0);
      EXPECT_EQ(out, "");
    }
  }
}

// ---- TIFF and PICT ----

TEST_F(RasterExportTest, TheTiffIsLosslessRgbInLzw) {
  Picture picture = Swatches();
  const TiffFile tiff = ReadTiff(BytesOf(Block(ExportTIFF(Document(), picture.get())).get()));
  ASSERT_TRUE(tiff.ok);
  EXPECT_EQ(tiff.compression, COMPRESSION_LZW);
  EXPECT_EQ(tiff.bits, 8);
  EXPECT_EQ(tiff.samples, 3);
  EXPECT_EQ(tiff.rgb, PictureRgb(picture.get()));
}

TEST_F(RasterExportTest, ThePictIsThePictureByteForByte) {
  ShowSum();
  Picture picture = PictureOfEquation();
  ASSERT_NE(picture, nullptr);
  bool leftOut = true;
  Block copy(ExportPict(Document(), picture.get(), &leftOut));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), reinterpret_cast<Handle>(picture.get()));
  EXPECT_EQ(BytesOf(copy.get()), BytesOf(reinterpret_cast<Handle>(picture.get())));
  EXPECT_FALSE(leftOut);

  // A picture without the equation's comment: the caller is told.
  Picture bare = Swatches();
  Block bareCopy(ExportPict(Document(), bare.get(), &leftOut));
  EXPECT_NE(bareCopy, nullptr);
  EXPECT_TRUE(leftOut);

  EXPECT_EQ(ExportPict(nullptr, picture.get()), nullptr);
  EXPECT_EQ(ExportPict(Document(), nullptr), nullptr);
  Block tooShort = BlockOf("12345");
  EXPECT_EQ(ExportPict(Document(), reinterpret_cast<PicHandle>(tooShort.get())), nullptr);
}

TEST_F(RasterExportTest, WithoutMemoryForTheWorldTheGifRaisesTheOthersGiveNothing) {
  Picture picture = Swatches();
  Block web = WebData("x");
  const long live = MemLiveBlockCount();
  MemTestFailAllocation(1);  // the world's pixels
  EXPECT_THROW(ExportGif(Document(), picture.get(), web.get()), MemoryFullError);
  MemTestFailAllocation(1);
  EXPECT_EQ(ExportPNG(Document(), picture.get(), web.get()), nullptr);
  MemTestFailAllocation(1);
  EXPECT_EQ(ExportTIFF(Document(), picture.get()), nullptr);
  MemTestFailAllocation(0);
  EXPECT_EQ(MemLiveBlockCount(), live);
}

TEST_F(RasterExportTest, TheEditorsClipboardImagesCarryTheTextTheyAreGiven) {
  eq_use_export_images();
  ShowSum();
  Picture picture = PictureOfEquation();
  ASSERT_NE(picture, nullptr);
  const std::string kvf = Kvf();
  Block web = WebData(kvf);
  const HString packed(std::string(CarriedText(web.get())).c_str());
  Block png(eq_editor_services().make_png(picture.get(), packed));
  Block jpeg(eq_editor_services().make_jpeg(picture.get(), packed));
  eq_editor_services().make_png = nullptr;
  eq_editor_services().make_jpeg = nullptr;
  EXPECT_EQ(Unpacked(PngText(ReadPng(BytesOf(png.get())))), kvf);
  EXPECT_EQ(Unpacked(JpegText(ReadJpeg(BytesOf(jpeg.get())))), kvf);
}

TEST_F(RasterExportTest, NoPictureNoFile) {
  Block web = WebData("x");
  Block tooShort = BlockOf("12345");
  for (PicHandle picture : {static_cast<PicHandle>(nullptr), reinterpret_cast<PicHandle>(tooShort.get())}) {
    EXPECT_EQ(ExportPNG(Document(), picture, web.get()), nullptr);
    EXPECT_EQ(ExportJpeg(Document(), picture, web.get()), nullptr);
    EXPECT_EQ(ExportTIFF(Document(), picture), nullptr);
    EXPECT_EQ(ExportGif(Document(), picture, web.get()), nullptr);
  }
  EXPECT_TRUE(hasQuickTimeEngine());
}

}  // namespace
}  // namespace extest
