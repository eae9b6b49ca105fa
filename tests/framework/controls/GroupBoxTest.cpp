// Group boxes titled by a control, and controls drawn by one image, made
// from a layout as dialogs make them: the title control is what a person
// clicks and what the dialog hears, once per change, beside the panes the
// box holds.
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "platform/framework/controls/LGroupBox.h"
#include "platform/framework/controls/LImageControls.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/framework/dialogs/LDialogBox.h"
#include "tests/support/TestResources.h"

namespace fwtest {
namespace {

// These repeat the IDs in kLayout, where each control's value message equals its pane ID, so one
// constant both finds the pane and recognises its broadcast. Change them together.
constexpr PaneIDT kModelBox = 2100, kInsideRadio = 2101, kEditBox = 1006, kNudge = 4550;

// 'MENU' 500 and a dialog holding a pop-up group box (with a radio button
// inside), a check-box group box and a picture control.
constexpr const char* kLayout = R"(
resource 'MENU' 500 {
  menu "500" {
    item "RGB"
    item "CMYK"
    item "Gray"
  }
}
resource 'PPob' 128 {
  object 'dlog' { int32 6 int32 1 rect 50 100 350 500 "Boxes" int32 0 int32 0 int32 0 }
  begin
    object 'pgbx' { int32 2100 int16 240 int16 120 bool true bool true int8 0 int8 0 int8 0 int8 0
                    int32 10 int32 10 int32 0 int32 240 int32 120 int32 0 int32 0 int32 1 int32 1
                    int32 2100 int32 1 int32 1 int32 3 int16 500 }
    begin
      object 'rbut' { int32 2101 int16 120 int16 18 bool true bool true int8 0 int8 0 int8 0 int8 0
                      int32 12 int32 40 int32 0 int32 2101 int32 0 int32 0 int32 1 "Spot" }
    end
    object 'cbgx' { int32 1006 int16 240 int16 80 bool true bool true int8 0 int8 0 int8 0 int8 0
                    int32 10 int32 150 int32 0 int32 240 int32 80 int32 0 int32 0 int32 1 int32 1
                    int32 1006 int32 0 int32 0 int32 1 "Edit the step" }
    object 'pctc' { int32 4550 int16 24 int16 24 bool true bool true int8 0 int8 0 int8 0 int8 0
                    int32 300 int32 10 int32 0 int32 4550 int32 0 int32 0 int32 0 int16 0 }
  end
}
)";

class GroupBoxes : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The registry starts empty and is filled again, and the resources are installed, before
    // CreateObject reads 'PPob' 128 and builds its panes by class.
    URegistrar::Reset();
    RegisterFrameworkClasses();
    resources.emplace(kLayout);
    dialog = UReanimator::CreateObject<LDialogBox>(128, app);
    dialog->Show();
    // The recorder listens to the dialog, not to the controls, so a test sees what the dialog
    // passes on.
    dialog->AddListener(&heard);
    // The base set-up bound the driver to its plain window; from here on it has to look for panes
    // in the dialog.
    driver = DialogDriver(dialog);
  }
  void TearDown() override {
    // The dialog goes first, while the resources and classes it was built from are still in place.
    delete dialog;
    resources.reset();
    URegistrar::Reset();
    ControlsTest::TearDown();
  }

  // Optional so that the resources begin and end inside SetUp and TearDown, not with the fixture
  // object.
  std::optional<dztest::TestResources> resources;
  LDialogBox* dialog = nullptr;
  Recorder heard{{kModelBox, kInsideRadio, kEditBox}};
};

TEST_F(GroupBoxes, TheTitleControlIsClickedAndHeardOncePerChange) {
  auto* model = dynamic_cast<LPopupGroupBox*>(dialog->FindPaneByID(kModelBox));
  ASSERT_NE(model, nullptr);
  // The three items come from 'MENU' 500, named at the end of the box's record; without them item
  // 3 could not be chosen.
  ASSERT_EQ(model->GetPopup()->CountItems(), 3);
  Run({[](DialogDriver& d) { d.Choose(kModelBox, 3); },
       [](DialogDriver& d) { d.Click(kEditBox); },
       [](DialogDriver& d) { d.Click(kInsideRadio); }});
  EXPECT_EQ(model->GetValue(), 3);
  EXPECT_EQ(driver.Value(kEditBox), 1);
  // The full record is compared, in order, so a second broadcast for one click or a stray message
  // fails here.
  EXPECT_EQ(heard.heard, (std::vector<Heard>{{kModelBox, 3}, {kEditBox, 1}, {kInsideRadio, 1}}));
  model->SetValue(3);  // the value it has: nothing
  EXPECT_EQ(heard.Of(kModelBox).size(), 1u);
}

TEST_F(GroupBoxes, TitlesFitTheirTextInsideTheBox) {
  SDimension16 box, popup, check;
  dialog->FindPaneByID(kModelBox)->GetFrameSize(box);
  dynamic_cast<LPopupGroupBox*>(dialog->FindPaneByID(kModelBox))->GetControl()->GetFrameSize(popup);
  dynamic_cast<LCheckBoxGroupBox*>(dialog->FindPaneByID(kEditBox))->GetControl()->GetFrameSize(check);
  EXPECT_GT(popup.width, UControlLook::TextWidthOf("CMYK"));
  // The box is 240 wide, so the pop-up title must stay under 120: it fits its text and does not
  // stretch across the box.
  EXPECT_LT(popup.width, box.width / 2);
  EXPECT_GT(check.width, UControlLook::TextWidthOf("Edit the step"));
  // Both boxes are 240 wide in the layout, so the size read from the first serves here too: the
  // limit is 240 - 16 = 224.
  EXPECT_LE(check.width, box.width - 16);
}

TEST_F(GroupBoxes, AnImageControlBroadcastsItsClickUnlessDisabled) {
  auto* nudge = dynamic_cast<LPictureControl*>(dialog->FindPaneByID(kNudge));
  ASSERT_NE(nudge, nullptr);
  // Listens to the control itself and lists no value messages, so a click is recorded with the
  // value 0.
  Recorder clicks;
  nudge->AddListener(&clicks);
  Run({[](DialogDriver& d) { d.Click(kNudge); }});
  EXPECT_EQ(clicks.Of(kNudge).size(), 1u);
  nudge->Disable();
  Run({[](DialogDriver& d) { d.Click(kNudge); }});
  // The first click is still in the record, so a count of 1 means that the disabled control added
  // nothing.
  EXPECT_EQ(clicks.Of(kNudge).size(), 1u);
  dialog->UpdatePort();
  SavePicture(dialog, "group_boxes");
}

}  // namespace
}  // namespace fwtest
