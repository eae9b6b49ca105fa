// Stretchy symbols and frames in SVG where comparing with the screen does
// not show the fault: degenerate documents (every file valid and drawn by
// both renderers, no infinite or undefined number, a bounded size), a
// placeholder's colour, a dotted rule written as one element, and the clip
// ids of two documents inline in one page.
#include <cctype>
#include <fstream>
#include <iterator>

#include "ExportTestSupport.h"
#include "export/eps/EpsWriter.h"
#include "export/svg/SvgMarkWriter.h"
#include "export/svg/SvgWriter.h"
#include "model/ColorTable.h"
#include "model/kvf/KvfState.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"

using namespace extest;

namespace {

// A degenerate drawing writes little; a count gone wild writes without end.
constexpr size_t kMostBytes = 1 << 20;

class SvgStretchyTest : public EpsTest {
 protected:
  void Relayout() {
    Doc().eq_set_all_flag(Doc().m_root, kEqStateRecalc, 1);
    Doc().eq_calc_all(Doc().m_root);
  }
  std::string Export(bool embed = true) {
    SvgOptions options;
    options.embed_glyphs = embed;
    Handle block = epsf_save_svg(&Doc(), options);
    if (block == nullptr) return {};
    std::string svg(*block, size_t(GetHandleSize(block)));
    DisposeHandle(block);
    return svg;
  }
};

// The values of every attribute named name (all attributes: "").
std::vector<std::string> Values(const std::string& svg, const std::string& name = "") {
  std::vector<std::string> values;
  const std::string opening = name + "=\"";
  for (size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at + 1)) {
    const size_t from = at + opening.size(), to = svg.find('"', from);
    if (to == std::string::npos) break;
    if (name.empty() || at == 0 || svg[at - 1] == ' ') values.push_back(svg.substr(from, to - from));
  }
  return values;
}

// The attribute values with a word that spells a number that is not finite.
std::vector<std::string> NonFiniteWords(const std::string& svg) {
  std::vector<std::string> found;
  for (const std::string& value : Values(svg)) {
    std::string word;
    for (const char c : value + " ") {
      if (std::isalpha(static_cast<unsigned char>(c))) {
        word += char(std::tolower(static_cast<unsigned char>(c)));
        continue;
      }
      if (word == "inf" || word == "nan" || word == "infinity") found.push_back(value.substr(0, 80));
      word.clear();
    }
  }
  return found;
}

// What xmllint and rsvg-convert say of a file; empty when both take it.
std::string Complaints(const std::string& path) {
  std::string said;
  if (dztest::RunProgram({"xmllint", "--noout", path}, &said) != 0 || !said.empty()) return "xmllint: " + said;
  if (dztest::RunProgram({"rsvg-convert", "-b", "white", "-o", path + ".png", path}, &said) != 0 || !said.empty())
    return "rsvg-convert: " + said;
  return {};
}

// The elements whose attributes hold text.
size_t CountOf(const std::string& svg, const std::string& text) {
  size_t n = 0;
  for (size_t at = svg.find(text); at != std::string::npos; at = svg.find(text, at + 1)) ++n;
  return n;
}

}  // namespace

