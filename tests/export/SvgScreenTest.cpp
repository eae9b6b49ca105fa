// Every equation fixture and drawing fixture exported as SVG, with its
// glyphs embedded and in the factory text form, checked by xmllint and
// drawn by rsvg-convert with the program's fonts hidden (as a viewer that
// has none of them), against the screen's drawing of the same equation at
// 400 %: the ink of each lies within a pixel of the other's. Sheets of
// screen | rsvg | difference go to the build folder for a person to look
// at. Split into shards that run side by side. Headless Chromium draws some
// equation fixtures, with and without the program's fonts, and every
// stretchy symbol, frame and the derivation too, each as an image and twice
// inline in one page (the inline documents of a page share one id space).
#include <fstream>
#include <iterator>

#include "ExportTestSupport.h"
#include "export/eps/EpsWriter.h"
#include "export/svg/SvgMarkWriter.h"
#include "export/svg/SvgWriter.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/framework/core/UDrawingState.h"
#include "model/kvf/KvfState.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"

using namespace extest;

namespace svgscreen {

constexpr int kShards = 8;
constexpr int kRate = 400;
constexpr double kAllowedStrays = 0.005;

// The two forms of the document: every glyph as its outline, and the
// factory form, text but for the glyphs a viewer's text would draw
// otherwise.
struct Form {
  const char* name;
  bool embed_glyphs;
};
constexpr Form kOutlines{"outlines", true}, kText{"text", false};

// An outside program run with the fonts of FontsConfig.
std::vector<std::string> WithFonts(bool programFonts, std::vector<std::string> args) {
  args.insert(args.begin(), {"env", "FONTCONFIG_FILE=" + FontsConfig(programFonts)});
  return args;
}

// The EPS tests' set-up (the fixtures' KVF environment, the export services
// reset) serves the SVG writer as it is.
class SvgScreenTest : public EpsTest, public testing::WithParamInterface<std::tuple<Form, int>> {
 protected:
  // Against rsvg's drawing; the SVG written is added to m_written.
  std::string Compare(const ScreenFixture& fixture, const Form& form);
  // The fixture's screen picture and its SVG at the same rate, with the
  // pixel offset of the SVG's view box on that picture; false when the
  // fixture is not laid out or not exported.
  struct Pair {
    ScreenShot screen;
    std::string svg;
    double left = 0, top = 0;
    int rate = kRate;
  };
  bool Make(const ScreenFixture& fixture, const Form& form, Pair& pair);
  // The fixtures drawn by Chromium in pages of rows, one row a fixture.
  void CompareInChromium(const std::vector<ScreenFixture>& fixtures, const Form& form, bool programFonts);
  void ComparePage(const std::string& chromium, const std::string& name, bool programFonts,
                   const std::vector<std::pair<std::string, Pair>>& pairs);
  int m_pages = 0;
  // For xmllint, which takes a shard's files in one run.
  std::vector<std::string> m_written;
};

// Ink pixels of either picture without ink of the other within a pixel,
// beyond the share allowed; empty when they match.
std::string Mismatch(const std::string& what, const Ink& screen, const Ink& svg) {
  std::string wrong;
  for (const auto& [name, a, b] : {std::tuple{"screen ink without SVG ink", &screen, &svg},
                                   std::tuple{"SVG ink without screen ink", &svg, &screen}}) {
    const size_t strays = Strays(*a, *b, true).size(), ink = a->count();
    if (double(strays) > kAllowedStrays * double(ink))
      wrong += what + ": " + std::to_string(strays) + " of " + std::to_string(ink) + " " + name + "; ";
  }
  return wrong;
}

// The origin of the SVG's view box, in points.
std::pair<double, double> ViewOrigin(const std::string& svg) {
  const size_t at = svg.find("viewBox=\"");
  if (at == std::string::npos) return {0, 0};
  double x = 0, y = 0;
  std::sscanf(svg.c_str() + at + 9, "%lf %lf", &x, &y);
  return {x, y};
}

bool SvgScreenTest::Make(const ScreenFixture& fixture, const Form& form, Pair& pair) {
  if (!Open(fixture.file, fixture.folder)) return false;
  pair.rate = FittingRate(Doc(), kRate);
  SInt32 ox = 0, oy = 0;
  pair.screen = Screen(pair.rate, ox, oy);
  eps_services().rate = SInt16(pair.rate);
  SvgOptions options;
  options.embed_glyphs = form.embed_glyphs;
  Handle block = epsf_save_svg(&Doc(), options);
  if (block == nullptr) return false;
  pair.svg.assign(*block, size_t(GetHandleSize(block)));
  DisposeHandle(block);
  const double u = pair.rate / 100.0;
  const auto [vx, vy] = ViewOrigin(pair.svg);
  pair.left = vx * u - ox;
  pair.top = vy * u - oy;
  return true;
}

std::string SvgScreenTest::Compare(const ScreenFixture& fixture, const Form& form) {
  const std::string file = fixture.outputs + fixture.file;
  Pair pair;
  if (!Make(fixture, form, pair))
    return Open(fixture.file, fixture.folder) ? file + ": no SVG" : file + ": cannot be laid out";
  if (pair.screen.rgb.empty()) return file + ": no screen picture";
  const ScreenShot& screen = pair.screen;
  const std::string stem = "exports/svg/" + std::string(form.name) + "-" + std::to_string(pair.rate) + "/" + file;
  const std::string svgPath = WriteOutput(stem.substr(8) + ".svg", Bytes(pair.svg.begin(), pair.svg.end()));
  m_written.push_back(svgPath);

  // The screen picture's page, the SVG placed on it where its view box lies.
  const std::string pngPath = dztest::TestOutputPath(stem + ".rsvg.png");
  std::string err;
  const int status = dztest::RunProgram(
      WithFonts(false, {"rsvg-convert", "--dpi-x", "72", "--dpi-y", "72", "-z", std::to_string(pair.rate / 100.0), "-b",
                        "white", "--page-width", std::to_string(screen.width) + "px", "--page-height",
                        std::to_string(screen.height) + "px",
                        // Negative offsets only as one word.
                        "--left=" + std::to_string(pair.left) + "px", "--top=" + std::to_string(pair.top) + "px", "-o",
                        pngPath, svgPath}),
      &err);
  if (status != 0) return file + ": rsvg-convert says " + err;
  std::ifstream in(pngPath, std::ios::binary);
  const PngFile png = ReadPng(Bytes(std::istreambuf_iterator<char>(in), {}));
  if (!png.ok || png.width != screen.width || png.height != screen.height || png.channels < 3)
    return file + ": rsvg-convert gave no picture of the screen's size";
  const Ink onScreen = InkOf(screen.rgb, screen.width, screen.height), inSvg = InkOf(RgbOf(png), png.width, png.height);
  WriteSheet(dztest::TestOutputPath(stem + ".sheet.png"), onScreen, inSvg, pair.rate);
  return Mismatch(file, onScreen, inSvg);
}

TEST_P(SvgScreenTest, RsvgInksWhatTheScreenInks) {
  for (const char* tool : {"xmllint", "rsvg-convert"})
    if (dztest::InstalledProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  const auto& [form, shard] = GetParam();
  const std::vector<ScreenFixture> fixtures = AllScreenFixtures();
  for (size_t i = size_t(shard); i < fixtures.size(); i += kShards) {
    const std::string wrong = Compare(fixtures[i], form);
    if (!wrong.empty()) ADD_FAILURE() << wrong;
  }
  std::vector<std::string> lint = {"xmllint", "--noout"};
  lint.insert(lint.end(), m_written.begin(), m_written.end());
  std::string said;
  EXPECT_EQ(dztest::RunProgram(lint, &said), 0) << "xmllint says " << said;
}

INSTANTIATE_TEST_SUITE_P(Shards, SvgScreenTest, testing::Combine(testing::Values(kOutlines, kText), testing::Range(0, kShards)),
                         [](const testing::TestParamInfo<std::tuple<Form, int>>& info) {
                           return std::string(std::get<0>(info.param).name) + std::to_string(std::get<1>(info.param));
                         });

// A page a batch of rows: each fixture's SVG as an image, then inline twice,
// each in a cell of the screen picture's size with its view box where the
// screen has it. Pages stay within what Chromium shoots in one picture.
void SvgScreenTest::CompareInChromium(const std::vector<ScreenFixture>& fixtures, const Form& form, bool programFonts) {
  constexpr int kPageHeight = 12000;
  const std::string chromium = dztest::InstalledProgram("chromium");
  const std::string name = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + form.name +
                           (programFonts ? "-with-fonts" : "");
  std::vector<std::pair<std::string, Pair>> pairs;
  int height = 0;
  const auto flush = [&] {
    if (!pairs.empty()) ComparePage(chromium, name + "-page" + std::to_string(m_pages++), programFonts, pairs);
    pairs.clear();
    height = 0;
  };
  for (const ScreenFixture& fixture : fixtures) {
    Pair pair;
    if (!Make(fixture, form, pair) || pair.screen.rgb.empty()) {
      ADD_FAILURE() << fixture.file << ": no SVG or no screen picture";
      continue;
    }
    if (height + pair.screen.height > kPageHeight) flush();
    height += pair.screen.height;
    pairs.emplace_back(fixture.outputs + fixture.file, std::move(pair));
  }
  flush();
}

// The four numbers of an SVG's viewBox (zeros when it has none).
std::vector<double> ViewBox(const std::string& svg) {
  double b[4] = {};
  const size_t at = svg.find("viewBox=\"");
  if (at != std::string::npos) std::sscanf(svg.c_str() + at + 9, "%lf %lf %lf %lf", &b[0], &b[1], &b[2], &b[3]);
  return std::vector<double>(b, b + 4);
}

// One page of rows, shot by Chromium; each cell against its screen picture.
void SvgScreenTest::ComparePage(const std::string& chromium, const std::string& name, bool programFonts,
                                const std::vector<std::pair<std::string, Pair>>& pairs) {
  int width = 0, height = 0;
  for (const auto& [file, pair] : pairs) {
    width = std::max(width, 3 * pair.screen.width);
    height += pair.screen.height;
  }
  const std::string folder = dztest::TestOutputPath("exports/svg/chromium/" + name);
  std::string page = "<!DOCTYPE html><html><body style=\"margin:0;background:white\">";
  int y = 0;
  for (const auto& [file, pair] : pairs) {
    const std::string svgPath = WriteOutput("svg/chromium/" + name + "/" + file + ".svg", Bytes(pair.svg.begin(), pair.svg.end()));
    const std::vector<double> box = ViewBox(pair.svg);
    const double u = pair.rate / 100.0;
    const std::string size = "width:" + std::to_string(box[2] * u) + "px;height:" + std::to_string(box[3] * u) + "px";
    const std::string inline_svg = pair.svg.substr(pair.svg.find("<svg "));
    for (int copy = 0; copy < 3; ++copy) {
      page += "<div style=\"position:absolute;overflow:hidden;left:" + std::to_string(copy * pair.screen.width) +
              "px;top:" + std::to_string(y) + "px;width:" + std::to_string(pair.screen.width) +
              "px;height:" + std::to_string(pair.screen.height) + "px\"><div style=\"position:absolute;left:" +
              std::to_string(pair.left) + "px;top:" + std::to_string(pair.top) + "px;" + size + "\">";
      page += copy == 0 ? "<img style=\"display:block;" + size + "\" src=\"file://" + svgPath + "\">"
                        : "<svg style=\"display:block;" + size + "\" " + inline_svg.substr(5);
      page += "</div></div>";
    }
    y += pair.screen.height;
  }
  page += "</body></html>";
  const std::string html = WriteOutput("svg/chromium/" + name + "/page.html", Bytes(page.begin(), page.end()));
  const std::string shot = folder + "/page.png";
  std::string said;
  ASSERT_EQ(dztest::RunProgram(WithFonts(programFonts, {chromium, "--headless", "--no-sandbox", "--disable-gpu",
                                                        "--hide-scrollbars", "--force-device-scale-factor=1",
                                                        "--window-size=" + std::to_string(width) + "," +
                                                            std::to_string(height),
                                                        "--screenshot=" + shot, "file://" + html}),
                               &said),
            0)
      << said;
  std::ifstream in(shot, std::ios::binary);
  const PngFile png = ReadPng(Bytes(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(png.ok && png.width >= width && png.height >= height && png.channels >= 3);
  y = 0;
  for (const auto& [file, pair] : pairs) {
    const ScreenShot& screen = pair.screen;
    const Ink onScreen = InkOf(screen.rgb, screen.width, screen.height);
    for (int copy = 0; copy < 3; ++copy) {
      const Ink drawn = InkOf(RgbOf(png, copy * screen.width, y, screen.width, screen.height), screen.width, screen.height);
      const std::string what = name + ": " + file + (copy == 0 ? " as an image" : " inline, copy " + std::to_string(copy));
      WriteSheet(folder + "/" + file + "." + std::to_string(copy) + ".sheet.png", onScreen, drawn, pair.rate);
      EXPECT_EQ(Mismatch(what, onScreen, drawn), "");
    }
    y += screen.height;
  }
}

TEST_F(SvgScreenTest, ChromiumInksWhatTheScreenInks) {
  if (dztest::InstalledProgram("chromium").empty()) GTEST_SKIP() << "chromium is not installed";
  const std::vector<ScreenFixture> all = AllScreenFixtures();
  std::vector<ScreenFixture> some;
  for (size_t i = 0; i < all.size(); i += 40) some.push_back(all[i]);
  CompareInChromium(some, kOutlines, false);
  // The text form as a viewer without the program's fonts and one with them.
  CompareInChromium(some, kText, false);
  CompareInChromium(some, kText, true);
}

// Every stretchy symbol, every frame and the tall derivation, in pages of
// many documents inline side by side.
TEST_F(SvgScreenTest, ChromiumInksEveryStretchySymbolAndFrameAsTheScreen) {
  if (dztest::InstalledProgram("chromium").empty()) GTEST_SKIP() << "chromium is not installed";
  std::vector<ScreenFixture> drawings;
  for (const ScreenFixture& f : AllScreenFixtures())
    if (!f.outputs.empty() || f.file.rfind("stretchy-", 0) == 0) drawings.push_back(f);
  ASSERT_FALSE(drawings.empty());
  for (const Form& form : {kOutlines, kText}) CompareInChromium(drawings, form, false);
}

// Every code of every member of the program's own fonts, drawn by the
// screen's text layer in a grid and written as SVG glyphs from the same
// marks: rsvg's ink lies within a pixel of the screen's, font by font.
TEST(SvgGlyphs, EveryCodeOfEveryProgramFontIsTheScreensGlyph) {
  if (dztest::InstalledProgram("rsvg-convert").empty()) GTEST_SKIP() << "rsvg-convert is not installed";
  constexpr int kCell = 48, kSide = 16 * kCell, kSize = 32;
  std::vector<std::pair<FMFontFamily, FMFontStyle>> members;
  FMFontFamilyIterator families{};
  FMCreateFontFamilyIterator(&families);
  for (FMFontFamily family = 0; FMGetNextFontFamily(&families, &family) == noErr;) {
    FMFontFamilyInstanceIterator instances{};
    FMCreateFontFamilyInstanceIterator(family, &instances);
    FMFont font = 0;
    FMFontStyle style = 0;
    FMFontSize size = 0;
    while (FMGetNextFontFamilyInstance(&instances, &font, &style, &size) == noErr)
      if (FMIsOwnFont(font)) members.emplace_back(family, style);
    FMDisposeFontFamilyInstanceIterator(&instances);
  }
  FMDisposeFontFamilyIterator(&families);
  ASSERT_GE(members.size(), 18u);
  for (const auto& [family, style] : members) {
    Str255 name = {};
    GetFontName(SInt16(family), name);
    const std::string label = std::string(reinterpret_cast<const char*>(name + 1), name[0]) + "-" + std::to_string(style);
    SCOPED_TRACE(label);
    // The screen: each code at its pen position in its cell.
    const Rect bounds{0, 0, kSide, kSide};
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 0, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr saved;
    GDHandle device;
    GetGWorld(&saved, &device);
    SetGWorld(world, nullptr);
    SvgXml body(false, 1), defs(false, 2);
    SvgMarkWriter writer(body, defs, 1, 0, 0, true);
    {
      StColorPenState colours;
      StColorPenState::Normalize();
      EraseRect(&bounds);
      TextFont(SInt16(family));
      TextFace(Style(style));
      TextSize(kSize);
      for (int code = 1; code < 256; ++code) {
        const Point pen{SInt16(code / 16 * kCell + 36), SInt16(code % 16 * kCell + 8)};  // v, h
        const char byte = char(code);
        MoveTo(pen.h, pen.v);
        DrawText(&byte, 0, 1);
        Mark mark;
        mark.kind = QDDrawOp::kText;
        mark.mode = srcOr;
        std::fill(std::begin(mark.pattern.pat), std::end(mark.pattern.pat), UInt8(0xFF));
        mark.fore = {0, 0, 0};
        mark.text.assign(1, byte);
        mark.font = SInt16(family);
        mark.face = Style(style);
        mark.size = kSize;
        mark.from = pen;
        mark.advances = {0};
        writer.Write(mark);
      }
    }
    SetGWorld(saved, device);
    const Bytes screen = WorldRgb(world);
    DisposeGWorld(world);
    const std::string side = std::to_string(kSide);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                            side + "px\" height=\"" + side + "px\" viewBox=\"0 0 " + side + " " + side + "\"><defs>" +
                            defs.text() + "</defs>" + body.text() + "</svg>";
    const std::string path = WriteOutput("svg/glyphs/" + label + ".svg", Bytes(svg.begin(), svg.end()));
    std::string err;
    ASSERT_EQ(dztest::RunProgram({"rsvg-convert", "-b", "white", "-o", path + ".png", path}, &err), 0) << err;
    std::ifstream in(path + ".png", std::ios::binary);
    const PngFile png = ReadPng(Bytes(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(png.ok && png.width == kSide && png.height == kSide && png.channels >= 3);
    const Ink onScreen = InkOf(screen, kSide, kSide), inSvg = InkOf(RgbOf(png), kSide, kSide);
    WriteSheet(path + ".sheet.png", onScreen, inSvg, 100);
    EXPECT_GT(onScreen.count(), 0u);
    EXPECT_EQ(Mismatch(label, onScreen, inSvg), "");
  }
}

}  // namespace svgscreen
