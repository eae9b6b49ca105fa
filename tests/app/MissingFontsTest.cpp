// The program font check's offer, with the program's resources copied and
// their fonts folder damaged (KVArrow.otf removed, and the PostScript copy
// of it in fonts/ps, which would stand in), the user's data folder
// in the test's folder, and the alert's answer scripted.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/MissingFonts.h"
#include "model/CEqn.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/dialogs/LStandardAlert.h"
#include "platform/fonts/Fonts.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/resources/Resources.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;

bool FamilyInstalled(const char* name) {
  Str255 pascal;
  ToPString(name, pascal);
  const FMFontFamily family = FMGetFontFamilyFromName(pascal);
  return family != 0 && family != kInvalidFontFamily;
}

class MissingFontsOffer : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    resources = folder / "resources";
    fs::copy(fs::path(DZ_SOURCE_DIR) / "resources", resources, fs::copy_options::recursive);
    fs::remove(resources / "fonts/KVArrow.otf");
    fs::remove(resources / "fonts/ps/KVArrow.pfa");
    setenv("DZ_RESOURCES_DIR", resources.c_str(), 1);
    SetApplicationResourceFolder(resources);
    FMSetFontFolder(nullptr);
    userFonts = HomeFolder() / "data/fonts";
    installed = userFonts / MissingFonts::kInstalledFolderName;
  }
  void TearDown() override {
    unsetenv("DZ_RESOURCES_DIR");
    SetApplicationResourceFolder(fs::path(DZ_SOURCE_DIR) / "resources");
    FMSetFontFolder(nullptr);
    AppTest::TearDown();
  }

  // The families fontconfig lists for the user, as another program sees them.
  std::string ListedFamilies() {
    setenv("XDG_CACHE_HOME", (HomeFolder() / "cache").c_str(), 1);
    const fs::path out = folder / "families.txt";
    dztest::RunWithFiles({"fc-list", ":", "family"}, "/dev/null", out.string(), "/dev/null");
    unsetenv("XDG_CACHE_HOME");
    return ReadFile(out);
  }

  fs::path resources, userFonts, installed;
};

TEST_F(MissingFontsOffer, InstallNamesTheMissingFontThenReplacesTheInstalledCopy) {
  fs::create_directories(installed);
  std::ofstream(installed / "Old.otf") << "an older copy";
  ScriptAlertItem(kAlertStdAlertOKButton);
  EXPECT_TRUE(CEqn::check_dezodavov_fonts());
  ASSERT_EQ(AlertsShown().size(), 1u);
  const std::string message = AlertsShown()[0].params[0];
  EXPECT_EQ(message.rfind("\"", 0), 0u) << message;
  EXPECT_NE(message.find("KVArrow"), std::string::npos) << message;
  EXPECT_NE(message.find("\" are not available.\n\nEquations set in"), std::string::npos) << message;

  EXPECT_TRUE(fs::exists(installed / "KVBinary.otf"));
  EXPECT_FALSE(fs::exists(installed / "Old.otf")) << "the older copy is replaced";
  // (Where the Trash is, GLib fixes once per process from the first data
  // folder it sees: another test's. The trashing itself is MoveToTrash's.)
  for (const fs::directory_entry& entry : fs::directory_iterator(userFonts))
    EXPECT_EQ(entry.path().filename(), MissingFonts::kInstalledFolderName) << "no partial copy is left";
  const std::string families = ListedFamilies();
  EXPECT_NE(families.find("KVBinary"), std::string::npos) << families;
  EXPECT_NE(families.find("KVCenturyNew"), std::string::npos) << families;
}

TEST_F(MissingFontsOffer, TheThirdButtonChangesNothing) {
  const unsigned generation = FMGetFontServiceGeneration();
  MissingFonts offer("KVArrow");
  ScriptAlertItem(kAlertStdAlertOtherButton);
  EXPECT_FALSE(offer.ShowAlert());
  EXPECT_FALSE(fs::exists(installed));
  EXPECT_EQ(FMGetFontServiceGeneration(), generation) << "nothing was activated";
}

TEST_F(MissingFontsOffer, WithoutAFontsFolderTheUserIsToldAndNothingIsDone) {
  fs::remove_all(resources / "fonts");
  MissingFonts offer("KVArrow");
  ScriptAlertItem(kAlertStdAlertOKButton);
  EXPECT_FALSE(offer.ShowAlert());
  ASSERT_EQ(AlertsShown().size(), 2u);
  EXPECT_EQ(AlertsShown()[1].params[0], "The program's fonts folder could not be found. Reinstall Dezodavov.");
  EXPECT_FALSE(fs::exists(installed));
}

// Activation adds a copy of the program's fonts to this process: its fonts
// are found, and count as the program's own, without installing anything.
TEST_F(MissingFontsOffer, ActivatingAFolderFindsItsFontsForThisProcess) {
  EXPECT_FALSE(FamilyInstalled("KVArrow"));
  const fs::path copy = folder / "complete fonts";
  fs::copy(fs::path(DZ_SOURCE_DIR) / "resources/fonts", copy, fs::copy_options::recursive);
  MissingFonts::ActivateFonts(copy);
  ASSERT_TRUE(FamilyInstalled("KVArrow"));
  Str255 name;
  ToPString("KVArrow", name);
  FMFont font = 0;
  ASSERT_EQ(FMGetFontFromFontFamilyInstance(FMGetFontFamilyFromName(name), 0, &font, nullptr), noErr);
  EXPECT_TRUE(FMIsOwnFont(font));
  EXPECT_FALSE(fs::exists(installed));
}

}  // namespace
