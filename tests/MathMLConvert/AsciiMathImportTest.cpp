// AsciiMath to KVF: the math pieces of a text, the tokens of a line, the
// constructs they make, and texts built to exhaust the reader. Every text
// that converts opens in the model.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "MathMLConvert/asciimath/MlAsciiMath.h"
#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/MathMLConvert/TextHostile.h"
#include "tests/MathMLConvert/KvfDocument.h"
#include "tests/MathMLConvert/TextImport.h"

namespace {

using latextest::Import;
using latextest::MacParams;
using texttest::ImportAsciiMath;

class AsciiMathImport : public eqtest::InFixtureKvfEnvironment<eqtest::DocumentTest> {
 protected:
  static bool Loads(const std::string& kvf) {
    CEqn doc;
    return eqtest::LoadEquation(doc, kvf);
  }
  static void ExpectContent(const std::string& text, const std::string& content,
                            st_import_param params = MacParams()) {
    SCOPED_TRACE(text);
    const Import r = ImportAsciiMath(text, params);
    ASSERT_TRUE(r.ok) << r.error << " " << r.detail;
    EXPECT_EQ(r.content, content);
    EXPECT_TRUE(Loads(r.kvf));
  }
};

const struct {
  const char* text;
  const char* content;
} kPieces[] = {
    // No delimiters: the whole text is one line.
    {"x+1", "\\B{\\C(x)\\S(378)\\C(1)}"},
    // Pieces on one line join; the text around them goes.
    {"a `x` b `y` c", "\\B{\\C(x)\\C(y)}"},
    {"amath x endamath", "\\B{\\C(x)}"},
    {"amath x", "\\B{\\C(x)}"},
    // A lone backquote opens no piece: the whole text is read.
    {"a ` b", "\\B{\\C(a)\\C(`)\\C(b)}"},
    // An unclosed last piece drops only its own tail.
    {"`x` `y", "\\B{\\C(x)}"},
    {"amath `x` endamath", "\\B{\\C(`)\\C(x)\\C(`)}"},
    {"`amath`", "\\B{\\C(a)\\C(m)\\C(a)\\C(t)\\C(h)}"},
    {"endamath x", "\\B{\\C(x)}"},
    // Only a line feed starts a new line.
    {"`x`\r`y`", "\\B{\\C(x)\\C(y)}"},
    {"`x`\n`y`", "\\M(0,0){\\B{\\C(x)}\\B{\\C(y)}}"},
};

}  // namespace

TEST_F(AsciiMathImport, FindsThePiecesAndLines) {
  for (const auto& c : kPieces) ExpectContent(c.text, c.content);
  EXPECT_EQ(ImportAsciiMath("`x` `y").warnings, "The Command was ignored : `y\n");
}

TEST_F(AsciiMathImport, RefusesWhatIsNoAsciiMath) {
  // Refused before reading, with the reason: no text, a control byte other
  // than TAB, LF or CR, or a byte of no well-formed UTF-8 character.
  for (const std::string& text : {std::string(), std::string("caf\xE9"), std::string("a\x01"),
                                  std::string("\xC0\xAF"), std::string("\xED\xA0\x80"), std::string("x\xE2\x88")}) {
    const Import r = ImportAsciiMath(text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, 17);
    EXPECT_EQ(r.detail, "ImportFromAsciiMath");
  }
  EXPECT_TRUE(ImportAsciiMath("a\t\r\nb\x7F").ok);
  st_import_param old = MacParams();
  old.nVersion = 100;
  EXPECT_EQ(ImportAsciiMath("x", old).error, 7);
}

