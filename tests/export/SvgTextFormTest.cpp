// SVG in its text form writes each character as what its glyph stands for,
// in the family, style and weight that drew it: a viewer that has the
// program's fonts mapped by meaning draws, from the text, the very glyphs
// that the outline form places. Both forms of the fixtures whose text holds
// Greek letters, operators, integrals or other symbols (every third of
// them) are drawn by rsvg-convert and compared; sheets of outline | text |
// difference go to the build folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "ExportTestSupport.h"
#include "MathMLConvert/core/MlXML.h"
#include "export/eps/EpsWriter.h"
#include "export/svg/SvgWriter.h"
#include "model/EqSymbolTable.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"

using namespace extest;

namespace svgtext {

constexpr int kRate = 400;
constexpr double kAllowedStrays = 0.02;

std::string SvgOf(CEqEdit& doc, bool outlines) {
  SvgOptions options;
  options.embed_glyphs = outlines;
  Handle block = epsf_save_svg(&doc, options);
  if (block == nullptr) return {};
  std::string svg(*block, size_t(GetHandleSize(block)));
  DisposeHandle(block);
  return svg;
}

// The characters of the text elements, beyond ASCII.
std::set<UInt32> Symbols(const std::string& svg) {
  std::set<UInt32> found;
  for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
    const size_t open = svg.find('>', at), close = svg.find("</text>", at);
    if (open == std::string::npos || close == std::string::npos || close < open) break;
    for (size_t i = open + 1; i < close; ++i)
      if (static_cast<unsigned char>(svg[i]) >= 0xC0) found.insert(static_cast<unsigned char>(svg[i]));
  }
  return found;
}

// The characters that several codes of one of the program's fonts stand for
// (a symbol's sizes, an integral's, say), as UTF-8: a font maps a character
// to one glyph, so the text form names such a symbol but not its size.
std::vector<std::string> SharedMeanings() {
  std::vector<std::string> shared;
  for (const EqOwnFontCharacters& font : CEqnSymbolTables::m_OwnFontCharacters) {
    std::map<UInt32, int> codes;
    for (const UInt32 unicode : font.unicode)
      if (unicode != 0) ++codes[unicode];
    for (const auto& [unicode, n] : codes)
      if (n > 1) MlAppendUtf8(shared.emplace_back(), char32_t(unicode));
  }
  return shared;
}

// Where the visible text cannot show the glyph the outline form draws, in
// pixels of the drawing at the rate: characters written in the generic
// family alone (they would read as another glyph of the program's font, a
// size variant of a bracket, say), boxes a little larger than each; and the
// rows and columns of text elements that hold a character of several sizes,
// whose larger sizes reach far past their font size (a tall bracket, a
// wide tilde). The text form draws such glyphs as outlines under invisible
// text, so a visible one is a fault the comparison must see: none is masked.
std::vector<HRect> UnmatchableCharacters(const std::string& svg) {
  static const std::vector<std::string> shared = SharedMeanings();
  double vx = 0, vy = 0;
  if (const size_t at = svg.find("viewBox=\""); at != std::string::npos) std::sscanf(svg.c_str() + at + 9, "%lf %lf", &vx, &vy);
  const double u = kRate / 100.0;
  std::vector<HRect> boxes;
  for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
    const std::string element = svg.substr(at, svg.find('>', at) - at);
    const size_t open = svg.find('>', at);
    const std::string text = svg.substr(open + 1, svg.find("</text>", open) - open - 1);
    if (element.find("fill-opacity=\"0\"") != std::string::npos) continue;  // drawn by outlines
    const bool sized = std::any_of(shared.begin(), shared.end(), [&](const std::string& c) { return text.find(c) != std::string::npos; });
    if (!sized && element.find("font-family=\"serif\"") == std::string::npos) continue;
    const auto number = [&](const char* name) {
      const size_t n = element.find(std::string(" ") + name + "=\"");
      return n == std::string::npos ? 0.0 : std::atof(element.c_str() + n + std::strlen(name) + 3);
    };
    const double size = number("font-size"), y = number("y");
    const size_t xs = element.find(" x=\"") + 4;
    std::istringstream list(element.substr(xs, element.find('"', xs) - xs));
    constexpr SInt32 kFar = INT32_MAX / 2;
    const SInt32 top = SInt32((y - vy - 1.3 * size) * u), bottom = SInt32((y - vy + 0.6 * size) * u);
    if (sized) boxes.push_back({-kFar, top, kFar, bottom});
    for (double x = 0; list >> x;)
      boxes.push_back({SInt32((x - vx - 0.3 * size) * u), sized ? -kFar : top, SInt32((x - vx + 1.3 * size) * u),
                       sized ? kFar : bottom});
  }
  return boxes;
}

