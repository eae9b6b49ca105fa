// Equation data pasted with the program's readers installed. MathType data:
// as text, as an 'EMBO' block and in a PICT picture it becomes the equation;
// broken data falls through to the next route; Undo takes the paste back.
// The program's own PDF: its KVF block is found past binary streams.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "exchange/TextFormatServices.h"
#include "editor/core/CEqEdit.h"
#include "editor/clipboard/EqClipboard.h"
#include "editor/core/EqEditorServices.h"
#include "export/eps/EpsWriter.h"
#include "model/kvf/KvfState.h"
#include "platform/scrap/Scrap.h"
#include "preferences/CPref.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutTestSupport.h"
#include "tests/support/MtefWriter.h"

namespace {

using edclip::kFlavorEMBO;
using edclip::kFlavorPDF;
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

// A PDF holds NULs and binary streams before the comment block that carries
// the equation; the paste reads past them.
TEST_F(PasteMathType, TheProgramsPdfGivesItsEquationPastItsBinaryStreams) {
  ASSERT_NE(Paste({{kFlavorText, "z"}}).find("(z)"), std::string::npos);
  const std::string packed = eps_packed_kvf(edit);
  ASSERT_FALSE(packed.empty());
  const std::string pdf = "%PDF-1.4\n%\xE2\xE3\n1 0 obj\nstream\n" + std::string(3, '\0') + "\x01\xFF\nendstream\n" +
                          eps_kvf_block(packed) + "%%EOF\n";
  EXPECT_EQ(Paste({{kFlavorText, "y"}}).find("(z)"), std::string::npos);
  const std::string after = Paste({{kFlavorPDF, pdf}});
  EXPECT_NE(after.find("(z)"), std::string::npos) << after;
}

}  // namespace
