// Font descriptions and glyph measurement over the installed classic fonts.
#include <gtest/gtest.h>

#include <limits>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/HFontInfo.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "tests/support/FontTestSupport.h"

namespace {

using dztest::Family;
using dztest::P;

// Starts each test from a known port and compares the port with before_ at the end. A test that
// changes the port itself, by set_font or by a direct write, has to put the old values back before
// it returns. The state found at the start is restored last.
class FontMetrics : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *GetPortTextState();
    // A port with settings of its own, which no measurement may change.
    TextState port{Family("Courier"), 2, kTextModeSrcXor, 17};
    *GetPortTextState() = port;
    before_ = port;
  }
  void TearDown() override {
    EXPECT_EQ(*GetPortTextState(), before_) << "the port's text settings changed";
    *GetPortTextState() = saved_;
  }
  TextState saved_, before_;
};

// The port takes the size as a whole number, 12.7 giving 12, while m_size in the description stays
// at 12.7. The fixture's XOR mode gives the kTextModeSrcOr check its point, since the call has to
// set the mode as well.
TEST_F(FontMetrics, SetFontMakesTheDescriptionCurrent) {
  HFontInfo f;
  f.set_font(P("Times").data(), 1, 12.7f);
  const TextState set = *GetPortTextState();
  EXPECT_EQ(set.txFont, 20);
  EXPECT_EQ(set.txFace, 1);
  EXPECT_EQ(set.txSize, 12);  // cut to a whole number
  EXPECT_EQ(set.txMode, kTextModeSrcOr);
  // Size 0 and an empty name keep what the description had.
  f.set_font(P("").data(), 0, 0.0f);
  EXPECT_EQ(f.m_name, "Times");
  EXPECT_FLOAT_EQ(f.m_size, 12.7f);
  // This overload takes a family number and still fills in the name. A negative size counts like
  // 0, so 12.7 stays.
  f.set_font(Family("Symbol"), 2, -3.0f);
  EXPECT_EQ(f.m_name, "Symbol");
  EXPECT_EQ(f.m_face, 2);
  EXPECT_FLOAT_EQ(f.m_size, 12.7f);
  f.m_size = 12;
  f.set_font(P("Times").data(), 0, 0.0f);
  EXPECT_FLOAT_EQ(f.m_size, 12.0f);
  // A size past 16 bits (a document's) is held to the largest the port takes.
  f.set_font(P("Times").data(), 0, 3e19f);
  EXPECT_EQ(GetPortTextState()->txSize, 32767);
  *GetPortTextState() = before_;
}

