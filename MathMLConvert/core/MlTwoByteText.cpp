#include "MathMLConvert/core/MlTwoByteText.h"

#include <algorithm>

#include "MathMLConvert/core/MlEncoding.h"
#include "MathMLConvert/core/MlImportReader.h"

namespace {

constexpr char kJapanese[] = "CP932", kTraditionalChinese[] = "CP950", kKorean[] = "CP949",
               kSimplifiedChinese[] = "CP936";

// The writing systems in the order of their script codes (Japanese 1,
// traditional Chinese 2, Korean 3, simplified Chinese 25).
constexpr const char* kScripts[] = {kJapanese, kTraditionalChinese, kKorean, kSimplifiedChinese};

// Fonts of one writing system, by the start of their names: the families
// the systems ship, some named in their own encoding.
struct ScriptFont {
  std::string_view namePrefix;
  const char* charset;
};
constexpr ScriptFont kScriptFonts[] = {
    {"Osaka", kJapanese},
    {"MS Gothic", kJapanese},
    {"MS Mincho", kJapanese},
    {"MS PGothic", kJapanese},
    {"MS PMincho", kJapanese},
    {"MS UI Gothic", kJapanese},
    {"Meiryo", kJapanese},
    {"Hiragino", kJapanese},
    {"Yu Gothic", kJapanese},
    {"Yu Mincho", kJapanese},
    {"\x83\x71\x83\x89\x83\x4D\x83\x6D", kJapanese},  // Hiragino in Shift_JIS
    {"\x82\x6C\x82\x72", kJapanese},                  // the full-width MS of Shift_JIS names
    {"Apple LiGothic", kTraditionalChinese},
    {"Apple LiSung", kTraditionalChinese},
    {"LiHei Pro", kTraditionalChinese},
    {"LiSong Pro", kTraditionalChinese},
    {"BiauKai", kTraditionalChinese},
    {"MingLiU", kTraditionalChinese},
    {"PMingLiU", kTraditionalChinese},
    {"AppleGothic", kKorean},
    {"AppleMyungjo", kKorean},
    {"Gulim", kKorean},
    {"Batang", kKorean},
    {"Dotum", kKorean},
    {"Gungsuh", kKorean},
    {"Malgun Gothic", kKorean},
    {"STHeiti", kSimplifiedChinese},
    {"STSong", kSimplifiedChinese},
    {"STKaiti", kSimplifiedChinese},
    {"SimSun", kSimplifiedChinese},
    {"NSimSun", kSimplifiedChinese},
    {"SimHei", kSimplifiedChinese},
};

const char* CharsetOfFont(std::string_view fontName) {
  for (const ScriptFont& font : kScriptFonts)
    if (fontName.starts_with(font.namePrefix)) return font.charset;
  return nullptr;
}

// Whether the encoding reads each pair of bytes as exactly one character.
bool ReadsEveryPair(const char* charset, std::string_view bytes) {
  if (bytes.size() < 2) return false;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::string character;
    if (!MlConvertEncoding(bytes.substr(i, 2), charset, "UTF-32LE", character) || character.size() != 4) return false;
  }
  return true;
}

}  // namespace

const char* MlTwoByteCharsetOfRun(std::string_view fontName, const std::string& language, std::string_view bytes) {
  if (const char* charset = CharsetOfFont(fontName)) return charset;
  if (const char* charset = MlTwoByteCharset(language)) return charset;
  const auto* found = std::find_if(std::begin(kScripts), std::end(kScripts),
                                   [bytes](const char* charset) { return ReadsEveryPair(charset, bytes); });
  return found == std::end(kScripts) ? nullptr : *found;
}
