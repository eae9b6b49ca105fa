#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <string_view>

#include "platform/text/TextEncoding.h"
#include "platform/text/KeyScript.h"
#include "platform/text/TextFolding.h"
#include "platform/text/ThreadConverters.h"
#include "platform/text/TwoByteText.h"

namespace {

TEST(TextEncoding, Utf8RoundTripOfEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  std::string back;
  ASSERT_TRUE(Utf8ToMacRoman(MacRomanToUtf8(all), &back));
  EXPECT_EQ(back, all);
}

TEST(TextEncoding, RefusesWhatMacRomanCannotHold) {
  std::string out;
  EXPECT_TRUE(Utf8ToMacRoman("caf\xC3\xA9 \xE2\x82\xAC", &out));  // é and €
  EXPECT_EQ(out, "caf\x8E \xDB");
  for (const char* bad : {"\xE4\xB8\x80",            // a CJK character
                          "\xC3",                    // cut short
                          "\xC0\xAF",                // overlong
                          "\xED\xA0\x80",            // a surrogate
                          "\xF4\x90\x80\x80",        // beyond U+10FFFF
                          "\x80"}) {                 // a stray continuation byte
    EXPECT_FALSE(Utf8ToMacRoman(bad, &out)) << bad;
  }
}

TEST(TextEncoding, TextForShowingMarksWhatMacRomanLacks) {
  EXPECT_EQ(Utf8ToMacRomanShown("caf\xC3\xA9 \xE4\xB8\x80!"), "caf\x8E ?!");  // é, then a CJK character
  EXPECT_EQ(Utf8ToMacRomanShown("a\xC3"), "a?");                               // cut short
}

// Mac OS Roman: a with grave 0x88, A with grave 0xCB, e with acute 0x8E,
// E with acute 0x83, o with diaeresis 0x9A, O with diaeresis 0x85, y with
// diaeresis 0xD8, Y with diaeresis 0xD9, sharp s 0xA7, ae 0xBE.
TEST(TextFolding, CaseAndMarksAreEachToldApartOrIgnored) {
  struct Case {
    const char* a;
    const char* b;
    bool equalIgnoringCase;           // marks count
    bool equalIgnoringMarks;          // case counts
    bool equalIgnoringBoth;
  } cases[] = {
      {"Times", "TIMES", true, false, true},
      {"caf\x8E", "CAF\x83", true, false, true},
      {"caf\x8E", "cafe", false, true, true},
      {"caf\x8E", "CAFE", false, false, true},
      {"\x88\x9A\xD8", "\xCB\x85\xD9", true, false, true},
      {"\xA7", "S", false, false, false},  // sharp s has no capital and no mark
      {"\xBE", "ae", false, false, false},
      {"Times", "Time", false, false, false},
  };
  const auto pascal = [](const char* text) {
    std::string p(1, char(std::char_traits<char>::length(text)));
    return p + text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    const std::string a = pascal(c.a), b = pascal(c.b);
    const auto* x = reinterpret_cast<const unsigned char*>(a.data());
    const auto* y = reinterpret_cast<const unsigned char*>(b.data());
    EXPECT_EQ(EqualString(x, y, false, true), c.equalIgnoringCase);
    EXPECT_EQ(EqualString(x, y, true, false), c.equalIgnoringMarks);
    EXPECT_EQ(EqualString(x, y, false, false), c.equalIgnoringBoth);
    EXPECT_EQ(EqualString(x, y, true, true), a == b);
  }
}

TEST(TextFolding, UpperCasingMacRomanAndUtf8Names) {
  unsigned char roman[] = "\x06" "caf\x8E\xD8\xA7";
  UpperString(roman, true);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(roman + 1), 6), "CAF\x83\xD9\xA7");
  UpperString(roman, false);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(roman + 1), 6), "CAFEY\xA7");
  struct Case {
    const char* name;
    const char* upperWithoutMarks;
  } names[] = {
      {"abc.kvs", "ABC.KVS"},
      {"caf\xC3\xA9.kv\xC5\x9B", "CAFE.KV\xC5\x9B"},  // ś, beyond Latin-1, stays as it is
      {"e\xCC\x81t\xC3\xA9.k\xCC\x8Avs", "ETE.KVS"},   // decomposed marks go
      {"bad\xFF.kvs", "BAD\xFF.KVS"},                       // not UTF-8: kept
  };
  for (const Case& c : names) EXPECT_EQ(UpperStringUtf8(c.name, false), c.upperWithoutMarks) << c.name;
  EXPECT_EQ(UpperStringUtf8("caf\xC3\xA9", true), "CAF\xC3\x89");
}

