// Conversion settings, LaTeX size commands, version information and the
// spoken names of functions and punctuation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>


#include "MathMLConvert/core/MlBase.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlInformation.h"
#include "MathMLConvert/core/MlPreference.h"
#include "MathMLConvert/core/MlSpeechNames.h"

namespace {

// Writes the base size straight into the object, so the tables can be tried at a base without a
// size record or a call to InitLatexFontSize. The pointer returned is the caller's own object and
// lets the call be chained.
CMlPreference* WithBase(CMlPreference& p, int base) {
  p.m_iLatexBaseSize = base;
  return &p;
}

}  // namespace

TEST(Settings, DefaultBlocks) {
  st_import_param params{};
  CMlPreference mac;
  // The first argument is the platform, 1 for Mac and 0 for Windows, and the second is the version
  // times one hundred, so 977 is 9.77.
  mac.LoadPreference(1, 977);
  EXPECT_EQ(mac.GenerateKvf(params),
            "\\SETTING\n{\n\\SSNAME(Default Setting)\n\\CLR(0,Normal Text,1,1,0,0,0,0,1.0)\n\\BKCLR(0)\n"
            "\\SUM(2)\n\\INT(1)\n\\SHOWBASE(0)\n}\n");
  EXPECT_EQ(mac.m_vStyle.size(), 11u);
  EXPECT_EQ(mac.m_vGap.size(), 12u);

  CMlPreference oldWin;
  // 371 and 372 sit on either side of a change in the Windows defaults: the older block has no
  // name, sum, integral or base lines, and its size 0 is 10.5 instead of 12.
  oldWin.LoadPreference(0, 371);
  EXPECT_EQ(oldWin.GenerateKvf(params), "\\SETTING\n{\n\\CLR(0,Normal Text,1,1,0,0,0,0,1.0)\n\\BKCLR(0)\n}\n");
  EXPECT_EQ(oldWin.m_vStyle.size(), 8u);
  EXPECT_EQ(oldWin.m_vSize.size(), 5u);
  double size = 0;
  std::string unit;
  EXPECT_TRUE(oldWin.GetFontSize(0, size, unit));
  EXPECT_EQ(size, 10.5);

  CMlPreference win;
  win.LoadPreference(0, 372);
  EXPECT_EQ(win.GenerateKvf(params),
            "\\SETTING\n{\n\\SSNAME(User Setting)\n\\CLR(0,Normal Text,1,1,0,0,0,0,1.0)\n\\BKCLR(0)\n"
            "\\SUM(2)\n\\INT(1)\n\\SHOWBASE(0)\n}\n");
  EXPECT_TRUE(win.GetFontSize(0, size, unit));
  EXPECT_EQ(size, 12);
  EXPECT_EQ(unit, "pt");
}

TEST(Settings, LookupsTakeTheFirstRecord) {
  CMlPreference p;
  p.LoadPreference(1, 977);
  // Loading appends to the tables and does not clear them, so a second load doubles the 11 styles
  // to 22. The lookups below must still answer as after one load.
  p.LoadPreference(1, 977);
  EXPECT_EQ(p.m_vStyle.size(), 22u);
  double size = 0;
  std::string unit;
  EXPECT_TRUE(p.GetFontSize(3, size, unit));
  EXPECT_EQ(size, 145);
  EXPECT_EQ(unit, "%");
  EXPECT_FALSE(p.GetFontSize(11, size, unit));
  // A conversion that needs a size its settings lack fails with error 3.
  CMlContext conversion;
  conversion.Settings().LoadPreference(1, 977);
  EXPECT_TRUE(conversion.FontSize(3, size, unit));
  EXPECT_EQ(conversion.Error().m_iCode, 0);
  EXPECT_FALSE(conversion.FontSize(11, size, unit));
  EXPECT_EQ(conversion.Error().m_iCode, 3);
  EXPECT_EQ(conversion.Error().m_strDetail, "CMlPreference::GetFontSize");

  // Unit code 9 has no meaning to the lookup, which returns false yet still fills in the size and
  // "pt". A caller must therefore go by the return value and not by whether the outputs changed.
  p.SetFontSize({20, 9, 3.5});
  EXPECT_FALSE(p.GetFontSize(20, size, unit));
  EXPECT_EQ(size, 3.5);
  EXPECT_EQ(unit, "pt");

  ststyle style{};
  EXPECT_TRUE(p.GetStyle(3, style));
  EXPECT_STREQ(style.fontName, "KVa Greek");
  EXPECT_EQ(style.face, 4);
  EXPECT_FALSE(p.GetStyle(12, style));
  p.ChangeTextStyleFontName(0, 0);
  EXPECT_TRUE(p.GetStyle(7, style));
  EXPECT_STREQ(style.fontName, "Times New Roman");
  ststyle replaced{9, "Other", 2};
  p.SetStyle(replaced);
  EXPECT_TRUE(p.GetStyle(9, style));
  EXPECT_STREQ(style.fontName, "Times New Roman");  // the earlier record stays first
}

