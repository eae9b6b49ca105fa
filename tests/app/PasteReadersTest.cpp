// Paste with the program's readers installed: MathML, LaTeX and the "$$"
// piece LaTeX leaves to the TeX dialect reader each become the equation
// their reader makes, in place of the selection.
#include <gtest/gtest.h>

#include <string>

#include "app/TexDialectServices.h"
#include "app/TextFormatServices.h"
#include "editor/CEqEdit.h"
#include "editor/EqClipboard.h"
#include "editor/EqEditorServices.h"
#include "model/kvf/KvfState.h"
#include "platform/alerts/Alerts.h"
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
  std::string Pasted(ScrapFlavorType type, const std::string& bytes) {
    EXPECT_TRUE(eqtest::LoadEquation(edit, eqtest::ReadEquationFixture({"equation-quadratic-formula.kvf", ""}), true));
    edit.ed_select_all();
    ClearCurrentScrap();
    ScrapRef scrap = nullptr;
    GetCurrentScrap(&scrap);
    PutScrapFlavor(scrap, type, 0, Size(bytes.size()), bytes.data());
    if (edit.EPaste() == 0) return "<not pasted>";
    const std::string text = eqtest::SaveEquation(edit);
    const std::string open = "\\CONTENT\r{\r";
    const size_t at = text.find(open);
    return at == std::string::npos ? text : text.substr(at + open.size(), text.size() - at - open.size() - 3);
  }

  CEqEdit edit;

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
       "\\B[,,,,,,,,,1,]{\\T[,,,,,,,,128,](6){\\B[,,,,,,,,,1,]{\\C(b)}\\B[,,,,,,,,,1,]{\\C(a)}\\V[,,,,,,12,,,](23)}}"},
      {"a TeX dialect piece", kFlavorURLName, "$$\\sqrt{x}$$", "\\B[,,,,,,,,,1,]{\\T(11,0){\\B[,,,,,,,,,1,]{\\C(x)}\\V(0)}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pasted(c.type, c.text), c.content);
  }
  EXPECT_TRUE(AlertsShown().empty());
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
       "\\B[,,,,,,,,,1,]{\\T[,,,,,,,,128,](6){\\B[,,,,,,,,,1,]{\\C(b)}\\B[,,,,,,,,,1,]{\\C(a)}\\V[,,,,,,12,,,](23)}}"},
      {"a command without a piece", kFlavorText, "x \\in A", "\\B[,,,,,,,,,1,]{\\C(x)\\S(226)\\C(A)}"},
      {"a [math] tag", kFlavorText, "see [math]x^2[/math] here",
       "\\B[,,,,,,,,,1,]{\\C(x)\\T[,,,,,,,,128,](17){\\B[,,,,,,,,,1,]{\\C(2)}}}"},
      {"a TeX dialect piece", kFlavorText, "$$x$$", "\\B[,,,,,,,,,1,]{\\C(x)}"},
      {"a price list", kFlavorText, prices, "\\B[,,,,,,,,,1,]{\\C(x)}"},
      {"UTF-8", kFlavorUTF8, "$\xC3\xA9$", "\\B[,,,,,,,,,1,]{\\u(233)}"},
      {"Mac OS Roman", kFlavorText, "$\x8E$", "\\B[,,,,,,,,,1,]{\\u(233)}"},
      {"linear text", kFlavorText, "x^2+1", "\\B[,,,,,,,,,1,]{\\C(x)\\T(17){\\B[,,,,,,,,,1,]{\\C(2)}}\\S(378)\\C(1)}"},
      {"Mac OS Roman en dash", kFlavorText, "$a\xD0" "b$", "\\B[,,,,,,,,,1,]{\\C(a)\\S(291)\\C(b)}"},
      // Not taken for a minus; the model keeps the letter as "?".
      {"UTF-8 Cyrillic", kFlavorUTF8, "$\xD0\xB4$", "\\B[,,,,,,,,,1,]{\\C(?)}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pasted(c.type, c.text), c.content);
  }
  EXPECT_TRUE(AlertsShown().empty());
}

}  // namespace
