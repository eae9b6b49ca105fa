// Spoken text to KVF: lines, words, each construct with its closing words,
// and texts built to exhaust the reader. Every text that converts opens in
// the model.
#include <gtest/gtest.h>

#include <string>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/speech/MlMathSpeech.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/MathMLConvert/TextHostile.h"
#include "tests/MathMLConvert/TextImport.h"

namespace {

using latextest::Import;
using latextest::MacParams;
using texttest::ImportSpeech;

class SpeechImport : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {
 protected:
  static bool Loads(const std::string& kvf) {
    CEqn doc;
    return eqtest::LoadEquation(doc, kvf);
  }
};

}  // namespace

TEST_F(SpeechImport, ReadsWordsAndConstructs) {
  const struct {
    const char* text;
    const char* content;
  } cases[] = {
      {"a newline b", "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}"},
      {"newline a", "\\B{\\C(a)}"},
      {"a newline newline b", "\\M(0,0){\\B{\\C(a)}\\B{}\\B{\\C(b)}}"},
      {"x-squared", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
      {"x squared", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
      {"x cubed", "\\B{\\C(x)\\T(17){\\B{\\C(3)}}}"},
      {"primes", "\\B{\\C(s)}"},
      {"subx", "\\B{\\C(s)\\C(u)\\C(b)\\C(x)}"},
      // Words of symbols win over the words they begin with.
      {"squared dot", "\\B{\\S(106)}"},
      {"less than", "\\B{\\S(574)}"},
      {"capital a", "\\B{\\C[,,,2,,,,,0,1](A)}"},
      {"capital 3", "\\B{\\C(3)}"},
      {"bold x y", "\\B{\\C[,,,,,,,2,0,1](x)\\C(y)}"},
      {"bold italic x", "\\B{\\C[,,,,,,,6,0,1](x)}"},
      {"german x", "\\B{\\C[,,,35,,,,0,,1](x)}"},
      // "?" has no spoken name: it is the character.
      {"a ? b", "\\B{\\C(a)\\C(?)\\C(b)}"},
      {"a , b", "\\B{\\C(a)\\C(\\,)\\C(b)}"},
      {"hyperbolic sine x", "\\B{\\C(sinh)\\C(x)}"},
      {"natural logarithm x", "\\B{\\C(ln)\\C(x)}"},
      {"fraction a over b end fraction", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}"},
      {"fraction a over b", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}"},
      {"fraction a over b, c", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}\\C(c)}"},
      {"vertical division a end vertical division", "\\B{\\T(13){\\B{\\C(a)}\\V(32)}}"},
      // The dividend a stays the dividend (the lower box, written first).
      {"vertical division a with result b end vertical division", "\\B{\\T(14){\\B{\\C(a)}\\B{\\C(b)}\\V(32)}}"},
      {"x prime", "\\B{\\A(1,5){\\C(x)}}"},
      // A structure takes the accent template: the document has no accent
      // object on one.
      {"open left parenthesis f right parenthesis close prime",
       "\\B{\\T(50){\\B{\\T(0,3){\\B{\\C(f)}\\V(3)\\V(4)}}\\A(1,5)}}"},
      {"fraction a over b end fraction over bar", "\\B{\\T(49){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\A(2,2)}}"},
      {"prime", "\\B{}"},
      {"x over tilda end over", "\\B{\\T(46){\\B{\\C(x)}\\V(41)}}"},
      {"x over y end over", "\\B{\\T(23){\\B{\\C(x)}\\B{\\C(y)}}}"},
      {"x over bar", "\\B{\\A(2,2){\\C(x)}}"},
      {"overscript x over bar end overscript", "\\B{\\T(46){\\B{\\C(x)}\\V(23)}}"},
      {"x under a over b end underover", "\\B{\\T(21){\\B{\\C(x)}\\B{\\C(a)}\\B{\\C(b)}}}"},
      {"open left parenthesis x right parenthesis close", "\\B{\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}"},
      {"open x right bracket close", "\\B{\\T(2,3){\\B{\\C(x)}\\V(6)}}"},
      {"open left bracket x close", "\\B{\\T(1,3){\\B{\\C(x)}\\V(5)}}"},
      // The writer's ceiling names and the short ones read alike.
      {"open left ceiling x right ceiling close", "\\B{\\T(0,3){\\B{\\C(x)}\\V(13)\\V(14)}}"},
      {"open left ceil x right ceil close", "\\B{\\T(0,3){\\B{\\C(x)}\\V(13)\\V(14)}}"},
      {"table 2 by 3 row 1 column 1 a column 2 b column 3 c row 2 column 1 d column 2 e column 3 f end table",
       "\\B{\\T(47,2,3,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(d)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(e)}}\\R(0,1){\\B{\\C(c)}"
       "\\B{\\C(f)}}}}"},
      {"root index 3 root x end root", "\\B{\\T(12, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}"},
      {"cuberoot x end root", "\\B{\\T(12, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}"},
      {"squareroot x end squareroot", "\\B{\\T(11, 0){\\B{\\C(x)}\\V(0)}}"},
      {"integral sub 0 super 1 end subsuper x d x",
       "\\B{\\T(32){\\B{\\C(x)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}\\C(d)\\C(x)}"},
      {"integral sub 0 super 1 x d x", "\\B{\\T(32){\\B{}\\B{\\C(0)}\\B{\\C(1)\\C(x)\\C(d)\\C(x)}\\I(0,1)}}"},
      // A sign word alone at the end is the sign with an empty operand.
      {"plus integral", "\\B{\\S(378)\\T(30){\\B{}\\I(0,1)}}"},
      {"plus product", "\\B{\\S(378)\\T(35,0){\\B{}\\L(389,1)}}"},
      {"sum sub i equals 1 super n end subsuper i",
       "\\B{\\T(37,0){\\B{\\C(i)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
      {"x sub i super 2 end subsuper", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}}"},
      {"x to the power of 2", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
      {"a slash b", "\\B{\\T(10){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}}"},
      {"crossout x end crossout", "\\B{\\T(56){\\B{\\C(x)}\\V(21)}}"},
      {"x space y", "\\B{\\C(x)\\SP(5)\\C(y)}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Import r = ImportSpeech(c.text);
    ASSERT_TRUE(r.ok) << r.error << " " << r.detail;
    EXPECT_EQ(r.content, c.content);
    EXPECT_TRUE(Loads(r.kvf));
  }
}

// Spoken text as the program and other speech engines say it: a script
// word after a base raises that base, and a fence may be named short and
// raised as a whole.
TEST_F(SpeechImport, ReadsWhatIsSpoken) {
  const struct {
    const char* text;
    const char* content;
  } cases[] = {
      {"x squared plus y squared", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}\\S(378)\\C(y)\\T(17){\\B{\\C(2)}}}"},
      // With nothing before it to raise, the words name the symbol.
      {"squared plus b", "\\B{\\S(108)\\C(b)}"},
      {"open paren a plus b close paren squared",
       "\\B{\\T(0,3){\\B{\\C(a)\\S(378)\\C(b)}\\V(3)\\V(4)}\\T(17){\\B{\\C(2)}}}"},
      {"open left parenthesis a plus b right parenthesis squared",
       "\\B{\\T(0,3){\\B{\\C(a)\\S(378)\\C(b)}\\V(3)\\V(4)}\\T(17){\\B{\\C(2)}}}"},
      {"open bracket x close bracket", "\\B{\\T(0,3){\\B{\\C(x)}\\V(5)\\V(6)}}"},
      // The quadratic formula as the program speaks it.
      {"x equals fraction minus b plus or minus squareroot b squared minus 4 a c, over 2 a",
       "\\B{\\C(x)\\S(187)\\T(6){\\B{\\C(2)\\C(a)}\\B{\\S(291)\\C(b)\\S(379)\\T(11, 0){\\B{\\C(b)\\T(17){\\B{\\C(2)}}"
       "\\S(291)\\C(4)\\C(a)\\C(c)}\\V(0)}}\\V(23)}}"},
      // A division spoken to the end of the text has no result.
      {"7 vertical division 3 4 3", "\\B{\\C(7)\\T(13){\\B{\\C(3)\\C(4)\\C(3)}\\V(32)}}"},
      // A line end parts words as a blank does: the last word is a word.
      {"alpha plus beta equals pi\n", "\\B{\\S(57)\\S(378)\\S(81)\\S(187)\\S(376)}"},
      {"a\r\nplus\tb", "\\B{\\C(a)\\S(378)\\C(b)}"},
      // A script word after an operator's operand raises the operand's last
      // item, not the whole operator.
      {"integral x squared d x", "\\B{\\T(30){\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\\I(0,1)}\\C(d)\\C(x)}"},
      {"sum sub i equals 1 super n, i squared",
       "\\B{\\T(37,0){\\B{\\C(i)\\T(17){\\B{\\C(2)}}}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
      {"integral f prime sub 1 end sub d x",
       "\\B{\\T(30){\\B{\\A(1,5){\\C(f)}\\T(16){\\B{\\C(1)}}}\\I(0,1)}\\C(d)\\C(x)}"},
      // The writer's binomial (the program's binomial: the stack with the
      // transparent bar) and contour integrals.
      {"binomial n plus 1 choose k end binomial x",
       "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(k)}\\B{\\C(n)\\S(378)\\C(1)}\\V(59)}}\\V(3)\\V(4)}\\C(x)}"},
      {"binomial n choose k, x", "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(k)}\\B{\\C(n)}\\V(59)}}\\V(3)\\V(4)}\\C(x)}"},
      {"contour integral sub capital c, f", "\\B{\\T(31){\\B{\\C(f)}\\B{\\C[,,,2,,,,,0,1](C)}\\I(1,1)}}"},
      {"triple contour integral f", "\\B{\\T(30){\\B{\\C(f)}\\I(1,3)}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Import r = ImportSpeech(c.text);
    ASSERT_TRUE(r.ok) << r.error << " " << r.detail;
    EXPECT_EQ(r.content, c.content);
    EXPECT_TRUE(Loads(r.kvf));
  }
}

TEST_F(SpeechImport, FailsOnBrokenConstructs) {
  const struct {
    const char* text;
    const char* detail;
  } cases[] = {
      {"", "CMlMathSpeech::ReadTop"},
      {"newline", "CMlMathSpeech::ReadTop"},
      {"a (b)", "CMlMathSpeech::ReadTop"},
      {"x over tilda", "CMlMathSpeech::ReadUnderOver"},
      // Any construct that fails fails the text, also at its end.
      {"open x close", "CMlMathSpeech::ReadFence"},
      {"open x", "CMlMathSpeech::ReadFence"},
      {"table two by 3 row 1 column 1 a", "CMlMathSpeech::ReadTable"},
      {"root index 3", "CMlMathSpeech::ReadRoot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Import r = ImportSpeech(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, 18);
    EXPECT_EQ(r.detail, c.detail);
  }
}

// An opened file may hold any characters: printable ones are read as
// characters, other bytes are skipped with a warning.
TEST_F(SpeechImport, AnyTextReadsWhatItCan) {
  st_import_param p = MacParams();
  p.nAnyText = 1;
  const Import r = ImportSpeech("a (b) \xE9", p);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.content, "\\B{\\C(a)\\C(\\()\\C(b)\\C(\\))}");
  EXPECT_EQ(r.warnings, "The Command was ignored : byte 233\n");
}

// Each is refused with error 18 or converts, reading its text once (the
// import benchmark times them).
TEST_F(SpeechImport, HostileTextsAreRefusedOrBounded) {
  for (const auto& c : texttest::kHostileSpeech) {
    SCOPED_TRACE(c.name);
    const std::string text = c.make();
    CMlMathSpeech reader(MacParams());
    std::string kvf;
    const bool ok = reader.ReadMathSpeech(text) && reader.OutputKvf(kvf);
    const CMlError& error = reader.Report().error;
    EXPECT_EQ(ok, c.converts) << error.m_strDetail;
    if (!ok) {
      EXPECT_EQ(error.m_iCode, 18);
    }
    EXPECT_LE(reader.BytesTokenised(), static_cast<long long>(text.size()));
  }
}
