// The AsciiMath and WolframAlpha writers with their entry functions.
#include <gtest/gtest.h>

#include "tests/MathMLConvert/ExportTestSupport.h"

TEST(AsciiMathWriter, DelimitersOfEachType) {
  struct Case {
    int16_t type;
    const char* expected;
  } cases[] = {
      {0, ""},
      {1, "``"},
      // "amath  endamath" with its run of blanks made one.
      {2, "amath endamath"},
      {3, "amath "},
      {7, ""},
      {-1, ""},
  };
  for (const Case& c : cases) {
    std::string out = "untouched";
    EXPECT_TRUE(ExportToAsciiMath(EmptyEquation(), out, {0, c.type}));
    EXPECT_EQ(out, c.expected) << c.type;
  }
}

TEST(AsciiMathWriter, WolframAlphaIgnoresTheDelimiters) {
  std::string out = "untouched";
  EXPECT_TRUE(ExportToWolframAlpha(EmptyEquation(), out, {0, 2}));
  EXPECT_EQ(out, "");
}

TEST(AsciiMathWriter, EntryFunctionsReportABadText) {
  for (auto* exporter : {&ExportToAsciiMath, &ExportToWolframAlpha}) {
    std::string out = "untouched";
    EXPECT_FALSE(exporter(KvfDocument("\\B{}").substr(0, 20), out, {0, 1}));
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(EngineError().m_iCode, 3);
    EXPECT_EQ(EngineError().m_strDetail, "CMlKvfAsciiMath::ReadKvf");
  }
}

// Operators entered as symbols keep their plain characters in both text
// formats: nothing is dropped and nothing is reported.
TEST(AsciiMathWriter, SignsWrittenAsSymbolsKeepTheirCharacters) {
  const std::string equation = KvfDocument("\\B{\\C(a)\\S(378)\\C(b)\\S(291)\\C(c)\\S(575)\\C(0)}");
  std::string ascii, wolfram;
  ASSERT_TRUE(ExportToAsciiMath(equation, ascii, {0, 1}));
  EXPECT_EQ(ascii, "` a + b - c > 0`");
  ASSERT_TRUE(ExportToWolframAlpha(equation, wolfram, {0, 0}));
  EXPECT_EQ(wolfram, " a + b - c > 0");
  EXPECT_TRUE(EngineWarnings().empty());
}
