// Every equation fixture and drawing fixture exported as EPS, rendered by Ghostscript, against
// the screen's drawing of the same equation at the same rate: the ink of
// each lies within a pixel of the other's. Sheets of screen | EPS |
// difference go to the build folder for a person to look at. The fixtures
// are split into shards, each its own test, so that the suite runs them side
// by side.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "ExportTestSupport.h"
#include "export/EpsWriter.h"
#include "export/PsText.h"
#include "model/kvf/KvfState.h"
#include "platform/framework/core/UDrawingState.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"
#include "view/EqPictureSetting.h"

using namespace extest;

namespace {

constexpr int kShards = 12;
// Pixels of white around the equation on both pictures.
constexpr int kPad = 8;
// The share of ink pixels that may lie further than a pixel from the other's.
constexpr double kAllowedStrays = 0.005;
// At 3200 % only equations up to this many points a side are compared.
constexpr int kLargestAt3200 = 100;

struct Picture {
  int width = 0, height = 0;
  Bytes rgb;
};

// A fixture of either set; the drawing set's pictures go to a folder of
// their own.
struct Fixture {
  std::filesystem::path folder;
  std::string file, outputs;
};

std::vector<Fixture> AllFixtures() {
  std::vector<Fixture> all;
  for (const auto& f : eqtest::ReadEquationIndex()) all.push_back({eqtest::EquationFixtureFolder(), f.file, ""});
  const std::filesystem::path drawings = eqtest::DrawingFixtureFolder();
  for (const auto& f : eqtest::ReadEquationIndex(drawings)) all.push_back({drawings, f.file, "drawings/"});
  return all;
}

class EpsScreenTest : public EpsTest, public testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  // The equation as the screen draws it at rate, with (ox, oy) the layout
  // point at its top-left pixel.
  Picture Screen(int rate, SInt32& ox, SInt32& oy);
  // What one fixture gives; empty when it matches. The EPS file's path
  // goes to epsPath.
  std::string Compare(const Fixture& fixture, int rate, std::string& epsPath);
};

// The largest rate up to rate at which the equation's picture fits the
// drawing layer's 16-bit range, as the export falls to one.
int FittingRate(CEqEdit& doc, int rate) {
  for (; rate > 100; rate -= 100) {
    eqview::StPictureSetting setting(doc, doc, SInt16(rate));
    HRect bounds, frame;
    doc.eq_get_all_frame(bounds, frame);
    const SInt32 w = std::max(bounds.right, frame.right) - std::min(bounds.left, frame.left);
    const SInt32 h = std::max(bounds.bottom, frame.bottom) - std::min(bounds.top, frame.top);
    if (std::max(w, h) + 4 * kPad < 32000) break;
  }
  return rate;
}

Picture EpsScreenTest::Screen(int rate, SInt32& ox, SInt32& oy) {
  eqview::StPictureSetting setting(Doc(), Doc(), SInt16(rate));
  HRect bounds, frame;
  Doc().eq_get_all_frame(bounds, frame);
  ox = std::min(bounds.left, frame.left) - kPad;
  oy = std::min(bounds.top, frame.top) - kPad;
  Picture p;
  p.width = std::max(bounds.right, frame.right) + kPad - ox;
  p.height = std::max(bounds.bottom, frame.bottom) + kPad - oy;
  const Rect r{0, 0, SInt16(p.height), SInt16(p.width)};
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 0, &r, nullptr, nullptr, 0) != noErr) return {};
  CGrafPtr saved;
  GDHandle device;
  GetGWorld(&saved, &device);
  SetGWorld(world, nullptr);
  {
    StColorPenState colours;
    StColorPenState::Normalize();
    CEqPortDraw drawer(&Doc());
    drawer.eq_apply_background_color();
    EraseRect(&r);
    drawer.__eq_draw_all(Doc().m_root, HRect{-ox, -oy, -ox, -oy}, HRect{0, 0, p.width, p.height});
  }
  SetGWorld(saved, device);
  p.rgb = WorldRgb(world);
  DisposeGWorld(world);
  return p;
}

