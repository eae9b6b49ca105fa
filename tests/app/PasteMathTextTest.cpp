// Pasted plain text read as linear math: words of spoken arithmetic, in any
// case, put the spoken-text reader first; other text tries AsciiMath first.
#include <gtest/gtest.h>

#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "exchange/PasteMathText.h"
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