// The numbered styles read at once are the records read one by one: an
// operator style falls back to its group's first line when its own line is
// missing, and a line given twice keeps its first record.
TEST(Settings, NumberedStylesAtOnceAreTheOnesLookedUpOneByOne) {
  CMlPreference mac, oldWin, full, noOperators;
  mac.LoadPreference(1, 977);
  oldWin.LoadPreference(0, 371);
  for (int line = 0; line < 33; ++line) full.SetStyle({line, "Line", 0});
  // A repeated line and two lines outside the range are added last; none of them may displace a
  // record or be read as a style of its own.
  full.SetStyle({12, "Again", 0});
  full.SetStyle({-1, "Before", 0});
  full.SetStyle({40, "Past", 0});
  for (int line = 0; line < 30; ++line) noOperators.SetStyle({line, "Line", 0});
  // The entries are pointers, so the comparison asks for the very same record from both ways of
  // reading, not merely an equal one. Where no record exists, both must give null.
  for (const CMlPreference* p : {&mac, &oldWin, &full, &noOperators}) {
    const auto styles = p->NumberedStyles();
    for (int number = 0; number < CMlPreference::kNumberedStyles; ++number)
      EXPECT_EQ(styles[static_cast<std::size_t>(number)], p->NumberedStyle(number)) << number;
  }
  EXPECT_EQ(full.NumberedStyles()[13]->index, 12);  // style 13 is line 12, its first record
  EXPECT_STREQ(full.NumberedStyles()[13]->fontName, "Line");
  EXPECT_EQ(full.NumberedStyles()[10]->index, 30);
  EXPECT_EQ(noOperators.NumberedStyles()[10]->index, 0);  // line 30 missing: the first of group 0
  EXPECT_EQ(noOperators.NumberedStyles()[21]->index, 10);
  EXPECT_EQ(noOperators.NumberedStyles()[32]->index, 20);
  // With only 8 styles loaded there is nothing for style 9, and the entry is null, so callers must
  // test it before use.
  EXPECT_EQ(oldWin.NumberedStyles()[9], nullptr);
}

TEST(Settings, Colours) {
  CMlPreference mac;
  mac.LoadPreference(1, 977);
  // The flag allows a missing colour to be added. New colours are numbered from 128, a repeated
  // one gets its old number back, and without the flag a missing colour gives -1.
  EXPECT_EQ(mac.GetColorIndex(0xFF0000, true, 1), 128);
  EXPECT_EQ(mac.GetColorIndex(0xFF0000, true, 1), 128);
  EXPECT_EQ(mac.GetColorIndex(0x00FF00, true, 1), 129);
  EXPECT_EQ(mac.GetColorIndex(0x0000FF, false, 1), -1);
  EXPECT_EQ(mac.GetColorIndex(0x000000, false, 1), 0);
  EXPECT_NE(mac.GenerateKvf(st_import_param{}).find("\\CLR(128,Color 128,1,1,65535,0,0,0,1.0)\n"), std::string::npos);
  unsigned rgb = 1;
  EXPECT_TRUE(mac.GetColor(128, rgb, 1));
  EXPECT_EQ(rgb, 0xFF0000u);
  // An index with no record still succeeds and gives black. The variable held red from the lookup
  // before, so the zero shows that it was written.
  EXPECT_TRUE(mac.GetColor(77, rgb, 1));
  EXPECT_EQ(rgb, 0u);

  CMlPreference win;
  win.SetColor({3, "Half", 0.5, 1.0, 0.25, 1.0});
  EXPECT_TRUE(win.GetColor(3, rgb, 0));
  EXPECT_EQ(rgb, 0x7FFF3Fu);  // 127.5, 255, 63.75 cut toward zero
  // The limits must be applied before the conversion to an integer, because converting a double
  // that the integer type cannot hold is undefined in C++. Here -7 becomes 0 and 1e300 becomes
  // 255.
  win.SetColor({4, "Wild", -7, 1e300, 0.5, 1.0});  // outside text: held to a byte
  EXPECT_TRUE(win.GetColor(4, rgb, 0));
  EXPECT_EQ(rgb, 0x00FF7Fu);
}

