#include "platform/text/TextFolding.h"

#include "platform/text/TextEncoding.h"

namespace {

// The base letters of U+00C0 to U+00FF; '-' where there is none (Æ, Ð, ×,
// Ø, Þ, ß and their small forms stand for themselves).
constexpr char kLatin1BaseLetters[] =
    "AAAAAA-CEEEEIIII-NOOOOO--UUUUY--"
    "aaaaaa-ceeeeiiii-nooooo--uuuuy-y";
static_assert(sizeof kLatin1BaseLetters == 0x40 + 1);

constexpr UInt32 kFirstLatin1Letter = 0xC0, kLatin1Division = 0xF7, kSmallSharpS = 0xDF, kSmallYDiaeresis = 0xFF;
constexpr UInt32 kCapitalOE = 0x152, kSmallOE = 0x153, kCapitalYDiaeresis = 0x178;
constexpr UInt32 kFirstCombiningMark = 0x300, kLastCombiningMark = 0x36F;

UInt32 BaseLetter(UInt32 cp) {
  if (cp == kCapitalYDiaeresis) return 'Y';
  if (cp < kFirstLatin1Letter || cp > kSmallYDiaeresis) return cp;
  const char base = kLatin1BaseLetters[cp - kFirstLatin1Letter];
  return base == '-' ? cp : UInt32(UInt8(base));
}

UInt32 UpperCase(UInt32 cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
  if (cp == kSmallYDiaeresis) return kCapitalYDiaeresis;
  if (cp == kSmallOE) return kCapitalOE;
  if (cp > kSmallSharpS && cp < kSmallYDiaeresis && cp != kLatin1Division) return cp - 0x20;
  return cp;
}

}  // namespace

UInt32 FoldCodePoint(UInt32 cp, bool caseSensitive, bool diacSensitive) {
  if (!diacSensitive) {
    if (cp >= kFirstCombiningMark && cp <= kLastCombiningMark) return 0;
    cp = BaseLetter(cp);
  }
  return caseSensitive ? cp : UpperCase(cp);
}

bool EqualString(ConstStr255Param a, ConstStr255Param b, bool caseSensitive, bool diacSensitive) {
  if (a == nullptr || b == nullptr) return a == b;
  if (a[0] != b[0]) return false;
  for (int i = 1; i <= a[0]; ++i)
    if (FoldCodePoint(MacRomanToUnicode(a[i]), caseSensitive, diacSensitive) !=
        FoldCodePoint(MacRomanToUnicode(b[i]), caseSensitive, diacSensitive))
      return false;
  return true;
}

void UpperString(StringPtr text, bool diacSensitive) {
  if (text == nullptr) return;
  for (int i = 1; i <= text[0]; ++i) {
    const int folded = UnicodeToMacRoman(FoldCodePoint(MacRomanToUnicode(text[i]), false, diacSensitive));
    if (folded >= 0) text[i] = UInt8(folded);
  }
}

std::string UpperStringUtf8(std::string_view text, bool diacSensitive) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    UInt32 cp = 0;
    const size_t length = DecodeUtf8(text, i, &cp);
    if (length == 0) {
      out += text[i++];
      continue;
    }
    if (const UInt32 folded = FoldCodePoint(cp, false, diacSensitive)) AppendUtf8(out, folded);
    i += length;
  }
  return out;
}