TEST_F(AsciiMathImport, ReadsTokensAndConstructs) {
  const struct {
    const char* text;
    const char* content;
  } cases[] = {
      {"CC", "\\B{\\C[,,,33,,,,0,,1](C)}"},
      {"x->y", "\\B{\\C(x)\\S(401)\\C(y)}"},
      {"total", "\\B{\\S(401)\\C(t)\\C(a)\\C(l)}"},
      {"sinh x", "\\B{\\C[,,,,,,,0,,1](sinh)\\C(x)}"},
      {"sin x", "\\B{\\C[,,,,,,,0,,1](sin)\\C(x)}"},
      // Quoted text is prose in the text style, digits and signs too, in
      // the colour around it; under a font modifier it is the modifier's.
      {"text(a b)", "\\B{\\C[,,,7,,,,0,,1](a b)}"},
      {"\"for all\" x", "\\B{\\C[,,,7,,,,0,,1](for all)\\C(x)}"},
      {"color(red)(\"12+\")", "\\B{\\C[,,,7,,,,0,128,1](12+)}"},
      {"sf\"ab\"", "\\B{\\C[,,,36,,,,1,0,1](ab)}"},
      // A bar closes only a bar: these fences close where they should.
      {"(a|b)", "\\B{\\T(0,3){\\B{\\C(a)\\S(521)\\C(b)}\\V(3)\\V(4)}}"},
      {"(|x|)", "\\B{\\T(0,3){\\B{\\T(0,0){\\B{\\C(x)}\\V(22)\\V(22)}}\\V(3)\\V(4)}}"},
      {"[0,1)", "\\B{\\T(0,3){\\B{\\C(0)\\C(\\,)\\C(1)}\\V(5)\\V(4)}}"},
      {"(a,b)", "\\B{\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(3)\\V(4)}}"},
      {"((a,b),(c,d))",
       "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}}\\V(3)\\V(4)}}"},
      // One bracketed cell is no matrix: a group in brackets.
      {"((x+1))", "\\B{\\T(0,3){\\B{\\T(0,3){\\B{\\C(x)\\S(378)\\C(1)}\\V(3)\\V(4)}}\\V(3)\\V(4)}}"},
      {"[(1,2),(3,4)]",
       "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(1)}\\B{\\C(3)}}\\R(0,1){\\B{\\C(2)}\\B{\\C(4)}}}}\\V(5)\\V(6)}}"},
      {"{:x:}", "\\B{\\C(x)}"},
      {"{:x)", "\\B{\\T(2,3){\\B{\\C(x)}\\V(4)}}"},
      // Fractions: the token before is the numerator, a group without its
      // parentheses, a script with its base, a fraction as a whole.
      {"(a+b)/(c+d)", "\\B{\\T(6){\\B{\\C(c)\\S(378)\\C(d)}\\B{\\C(a)\\S(378)\\C(b)}\\V(23)}}"},
      {"x^2/3", "\\B{\\T(6){\\B{\\C(3)}\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\\V(23)}}"},
      {"a/b/c", "\\B{\\T(6){\\B{\\C(c)}\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(23)}}"},
      {"bb(AB)+C", "\\B{\\C[,,,0,,,,2,0,1](A)\\C[,,,0,,,,2,0,1](B)\\S(378)\\C[,,,2,,,,,0,1](C)}"},
      // Quoted text after a modifier: the modifier's face, else plain.
      {"bb\"ab\"", "\\B{\\C[,,,0,,,,2,0,1](ab)}"},
      {"cc\"ab\"", "\\B{\\C[,,,34,,,,1,0,1](ab)}"},
      {"a ? b", "\\B{\\C(a)\\C(?)\\C(b)}"},
      // Scripts.
      {"x^2", "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}"},
      {"(a+b)^2", "\\B{\\T(0,3){\\B{\\C(a)\\S(378)\\C(b)}\\V(3)\\V(4)}\\T(17){\\B{\\C(2)}}}"},
      {"^2", "\\B{\\T(17){\\B{\\C(2)}}}"},
      {"x_1^2", "\\B{\\C(x)\\T(15){\\B{\\C(1)}\\B{\\C(2)}}}"},
      {"x^2_1", "\\B{\\C(x)\\T(15){\\B{\\C(1)}\\B{\\C(2)}}}"},
      {"int_0^1 f", "\\B{\\T(32){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}"},
      {"sum_(i=1)^n i", "\\B{\\T(39,0){\\B{\\C(i)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
      {"int x", "\\B{\\T(30){\\B{\\C(x)}\\I(0,1)}}"},
      // The operand keeps its own scripts.
      {"sum_(i=1)^n a_i",
       "\\B{\\T(39,0){\\B{\\C(a)\\T(16){\\B{\\C(i)}}}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
      {"int x^2 dx", "\\B{\\T(30){\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\\I(0,1)}\\C(dx)}"},
      // Roots, accents, arrows.
      {"sqrt x", "\\B{\\T(11, 0){\\B{\\C(x)}\\V(0)}}"},
      {"root(3)(x)", "\\B{\\T(12, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}"},
      {"hat x", "\\B{\\A(2,12){\\C(x)}}"},
      {"hat(xy)", "\\B{\\T(49){\\B{\\C(x)\\C(y)}\\A(2,12)}}"},
      {"stackrel(abc)(rarr)", "\\B{\\T(42){\\B{\\C(a)\\C(b)\\C(c)}\\V(30)}}"},
      {"stackrel(abc)->", "\\B{\\T(42){\\B{\\C(a)\\C(b)\\C(c)}\\V(30)}}"},
      {"A nn B", "\\B{\\C[,,,2,,,,,0,1](A)\\S(128)\\C[,,,2,,,,,0,1](B)}"},
      {"x <= y", "\\B{\\C(x)\\S(257)\\C(y)}"},
  };
  for (const auto& c : cases) ExpectContent(c.text, c.content);
  // Below version 5.10 a base of several elements takes the plain script.
  st_import_param old = MacParams();
  old.nVersion = 500;
  const Import plain = ImportAsciiMath("(a+b)^2", old);
  ASSERT_TRUE(plain.ok);
  EXPECT_EQ(plain.content.rfind("\\B{\\T[,,,,,,,,,1](26){", 0), 0u) << plain.content;
}

// As people write AsciiMath: numbers are one token, names are whole
// words, a minus in a script goes with what follows it, and "/" divides
// simple expressions.
TEST_F(AsciiMathImport, ReadsWhatPeopleWrite) {
  const struct {
    const char* text;
    const char* content;
  } cases[] = {
      {"x^10", "\\B{\\C(x)\\T(17){\\B{\\C(10)}}}"},
      {"3^5.234", "\\B{\\C(3)\\T(17){\\B{\\C(5.234)}}}"},
      {"12/34", "\\B{\\T(6){\\B{\\C(34)}\\B{\\C(12)}\\V(23)}}"},
      {"e^-x", "\\B{\\C(e)\\T(17){\\B{\\S(291)\\C(x)}}}"},
      {"sin^-1 x", "\\B{\\C[,,,,,,,0,,1](sin)\\T(17){\\B{\\S(291)\\C(1)}}\\C(x)}"},
      {"x^-(a+b)", "\\B{\\C(x)\\T(17){\\B{\\S(291)\\T(0,3){\\B{\\C(a)\\S(378)\\C(b)}\\V(3)\\V(4)}}}}"},
      // A minus with a blank after it stands alone.
      {"2^- +3", "\\B{\\C(2)\\T(17){\\B{\\S(291)}}\\S(378)\\C(3)}"},
      // Whole words: a symbol's LaTeX name, or letters when no name.
      {"infty", "\\B{\\S(227)}"},
      {"a cdot b", "\\B{\\C(a)\\S(129)\\C(b)}"},
      {"arccos x", "\\B{\\C[,,,,,,,0,,1](arccos)\\C(x)}"},
      {"Sin(x)", "\\B{\\C[,,,,,,,0,,1](Sin)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}"},
      // "<<" and ">>" are the angle brackets, matched or alone.
      {"<<a,b>> + a<<b", "\\B{\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(9)\\V(10)}\\S(378)\\C(a)\\S(241)\\C(b)}"},
      {"floorx", "\\B{\\T(0,3){\\B{\\C(x)}\\V(11)\\V(12)}}"},
      {"alphabeta", "\\B{\\S(57)\\S(81)}"},
      // Fractions of simple expressions.
      {"sin(x)/2", "\\B{\\T(6){\\B{\\C(2)}\\B{\\C[,,,,,,,0,,1](sin)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}\\V(23)}}"},
      {"3^2/4^2", "\\B{\\T(6){\\B{\\C(4)\\T(17){\\B{\\C(2)}}}\\B{\\C(3)\\T(17){\\B{\\C(2)}}}\\V(23)}}"},
      {"a_1^2/b", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)\\T(15){\\B{\\C(1)}\\B{\\C(2)}}}\\V(23)}}"},
      {"1/(c+d)^2",
       "\\B{\\T(6){\\B{\\T(0,3){\\B{\\C(c)\\S(378)\\C(d)}\\V(3)\\V(4)}\\T(17){\\B{\\C(2)}}}\\B{\\C(1)}\\V(23)}}"},
      {"1/sin x", "\\B{\\T(6){\\B{\\C[,,,,,,,0,,1](sin)\\C(x)}\\B{\\C(1)}\\V(23)}}"},
      // A function takes its scripts and operand into a numerator or a
      // denominator; "f" and "g" are functions before a parenthesis only.
      {"f(x)/g(x)",
       "\\B{\\T(6){\\B{\\C(g)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}\\B{\\C(f)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}\\V(23)}}"},
      {"sin x/2", "\\B{\\T(6){\\B{\\C(2)}\\B{\\C[,,,,,,,0,,1](sin)\\C(x)}\\V(23)}}"},
      {"log_2 x/5", "\\B{\\T(6){\\B{\\C(5)}\\B{\\C[,,,,,,,0,,1](log)\\T(16){\\B{\\C(2)}}\\C(x)}\\V(23)}}"},
      {"sin^2(x)/5",
       "\\B{\\T(6){\\B{\\C(5)}\\B{\\C[,,,,,,,0,,1](sin)\\T(17){\\B{\\C(2)}}\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}\\V(23)}}"},
      {"1/sin^2 x", "\\B{\\T(6){\\B{\\C[,,,,,,,0,,1](sin)\\T(17){\\B{\\C(2)}}\\C(x)}\\B{\\C(1)}\\V(23)}}"},
      {"f x/2", "\\B{\\C(f)\\T(6){\\B{\\C(2)}\\B{\\C(x)}\\V(23)}}"},
      {"1/-x", "\\B{\\T(6){\\B{\\S(291)\\C(x)}\\B{\\C(1)}\\V(23)}}"},
      // "dx" is one item; "f^((n))" raises a parenthesised n, no matrix.
      {"dy/dx", "\\B{\\T(6){\\B{\\C(dx)}\\B{\\C(dy)}\\V(23)}}"},
      {"f^((n))(a)", "\\B{\\C(f)\\T(17){\\B{\\T(0,3){\\B{\\C(n)}\\V(3)\\V(4)}}}\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}}"},
      // Primes are the prime accent of what they follow.
      {"f'(x)", "\\B{\\A(1,5){\\C(f)}\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}"},
      {"(f+g)''", "\\B{\\T(50){\\B{\\T(0,3){\\B{\\C(f)\\S(378)\\C(g)}\\V(3)\\V(4)}}\\A(1,6)}}"},
      {"'", "\\B{\\S(388)}"},
      // Signs whose names hold a bar are no fences.
      {"A |== B", "\\B{\\C[,,,2,,,,,0,1](A)\\S(500)\\C[,,,2,,,,,0,1](B)}"},
      {"a |>< b |-- c", "\\B{\\C(a)\\S(284)\\C(b)\\S(516)\\C(c)}"},
      {"a -+ b", "\\B{\\C(a)\\S(293)\\C(b)}"},
      // A lone "|" between the cells of every row is a rule between columns.
      {"[(1,2,|,3)]",
       "\\B{\\T(0,3){\\B{\\T(47,1,3,0,1){\\VL(22,1,0,0)\\R(0,1){\\B{\\C(1)}}\\R(0,1){\\B{\\C(2)}}\\R(0,1){\\B{\\C(3)}}}}\\V(5)\\V(6)}}"},
      {"[(1,2,|,3),(4,5,|,6)]",
       "\\B{\\T(0,3){\\B{\\T(47,2,3,0,1){\\VL(22,1,0,1)\\R(0,1){\\B{\\C(1)}\\B{\\C(4)}}\\R(0,1){\\B{\\C(2)}\\B{\\C(5)}}\\R(0,1){\\B{\\C(3)}\\B{\\C(6)}}}}\\V(5)\\V(6)}}"},
      // Cases: a matrix the invisible ":}" closes is left-aligned.
      {"{(x, x>0),(-x, x<=0):}",
       "\\B{\\T(1,3){\\B{\\T(47,2,2,0,0){\\R(0,0){\\B{\\C(x)}\\B{\\S(291)\\C(x)}}\\R(0,0){\\B{\\C(x)\\C(>)\\C(0)}\\B{\\C(x)\\S(257)\\C(0)}}}}\\V(7)}}"},
  };
  for (const auto& c : cases) ExpectContent(c.text, c.content);
}

