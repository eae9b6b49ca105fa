// MathType equation data pasted with the program's readers installed: as
// text, as an 'EMBO' block and in a PICT picture it becomes the equation;
// broken data falls through to the next route; Undo takes the paste back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/TextFormatServices.h"
#include "editor/CEqEdit.h"
#include "editor/EqClipboard.h"
#include "editor/EqEditorServices.h"
#include "model/kvf/KvfState.h"
#include "platform/scrap/Scrap.h"
#include "preferences/CPref.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutTestSupport.h"
#include "tests/support/MtefWriter.h"

namespace {

using edclip::kFlavorEMBO;
using edclip::kFlavorPICT;
using edclip::kFlavorText;
using Flavours = std::vector<std::pair<ScrapFlavorType, std::string>>;

class PasteMathType : public laytest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    saved_services_ = eq_editor_services();
    saved_options_ = CPref::GetDefault();
    CPref::GetDefault().useMTEFIfFound = 1;
    CPref::GetDefault().mathTypeUseMathMLOverMTEF = 0;
    eq_use_text_formats();
    kvf_set_environment(&eqtest::FixtureKvfEnvironment());
    std::string kvf;
    const std::string start = mtef::Equation(mtef::Line(mtef::Var('q')));
    ASSERT_TRUE(ImportFromMathType(start.data(), int(start.size()), kvf, latextest::MacParams()));
    ASSERT_TRUE(eqtest::LoadEquation(edit, kvf, true));
  }
  void TearDown() override {
    ClearCurrentScrap();
    kvf_set_environment(nullptr);
    static_cast<ImportExportOption&>(CPref::GetDefault()) = saved_options_;
    eq_editor_services() = saved_services_;
    LayoutTest::TearDown();
  }
  // The content of the equation after pasting the flavours over it all.
  std::string Paste(const Flavours& flavours) {
    ClearCurrentScrap();
    ScrapRef scrap;
    GetCurrentScrap(&scrap);
    for (const auto& [type, bytes] : flavours) PutScrapFlavor(scrap, type, 0, Size(bytes.size()), bytes.data());
    edit.ed_select_all();
    edit.EPaste();
    return Content();
  }
  std::string Content() { return eqtest::SaveEquation(edit); }

  CEqEdit edit;
  EqEditorServices saved_services_;
  ImportExportOption saved_options_;
};

TEST_F(PasteMathType, EveryRouteGivesTheEquation) {
  const std::string mtef = mtef::Equation(mtef::Line(mtef::Tmpl(11, 0, mtef::Line(mtef::Var('a')) + mtef::Line(mtef::Var('b')))));
  const std::string before = Content();
  const struct {
    const char* name;
    Flavours flavours;
  } cases[] = {
      {"text", {{kFlavorText, mtef::AsText(mtef)}}},
      {"EMBO", {{kFlavorEMBO, mtef}}},
      {"PICT", {{kFlavorPICT, mtef::AsPict(mtef, false)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string after = Paste(c.flavours);
    EXPECT_NE(after.find("](6){"), std::string::npos) << after;  // the fraction
    edit.m_ActionMgr.Undo();
    EXPECT_EQ(Content(), before);
  }
}

TEST_F(PasteMathType, BrokenDataFallsThroughToTheNextRoute) {
  const std::string broken = mtef::Header() + mtef::Bytes({1, 0, 2, 0});
  const std::string after = Paste({{kFlavorEMBO, broken}, {kFlavorText, "z"}});
  EXPECT_NE(after.find("(z)"), std::string::npos) << after;
}

}  // namespace
