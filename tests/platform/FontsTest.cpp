// The font service against the installed metric-compatible fonts: family
// numbers and names, members, formats and tables, and metrics compared with
// what fontTools reads from the same files (tests/fixtures/fonts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/base/ProgramFiles.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "tests/support/FontTestSupport.h"
#include "tests/support/TestOutput.h"

namespace {

using dztest::Family;
using dztest::P;


// A Str255 keeps its length in byte 0 and its text from byte 1 with no terminator, so the string
// is built from a pointer and a count. The status is dropped: a number the service does not know
// sets the length to 0, which gives an empty string here.
std::string Name(FMFontFamily family) {
  Str255 name;
  FMGetFontFamilyName(family, name);
  return std::string(reinterpret_cast<char*>(name + 1), name[0]);
}

// An empty string means that the service refused the font. The result is tested before path is
// read, because building a std::string from a null pointer is undefined.
std::string PathOf(FMFont font) {
  const char* path = nullptr;
  return FMGetFontFile(font, &path, nullptr) ? std::string(path) : std::string();
}

// Asks for a family's font for a style, and through intrinsic tells which part of that style the
// font has of its own; what is left over has to be synthesised. The start values, an invalid font
// and style -1, cannot be mistaken for a real answer. A failure is recorded with EXPECT because
// ASSERT cannot be used in a function that returns a value.
FMFont Member(const char* family, FMFontStyle style, FMFontStyle* intrinsic = nullptr) {
  FMFont font = kInvalidFont;
  FMFontStyle own = -1;
  EXPECT_EQ(FMGetFontFromFontFamilyInstance(Family(family), style, &font, &own), noErr) << family;
  if (intrinsic) *intrinsic = own;
  return font;
}

// Leaves the process-wide text state as each test found it.
class FontService : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = *GetPortTextState(); }
  // The saved copy is written into whichever state is current now. A test that installs its own
  // state must therefore take it out again before it ends.
  void TearDown() override { *GetPortTextState() = saved_; }
  TextState saved_;
};

// Each row goes the whole way from name to number, back to the name, then to the plain member, its
// file and its format.
TEST_F(FontService, ClassicNamesResolveToTheirInstalledFamilies) {
  struct Case {
    const char* name;
    FMFontFamily id;  // 0: any stable number
    const char* file;
    FourCharCode format;
  };
  const Case cases[] = {
      {"Geneva", 3, "DejaVuSans.ttf", kFMFormatTrueType},
      {"Monaco", 4, "DejaVuSansMono.ttf", kFMFormatTrueType},
      {"Times", 20, "NimbusRoman-Regular.otf", kFMFormatOpenTypeCFF},
      {"Courier", 22, "NimbusMonoPS-Regular.otf", kFMFormatOpenTypeCFF},
      {"Symbol", 23, "StandardSymbolsPS.otf", kFMFormatOpenTypeCFF},
      {"Times New Roman", 0, "LiberationSerif-Regular.ttf", kFMFormatTrueType},
      {"Courier New", 0, "LiberationMono-Regular.ttf", kFMFormatTrueType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FMFontFamily id = Family(c.name);
    // For rows with id 0 this is the sole check on the number inside the loop.
    ASSERT_GT(id, 1);
    if (c.id != 0) {
      EXPECT_EQ(id, c.id);
    }
    EXPECT_EQ(Name(id), c.name);  // the document's name is kept
    FMFont font = Member(c.name, 0);
    std::string path = PathOf(font);
    // A path without a slash is compared whole, since npos + 1 wraps to 0. An empty path thus
    // fails the comparison and does not make substr throw.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), c.file);
    FourCharCode format = 0;
    EXPECT_EQ(FMGetFontFormat(font, &format), noErr);
    EXPECT_EQ(format, c.format);
    EXPECT_FALSE(FMIsOwnFont(font));
  }
  // The same numbers after the service starts afresh.
  FMFontFamily tnr = Family("Times New Roman");
  // The table gives this family no fixed number, so the answer taken before the reset is what the
  // one after it is compared with.
  FMResetFontService();
  EXPECT_EQ(Family("Times New Roman"), tnr);
}

TEST_F(FontService, UnknownNamesAndNumbers) {
  EXPECT_EQ(Family("No Such Font Family"), kInvalidFontFamily);
  EXPECT_EQ(Family(""), kInvalidFontFamily);
  EXPECT_EQ(FMGetFontFamilyFromName(nullptr), kInvalidFontFamily);
  // Starts at 99 so that the 0 below shows GetFNum writing its result for an unknown name too.
  SInt16 num = 99;
  GetFNum(P("No Such Font Family").data(), &num);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(ATSFontFamilyFindFromQuickDrawName(P("No Such Font Family").data()), 0u);
  Str255 name;
  // A length of 5 is set first, so the 0 checked below shows that the failing call empties the
  // name. Name() relies on that.
  name[0] = 5;
  EXPECT_EQ(FMGetFontFamilyName(12345, name), kFMInvalidFontFamilyErr);
  EXPECT_EQ(name[0], 0);
  FMFont font = 7;
  EXPECT_EQ(FMGetFontFromFontFamilyInstance(kInvalidFontFamily, 0, &font, nullptr), kFMInvalidFontFamilyErr);
  EXPECT_EQ(FMGetFontFormat(kInvalidFont, nullptr), kFMInvalidFontErr);
  // The installed family behind a classic name is not itself a stand-in for
  // it: a name is found by itself, case aside.
  EXPECT_EQ(Family("times"), Family("Times"));
}

TEST_F(FontService, MembersAndSynthesisedStyles) {
  std::vector<FMFontStyle> styles;
  // Iterators follow one pattern: create, call next until it returns something other than noErr,
  // dispose.
  FMFontFamilyInstanceIterator it;
  ASSERT_EQ(FMCreateFontFamilyInstanceIterator(Family("Times"), &it), noErr);
  FMFont font;
  FMFontStyle style;
  while (FMGetNextFontFamilyInstance(&it, &font, &style, nullptr) == noErr) styles.push_back(style);
  FMDisposeFontFamilyInstanceIterator(&it);
  EXPECT_EQ(styles, (std::vector<FMFontStyle>{0, 1, 2, 3}));

  FMFontStyle intrinsic = -1;
  // Times has a real bold italic member, so the font differs from the plain one and nothing of
  // style 3 is left to synthesise. The second call passes no intrinsic, so it does not matter
  // which argument is evaluated first.
  EXPECT_NE(Member("Times", 3, &intrinsic), Member("Times", 0));
  EXPECT_EQ(intrinsic, 3);
  // Symbol has one member: bold italic is drawn from it and synthesised.
  EXPECT_EQ(Member("Symbol", 3, &intrinsic), Member("Symbol", 0));
  EXPECT_EQ(intrinsic, 0);
  FMFontFamily family = 0;
  // The way back, from a font to its family and style. 20 is the fixed number of Times.
  EXPECT_EQ(FMGetFontFamilyInstanceFromFont(Member("Times", 2), &family, &style), noErr);
  EXPECT_EQ(family, 20);
  EXPECT_EQ(style, 2);
}

TEST_F(FontService, FamiliesIterateInNameOrder) {
  FMFontFamilyIterator it;
  ASSERT_EQ(FMCreateFontFamilyIterator(&it), noErr);
  std::vector<std::string> names;
  FMFontFamily family;
  while (FMGetNextFontFamily(&it, &family) == noErr) names.push_back(Name(family));
  FMDisposeFontFamilyIterator(&it);
  // std::string compares bytes, so capitals come before small letters: "KVArrow" sorts before "KVa
  // Fermat", which an order blind to case would turn round. Equal neighbours also count as sorted,
  // hence the separate count of each name below.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* n : {"Times", "Symbol", "Geneva", "Monaco", "Courier", "Times New Roman", "Courier New"}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), n), 1) << n;
  }
}

