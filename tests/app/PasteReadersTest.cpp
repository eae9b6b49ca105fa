// Paste with the program's readers installed: MathML, LaTeX and the "$$"
// piece LaTeX leaves to the TeX dialect reader each become the equation
// their reader makes, in place of the selection.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/TexDialectServices.h"
#include "exchange/TextFormatServices.h"
#include "editor/core/CEqEdit.h"
#include "editor/clipboard/EqClipboard.h"
#include "editor/core/EqEditorServices.h"
#include "foundation/MessageItems.h"
#include "model/kvf/KvfState.h"
#include "platform/alerts/Alerts.h"
#include "platform/resources/Resources.h"
#include "platform/scrap/DesktopFlavors.h"
#include "platform/scrap/Scrap.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace edclip;

class PasteReaders : public laytest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    saved_services_ = eq_editor_services();
    eq_use_tex_dialect();
    eq_use_text_formats();
    kvf_set_environment(&eqtest::FixtureKvfEnvironment());
    edit.eq_set_view_rate(100);
    ResetAlerts();
  }
  void TearDown() override {
    ClearCurrentScrap();
    kvf_set_environment(nullptr);
    eq_editor_services() = saved_services_;
    LayoutTest::TearDown();
  }
  // The content section of the document after pasting bytes of type over
  // everything.
  std::string Pasted(ScrapFlavorType type, const std::string& bytes) { return Pasted({{type, bytes}}); }
  std::string Pasted(const std::vector<std::pair<ScrapFlavorType, std::string>>& flavours) {
    return PastedFrom([&] {
      ScrapRef scrap = nullptr;
      GetCurrentScrap(&scrap);
      for (const auto& [type, bytes] : flavours) PutScrapFlavor(scrap, type, 0, Size(bytes.size()), bytes.data());
    });
  }
  // The same after another program copied UTF-8 text: the clipboard holds
  // every flavour the desktop's text target gives, as the bridge fetches them.
  std::string PastedFromDesktop(const std::string& utf8) {
    return PastedFrom([&] {
      std::vector<std::pair<ScrapFlavorType, ScrapFlavorMaker>> flavours;
      for (const DesktopFlavor* f = DesktopFlavorsBegin(); f != DesktopFlavorsEnd(); ++f)
        if (DesktopFlavorTakes(*f, "UTF8_STRING"))
          flavours.emplace_back(f->type, [type = f->type, utf8](std::string* bytes) {
            return BytesFromDesktop(type, utf8, bytes);
          });
      ReplaceScrapFromDesktop(std::move(flavours));
    });
  }
  std::string PastedFrom(const std::function<void()>& fill) {
    EXPECT_TRUE(eqtest::LoadEquation(edit, eqtest::ReadEquationFixture({"equation-quadratic-formula.kvf", ""}), true));
    before = ContentOf(eqtest::SaveEquation(edit));
    edit.ed_select_all();
    ClearCurrentScrap();
    fill();
    if (edit.EPaste() == 0) return "<not pasted>";
    return ContentOf(eqtest::SaveEquation(edit));
  }
  static std::string ContentOf(const std::string& text) {
    const std::string open = "\\CONTENT\r{\r";
    const size_t at = text.find(open);
    return at == std::string::npos ? text : text.substr(at + open.size(), text.size() - at - open.size() - 3);
  }

  CEqEdit edit;
  std::string before;  // the content Pasted pasted over

 private:
  EqEditorServices saved_services_;
};

