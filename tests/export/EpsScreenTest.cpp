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
#include "export/eps/EpsWriter.h"
#include "export/eps/PsText.h"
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
// The share of ink pixels that may lie further than a pixel from the other's.
constexpr double kAllowedStrays = 0.005;
// At 3200 % only equations up to this many points a side are compared.
constexpr int kLargestAt3200 = 100;

using Fixture = ScreenFixture;

// One fixture's page: its screen's ink and how Ghostscript is to draw its
// EPS file on a page of the screen picture's size.
struct Page {
  std::string file, eps, epsPath, pngPath, stem;
  int rate = 0;
  Ink onScreen;
  std::vector<std::string> gsArgs;  // the page's set-up and file
};

class EpsScreenTest : public EpsTest, public testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  // The fixture's page; false with what is wrong in wrong, or with wrong
  // empty when the fixture is too large to compare at this rate.
  bool Prepare(const Fixture& fixture, int rate, Page& page, std::string& wrong);
};

// The y of the body's flip, from its "0.0000 y translate" line.
double FlipOf(const std::string& eps) {
  const size_t at = eps.find(" translate\r 1 -1 scale");
  if (at == std::string::npos) return 0;
  const size_t from = eps.rfind(' ', at - 1);
  return std::stod(eps.substr(from + 1, at - from - 1));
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

bool EpsScreenTest::Prepare(const Fixture& fixture, int rate, Page& page, std::string& wrong) {
  const std::string file = fixture.outputs + fixture.file;
  if (!Open(fixture.file, fixture.folder)) return (wrong = file + ": cannot be laid out"), false;
  if (rate > 400) {
    const HRect& b = Doc().m_root->m_bounds;  // at 100 %
    if (b.right - b.left > kLargestAt3200 || b.bottom - b.top > kLargestAt3200) return false;
  }
  rate = FittingRate(Doc(), rate);
  // Synthetic bold: the second copy one screen pixel to the right.
  Doc().m_spacing[size_t(Sp::kFakeBoldShift)] = HUnit(HUnit::kPoint, float(100.0 / rate));
  SInt32 ox = 0, oy = 0;
  const ScreenShot screen = Screen(rate, ox, oy);
  if (screen.rgb.empty()) return (wrong = file + ": no screen picture"), false;
  eps_services().rate = SInt16(rate);
  Handle block = ExportEpsf(&Doc(), "Untitled");
  if (block == nullptr) return (wrong = file + ": no EPS"), false;
  page.eps.assign(*block, size_t(GetHandleSize(block)) - 1);
  DisposeHandle(block);

  page.file = file;
  page.rate = rate;
  page.stem = "exports/eps/screen-" + std::to_string(rate) + "/" + file;
  page.epsPath = WriteOutput(page.stem.substr(8) + ".eps", Bytes(page.eps.begin(), page.eps.end()));
  page.pngPath = dztest::TestOutputPath(page.stem + ".gs.png");
  page.onScreen = InkOf(screen.rgb, screen.width, screen.height);
  if (rate <= 400) WriteRgbPng(dztest::TestOutputPath(page.stem + ".screen.png"), screen.width, screen.height, screen.rgb);
  // The page is the screen picture (its size in points at the rate's
  // resolution); the layout point (ox, oy) at its top-left.
  const double u = rate / 100.0;
  const std::string resolution = std::to_string(72 * rate / 100);
  const std::string setup = "<< /HWResolution [" + resolution + " " + resolution + "] /PageSize [" +
                            ps::Fixed(screen.width / u, 6) + " " + ps::Fixed(screen.height / u, 6) +
                            "] >> setpagedevice " + ps::Fixed(-ox / u, 4) + " " +
                            ps::Fixed(screen.height / u - FlipOf(page.eps) + oy / u, 4) + " translate";
  // Ghostscript ends an EPS file's page itself.
  page.gsArgs = {"-c", setup, "-f", page.epsPath};
  return true;
}

// Draws the pages with Ghostscript into their PNG files, all in one run;
// what it said, empty when it drew them all without a word.
std::string DrawPages(const std::vector<Page>& pages, const std::string& numbered) {
  // Glyphs unhinted, placed at fractions of a pixel, as the screen draws them.
  if (pages.empty()) return {};
  for (const Page& page : pages) std::filesystem::remove(page.pngPath);
  std::vector<std::string> args = {"-sDEVICE=png16m", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-dGridFitTT=0",
                                   "-dAlignToPixels=0", "-o", numbered};
  for (const Page& page : pages) args.insert(args.end(), page.gsArgs.begin(), page.gsArgs.end());
  const GsRun gs = RunGs(args);
  std::string said = gs.status != 0 || !gs.output.empty() ? "gs says " + gs.output.substr(0, 500) : "";
  char name[32];
  for (size_t i = 0; i < pages.size(); ++i) {
    std::snprintf(name, sizeof name, "%04zu", i + 1);
    std::string path = numbered;
    path.replace(path.find("%04d"), 4, name);
    std::error_code ec;
    std::filesystem::rename(path, pages[i].pngPath, ec);
    if (ec && said.empty()) said = "gs drew no page " + std::to_string(i + 1);
  }
  return said;
}

// The page's picture from Ghostscript against its screen ink, and the
// fonts its EPS names; empty when they match.
std::string Compare(const Page& page) {
  const std::string& file = page.file;
  std::ifstream in(page.pngPath, std::ios::binary);
  const PngFile png = ReadPng(Bytes(std::istreambuf_iterator<char>(in), {}));
  const Ink& onScreen = page.onScreen;
  if (!png.ok || png.width != onScreen.width || png.height != onScreen.height || png.channels != 3)
    return file + ": gs gave no picture of the screen's size";
  const Ink inEps = InkOf(png.pixels, png.width, png.height);
  WriteSheet(dztest::TestOutputPath(page.stem + ".sheet.png"), onScreen, inEps, page.rate);
  std::string wrong = FontComments(file, page.eps);
  for (const auto& [name, a, b] : {std::tuple{"screen ink without EPS ink", &onScreen, &inEps},
                                   std::tuple{"EPS ink without screen ink", &inEps, &onScreen}}) {
    const size_t strays = Strays(*a, *b, true).size(), ink = a->count();
    if (double(strays) > kAllowedStrays * double(ink))
      wrong += file + " at " + std::to_string(page.rate) + " %: " + std::to_string(strays) + " of " +
               std::to_string(ink) + " " + name + "; ";
  }
  return wrong;
}

}  // namespace

