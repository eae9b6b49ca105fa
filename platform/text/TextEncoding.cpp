/*
 * Converts text between Mac OS Roman and UTF-8, passing each character through its Unicode code
 * point. One table serves both directions: indexed by byte going out, searched by code point
 * coming back. The two converters to Mac OS Roman share the decoder and differ in what they do
 * with a character that fails: one refuses the whole text, the other shows a question mark.
 */
#include "platform/text/TextEncoding.h"

#include <array>

// Entry i belongs to byte 0x80 + i, so the order is the encoding itself: 0x2260 at index 45 is
// byte 0xAD.
const UInt16 kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

UInt32 MacRomanToUnicode(UInt8 byte) { return byte < 0x80 ? byte : kMacRomanHigh[byte - 0x80]; }

// Returns -1 when no byte stands for the code point; callers must test for it before narrowing to
// char.
int UnicodeToMacRoman(UInt32 codePoint) {
  if (codePoint < 0x80) return int(codePoint);
  for (int i = 0; i < 128; ++i)
    if (kMacRomanHigh[i] == codePoint) return 0x80 + i;
  return -1;
}

void AppendUtf8(std::string& out, UInt32 cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // For example, 0x2260 gives E2 89 A0.
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Returns the bytes consumed, or 0 for malformed input, leaving *codePoint untouched. The caller
// must keep `at` below text.size(), since the lead byte is read unconditionally.
size_t DecodeUtf8(std::string_view text, size_t at, UInt32* codePoint) {
  const UInt8 lead = UInt8(text[at]);
  UInt32 cp;
  size_t extra;
  if (lead < 0x80) {
    cp = lead, extra = 0;
  } else if ((lead & 0xE0) == 0xC0) {
    cp = lead & 0x1F, extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    cp = lead & 0x0F, extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    cp = lead & 0x07, extra = 3;
  } else {
    return 0;
  }
  // The lead byte counts too: a three-byte form with two bytes left (2 <= 2) is cut short.
  if (text.size() - at <= extra) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const UInt8 c = UInt8(text[at + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms and surrogates are not well-formed.
  static constexpr std::array<UInt32, 4> kMinimum = {0, 0x80, 0x800, 0x10000};
  // C0 80, for instance, decodes to 0, below the two-byte minimum 0x80.
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *codePoint = cp;
  return extra + 1;
}

std::string MacRomanToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, MacRomanToUnicode(UInt8(c)));
  return out;
}

// After a refusal *out still holds the characters converted before the bad one, so use it only on
// true.
bool Utf8ToMacRoman(std::string_view text, std::string* out) {
  out->clear();
  out->reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    UInt32 cp = 0;
    const size_t length = DecodeUtf8(text, i, &cp);
    const int b = length != 0 ? UnicodeToMacRoman(cp) : -1;
    if (b < 0) return false;
    *out += char(b);
    i += length;
  }
  return true;
}

std::string Utf8ToMacRomanShown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    UInt32 cp = 0;
    const size_t length = DecodeUtf8(text, i, &cp);
    const int b = length != 0 ? UnicodeToMacRoman(cp) : -1;
    out += b >= 0 ? char(b) : '?';
    // A malformed byte advances by one, so the loop always ends: a cut-off E2 89 shows as two
    // question marks, a well-formed unmapped character as one.
    i += length != 0 ? length : 1;
  }
  return out;
}