TEST_F(FontService, TablesAndPostScriptNames) {
  ByteCount length = 0;
  FMFont times = Member("Times", 0);
  // With no buffer and a length of 0 the call reports the size of the table. A head table is 54
  // bytes long.
  ASSERT_EQ(FMGetFontTable(times, FourCC("head"), 0, 0, nullptr, &length), noErr);
  EXPECT_EQ(length, 54u);
  UInt8 head[8] = {};
  // Reads a slice: 8 bytes from offset 12, where the head table keeps its magic number. The length
  // that comes back is then the bytes copied, not the table's 54.
  ASSERT_EQ(FMGetFontTable(times, FourCC("head"), 12, sizeof head, head, &length), noErr);
  EXPECT_EQ(length, 8u);
  EXPECT_EQ(std::vector<UInt8>(head, head + 4), (std::vector<UInt8>{0x5F, 0x0F, 0x3C, 0xF5}));  // magic number
  EXPECT_EQ(FMGetFontTable(times, FourCC("zzzz"), 0, 0, nullptr, &length), kFMInvalidFontTableErr);

  char ps[64];
  ASSERT_TRUE(FMGetFontPostScriptName(Member("Times", 1), ps, sizeof ps));
  EXPECT_STREQ(ps, "NimbusRoman-Bold");
  // Names only in the Windows platform's UTF-16 records.
  ASSERT_TRUE(FMGetFontPostScriptName(Member("Symbol", 0), ps, sizeof ps));
  EXPECT_STREQ(ps, "StandardSymbolsPS");
  // "NimbusRoman-Bold" needs 16 bytes and a terminator. The call fails rather than hand back a
  // shortened name.
  EXPECT_FALSE(FMGetFontPostScriptName(Member("Times", 1), ps, 5));  // too small a buffer

  // By family and style, the extra-bold bit aside; only a member of exactly
  // that style answers.
  ASSERT_TRUE(FMGetFamilyPostScriptName(Family("Times"), 0x83, ps, sizeof ps));
  // 0x83 without its 0x80 bit is 3, bold italic.
  EXPECT_STREQ(ps, "NimbusRoman-BoldItalic");
  ASSERT_TRUE(FMGetFamilyPostScriptName(Family("Courier New"), 0, ps, sizeof ps));
  EXPECT_STREQ(ps, "LiberationMono");
  // Symbol has no bold member, so no name is given. FMGetFontFromFontFamilyInstance is more
  // lenient: asked for style 3, it falls back to the plain font.
  EXPECT_FALSE(FMGetFamilyPostScriptName(Family("Symbol"), 1, ps, sizeof ps));
  EXPECT_FALSE(FMGetFamilyPostScriptName(kInvalidFontFamily, 0, ps, sizeof ps));
}

