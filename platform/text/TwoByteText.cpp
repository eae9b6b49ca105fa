#include "platform/text/TwoByteText.h"

#include <iconv.h>

#include <algorithm>
#include <iterator>

#include "platform/text/KeyScript.h"
#include "platform/text/ThreadConverters.h"

namespace {

struct ScriptCharset {
  SInt16 script;
  const char* charset;
};
constexpr ScriptCharset kCharsets[] = {
    {smJapanese, "CP932"},
    {smTradChinese, "CP950"},
    {smKorean, "CP949"},
    {smSimpChinese, "CP936"},
};

// Fonts of one writing system, by the start of their names: the families
// the systems ship, some named in their own encoding.
struct ScriptFont {
  std::string_view namePrefix;
  SInt16 script;
};
constexpr ScriptFont kScriptFonts[] = {
    {"Osaka", smJapanese},
    {"MS Gothic", smJapanese},
    {"MS Mincho", smJapanese},
    {"MS PGothic", smJapanese},
    {"MS PMincho", smJapanese},
    {"MS UI Gothic", smJapanese},
    {"Meiryo", smJapanese},
    {"Hiragino", smJapanese},
    {"Yu Gothic", smJapanese},
    {"Yu Mincho", smJapanese},
    {"\x83\x71\x83\x89\x83\x4D\x83\x6D", smJapanese},  // Hiragino in Shift_JIS
    {"\x82\x6C\x82\x72", smJapanese},                  // the full-width MS of Shift_JIS names
    {"Apple LiGothic", smTradChinese},
    {"Apple LiSung", smTradChinese},
    {"LiHei Pro", smTradChinese},
    {"LiSong Pro", smTradChinese},
    {"BiauKai", smTradChinese},
    {"MingLiU", smTradChinese},
    {"PMingLiU", smTradChinese},
    {"AppleGothic", smKorean},
    {"AppleMyungjo", smKorean},
    {"Gulim", smKorean},
    {"Batang", smKorean},
    {"Dotum", smKorean},
    {"Gungsuh", smKorean},
    {"Malgun Gothic", smKorean},
    {"STHeiti", smSimpChinese},
    {"STSong", smSimpChinese},
    {"STKaiti", smSimpChinese},
    {"SimSun", smSimpChinese},
    {"NSimSun", smSimpChinese},
    {"SimHei", smSimpChinese},
};

// The code point of exactly these bytes as one character of the encoding;
// 0 when they are not one.
UInt32 DecodeCharacter(const char* charset, std::string_view bytes) {
  const iconv_t cd = ThreadConverter("UTF-32LE", charset);
  if (cd == kNoConverter) return 0;
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  unsigned char out[8] = {};
  char* target = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  if (iconv(cd, &in, &inLeft, &target, &outLeft) == size_t(-1) || inLeft != 0 || sizeof out - outLeft != 4) return 0;
  return UInt32(out[0]) | UInt32(out[1]) << 8 | UInt32(out[2]) << 16 | UInt32(out[3]) << 24;
}

const ScriptCharset* CharsetRow(SInt16 script) {
  const auto* found = std::find_if(std::begin(kCharsets), std::end(kCharsets),
                                   [script](const ScriptCharset& row) { return row.script == script; });
  return found == std::end(kCharsets) ? nullptr : found;
}

}  // namespace

SInt16 ScriptOfFontName(std::string_view name) {
  for (const ScriptFont& font : kScriptFonts)
    if (name.starts_with(font.namePrefix)) return font.script;
  return smRoman;
}

const char* CharsetOfScript(SInt16 script) {
  const ScriptCharset* row = CharsetRow(script);
  return row != nullptr ? row->charset : nullptr;
}

TwoByteCharacter DecodeTwoByteCharacter(SInt16 script, std::string_view text) {
  const ScriptCharset* row = CharsetRow(script);
  if (row == nullptr || text.empty()) return {};
  if (const UInt32 alone = DecodeCharacter(row->charset, text.substr(0, 1))) return {1, alone};
  if (text.size() < 2) return {1, 0};
  return {2, DecodeCharacter(row->charset, text.substr(0, 2))};
}