// A font's script from the start of its name, also a name spelled in its
// own encoding (Hiragino in Shift_JIS).
TEST(TwoByteText, AFontNameTellsItsScript) {
  const struct {
    const char* name;
    SInt16 script;
  } cases[] = {
      {"Hiragino Kaku Gothic Pro W3", smJapanese},
      {"\x83\x71\x83\x89\x83\x4D\x83\x6D\x8A\x70\x83\x53 Pro W3", smJapanese},
      {"Apple LiSung", smTradChinese},
      {"AppleMyungjo", smKorean},
      {"STSong", smSimpChinese},
      {"Times", smRoman},
      {"hiragino", smRoman},  // names are spelled as the systems spell them
      {"", smRoman},
  };
  for (const auto& c : cases) EXPECT_EQ(ScriptOfFontName(c.name), c.script) << c.name;
  EXPECT_STREQ(CharsetOfScript(smJapanese), "CP932");
  EXPECT_EQ(CharsetOfScript(smRoman), nullptr);
}

// One character at a time in the script's encoding: a byte read alone, a
// pair, a pair that is no character (both bytes taken), a lead byte cut off
// by the end of the text, which is never read past.
TEST(TwoByteText, CharactersDecodeByTheirScript) {
  const struct {
    const char* what;
    SInt16 script;
    std::string_view bytes;
    TwoByteCharacter expected;
  } cases[] = {
      {"Shift_JIS ideograph", smJapanese, "\x93\xFA\x96\x7B", {2, 0x65E5}},
      {"Shift_JIS ASCII", smJapanese, "A\x93\xFA", {1, 'A'}},
      {"Shift_JIS half-width katakana", smJapanese, "\xB1", {1, 0xFF71}},
      {"Big5", smTradChinese, "\xA4\xA4", {2, 0x4E2D}},
      {"EUC-KR", smKorean, "\xC7\xD1", {2, 0xD55C}},
      {"GB2312", smSimpChinese, "\xBA\xBA", {2, 0x6C49}},
      {"an unassigned pair", smJapanese, "\x85\x40" "A", {2, 0}},
      {"a lead byte before a blank", smJapanese, "\x81 ", {2, 0}},
      {"a lead byte at the end", smJapanese, "\x93", {1, 0}},
      {"a pair cut by the text's end", smJapanese, std::string_view("\x93\xFA", 1), {1, 0}},
      {"empty text", smJapanese, "", {0, 0}},
      {"a one-byte script", smRoman, "\x93\xFA", {0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeTwoByteCharacter(c.script, c.bytes), c.expected) << c.what;
}

// The text through the converter, as far as it goes; "<failed>" on a
// conversion error.
std::string Through(iconv_t cd, std::string_view text) {
  char out[64];
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size(), outLeft = sizeof out;
  char* target = out;
  if (iconv(cd, &in, &inLeft, &target, &outLeft) == size_t(-1)) return "<failed>";
  return std::string(out, sizeof out - outLeft);
}

TEST(ThreadConverters, EachUseStartsInTheInitialShiftState) {
  // A stateful encoding: the kanji is written after the escape into JIS X
  // 0208, which a converter left in that state would leave out.
  const std::string first = Through(ThreadConverter("ISO-2022-JP", "UTF-8"), "\xE6\x97\xA5");
  EXPECT_EQ(first.substr(0, 3), "\x1B$B");
  EXPECT_EQ(Through(ThreadConverter("ISO-2022-JP", "UTF-8"), "\xE6\x97\xA5"), first);
}

TEST(ThreadConverters, MoreEncodingsThanAreKeptStillConvert) {
  const char* const targets[] = {"CP932",     "CP949",      "CP950",    "GB2312",   "UTF-16LE", "UTF-16BE",
                                 "UTF-32LE",  "ISO-8859-1", "MACINTOSH", "EUC-JP",  "UTF-32BE", "CP1252"};
  for (int round = 0; round < 2; ++round)
    for (const char* target : targets) {
      const iconv_t fresh = iconv_open(target, "UTF-8");
      ASSERT_NE(fresh, kNoConverter) << target;
      EXPECT_EQ(Through(ThreadConverter(target, "UTF-8"), "Ab"), Through(fresh, "Ab")) << target << " round " << round;
      iconv_close(fresh);
    }
  EXPECT_EQ(ThreadConverter("NO-SUCH-ENCODING", "UTF-8"), kNoConverter);
}

}  // namespace
