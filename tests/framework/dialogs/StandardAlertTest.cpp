// The standard alert: its buttons by click and by key, the answer when
// nobody is there to click, and its record with the alert service.
#include <gtest/gtest.h>

#include "../controls/ControlsTestSupport.h"
#include "platform/framework/controls/LToggles.h"
#include "platform/framework/dialogs/LStandardAlert.h"

namespace fwtest {
namespace {

// Puts up a caution alert and checks which item answers a click, a key, a script or nobody at all.
// Make builds and presents an alert and aims the inherited driver at it; a test then plays steps
// through the driver or calls Run on the alert with no steps. Each test deletes its alert at the
// end, since Make overwrites the pointer without freeing what it held.
SStandardAlertParams ThreeButtons() {
  SStandardAlertParams params;
  params.defaultText = "Install";
  params.cancelText = "Activate";
  params.otherText = "Cancel";
  // Escape and command-period answer this item, which is titled "Activate" here; the button titled
  // "Cancel" is the other one, so the answers cannot come from matching titles.
  params.cancelButton = kAlertStdAlertCancelButton;
  return params;
}

class StandardAlert : public ControlsTest {
 protected:
  LStandardAlert* Make(const SStandardAlertParams& params = ThreeButtons()) {
    alert = new LStandardAlert(kAlertCautionAlert, "\u201cKVExtra\u201d is missing.",
                               "The program's fonts can be installed or only activated.", params);
    alert->Present();
    // Made anew for each alert, because the window the last driver was built on may be deleted by
    // now.
    driver = DialogDriver(alert);
    return alert;
  }
  LStandardAlert* alert = nullptr;
};

TEST_F(StandardAlert, AnswersTheButtonClickedOrTheKey) {
  struct Case {
    const char* name;
    std::function<void(DialogDriver&)> act;
    DialogItemIndex item;
  };
  const Case cases[] = {
      {"default", [](DialogDriver& d) { d.Click(kAlertStdAlertOKButton); }, kAlertStdAlertOKButton},
      {"cancel", [](DialogDriver& d) { d.Click(kAlertStdAlertCancelButton); }, kAlertStdAlertCancelButton},
      {"other", [](DialogDriver& d) { d.Click(kAlertStdAlertOtherButton); }, kAlertStdAlertOtherButton},
      {"return", [](DialogDriver& d) { d.Key(kVK_Return, '\r'); }, kAlertStdAlertOKButton},
      {"escape", [](DialogDriver& d) { d.Key(kVK_Escape, 0x1B); }, kAlertStdAlertCancelButton},
      {"command-period", [](DialogDriver& d) { d.Key(kVK_ANSI_Period, '.', cmdKey); }, kAlertStdAlertCancelButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    EXPECT_EQ(driver.Run(*alert, {c.act}), c.item);
    delete alert;
  }
}

TEST_F(StandardAlert, AClickOnTheWindowBehindChangesNothing) {
  auto* behind = new LStdCheckBox(PaneAt(77, window, 10, 10, 120, 20), SControlInfo{77, 0, 0, 1}, PStr("Behind"));
  Make();
  DialogDriver behindDriver(window);
  // The step clicks in the window behind while the alert's own DoDialog is polled. 0 means that no
  // item was hit; a click that got through would turn the check box on.
  EXPECT_EQ(behindDriver.RunPasses([&] { return alert->DoDialog(); }, {[](DialogDriver& d) { d.Click(77); }}), 0);
  EXPECT_EQ(behind->GetValue(), 0);
  EXPECT_EQ(alert->GetItemHit(), 0);
  delete alert;
}

TEST_F(StandardAlert, NobodyThereTakesTheScriptedItemElseTheDefault) {
  Make();
  EXPECT_EQ(alert->Run(), kAlertStdAlertOKButton);
  ScriptAlertItem(kAlertStdAlertOtherButton);
  EXPECT_EQ(alert->Run(), kAlertStdAlertOtherButton);
  // One record for each Run; presenting the alert in Make adds none. ASSERT stops the test here
  // because the lines below index the list.
  ASSERT_EQ(AlertsShown().size(), 2u);
  EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kCaution);
  EXPECT_EQ(AlertsShown()[0].params[0], "\xD2KVExtra\xD3 is missing.");  // Mac OS Roman quotes
  EXPECT_EQ(AlertsShown()[0].params[1], "The program's fonts can be installed or only activated.");
  Str255 title;
  alert->GetDescriptor(title);
  // A Str255 keeps its length in byte 0 and its text from byte 1.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Caution") << "titled by its kind";
  delete alert;
}

TEST_F(StandardAlert, OnlyTheButtonsWithTitlesAreThere) {
  SStandardAlertParams params;  // "OK" alone
  Make(params);
  EXPECT_NE(alert->FindPaneByID(kAlertStdAlertOKButton), nullptr);
  EXPECT_EQ(alert->FindPaneByID(kAlertStdAlertCancelButton), nullptr);
  EXPECT_EQ(alert->FindPaneByID(kAlertStdAlertOtherButton), nullptr);
  EXPECT_EQ(driver.Run(*alert, {[](DialogDriver& d) { d.Key(kVK_Escape, 0x1B); }}), 0);  // no cancel button
  delete alert;
}

TEST_F(StandardAlert, Picture) {
  Make();
  alert->UpdatePort();
  SavePicture(alert, "standard_alert");
  delete alert;
}

}  // namespace
}  // namespace fwtest