// Compares two independent results: the whole-pixel ink box of OutlineMetrics, and a box built
// here from the points of the glyph's path at the same size.
TEST_F(FontService, GlyphOutlinesMatchTheirInkBoxes) {
  TextFont(Family("Times"));
  TextFace(0);
  TextSize(100);
  for (char c : {'-', 'o', 'H'}) {
    SCOPED_TRACE(c);
    Rect ink;
    // After the byte count and the text come the scale's numerator and denominator, then the
    // results: highest and lowest y, advances, left bearings and ink boxes. A null pointer leaves
    // a result out.
    ASSERT_EQ(OutlineMetrics(1, &c, Point{1, 1}, Point{1, 1}, nullptr, nullptr, nullptr, nullptr, &ink), noErr);
    std::vector<GlyphPathOp> path;
    ASSERT_TRUE(FMGetGlyphPath(Member("Times", 0), FMGetGlyphForByte(Member("Times", 0), UInt8(c)), 100, 100, &path));
    // Has to stop the test on failure, because front() and back() are undefined on an empty path.
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(path.front().kind, GlyphPathOp::kMove);
    EXPECT_EQ(path.back().kind, GlyphPathOp::kClose);
    // The limits start the wrong way round, so the first point replaces all four.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const GlyphPathOp& op : path) {
      // The number of points an operation carries: three for a cubic, two for a quadratic, none
      // for a close and one for the rest. Control points are counted with the end points, so this
      // box could be larger than the ink. The two agree where the curves have end points at their
      // extremes.
      const int n = op.kind == GlyphPathOp::kCubic ? 3
                    : op.kind == GlyphPathOp::kQuad ? 2
                    : op.kind == GlyphPathOp::kClose ? 0
                                                     : 1;
      for (int i = 0; i < n; ++i) {
        x0 = std::min(x0, op.x[i]);
        x1 = std::max(x1, op.x[i]);
        y0 = std::min(y0, op.y[i]);
        y1 = std::max(y1, op.y[i]);
      }
    }
    // The ink box is rounded outwards to whole pixels, so no ink falls outside it: down for left
    // and top, up for right and bottom.
    EXPECT_EQ(std::floor(x0), ink.left);
    EXPECT_EQ(std::ceil(x1), ink.right);
    // The y axis points up here, so top holds the lowest y and bottom the highest, the reverse of
    // a drawing rectangle.
    EXPECT_EQ(std::floor(y0), ink.top);
    EXPECT_EQ(std::ceil(y1), ink.bottom);
  }
  std::vector<GlyphPathOp> blank;
  // A space has a glyph but no outline, which is a success with an empty path. False is kept for a
  // glyph or font that does not exist, as in the two calls below.
  EXPECT_TRUE(FMGetGlyphPath(Member("Times", 0), FMGetGlyphForByte(Member("Times", 0), ' '), 12, 12, &blank));
  EXPECT_TRUE(blank.empty());
  EXPECT_FALSE(FMGetGlyphPath(Member("Times", 0), 999999, 12, 12, &blank));
  EXPECT_FALSE(FMGetGlyphPath(kInvalidFont, 1, 12, 12, &blank));
}

TEST_F(FontService, OneByteCodesFindTheirGlyphs) {
  FMFont times = Member("Times", 0);
  FMFont symbol = Member("Symbol", 0);
  EXPECT_EQ(FMGetUnicodeForByte(times, 0xA5), 0x2022u);  // bullet
  EXPECT_EQ(FMGetUnicodeForByte(times, 0xDB), 0x20ACu);  // euro
  // Symbol reads bytes in its own encoding, not in Mac OS Roman, where 'a' is the Latin letter and
  // 0xB9 is pi.
  EXPECT_EQ(FMGetUnicodeForByte(symbol, 'a'), 0x3B1u);   // alpha
  EXPECT_EQ(FMGetUnicodeForByte(symbol, 0xB9), 0x2260u);  // not equal
  for (UInt8 code : {UInt8('a'), UInt8(0xA5), UInt8(0xB9), UInt8(0xE6)}) {
    // The cast makes a failure print the code as a number instead of a character.
    EXPECT_NE(FMGetGlyphForByte(symbol, code), 0u) << int(code);
  }
  EXPECT_NE(FMGetGlyphForByte(times, 0xA5), FMGetGlyphForByte(times, 'a'));
  // Glyph 0 is the answer for a code the font has no character for.
  EXPECT_EQ(FMGetGlyphForByte(times, 0x01), 0u);
}

// ---- Metrics against fontTools ----

struct FixtureFont {
  // As spelled in the fixture, absolute or relative to the source tree.
  std::string path;
  // In the font's design units. The descender is kept as a positive depth below the baseline.
  long upem = 0, ascender = 0, descender = 0, line_gap = 0, max_advance = 0;
  UInt32 checksum = 0;  // of the file the values were read from (head.checkSumAdjustment)
  struct Glyph {
    // A byte in the encoding of the family the file is found under.
    int code;
    long advance;
    double x_min, y_min, x_max, y_max;  // exact ink box
  };
  std::vector<Glyph> glyphs;
};

// Each line is a kind, a path and numbers separated by commas. Glyph lines belong to the last font
// line before them, so their order matters. Lines of another kind or with another count of numbers
// are skipped, but every field from the third on must still be numeric, since std::stod throws
// otherwise. A file that cannot be opened gives an empty list.
std::vector<FixtureFont> ReadFixture(const std::string& file) {
  std::ifstream in(file);
  std::vector<FixtureFont> fonts;
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string kind, path, field;
    std::getline(ss, kind, ',');
    std::getline(ss, path, ',');
    std::vector<double> v;
    while (std::getline(ss, field, ',')) v.push_back(std::stod(field));
    if (kind == "font" && v.size() == 6) {
      // The sign of the descender is turned, so -200 in the file becomes a depth of 200. The
      // checksum passes through a double unharmed, as a double holds every 32-bit integer exactly.
      fonts.push_back({path, long(v[0]), long(v[1]), -long(v[2]), long(v[3]), long(v[4]), UInt32(v[5]), {}});
    } else if (kind == "glyph" && v.size() == 6 && !fonts.empty()) {
      fonts.back().glyphs.push_back({int(v[0]), long(v[1]), v[2], v[3], v[4], v[5]});
    }
  }
  return fonts;
}

