// The program's fonts as EPS embeds them: each Type 1 program draws every
// code its OpenType font has a glyph for as the drawing layer draws it.
#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>

#include "ExportTestSupport.h"
#include "platform/fonts/QuickDrawText.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestOutput.h"

using namespace extest;

namespace epsfonts {

constexpr int kNoise = 3;
constexpr int kCell = 88, kSize = 64, kBaseline = 66, kSide = 16 * kCell;

std::filesystem::path TypeOneFolder() {
  return std::filesystem::path(DZ_SOURCE_DIR) / "resources" / "fonts" / "ps";
}

TEST(EpsFontsTest, EveryCodeOfEveryTypeOneFontIsTheDrawingLayersGlyph) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  std::vector<std::filesystem::path> programs;
  for (const auto& entry : std::filesystem::directory_iterator(TypeOneFolder()))
    if (entry.path().extension() == ".pfa") programs.push_back(entry.path());
  EXPECT_EQ(programs.size(), 20u);
  // Each font's screen, and its PostScript drawing for Ghostscript, which
  // draws them all in one run (a start costs more than a page).
  struct Drawn {
    std::string name, program, drawing;
    Bytes screen;
  };
  std::vector<Drawn> fonts;
  for (const std::filesystem::path& pfa : programs) {
    const std::string name = pfa.stem().string();
    Str255 pname = {UInt8(name.size())};
    std::memcpy(pname + 1, name.data(), name.size());
    const FMFontFamily family = FMGetFontFamilyFromName(pname);
    ASSERT_NE(family, kInvalidFontFamily) << name;
    FMFont font = kInvalidFont;
    FMFontStyle intrinsic = 0;
    ASSERT_EQ(FMGetFontFromFontFamilyInstance(family, 0, &font, &intrinsic), noErr) << name;

    // The drawing layer's glyphs, one a cell, and the same cells in PostScript.
    const Rect bounds{0, 0, kSide, kSide};
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 0, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr saved;
    GDHandle device;
    GetGWorld(&saved, &device);
    SetGWorld(world, nullptr);
    EraseRect(&bounds);
    TextFont(family);
    TextFace(0);
    TextSize(kSize);
    std::string ps = "/" + name + " findfont " + std::to_string(kSize) + " scalefont setfont\n";
    int codes = 0;
    for (int code = 1; code < 256; ++code) {
      if (FMGetFontForByte(font, UInt8(code)) != font || FMGetGlyphForByte(font, UInt8(code)) == 0) continue;
      ++codes;
      const int x = (code % 16) * kCell + 12, y = (code / 16) * kCell + kBaseline;
      MoveTo(SInt16(x), SInt16(y));
      DrawChar(char(code));
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", code);
      ps += std::to_string(x) + " " + std::to_string(kSide - y) + " moveto <" + hex + "> show\n";
    }
    SetGWorld(saved, device);
    const Bytes screen = WorldRgb(world);
    DisposeGWorld(world);
    WriteRgbPng(dztest::TestOutputPath("exports/eps/fonts/" + name + ".screen.png"), kSide, kSide, screen);
    EXPECT_GT(codes, 20) << name;

    const std::string drawing = dztest::TestOutputPath("exports/eps/fonts/" + name + ".ps");
    std::ofstream(drawing) << ps << "showpage\n";
    fonts.push_back({name, pfa.string(), drawing, screen});
  }
  // Each page goes to its drawing's ".png".
  const std::string pages = dztest::TestOutputPath("exports/eps/fonts/page-");
  const auto draw = [&](size_t first, size_t end) {
    std::vector<std::string> args = {"-sDEVICE=png16m", "-r72", "-g" + std::to_string(kSide) + "x" + std::to_string(kSide),
                                     "-dTextAlphaBits=4", "-o", end - first == 1 ? fonts[first].drawing + ".png"
                                                                                  : pages + "%03d.png"};
    std::vector<std::string> pngs;
    for (size_t i = first; i < end; ++i) {
      args.insert(args.end(), {"-f", fonts[i].program, "-f", fonts[i].drawing});
      pngs.push_back(fonts[i].drawing + ".png");
    }
    const GsRun gs = RunGs(args);
    if (gs.status != 0 || !gs.output.empty()) return "status " + std::to_string(gs.status) + ": " + gs.output;
    return end - first == 1 ? std::string() : MovePages(pages, pngs);
  };
  EXPECT_EQ(OneRunThenEach(fonts.size(), draw, [&](size_t i) { return fonts[i].name; }), "");
  for (const Drawn& font : fonts) {
    const std::string& name = font.name;
    const Bytes& screen = font.screen;
    std::ifstream in(font.drawing + ".png", std::ios::binary);
    const PngFile page = ReadPng(Bytes(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(page.ok && page.width == kSide && page.height == kSide) << name;
    const Ink drawn = InkOf(screen, kSide, kSide), printed = InkOf(page.pixels, kSide, kSide);
    EXPECT_GT(drawn.count(), 0u);
    // Per code: the two rasterisers may disagree on a thin serif's pixel or
    // three at the threshold; another glyph differs by hundreds.
    std::map<int, int> strays;
    for (const auto& list : {Strays(drawn, printed), Strays(printed, drawn)})
      for (const auto& [h, v] : list) ++strays[v / kCell * 16 + h / kCell];
    for (const auto& [code, count] : strays) EXPECT_LE(count, kNoise) << name << " code " << code;
  }
}

}  // namespace epsfonts
