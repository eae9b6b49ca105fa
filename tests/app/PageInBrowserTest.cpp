// END-TO-END: the XHTML page the program writes for every equation fixture
// (`--export mathml` with a fresh user's settings, which put the MathML in
// a page; saved as .xhtml), drawn by Debian's chromium (headless, with no
// network, one process for every page) beside the program's own picture of
// the fixture (`--export png`). page_measures.js measures in the pages'
// DOM what a browser's own MathML would draw otherwise than the program;
// the screenshot gives the ink the DOM does not show (how far a stretched
// arrow reaches, the stems of a sign in the page's font). The sheet is left
// for a person to look at: page-in-browser/sheet.png in the build folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EquationFixtures.h"
#include "tests/support/InkBox.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSheetWidth = 2000, kSheetHeight = 10000;  // the browser's window, in CSS pixels
constexpr double kPoint = 96.0 / 72.0;                  // CSS pixels a point
// The program's long arrow reaches this far past its wider label at each
// end (the document's default).
constexpr double kLongArrowReach = 10 * kPoint;
constexpr unsigned char kInk = 160;  // darker than this is ink (a thin rule is drawn gray)

// One line of the measures: its kind, the fixture and the fields after.
struct Finding {
  std::string kind, fixture;
  std::vector<std::string> fields;
  double at(std::size_t i) const { return std::stod(fields.at(i)); }
};

struct Sheet {
  std::string skipped;  // why nothing was drawn; empty when it was
  std::vector<Finding> findings;
  dztest::GrayImage shot;

  std::vector<const Finding*> Of(const std::string& kind) const {
    std::vector<const Finding*> out;
    for (const Finding& f : findings)
      if (f.kind == kind) out.push_back(&f);
    return out;
  }
};

std::string Chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

std::vector<Finding> ParseMeasures(const std::string& dom) {
  const std::string start = "<pre id=\"measures\">";
  const std::size_t from = dom.find(start), to = dom.find("</pre>", from);
  std::vector<Finding> out;
  if (from == std::string::npos || to == std::string::npos) return out;
  std::istringstream lines(dom.substr(from + start.size(), to - from - start.size()));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() < 2) continue;
    out.push_back({fields[0], fields[1], {fields.begin() + 2, fields.end()}});
  }
  return out;
}

// The program writes every fixture's page and picture; the sheet holds a
// card for each, the program's picture over the browser's drawing.
std::string WriteSheet(const fs::path& folder, const std::vector<std::string>& names) {
  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><style>\n"
      "body { margin: 4px; font: 10px sans-serif; display: flex; flex-wrap: wrap; align-items: flex-start; }\n"
      ".card { border: 1px solid #ccc; margin: 2px; padding: 2px; }\n"
      ".card p { margin: 0 0 2px; color: #555; }\n"
      ".card img, .card iframe { display: block; border: 0; }\n"
      "#measures { display: none; }\n</style></head><body>\n";
  for (const std::string& name : names)
    html += "<div class=\"card\" data-name=\"" + name + "\"><p>" + name + "</p><img src=\"pictures/" + name +
            ".png\"/><iframe scrolling=\"no\" src=\"pages/" + name + ".xhtml\"></iframe></div>\n";
  html += "<pre id=\"measures\"></pre>\n<script src=\"file://" + std::string(DZ_SOURCE_DIR) +
          "/tests/app/page_measures.js\"></script>\n</body></html>\n";
  const fs::path sheet = folder / "sheet.html";
  std::ofstream(sheet, std::ios::binary) << html;
  return sheet.string();
}

