/*
 * Checks the handle-based HString class, the in-place Pascal string helpers, float2str and the Mac
 * Roman conversions by what they return and leave behind. Several HString checks pair the text
 * with GetHandleSize, because the size of the block and the length of the text can differ.
 * Formatted copies and appends go through one buffer shared by the strings; tests that depend on
 * its size release it first, so that they do not inherit a larger one. The planned allocation
 * failure and the list of alerts are shared state too, set or cleared around the call they
 * concern.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>

#include "foundation/HString.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"

namespace {

std::string Text(const HString& s) { return std::string(s.view()); }

std::string Pascal(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

TEST(HString, ConstructionAndOwnership) {
  HString plain("50% off");  // a C text is never a format
  EXPECT_EQ(Text(plain), "50% off");
  EXPECT_EQ(plain.length(), 7);

  HString none;
  EXPECT_TRUE(none.is_empty());
  EXPECT_EQ(none.handle(), nullptr);
  EXPECT_TRUE(HString(static_cast<const char*>(nullptr)).is_empty());

  const unsigned char pascal[] = {3, 'a', 'b', 'c'};
  HString fromPascal(pascal);
  EXPECT_EQ(Text(fromPascal), "abc");

  HString copied(plain);
  EXPECT_NE(copied.handle(), plain.handle());
  EXPECT_EQ(Text(copied), "50% off");

  // detach hands the block to the caller and leaves the string without one; attach takes such a
  // block over, so h is not disposed here. A null handle is refused.
  Handle h = copied.detach();
  EXPECT_TRUE(copied.is_empty());
  EXPECT_EQ(copied.handle(), nullptr);
  EXPECT_EQ(GetHandleSize(h), 8);  // the text and its NUL, exactly
  HString adopted;
  EXPECT_FALSE(adopted.attach(nullptr));
  EXPECT_TRUE(adopted.attach(h));
  EXPECT_EQ(Text(adopted), "50% off");
}

TEST(HString, CopyRules) {
  HString s("keep");
  const unsigned char emptyPascal[] = {0};
  EXPECT_FALSE(s.copy(emptyPascal));
  EXPECT_FALSE(s.copy(static_cast<const unsigned char*>(nullptr)));
  EXPECT_EQ(Text(s), "keep");

  HString noBlock;
  // A source without a block changes nothing, and the result then depends on the target: true
  // while it has a block of its own, false when it has none either.
  EXPECT_TRUE(s.copy(noBlock));  // the other has no block: text stays
  EXPECT_EQ(Text(s), "keep");
  HString alsoEmpty;
  EXPECT_FALSE(alsoEmpty.copy(noBlock));

  EXPECT_TRUE(s.ncopy("xyz", 0));  // an empty text in a one-byte block
  EXPECT_TRUE(s.is_empty());
  ASSERT_NE(s.handle(), nullptr);
  EXPECT_EQ(GetHandleSize(s.handle()), 1);
  EXPECT_FALSE(s.ncopy(nullptr, 3));

  EXPECT_TRUE(s.copy('q'));
  EXPECT_EQ(Text(s), "q");
  s = "assigned";
  EXPECT_EQ(Text(s), "assigned");
  const HString& same = s;
  s = same;  // copying a string onto itself keeps it
  EXPECT_EQ(Text(s), "assigned");
}

TEST(HString, AppendingIncludingFromItself) {
  HString s("ab");
  EXPECT_TRUE(s.cat('c'));
  const unsigned char de[] = {2, 'd', 'e'};
  EXPECT_TRUE(s.cat(de));
  EXPECT_FALSE(s.ncat(nullptr, 1));
  EXPECT_TRUE(s.cat(s));
  EXPECT_EQ(Text(s), "abcdeabcde");
  EXPECT_EQ(GetHandleSize(s.handle()), 11);
  // get_ptr gives null on an unlocked string, so the lock has to come before the pointer is passed
  // for %s.
  s.lock();
  EXPECT_TRUE(s.cat("|%s|", s.get_ptr()));  // formatted before the block moves
  EXPECT_EQ(Text(s), "abcdeabcde|abcdeabcde|");
  EXPECT_EQ(s.get_ptr(), nullptr);  // every operation leaves the string unlocked
  HString a, b;
  EXPECT_FALSE(a.cat(b));
}

TEST(HString, FormattedCopyGrowsTheSharedBufferInWholeSteps) {
  HString::release_format_buffer();
  HString s;
  EXPECT_EQ(HString::format_buffer_size(), 32768u);
  EXPECT_TRUE(s.copy("%d-%s", 42, "x"));
  EXPECT_EQ(Text(s), "42-x");
  const std::string chunk(20000, 'k');
  EXPECT_TRUE(s.copy("%s", chunk.c_str()));
  // 20000 characters and 20000 more make 40000, past the first 32768, so the buffer ends at two
  // whole steps, 65536.
  EXPECT_TRUE(s.cat("%s", chunk.c_str()));
  EXPECT_EQ(s.length(), 40000);
  EXPECT_EQ(HString::format_buffer_size(), 65536u);
  EXPECT_EQ(GetHandleSize(s.handle()), 40001);
}

// A format without a conversion is taken as it stands; a formatted text longer
// than the shared buffer comes out whole.
TEST(HString, FormatsWithAndWithoutConversions) {
  HString::release_format_buffer();
  HString s("x");
  EXPECT_TRUE(s.cat("plain, no conversions"));
  EXPECT_TRUE(s.cat("%d%%", 7));
  EXPECT_EQ(Text(s), "xplain, no conversions7%");
  EXPECT_EQ(GetHandleSize(s.handle()), 25);

  const std::string big(50000, 'w');
  EXPECT_TRUE(s.copy("%s|", big.c_str()));
  EXPECT_EQ(Text(s), big + "|");
  EXPECT_EQ(HString::format_buffer_size(), 65536u);
  EXPECT_TRUE(s.cat("%c", 'e'));
  EXPECT_EQ(Text(s), big + "|e");
}

TEST(HString, FormattedCopyThatCannotGrowSaysBufferOverflow) {
  // Starts from the small buffer: one of 65536 left by an earlier test would take 40000 characters
  // without growing, and the planned failure would not be met.
  HString::release_format_buffer();
  HString s("before");
  ResetAlerts();
  const std::string big(40000, 'z');
  MemTestFailAllocation(1);
  EXPECT_FALSE(s.copy("%s", big.c_str()));
  MemTestFailAllocation(0);
  EXPECT_EQ(Text(s), "before");
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].alertID, kSayAlertID);
  EXPECT_EQ(AlertsShown()[0].params[0], "Buffer overflow.");
}

TEST(HString, ReadingAndDeleting) {
  HString s("abcdefgh");
  EXPECT_EQ(s.characterAtIndex(0), 'a');
  EXPECT_EQ(s.characterAtIndex(8), 0);
  EXPECT_EQ(s.characterAtIndex(-1), 0);
  EXPECT_EQ(s.get_ptr(), nullptr);
  s.lock();
  EXPECT_STREQ(s.get_ptr(), "abcdefgh");
  s.unlock();

  struct Case {
    long first, end;
    bool ok;
    const char* after;
  };
  // The range runs from first up to but not including end, so (2, 4) removes c and d. An empty
  // range inside the text succeeds; a reversed one, a start at the end of the text and a range
  // covering the whole text are refused and change nothing.
  for (Case c : {Case{2, 4, true, "abefgh"}, Case{0, 8, false, "abcdefgh"}, Case{3, 3, true, "abcdefgh"},
                 Case{5, 4, false, "abcdefgh"}, Case{8, 8, false, "abcdefgh"}, Case{0, 7, true, "h"}}) {
    HString t("abcdefgh");
    EXPECT_EQ(t.del(c.first, c.end), c.ok) << c.first << "," << c.end;
    EXPECT_EQ(Text(t), c.after);
    EXPECT_EQ(GetHandleSize(t.handle()), 9);  // del keeps the block's size
  }
}

TEST(HString, PascalAndCOutput) {
  // A length byte reaches 255, so 300 characters are cut and the false result reports it; out
  // needs 256 bytes for the longest case. to_c takes no size, so the caller has to provide room
  // for the text and its NUL.
  HString s(std::string(300, 'p').c_str());
  unsigned char out[256];
  EXPECT_FALSE(s.to_pascal(out));
  EXPECT_EQ(out[0], 255);
  HString shortText("hi");
  EXPECT_TRUE(shortText.to_pascal(out));
  EXPECT_EQ(Pascal(out), "hi");
  char c[8];
  EXPECT_TRUE(shortText.to_c(c));
  EXPECT_STREQ(c, "hi");
  EXPECT_FALSE(shortText.to_c(nullptr));
}

// Equality does not carry over here: the empty string equals both "zzz" and "b", which differ.
// Code that needs to know about emptiness has to ask is_empty().
TEST(HString, AnEmptyStringComparesEqualToEverything) {
  HString empty, a("a"), b("b");
  EXPECT_EQ(empty.compare("zzz"), 0);
  EXPECT_TRUE(empty == b);
  EXPECT_FALSE(empty < b);
  EXPECT_FALSE(b > empty);
  EXPECT_EQ(a.compare(static_cast<const char*>(nullptr)), 0);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b > a);
  EXPECT_TRUE(a != "b");
  EXPECT_TRUE(a == "a");
}

TEST(PascalStrings, ConversionsInPlace) {
  char s[320];
  std::memset(s, 'x', 300);
  s[300] = 0;
  c2pas(s);
  EXPECT_EQ(UInt8(s[0]), 254);  // 255 bytes moved, length byte 254
  EXPECT_EQ(s[255], 'x');

  char t[8] = "abc";
  // The letters move up by one and the length takes the first byte, so the four bytes of "abc"
  // with its NUL are enough: 3, a, b, c.
  convertToPascalString(t);
  EXPECT_EQ(t[0], 3);
  EXPECT_EQ(std::string(t + 1, 3), "abc");
  EXPECT_STREQ(pas2c(t), "abc");
  EXPECT_EQ(pas2c(nullptr), nullptr);

  unsigned char dst[32], src[] = {3, 'd', 'e', 'f'};
  PStrCopy(dst, src);
  EXPECT_EQ(Pascal(dst), "def");
  PStrCat(dst, src);
  EXPECT_EQ(Pascal(dst), "defdef");
  EXPECT_EQ(PStrCopy(dst, nullptr), dst);
  EXPECT_EQ(Pascal(dst), "defdef");
}

TEST(PascalStrings, Trimming) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (Case c : {Case{" \t ab c\r\n ", "ab c"}, Case{"   ", ""}, Case{"x", "x"}, Case{"", ""}}) {
    unsigned char p[64];
    p[0] = UInt8(std::strlen(c.in));
    std::memcpy(p + 1, c.in, p[0]);
    removeLeadingAndTrailingSpaces(p);
    EXPECT_EQ(Pascal(p), c.out) << '"' << c.in << '"';
  }
}

TEST(Float2Str, Examples) {
  struct Case {
    float x;
    unsigned n;
    bool plus;
    const char* text;
  };
  // n is the largest number of decimals, not a fixed one: 2.5 with 3 stays "2.5", and 0.9999 with
  // 2 rounds up to "1". Halves go away from zero, so -0.25 with 1 gives "-0.3". The plus sign is
  // given to 1 but not to 0.
  for (Case c : {Case{2.5f, 3, false, "2.5"}, Case{1.0f, 2, true, "+1"}, Case{0.9999f, 2, false, "1"},
                 Case{-0.25f, 1, false, "-0.3"}, Case{-0.5f, 1, false, "-0.5"}, Case{0.0f, 3, true, "0"},
                 Case{12.75f, 0, false, "13"}, Case{12.4f, 0, false, "12"}, Case{100.0f, 2, false, "100"}, Case{3.14159f, 2, false, "3.14"}}) {
    char out[64];
    const int n = float2str(c.x, c.n, out, c.plus);
    EXPECT_STREQ(out, c.text) << c.x << " " << c.n;
    EXPECT_EQ(n, int(std::strlen(c.text)));
  }
  EXPECT_EQ(float2str(1.0f, 2, nullptr, false), 0);
}

TEST(Float2Str, ReverseKeepsTheSign) {
  char a[] = "-123", b[] = "abc", c[] = "+1", d[] = "";
  __str_rev(a);
  __str_rev(b);
  __str_rev(c);
  __str_rev(d);
  __str_rev(nullptr);
  EXPECT_STREQ(a, "-321");
  EXPECT_STREQ(b, "cba");
  EXPECT_STREQ(c, "+1");
  EXPECT_STREQ(d, "");
}

// Our table against glibc's MACINTOSH converter, byte by byte. glibc departs
// from Apple's published table at two codes: 0xC6 (it gives capital delta,
// Apple the increment sign) and 0xF0 (the Apple logo, put by glibc at another
// private-use code point). We follow Apple's table there.
TEST(MacRoman, MatchesGlibcMacintoshTable) {
  iconv_t cd = iconv_open("UTF-32LE", "MACINTOSH");
  ASSERT_NE(cd, iconv_t(-1));
  for (int b = 0; b < 256; ++b) {
    char in = char(b);
    UInt32 cp = 0;
    char* inp = &in;
    // The UTF-32LE bytes land straight in a UInt32, which gives the right number on a
    // little-endian machine.
    char* outp = reinterpret_cast<char*>(&cp);
    size_t inLeft = 1, outLeft = 4;
    ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), size_t(-1)) << b;
    const UInt32 expected = b == 0xC6 ? 0x2206 : b == 0xF0 ? 0xF8FF : cp;
    if (b == 0xC6) {
      // Holds glibc to its known departure, so that a change there shows up instead of being
      // hidden by the substituted value.
      EXPECT_EQ(cp, 0x0394u);
    } else if (b == 0xF0) {
      EXPECT_EQ(cp, 0xE01Eu);
    }
    EXPECT_EQ(MacRoman2Unicode(UInt32(b)), expected) << b;
    // The way back has to return the same byte for all 256 codes, so no two bytes may share a code
    // point. A result of 0 stands for byte 0 and also, as checked below, for a character that Mac
    // Roman lacks.
    EXPECT_EQ(Unicode2MacRoman(expected), b) << b;
  }
  iconv_close(cd);
  EXPECT_EQ(MacRoman2Unicode(0xDB), 0x20ACu);
  EXPECT_EQ(MacRoman2Unicode(256), 0u);
  EXPECT_EQ(Unicode2MacRoman(0x4E00), 0);
  EXPECT_EQ(Unicode2MacRoman(0x1F600), 0);  // beyond 16 bits, no cut
}

}  // namespace
