// The size window: its texts for each unit (picas and points, per cent of
// the full size, the other units with two decimals), the bounding box's
// mark, single spaces without a document, the unit kept across a restart;
// and the nudge window, which only has to be made.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/CEqEdit.h"
#include "foundation/HString.h"
#include "model/EqSpacingSlots.h"
#include "platform/framework/controls/LControl.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/core/URegistrar.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "toolwindows/CNudgeWindow.h"
#include "toolwindows/CSizeWindow.h"
#include "toolwindows/ToolWindowStates.h"
#include "view/CEqView.h"

namespace {

using apptest::AppTest;

// Expected texts built with this go through the same float2str as a direct call with the given
// number of decimals, so a case need not spell out its rounded digits.
std::string Float2Str(float value, unsigned decimals) {
  char text[64];
  float2str(value, decimals, text, false);
  return text;
}

TEST(SizeWindowTexts, EachUnitWritesItsOwnForm) {
  struct Case {
    float points;
    char unit;
    std::string text;
  };
  // Picas are written as whole picas, a p and the points left over, at 12 points to a pica: 40 = 3
  // * 12 + 4 gives 3p4. 36 points are half an inch, and the text drops the unused second decimal.
  // 40 points come to about 14.11 mm or 56.44 q.
  const Case cases[] = {
      {40, HUnit::kPica, "3p4"},
      {18, HUnit::kPica, "1p6"},
      {40, HUnit::kMillimetre, Float2Str(40 / 2.83465f, 2) + "mm"},
      {36, HUnit::kInch, "0.5in"},
      {40, HUnit::kPoint, "40pt"},
      {6, HUnit::kPercent, "50%"},  // of a full size of 12 pt
      {40, HUnit::kQ, Float2Str(40 / 0.708661f, 2) + "q"},
  };
  for (const Case& c : cases) EXPECT_EQ(CSizeWindow::SizeText(c.points, c.unit, 12), c.text) << c.text;
  // A margin brings its own unit, so no unit or full size is passed: 1.5 picas are one pica and 6
  // points.
  EXPECT_EQ(CSizeWindow::MarginText(HUnit(HUnit::kPica, 1.5f)), "1p6");
  EXPECT_EQ(CSizeWindow::MarginText(HUnit(HUnit::kPoint, 2)), "2pt");
}

class SizeWindow : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Set before the window is made, because a window marked as hidden does not write its texts.
    CEqPref::sFloatWinState[kSizeWindowShown] = 1;
    window = UReanimator::CreateObject<CSizeWindow>(CSizeWindow::kLayoutID, shell.get());
  }
  // The window was made with the shell, so it goes before the base class tears down. Deleting null
  // is harmless if a test left no window.
  void TearDown() override {
    delete window;
    AppTest::TearDown();
  }
  std::string Text(PaneIDT id) const { return dynamic_cast<LStaticText*>(window->FindPaneByID(id))->GetText(); }
  // The pop-up's value is the unit constant itself, and setting it is enough to have the texts
  // rewritten.
  void ChooseUnit(char unit) { dynamic_cast<LControl*>(window->FindPaneByID(CSizeWindow::kUnitPopup))->SetValue(unit); }

  CSizeWindow* window = nullptr;
};

TEST_F(SizeWindow, WithoutADocumentEveryTextIsASpace) {
  window->UpdateSizeInfo();
  // Counting through the panes relies on their IDs being consecutive from the width to the bottom
  // margin.
  for (PaneIDT id = CSizeWindow::kWidth; id <= CSizeWindow::kBottomMargin; ++id) EXPECT_EQ(Text(id), " ") << id;
}

// The unit pop-up keeps its choice and writes every size anew; the
// bounding box's sizes carry "B".
TEST_F(SizeWindow, TheUnitAndTheBoundingBoxChangeEveryText) {
  CEqDocument* document = New();
  document->GetEqView()->RunCommand([](CEqEdit& e) { return e.ESymbol(18, 3); });
  CEqEdit& edit = *document->GetEditor();
  // Written straight into the equation's spacing, so it shows only once the unit choice below
  // rewrites the texts.
  edit.m_spacing[size_t(Sp::kBBoxMarginLeft)] = HUnit(HUnit::kPica, 1.5f);
  ChooseUnit(HUnit::kMillimetre);
  EXPECT_EQ(CEqPref::sPreferredSizeInfoUnit, HUnit::kMillimetre);
  for (PaneIDT id : {CSizeWindow::kWidth, CSizeWindow::kHeight, CSizeWindow::kBaseline})
    EXPECT_EQ(Text(id).substr(Text(id).size() - 2), "mm") << id;
  EXPECT_EQ(Text(CSizeWindow::kLeftMargin), "1p6") << "a margin in its own unit";
  ChooseUnit(HUnit::kPica);
  EXPECT_NE(Text(CSizeWindow::kWidth).find('p'), std::string::npos);
  const std::string width = Text(CSizeWindow::kWidth);
  dynamic_cast<LControl*>(window->FindPaneByID(CSizeWindow::kBoundingBox))->SetValue(1);
  EXPECT_EQ(Text(CSizeWindow::kWidth).back(), 'B');
  EXPECT_EQ(Text(CSizeWindow::kHeight).back(), 'B');
  EXPECT_NE(Text(CSizeWindow::kBaseline).back(), 'B');
  // Hidden, the window writes nothing.
  CEqPref::sFloatWinState[kSizeWindowShown] = 0;
  // The last texts were written in picas, so a baseline still without "pt" shows that this choice
  // did not rewrite it.
  ChooseUnit(HUnit::kPoint);
  EXPECT_EQ(Text(CSizeWindow::kBaseline).find("pt"), std::string::npos);
}

TEST_F(SizeWindow, TheUnitSurvivesARestartPicasIncluded) {
  ChooseUnit(HUnit::kPica);
  delete window;
  // Cleared so that TearDown does not delete the window a second time if the test ends before a
  // new one is made.
  window = nullptr;
  Restart(false);
  EXPECT_EQ(CEqPref::sPreferredSizeInfoUnit, HUnit::kPica);
  window = UReanimator::CreateObject<CSizeWindow>(CSizeWindow::kLayoutID, shell.get());
  // A newly made window must take its pop-up's value from the restored preference, not from the
  // layout's default.
  EXPECT_EQ(dynamic_cast<LControl*>(window->FindPaneByID(CSizeWindow::kUnitPopup))->GetValue(), HUnit::kPica);
}

TEST_F(SizeWindow, TheNudgeWindowIsMadeFromItsLayout) {
  CNudgeWindow* nudge = nullptr;
  // The assertion ends the test if creation throws, before the null pointer is used below.
  ASSERT_NO_THROW(nudge = UReanimator::CreateObject<CNudgeWindow>(CNudgeWindow::kLayoutID, shell.get()));
  dynamic_cast<LControl*>(nudge->FindPaneByID(CNudgeWindow::kPushButton))->SimulateHotSpotClick(kControlButtonPart);
  delete nudge;
}

}  // namespace
