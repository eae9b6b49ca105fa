// Counting the math pieces of a LaTeX text, and telling LaTeX text from
// other text: one pass, checked against asking for each piece in turn.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/latex/MlLatex.h"
#include "tests/MathMLConvert/LatexImport.h"

namespace {

// The count as the pieces were once counted: piece 1, 2, ... each found
// from the start of the text, until one is missing.
unsigned short CountPieceByPiece(const std::string& text, bool tryWrapped) {
  std::string piece;
  int kind = 0;
  unsigned short count = 0;
  CMlError error;
  while (count < 65535 && CMlLatex::FindMath(text, piece, kind, count + 1, true, true, error)) ++count;
  if (count == 0 && tryWrapped && CMlLatex::FindMath("$" + text + "$", piece, kind, 1, true, true, error)) count = 1;
  return count;
}

// Whether a text is LaTeX, step by step on the piece-by-piece count.
bool IsLatexStepByStep(const std::string& text) {
  if (text.find("amath") != std::string::npos) return false;
  // A doubled backquote is LaTeX's opening quotation mark, no AsciiMath mark.
  std::string singles = text;
  for (std::size_t at = singles.find("``"); at != std::string::npos; at = singles.find("``", at + 2))
    singles.replace(at, 2, "\"\"");
  const std::size_t quote = singles.find('`');
  if (text.find('$') == std::string::npos && quote < 100 && singles.find('`', quote + 1) != std::string::npos)
    return false;
  if (CountPieceByPiece(text, false) != 0) return true;
  const std::size_t backslash = text.find('\\');
  if (backslash == std::string::npos) return false;
  const char next = backslash + 1 < text.size() ? text[backslash + 1] : '\0';
  if (next == ' ') return false;
  return next < '0' || next > '9';
}

unsigned short Count(const std::string& text, bool tryWrapped) {
  unsigned short count = 0xBEEF;
  EXPECT_TRUE(GetNumOfMathInLatex(text, latextest::MacParams(), count, tryWrapped));
  return count;
}

}  // namespace

TEST(LatexCount, CountsAndTellsAsPieceByPieceOnRandomTexts) {
  static constexpr char kAlphabet[] = {'$', '{', '}', '\\', '(', ')', '[', ']', '%', 'a', '\n', '`', ' ', '1'};
  std::mt19937 random(86);
  std::uniform_int_distribution<std::size_t> length(0, 24), pick(0, sizeof kAlphabet - 1);
  for (int i = 0; i < 10000; ++i) {
    std::string text;
    for (std::size_t n = length(random); n > 0; --n) text += kAlphabet[pick(random)];
    SCOPED_TRACE(text);
    const bool wrapped = i % 2 == 1;
    ASSERT_EQ(Count(text, wrapped), CountPieceByPiece(text, wrapped));
    ASSERT_EQ(IsLatexString(text), IsLatexStepByStep(text));
  }
}

TEST(LatexCount, CountsThePiecesImportNumbers) {
  struct Case {
    const char* text;
    unsigned short plain;    // without the retry
    unsigned short wrapped;  // with it
    int error;               // why the plain count stopped
  };
  const Case cases[] = {
      {"a $x$ b $$y$$ c", 2, 2, 10},
      {"$$x$$", 1, 1, 10},
      {"x^2", 0, 1, 10},
      {"$\\{$ ${a$b}$", 2, 2, 10},
      {"\\[ a \\\\{ b } \\]", 1, 1, 10},
      {"$x$ $y", 1, 1, 8},
      {"$x", 0, 0, 8},
      {"$$x$", 0, 1, 8},
      {"$$$$", 1, 1, 10},
      {"\\$5 and \\$6", 0, 1, 10},
      {"", 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Count(c.text, false), c.plain);
    EXPECT_EQ(MlLastReport().error.m_iCode, c.error);
    EXPECT_EQ(Count(c.text, true), c.wrapped);
  }
}

TEST(LatexCount, TheCountStopsAt65535) {
  std::string text;
  for (int i = 0; i < 70000; ++i) text += "$x$";
  EXPECT_EQ(Count(text, false), 65535);
}

TEST(LatexCount, TellsLatexFromOtherText) {
  struct Case {
    const char* text;
    bool latex;
  };
  const Case cases[] = {
      {"$x$", true},
      {"x \\in A", true},
      {"\\alpha", true},
      {"ends in \\", true},
      {"\\{", true},
      {"a \\ b", false},
      {"costs \\5", false},
      {"plain text", false},
      {"amath x^2 endamath", false},
      {"$x$ amath", false},
      {"`x^2` \\alpha", false},
      {"`x` costs $5$", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLatexString(c.text), c.latex) << c.text;
}

// A price list pasted as text is asked once, in a pass over its pieces
// (piece by piece took minutes on such a text; the import benchmark times
// the pass).
TEST(LatexCount, APriceListIsToldInOnePass) {
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "$x$ price ";
  EXPECT_TRUE(IsLatexString(text));
  EXPECT_EQ(Count(text, false), 4000);
}