// The y of the body's flip, from its "0.0000 y translate" line.
double FlipOf(const std::string& eps) {
  const size_t at = eps.find(" translate\r 1 -1 scale");
  if (at == std::string::npos) return 0;
  const size_t from = eps.rfind(' ', at - 1);
  return std::stod(eps.substr(from + 1, at - from - 1));
}

// Screen | EPS | difference: ink on both gray, only on the screen red, only
// in the EPS blue; at a rate above 400 % a quarter of the size (a block
// shows the strongest of its pixels).
void WriteSheet(const std::string& path, const Ink& screen, const Ink& eps, int rate) {
  const int step = rate > 400 ? 4 : 1;
  const int w = (screen.width + step - 1) / step, h = (screen.height + step - 1) / step;
  Bytes rgb(size_t(3 * w + 2) * h * 3, 255);
  auto put = [&](int panel, int x, int y, UInt8 r, UInt8 g, UInt8 b) {
    const size_t i = (size_t(y) * (3 * w + 2) + size_t(panel * (w + 1) + x)) * 3;
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool s = false, e = false, onlyS = false, onlyE = false;
      for (int dy = 0; dy < step; ++dy)
        for (int dx = 0; dx < step; ++dx) {
          const int px = x * step + dx, py = y * step + dy;
          s = s || screen.at(px, py);
          e = e || eps.at(px, py);
          onlyS = onlyS || (screen.at(px, py) && !eps.near(px, py, true));
          onlyE = onlyE || (eps.at(px, py) && !screen.near(px, py, true));
        }
      if (s) put(0, x, y, 0, 0, 0);
      if (e) put(1, x, y, 0, 0, 0);
      if (onlyS) put(2, x, y, 230, 0, 0);
      else if (onlyE) put(2, x, y, 0, 0, 230);
      else if (s || e) put(2, x, y, 170, 170, 170);
    }
  WriteRgbPng(path, 3 * w + 2, h, rgb);
}

// The font comments against the font lines: every font set is listed, and
// every font is embedded (the program's own) or a standard font.
std::string FontComments(const std::string& file, const std::string& eps) {
  const std::set<std::string> used = FontsSet(eps), listed = DscNames(eps, "%%DocumentFonts: ");
  const std::set<std::string> supplied = DscNames(eps, "%%DocumentSuppliedResources: ", "font ");
  std::string wrong;
  if (used != listed) wrong += file + ": the font lines and %%DocumentFonts differ; ";
  for (const std::string& name : used)
    if (supplied.count(name) == 0 && eps.find("%%BeginResource: font " + name + "\r") == std::string::npos &&
        DscNames(eps, "%%DocumentNeededResources: ", "font ").count(name) == 0)
      wrong += file + ": " + name + " neither supplied nor needed; ";
  return wrong;
}

