// LaTeX to KVF: the math pieces of a text, the content read from one, the
// leaves it makes, and text in UTF-8 whatever the process locale. Every
// text that converts loads in the model.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/elements/MlCharacter.h"
#include "MathMLConvert/latex/MlLatex.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/NumericLocale.h"

namespace lateximport {

using latextest::Import;
using latextest::ImportLatex;
using latextest::MacParams;

constexpr char kIgnored[] = "The Command was ignored : ";

class LatexImport : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {
 protected:
  // A reader that has read a piece: its styles and settings stand.
  static std::unique_ptr<CMlLatex> ReadyReader() {
    auto reader = std::make_unique<CMlLatex>(MacParams(), "");
    bool more = false;
    std::string rest;
    EXPECT_TRUE(reader->ReadLatex("$ $", more, rest));
    return reader;
  }
  // Whether the model opens the KVF text as a document.
  static bool Loads(const std::string& kvf) {
    CEqn doc;
    return eqtest::LoadEquation(doc, kvf);
  }
};

TEST_F(LatexImport, ReadsThePieceAsKvf) {
  const struct {
    std::string text;
    const char* content;
    std::string warnings = "";
    int index = 1;
  } cases[] = {
      {"$x+1$", "\\B{\\C(x)\\S(378)\\C(1)}"},
      // A piece of nothing is an empty equation, as the model writes one.
      {"\\[\\]", "\\B{}"},
      {"$ $", "\\B{}"},
      // Pieces: the first of a text, each kind of delimiter, and a bare text
      // read as one inline piece.
      {"a $x$ b $$y$$ c", "\\B{\\C(x)}"},
      {"\\(x\\)", "\\B{\\C(x)}"},
      {"\\[x\\]", "\\B{\\C(x)}"},
      {"\\begin{displaymath}x\\end{displaymath}", "\\B{\\C(x)}"},
      {"\\begin{equation}x\\end{equation}", "\\B{\\C(x)}"},
      {"\\begin{math}x\\end{math}", "\\B{\\C(x)}"},
      {"<math>x</math>", "\\B{\\C(x)}"},
      {"x", "\\B{\\C(x)}"},
      {"a $b$ c $d$", "\\B{\\C(d)}", "", 2},
      // An escaped brace does not count; the first balanced closing wins;
      // a brace after two backslashes counts.
      {"$\\{$", "\\B{\\C(\\{)}"},
      {"${a$b}$", "\\B{\\C(ab)}", std::string(kIgnored) + "$\n"},
      {"\\[ a \\\\{ b } \\]", "\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}"},
      // Comments go with their line end; any other line end is a blank.
      {"a % note\nb", "\\B{\\C(ab)}"},
      {"$50\\% off$", "\\B{\\C(5)\\C(0)\\C(%)\\C(off)}"},
      {"$x \\in\nA$", "\\B{\\C(x)\\S(226)\\C[,,,2,,,,,0,1](A)}"},
      {"$x \\in\r\nA$", "\\B{\\C(x)\\S(226)\\C[,,,2,,,,,0,1](A)}"},
      {"$x   $", "\\B{\\C(x)}"},
      // Control characters are blanks; where blanks are kept, spaces.
      {std::string("$\\verb|a\0b\x01""c\x04|$", 15), "\\B{\\C[,,,0,,,,1,0,1](a b c )}"},
      {std::string("$a\0b$", 5), "\\B{\\C(ab)}"},
      // Content: groups, pieces inside the piece, symbols, command words.
      {"${x}{{y}}$", "\\B{\\C(x)\\C(y)}"},
      {"\\[a $b$ c\\]", "\\B{\\C(a)\\C(b)\\C(c)}"},
      {"$(x)$", "\\B{\\C(\\()\\C(x)\\C(\\))}"},
      {"$\\foo$", "\\B{\\C(\\\\foo)}", std::string(kIgnored) + "\\foo\n"},
      {"$\\limits$", "\\B{}"},
      {"$\\mathopen x$", "\\B{\\C(x)}"},
      {"$\\crcr x$", "\\B{\\C(x)}", std::string(kIgnored) + "\\crcr\n"},
      {"$\\+$", "\\B{\\C(\\\\)\\S(378)}", std::string(kIgnored) + "\\\n"},
      {"$x & y$", "\\B{\\C(xy)}", std::string(kIgnored) + "&\n"},
      // The group after a math-class command is read as content.
      {"$\\mathop{x}$", "\\B{\\C(x)}"},
      // A rule of ink is said; a strut is space only.
      {"$\\hbox{x}\\label{e}\\rule{1pt}{2pt}$", "\\B{\\C(x)}", std::string(kIgnored) + "\\rule\n"},
      {"$\\rule[-1pt]{0pt}{2ex}x$", "\\B{\\C(x)}"},
      {"$\\smash{x}$", "\\B{\\C(x)}", std::string(kIgnored) + "\\smash\n"},
      // An integral or a large operator takes the element after it.
      {"$\\int f$", "\\B{\\T[,,,,,,,,0,](30){\\B{\\C(f)}\\I(0,1)}}"},
      {"$\\int$", "\\B{\\T[,,,,,,,,0,](30){\\B{}\\I(0,1)}}"},
      {"$\\sum x$", "\\B{\\T[,,,,,,,,0,](35,0){\\B{\\C(x)}\\L(450,1)}}"},
      // Leaves: letters italic against style 2, digits against 6, the rest
      // against 0, Greek letters upright against 3 and 4.
      {"$\\alpha\\Gamma$", "\\B{\\S[,,,,,,,0,,1](57)\\S(14)}"},
      // Letters are variables, as LaTeX sets them: those the program's
      // automatic style would set upright (a word that begins with a
      // capital) say their style.
      {"$A+Bc+aB$", "\\B{\\C[,,,2,,,,,0,1](A)\\S(378)\\C[,,,2,,,,,0,1](Bc)\\S(378)\\C(aB)}"},
      {"$\\mathrm{A}b$", "\\B{\\C[,,,0,,,,1,0,1](A)\\C[,,,2,,,,,0,1](b)}"},
      {"$\\text{Ab}$", "\\B{\\C[,,,7,,,,0,,1](Ab)}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Import r = ImportLatex(c.text, c.index);
    ASSERT_TRUE(r.ok) << r.error << " " << r.detail;
    EXPECT_EQ(r.content, c.content);
    EXPECT_EQ(r.warnings, c.warnings);
    EXPECT_FALSE(r.more);
    EXPECT_TRUE(Loads(r.kvf)) << r.kvf;
  }
}

TEST_F(LatexImport, DisplayDollarPiecesAreHandedBack) {
  const struct {
    const char* text;
    int index;
    const char* rest;
  } cases[] = {
      {"a $x$ b $$y$$ c", 2, "$$y$$"},
      {"$$x$$", 1, "$$x$$"},
      {"$$$$", 1, "$$$$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Import r = ImportLatex(c.text, c.index);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.more);
    EXPECT_EQ(r.rest, c.rest);
    EXPECT_EQ(r.content, "\\B{}");
    EXPECT_TRUE(Loads(r.kvf)) << r.kvf;
  }
}

TEST_F(LatexImport, FailuresNameTheirCodeAndRoutine) {
  const struct {
    const char* text;
    int index;
    int error;
    const char* detail;
  } cases[] = {
      {"x^2", 2, 10, "CMlLatex::FindMath"},
      {"$x$", 0, 10, "CMlLatex::FindMath"},
      {"$x", 1, 8, "CMlLatex::FindMath"},
      {"$\\left( x$", 1, 8, "CMlLatex::GetInsideEnclose"},
      {"$\\kern x$", 1, 8, "CMlLatex::GetSizeParameter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Import r = ImportLatex(c.text, c.index);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.detail, c.detail);
    EXPECT_EQ(r.kvf, "");
  }
  st_import_param unknown = MacParams();
  unknown.nVersion = 100;
  const Import r = ImportLatex("$x$", 1, "", unknown);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, 7);
  EXPECT_EQ(r.detail, "CMlLatex::ReadLatex");
}

// Characters and symbols made from a text, each attribute reduced against
// the style the leaf has anyway.
TEST_F(LatexImport, LeavesCarryOnlyWhatDiffersFromTheirStyle) {
  const auto withColour = [](CMlAttribute a, unsigned colour, int index) {
    a.m_uiColor = colour;
    a.m_iColorIndex = index;
    return a;
  };
  const struct {
    const char* text;
    bool red;
    int face;  // -2 keeps the root's
    const char* kvf;
  } cases[] = {
      {"ab", false, -2, "\\B{\\C(ab)}"},
      {"a=b", false, -2, "\\B{\\C(a)\\S(187)\\C(b)}"},
      // Every character of a text is measured as its first: the x of "1=x"
      // against the digits' style, upright.
      {"1=x", false, -2, "\\B{\\C(1)\\S(187)\\C(x)}"},
      {"7", true, -2, "\\B{\\C[,,,,,,,,128,1](7)}"},
      // An import symbol is reduced as any symbol: red stays red.
      {"a+b", true, -2, "\\B{\\C[,,,,,,,,128,1](a)\\S[,,,,,,,,128,1](378)\\C[,,,,,,,,128,1](b)}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto ready = ReadyReader();
    CMlLatex& reader = *ready;
    CMlAttribute a = reader.StyleAttribute(2);
    a.m_iFace = 0;
    // Red is the first colour the reading makes, 128.
    if (c.red) a = withColour(a, 0xFF0000, reader.ColourIndex(0xFF0000));
    CMlBox box;
    ASSERT_TRUE(reader.CreateCharacter(c.text, a, box));
    EXPECT_EQ(box.GenerateKvf(reader.Context(), MacParams()), c.kvf);
  }
  // A Greek letter in bold italic keeps bold and loses italic.
  const auto ready = ReadyReader();
  CMlLatex& reader = *ready;
  CMlAttribute boldItalic = reader.StyleAttribute(2);
  boldItalic.m_iFace = 6;
  CMlBox box;
  ASSERT_TRUE(reader.CreateSymbol(57, 0, boldItalic, box));
  EXPECT_EQ(box.GenerateKvf(reader.Context(), MacParams()), "\\B{\\S[,,,,,,,2,0,1](57)}");
  // A long text (a long command word, a verbatim text) is one leaf.
  CMlBox longBox;
  const std::string word = "\\" + std::string(5000, 'w');
  ASSERT_TRUE(reader.CreateCharacter(word, reader.StyleAttribute(0), longBox));
  ASSERT_EQ(longBox.GetNumOfChildren(), 1);
  EXPECT_EQ(static_cast<CMlCharacter*>(longBox.GetChild(0))->m_strText, word);
}

// UTF-8 text: é in the Mac's one-byte set, α and ∑ symbols, 日 two-byte
// Shift_JIS text in the Japanese font, with Japanese and without a language
// (the first encoding that has the ideograph); the same bytes whatever the
// process locale.
TEST_F(LatexImport, Utf8TextIsReadTheSameInEveryLocale) {
  const std::string text = "$\xC3\xA9+\xCE\xB1+\xE2\x88\x91+\xE6\x97\xA5$";
  const Import japanese = ImportLatex(text, 1, "ja");
  ASSERT_TRUE(japanese.ok) << japanese.detail;
  EXPECT_EQ(japanese.content,
            "\\B{\\C(\x8E)\\S(378)\\S[,,,,,,,0,,1](57)\\S(378)\\S(450)\\S(378)"
            "\\W[,,,,,0,12,0,,1](\x93\xFA)}");
  const Import none = ImportLatex(text, 1, "");
  EXPECT_EQ(none.content, japanese.content);
  EXPECT_TRUE(Loads(japanese.kvf));
  EXPECT_TRUE(Loads(none.kvf));

  for (const char* locale : {"C", "ja_JP.UTF-8", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    const bool set = std::setlocale(LC_ALL, locale) != nullptr;
    EXPECT_EQ(ImportLatex(text, 1, "ja").content, japanese.content) << set;
    std::setlocale(LC_ALL, "C");
  }
  eqtest::DecimalCommaLocale comma;
  EXPECT_EQ(ImportLatex(text, 1, "ja").content, japanese.content) << comma.active();
}

TEST_F(LatexImport, BadUtf8BecomesReplacementCharactersWithAWarning) {
  const Import r = ImportLatex("$a\xE9z\xF0\x9F\x98\x80$");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.warnings,
            "The Unicode was not converted : byte 233 is no UTF-8\n"
            "The Unicode was not converted : U+1F600\n");
  EXPECT_TRUE(Loads(r.kvf));
}

// The reader never asks the process locale.
TEST(LatexImportSources, CallNoLocaleDependentFunction) {
  const std::filesystem::path folder = std::filesystem::path(DZ_SOURCE_DIR) / "MathMLConvert" / "latex";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++files;
    for (const char* banned : {"setlocale", "mblen", "mbtowc", "isalpha", "isdigit", "isspace", "atof", "strtod",
                               "sscanf", "std::isalpha", "std::stod"})
      EXPECT_EQ(source.find(banned), std::string::npos) << entry.path() << " calls " << banned;
  }
  EXPECT_GT(files, 0);
}

TEST(LatexImportLanguage, ComesFromTheEnvironment) {
  const struct {
    const char* lcAll;
    const char* lang;
    const char* language;
  } cases[] = {
      {"", "ja_JP.UTF-8", "ja"}, {"ko_KR.UTF-8", "ja_JP.UTF-8", "ko"}, {"", "C", ""},
      {"", "POSIX", ""},         {"", "", ""},                         {"", "de", "de"},
  };
  const std::string savedAll = getenv("LC_ALL") ? getenv("LC_ALL") : "";
  const std::string savedType = getenv("LC_CTYPE") ? getenv("LC_CTYPE") : "";
  const std::string savedLang = getenv("LANG") ? getenv("LANG") : "";
  unsetenv("LC_CTYPE");
  for (const auto& c : cases) {
    setenv("LC_ALL", c.lcAll, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(MlLanguageOfEnvironment(), c.language) << c.lcAll << " " << c.lang;
  }
  setenv("LC_ALL", savedAll.c_str(), 1);
  setenv("LC_CTYPE", savedType.c_str(), 1);
  setenv("LANG", savedLang.c_str(), 1);
}

}  // namespace lateximport
