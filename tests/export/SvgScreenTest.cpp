// Every equation fixture exported as SVG with its glyphs embedded, checked
// by xmllint and drawn by rsvg-convert, against the screen's drawing of the
// same equation at 400 %: the ink of each lies within a pixel of the
// other's. Sheets of screen | rsvg | difference go to the build folder for
// a person to look at. Split into shards that run side by side.
#include <fstream>
#include <iterator>

#include "ExportTestSupport.h"
#include "export/EpsWriter.h"
#include "export/SvgWriter.h"
#include "model/kvf/KvfState.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"

using namespace extest;

namespace {

constexpr int kShards = 8;
constexpr int kRate = 400;
constexpr double kAllowedStrays = 0.005;

class SvgScreenTest : public ExportTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    eps_services() = {};
    kvf_set_environment(&eqtest::FixtureKvfEnvironment());
  }
  void TearDown() override {
    kvf_set_environment(nullptr);
    eps_services() = {};
    ExportTest::TearDown();
  }
  std::string Compare(const std::string& file);
};

// The origin of the SVG's view box, in points.
std::pair<double, double> ViewOrigin(const std::string& svg) {
  const size_t at = svg.find("viewBox=\"");
  if (at == std::string::npos) return {0, 0};
  double x = 0, y = 0;
  std::sscanf(svg.c_str() + at + 9, "%lf %lf", &x, &y);
  return {x, y};
}

std::string SvgScreenTest::Compare(const std::string& file) {
  if (!Open(file)) return {};
  const int rate = FittingRate(Doc(), kRate);
  SInt32 ox = 0, oy = 0;
  const ScreenShot screen = Screen(rate, ox, oy);
  if (screen.rgb.empty()) return file + ": no screen picture";
  eps_services().rate = SInt16(rate);
  SvgOptions options;
  options.embed_glyphs = true;
  Handle block = epsf_save_svg(&Doc(), options);
  if (block == nullptr) return file + ": no SVG";
  const std::string svg(*block, size_t(GetHandleSize(block)));
  DisposeHandle(block);
  const std::string stem = "exports/svg/screen-" + std::to_string(rate) + "/" + file;
  const std::string svgPath = WriteOutput(stem.substr(8) + ".svg", Bytes(svg.begin(), svg.end()));
  std::string lint;
  if (dztest::RunProgram({"xmllint", "--noout", svgPath}, &lint) != 0) return file + ": xmllint says " + lint;

  // The screen picture's page, the SVG placed on it where its view box lies.
  const double u = rate / 100.0;
  const auto [vx, vy] = ViewOrigin(svg);
  const std::string pngPath = dztest::TestOutputPath(stem + ".rsvg.png");
  std::string err;
  const int status = dztest::RunProgram(
      {"rsvg-convert", "--dpi-x", "72", "--dpi-y", "72", "-z", std::to_string(u), "-b", "white", "--page-width",
       std::to_string(screen.width) + "px", "--page-height", std::to_string(screen.height) + "px", 
       // Negative offsets only as one word.
       "--left=" + std::to_string(vx * u - ox) + "px", "--top=" + std::to_string(vy * u - oy) + "px", "-o", pngPath, svgPath},
      &err);
  if (status != 0) return file + ": rsvg-convert says " + err;
  std::ifstream in(pngPath, std::ios::binary);
  const PngFile png = ReadPng(Bytes(std::istreambuf_iterator<char>(in), {}));
  if (!png.ok || png.width != screen.width || png.height != screen.height || png.channels < 3)
    return file + ": rsvg-convert gave no picture of the screen's size";
  Bytes rgb;
  for (size_t i = 0; i < png.pixels.size(); i += size_t(png.channels))
    rgb.insert(rgb.end(), png.pixels.begin() + long(i), png.pixels.begin() + long(i) + 3);
  const Ink onScreen = InkOf(screen.rgb, screen.width, screen.height), inSvg = InkOf(rgb, png.width, png.height);
  WriteSheet(dztest::TestOutputPath(stem + ".sheet.png"), onScreen, inSvg, rate);
  std::string wrong;
  for (const auto& [name, a, b] : {std::tuple{"screen ink without SVG ink", &onScreen, &inSvg},
                                   std::tuple{"SVG ink without screen ink", &inSvg, &onScreen}}) {
    const size_t strays = Strays(*a, *b, true).size(), ink = a->count();
    if (double(strays) > kAllowedStrays * double(ink))
      wrong += file + ": " + std::to_string(strays) + " of " + std::to_string(ink) + " " + name + "; ";
  }
  return wrong;
}

}  // namespace

TEST_P(SvgScreenTest, RsvgInksWhatTheScreenInks) {
  for (const char* tool : {"xmllint", "rsvg-convert"})
    if (dztest::InstalledProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  const std::vector<eqtest::EquationFixture> fixtures = eqtest::ReadEquationIndex();
  for (size_t i = size_t(GetParam()); i < fixtures.size(); i += kShards) {
    const std::string wrong = Compare(fixtures[i].file);
    if (!wrong.empty()) ADD_FAILURE() << wrong;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, SvgScreenTest, testing::Range(0, kShards));
