/*
 * Gives each dialog test a reset toolbox, a preference folder of its own and the registered pane
 * classes, and clears up after it. SetUp and TearDown share one reset, so state neither enters a
 * test nor leaves it. The order in SetUp matters: the configuration folder must exist and be named
 * in the environment before the preferences are reloaded, and classes are registered after the
 * reset. Tests copy the preference file at chosen moments and have the copies parsed together by
 * one Python run, which returns their values as text. Free helpers build a document window and
 * save a window's pixels.
 */
#include "tests/dialogs/DialogsTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "dialogs/CEqDlgMatrix.h"
#include "dialogs/CEqPrefSpaceAddition.h"
#include "dialogs/CEqPreferenceDialog.h"
#include "dialogs/CMultiPanelView.h"
#include "dialogs/ElementFormatDialogs.h"
#include "toolwindows/HUnitEditText.h"
#include "dialogs/ImportExportOptions.h"
#include "dialogs/PicturePanes.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/nav/FileChooser.h"
#include "platform/prefstore/PrefStore.h"
#include "platform/resources/Resources.h"
#include "platform/windows/MacWindows.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "view/CEqView.h"

namespace dlgtest {

namespace fs = std::filesystem;

namespace {

// Prints each property list's dictionary a key a line, "FILE<tab>KEY<tab>VALUE"
// with the file's place among the arguments.
constexpr char kReadDomains[] = R"(
import plistlib, sys
for n, path in enumerate(sys.argv[1:]):
    with open(path, "rb") as f:
        domain = plistlib.load(f)
    for key in sorted(domain):
        value = domain[key]
        print(n, key, int(value) if isinstance(value, bool) else value, sep="\t")
)";

void ResetState() {
  // The target is dropped before the windows are reset, so that no pane of a window being reset is
  // still the target.
  LCommander::SwitchTarget(nullptr);
  QDResetWindows();
  ResetEventState();
  ReleaseAllKeys();
  QDResetState();
  ResetResourceChain();
  ResetPreferenceStore();
  ResetAlerts();
  ResetFileChooser();
  URegistrar::Reset();
  LMultiPanelView::SetPanelBuilder(nullptr);
}

}  // namespace

void DialogsTest::SetUp() {
  ResetState();
  // A short name: fontconfig, which reads the configuration folder too,
  // leaks when that folder's path runs to a hundred characters.
  folder = fs::path(DZ_TEST_OUTPUT_DIR) / ("run-" + std::to_string(getpid()));
  // Tests in one process share this path, as only the process ID sets it apart; whatever an
  // earlier run left there must go first.
  fs::remove_all(folder);
  fs::create_directories(folder / "config");
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  // Must follow the setenv above, or the preferences would be read from the user's own
  // configuration folder.
  CPref::ReloadDefault();
  CEqPref::sCopyRateStatus = 300;
  CEqPref::sExportRateStatus = 200;
  SetManualTickCount(1000);

  // Layouts name their panes by class ID, so every class a layout uses must be registered before a
  // test opens it.
  RegisterFrameworkClasses();
  URegistrar::RegisterClass<HUnitEditText>(HUnitEditText::class_ID);
  URegistrar::RegisterClass<HPictureView>(HPictureView::class_ID);
  URegistrar::RegisterClass<HPictureRsrcView>(HPictureRsrcView::class_ID);
  URegistrar::RegisterClass<CMultiPanelView>(CMultiPanelView::class_ID);
  URegistrar::RegisterClass<CImportExportOptions>(CImportExportOptions::class_ID);
  URegistrar::RegisterClass<CEqDlgMatrix>(CEqDlgMatrix::class_ID);
  URegistrar::RegisterClass<CEqPictureMatrix>(CEqPictureMatrix::class_ID);
  RegisterElementFormatDialogs();
  URegistrar::RegisterClass<CEqPreferenceDialog>(CEqPreferenceDialog::class_ID);
  URegistrar::RegisterClass<CEqPrefSpaceAddition>(CEqPrefSpaceAddition::class_ID);
  InstallLayoutPanels();
}

void DialogsTest::TearDown() {
  ResetState();
  CEqPref::sCopyRateStatus = CEqPref::sExportRateStatus = 0;
  CPref::ReloadDefault();
  std::error_code error;
  // The form with an error code does not throw, so a folder that cannot be removed does not fail
  // the test.
  fs::remove_all(folder, error);
}

fs::path DialogsTest::DomainFile() const { return folder / "config/Dezodavov" / kPrefDomainID; }

std::vector<DialogsTest::Domain> DialogsTest::DomainsAsRead(const std::vector<fs::path>& files) {
  std::vector<std::string> args{"python3", "-c", kReadDomains};
  for (const fs::path& file : files) args.push_back(file.string());
  std::string output;
  const int status = dztest::RunProgramWithOutput(args, &output);
  // On failure the test is marked failed but goes on; the result still has one map per file,
  // possibly empty, so callers can index it.
  EXPECT_EQ(status, 0) << output;
  std::vector<Domain> domains(files.size());
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // For "1<tab>Width<tab>300" the tabs are at 1 and 7, giving domains[1]["Width"] = "300". A
    // line without tabs makes `first` npos, so the second search starts again at 0, finds nothing,
    // and the line is skipped.
    const size_t first = line.find('\t'), second = line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    const size_t n = std::stoul(line.substr(0, first));
    if (n < domains.size()) domains[n][line.substr(first + 1, second - first - 1)] = line.substr(second + 1);
  }
  return domains;
}

fs::path DialogsTest::KeepDomain(const std::string& name) const {
  const fs::path copy = folder / (name + ".plist");
  // A name may be used again and the later copy wins. The domain file must already exist, since a
  // failed copy throws.
  fs::copy_file(DomainFile(), copy, fs::copy_options::overwrite_existing);
  return copy;
}

DocumentWindow MakeDocumentWindow() {
  SWindowInfo info;
  info.windowClass = kDocumentWindowClass;
  // Top, left, bottom, right: 360 wide and 160 high, which leaves room for the 340 x 140 pane.
  info.bounds = Rect{40, 40, 200, 400};
  auto* window = new LWindow(info);
  SPaneInfo pane;
  pane.paneID = CEqView::class_ID;
  pane.superView = window;
  pane.width = 340;
  pane.height = 140;
  SViewInfo image;
  // As large as the pane, so there is nothing to scroll.
  image.imageSize = SDimension32{340, 140};
  auto* view = new CEqView(pane, image);
  window->Show();
  return {window, view};
}

void SavePicture(LWindow* window, const std::string& name) {
  EXPECT_TRUE(dztest::WritePortPng(window->GetMacPort(), dztest::TestOutputPath("dialogs/" + name + ".png")));
}

}  // namespace dlgtest