// The family and style the service lists a font file under; the classic
// names first (the Symbol family reads its file in its own encoding).
bool FindFontFile(const std::string& path, FMFontFamily* family, FMFontStyle* style) {
  std::vector<FMFontFamily> order;
  for (const char* n : {"Times", "Symbol", "Geneva", "Monaco", "Courier", "Times New Roman", "Courier New"}) {
    order.push_back(Family(n));
  }
  FMFontFamilyIterator it;
  FMCreateFontFamilyIterator(&it);
  FMFontFamily f;
  while (FMGetNextFontFamily(&it, &f) == noErr) order.push_back(f);
  // The first match wins, so it does no harm that the classic families are in the list twice.
  for (FMFontFamily candidate : order) {
    FMFontFamilyInstanceIterator ii;
    FMCreateFontFamilyInstanceIterator(candidate, &ii);
    FMFont font;
    FMFontStyle s;
    while (FMGetNextFontFamilyInstance(&ii, &font, &s, nullptr) == noErr) {
      // A plain comparison of strings: the path must be spelled just as the service reports it.
      if (PathOf(font) == path) {
        *family = candidate;
        *style = s;
        return true;
      }
    }
  }
  // family and style are left unset in this case, so the caller must test the result before using
  // them.
  return false;
}

// Rounds v * num / den to the nearest whole number, halves upwards. 125 units at size 12 with 1000
// units per em are 1.5 pixels: (3000 + 1000) / 2000 gives 2. For -125 it is (-3000 + 1000) / 2000,
// so -1.
long RoundScaled(double v, long num, long den) { return long(std::floor((2.0 * v * num + den) / (2.0 * den))); }
// For the low edges of ink boxes: -125 units at 12 of 1000 are -1.5, which gives -2.
long FloorScaled(double v, long num, long den) { return long(std::floor(v * double(num) / double(den))); }
// For the high edges: 1.5 gives 2.
long CeilScaled(double v, long num, long den) { return long(std::ceil(v * double(num) / double(den))); }

// The checkSumAdjustment of a font's head table.
UInt32 HeadChecksum(FMFontFamily family, FMFontStyle style) {
  FMFont font = kInvalidFont;
  FMGetFontFromFontFamilyInstance(family, style, &font, nullptr);
  UInt8 b[4] = {};
  ByteCount n = 0;
  // The adjustment is the four bytes at offset 8. Failure returns 0, which CheckFixture sees as a
  // checksum that differs from the fixture's, unless that is 0 as well.
  if (FMGetFontTable(font, FourCC("head"), 8, 4, b, &n) != noErr || n != 4) return 0;
  // Font files are big-endian. Each byte is widened before its shift, as a byte of 0x80 or more
  // shifted by 24 would not fit a signed int.
  return (UInt32(b[0]) << 24) | (UInt32(b[1]) << 16) | (UInt32(b[2]) << 8) | b[3];
}

// Checks every font of a fixture at a few sizes and one scale; relative paths
// are from the source tree. Returns how many fonts were checked: a file of
// another version than the fixture's is passed over.
int CheckFixture(const std::string& file) {
  const auto fonts = ReadFixture(file);
  // An unreadable or empty fixture must fail here. Its count of 0 would otherwise look like fonts
  // of other versions.
  EXPECT_FALSE(fonts.empty()) << file;
  int checked = 0;
  for (const FixtureFont& ff : fonts) {
    SCOPED_TRACE(ff.path);
    FMFontFamily family;
    FMFontStyle style;
    const std::string path = ff.path[0] == '/' ? ff.path : std::string(DZ_SOURCE_DIR) + "/" + ff.path;
    if (!FindFontFile(path, &family, &style)) {
      // A file the service does not list is a failure, while a different checksum below merely
      // passes the font over.
      ADD_FAILURE() << "not found";
      continue;
    }
    if (HeadChecksum(family, style) != ff.checksum) continue;
    ++checked;
    // The measuring calls take no font argument. They read family, face and size from the current
    // port's text state, so all three must be set before them.
    TextFont(family);
    TextFace(style);
    for (SInt16 size : {9, 12, 24, 100}) {
      SCOPED_TRACE(size);
      TextSize(size);
      FontInfo fi;
      GetFontInfo(&fi);
      // For example, an ascender of 900 units in an em of 1000 is 10.8 pixels at size 12 and is
      // expected as 11.
      EXPECT_EQ(fi.ascent, RoundScaled(ff.ascender, size, ff.upem));
      EXPECT_EQ(fi.descent, RoundScaled(ff.descender, size, ff.upem));
      EXPECT_EQ(fi.leading, RoundScaled(ff.line_gap, size, ff.upem));
      EXPECT_EQ(fi.widMax, RoundScaled(ff.max_advance, size, ff.upem));
      for (const auto& g : ff.glyphs) {
        SCOPED_TRACE(g.code);
        const char c = char(g.code);
        // The byte goes through UInt8 first: where char is signed, 0xA5 would otherwise arrive as
        // -91 instead of 165.
        EXPECT_EQ(CharWidth(SInt16(UInt8(c))), RoundScaled(g.advance, size, ff.upem));
        Fixed aw = 0, lsb = 0;
        Rect r;
        EXPECT_EQ(OutlineMetrics(1, &c, Point{1, 1}, Point{1, 1}, nullptr, nullptr, &aw, &lsb, &r), noErr);
        // Fix2Long rounds the 16.16 advance to a whole number, so the comparison is made in whole
        // pixels.
        EXPECT_EQ(Fix2Long(aw), RoundScaled(g.advance, size, ff.upem));
        EXPECT_EQ(r.left, FloorScaled(g.x_min, size, ff.upem));
        EXPECT_EQ(r.right, CeilScaled(g.x_max, size, ff.upem));
        EXPECT_EQ(r.top, FloorScaled(g.y_min, size, ff.upem));
        EXPECT_EQ(r.bottom, CeilScaled(g.y_max, size, ff.upem));
        // The left bearing is the ink's left edge rounded to nearest, while r.left above is the
        // same edge rounded down.
        EXPECT_EQ(Fix2Long(lsb), RoundScaled(g.x_min, size, ff.upem));
      }
    }
    // At 12 points scaled by 3/2 across and 1/2 down.
    TextSize(12);
    for (const auto& g : ff.glyphs) {
      const char c = char(g.code);
      Fixed aw = 0;
      Rect r;
      // A Point lists its vertical part first, so {1, 3} over {2, 2} is 1/2 down and 3/2 across.
      EXPECT_EQ(OutlineMetrics(1, &c, Point{1, 3}, Point{2, 2}, nullptr, nullptr, &aw, nullptr, &r), noErr);
      // 12 * 3/2 is written as 36 over 2 to stay in whole numbers: an advance of 500 units in 1000
      // gives 500 * 36 / 2000 = 9.
      EXPECT_EQ(Fix2Long(aw), RoundScaled(g.advance, 36, 2 * ff.upem)) << g.code;
      EXPECT_EQ(r.right, CeilScaled(g.x_max, 36, 2 * ff.upem)) << g.code;
      // The vertical scale is 12 over 2, so an em is 6 pixels high.
      EXPECT_EQ(r.bottom, CeilScaled(g.y_max, 12, 2 * ff.upem)) << g.code;
    }
  }
  return checked;
}