TEST(Settings, FontNamesAndLocaleFonts) {
  CMlPreference p;
  EXPECT_EQ(p.GetFontNameIndex("Symbol", true), 0);
  EXPECT_EQ(p.GetFontNameIndex("Courier New", true), 1);
  EXPECT_EQ(p.GetFontNameIndex("Symbol", true), 0);
  EXPECT_EQ(p.GetFontNameIndex("Geneva", false), -1);
  // The 200 letters are stored as 127. A search has to cut its name in the same way, or asking
  // again for a long name would miss the stored one and add it twice.
  std::string longName(200, 'f');
  int index = p.GetFontNameIndex(longName, true);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(p.GetFontNameIndex(longName, false), 2);  // held cut to the field, found again
  EXPECT_EQ(std::strlen(p.m_vFontName[2].fontName), 127u);

  EXPECT_EQ(GetWinLocaleFont("Korean_Korea.949"), "GulimChe");
  EXPECT_EQ(GetMacLocaleFont("Korean_Korea.949"), "AppleMyungjo");
  // Only the length in bytes is checked here, not the spelling. Both functions take the same style
  // of locale name, and an unknown or null one gives an empty string.
  EXPECT_EQ(GetMacLocaleFont("Japanese_Japan.932").size(), 19u);
  EXPECT_EQ(GetMacLocaleFont("C"), "");
  EXPECT_EQ(GetWinLocaleFont(nullptr), "");
}

TEST(LatexSizes, BaseSizeAndCommands) {
  CMlPreference p;
  p.InitLatexFontSize();
  EXPECT_EQ(p.m_iLatexBaseSize, 11);
  // The size is rounded with halves going up, so 10.4 gives 10 and 10.5 gives 11, and the result
  // is held to at most 12, as 24.0 shows.
  for (auto [value, base] : {std::pair{10.4, 10}, {10.5, 11}, {11.49, 11}, {11.5, 12}, {24.0, 12}}) {
    CMlPreference q;
    q.SetFontSize({0, 2, value});
    q.InitLatexFontSize();
    EXPECT_EQ(q.m_iLatexBaseSize, base) << value;
  }
  CMlPreference badUnit;
  // Size 0 is present, but its unit is not points, so the 10 is not taken and the base stays at
  // the default 11.
  badUnit.SetFontSize({0, 0, 10});
  badUnit.InitLatexFontSize();
  EXPECT_EQ(badUnit.m_iLatexBaseSize, 11);

  // The wiki form has commands for small text alone: at base 10, sizes up to 6 give the smallest
  // style, 7 and 8 the next, and from 9 on the string is empty, meaning no command is needed.
  struct Case {
    int base;
    double size;
    const char* command;
    const char* wiki;
  } cases[] = {
      {10, 4, "\\tiny", "\\scriptscriptstyle"}, {10, 7, "\\footnotesize", "\\scriptstyle"},
      {10, 10, "\\large", ""},                  {10, 12, "\\Large", ""},
      {10, 25, "\\Huge", ""},                   {10, 6, "\\scriptsize", "\\scriptscriptstyle"},
      {10, 8, "\\small", "\\scriptstyle"},      {10, 9, "\\normalsize", ""},
      {11, 11.4, "\\large", ""},                {12, 30, "\\Huge", ""},
      {12, 25, "\\Huge", ""},                   {10, -1, "\\tiny", "\\scriptscriptstyle"},
  };
  for (const Case& c : cases) {
    CMlPreference q;
    EXPECT_EQ(WithBase(q, c.base)->GetLatexFontSize(c.size), c.command) << c.size;
    EXPECT_EQ(WithBase(q, c.base)->GetLatexFontSizeWiki(c.size), c.wiki) << c.size;
  }
}