// What other programs write: the names and commands of the reference
// parser's table, a colour around a part, and any character outside ASCII
// passed as itself (a sign the symbol table has is that symbol, a large
// operator's or integral's sign takes its limits and operand).
TEST_F(AsciiMathImport, ReadsTheReferenceFormsAndCharactersAsThemselves) {
  const struct {
    const char* text;
    const char* content;
  } cases[] = {
      {"frac(a)(b)", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}"},
      {"abs(x)+floor(y)", "\\B{\\T(0,0){\\B{\\C(x)}\\V(22)\\V(22)}\\S(378)\\T(0,3){\\B{\\C(y)}\\V(11)\\V(12)}}"},
      {"ceil(z)", "\\B{\\T(0,3){\\B{\\C(z)}\\V(13)\\V(14)}}"},
      {"mathbb(R) mathbf(v)", "\\B{\\C[,,,33,,,,0,,1](R)\\C[,,,0,,,,2,0,1](v)}"},
      {"mbox(if) exp x", "\\B{\\C[,,,7,,,,0,,1](if)\\C[,,,,,,,0,,1](exp)\\C(x)}"},
      // "<" and ">" are the characters the program types, as the other
      // readers read them; "and", "or" and "if" are prose between spaces.
      {"a lt b gt= c < d", "\\B{\\C(a)\\C(<)\\C(b)\\S(198)\\C(c)\\C(<)\\C(d)}"},
      {"x and y or z if w", "\\B{\\C(x)\\C[,,,7,,,,0,,1]( and )\\C(y)\\C[,,,7,,,,0,,1]( or )\\C(z)\\C[,,,7,,,,0,,1]( if )\\C(w)}"},
      {"color(red)(x)", "\\B{\\C[,,,,,,,4,128,1](x)}"},
      {"color(#00f)(+)", "\\B{\\S[,,,,,,,,128,1](378)}"},
      {"caf\u00E9", "\\B{\\C(c)\\C(a)\\C(f)\\C(\x8E)}"},
      {"\"\u00E9t\u00E9\"", "\\B{\\C[,,,7,,,,0,,1](\x8Et\x8E)}"},
      {"\uAC00", "\\B{\\W[,,,,,0,12,0,,1](\xB0\xA1)}"},  // Hangul is Korean in every language
      {"a \u2295 b", "\\B{\\C(a)\\S(350)\\C(b)}"},
      {"\u2A00_(i)^n x", "\\B{\\T(39,0){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)}\\L(87,1)}}"},
      {"\u222C_D f", "\\B{\\T(31){\\B{\\C(f)}\\B{\\C[,,,2,,,,,0,1](D)}\\I(0,2)}}"},
  };
  for (const auto& c : cases) ExpectContent(c.text, c.content);
  // A colour of no name the reference knows leaves its part in the colour around it.
  const Import unknown = ImportAsciiMath("color(nosuch)(x)");
  ASSERT_TRUE(unknown.ok);
  EXPECT_EQ(unknown.content, "\\B{\\C(x)}");
  EXPECT_EQ(unknown.warnings, "The Command was ignored : color(nosuch)\n");
}