Sheet DrawSheet() {
  Sheet sheet;
  const std::string chromium = Chromium();
  if (chromium.empty()) {
    sheet.skipped = "chromium is not installed (scripts/install-deps installs it)";
    return sheet;
  }
  const fs::path folder = fs::path(DZ_TEST_OUTPUT_DIR) / "page-in-browser";
  fs::remove_all(folder);
  for (const char* sub : {"home/config", "home/data", "home/runtime", "out", "pages", "pictures", "profile"})
    fs::create_directories(folder / sub);
  // The settings of a fresh user, which write the page.
  setenv("XDG_CONFIG_HOME", (folder / "home/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder / "home/data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (folder / "home/runtime").c_str(), 1);
  dztest::RunProgramsWithoutDisplay();

  std::vector<std::string> names, fixtures;
  for (const eqtest::EquationFixture& entry : eqtest::ReadEquationIndex()) {
    // A row of 2000 items: wider than a picture may be and than any sheet.
    if (entry.file == "stress-row-2000.kvf") continue;
    names.push_back(fs::path(entry.file).stem().string());
    fixtures.push_back((eqtest::EquationFixtureFolder() / entry.file).string());
  }
  for (const auto& [type, into] : {std::pair{"mathml", "out"}, std::pair{"png", "pictures"}}) {
    std::vector<std::string> args = {DZ_PROGRAM, "--export", type, "-o", (folder / into).string()};
    args.insert(args.end(), fixtures.begin(), fixtures.end());
    std::string err;
    const int status = dztest::RunProgram(args, &err);
    // 3: written, with losses said (none of them the page's).
    EXPECT_TRUE(status == 0 || status == 3) << type << ": " << status << "\n" << err;
  }
  // The page as a browser opens it: by its name, as XHTML.
  for (const std::string& name : names) {
    std::error_code error;
    fs::copy_file(folder / "out" / (name + ".mml"), folder / "pages" / (name + ".xhtml"), error);
    EXPECT_FALSE(error) << name << ": " << error.message();
  }

  const fs::path shot = folder / "sheet.png";
  std::vector<std::string> command = {chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                      "--disable-background-networking", "--disable-component-update",
                                      "--disable-sync", "--hide-scrollbars",
                                      "--user-data-dir=" + (folder / "profile").string(),
                                      // The sheet's script reads the pages in its frames.
                                      "--allow-file-access-from-files",
                                      // The pages' script address fails at once, not after a timeout.
                                      "--host-resolver-rules=MAP * ~NOTFOUND",
                                      "--window-size=" + std::to_string(kSheetWidth) + "," +
                                          std::to_string(kSheetHeight),
                                      "--screenshot=" + shot.string(), "--dump-dom",
                                      "file://" + WriteSheet(folder, names)};
  if (geteuid() == 0) command.insert(command.begin() + 2, "--no-sandbox");
  std::string dom;
  EXPECT_EQ(dztest::RunProgramWithOutput(command, &dom), 0) << dom.substr(0, 2000);
  sheet.findings = ParseMeasures(dom);
  const fs::path gray = folder / "sheet.pgm";
  std::string err;
  EXPECT_EQ(dztest::RunProgram({"convert", shot.string(), "-colorspace", "Gray", "-depth", "8", "pgm:" + gray.string()},
                               &err),
            0)
      << err;
  EXPECT_TRUE(dztest::ReadPgm(gray.string(), &sheet.shot)) << gray;
  fs::remove(gray);
  return sheet;
}

class PageInBrowser : public ::testing::Test {
 protected:
  static const Sheet& Drawn() {
    static const Sheet sheet = DrawSheet();
    return sheet;
  }
  void SetUp() override {
    if (!Drawn().skipped.empty()) GTEST_SKIP() << Drawn().skipped;
    const std::vector<const Finding*> extent = Drawn().Of("sheet");
    ASSERT_EQ(extent.size(), 1u) << "the sheet's script wrote no measures";
    // Every page lies inside the screenshot.
    ASSERT_LE(extent[0]->at(0), kSheetWidth);
    ASSERT_LE(extent[0]->at(1), kSheetHeight) << "the sheet outgrew the browser's window: make it taller";
  }
};

// The longest run of ink along any row of the box (sheet pixels).
int LongestInkRun(const dztest::GrayImage& image, double left, double top, double right, double bottom) {
  int longest = 0;
  for (int v = std::max(0, int(top)); v < std::min(image.height, int(std::ceil(bottom))); ++v)
    for (int h = std::max(0, int(left)), run = 0; h < std::min(image.width, int(std::ceil(right))); ++h) {
      run = image.at(h, v) < kInk ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  return longest;
}

// The ink of a box: how many of its columns and of its rows hold ink.
struct InkExtent {
  int columns = 0, rows = 0;
};
InkExtent InkExtentOf(const dztest::GrayImage& image, int left, int top, int right, int bottom) {
  std::vector<bool> columns(std::size_t(std::max(0, right - left))), rows(std::size_t(std::max(0, bottom - top)));
  for (int h = std::max(0, left); h < std::min(image.width, right); ++h)
    for (int v = std::max(0, top); v < std::min(image.height, bottom); ++v)
      if (image.at(h, v) < kInk) columns[std::size_t(h - left)] = rows[std::size_t(v - top)] = true;
  return {int(std::count(columns.begin(), columns.end(), true)), int(std::count(rows.begin(), rows.end(), true))};
}

// A fraction's parts are drawn at its size, and it is stacked wherever it
// stands (in another fraction, a table's cell, a script) as it would be at
// the top of its equation: the program stacks every fraction alike.
TEST_F(PageInBrowser, FractionsKeepTheirSizeAndStackAsAtTheTop) {
  std::map<std::string, int> shrunk, stackedOtherwise;
  const std::vector<const Finding*> fractions = Drawn().Of("fraction");
  for (const Finding* f : fractions) {
    const double size = f->at(0);
    if (std::abs(f->at(1) - size) > 0.01 * size || std::abs(f->at(2) - size) > 0.01 * size) ++shrunk[f->fixture];
    // A pixel either way: the boxes are laid out on whole pixels.
    if (std::abs(f->at(3) - f->at(4)) * size > 1.5) ++stackedOtherwise[f->fixture];
  }
  EXPECT_GT(fractions.size(), 100u);
  const auto names = [](const std::map<std::string, int>& fixtures) {
    std::string out;
    for (const auto& [fixture, count] : fixtures) out += "  " + fixture + ": " + std::to_string(count) + "\n";
    return out;
  };
  EXPECT_TRUE(shrunk.empty()) << "fractions whose parts are drawn smaller than the fraction:\n" << names(shrunk);
  EXPECT_TRUE(stackedOtherwise.empty()) << "fractions stacked otherwise than at the top of the equation:\n"
                                        << names(stackedOtherwise);
}

// A long arrow is stretched past its wider label by the program's reach
// at each end (a pair of arrows: its longer arrow).
TEST_F(PageInBrowser, LongArrowsReachPastTheirLabels) {
  const std::vector<const Finding*> arrows = Drawn().Of("arrow");
  EXPECT_GE(arrows.size(), 16u);
  for (const Finding* a : arrows) {
    const double widest = a->at(4);
    // The box of the element, a reach wider on each side than the arrow
    // should be, so that an arrow reaching too far is seen too.
    const int ink = LongestInkRun(Drawn().shot, a->at(0) - kLongArrowReach, a->at(1), a->at(2) + kLongArrowReach,
                                  a->at(3));
    EXPECT_GE(ink, widest + 2 * kLongArrowReach - 3) << a->fixture << ": a label " << widest << " px wide";
    EXPECT_LE(ink, widest + 2 * kLongArrowReach + 0.5 * 16) << a->fixture << ": a label " << widest << " px wide";
  }
}

// The program draws a Greek capital upright (the upper-case Greek style of
// the fixtures' documents): the page says so, or a browser's one-letter
// identifier turns it italic.
TEST_F(PageInBrowser, GreekCapitalsStayUpright) {
  const std::vector<const Finding*> capitals = Drawn().Of("capital");
  EXPECT_GE(capitals.size(), 2u);
  for (const Finding* c : capitals) EXPECT_EQ(c->fields.at(1), "none") << c->fixture << ": U+" << c->fields.at(0);
}

// The triple vertical bar, in no common math font, is drawn by the page's
// own font, stretched over the content between the bars, about as wide as
// the program draws it: three stems across a third of an em (at a
// browser's 16 px the stems blur together, so columns of ink are counted:
// at least a quarter of an em of them).
TEST_F(PageInBrowser, SignsNoMathFontHasAreDrawnStretchedByThePagesFont) {
  const std::vector<const Finding*> signs = Drawn().Of("fallback");
  EXPECT_GE(signs.size(), 2u);
  for (const Finding* s : signs) {
    // The token's box holds its glyph's ink; a row more above and below
    // for the rounding.
    const InkExtent ink = InkExtentOf(Drawn().shot, int(s->at(0)), int(s->at(1)) - 1, int(std::ceil(s->at(2))),
                                      int(std::ceil(s->at(3))) + 1);
    EXPECT_GE(ink.columns, 4) << s->fixture;
    EXPECT_GE(ink.rows, s->at(4) - 1) << s->fixture << ": the content between the bars is " << s->at(4)
                                      << " px high";
  }
}

}  // namespace
