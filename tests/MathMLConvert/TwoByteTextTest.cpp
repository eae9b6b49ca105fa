// East Asian characters read from Unicode text become the two-byte text the
// program keeps: the encoding the user's language names, else the
// character's script's, in the font the engine names for that encoding; and
// the KVF reader takes that font back to the same encoding.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlEncoding.h"
#include "MathMLConvert/core/MlTwoByteText.h"
#include "MathMLConvert/mathml/MathMLText.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/MathMLConvert/MathMLImportSupport.h"

namespace {

// Hiragino Kaku Gothic Pro W3 by its Shift_JIS name: the Mac's Japanese font.
const std::string kMacJapaneseFont = "\x83\x71\x83\x89\x83\x4D\x83\x6D\x8A\x70\x83\x53 Pro W3";

struct TwoByteCase {
  const char* what;
  char32_t code;
  const char* language;
  int platform;
  std::optional<std::string> bytes;  // none: no two-byte form
  const char* fontName;
};

const TwoByteCase kCases[] = {
    {"hiragana is Japanese", 0x3042, "", 1, "\x82\xA0", kMacJapaneseFont.c_str()},
    {"katakana is Japanese on Windows too", 0x30A2, "", 0, "\x83\x41", "MS UI Gothic"},
    {"the language's encoding first: kana in Korean", 0x3042, "ko", 1, "\xAA\xA2", "AppleMyungjo"},
    {"Hangul is Korean", 0xAC00, "", 0, "\xB0\xA1", "GulimChe"},
    {"Hangul is Korean where the language's encoding lacks it", 0xAC00, "ja", 1, "\xB0\xA1", "AppleMyungjo"},
    {"a Han ideograph takes the language's encoding", 0x4E00, "ko", 1, "\xEC\xE9", "AppleMyungjo"},
    {"a Han ideograph without a language: Japanese first", 0x4E00, "", 1, "\x88\xEA", kMacJapaneseFont.c_str()},
    {"one Japanese lacks: traditional Chinese next", 0x8AAA, "", 1, "\xBB\xA1", "Apple LiSung"},
    {"one only simplified Chinese has", 0x4EEC, "", 0, "\xC3\xC7", "SimSun"},
    {"CJK punctuation is shared as the ideographs are", 0x3002, "", 1, "\x81\x42", kMacJapaneseFont.c_str()},
    {"a Cyrillic letter in the language's encoding", 0x0416, "ja", 1, "\x84\x47", kMacJapaneseFont.c_str()},
    {"a Cyrillic letter is no East Asian script's", 0x0416, "", 1, std::nullopt, ""},
    {"half-width katakana are one byte in Shift_JIS", 0xFF71, "", 1, std::nullopt, ""},
    {"a Thai letter no encoding writes", 0x0E01, "ja", 1, std::nullopt, ""},
    {"an ideograph past the first plane", 0x20000, "", 1, std::nullopt, ""},
};

TEST(TwoByteText, EachCharacterTakesItsEncodingAndFont) {
  for (const TwoByteCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::optional<MlTwoByteCharacter> made = MlTwoByteCharacterOf(c.code, c.language, c.platform);
    ASSERT_EQ(made.has_value(), c.bytes.has_value());
    if (!made) continue;
    EXPECT_EQ(made->bytes, *c.bytes);
    EXPECT_EQ(made->fontName, c.fontName);
    // The font alone tells the encoding back, whatever the language.
    const char* charset = MlTwoByteCharsetOfRun(made->fontName, "", made->bytes);
    ASSERT_NE(charset, nullptr);
    std::string back;
    ASSERT_TRUE(MlConvertEncoding(made->bytes, charset, "UTF-8", back));
    EXPECT_EQ(back, MlUtf8Of(c.code));
  }
}

// The three readers of Unicode text make the same run of one character.
TEST(TwoByteText, EveryReaderMakesTheRun) {
  const std::string japanese = "\\B{\\W[,,,,,0,12,0,,1](\x88\xEA)}";
  const std::string korean = "\\B{\\W[,,,,,0,12,0,,1](\xB0\xA1)}";
  EXPECT_EQ(mathmltest::Import("<math><mi>\xE4\xB8\x80</mi></math>", mathmltest::ImportParams(), "").content,
            japanese);
  EXPECT_EQ(latextest::ImportLatex("$\xE4\xB8\x80$", 1, "").content, japanese);
  // AsciiMath reads in the environment's language, which Hangul never
  // depends on.
  std::string kvf;
  ASSERT_TRUE(ImportFromAsciiMath("\xEA\xB0\x80", kvf, latextest::MacParams()));
  EXPECT_EQ(latextest::ContentOf(kvf), korean);
}

// A run's two-byte items in order, each with its bytes and the name of the
// font its attribute numbers.
std::vector<std::pair<std::string, std::string>> TwoByteRuns(const std::string& kvf) {
  std::vector<std::pair<std::string, std::string>> runs;
  for (std::size_t at = kvf.find("\\W["); at != std::string::npos; at = kvf.find("\\W[", at + 1)) {
    const std::size_t list = at + 3, open = kvf.find("](", list);
    if (open == std::string::npos) break;
    std::size_t field = list;
    for (int comma = 0; comma < 5 && field < open; ++field)
      if (kvf[field] == ',') ++comma;
    const std::string number = kvf.substr(field, kvf.find(',', field) - field);
    const std::size_t font = kvf.find("\\FONT(" + number + ",");
    const std::size_t name = font == std::string::npos ? font : font + 7 + number.size();
    runs.emplace_back(kvf.substr(open + 2, kvf.find(')', open) - open - 2),
                      name == std::string::npos ? "" : kvf.substr(name, kvf.find(')', name) - name));
  }
  return runs;
}

// Japanese, Korean, traditional and simplified Chinese runs, each in its
// system's font, come back from MathML as they were.
TEST(TwoByteText, RunsComeBackFromMathML) {
  std::ifstream in(std::string(DZ_FIXTURES_DIR) + "/MathMLConvert/kvf/two-byte-scripts.kvf", std::ios::binary);
  const std::string kvf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(kvf.empty());
  st_export_param p{};
  p.nMinimizeAttr = 1;
  std::string mathml;
  ASSERT_TRUE(ExportToMathML(kvf, mathml, p, "", "", ""));
  EXPECT_EQ(MlLastReport().warnings.OutputToString(), "");
  const mathmltest::Imported back = mathmltest::Import(mathml, mathmltest::ImportParams(), "");
  ASSERT_TRUE(back.ok) << back.detail;
  EXPECT_EQ(back.warnings, "");
  // The fixture holds "あ一" as one run; it comes back a character a run.
  std::vector<std::pair<std::string, std::string>> expected = TwoByteRuns(kvf);
  ASSERT_EQ(expected.size(), 4u);
  expected.insert(expected.begin() + 1, {expected[0].first.substr(2), expected[0].second});
  expected[0].first.resize(2);
  EXPECT_EQ(TwoByteRuns(back.kvf), expected);
}

}  // namespace