size_t StraysOutside(const Ink& a, const Ink& b, const std::vector<HRect>& masks) {
  size_t n = 0;
  for (const std::pair<int, int>& at : Strays(a, b, true))
    n += std::none_of(masks.begin(), masks.end(), [&](const HRect& m) {
      return at.first >= m.left && at.first < m.right && at.second >= m.top && at.second < m.bottom;
    });
  return n;
}

// The program's fonts mapped by meaning and the fontconfig file that adds
// them, made once a run; empty when they cannot be made.
std::string FontsConfig() {
  static const std::string config = [] {
    const std::string folder = dztest::TestOutputPath("exports/svg/fonts-by-meaning/x");
    const std::string out = folder.substr(0, folder.size() - 2), table = out + ".tsv";
    {
      std::ofstream meanings(table);
      for (const EqOwnFontCharacters& font : CEqnSymbolTables::m_OwnFontCharacters)
        for (int code = 0; code < 256; ++code)
          if (font.unicode[code] != 0) meanings << font.family << '\t' << code << '\t' << font.unicode[code] << '\n';
    }
    std::string said;
    const int status = dztest::RunProgram({"/usr/bin/python3", std::string(DZ_SOURCE_DIR) + "/tests/export/fonts_by_meaning.py",
                                           std::string(DZ_SOURCE_DIR) + "/resources/fonts", out, table},
                                          &said);
    return status == 0 ? out + "/fonts.conf" : std::string();
  }();
  return config;
}

class SvgTextFormTest : public EpsTest {
 protected:
  // The SVG drawn by rsvg-convert at the rate, with the fonts by meaning.
  PngFile Drawn(const std::string& name, const std::string& svg) {
    const std::string svgPath = WriteOutput("svg/text-form/" + name + ".svg", Bytes(svg.begin(), svg.end()));
    const std::string pngPath = svgPath.substr(0, svgPath.size() - 4) + ".png";
    setenv("FONTCONFIG_FILE", FontsConfig().c_str(), 1);
    std::string err;
    const int status = dztest::RunProgram({"rsvg-convert", "--dpi-x", "72", "--dpi-y", "72", "-z",
                                           std::to_string(kRate / 100.0), "-b", "white", "-o", pngPath, svgPath},
                                          &err);
    unsetenv("FONTCONFIG_FILE");
    if (status != 0) return {};
    std::ifstream in(pngPath, std::ios::binary);
    return ReadPng(Bytes(std::istreambuf_iterator<char>(in), {}));
  }
};

TEST_F(SvgTextFormTest, EachCharacterIsTheGlyphTheOutlineFormDraws) {
  if (dztest::InstalledProgram("rsvg-convert").empty()) GTEST_SKIP() << "rsvg-convert is not installed";
  ASSERT_NE(FontsConfig(), "") << "the fonts by meaning (python3-fonttools) could not be made";
  eps_services().rate = kRate;
  int compared = 0, symbolic = 0;
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    if (!Open(fixture.file)) continue;
    const std::string text = SvgOf(Doc(), false);
    if (Symbols(text).empty() || symbolic++ % 3 != 0) continue;
    SCOPED_TRACE(fixture.file);
    const PngFile outline = Drawn(fixture.file + ".outline", SvgOf(Doc(), true));
    const PngFile drawn = Drawn(fixture.file + ".text", text);
    ASSERT_TRUE(outline.ok && drawn.ok);
    ASSERT_EQ(drawn.width, outline.width);
    ASSERT_EQ(drawn.height, outline.height);
    const Ink a = InkOf(RgbOf(outline), outline.width, outline.height), b = InkOf(RgbOf(drawn), drawn.width, drawn.height);
    WriteSheet(dztest::TestOutputPath("exports/svg/text-form/" + fixture.file + ".sheet.png"), a, b, kRate);
    const std::vector<HRect> unmatchable = UnmatchableCharacters(text);
    for (const auto& [what, x, y] : {std::tuple{"outline ink without text ink", &a, &b},
                                     std::tuple{"text ink without outline ink", &b, &a}}) {
      const size_t strays = StraysOutside(*x, *y, unmatchable);
      EXPECT_LE(double(strays), kAllowedStrays * double(x->count())) << what << ": " << strays << " of " << x->count();
    }
    ++compared;
  }
  EXPECT_GE(compared, 30);
}

}  // namespace svgtext