// Converting a float outside the range of SInt16 is undefined in C++, so the value has to be
// limited before the cast. The cut goes towards zero, -3.5 giving -3; infinity ends at 32767,
// -1e30 at -32768, and NaN gives 0.
TEST(PortTextSize, IsCutToAWholeNumberAndHeldTo16Bits) {
  const struct {
    float size;
    SInt16 port;
  } cases[] = {{12.7f, 12}, {-3.5f, -3}, {32767.9f, 32767}, {40000.0f, 32767}, {3e19f, 32767}, {-1e30f, -32768},
               {std::numeric_limits<float>::infinity(), 32767}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(port_text_size(c.size), c.port) << c.size;
}

TEST_F(FontMetrics, CopyAndCompare) {
  HFontInfo a, b;
  a.m_name = "";
  b.m_name = "Helvetica";
  a.m_face = b.m_face = 1;
  a.m_size = b.m_size = 12;
  EXPECT_TRUE(a == b);  // an empty name equals any name
  b.m_face = 0;
  EXPECT_FALSE(a == b);

  HFontInfo src;
  src.m_name = "times";
  src.m_face = 3;
  src.m_size = 0;
  src.m_ascent = 9;
  src.m_leading = 2;
  HFontInfo dst;
  dst.m_size = 14;
  dst.from_copy(src);
  EXPECT_EQ(std::string(dst.m_name.view()), "Times");  // the service's spelling
  EXPECT_EQ(dst.m_face, 3);
  EXPECT_FLOAT_EQ(dst.m_size, 14.0f);  // size 0 is not copied over
  EXPECT_EQ(dst.m_ascent, 9);
  EXPECT_EQ(dst.m_leading, 2);

  src.m_name = "Font Not Installed";
  HFontInfo missing(src);
  EXPECT_EQ(std::string(missing.m_name.view()),
            "Font Not Installed");  // kept, not lost
  // empty() is an action here that clears the name; is_empty() is the question. Assignment carries
  // the empty name over, where set_font would have kept the old one.
  src.m_name.empty();
  dst = src;
  EXPECT_TRUE(dst.m_name.is_empty());

  HCharInfo c;
  c.m_code = 'x';
  c.m_width = 7;
  HFontInfo font;
  font.m_name = "Symbol";
  font.m_size = 9;
  c = font;  // the font part only
  EXPECT_EQ(std::string(c.m_name.view()), "Symbol");
  EXPECT_EQ(c.m_code, 'x');
  EXPECT_EQ(c.m_width, 7);
}

TEST_F(FontMetrics, FontInfoAndCurrentStyle) {
  HFontInfo f;
  f.get_font_info(Family("Times"), 0, 24.0f);
  TextState probe{Family("Times"), 0, kTextModeSrcOr, 24};
  // The expected numbers come from a port set by hand to the same font. It is put back before the
  // comparisons, or TearDown would report the probe's settings.
  TextState keep = *GetPortTextState();
  *GetPortTextState() = probe;
  FontInfo expected;
  GetFontInfo(&expected);
  *GetPortTextState() = keep;
  EXPECT_EQ(f.m_ascent, expected.ascent);
  EXPECT_EQ(f.m_descent, expected.descent);
  EXPECT_EQ(f.m_widMax, expected.widMax);
  EXPECT_EQ(f.m_leading, expected.leading);
  EXPECT_GT(f.m_ascent, 0);

  HFontInfo cur;
  cur.m_size = 40;
  cur.get_current_style();
  EXPECT_EQ(std::string(cur.m_name.view()), "Courier");
  EXPECT_EQ(cur.m_face, 2);
  EXPECT_FLOAT_EQ(cur.m_size, 17.0f);
  GetPortTextState()->txSize = 0;  // below 1: the size is kept
  cur.get_current_style();
  EXPECT_FLOAT_EQ(cur.m_size, 17.0f);
  GetPortTextState()->txSize = 17;
}

TEST_F(FontMetrics, FontKinds) {
  struct Case {
    const char* name;
    bool open_type;
  };
  // A name that is empty or not installed answers false to both questions, so false from
  // is_OpenType_font does not mean that the font is a Type 1 font.
  for (const Case& c : {Case{"", false}, Case{"No Such Family", false}, Case{"Times", true},
                        Case{"Times New Roman", true}, Case{"Symbol", true}}) {
    HFontInfo f;
    f.m_name = c.name;
    EXPECT_EQ(f.is_OpenType_font(), c.open_type) << c.name;
    EXPECT_FALSE(f.is_Type1PS_font()) << c.name;
  }
  // Without an installed font the face is 0, even where the name itself contains "Bold Italic".
  HFontInfo none;
  EXPECT_EQ(none.get_font_face_from_OpenType_name(), 0);
  none.m_name = "Bold Italic Font Not Installed";
  EXPECT_EQ(none.get_font_face_from_OpenType_name(), 0);
}

// Expected metrics of one byte straight from the port calls.
struct Raw {
  SInt32 width, lsb, left, top, right, bottom;
};
// Measures one byte at scale 1/1 with the port calls alone, as a reference for HCharInfo. Those
// calls work on the current port, so the wanted settings go into it first and the kept state
// returns afterwards.
Raw MeasureRaw(SInt16 family, SInt16 face, SInt16 size, UInt8 byte) {
  TextState keep = *GetPortTextState();
  *GetPortTextState() = TextState{family, face, kTextModeSrcOr, size};
  Fixed lsb;
  Rect r;
  OutlineMetrics(1, &byte, Point{1, 1}, Point{1, 1}, nullptr, nullptr, nullptr, &lsb, &r);
  Raw raw{CharWidth(byte), SInt32(Fix2Long(lsb)), r.left, r.top, r.right, r.bottom};
  *GetPortTextState() = keep;
  return raw;
}

TEST_F(FontMetrics, OneCharacter) {
  HCharInfo c;
  c.get_char_info(Family("Times"), 0, 36, 'g');
  const Raw g = MeasureRaw(Family("Times"), 0, 36, 'g');
  EXPECT_EQ(c.m_code, 'g');
  EXPECT_EQ(c.m_width, g.width);
  EXPECT_EQ(c.m_lsb, g.lsb);
  EXPECT_EQ(c.m_left, g.left);
  EXPECT_EQ(c.m_right, g.right);
  EXPECT_EQ(c.m_top, g.top);
  EXPECT_EQ(c.m_bottom, g.bottom);
  // The box counts upwards from the baseline: m_top holds the low edge and m_bottom the high one,
  // the reverse of a QuickDraw screen rectangle.
  EXPECT_LT(c.m_top, 0);  // the descender is below the baseline
  EXPECT_GT(c.m_bottom, 0);
  EXPECT_GT(c.m_ascent, 0);
  // A byte of 128 or more is stored sign-extended and measured by its low byte.
  c.get_char_info(P("Times").data(), 0, 36, char(0xA5));
  // char(0xA5) is -91 where char is signed, and -91 in 16 unsigned bits is 0xFFA5; its low byte is
  // 0xA5 again.
  EXPECT_EQ(c.m_code, 0xFFA5);
  EXPECT_EQ(c.m_width, MeasureRaw(Family("Times"), 0, 36, 0xA5).width);
}

// Codes 464, 465 and 301 in any font, and 208 and 209 in the program's own
// fonts, are minus signs as wide as another character.
TEST_F(FontMetrics, DashCodesMeasureAsWideMinusSigns) {
  struct Case {
    const char* font;
    SInt16 face;
    UInt16 code;
    char like;  // 0: measured as the byte itself
  };
  // The low byte of 464 is 208 (464 - 256), yet the two codes differ: Times treats 464 as a wide
  // minus and 208 as a plain byte. Among the fonts listed, those whose names begin with KV take
  // 208 and 209 as minus signs too; VORizoz and Times New Roman do not.
  const Case cases[] = {
      {"Times", 0, 464, 'n'},        {"Times", 0, 465, 'M'},         {"Times", 0, 301, '0'},
      {"Times", 0, 208, 0},          {"KVCenturyNew", 0, 208, 'n'},  {"KVCenturyNew", 0, 209, 'M'},
      {"KVCenturyNew", 0, 464, 'n'}, {"KVCenturyNew", 0, 465, 'M'},  {"KVCenturyNew", 0, 301, '0'},
      {"KVCenturyNew", 3, 208, 'n'}, {"KVCenturyNew", 2, 209, 'M'},  {"VORizoz", 0, 208, 0},
      {"VORizoz", 2, 465, 'M'},      {"Times New Roman", 0, 209, 0}, {"KVVariable2", 0, 208, 'n'},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.font) + " " + std::to_string(k.code) + " face " + std::to_string(k.face));
    const SInt16 family = Family(k.font);
    ASSERT_GT(family, 0);
    HCharInfo c;
    c.m_name = k.font;
    c.m_face = k.face;
    c.m_size = 30;
    c.m_code = k.code;
    c.get_char_info();
    EXPECT_EQ(c.m_code, k.code);
    if (k.like == 0) {
      const Raw self = MeasureRaw(family, k.face, 30, UInt8(k.code));
      EXPECT_EQ(c.m_width, self.width);
      EXPECT_EQ(c.m_left, self.left);
      EXPECT_EQ(c.m_right, self.right);
      EXPECT_EQ(c.m_bottom, self.bottom);
      continue;
    }
    // The expected box is put together from two characters: top and bottom from '-', left, right
    // and lsb from the look-alike. The width is the distance between the edges, not the advance
    // from CharWidth; edges at 1 and 15 give 14.
    const Raw minus = MeasureRaw(family, k.face, 30, '-');
    const Raw like = MeasureRaw(family, k.face, 30, UInt8(k.like));
    EXPECT_EQ(c.m_top, minus.top);
    EXPECT_EQ(c.m_bottom, minus.bottom);
    EXPECT_EQ(c.m_left, like.left);
    EXPECT_EQ(c.m_right, like.right);
    EXPECT_EQ(c.m_lsb, like.lsb);
    EXPECT_EQ(c.m_width, std::abs(like.right - like.left));
  }
  // A "KV" name the service does not know still gets the wide minus, measured
  // in the font the port falls back to.
  HCharInfo c;
  c.m_name = "KVVariable";
  c.m_size = 30;
  c.m_code = 208;
  c.get_char_info();
  const Raw n = MeasureRaw(kApplicationFontFamily, 0, 30, 'n');
  EXPECT_EQ(c.m_width, std::abs(n.right - n.left));
  EXPECT_EQ(c.m_top, MeasureRaw(kApplicationFontFamily, 0, 30, '-').top);
}

