// Pasted plain text read as linear math: words of spoken arithmetic, in any
// case, put the spoken-text reader first; other text tries AsciiMath first.
#include <gtest/gtest.h>

#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "exchange/PasteMathText.h"
#include "platform/text/TextEncoding.h"
#include "tests/MathMLConvert/LatexImport.h"

namespace {

std::string Read(bool (*import)(const std::string&, std::string&, const st_import_param&), const std::string& text) {
  std::string kvf;
  EXPECT_TRUE(import(text, kvf, latextest::MacParams())) << text;
  return latextest::ContentOf(kvf);
}

std::string Pasted(const std::string& text) {
  std::string kvf;
  EXPECT_TRUE(ReadPastedMathText(text, kvf)) << text;
  return latextest::ContentOf(kvf);
}

}  // namespace

TEST(PasteMathText, PicksTheReaderByTheWords) {
  EXPECT_EQ(Pasted("x squared plus 1"), Read(ImportFromMathSpeech, "x squared plus 1"));
  EXPECT_EQ(Pasted("X SQUARED PLUS 1"), Read(ImportFromMathSpeech, "X SQUARED PLUS 1"));
  EXPECT_EQ(Pasted("sum_(i=1)^n i"), Read(ImportFromAsciiMath, "sum_(i=1)^n i"));
  EXPECT_EQ(Pasted("sum_(i=1)^n i"), "\\B{\\T(39,0){\\B{\\C(i)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}");
  // "?" is the character, not the first symbol without a name.
  EXPECT_EQ(Pasted("a ? b"), "\\B{\\C(a)\\C(?)\\C(b)}");
  // Text AsciiMath refuses goes to the spoken-text reader.
  std::string kvf;
  EXPECT_FALSE(ReadPastedMathText("caf\xE9", kvf));
}

// A typed character Mac OS Roman lacks reads as its paste does, unless the
// readers place it nowhere (a bare "\u", which the model holds only as '?').
TEST(PasteMathText, ATypedCharacterReadsAsItsPasteUnlessPlacedNowhere) {
  struct Case {
    UInt32 codePoint;
    bool read;
  };
  constexpr Case kCases[] = {
      {0x03B1, true},   // α, a symbol
      {0x2266, true},   // ≦, a relation symbol
      {0x222C, true},   // ∬, an integral
      {0x4E2D, true},   // 中, two-byte text
      {0x0436, false},  // ж
      {0x211D, true},   // ℝ, the double-struck R
      {0x1D400, true},  // 𝐀, the bold A
      {0x0105, false},  // ą
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.codePoint);
    std::string utf8, kvf;
    AppendUtf8(utf8, c.codePoint);
    ASSERT_EQ(ReadTypedCharacter(c.codePoint, kvf), c.read);
    if (c.read) EXPECT_EQ(latextest::ContentOf(kvf), Pasted(utf8));
  }
}