// A command the text ends before its argument keeps an empty slot and
// says so; nothing it wrote vanishes.
TEST_F(AsciiMathImport, ACommandWithoutItsArgumentKeepsAnEmptySlot) {
  const struct {
    const char* text;
    const char* content;
    const char* command;
  } cases[] = {
      {"sqrt", "\\B{\\T(11, 0){\\B{}\\V(0)}}", "sqrt"},
      {"a+sqrt", "\\B{\\C(a)\\S(378)\\T(11, 0){\\B{}\\V(0)}}", "sqrt"},
      {"abs", "\\B{\\T(0,0){\\B{}\\V(22)\\V(22)}}", "abs"},
      {"vec", "\\B{\\T(49){\\B{}\\A(2,3)}}", "vec"},
      {"/", "\\B{\\T(6){\\B{}\\B{}\\V(23)}}", "/"},
      {"x/", "\\B{\\T(6){\\B{}\\B{\\C(x)}\\V(23)}}", "/"},
      {"2^", "\\B{\\C(2)\\T(17){\\B{}}}", "^"},
      {"root(3)", "\\B{\\T(12, 0){\\B{}\\B{\\C(3)}\\V(0)}}", "root"},
  };
  for (const auto& c : cases) {
    ExpectContent(c.text, c.content);
    EXPECT_EQ(ImportAsciiMath(c.text).warnings,
              std::string("The Command lacks its argument. Its slot was left empty : ") + c.command + "\n");
  }
}

