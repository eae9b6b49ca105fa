// The spoken-text export: KVF text read by the engine's reader under the
// spoken-text policy and spoken by the tree. The frame and its errors, each
// construct the reader builds, the reader's dispatch, the faults its reading
// mends, and every equation fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "MathMLConvert/kvf/KvfReader.h"
#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/TestOutput.h"

namespace speechexport {

std::string Warnings() { return MlLastReport().warnings.OutputToString(); }

// The spoken text of the text, or "failed: " and the error's detail.
std::string Spoken(const std::string& text, st_export_param_mathspeech params = {}) {
  std::string out = "(untouched)";
  if (!ExportToMathSpeech(text, out, params)) return "failed: " + EngineError().m_strDetail;
  return out;
}

std::string SpokenContent(const std::string& content, st_export_param_mathspeech params = {}) {
  return Spoken(KvfDocument(content), params);
}

const std::string kUnknownTemplate =
    "The KVF command is not supported. Ignored. : CMlKvfMathSpeech::ReadTemplate - Unknown Template\n";

// The first node inside the first box of a tree read under the spoken-text
// policy.
struct SpeechRead {
  CMlContext context;
  CMlKvfReader reader{kKvfMathSpeechPolicy, context, false};
  explicit SpeechRead(const std::string& content, const std::string& extraSettings = "") {
    EXPECT_TRUE(reader.ReadKvf(KvfDocument(content, "Dezodavov Rire Edition Mac v9.77", extraSettings)))
        << context.Error().m_strDetail;
  }
  const CMlBase& First() const {
    return *static_cast<const CMlTemplate*>(reader.Root()->GetChild(0))->GetChild(0);
  }
};

TEST(SpeechExportFrame, CreatorSettingsAndContent) {
  struct Case {
    std::string text;
    int code;
    const char* detail;
  } cases[] = {
      {KvfDocument("\\C(x)", "Product Win 7.2"), 0, ""},
      {KvfDocument("\\C(x)", " Mac v9.77"), 0, ""},
      {KvfDocument("\\C(x)", "Product win 7.2"), 7, "CMlKvfMathSpeech::ReadKvf"},
      {KvfDocument("\\C(x)", "Product MAC v9.77"), 7, "CMlKvfMathSpeech::ReadKvf"},
      {KvfDocument("\\C(x)", "Product Mac 4.3"), 7, "CMlKvfMathSpeech::ReadKvf"},
      {KvfDocument("\\C(x)", ""), 3, "CMlKvfMathSpeech::ReadKvf"},
      {KvfDocument("\\C(x)", "Macv9.77"), 3, "CMlKvfMathSpeech::ReadKvf"},
      {KvfDocument("\\C(x)", "Mac v9.77"), 3, "CMlKvfMathSpeech::ReadKvf"},
      {"\\CREATOR(a Mac 9.77)\\SETTING{\\SIZE(0,2,12)\\SIZE(1,1,50)\\SIZE(2,1,35)}", 3, "CMlKvfMathSpeech::ReadKvf"},
      {"\\CREATOR(a Mac 9.77)\\SETTING{}\\CONTENT{\\C(x)}", 3, "CMlKvfMathSpeech::ReadKvf"},
      {"\\CREATOR(a Mac 9.77)\\SETTING{\\SIZE()}\\CONTENT{\\C(x)}", 3, "CMlKvfMathSpeech::ReadKvf"},
      {"\\CREATOR(a Mac 9.77)\\SETTING{\\SIZE(0,2,12)\\SIZE(1,1,50)\\SIZE(2,1,35)}\\CONTENT{}", 3,
       "CMlKvfMathSpeech::ReadKvf"},
      // Sizes 1 and 2 are checked once the content has been read.
      {"\\CREATOR(a Mac 9.77)\\SETTING{\\SIZE(0,2,12)}\\CONTENT{\\C(x)}", 3, "CMlPreference::GetFontSize"},
      {"\\CREATOR(a Mac 9.77)\\SETTING{\\SIZE(0,2,12)}\\CONTENT{\\C()}", 3, "CMlKvfMathSpeech::ReadCharacter"},
  };
  for (const Case& c : cases) {
    std::string out = "(untouched)";
    EXPECT_EQ(ExportToMathSpeech(c.text, out, {}), c.code == 0) << c.text;
    EXPECT_EQ(EngineError().m_iCode, c.code) << c.text;
    EXPECT_EQ(EngineError().m_strDetail, c.detail) << c.text;
    EXPECT_EQ(out, c.code == 0 ? "x" : "(untouched)") << c.text;
  }
  // A content of one blank is an empty equation.
  EXPECT_EQ(Spoken("\\CREATOR(a Mac 9.77)\\SETTING{\\SIZE(0,2,12)\\SIZE(1,1,50)\\SIZE(2,1,35)}\\CONTENT{ }"), "");
}

// One reader read twice speaks the second text alone.
TEST(SpeechExportFrame, SecondReadStartsAfresh) {
  CMlKvfMathSpeech writer({});
  ASSERT_TRUE(writer.ReadKvf(KvfDocument("\\B{\\C(a)\\T(11){\\B{\\C(x)}}}", "P Win 7.2")));
  ASSERT_TRUE(writer.ReadKvf(KvfDocument("\\B{\\C(b)}")));
  std::string out;
  ASSERT_TRUE(writer.OutputMathSpeech(out));
  EXPECT_EQ(out, "b");
}

// Each construct the reader builds, with the text its node speaks; the
// options reach the nodes.
TEST(SpeechExportConstructs, SpokenText) {
  const st_export_param_mathspeech plain{}, ends{0, 0, 0, 1, 1, 0}, joined{0, 1, 1, 0, 0, 1};
  struct Case {
    const char* content;
    st_export_param_mathspeech params;
    const char* spoken;
  } cases[] = {
      {"\\B{\\C(x+1)}", plain, "x + 1"},
      {"\\B{\\C(ab)\\C(12)\\C(sin)}", plain, "a b 1 2 sine"},
      {"\\B{\\C(ab)\\C(12)}", joined, "ab 12"},
      {"\\B{\\S(57,378)}", plain, "alpha plus"},
      {"\\B{\\S(109,291)}", plain, "squared times minus"},
      {"\\B{\\u(8364)}", plain, "symbol of euro"},
      {"\\B{\\C(x)\\SP(5)&\\C(y)}", plain, "x y"},
      {"\\B{\\T(0){\\B{\\C(x)}\\V(3)\\V(4)}}", plain, "open left parenthesis x right parenthesis"},
      {"\\B{\\T(0){\\B{\\C(x)}\\V(3)\\V(4)}}", ends, "open left parenthesis x right parenthesis close"},
      {"\\B{\\T(1){\\B{\\C(x)}\\V(3)}}", plain, "open left parenthesis x"},
      {"\\B{\\T(2){\\B{\\C(x)}\\V(4)}}", plain, "open x right parenthesis"},
      // The first box of a stacked fraction is its denominator, of a
      // slanted one its numerator.
      {"\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}}", plain, "fraction b over a"},
      {"\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}\\C(c)}", ends, "fraction b over a end fraction c"},
      {"\\B{\\T(8){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}}", plain, "a slash b"},
      {"\\B{\\T(13){\\B{\\C(a)}\\V(32)}}", ends, "vertical division a end vertical division"},
      {"\\B{\\T(11){\\B{\\C(x)}}}", plain, "squareroot x"},
      {"\\B{\\T(12){\\B{\\C(x)}\\B{\\C(3)}}}", plain, "cuberoot x"},
      {"\\B{\\T(49){\\B{\\C(xy)}\\A(2,12)}}", plain, "x y over hat"},
      {"\\B{\\T(56){\\B{\\C(a)}\\V(21)}}", plain, "crossout a"},
      {"\\B{\\T(56){\\B{\\C(a)}\\V(21)}\\C(b)}", ends, "crossout a end crossout b"},
      // A stack without a bar alone in parentheses is a binomial; a contour
      // integral is spoken as one, with its limits and integrand.
      {"\\B{\\T(0){\\B{\\T(52){\\B{\\C(k)}\\B{\\C(n)}}}\\V(3)\\V(4)}\\C(x)}", ends,
       "binomial n choose k end binomial x"},
      {"\\B{\\T(31){\\B{\\C(f)}\\B{\\C(C)}\\I(1,1)}}", plain, "contour integral sub capital c,f"},
      {"\\B{\\T(30){\\B{\\C(f)}\\I(1,3)}}", plain, "triple contour integral f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpokenContent(c.content, c.params), c.spoken) << c.content;
    EXPECT_EQ(Warnings(), "") << c.content;
  }
}

TEST(SpeechExportDispatch, SkippedItemsAndTemplateNumbers) {
  struct Case {
    const char* content;
    const char* spoken;
    std::string warnings;
  } cases[] = {
      // Template numbers without a reader here.
      // A subscript with nothing before it hangs on an empty base.
      {"\\B{\\T(16){\\B{\\C(i)}}\\C(z)}", "sub i, z", ""},
      // The multi-line box template holds nothing to read here.
      {"\\B{\\T(51){}\\C(z)}", "z", ""},
      {"\\B{\\T(63){\\B{\\C(z)}\\V(30)}}", "overscript z over right arrow",
       "For better output : Spoken text has no centre arrow: written as an overscript\n"},
      {"\\B{\\T(64){}\\C(z)}", "z", kUnknownTemplate},
      // A command without a reader; a fill, which shows nothing; "\&" is a
      // backslash and a mark.
      {"\\B{\\ZZ(1)\\C(z)\\HF(2)}", "z", "The KVF command is not supported. Ignored. : \\ZZ\n"},
      {"\\B{\\&\\C(z)}", "z", "The KVF command is not supported. Ignored. : \\\n"},
      // A parameter that is no number is template 0, a fence.
      {"\\B{\\T(x){\\B{\\C(z)}\\V(3)\\V(4)}}", "open left parenthesis z right parenthesis", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpokenContent(c.content), c.spoken) << c.content;
    EXPECT_EQ(Warnings(), c.warnings) << c.content;
  }
  // The right-hand twins read as their left-hand kinds.
  for (const auto& [twin, kind] : {std::pair{"60", "54"}, {"61", "11"}, {"62", "12"}}) {
    const std::string body = "){\\B{\\C(a)}\\B{\\C(3)}}}";
    EXPECT_EQ(SpokenContent(std::string("\\B{\\T(") + twin + body), SpokenContent(std::string("\\B{\\T(") + kind + body))
        << twin;
  }
}

TEST(SpeechExportDispatch, MalformedItemsFail) {
  struct Case {
    const char* content;
    const char* detail;
  } cases[] = {
      {"\\B{\\T(){}}", "CMlKvfMathSpeech::ReadContent"},
      {"\\B{\\C(x)\\T(){}}", "CMlKvfMathSpeech::ReadContent"},  // met while looking for scripts
      {"\\B{\\T(47,1,2,3){}}", "CMlKvfMathSpeech::ReadTemplate MATRIX"},
      {"\\B{\\M(1){}}", "CMlKvfMathSpeech::ReadMultiBox"},
      {"\\B{\\S()}", "CMlKvfMathSpeech::ReadSymbol"},
      {"\\B{\\u()}", "CMlKvfMathSpeech::ReadUnicode"},
      {"\\B{\\SP()}", "CMlKvfMathSpeech::ReadSpace"},
      {"\\B{\\A(2){\\C(x)}}", "CMlKvfMathSpeech::ReadAccent"},
      {"\\B{\\T(0){\\B{\\C(x)}\\V()\\V(4)}}", "CMlKvfMathSpeech::ReadFence"},
      {"\\B{\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\S(22)}}", "CMlKvfMathSpeech::ReadMid"},
      {"\\B{\\T(13){\\B{\\C(a)}}}", "CMlKvfMathSpeech::ReadFraction"},
      {"\\B{\\T(12){\\B{\\C(a)}}}", "CMlKvfMathSpeech::ReadRoot"},
      {"\\B{\\T(49){\\B{\\C(x)}\\V(2,1)}}", "CMlKvfMathSpeech::ReadAccent2"},
      {"\\B{\\T(53){\\B{\\C(x)}\\V(523)}}", "CMlKvfMathSpeech::ReadWide"},
      {"\\B{\\T(56){\\B{\\C(x)}}}", "CMlKvfMathSpeech::ReadNegate"},
      {"\\B{\\T(57){\\B{\\C(x)}\\V(38)}}", "CMlKvfMathSpeech::ReadTempBox"},
      // A box inside a template fails with the box's own error.
      {"\\B{\\T(6){\\B{\\S()}\\B{\\C(b)}}}", "CMlKvfMathSpeech::ReadSymbol"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpokenContent(c.content), std::string("failed: ") + c.detail) << c.content;
    EXPECT_EQ(EngineError().m_iCode, 3) << c.content;
  }
}

// Faults of the reading as first described, mended for every reader of KVF
// text and shown here through the spoken text.
TEST(SpeechExportMends, SoundReading) {
  struct Case {
    const char* what;
    std::string text;
    const char* spoken;
  } cases[] = {
      // Three backslashes before a bracket: an escaped backslash and an
      // escaped bracket, so the run does not end early.
      {"escape parity", KvfDocument("\\B{\\C(\\\\\\))\\C(x)}"), "backslash right parenthesis x"},
      // A raw second byte that is a backslash neither escapes nor ends:
      // the character (Shift_JIS, the first encoding that reads it) is spoken,
      // and the run after it is read.
      {"two-byte runs", KvfDocument("\\B{\\W(\x83\\)\\C(x)}"), "\xE3\x82\xBD x"},
      // A code point above the first plane is whole, not its low 16 bits.
      {"32-bit code points", KvfDocument("\\B{\\u(120120)}"), "double-struck capital a"},
      {"no code point", KvfDocument("\\B{\\u(1114112)}"), "failed: CMlKvfMathSpeech::ReadUnicode"},
      // A major version of two digits is not read as 102.
      {"creator version 10", KvfDocument("\\B{\\C(x)}", "Product Mac 10.2"), "x"},
      // Settings under their short names, as the program writes them, are
      // read whatever the compact option says.
      {"short setting names",
       "\\CREATOR(a Mac 9.77)\\SETTING{\\sz(0,2,12)\\sz(1,1,50)\\sz(2,1,35)}\\CONTENT{\\C(x)}", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Spoken(c.text), c.spoken) << c.what;

  // An accent on nothing keeps an empty box (its text is the node's).
  EXPECT_NE(SpokenContent("\\B{\\A(2,12){}\\C(x)}").find("over hat x"), std::string::npos);

  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "\\B{";
  EXPECT_EQ(SpokenContent(deep), "failed: CMlKvfMathSpeech: nesting deeper than 3000 levels (at byte 9374 of the text)");
}

// The attribute lists the program writes on boxes, accents and wide
// accents reach the nodes.
TEST(SpeechExportMends, AttributeListsOfBoxesAndSigns) {
  const std::string red = "\\CLR(130,Red,1,1,65535,0,0,0,1.0,1)";
  EXPECT_EQ(SpeechRead("\\B{\\B[,,,,,,,,130]{\\C(x)}}", red).First().Attribute().m_uiColor, 0xFF0000u);
  EXPECT_EQ(SpeechRead("\\B{\\T(49){\\B{\\C(x)}\\A[,,,,,,,,130](2,12)}}", red).First().Attribute().m_uiColor,
            0xFF0000u);
  EXPECT_EQ(SpeechRead("\\B{\\T(53){\\B{\\C(x)}\\VS[,,,,,,,,130](1)}}", red).First().Attribute().m_uiColor,
            0xFF0000u);
  // A template's own list lends its nudges and keeps the inherited style.
  const SpeechRead nudged("\\B{\\T[5,-3](56){\\B{\\C(x)}\\V(23)}}");
  EXPECT_EQ(nudged.First().Attribute().m_iNudgeX, 5);
  EXPECT_EQ(nudged.First().Attribute().m_iNudgeY, -3);
}

// END-TO-END: every equation fixture is spoken. The texts are written into
// the build folder for a person to read; those of the constructs built so
// far are checked word for word.
TEST(SpeechExportFixtures, EveryFixtureIsSpoken) {
  const std::string listing = dztest::TestOutputPath("spoken-fixtures.txt");
  std::ofstream out(listing, std::ios::binary);
  std::map<std::string, std::string> spoken;
  for (const auto& entry : eqtest::ReadEquationIndex()) {
    const std::string text = Spoken(eqtest::ReadEquationFixture(entry));
    EXPECT_NE(text.rfind("failed", 0), 0u) << entry.file << ": " << text;
    out << entry.file << "\t" << text << "\n";
    spoken[entry.file] = text;
  }
  const std::pair<const char*, const char*> expected[] = {
      {"template-00-left-right-fence.kvf", "2 open left parenthesis a plus b right parenthesis"},
      {"template-01-left-fence.kvf", "f equals open left brace x"},
      {"template-06-vertical-fraction.kvf", "fraction a over b"},
      {"template-08-diagonal-fraction.kvf", "a slash b"},
      {"template-12-root-of.kvf", "cuberoot x"},
      {"template-14-vertical-division-quotient.kvf", "7 vertical division 3 4 3 with result 4 9"},
      {"template-49-upper-accent-template.kvf", "x y over hat"},
      {"template-50-right-accent-template.kvf",
       "open left parenthesis f plus g right parenthesis, prime"},
      {"template-56-negate-box.kvf", "crossout a plus b"},
      {"template-62-reverse-root-of.kvf", "cuberoot y"},
      {"style-05-vector-or-matrix-style.kvf",
       "bold capital a bold capital b bold a bold b bold 1 bold 2 plus bold x"},
      {"equation-continued-fraction.kvf",
       "symbol of varphi equals 1 plus fraction 1 over 1 plus fraction 1 over 1 plus fraction 1 over 1 plus "
       "ellipsis"},
  };
  for (const auto& [file, text] : expected) EXPECT_EQ(spoken[file], text) << file;
}

}  // namespace speechexport