TEST_F(PasteReaders, EachTextGoesToItsReader) {
  struct Case {
    const char* name;
    ScrapFlavorType type;
    const char* text;
    const char* content;
  };
  const Case cases[] = {
      {"MathML", kFlavorText, "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>",
       "\\B[,,,,,,,,,1,]{\\C(x)\\S(378)\\C(1)}"},
      {"MediaWiki LaTeX", kFlavorText, "<math>\\frac{a}{b}</math> in a wiki",
       "\\B[,,,,,,,,,1,]{\\T(6){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](b)}\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)}\\V(23)}}"},
      {"a TeX dialect piece", kFlavorURLName, "$$\\sqrt{x}$$",
       "\\B[,,,,,,,,,1,]{\\T(11,0){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](x)}\\V(0)}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pasted(c.type, c.text), c.content);
  }
  EXPECT_TRUE(AlertsShown().empty());
}

// The engine reads MathML as UTF-8: from 'utf8' when the clipboard has it
// (Mac OS Roman has no ∈), else from 'TEXT' made UTF-8 (∂ is a Mac OS Roman
// byte). A broken text is reported with the engine's reason and then
// pasted as linear text. Undo takes every paste back.
TEST_F(PasteReaders, MathMLIsReadAsUtf8AndABrokenTextSaysWhy) {
  const std::string prefixed = "<m:math xmlns:m='http://www.w3.org/1998/Math/MathML'><m:mi>x</m:mi></m:math>";
  const struct {
    const char* name;
    std::vector<std::pair<ScrapFlavorType, std::string>> flavours;
    const char* found;
    bool reported;
  } cases[] = {
      {"math", {{kFlavorText, "<math><mi>x</mi></math>"}}, "{\\C(x)}", false},
      {"m:math", {{kFlavorText, prefixed}}, "{\\C(x)}", false},
      {"utf8 over TEXT", {{kFlavorText, "<math><mi>a</mi><mo>?</mo></math>"}, {kFlavorUTF8, "<math><mi>a</mi><mo>\xE2\x88\x88</mo></math>"}},
       "\\S(226)", false},
      {"Mac OS Roman TEXT", {{kFlavorText, "<math><mi>\xB6</mi></math>"}}, "\\S(373)", false},
      {"broken", {{kFlavorText, "<math><mi>x</mi><mo>+</mo>"}}, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAlerts();
    const std::string pasted = Pasted(c.flavours);
    EXPECT_NE(pasted.find(c.found), std::string::npos) << pasted;
    ASSERT_EQ(AlertsShown().size(), c.reported ? 1u : 0u);
    if (c.reported) {
      const std::string& shown = AlertsShown().front().params[0];
      EXPECT_EQ(shown.rfind("Error while importing MathML.", 0), 0u) << shown;
      // Where the text breaks, in words, and no routine of the program.
      EXPECT_NE(shown.find("\n\nParse error at line 1, column "), std::string::npos) << shown;
      EXPECT_EQ(shown.find("::"), std::string::npos) << shown;
      EXPECT_NE(pasted, "<not pasted>");
    }
    edit.m_ActionMgr.Undo();
    EXPECT_EQ(ContentOf(eqtest::SaveEquation(edit)), before);
  }
}

// Text a reader reads only in part is pasted with the notice opening it as
// a file shows: what was left out, in the reader's words; text read whole
// shows nothing.
TEST_F(PasteReaders, TextReadInPartSaysWhatWasLeftOut) {
  const struct {
    const char* name;
    const char* text;
    const char* notice;  // empty: none
  } cases[] = {
      // The reader keeps the character; the document, which has no glyph
      // for it, opens it as "?" and says so.
      {"MathML with a character the model lacks", "<math><mi>&#x0E01;</mi><mo>+</mo><mi>x</mi></math>",
       "Not all of the equation could be read: a character the program's text cannot hold (3585), shown as ?."},
      {"LaTeX with a command the reader lacks", "$\\iiiint f+x$", "The Command was ignored : \\iiiint\n"},
      {"MathML read whole", "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>", ""},
      {"LaTeX read whole", "$\\frac{a}{b}$", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAlerts();
    EXPECT_NE(Pasted(kFlavorText, c.text), "<not pasted>");
    if (*c.notice == '\0') {
      EXPECT_TRUE(AlertsShown().empty());
      continue;
    }
    ASSERT_EQ(AlertsShown().size(), 1u);
    EXPECT_EQ(AlertsShown().front().params[0], c.notice);
  }
}

// Text the LaTeX test takes goes to the LaTeX reader, any other to the
// linear readers; the readers take UTF-8, so Mac OS Roman text is converted
// first, and only there are an en dash and a middle dot typed as minus and
// times.
TEST_F(PasteReaders, LatexAndLinearTextEachGoToTheirReaders) {
  struct Case {
    const char* name;
    ScrapFlavorType type;
    std::string text;
    const char* content;
  };
  std::string prices;
  for (int i = 0; i < 4000; ++i) prices += "$x$ price ";
  const Case cases[] = {
      {"a LaTeX piece", kFlavorText, "$\\frac{a}{b}$",
       "\\B[,,,,,,,,,1,]{\\T(6){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](b)}\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)}\\V(23)}}"},
      {"a command without a piece", kFlavorText, "x \\in A",
       "\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](x)\\S(226)\\C[,,,2,,,,,,](A)}"},
      {"a [math] tag", kFlavorText, "see [math]x^2[/math] here",
       "\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](x)\\T(17){\\B[,,,,,,,,,1,]{\\C(2)}}}"},
      {"a TeX dialect piece", kFlavorText, "$$x$$", "\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](x)}"},
      {"a price list", kFlavorText, prices, "\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](x)}"},
      {"UTF-8", kFlavorUTF8, "$\xC3\xA9$", "\\B[,,,,,,,,,1,]{\\u(233)}"},
      {"Mac OS Roman", kFlavorText, "$\x8E$", "\\B[,,,,,,,,,1,]{\\u(233)}"},
      {"linear text", kFlavorText, "x^2+1", "\\B[,,,,,,,,,1,]{\\C(x)\\T(17){\\B[,,,,,,,,,1,]{\\C(2)}}\\S(378)\\C(1)}"},
      {"Mac OS Roman en dash", kFlavorText, "$a\xD0" "b$", "\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)\\S(291)\\C[,,,2,,,,,,](b)}"},
      // Not taken for a minus; the model keeps the letter as "?", and says so.
      {"UTF-8 Cyrillic", kFlavorUTF8, "$\xD0\xB4$", "\\B[,,,,,,,,,1,]{\\C(?)}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pasted(c.type, c.text), c.content);
  }
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].params[0],
            "Not all of the equation could be read: a character the program's text cannot hold (1076), shown as ?.");
}

// Linear text that is no LaTeX: words of spoken arithmetic go to the
// spoken-text reader ("squared plus" is the name of a symbol there), other
// text to the AsciiMath reader; a "?" stays the character.
TEST_F(PasteReaders, SpokenAndAsciiMathTextEachGoToTheirReaders) {
  const struct {
    const char* text;
    const char* content;
  } cases[] = {
      {"x squared plus 1", "\\B[,,,,,,,,,1,]{\\C(x)\\T(17){\\B[,,,,,,,,,1,]{\\C(2)}}\\S(378)\\C(1)}"},
      {"sum_(i=1)^n i",
       "\\B[,,,,,,,,,1,]{\\T(39,0){\\B[,,,,,,,,,1,]{\\C(i)}\\B[,,,,,,,,,1,]{\\C(i)\\S(187)\\C(1)}\\B[,,,,,,,,,1,]{"
       "\\C(n)}\\L(450,1)}}"},
      {"a ? b", "\\B[,,,,,,,,,1,]{\\C(a)\\C(?)\\C(b)}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Pasted(kFlavorText, c.text), c.content);
  }
  EXPECT_TRUE(AlertsShown().empty());
}

// Text another program copied reaches the readers as UTF-8 even when Mac OS
// Roman lacks its characters: Greek letters and math signs copied from a web
// page paste as the equation they spell.
TEST_F(PasteReaders, DesktopTextMacOSRomanCannotHoldPastesAsItsEquation) {
  // α + β ≤ ∫ x: the integral takes x as its integrand.
  EXPECT_EQ(PastedFromDesktop("\xCE\xB1+\xCE\xB2\xE2\x89\xA4\xE2\x88\xAB" "x"),
            "\\B[,,,,,,,,,1,]{\\S(57)\\S(378)\\S(81)\\S(257)\\T(30,0){\\B[,,,,,,,,,1,]{\\C(x)}\\I(0,1)}}");
  // Text Mac OS Roman holds still comes from 'TEXT', where an en dash is a minus.
  EXPECT_EQ(PastedFromDesktop("$a\xE2\x80\x93" "b$"), "\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)\\S(291)\\C[,,,2,,,,,,](b)}");
  EXPECT_TRUE(AlertsShown().empty());
}

// LaTeX in "$$" pairs that the TeX dialect refuses or keeps as words is the
// LaTeX reader's; a piece no reader reads says why, and is then pasted as its
// characters.
TEST_F(PasteReaders, DollarPiecesOfLatexAreReadOrSaidUnread) {
  EXPECT_NE(Pasted(kFlavorText, "$$\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}$$").find("\\T(47,2,2"), std::string::npos);
  EXPECT_NE(Pasted(kFlavorText, "$$\\frac12 + \\text{a b}$$").find("(a b)"), std::string::npos);
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_NE(Pasted(kFlavorText, "$$x \\left( y$$").find("left"), std::string::npos);
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].params[0],
            "The text on the clipboard looks like LaTeX but could not be converted: Illegal Latex format "
            "(a \\left, \\begin or \\buildrel has no \\right, \\end or \\over to close it).");
}

// LaTeX read as TeX sets it, each command as what it makes and none
// ignored: control spaces, bars and operator names, the quotes of text, the
// font switches, spaces, struts and stacks, the small arrays and the rules
// and row ends of arrays, the letters of the mathematical alphabets.
TEST_F(PasteReaders, LatexReadsAsTeXSetsIt) {
  const struct {
    const char* latex;
    const char* content;
  } cases[] = {
      // A control space before a closing brace is a space, not a backslash.
      {"\\xrightarrow{\\ f\\ }", "\\B[,,,,,,,,,1,]{\\T(42){\\B[,,,,,,,,,1,]{\\SP(12)\\C[,,,2,,,,,,](f)\\SP(12)}\\V(30)}}"},
      {"\\sqrt{x\\ }", "\\B[,,,,,,,,,1,]{\\T(11,0){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](x)\\SP(12)}\\V(0)}}"},
      {"${a\\ }+b$", "\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)\\SP(12)\\S(378)\\C[,,,2,,,,,,](b)}"},
      // Bars are TeX's ordinary \vert, not the editor's binary bar.
      {"$|x|+|y|$",
       "\\B[,,,,,,,,,1,]{\\S(521)\\C[,,,2,,,,,,](x)\\S(521)\\S(378)\\S(521)\\C[,,,2,,,,,,](y)\\S(521)}"},
      // A name of its own in the function style, spaced as a name; two names
      // in a row keep a thin space between them.
      {"\\operatorname{rank} A", "\\B[,,,,,,,,,1,]{\\C[,,,1,,,,1,,](rank)\\C[,,,2,,,,,,](A)}"},
      {"\\sin\\cos x", "\\B[,,,,,,,,,1,]{\\C(sin)\\SP(7)\\C(cos)\\C[,,,2,,,,,,](x)}"},
      // TeX's quotes in text, and the blank after them (Mac OS Roman's ”).
      {"\\text{``a'' b}", "\\B[,,,,,,,,,1,]{\\u[,,,7,,,,1,,](8220)\\C[,,,7,,,,1,,](a\xD3 b)}"},
      // A rule of any thickness is the fraction's bar; none, no bar.
      {"a \\above 1pt b",
       "\\B[,,,,,,,,,1,]{\\T(6){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](b)}\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)}\\V(23)}}"},
      {"a \\above 0pt b",
       "\\B[,,,,,,,,,1,]{\\T(52){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](b)}\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)}}}"},
      {"a \\newline b", "\\M(1,0){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)}\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](b)}}"},
      {"{\\tt ab} + {\\sf cd}", "\\B[,,,,,,,,,1,]{\\C[,,,37,,,,1,,](ab)\\S(378)\\C[,,,36,,,,1,,](cd)}"},
      // Spaces of their widths: 18mu the em, 3mu the thin space; 36mu, wider
      // than any, a shift of two ems.
      {"a\\mkern18mu b\\mkern3mu c\\mkern36mu d",
       "\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)\\SP(6)\\C[,,,2,,,,,,](b)\\SP(2)\\C[,,,2,,,,,,](c)\\C[440,,,2,,,,,,](d)}"},
      {"a\\allowbreak b", "\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](ab)}"},
      {"\\mathstrut a", "\\B[,,,,,,,,,1,]{\\VP\\B[,,,,,,,,,1,]{\\C(\\()}\\C[,,,2,,,,,,](a)}"},
      {"\\sum_{\\begin{subarray}{l} i<n \\\\ j<m \\end{subarray}} a",
       "\\B[,,,,,,,,,1,]{\\T(38,0){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)}\\B[,,,,,,,,,1,]{\\T(47,2,1,0,0){\\R(0,0){"
       "\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](i)\\C(<)\\C[,,,2,,,,,,](n)}\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](j)\\C(<)"
       "\\C[,,,2,,,,,,](m)}}}}\\L(450,1)}}"},
      // A dashed rule, which the editor's matrices draw solid.
      {"\\begin{array}{cc} a & b \\\\ \\hdashline c & d \\end{array}",
       "\\B[,,,,,,,,,1,]{\\T(47,2,2,0,1){\\HL(23,0,0,1)\\R(0,1){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)}\\B[,,,,,,,,,1,]{"
       "\\C[,,,2,,,,,,](c)}}\\R(0,1){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](b)}\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](d)}}}}"},
      {"\\begin{array}{cc} a & b \\cr c & d \\end{array}",
       "\\B[,,,,,,,,,1,]{\\T(47,2,2,0,1){\\R(0,1){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](a)}\\B[,,,,,,,,,1,]{"
       "\\C[,,,2,,,,,,](c)}}\\R(0,1){\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](b)}\\B[,,,,,,,,,1,]{\\C[,,,2,,,,,,](d)}}}}"},
      // 𝐀 𝑎 𝔅 ℝ 𝛂: the letters in the faces and alphabets \mathbf, math
      // italic, \mathfrak, \mathbb and \boldsymbol give them.
      {"$\xF0\x9D\x90\x80 + \xF0\x9D\x91\x8E + \xF0\x9D\x94\x85 + \xE2\x84\x9D + \xF0\x9D\x9B\x82$",
       "\\B[,,,,,,,,,1,]{\\C[,,,0,,,,2,,](A)\\S(378)\\C[,,,2,,,,,,](a)\\S(378)\\C[,,,35,,,,1,,](B)\\S(378)"
       "\\C[,,,33,,,,1,,](R)\\S(378)\\S[,,,,,,,2,,](57)}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latex);
    ResetAlerts();
    EXPECT_EQ(PastedFromDesktop(c.latex), c.content);
    for (const ShownAlert& alert : AlertsShown()) ADD_FAILURE() << alert.params[0];
  }
}

// A paste no reader reads says what is wrong with the text, in the text's
// terms, never naming a routine of the program.
TEST_F(PasteReaders, AnUnreadablePasteSaysWhatIsWrongWithTheText) {
  const struct {
    const char* latex;
    const char* reason;
  } cases[] = {
      {"\\frac{a}{b", "a piece of math opened by $, \\[ or \\begin is not closed, or its braces do not pair"},
      {"$x \\left( y$", "a \\left, \\begin or \\buildrel has no \\right, \\end or \\over to close it"},
      {"\\[x \\kern\\]", "a length has no number"},
      {"\\begin{array}{c}\\end{array}", "a table has no rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latex);
    ResetAlerts();
    PastedFromDesktop(c.latex);
    ASSERT_EQ(AlertsShown().size(), 1u);
    EXPECT_EQ(AlertsShown()[0].params[0], "The text on the clipboard looks like LaTeX but could not be converted: "
                                          "Illegal Latex format (" + std::string(c.reason) + ").");
  }
}

// A binomial copied as spoken text pastes back as the binomial, not as a
// fraction with a bar.
TEST_F(PasteReaders, ASpokenBinomialPastesBackAsTheBinomial) {
  const std::string binomial = PastedFromDesktop("$\\binom{n}{k}$");
  ASSERT_NE(binomial.find("\\V(59)"), std::string::npos) << binomial;
  edit.ed_select_all();
  ASSERT_EQ(edit.ECopyAsSpeechText(), 1);
  ResetAlerts();
  edit.ed_select_all();
  ASSERT_NE(edit.EPaste(), 0);
  EXPECT_EQ(ContentOf(eqtest::SaveEquation(edit)), binomial);
  for (const ShownAlert& alert : AlertsShown()) ADD_FAILURE() << alert.params[0];
}

// A clipboard nothing can be pasted from says so in words.
TEST_F(PasteReaders, NothingPasteableSaysSo) {
  EXPECT_EQ(Pasted(kFlavorPNG, "\x89PNG not an equation"), "<not pasted>");
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].params[0], IndString(pastemsg::kList, pastemsg::kNothingPasteable))
      << "an empty item shows as \"...\"";
}

}  // namespace
