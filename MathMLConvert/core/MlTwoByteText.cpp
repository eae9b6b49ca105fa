#include "MathMLConvert/core/MlTwoByteText.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "MathMLConvert/core/MlEncoding.h"
#include "MathMLConvert/core/MlPreference.h"
#include "platform/text/KeyScript.h"
#include "platform/text/TwoByteText.h"

namespace {

// The two-byte scripts in the order of their codes (Japanese 1, traditional
// Chinese 2, Korean 3, simplified Chinese 25): the language that names each
// (none names a Chinese one: "zh" alone tells neither) and the locale whose
// font the engine sets it in. The platform knows each script's encoding.
struct TwoByteEncoding {
  SInt16 script;
  const char* language;
  const char* locale;
  const char* Charset() const { return CharsetOfScript(script); }
};
constexpr TwoByteEncoding kEncodings[] = {
    {smJapanese, "ja", "Japanese_Japan.932"},
    {smTradChinese, "", "Chinese (Traditional)_Taiwan.950"},
    {smKorean, "ko", "Korean_Korea.949"},
    {smSimpChinese, "", "Chinese (Simplified)_China.936"},
};

const TwoByteEncoding* EncodingOfLanguage(const std::string& language) {
  if (language.empty()) return nullptr;
  const auto* found = std::find_if(std::begin(kEncodings), std::end(kEncodings),
                                   [&language](const TwoByteEncoding& e) { return language == e.language; });
  return found == std::end(kEncodings) ? nullptr : found;
}

const char* CharsetOfFont(std::string_view fontName) { return CharsetOfScript(ScriptOfFontName(fontName)); }

// Whether the encoding reads each pair of bytes as exactly one character.
bool ReadsEveryPair(const char* charset, std::string_view bytes) {
  if (bytes.size() < 2) return false;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::string character;
    if (!MlConvertEncoding(bytes.substr(i, 2), charset, "UTF-32LE", character) || character.size() != 4) return false;
  }
  return true;
}

// The blocks of the East Asian scripts: the script whose encoding a
// character of the block takes, or none for one the scripts share.
struct ScriptBlock {
  char32_t first, last;
  SInt16 script;  // smRoman: shared, the first encoding that has it
};
constexpr ScriptBlock kScriptBlocks[] = {
    {0x1100, 0x11FF, smKorean},    // Hangul Jamo
    {0x2E80, 0x2FDF, smRoman},     // CJK and Kangxi radicals
    {0x3000, 0x303F, smRoman},     // CJK symbols and punctuation
    {0x3040, 0x30FF, smJapanese},  // Hiragana, Katakana
    {0x3100, 0x312F, smRoman},     // Bopomofo
    {0x3130, 0x318F, smKorean},    // Hangul compatibility Jamo
    {0x31F0, 0x31FF, smJapanese},  // Katakana phonetic extensions
    {0x3200, 0x33FF, smRoman},     // enclosed CJK letters, CJK compatibility
    {0x3400, 0x4DBF, smRoman},     // CJK unified ideographs extension A
    {0x4E00, 0x9FFF, smRoman},     // CJK unified ideographs
    {0xAC00, 0xD7AF, smKorean},    // Hangul syllables
    {0xF900, 0xFAFF, smRoman},     // CJK compatibility ideographs
    {0xFF00, 0xFFEF, smRoman},     // half-width and full-width forms
};

const ScriptBlock* BlockOf(char32_t code) {
  const auto* found = std::find_if(std::begin(kScriptBlocks), std::end(kScriptBlocks),
                                   [code](const ScriptBlock& b) { return code >= b.first && code <= b.last; });
  return found == std::end(kScriptBlocks) ? nullptr : found;
}

// A character in an encoding that writes it in two bytes.
struct EncodedCharacter {
  const TwoByteEncoding* encoding;
  std::string bytes;
};

// Nothing where the encoding lacks the character or writes it in another
// number of bytes (half-width kana are one).
std::optional<EncodedCharacter> EncodeInTwoBytes(const TwoByteEncoding& encoding, char32_t code) {
  const char utf32[4] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
                         static_cast<char>((code >> 16) & 0xFF), static_cast<char>((code >> 24) & 0xFF)};
  std::string bytes;
  if (!MlConvertEncoding(std::string_view(utf32, 4), "UTF-32LE", encoding.Charset(), bytes) || bytes.size() != 2)
    return std::nullopt;
  return EncodedCharacter{&encoding, std::move(bytes)};
}

std::optional<EncodedCharacter> EncodeByLanguageOrScript(char32_t code, const std::string& language) {
  if (const TwoByteEncoding* own = EncodingOfLanguage(language))
    if (std::optional<EncodedCharacter> encoded = EncodeInTwoBytes(*own, code)) return encoded;
  const ScriptBlock* block = BlockOf(code);
  if (!block) return std::nullopt;
  for (const TwoByteEncoding& encoding : kEncodings) {
    if (block->script != smRoman && block->script != encoding.script) continue;
    if (std::optional<EncodedCharacter> encoded = EncodeInTwoBytes(encoding, code)) return encoded;
  }
  return std::nullopt;
}

}  // namespace

bool MlIsTwoByteScriptFont(std::string_view fontName) { return CharsetOfFont(fontName) != nullptr; }

const char* MlTwoByteCharset(const std::string& language) {
  const TwoByteEncoding* encoding = EncodingOfLanguage(language);
  return encoding ? encoding->Charset() : nullptr;
}

const char* MlTwoByteCharsetOfRun(std::string_view fontName, const std::string& language, std::string_view bytes) {
  if (const char* charset = CharsetOfFont(fontName)) return charset;
  if (const char* charset = MlTwoByteCharset(language)) return charset;
  const auto* found = std::find_if(std::begin(kEncodings), std::end(kEncodings),
                                   [bytes](const TwoByteEncoding& e) { return ReadsEveryPair(e.Charset(), bytes); });
  return found == std::end(kEncodings) ? nullptr : found->Charset();
}

std::optional<MlTwoByteCharacter> MlTwoByteCharacterOf(char32_t code, const std::string& language, int platform) {
  std::optional<EncodedCharacter> encoded = EncodeByLanguageOrScript(code, language);
  if (!encoded) return std::nullopt;
  const char* locale = encoded->encoding->locale;
  return MlTwoByteCharacter{std::move(encoded->bytes),
                            platform != 0 ? GetMacLocaleFont(locale) : GetWinLocaleFont(locale)};
}