TEST(LatexSizes, CommandsInSource) {
  CMlPreference p;
  p.m_iLatexBaseSize = 10;
  // A value no command can give, so the check on 14 proves that the size was written.
  double size = -5;
  EXPECT_EQ(p.GetFontSizeFromLatex("\\Large x", 0, &size), 6u);
  EXPECT_EQ(size, 14);
  size = -5;
  // The result is the length of the command with its backslash, not the position after it:
  // starting at 1, it is still 6.
  EXPECT_EQ(p.GetFontSizeFromLatex("x\\Large", 1, &size), 6u);
  // A letter or digit straight after the name means that it is another command, and the result is
  // 0. A brace or the end of the text ends the name.
  EXPECT_EQ(p.GetFontSizeFromLatex("\\Largex", 0, &size), 0u);
  EXPECT_EQ(p.GetFontSizeFromLatex("\\smallskip", 0, &size), 0u);
  EXPECT_EQ(p.GetFontSizeFromLatex("\\small2", 0, &size), 0u);
  EXPECT_EQ(p.GetFontSizeFromLatex("\\small{", 0, &size), 6u);
  EXPECT_EQ(size, 9);
  // A start beyond the end of the text must give 0 without reading there.
  EXPECT_EQ(p.GetFontSizeFromLatex("\\small", 99, &size), 0u);
  p.m_iLatexBaseSize = 12;
  // At base 12 both of the largest commands stand for 25, so the size alone cannot tell which one
  // was read.
  EXPECT_EQ(p.GetFontSizeFromLatex("\\huge", 0, &size), 5u);
  EXPECT_EQ(size, 25);
  EXPECT_EQ(p.GetFontSizeFromLatex("\\Huge", 0, &size), 5u);
  EXPECT_EQ(size, 25);
}

TEST(VersionInformation, Tables) {
  struct Case {
    int platform, version;
    bool ok;
    int maxId;
    const char* triple;
    const char* text;
  } cases[] = {
      {1, 977, true, 715, "7, 2, 2", "9.77"}, {0, 977, true, 715, "5, 6, 0", "9.77"},
      {1, 440, true, 544, "3, 9, 0", "4.40"}, {1, 439, false, -1, "", "4.39"},
      {0, 371, true, 538, "2, 1, 0", "3.7.1"}, {0, 372, true, 672, "3, 8, 0", "3.72"},
      {0, 199, false, -1, "", "1.9.9"},        {1, 585, true, 672, "4, 1, 9", "5.85"},
  };
  // A refused version is still kept: 439 returns false, with -1 as its highest symbol and an empty
  // triple, yet its text is "4.39". The text has three parts for Windows up to 371 and two from
  // 372 on.
  for (const Case& c : cases) {
    CMlInformation info;
    EXPECT_EQ(info.SetVersionNumber(c.platform, c.version), c.ok) << c.version;
    EXPECT_EQ(info.GetMaxSymbolId(), c.maxId) << c.version;
    EXPECT_EQ(info.GetVersionTriple(), c.triple) << c.version;
    EXPECT_EQ(info.GetVersionText(), c.text) << c.version;
  }
  struct Text {
    const char* text;
    int number;
  } texts[] = {{"9.77", 977}, {"7, 2, 2", 722}, {"5.1", 510},     {"9.7.7.1", 977}, {"v", 0},
               {"3", 300},    {"10.2", 1020},   {"v10.25", 1025}, {"977", 977},     {"1.5", 150}};
  for (const Text& t : texts) {
    CMlInformation info;
    info.SetVersion(1, t.text);
    EXPECT_EQ(info.GetVersionNumber(), t.number) << t.text;
  }
  CMlInformation win;
  EXPECT_FALSE(win.SetVersion(0, "v"));
}