TEST_P(EpsScreenTest, TheEpsInksWhatTheScreenInks) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  const auto [rate, shard] = GetParam();
  const std::vector<Fixture> fixtures = AllScreenFixtures();
  std::vector<std::string> failures, paths;
  std::vector<Page> pages;
  for (size_t i = size_t(shard); i < fixtures.size(); i += kShards) {
    Page page;
    std::string wrong;
    if (Prepare(fixtures[i], rate, page, wrong)) pages.push_back(std::move(page));
    if (!wrong.empty()) failures.push_back(wrong);
  }
  // One Ghostscript run draws the shard's pages (a run costs more to start
  // than to draw a page); when it says anything, each page is drawn again
  // alone, so that what it says is told of the fixture it concerns.
  const std::string numbered = dztest::TestOutputPath("exports/eps/screen-" + std::to_string(rate) + "/shard-" +
                                                      std::to_string(shard) + "-%04d.png");
  if (!DrawPages(pages, numbered).empty())
    for (const Page& page : pages)
      if (const std::string said = DrawPages({page}, numbered); !said.empty()) failures.push_back(page.file + ": " + said);
  for (const Page& page : pages) {
    if (const std::string wrong = Compare(page); !wrong.empty()) failures.push_back(wrong);
    paths.push_back(page.epsPath);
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