TEST_F(FontMetrics, ScaledAndTwoByteMeasurement) {
  const SInt16 times = Family("Times");
  HCharInfo plain, scaled;
  plain.get_char_info(times, 0, 24, 'W');
  // The two points are numerator and denominator of a scale: 12 points times 2/1 has to measure
  // the same as 24 points set directly.
  EXPECT_TRUE(scaled.get_std_info(Point{2, 2}, Point{1, 1}, times, 0, 12, 'W'));
  EXPECT_EQ(scaled.m_width, plain.m_width);
  EXPECT_EQ(scaled.m_right, plain.m_right);
  EXPECT_EQ(scaled.m_bottom, plain.m_bottom);
  EXPECT_EQ(scaled.m_ascent, plain.m_ascent);
  EXPECT_EQ(scaled.m_code, 'W');
  HCharInfo wide;
  // Point lists v before h, so {1, 3} keeps the height at 12 points and makes the width 36. The
  // expected bottom is half the 24-point one, rounded up: 17 gives 8 + 1 = 9, and 16 gives 8.
  wide.get_std_info(Point{1, 3}, Point{1, 1}, times, 0, 12, 'W');
  EXPECT_EQ(wide.m_bottom,
            plain.m_bottom / 2 + (plain.m_bottom % 2 != 0));     // 12 pt high
  EXPECT_EQ(wide.m_width, MeasureRaw(times, 0, 36, 'W').width);  // 36 pt wide

  HCharInfo two;
  // The high byte is the first character, 0x4156 being 'A' then 'V'. Widths add up, while the left
  // edge is that of the first character.
  two.get_twobyte_info(times, 0, 20, UInt16('A' << 8 | 'V'));
  EXPECT_EQ(two.m_code, ('A' << 8) | 'V');
  EXPECT_EQ(two.m_width, MeasureRaw(times, 0, 20, 'A').width + MeasureRaw(times, 0, 20, 'V').width);
  EXPECT_EQ(two.m_left, MeasureRaw(times, 0, 20, 'A').left);
}

}  // namespace