TEST(VersionInformation, HeaderBlock) {
  std::tm date{};
  // The tm structure counts years from 1900 and months from 0, so month 11 is written as 12. The
  // date is written month first, and the time is padded to two digits.
  date.tm_year = 2026 - 1900;
  date.tm_mon = 11;
  date.tm_mday = 10;
  date.tm_hour = 9;
  date.tm_min = 5;
  date.tm_sec = 3;
  CMlInformation mac;
  mac.SetVersionNumber(1, 977);
  EXPECT_EQ(mac.GenerateKvf(st_import_param{}, date),
            "\\INFORMATION\n{\n\\CREATOR(Dezodavov KVF converter Mac v9.77)\n\\DATE(12, 10, 2026, 09:05:03)\n"
            "\\WINLOC(100,100,600,800)\n\\EXPLAIN()\n}\n");
  CMlInformation win;
  win.SetVersionNumber(0, 351);
  // Without a date argument the current time is used, so only the text around the stamp and the
  // number of separators inside it can be checked.
  std::string now = win.GenerateKvf(st_import_param{});
  const std::string head = "\\INFORMATION\n{\n\\CREATOR(Dezodavov KVF converter Win v3.5.1)\n\\DATE(";
  const std::string tail = ")\n\\EXPLAIN()\n}\n";
  // This must stop the test when it fails: the sizes are unsigned, so the subtractions below would
  // wrap on a shorter text and substr could throw.
  ASSERT_GT(now.size(), head.size() + tail.size());
  EXPECT_EQ(now.substr(0, head.size()), head);
  EXPECT_EQ(now.substr(now.size() - tail.size()), tail);
  std::string stamp = now.substr(head.size(), now.size() - head.size() - tail.size());
  EXPECT_EQ(std::count(stamp.begin(), stamp.end(), ','), 3) << stamp;
  EXPECT_EQ(std::count(stamp.begin(), stamp.end(), ':'), 2) << stamp;
  // Headers dated in the same second, one after the other, each name their
  // own maker and version (a thread keeps the last one it wrote).
  const struct {
    int platform, version;
    const char* creator;
  } makers[] = {{1, 977, "Mac v9.77"}, {1, 976, "Mac v9.76"}, {0, 351, "Win v3.5.1"}, {0, 351, "Win v3.5.1"}};
  // The first two makers differ only in version, the third also in platform, and the last repeats
  // the one before it, so both a changed and an unchanged header are tried.
  for (const auto& maker : makers) {
    CMlInformation info;
    info.SetVersionNumber(maker.platform, maker.version);
    EXPECT_NE(info.GenerateKvf(st_import_param{}).find(std::string("converter ") + maker.creator + ")"),
              std::string::npos)
        << maker.creator;
  }
}

TEST(SpokenNames, BothDirections) {
  struct Case {
    const char* text;
    unsigned long start;
    const char* key;
    unsigned long end;
  } functions[] = {
      {"hyperbolic sine x", 0, "sinh", 15}, {"sine", 0, "sin", 4},         {"a logarithm", 2, "log", 11},
      {"natural logarithm", 0, "ln", 17},   {"sines", 0, "", 0},           {"sine,", 0, "", 0},
      {"Sine", 0, "", 0},                    {"sine", 9, "", 9},
  };
  for (const Case& c : functions) {
    // The position is both input and output: a match moves it past the name, as from 2 to 11 for
    // "logarithm", and a miss leaves it alone, even when it starts beyond the text. The name must
    // match in case and end at a blank or at the end of the text, so "sines" and "sine," fail.
    unsigned long position = c.start;
    EXPECT_EQ(GetKvfFromMathSpeech(c.text, position), c.key) << c.text;
    EXPECT_EQ(position, c.end) << c.text;
  }
  // A name of several words has to be there in full: "less" alone is not taken for "less than".
  Case characters[] = {{"negative x", 0, "-", 8}, {"period", 0, ".", 6}, {"less than", 0, "<", 9},
                       {"less", 0, "", 0},        {"at", 0, "@", 2},     {"quotation mark", 0, "\"", 14}};
  for (const Case& c : characters) {
    unsigned long position = c.start;
    EXPECT_EQ(GetKvfCharFromMathSpeech(c.text, position), c.key) << c.text;
    EXPECT_EQ(position, c.end) << c.text;
  }
  // In this direction the whole key must match, with its case; neither a longer text such as
  // "sinx" nor a beginning such as "de" is accepted.
  EXPECT_EQ(GetMathSpeechTranslation("sin"), "sine");
  EXPECT_EQ(GetMathSpeechTranslation("Sin"), "");
  EXPECT_EQ(GetMathSpeechTranslation("sinx"), "");
  EXPECT_EQ(GetMathSpeechTranslation("det"), "determinant");
  EXPECT_EQ(GetMathSpeechTranslation("de"), "");
  EXPECT_EQ(GetMathSpeechTranslationChar("-"), "negative");
  EXPECT_EQ(GetMathSpeechTranslationChar("\\"), "backslash");
  EXPECT_EQ(GetMathSpeechTranslationChar("--"), "");
  // The key is two characters long, a minus and a null. A comparison that stopped at the null
  // would wrongly find "negative", so the length has to count.
  EXPECT_EQ(GetMathSpeechTranslationChar(std::string("-\0", 2)), "");
}