// The reference parser's names, each one symbol: its LaTeX-like words the
// symbol table spells otherwise, its own words and signs, and its angle
// brackets and ceiling signs standing alone.
TEST_F(AsciiMathImport, ReadsTheReferenceParsersNamesAsOneSymbol) {
  const struct {
    const char* text;
    const char* content;
  } cases[] = {
      {"le", "\\B{\\S(257)}"},          {"iff", "\\B{\\S(21)}"},          {"implies", "\\B{\\S(37)}"},
      {"lamda", "\\B{\\S(240)}"},       {"Lamda", "\\B{\\S(19)}"},        {"dArr", "\\B{\\S(9)}"},
      {"mlt", "\\B{\\S(269)}"},         {"mgt", "\\B{\\S(202)}"},         {"lceiling", "\\B{\\S(245)}"},
      {"rceiling", "\\B{\\S(396)}"},    {"enspace", "\\B{\\SP(4)}"},      {"!sub", "\\B{\\S(557)}"},
      {"notsubset", "\\B{\\S(557)}"},   {"!sube", "\\B{\\S(329)}"},       {"!-=", "\\B{\\S(564)}"},
      {"o-", "\\B{\\S(349)}"},          {"<<", "\\B{\\S(241)}"},          {">>", "\\B{\\S(392)}"},
      {"**", "\\B{\\S(63)}"},           {"***", "\\B{\\S(436)}"},         {"-lt", "\\B{\\S(380)}"},
      {"dag", "\\B{\\S(154)}"},         {":'", "\\B{\\S(80)}"},           {"/_\\", "\\B{\\S(467)}"},
      // The program has no sign for it: the character itself.
      {">->>", "\\B{\\u(10518)}"},
      {"lex", "\\B{\\S(257)\\C(x)}"},
      // "!=-" is "!=" then a minus (the reference names its not-identical
      // "!-="): a != -b.
      {"a!=-b", "\\B{\\C(a)\\S(304)\\S(291)\\C(b)}"},
      // A fence pair still reads as the fence.
      {"lceiling x rceiling", "\\B{\\T(0,3){\\B{\\C(x)}\\V(13)\\V(14)}}"},
      {"phi varphi", "\\B{\\S(375)\\S(503)}"},
  };
  for (const auto& c : cases) ExpectContent(c.text, c.content);
}