TEST_F(FontService, MetricsOfInstalledFontsEqualFontTools) {
  // Skipped when not one font matches; if some do, those are checked and the rest are passed over.
  if (CheckFixture(std::string(DZ_FIXTURES_DIR) + "/fonts/installed-metrics.csv") == 0) {
    GTEST_SKIP() << "the installed fonts are of other versions than the fixture's";
  }
}

// fontTools' reading of the program's fonts as they are now (they are rebuilt
// from time to time), through the fixture generator run as a child process.
std::string ReadOwnFontsWithFontTools() {
  namespace fs = std::filesystem;
  const std::string src = DZ_SOURCE_DIR;
  // The process id keeps test programs that run at the same time from writing to one file.
  const std::string out = ::testing::TempDir() + "own-font-metrics-" + std::to_string(getpid()) + ".csv";
  std::vector<std::string> args = {"/usr/bin/python3", src + "/tools/fontservice/gen_metric_fixture.py", out,
                                   "--base", src};
  std::vector<std::string> fonts;
  for (const auto& entry : fs::directory_iterator(src + "/resources/fonts")) {
    if (entry.path().extension() == ".otf") fonts.push_back(entry.path().string());
  }
  // A directory is listed in no set order, so sorting gives the generator the same arguments each
  // time.
  std::sort(fonts.begin(), fonts.end());
  args.insert(args.end(), fonts.begin(), fonts.end());
  std::vector<char*> argv;
  // argv points into the strings of args, so args must be complete before this loop and stay
  // unchanged until the child is started.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, hence the full path of the interpreter. It returns an error
  // number, 0 for success.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  // An empty string stands for each way of failing: the wait itself, an end by a signal, or an
  // exit status other than 0. WEXITSTATUS has a meaning only once WIFEXITED is true, so the order
  // of the tests matters.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  // The file is left for the caller to remove.
  return out;
}

TEST_F(FontService, MetricsOfTheProgramsFontsEqualFontTools) {
  const std::string fixture = ReadOwnFontsWithFontTools();
  ASSERT_FALSE(fixture.empty()) << "fontTools (python3-fonttools) could not read the fonts";
  // 20 is the number of members in the table of the next test. None may be passed over here,
  // because the fixture was just made from these same files. A font added to or taken from the
  // folder changes this number and that table.
  EXPECT_EQ(CheckFixture(fixture), 20);
  std::remove(fixture.c_str());
}