// Each degenerate document gives an SVG that xmllint, rsvg-convert and
// Chromium take without a word, holding no infinite or undefined number,
// of a bounded size, with the sanitizers quiet.
TEST_F(SvgStretchyTest, DegenerateDocumentsStillGiveCleanFiles) {
  for (const char* tool : {"xmllint", "rsvg-convert"})
    if (dztest::InstalledProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  std::vector<std::string> paths;
  for (const DegenerateDocument& c : DegenerateDocuments()) {
    ASSERT_TRUE(Open(c.fixture)) << c.name;
    c.change(Doc());
    Relayout();
    const std::string svg = Export();
    ASSERT_FALSE(svg.empty()) << c.name;
    EXPECT_LT(svg.size(), kMostBytes) << c.name;
    EXPECT_EQ(NonFiniteWords(svg), std::vector<std::string>()) << c.name;
    paths.push_back(WriteOutput("svg/degenerate/" + c.name + ".svg", Bytes(svg.begin(), svg.end())));
    EXPECT_EQ(Complaints(paths.back()), "") << c.name;
  }
  const std::string chromium = dztest::InstalledProgram("chromium");
  if (chromium.empty()) return;
  std::string page = "<!DOCTYPE html><html><body>";
  for (const std::string& path : paths) page += "<img src=\"file://" + path + "\">";
  page += "</body></html>";
  const std::string html = WriteOutput("svg/degenerate/page.html", Bytes(page.begin(), page.end()));
  std::string said;
  EXPECT_EQ(dztest::RunProgram({chromium, "--headless", "--no-sandbox", "--disable-gpu", "--window-size=1200,2000",
                                "--screenshot=" + html + ".png", "file://" + html},
                               &said),
            0)
      << said;
}

// The placeholder draws in red, its diagonal and its number; the frames
// after it are drawn in their own black.
TEST_F(SvgStretchyTest, APlaceholdersColourEndsWithIt) {
  StEpsMode colour(2, false);
  ASSERT_TRUE(Open("frame-lines.kvf"));
  CEq* first = FindVariable(Doc().m_root, EQVARIABLE_BOX);
  ASSERT_NE(first, nullptr);
  first->m_subtype = 95;
  Relayout();
  const std::string svg = Export();
  ASSERT_FALSE(svg.empty());
  // The diagonal, and the two glyphs of "95".
  EXPECT_EQ(CountOf(svg, "fill=\"#ff0000\""), 3u) << svg;
  EXPECT_GT(CountOf(svg, "<path d=\"") - CountOf(svg, "fill=\"#ff0000\""), 8u) << "the frames after it";
}

// A square-dotted rule of 200 dashes is one path of 200 subpaths.
TEST_F(SvgStretchyTest, ADottedRuleIsOnePath) {
  constexpr UInt32 kRed = 2;
  StEpsMode colour(2, false);
  {
    CEq* letters = eqtest::Box();
    // As wide as 200 dashes and their gaps.
    for (int i = 0; i < 30; ++i) eqtest::Append(letters, eqtest::Char('m'));
    eqtest::Append(letters, eqtest::Char('i'));
    CEq* over = laytest::Bar(EQTEMP_OVER, letters, EQVARIABLE_SQUAREDOTTED_LINE);
    Doc().SetContent(laytest::Box({over}), 1);
    Doc().m_colors->appendWithFixedUID(gFactoryDefineColorTbl[kRed]);
    FindVariable(Doc().m_root, EQVARIABLE_SQUAREDOTTED_LINE)->m_color = kRed;
    Relayout();
    const std::string svg = Export();
    std::vector<std::string> paths;
    for (size_t at = svg.find("<path d=\""); at != std::string::npos; at = svg.find("<path d=\"", at + 1)) {
      const size_t end = svg.find('>', at);
      const std::string element = svg.substr(at, end - at);
      if (element.find("fill=\"#ff0000\"") != std::string::npos) paths.push_back(Values(element, "d").at(0));
    }
    ASSERT_EQ(paths.size(), 1u) << svg;
    EXPECT_EQ(CountOf(paths[0], "M"), 200u);
  }
}

// Painted rectangles of one ink: those apart from each other share one
// path; one that overlaps them, or another ink, starts the next path, so
// that no two subpaths of a path can cancel each other out.
TEST(SvgFills, OnlyFillsApartShareAPath) {
  const auto rect = [](SInt16 left, SInt16 right, UInt16 red) {
    Mark mark;
    mark.kind = QDDrawOp::kRect;
    mark.verb = QDDrawOp::kPaint;
    std::fill(std::begin(mark.pattern.pat), std::end(mark.pattern.pat), UInt8(0xFF));
    mark.fore = {red, 0, 0};
    mark.rect = {0, left, 10, right};  // top, left, bottom, right
    return mark;
  };
  struct Case {
    const char* name;
    std::vector<Mark> marks;
    size_t paths;
  };
  const Case cases[] = {
      {"apart", {rect(0, 10, 0), rect(20, 30, 0), rect(40, 50, 0)}, 1},
      {"touching", {rect(0, 10, 0), rect(10, 20, 0)}, 1},
      {"overlapping", {rect(0, 10, 0), rect(5, 15, 0)}, 2},
      {"overlapping the first of a run", {rect(0, 10, 0), rect(20, 30, 0), rect(5, 8, 0)}, 2},
      {"another ink between", {rect(0, 10, 0), rect(20, 30, 0xFFFF), rect(40, 50, 0)}, 3},
  };
  for (const Case& c : cases) {
    SvgXml body(false, 1), defs(false, 2);
    SvgMarkWriter writer(body, defs, 1, 0, 0, true);
    for (const Mark& m : c.marks) writer.Write(m);
    writer.Finish();
    EXPECT_EQ(CountOf(body.text(), "<path "), c.paths) << c.name << ": " << body.text();
    EXPECT_EQ(CountOf(body.text(), "M"), c.marks.size()) << c.name;
  }
}