// Font words are looks over what they hold, read as math (bb(phi) is a bold
// phi); a page's id and class draw nothing. A styled item keeps the size
// around it: in a script it is script-sized. A bold letter is bold
// upright, as LaTeX's \mathbf and MathML's bold are read.
TEST_F(AsciiMathImport, ReadsFontWordsAsLooksOverMath) {
  const struct {
    const char* text;
    const char* content;
  } cases[] = {
      {"bb(phi)", "\\B{\\S[,,,,,,,2,0,1](375)}"},
      {"bb(v)", "\\B{\\C[,,,0,,,,2,0,1](v)}"},
      {"bold(x)", "\\B{\\C[,,,0,,,,2,0,1](x)}"},
      {"sfit(x)", "\\B{\\C[,,,36,,,,4,0,1](x)}"},
      {"bbsf(x)", "\\B{\\C[,,,36,,,,2,0,1](x)}"},
      {"bbit(x)", "\\B{\\C[,,,,,,,6,0,1](x)}"},
      {"x_(bb(v))", "\\B{\\C(x)\\T(16){\\B{\\C[,,,0,,,,2,0,1](v)}}}"},
      {"sqrt bb(x)", "\\B{\\T(11, 0){\\B{\\C[,,,0,,,,2,0,1](x)}\\V(0)}}"},
      {"id(a)(x)", "\\B{\\C(x)}"},
      {"class(c)(x+1)", "\\B{\\C(x)\\S(378)\\C(1)}"},
  };
  for (const auto& c : cases) ExpectContent(c.text, c.content);
}

// The reference parser reads epsi (and epsilon) as the open epsilon, phi
// as TeX's \phi, ** as the asterisk operator: each of these symbols is
// written as a form it reads back as itself, the lunate epsilon, which has
// no name, as its character.
TEST_F(AsciiMathImport, LookAlikeSymbolsComeBackAsThemselves) {
  const std::string symbols = "\\B{\\S(501)\\S(183)\\S(375)\\S(503)\\S(63)\\S(436)}";
  std::string written;
  ASSERT_TRUE(ExportToAsciiMath(KvfDocument(symbols), written, {0, 0}));
  EXPECT_EQ(written, " epsi \u03F5 phi varphi ** *** ");
  ExpectContent(written, symbols);
  ExpectContent("epsilon_0", "\\B{\\S(501)\\T(16){\\B{\\C(0)}}}");
}

