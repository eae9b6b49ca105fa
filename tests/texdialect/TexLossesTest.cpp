// What the dialect writer says it cannot carry: a construct without a word
// is named as not converted, one written by a look-alike word names that
// word, each once, and an equation the dialect holds whole says nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EqnTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "texdialect/TexDialect.h"

namespace {

using namespace eqtest;

// Each call loads a document of its own and gives the writer an empty list, so a test sees the
// losses of a single export and can make several calls in a row.
class TexLosses : public InFixtureKvfEnvironment<DocumentTest> {
 protected:
  // The losses of writing the content in a fixture's settings, as
  // "message: detail" lines; the text written goes to text.
  std::vector<std::string> LossesOf(const std::string& content, std::string& text) {
    // The first fixture of the index lends only what stands before its "\\CONTENT"; the caller's
    // content takes the place of the rest, so it has to begin with "\\CONTENT" itself, as every
    // case below does.
    const std::string fixture = ReadEquationFixture(ReadEquationIndex().front());
    CEqn doc;
    // Checked with EXPECT because gtest's fatal ASSERT macros need a function that returns void.
    // The export therefore runs even after a failed load, and the failure message shows the
    // content that did not load.
    EXPECT_TRUE(LoadEquation(doc, fixture.substr(0, fixture.find("\\CONTENT")) + content)) << content;
    std::vector<TexLoss> losses;
    // The 0 asks for the full form of the dialect, not the minimum-plain one, so words such as
    // \\cleft and \\symbolstyle may appear in the text.
    Handle written = ExportTex(&doc, doc.m_root, 0, &losses);
    EXPECT_NE(written, nullptr);
    // Copies up to the terminating NUL, which is left out, so a case can match a text to its
    // closing "$$". The copy must be made before the handle is disposed of, and a null handle
    // gives an empty text.
    text = written != nullptr ? std::string(*written) : std::string();
    if (written != nullptr) DisposeHandle(written);
    std::vector<std::string> lines;
    // Keeps the writer's order, which the cases compare along with the wording.
    for (const TexLoss& loss : losses) lines.push_back(loss.message + ": " + loss.detail);
    return lines;
  }
};

// One row of the table below. construct only labels a failure. An empty losses list is a claim
// too: the dialect holds the content whole. written is matched as a substring, so it can be as
// short as "\\left|", or span both "$$" marks, as "$${E}$$" does, to pin the whole text.
struct LossCase {
  const char* construct;
  const char* content;
  std::vector<std::string> losses;
  const char* written;  // a piece the text still holds
};

// A loss is told apart by the word written as well as by the construct. Two \\T(40) arrow pairs,
// both written as \\longleftrightarrow, give one line, while \\MSH(3) and \\MSH(7), written as
// \\quad and \\;, give two. The word alone is not enough to make a loss: \\SP(2) and \\SP(7) both
// come out as \\, but only \\SP(2) is reported.
TEST_F(TexLosses, EachConstructTheDialectLacksIsNamedOnce) {
  // Reading the content: a fraction or arrow template lists its lower slot first, so \\T(6) with b
  // then a is written with a above b, and \\T(40) with g then f becomes _{g}^{f}. The second
  // number of a fence \\T(0,n) is its alignment, judged together with the delimiter: 0 is no loss
  // for vertical lines but is one for parentheses, and 3 is a loss for vertical lines. In the
  // brackets after \\C, the first two fields are the nudge, the third the size, the fourth the
  // style and the ninth the colour.
  const LossCase cases[] = {
      {"a plain equation", "\\CONTENT{\\B{\\C(x)\\S(378)\\T(17){\\B{\\C(2)}}}}", {}, "x+^{2}"},
      {"a long pair of arrows, twice",
       "\\CONTENT{\\B{\\T(40){\\B{\\C(g)}\\B{\\C(f)}\\V(45)}\\T(40){\\B{\\C(h)}\\B{\\C(k)}\\V(45)}}}",
       {"For better output: the TeX dialect has no pair of arrows: written as \\longleftrightarrow"},
       "\\longleftrightarrow\\limits_{g}^{f}"},
      {"an over arrow without a word", "\\CONTENT{\\B{\\T(44){\\B{\\C(x)}\\V(3)}}}",
       {"The Equation was not converted: over arrow"}, "{x}"},
      {"a corner fence", "\\CONTENT{\\B{\\T(1,3){\\B{\\C(a)}\\V(63)}}}",
       {"For better output: the TeX dialect has no upper left corner: written as \\lceil"}, "\\left\\lceil"},
      {"an up arrow fence, which plain TeX has", "\\CONTENT{\\B{\\T(0,2){\\B{\\C(a)}\\V(26)\\V(26)}}}", {},
       "\\cleft\\uparrow{a}\\cright\\uparrow"},
      {"a fence of a kind no delimiter has", "\\CONTENT{\\B{\\T(0,2){\\B{\\C(a)}\\V(80)\\V(4)}}}",
       {"The Equation was not converted: fence delimiter"}, "\\cleft.{a}\\cright)"},
      {"a framed box", "\\CONTENT{\\B{\\T(57){\\B{\\C(E)}\\V(38,0)}}}",
       {"For better output: the TeX dialect has no framed box: written as its content"}, "$${E}$$"},
      {"a box crossed out", "\\CONTENT{\\B{\\T(56){\\B{\\C(a)\\C(b)}\\V(37)}}}",
       {"For better output: the TeX dialect has no crossing-out: written as \\not"}, "\\not{ab}"},
      {"a full-sized slot", "\\CONTENT{\\B{\\T(58){\\B{\\C(x)}}}}",
       {"For better output: the TeX dialect has no full-sized slot: written as \\fullstyle"}, "\\fullstyle{x}"},
      {"a dotted over line", "\\CONTENT{\\B{\\T(46){\\B{\\C(x)}\\V(81)}}}",
       {"For better output: the TeX dialect has no over mark of this kind: written as \\overline"},
       "\\overline{x}"},
      {"an accent whose word stands only before its base, on the right", "\\CONTENT{\\B{\\A(1,2){\\C(x)}}}",
       {"For better output: the TeX dialect has no accent of this kind after its base: written as \\bar"},
       "$$\\bar x$$"},
      {"an accent whose word stands only after its base, on the left", "\\CONTENT{\\B{\\A(0,21){\\C(C)}}}",
       {"For better output: the TeX dialect has no accent of this kind before its base: written as \\spdegree"},
       "$$C\\spdegree$$"},
      {"an arrow accent written as the vector's", "\\CONTENT{\\B{\\A(2,26){\\C(x)}}}",
       {"For better output: the TeX dialect has no left-right arrow accent: written as \\vec"}, "\\vec x"},
      {"a coloured letter, then a nudged one", "\\CONTENT{\\B{\\C[,,,,,,,,2,](a)\\C[32,-16,,,,,,,,](b)}}",
       {"For better output: the TeX dialect has no colour: written as uncoloured items",
        "For better output: the TeX dialect has no nudge: written as items in their own places"},
       "ab"},
      {"a tab, which takes no room, and horizontal struts of an em and of half an em",
       "\\CONTENT{\\B{\\C(x)#\\C(y)\\MSH(3)\\C(z)\\MSH(7)\\C(w)}}",
       {"For better output: the TeX dialect has no tab: written as nothing",
        "For better output: the TeX dialect has no horizontal strut: written as \\quad",
        "For better output: the TeX dialect has no horizontal strut: written as \\;"},
       "$$x y\\quad z\\;w$$"},
      {"an ascent strut", "\\CONTENT{\\B{\\C(x)\\MSA}}",
       {"For better output: the TeX dialect has no ascent strut: written as \\mathstrut"}, "x\\mathstrut"},
      {"an over brace, which the dialect has", "\\CONTENT{\\B{\\T(3){\\B{\\C(a)}\\B{\\C(n)}\\V(15)}}}", {},
       "\\overbrace{a}^{n}"},
      {"an over bracket, which the dialect has", "\\CONTENT{\\B{\\T(3){\\B{\\C(a)}\\B{\\C(n)}\\V(17)}}}", {},
       "\\overbracket{a}^{n}"},
      {"an over double bracket, written as the brace", "\\CONTENT{\\B{\\T(3){\\B{\\C(a)}\\B{\\C(n)}\\V(70)}}}",
       {"For better output: the TeX dialect has no horizontal bracket of this kind: written as \\overbrace"},
       "\\overbrace{a}^{n}"},
      {"an angle division", "\\CONTENT{\\B{\\T(60){\\B{\\C(a)}\\V(55)}}}",
       {"For better output: the TeX dialect has no angle division: written as \\rdivision"}, "\\rdivision{a}"},
      {"a vertical-line fence of the editor's alignment 0", "\\CONTENT{\\B{\\T(0,0){\\B{\\C(a)}\\V(22)\\V(22)}}}",
       {}, "\\left|"},
      {"a vertical-line fence of alignment 3", "\\CONTENT{\\B{\\T(0,3){\\B{\\C(a)}\\V(22)\\V(22)}}}",
       {"For better output: the TeX dialect has no fence alignment 3: written as \\left and \\right"}, "\\left|"},
      {"a parenthesis fence of alignment 0", "\\CONTENT{\\B{\\T(0,0){\\B{\\C(a)}\\V(3)\\V(4)}}}",
       {"For better output: the TeX dialect has no fence alignment 0: written as \\left and \\right"}, "\\left("},
      {"a transparent fraction bar, which the dialect has", "\\CONTENT{\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(59)}}}",
       {}, "{{a}\\above0pt{b}}"},
      {"a triple fraction bar", "\\CONTENT{\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(58)}}}",
       {"For better output: the TeX dialect has no triple fraction bar: written as \\over"}, "{{a}\\over{b}}"},
      {"a transparent bar in script size", "\\CONTENT{\\B{\\T(7){\\B{\\C(b)}\\B{\\C(a)}\\V(59)}}}",
       {"For better output: the TeX dialect has no transparent fraction bar: written as \\tover"},
       "{{a}\\tover{b}}"},
      {"lines aligned at the equal sign", "\\CONTENT{\\B{\\M(3,0){\\B{\\C(a)}\\B{\\C(b)}}}}",
       {"For better output: the TeX dialect has no line alignment at the equal sign: written as left-aligned lines"},
       "{a}\\cr"},
      {"a mid accent", "\\CONTENT{\\B{\\A(4,23){\\C(x)}}}",
       {"For better output: the TeX dialect has no mid accent: written as \\midbar"}, "\\midbar x"},
      {"a thin space shares the word of another width; the word's own does not",
       "\\CONTENT{\\B{\\C(a)\\SP(2)\\C(b)\\SP(7)\\C(c)}}",
       {"For better output: the TeX dialect has no space of this width: written as \\,"}, "a\\,b\\,c"},
      {"a negative space, which the dialect lacks, is no space command", "\\CONTENT{\\B{\\C(a)\\SP(31)\\C(b)}}",
       {"For better output: the TeX dialect has no negative space: written as nothing"}, "$$a b$$"},
      {"a backslash character", "\\CONTENT{\\B{\\C(\\\\)}}",
       {"For better output: the TeX dialect has no backslash character: written as \\backslash"}, "\\backslash "},
      {"a vector-style letter, a face of the math style's font", "\\CONTENT{\\B{\\C[,,,5,,,,,,](v)\\C(x)}}", {},
       "{\\bf v}x"},
      {"a blackboard-bold letter", "\\CONTENT{\\B{\\C[,,,33,,,,,,](R)}}",
       {"For better output: the TeX dialect has no character style of this kind: written as the math style"}, "$$R$$"},
      {"text-style letters, which the dialect has", "\\CONTENT{\\B{\\C[,,,7,,,,,,](if)\\C(x)}}", {},
       "\\text{if}x"},
      {"a user size, then the sub-sub-subscript size",
       "\\CONTENT{\\B{\\C(a)\\C[,,5,,,,,,,](x)\\C(b)\\C[,,10,,,,,,,](y)}}",
       {"For better output: the TeX dialect has no user size: written as the size around it",
        "For better output: the TeX dialect has no sub-sub-subscript size: written as \\scriptscriptstyle"},
       "\\scriptscriptstyle{y}"},
      {"the integral symbol size", "\\CONTENT{\\B{\\C(a)\\C[,,8,,,,,,,](x)}}",
       {"For better output: the TeX dialect has no integral symbol size: written as \\symbolstyle"}, "\\symbolstyle{x}"},
  };
  for (const LossCase& c : cases) {
    // Names the case in both checks below, since neither stops the loop and one run can report
    // several cases.
    SCOPED_TRACE(c.construct);
    std::string text;
    // Whole lists are compared, so a missing, extra, repeated or reordered loss fails. This call
    // also fills text, so it has to come before the search below.
    EXPECT_EQ(LossesOf(c.content, text), c.losses);
    EXPECT_NE(text.find(c.written), std::string::npos) << text;
  }
}

// LossesOf passes a new list each time, so a loss seen in the second call could only come from
// something the writer kept between exports. The framed box must therefore be exported first and
// the plain letter after it.
TEST_F(TexLosses, EachExportStartsWithoutTheLastOnesLosses) {
  std::string text;
  // Fatal, because without a loss in the first export the empty list of the second would prove
  // nothing.
  ASSERT_EQ(LossesOf("\\CONTENT{\\B{\\T(57){\\B{\\C(E)}\\V(38,0)}}}", text).size(), 1u);
  EXPECT_TRUE(LossesOf("\\CONTENT{\\B{\\C(x)}}", text).empty());
}

}  // namespace