TEST_F(FontService, TheProgramsFontsAreRegisteredFromTheFontFolder) {
  struct Case {
    const char* family;
    // In the order of iteration. The whole list is compared, so a surplus member fails as well as
    // a lacking one.
    std::vector<FMFontStyle> styles;
    const char* plain_postscript;
  };
  const Case cases[] = {
      {"KVCenturyNew", {0, 1, 2, 3}, "KVCenturyNew"},
      {"KVCenturyOldGreek", {0, 2}, "KVCenturyOldGreek"},
      {"KVArrow", {0}, "KVArrow"},
      {"KVBinary", {0}, "KVBinary"},
      {"KVNegate", {0}, "KVNegate"},
      {"KVRelation", {0}, "KVRelation"},
      {"KVVariable2", {0, 1}, "KVVariable2"},
      {"KVVariableF", {0}, "KVVariableF"},
      {"KVEtc", {0}, "KVEtc"},
      {"KVExtra", {0}, "KVExtra"},
      {"KVa Fermat", {0}, "KVaFermat"},
      {"KVa Pascal", {0}, "KVaPascal"},
      {"KVa Fraktur", {0}, "KVaFraktur"},
      {"VORizoz", {0, 2}, "VORizozRoman"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    FMFontFamilyInstanceIterator it;
    ASSERT_EQ(FMCreateFontFamilyInstanceIterator(Family(c.family), &it), noErr);
    std::vector<FMFontStyle> styles;
    FMFont font;
    FMFontStyle style;
    while (FMGetNextFontFamilyInstance(&it, &font, &style, nullptr) == noErr) {
      styles.push_back(style);
      EXPECT_TRUE(FMIsOwnFont(font));
      FourCharCode format = 0;
      FMGetFontFormat(font, &format);
      EXPECT_EQ(format, kFMFormatOpenTypeCFF);
    }
    EXPECT_EQ(styles, c.styles);
    char ps[64];
    // Style 0 is asked for, so each family in the table needs a plain member. PostScript names
    // have no spaces: "KVa Fermat" answers as "KVaFermat".
    ASSERT_TRUE(FMGetFamilyPostScriptName(Family(c.family), 0, ps, sizeof ps));
    EXPECT_STREQ(ps, c.plain_postscript);
  }
  char ps[64];
  ASSERT_TRUE(FMGetFamilyPostScriptName(Family("VORizoz"), 2, ps, sizeof ps));
  EXPECT_STREQ(ps, "VORizozItalic");
  // Mac OS Roman codes through the fonts' own maps.
  FMFont serif = Member("VORizoz", 0);
  EXPECT_NE(FMGetGlyphForByte(serif, 0xD0), 0u);  // en dash
  // 0xD1 is the em dash, which must not share the en dash's glyph.
  EXPECT_NE(FMGetGlyphForByte(serif, 0xD0), FMGetGlyphForByte(serif, 0xD1));
}

// The program's fonts are its own however their folder is named (here
// through a symbolic link); the system's fonts never are.
TEST_F(FontService, TheProgramsFontsAreItsOwnThroughALinkedFolder) {
  const std::filesystem::path link = dztest::TestOutputPath("fonts-through-a-link/fonts");
  // Takes away a link left by an earlier run, since creating one that exists would throw. The link
  // itself is removed, not the folder it points to.
  std::filesystem::remove(link);
  std::filesystem::create_directory_symlink(ProgramResourceFolder() / "fonts", link);
  FMSetFontFolder(link.c_str());
  const FMFont own = Member("KVCenturyNew", 2), system = Member("Times", 0);
  // Asked while the linked folder is in force. The results are kept in variables so that the usual
  // folder can be restored before they are checked.
  const bool ownIsOwn = FMIsOwnFont(own), systemIsOwn = FMIsOwnFont(system);
  FMSetFontFolder(nullptr);
  EXPECT_TRUE(ownIsOwn);
  // Without this, a Times that was not found could pass the next check for the wrong reason.
  EXPECT_NE(system, kInvalidFont);
  EXPECT_FALSE(systemIsOwn);
}

// A family of a two-byte script that the machine lacks draws in the font
// the set-up installs for those scripts (scripts/packages.txt), which
// fontconfig finds for the script's characters: a hidden family for each
// script, whose text is read a character of one or two bytes at a time,
// each measured by the rule of every other font (design units scaled by the
// size over the units per em) and set at its first byte.
TEST_F(FontService, MissingTwoByteFamiliesDrawInASubstitute) {
  const FMFontFamily japanese = Family("Hiragino Kaku Gothic Pro W3");
  ASSERT_NE(japanese, kInvalidFontFamily) << "no font of the East Asian scripts is installed";
  // Two names that are both missing share the hidden family of their script, while the Korean name
  // below leads to another.
  EXPECT_EQ(Family("Hiragino Mincho ProN W6"), japanese);
  EXPECT_NE(Family("AppleMyungjo"), kInvalidFontFamily);
  EXPECT_NE(Family("AppleMyungjo"), japanese);
  FMFontFamilyIterator it;
  ASSERT_EQ(FMCreateFontFamilyIterator(&it), noErr);
  // The hidden family can be found by name but does not show up in the list of families.
  for (FMFontFamily listed = 0; FMGetNextFontFamily(&it, &listed) == noErr;) EXPECT_NE(listed, japanese);
  const FMFont font = Member("Hiragino Kaku Gothic Pro W3", 0);
  EXPECT_TRUE(FMIsTwoByteFont(font));
  EXPECT_FALSE(FMIsTwoByteFont(Member("Times", 0)));

  const UInt8 text[] = {0x93, 0xFA, 'A', 0x85, 0x40, 0x93};  // "Japan"'s first, A, no character, a cut lead byte
  // The last argument is the number of bytes left from this position, by which the service can
  // tell a whole pair from a lead byte that was cut off.
  const FMCharacter ideograph = FMGetCharacter(font, text, sizeof text);
  EXPECT_EQ(ideograph.length, 2);
  EXPECT_EQ(ideograph.unicode, 0x65E5u);
  EXPECT_NE(ideograph.glyph, 0u);
  const FMCharacter letter = FMGetCharacter(font, text + 2, 4);
  EXPECT_EQ(letter.length, 1);
  EXPECT_EQ(letter.unicode, UInt32('A'));
  for (size_t at : {size_t(3), size_t(5)}) {
    const FMCharacter missing = FMGetCharacter(font, text + at, sizeof text - at);
    // The pair at 3 is taken whole though it has no character; the lone lead byte at 5 counts as
    // one. Neither length is 0, so a caller that steps by length keeps moving.
    EXPECT_EQ(missing.length, at == 3 ? 2 : 1) << at;
    EXPECT_EQ(missing.glyph, 0u) << at;  // the missing-character box
    // A missing character stays in the font asked for. A character that is found names its own
    // font, which is why the face below comes from ideograph.font.
    EXPECT_EQ(missing.font, font) << at;
  }

  TextFont(japanese);
  TextFace(0);
  TextSize(20);
  FT_Face face = reinterpret_cast<FT_Face>(FMGetFontFTFace(ideograph.font));
  ASSERT_NE(face, nullptr);
  // FT_LOAD_NO_SCALE gives design units, whatever size the shared face is set to.
  ASSERT_EQ(FT_Load_Glyph(face, ideograph.glyph, FT_LOAD_NO_SCALE), 0);
  const long upem = face->units_per_EM, advance = face->glyph->metrics.horiAdvance;
  // RoundScaled's rule in integers: an advance of 1000 in an em of 1000 at size 20 gives (40000 +
  // 1000) / 2000 = 20.
  EXPECT_EQ(TextWidth(text, 0, 2), (2 * advance * 20 + upem) / (2 * upem));
  // One entry for each byte of the text, not for each character.
  Fixed widths[6];
  Rect boxes[6];
  ASSERT_EQ(OutlineMetrics(6, text, Point{1, 1}, Point{1, 1}, nullptr, nullptr, widths, nullptr, boxes), noErr);
  EXPECT_GT(widths[0], 0);
  // The second byte of a pair has no width and an empty box, so adding up the entries counts the
  // pair once. Entry 4, below, is the second byte of the pair without a character.
  EXPECT_EQ(widths[1], 0);
  EXPECT_TRUE(boxes[1].left == 0 && boxes[1].right == 0 && boxes[1].top == 0 && boxes[1].bottom == 0);
  EXPECT_GT(boxes[0].bottom, 0);  // ink above the baseline
  EXPECT_EQ(widths[4], 0);
  // The pieces are cut where characters end: bytes 0-1, 2, 3-4 and 5.
  EXPECT_EQ(TextWidth(text, 0, 6), TextWidth(text, 0, 2) + CharWidth('A') + TextWidth(text, 3, 2) + CharWidth(0x93));
}

TEST_F(FontService, TextWidthsAndScaledMeasurement) {
  TextFont(Family("Times"));
  TextFace(0);
  TextSize(12);
  const char text[] = "Wave";
  SInt16 sum = 0;
  // A text's width is the sum of its characters' whole-pixel widths, so nothing is added or taken
  // away between pairs such as "Wa".
  for (char c : std::string(text)) sum += CharWidth(c);
  EXPECT_EQ(TextWidth(text, 0, 4), sum);
  EXPECT_EQ(TextWidth(text, 1, 2), CharWidth('a') + CharWidth('v'));
  EXPECT_EQ(StringWidth(P("Wave").data()), sum);

  FontInfo at12, at24;
  GetFontInfo(&at12);
  Point numer{2, 2}, denom{1, 1};
  // Size 12 scaled by 2/1 must measure like a real size of 24. The lambda sets 12 again before it
  // returns, because the two arguments may be evaluated in either order.
  EXPECT_EQ(StdTxMeas(4, text, &numer, &denom, &at24), [&] {
    TextSize(24);
    SInt16 w = TextWidth(text, 0, 4);
    TextSize(12);
    return w;
  }());
  // The scale passed in comes back unchanged.
  EXPECT_EQ(numer, (Point{2, 2}));
  // Both values are rounded, so they may differ by one: 10.4 gives 10, doubled 20, while 20.8
  // gives 21.
  EXPECT_GE(at24.ascent, 2 * at12.ascent - 1);
  EXPECT_LE(at24.ascent, 2 * at12.ascent + 1);
  EXPECT_TRUE(IsOutline(Point{1, 1}, Point{1, 1}));

  SInt16 yMax = 0, yMin = 0;
  EXPECT_EQ(OutlineMetrics(4, text, Point{1, 1}, Point{1, 1}, &yMax, &yMin, nullptr, nullptr, nullptr), noErr);
  EXPECT_GT(yMax, 0);
  EXPECT_LE(yMin, 0);
  EXPECT_EQ(OutlineMetrics(-1, text, Point{1, 1}, Point{1, 1}, nullptr, nullptr, nullptr, nullptr, nullptr), paramErr);
  // The vertical denominator is 0. This is refused with paramErr, like the negative count above.
  EXPECT_EQ(OutlineMetrics(1, text, Point{1, 1}, Point{0, 1}, nullptr, nullptr, nullptr, nullptr, nullptr), paramErr);
}

TEST_F(FontService, MeasurementIgnoresWhatDrawingSetsOnTheFace) {
  // The drawing layer sizes and shears the same FreeType face.
  FMFont font = Member("Times New Roman", 0);
  FT_Face face = reinterpret_cast<FT_Face>(FMGetFontFTFace(font));
  ASSERT_NE(face, nullptr);
  TextFont(Family("Times New Roman"));
  TextFace(0);
  TextSize(40);
  const char probe[] = "Qk";
  Rect plain[2], drawn[2];
  // Q is measured before the face is touched, k for the first time while it is sheared. The test
  // so covers a repeated measurement as well as a first one.
  ASSERT_EQ(OutlineMetrics(1, probe, Point{1, 1}, Point{1, 1}, nullptr, nullptr, nullptr, nullptr, plain), noErr);
  // 16.16 values: x gains half of y (0x8000 is 0.5) and y stays as it is.
  FT_Matrix shear{0x10000, 0x8000, 0, 0x10000};
  FT_Set_Transform(face, &shear, nullptr);
  // Sizes are in 1/64 point, so this sets 7 points, which are 7 pixels at 72 dpi, against the
  // port's 40.
  FT_Set_Char_Size(face, 0, 7 * 64, 72, 72);
  ASSERT_EQ(OutlineMetrics(1, probe, Point{1, 1}, Point{1, 1}, nullptr, nullptr, nullptr, nullptr, drawn), noErr);
  ASSERT_EQ(OutlineMetrics(1, probe + 1, Point{1, 1}, Point{1, 1}, nullptr, nullptr, nullptr, nullptr, drawn + 1),
            noErr);
  // The face belongs to the service, so the shear must not outlive the test. It also has to be
  // gone before k's reference box is taken.
  FT_Set_Transform(face, nullptr, nullptr);
  ASSERT_EQ(OutlineMetrics(1, probe + 1, Point{1, 1}, Point{1, 1}, nullptr, nullptr, nullptr, nullptr, plain + 1),
            noErr);
  EXPECT_EQ(drawn[0], plain[0]);
  EXPECT_EQ(drawn[1], plain[1]);  // first measured while sheared
}

TEST_F(FontService, SyntheticBoldWidensByOnePixel) {
  TextFont(Family("Symbol"));
  TextSize(12);
  TextFace(0);
  SInt16 plain = CharWidth('a');
  FontInfo plain_info;
  GetFontInfo(&plain_info);
  TextFace(1);
  // Symbol has no bold member, so this bold is synthesised: one pixel wider, and the widest
  // advance grows with it while the ascent stays.
  EXPECT_EQ(CharWidth('a'), plain + 1);
  FontInfo bold_info;
  GetFontInfo(&bold_info);
  EXPECT_EQ(bold_info.widMax, plain_info.widMax + 1);
  EXPECT_EQ(bold_info.ascent, plain_info.ascent);
  TextFace(2);  // italic changes no metric
  // Face 2 replaces face 1, so the extra pixel is gone.
  EXPECT_EQ(CharWidth('a'), plain);
}

TEST_F(FontService, PortStateIsTheCurrentPortsOwn) {
  TextState mine;
  SetPortTextState(&mine);
  TextFont(20);
  TextSize(30);
  TextFace(0x1FF);
  EXPECT_EQ(mine.txFont, 20);
  EXPECT_EQ(mine.txSize, 30);
  // The face keeps its low eight bits: 0x1FF becomes 0xFF.
  EXPECT_EQ(mine.txFace, 0xFF);
  EXPECT_EQ(GetPortTextState(), &mine);
  // mine is a local variable, so the port must let go of it before the test returns; TearDown then
  // restores the usual state.
  SetPortTextState(nullptr);
  EXPECT_NE(GetPortTextState(), &mine);
  // An unknown family draws in the application font, and that is recorded;
  // size 0 is 12 points.
  ResetFontFallbacks();
  // Face 0x23 counts as style 3: its 0x20 bit plays no part in choosing the font, as the recorded
  // fallback shows.
  TextState odd{12345, 0x23, kTextModeSrcOr, 0};
  TextState app{kApplicationFontFamily, 0x23, kTextModeSrcOr, 12};
  EXPECT_EQ(ResolvePortFont(odd, nullptr), ResolvePortFont(app, nullptr));
  EXPECT_EQ(ResolvePortFont(app, nullptr), Member("Geneva", 3));
  // A single record, although three ports were resolved: asking for the application font itself is
  // no fallback.
  EXPECT_EQ(GetFontFallbacks(), (std::vector<FontFallback>{{12345, 3, kApplicationFontFamily}}));
  ResetFontFallbacks();
  EXPECT_TRUE(GetFontFallbacks().empty());
}

// A document names a styled member by its full name (the equation's default
// styles do) or its PostScript name: either finds a family of its own whose
// plain member is that font, so it draws in its style with face 0.
TEST_F(FontService, AFontIsFoundByItsFullAndPostScriptNames) {
  struct Case {
    const char* name;
    const char* family;
    FMFontStyle style;
    const char* spelled;  // the family's name as the service gives it
  };
  const Case cases[] = {
      {"KVCenturyNew Italic", "KVCenturyNew", 2, "KVCenturyNew Italic"},
      {"KVCenturyNew-Italic", "KVCenturyNew", 2, "KVCenturyNew Italic"},
      {"kvcenturynew bold italic", "KVCenturyNew", 3, "KVCenturyNew Bold Italic"},
      {"KVCenturyNew Bold", "KVCenturyNew", 1, "KVCenturyNew Bold"},
      {"KVCenturyOldGreek Italic", "KVCenturyOldGreek", 2, "KVCenturyOldGreek Italic"},
      {"KVVariable2-Bold", "KVVariable2", 1, "KVVariable2 Bold"},
      {"VORizozItalic", "VORizoz", 2, "VORizoz Italic"},
      // A plain member's names find its family.
      {"KVaFraktur", "KVa Fraktur", 0, "KVa Fraktur"},
      {"VORizoz Roman", "VORizoz", 0, "VORizoz"},
      {"LiberationSerif-Bold", "Liberation Serif", 1, "Liberation Serif Bold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FMFontFamily family = Family(c.name);
    ASSERT_NE(family, kInvalidFontFamily);
    EXPECT_EQ(Name(family), c.spelled);
    FMFontStyle intrinsic = -1;
    // The same font reached in two ways: as the plain member of the family with the full name, and
    // as the styled member of the real family. Intrinsic style 0 means the former counts it as
    // plain, so its slant or weight is not applied a second time.
    EXPECT_EQ(Member(c.spelled, 0, &intrinsic), Member(c.family, c.style));
    EXPECT_EQ(intrinsic, 0);
    FMFontFamily owner = 0;
    FMFontStyle style = -1;
    // The way back leads to the real family and the true style, not to the family found by the
    // full name.
    EXPECT_EQ(FMGetFontFamilyInstanceFromFont(Member(c.name, 0), &owner, &style), noErr);
    EXPECT_EQ(owner, Family(c.family));
    EXPECT_EQ(style, c.style);
  }
  char ps[64];
  ASSERT_TRUE(FMGetFamilyPostScriptName(Family("KVCenturyNew Italic"), 0, ps, sizeof ps));
  EXPECT_STREQ(ps, "KVCenturyNew-Italic");
  // The numbers stay; the full names are not listed as families.
  const FMFontFamily italic = Family("KVCenturyNew Italic");
  FMResetFontService();
  // As with the other families, the number must come out the same when the service builds its
  // lists again.
  EXPECT_EQ(Family("KVCenturyNew Italic"), italic);
  FMFontFamilyIterator it;
  ASSERT_EQ(FMCreateFontFamilyIterator(&it), noErr);
  FMFontFamily family;
  while (FMGetNextFontFamily(&it, &family) == noErr) EXPECT_NE(family, italic);
  FMDisposeFontFamilyIterator(&it);
}

}  // namespace

namespace {

// Sizes and ratios that come from pictures can be huge: the 16.16 advance
// saturates instead of overflowing.
TEST_F(FontService, HugeScaledAdvancesSaturate) {
  TextFont(Family("KVCenturyNew"));
  // A size of 32767 scaled again by 32767 is far beyond what 16.16 can hold, which is just under
  // 32768 pixels. The call still succeeds and gives the largest Fixed value, where wrapping round
  // could give a small or negative advance.
  TextSize(32767);
  const char c = 'W';
  Fixed aw = 0;
  Rect r;
  EXPECT_EQ(OutlineMetrics(1, &c, Point{32767, 32767}, Point{1, 1}, nullptr, nullptr, &aw, nullptr, &r), noErr);
  EXPECT_EQ(aw, Fixed(INT32_MAX));
}

}  // namespace
