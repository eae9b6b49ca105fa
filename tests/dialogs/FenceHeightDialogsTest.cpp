// The fence height and script box dialogs opened from their layouts: what
// their texts show for a mode and a step, how a change of unit rewrites the
// step, and what the script box dialog lets be typed and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogs/FenceHeightDialogs.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/DialogDriver.h"

namespace dlgtest {
namespace fenceheight {
namespace {

using Step = DialogDriver::Step;

class ElementDialog : public DialogsTest {
 protected:
  void TearDown() override {
    // The dialog must go while the windows and the rest of the toolbox are still up; the base
    // TearDown resets them.
    handler.reset();
    DialogsTest::TearDown();
  }
  template <class Dialog>
  Dialog* Open(ResIDT layout) {
    // The handler owns the dialog, so the returned pointer is good only until the next Open or
    // TearDown. The check below is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    handler = std::make_unique<StDialogHandler>(layout, nullptr);
    auto* dialog = dynamic_cast<Dialog*>(handler->GetDialog());
    EXPECT_NE(dialog, nullptr);
    driver = DialogDriver(handler->GetDialog());
    return dialog;
  }
  MessageT Run(const std::vector<Step>& steps) { return driver.Run(*handler, steps); }

  std::unique_ptr<StDialogHandler> handler;
  DialogDriver driver;
};

using FenceHeight = ElementDialog;
using ScriptBox = ElementDialog;

TEST_F(FenceHeight, TheTextsShowWhatTheStepsAdd) {
  auto* dialog = Open<CEqAdjustFenceHeight>(CEqAdjustFenceHeight::kFenceLayout);
  const HUnit step(HUnit::kPoint, 2);
  // The popup lists the modes downwards from 10, so the item is 11 - mode: mode 3 is item 8 and
  // mode -2 is item 13. The added text is the mode times the step: 3 x 2 pt gives "+6 pt". Zero
  // carries no sign.
  const struct {
    short mode;
    SInt16 item;
    const char* half;
    const char* added;
  } cases[] = {{3, 8, "3", "+6 pt"}, {0, 11, "0", "0 pt"}, {-2, 13, "-2", "-4 pt"}, {10, 1, "10", "+20 pt"}};
  for (const auto& c : cases) {
    dialog->Set_Values(c.mode, &step, 30);
    dialog->ShowAdjustedValue();
    EXPECT_EQ(driver.Value(CEqAdjustFenceHeight::kStepsPopup), c.item) << c.mode;
    EXPECT_EQ(dialog->Get_Value(), c.mode);
    EXPECT_EQ(driver.Text(CEqAdjustFenceHeight::kHalfText), c.half) << c.mode;
    EXPECT_EQ(driver.Text(CEqAdjustFenceHeight::kAddedText), c.added) << c.mode;
  }
  // A choice of steps shows at once; steps item 1 is mode 10.
  Run({[](DialogDriver& d) { d.Choose(CEqAdjustFenceHeight::kStepsPopup, 1); }});
  // Item 1 gives 11 - 1 = 10, and ten steps of 2 pt add 20 pt.
  EXPECT_EQ(dialog->Get_Value(), 10);
  EXPECT_EQ(driver.Text(CEqAdjustFenceHeight::kAddedText), "+20 pt");
  SavePicture(dialog, "fence-height");
}

TEST_F(FenceHeight, TheStepIsEditedOnlyWithItsBoxTickedAndFollowsItsUnit) {
  auto* dialog = Open<CEqAdjustFenceHeight>(CEqAdjustFenceHeight::kFenceLayout);
  const HUnit step(HUnit::kPoint, 2);
  dialog->Set_Values(1, &step, 30);
  // The box starts unticked, so the step can be seen but not typed into.
  EXPECT_FALSE(driver.IsEnabled(CEqAdjustFenceHeight::kStepField));
  Run({[](DialogDriver& d) { d.Click(CEqAdjustFenceHeight::kEditStepBox); },
       [](DialogDriver& d) { d.Retype(CEqAdjustFenceHeight::kStepField, "6"); },
       [](DialogDriver& d) { d.Choose(CEqAdjustFenceHeight::kStepUnitPopup, HUnit::kPica); }});
  EXPECT_TRUE(driver.IsEnabled(CEqAdjustFenceHeight::kStepField));
  // Changing the unit keeps the length and rewrites the number: 6 pt at 12 pt to the pica is 0.5.
  // The popup's items are the unit codes themselves, so HUnit::kPica can be chosen directly.
  EXPECT_EQ(driver.Text(CEqAdjustFenceHeight::kStepField), "0.5");
  HUnit read;
  dialog->Get_Value(&read);
  EXPECT_EQ(read.unit(), HUnit::kPica);
  EXPECT_FLOAT_EQ(read.value(), 0.5f);
  // An emptied field keeps the step.
  Run({[](DialogDriver& d) { d.Retype(CEqAdjustFenceHeight::kStepField, ""); }});
  EXPECT_EQ(driver.Text(CEqAdjustFenceHeight::kStepField), "");
  // An empty text is not read as zero: the last good step of 0.5 pica is returned, though the
  // field itself stays empty.
  dialog->Get_Value(&read);
  EXPECT_FLOAT_EQ(read.value(), 0.5f);
  // A null pointer is allowed and must do no harm.
  dialog->Get_Value(nullptr);
}

TEST_F(ScriptBox, ShowsTheSetAlignmentAndShiftInPerCent) {
  auto* dialog = Open<CEqScriptBoxAlign>(CEqScriptBoxAlign::kLayout);
  dialog->Set_Value(1, 7, 20);
  auto* sets = dynamic_cast<LStdPopupMenu*>(driver.Find(CEqScriptBoxAlign::kDefaultSet));
  // Set 1 shows as item 2, as popup items count from 1 and sets from 0.
  EXPECT_EQ(driver.Value(CEqScriptBoxAlign::kDefaultSet), 2);
  EXPECT_EQ(driver.Value(CEqScriptBoxAlign::kFirstAlignment), 1);  // 7 is no alignment: the first
  EXPECT_EQ(driver.Text(CEqScriptBoxAlign::kShiftField), "20");
  EXPECT_EQ(driver.Value(CEqScriptBoxAlign::kShiftUnit), HUnit::kPercent);
  // The shift is always in per cent here, so the unit is shown but cannot be changed.
  EXPECT_FALSE(driver.IsEnabled(CEqScriptBoxAlign::kShiftUnit));
  (void)sets;
  // The button IDs are 1000 plus the alignment, so 1003 gives 3. The last row returns to 0, which
  // shows that the first alignment can be chosen again after others.
  const struct {
    PaneIDT button;
    short align;
  } cases[] = {{1003, 3}, {1001, 1}, {1005, 5}, {1000, 0}};
  for (const auto& c : cases) {
    Run({[&](DialogDriver& d) { d.Click(c.button); }});
    EXPECT_EQ(dialog->Get_Value(), c.align) << c.button;
  }
  // 150 is past the limit and cannot be typed; -35 can.
  Run({[](DialogDriver& d) { d.Retype(CEqScriptBoxAlign::kShiftField, "150"); }});
  // Typing is judged character by character: 1 and 15 are within the limit, the final 0 would make
  // 150 and is refused, so 15 stays.
  EXPECT_EQ(driver.Text(CEqScriptBoxAlign::kShiftField), "15");
  Run({[](DialogDriver& d) { d.Retype(CEqScriptBoxAlign::kShiftField, "-35"); }});
  // A leading minus has to be let through before any digit makes it a number.
  EXPECT_EQ(dialog->Get_ShiftValue(), -35);
  SavePicture(dialog, "script-box");
}

}  // namespace
}  // namespace fenceheight
}  // namespace dlgtest