std::string EpsScreenTest::Compare(const Fixture& fixture, int rate, std::string& epsPath) {
  const std::string file = fixture.outputs + fixture.file;
  if (!Open(fixture.file, fixture.folder)) return file + ": cannot be laid out";
  if (rate > 400) {
    const HRect& b = Doc().m_root->m_bounds;  // at 100 %
    if (b.right - b.left > kLargestAt3200 || b.bottom - b.top > kLargestAt3200) return {};
  }
  rate = FittingRate(Doc(), rate);
  // Synthetic bold: the second copy one screen pixel to the right.
  Doc().m_spacing[size_t(Sp::kFakeBoldShift)] = HUnit(HUnit::kPoint, float(100.0 / rate));
  SInt32 ox = 0, oy = 0;
  const Picture screen = Screen(rate, ox, oy);
  if (screen.rgb.empty()) return file + ": no screen picture";
  eps_services().rate = SInt16(rate);
  Handle block = ExportEpsf(&Doc(), "Untitled");
  if (block == nullptr) return file + ": no EPS";
  const std::string eps(*block, size_t(GetHandleSize(block)) - 1);
  DisposeHandle(block);

  const std::string stem = "exports/eps/screen-" + std::to_string(rate) + "/" + file;
  epsPath = WriteOutput(stem.substr(8) + ".eps", Bytes(eps.begin(), eps.end()));
  const std::string pngPath = dztest::TestOutputPath(stem + ".gs.png");
  // The page is the screen picture; the layout point (ox, oy) at its top-left.
  const double u = rate / 100.0;
  const std::string place = ps::Fixed(-ox / u, 4) + " " + ps::Fixed(screen.height / u - FlipOf(eps) + oy / u, 4) +
                            " translate";
  // Glyphs unhinted, placed at fractions of a pixel, as the screen draws them.
  const GsRun gs = RunGs({"-sDEVICE=png16m", "-r" + std::to_string(72 * rate / 100),
                          "-g" + std::to_string(screen.width) + "x" + std::to_string(screen.height),
                          "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-dGridFitTT=0", "-dAlignToPixels=0", "-o", pngPath, "-c", place, "-f", epsPath,
                          "-c", "showpage"});
  if (gs.status != 0 || !gs.output.empty()) return file + ": gs says " + gs.output.substr(0, 500);
  std::ifstream in(pngPath, std::ios::binary);
  const PngFile png = ReadPng(Bytes(std::istreambuf_iterator<char>(in), {}));
  if (!png.ok || png.width != screen.width || png.height != screen.height || png.channels != 3)
    return file + ": gs gave no picture of the screen's size";
  const Ink onScreen = InkOf(screen.rgb, screen.width, screen.height), inEps = InkOf(png.pixels, png.width, png.height);
  WriteSheet(dztest::TestOutputPath(stem + ".sheet.png"), onScreen, inEps, rate);
  if (rate <= 400) WriteRgbPng(dztest::TestOutputPath(stem + ".screen.png"), screen.width, screen.height, screen.rgb);
  std::string wrong = FontComments(file, eps);
  for (const auto& [name, a, b] : {std::tuple{"screen ink without EPS ink", &onScreen, &inEps},
                                   std::tuple{"EPS ink without screen ink", &inEps, &onScreen}}) {
    const size_t strays = Strays(*a, *b, true).size(), ink = a->count();
    if (double(strays) > kAllowedStrays * double(ink))
      wrong += file + " at " + std::to_string(rate) + " %: " + std::to_string(strays) + " of " + std::to_string(ink) +
               " " + name + "; ";
  }
  return wrong;
}

}  // namespace

TEST_P(EpsScreenTest, TheEpsInksWhatTheScreenInks) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  const auto [rate, shard] = GetParam();
  const std::vector<Fixture> fixtures = AllFixtures();
  std::vector<std::string> failures, paths;
  for (size_t i = size_t(shard); i < fixtures.size(); i += kShards) {
    std::string path;
    const std::string wrong = Compare(fixtures[i], rate, path);
    if (!wrong.empty()) failures.push_back(wrong);
    if (!path.empty()) paths.push_back(path);
  }
  for (const std::string& f : failures) ADD_FAILURE() << f;
  // The PDF Ghostscript makes of the files embeds every font: the program's
  // from the files, the standard ones from Ghostscript's own (which a PDF
  // made for print embeds too).
  if (rate != 400 || paths.empty() || dztest::InstalledProgram("pdffonts").empty()) return;
  const std::string pdf = dztest::TestOutputPath("exports/eps/screen-pdf/shard-" + std::to_string(shard) + ".pdf");
  std::vector<std::string> args = {"-sDEVICE=pdfwrite", "-dPDFSETTINGS=/prepress", "-dEPSCrop", "-o", pdf};
  args.insert(args.end(), paths.begin(), paths.end());
  const GsRun gs = RunGs(args);
  ASSERT_EQ(gs.status, 0) << gs.output;
  std::string fonts;
  ASSERT_EQ(dztest::RunProgramWithOutput({"pdffonts", pdf}, &fonts), 0) << fonts;
  std::istringstream in(fonts);
  int listed = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("name", 0) == 0 || line.rfind("----", 0) == 0) continue;
    ++listed;
    // Columns: name, type (one or two words), encoding, emb, sub, uni, object.
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    ASSERT_GE(w.size(), 7u) << line;
    EXPECT_EQ(w[w.size() - 5], "yes") << "not embedded: " << line;
  }
  EXPECT_GT(listed, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, EpsScreenTest, testing::Combine(testing::Values(400, 3200), testing::Range(0, kShards)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                           return "Rate" + std::to_string(std::get<0>(info.param)) + "Shard" +
                                  std::to_string(std::get<1>(info.param));
                         });