// A number is one token: the script of "abc-123.45^-1.1" raises 123.45.
TEST_F(AsciiMathImport, ANumberIsTheBaseOfItsScript) {
  ExpectContent("abc-123.45^-1.1", "\\B{\\C(a)\\C(b)\\C(c)\\S(291)\\C(123.45)\\T(17){\\B{\\S(291)\\C(1.1)}}}");
}

// Which opening name each closing name closes: "|" only a "|", a bar
// left open inside another fence given up, runs of one name matched from
// their end.
TEST(AsciiMathFences, EachCloseMatchesTheLastOpenStillOpen) {
  const struct {
    const char* text;
    const char* pairs;  // "open-close" positions, by opening position
  } cases[] = {
      {"((x))", "0-4 1-3"},
      {"(((x)", "2-4"},
      {"{{{}}}", "0-5 1-4 2-3"},
      {"{{[{{}}]}}", "0-9 1-8 2-7 3-6 4-5"},
      {"((x)|y|)", "0-7 1-3 4-6"},
      {"(|x)", "0-3"},
      {"||x||", "0-1 3-4"},
      {"(:(:x:):)", "0-7 2-5"},
      {"<<a,b>> a<<b", "0-5"},
      {"( (x))", "0-5 2-4"},
      {"[0,1)", "0-4"},
      {"a|->b", ""},
      // Signs whose names hold a bar open and close nothing.
      {"|x| |-- y _|_ |x|", "0-2 14-16"},
      {"))((", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const AsciiMathFences fences = CMlAsciiMath::MatchFences(c.text);
    std::string pairs;
    for (const AsciiMathFence& fence : fences) {
      pairs += (pairs.empty() ? "" : " ") + std::to_string(fence.openAt) + "-" + std::to_string(fence.closeAt);
      EXPECT_EQ(AsciiMathFenceOpeningAt(fences, fence.openAt), &fence);
    }
    EXPECT_EQ(pairs, c.pairs);
    EXPECT_EQ(AsciiMathFenceOpeningAt(fences, std::string_view(c.text).size()), nullptr);
  }
}

TEST_F(AsciiMathImport, OmitsAsterisksWhenAsked) {
  st_import_param p = MacParams();
  p.nOmitAsterisk = 1;
  ExpectContent("a*b", "\\B{\\C(a)\\C(b)}", p);
  ExpectContent("a**b", "\\B{\\C(a)\\S(63)\\C(b)}", p);
  ExpectContent("a*b", "\\B{\\C(a)\\S(129)\\C(b)}");
  // The numerator joins the pieces on either side of the asterisk left out.
  ExpectContent("sin*(x)/2", "\\B{\\T(6){\\B{\\C(2)}\\B{\\C[,,,,,,,0,,1](sin)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}\\V(23)}}", p);
}

// A fence's inside is read with the fences the whole text matched there;
// any other piece (a matrix's cell between commas, a script's argument)
// pairs its own names, as it always did.
TEST_F(AsciiMathImport, ReadsEachPieceWithTheFencesItPairsOnItsOwn) {
  const struct {
    const char* text;
    const char* content;
  } cases[] = {
      // Fences nested in fences, and in the cells of a matrix.
      {"((((x+1))))",
       "\\B{\\T(0,3){\\B{\\T(0,3){\\B{\\T(0,3){\\B{\\T(0,3){\\B{\\C(x)\\S(378)\\C(1)}\\V(3)\\V(4)}}\\V(3)\\V(4)}}\\V(3)\\V(4)}}\\V(3)\\V(4)}}"},
      {"[((a)),((b))]",
       "\\B{\\T(0,3){\\B{\\T(47,2,1,0,1){\\R(0,1){\\B{\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}}\\B{\\T(0,3){\\B{\\C(b)}\\V(3)\\V(4)}}}}}\\V(5)\\V(6)}}"},
      {"{:(|x:}):}", "\\B{\\T(0,3){\\B{\\T(1,0){\\B{\\C(x)}\\V(22)}}\\V(3)\\V(4)}}"},
      // The bars of the second cell pair with each other, not across the comma.
      {"[(|x, a|b|)]",
       "\\B{\\T(0,3){\\B{\\T(47,1,2,0,1){\\R(0,1){\\B{\\S(521)\\C(x)}}\\R(0,1){\\B{\\C(a)\\T(0,0){\\B{\\C(b)}\\V(22)\\V(22)}}}}}\\V(5)\\V(6)}}"},
      // A denominator whose bar a quoted ":}" closes.
      {"\"{:\"/sin|^\"a:}\"",
       "\\B{\\T(6){\\B{\\C[,,,,,,,0,,1](sin)\\T(1,0){\\B{\\T(17){\\B{\\C(\")}}\\C(a)}\\V(22)}\\C(\")}\\B{\\C[,,,7,,,,0,,1](\\{:)}\\V(23)}}"},
  };
  for (const auto& c : cases) ExpectContent(c.text, c.content);
}

// Each short form names its symbol; the double-struck capitals are letters.
TEST_F(AsciiMathImport, AliasesNameTheirSymbols) {
  const struct {
    const char* text;
    int symbol;
  } aliases[] = {{"nnn", 84}, {"uuu", 86}, {"nn", 128}, {"uu", 147}, {"times", 464}, {"->", 401},
                 {"<-", 201}, {"|->", 286}, {">->", 556}, {"...", 246}, {"<=>", 21}, {"=>", 37},
                 {">=", 198}, {"<=", 257}, {"to", 401}};
  CMlAsciiMath reader(MacParams());
  for (const auto& a : aliases) {
    AsciiMathTokens tokens;
    ASSERT_TRUE(reader.GetArrayOfCommands(a.text, false, false, tokens));
    ASSERT_EQ(tokens.size(), 1u) << a.text;
    EXPECT_EQ(tokens[0].kind, kAsciiMathSymbol) << a.text;
    EXPECT_EQ(tokens[0].symbol, a.symbol) << a.text;
  }
  for (const char* letter : {"CC", "NN", "QQ", "RR", "ZZ"}) {
    AsciiMathTokens tokens;
    ASSERT_TRUE(reader.GetArrayOfCommands(letter, false, false, tokens));
    EXPECT_EQ(tokens[0].text, std::string(1, letter[0]));
    EXPECT_EQ(tokens[0].StyledOver(CMlAttribute()).m_iStyle, 0x21);
  }
  ExpectContent("A nnn B", "\\B{\\C[,,,2,,,,,0,1](A)\\T(35,0){\\B{\\C[,,,2,,,,,0,1](B)}\\L(84,1)}}");
}

TEST_F(AsciiMathImport, ReadsTheSameInAnyLocale) {
  // The whole KVF but its date line, which a second's turn may change.
  const auto undated = [](std::string kvf) {
    if (const auto at = kvf.find("\\DATE("); at != std::string::npos) kvf.erase(at, kvf.find('\n', at) - at);
    return kvf;
  };
  const std::string text = "sum_(i=1)^n sin(x_i)/2 + bb\"A\"";
  const Import base = ImportAsciiMath(text);
  ASSERT_TRUE(base.ok);
  for (const char* locale : {"C", "ja_JP.UTF-8", "tr_TR.UTF-8"}) {
    SCOPED_TRACE(locale);
    const bool set = std::setlocale(LC_ALL, locale) != nullptr;
    EXPECT_EQ(undated(ImportAsciiMath(text).kvf), undated(base.kvf)) << set;
    std::setlocale(LC_ALL, "C");
  }
}

// Texts made to exhaust the reader: each is refused with error 17 or
// converts, and the tokeniser goes over no more than a few times the text
// (a quadratic pass would go over it thousands of times). The import
// benchmark times them.
TEST_F(AsciiMathImport, HostileTextsAreRefusedOrBounded) {
  constexpr long long kMostPasses = 4;
  for (const auto& c : texttest::kHostileAsciiMath) {
    SCOPED_TRACE(c.name);
    const std::string text = c.make();
    CMlAsciiMath reader(MacParams());
    std::string kvf;
    const bool ok = reader.ReadAsciiMath(text) && reader.OutputKvf(kvf);
    const CMlError& error = reader.Report().error;
    EXPECT_EQ(ok, c.converts) << error.m_strDetail;
    if (ok) {
      EXPECT_TRUE(Loads(kvf));
    } else {
      EXPECT_EQ(error.m_iCode, 17);
    }
    EXPECT_LE(reader.BytesTokenised(), kMostPasses * static_cast<long long>(text.size()));
  }
}
