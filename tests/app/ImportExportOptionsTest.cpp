// The import/export options as the application runs them: the command that
// opens them, and the Save As panel's two buttons (the dialog itself is
// tested in tests/dialogs).
#include <gtest/gtest.h>

#include <string>

#include "app/document/CEqDocument.h"
#include "app/document/SaveAsDialog.h"
#include "dialogs/ImportExportOptions.h"
#include "platform/events/Events.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/DialogDriver.h"

namespace {

using apptest::AppTest;
using Step = DialogDriver::Step;

Step click(PaneIDT id) {
  return [=](DialogDriver& d) { d.Click(id); };
}
Step retype(PaneIDT id, std::string text) {
  return [=](DialogDriver& d) { d.Retype(id, text); };
}

class ImportExportOptions : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetManualTickCount(1000);
    CPref::ReloadDefault();
    saved = CPref::GetDefault();
  }
  void TearDown() override {
    // OK saves the store: put back what the process's domain held.
    CPref::GetDefault() = saved;
    CPref::GetDefault().SavePref();
    AppTest::TearDown();
  }

  CPref saved = CPref::GetDefault();
};

// The application's command opens the options on their first panel.
TEST_F(ImportExportOptions, TheCommandOpensTheFirstPanel) {
  bool enabled = false, usesMark = false;
  UInt16 mark = 0;
  Str255 name{};
  shell->FindCommandStatus(32124, enabled, usesMark, mark, name);
  EXPECT_TRUE(enabled);
  SInt32 shown = 0;
  FrontWindowPerson person(
      {[&](DialogDriver& d) { shown = d.Value(CImportExportOptions::kPanelSelector); }, click(901)});
  EXPECT_TRUE(shell->ProcessCommand(32124, nullptr));
  EXPECT_EQ(shown, 1);
}

// The Save As panel: "Options..." opens the options on the Save As panel,
// whose OK stores the folder and saves the store; "Name Tokens..." shows
// the tokens until OK. Neither changes the proposed name.
TEST_F(ImportExportOptions, SaveAsButtonsRunTheirDialogs) {
  CEqDocument* document = Open(CopyFixture("accent-03-vec.kvf", "Eq.kvf"));
  SaveAsDialog dialog(*document, document->GetFileType());
  const SaveFileRequest request = dialog.MakeRequest();
  SavePanelValues values = request.panel.initial;
  const std::string chosen = (folder / "out").string();

  SInt32 panel = 0;
  bool clipboardHidden = false;
  FrontWindowPerson options({[&](DialogDriver& d) {
                               panel = d.Value(CImportExportOptions::kPanelSelector);
                               clipboardHidden = !d.IsVisible(1005);
                             },
                             retype(1505, chosen), click(1504), click(900)});
  EXPECT_EQ(request.panelChanged(SavePanelControl::kFirstButton, values, "kept"), "kept");
  EXPECT_EQ(panel, 7);
  EXPECT_TRUE(clipboardHidden);
  CPref::ReloadDefault();  // what the store holds now
  EXPECT_EQ(CPref::GetDefault().saveAsLocationUseDefault, 1);
  EXPECT_EQ(CPref::GetDefault().saveAsLocationPath, chosen);

  std::string tokens;
  FrontWindowPerson help({[&](DialogDriver& d) {
                            for (PaneIDT id = 100; id <= 110; ++id) tokens += d.Text(id) + "\n";
                          },
                          click(900)});
  EXPECT_EQ(request.panelChanged(SavePanelControl::kSecondButton, values, "kept"), "kept");
  EXPECT_NE(tokens.find("{DOCNAME}"), std::string::npos);
  EXPECT_NE(tokens.find("{DOCDIR}"), std::string::npos);
  EXPECT_NE(tokens.find("{#"), std::string::npos);
}

}  // namespace
