/*
 * Builds and dismantles the world each application test runs in, and gives tests short ways to
 * open documents, script answers and read results. SetUp points the environment at temporary
 * folders before it constructs the application, because the application reads its preference file
 * from there. TearDown goes the other way, destroying the application first and then clearing the
 * process-wide state it used: windows, alerts, keys, events and preference statics. Between the
 * two, documents are created on the shared shell, and the static helpers turn titles, messages and
 * saved text into std::string for comparison.
 */
#include "tests/app/DocumentTestSupport.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/document/ClientContents.h"
#include "app/DocumentWindows.h"
#include "app/document/SaveAsDialog.h"
#include "editor/core/CEqEdit.h"
#include "platform/framework/core/LWindow.h"
#include "model/kvf/KvfWriter.h"
#include "platform/alerts/Alerts.h"
#include "platform/print/Print.h"
#include "platform/events/Events.h"
#include "platform/folders/Files.h"
#include "platform/nav/FileChooser.h"
#include "platform/resources/Resources.h"
#include "platform/windows/MacWindows.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/TestOutput.h"

namespace apptest {

namespace fs = std::filesystem;

void AppTest::SetUp() {
  laytest::LayoutTest::SetUp();
  CEqPref::ResetStatics();
  kvf_set_environment(&eqtest::FixtureKvfEnvironment());
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and the test's name keep test processes running side by side out of each
  // other's files.
  folder = fs::temp_directory_path() / ("dz_app_" + std::to_string(getpid()) + "_" + info->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  PointEnvironmentInto(HomeFolder());
  shell = std::make_unique<CEqApp>();
  CEqPref::ResetStatics();
  ASSERT_TRUE(shell->Prepare());
  ResetAlerts();
  ResetFileChoosers();
  ResetFileChooser();
  ResetPrintJobs();
}

void AppTest::ScriptSaveAs(const fs::path& path) {
  ScriptSaveFile({{}, path.filename().string(), path.parent_path().string(), true});
}

fs::path AppTest::HomeFolder() const { return folder.string() + "-home"; }

void AppTest::PointEnvironmentInto(const fs::path& top) {
  fs::create_directories(top / "config");
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // anything reads it.
  std::ofstream(top / "config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << (top / "Documents").string() << "\"\n";
  setenv("XDG_CONFIG_HOME", (top / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (top / "data").c_str(), 1);
}

void AppTest::TearDown() {
  shell.reset();  // its documents, and their windows, go with it
  DocumentWindows::Reset();
  bInstanceFlag = false;
  g_kvUserDataPath.clear();
  ResetClientTable();
  ResetFileChoosers();
  ResetFileChooser();
  SaveAsDialog::SetClock(nullptr);
  ResetPrintJobs();
  PrintToFile("");
  ResetAlerts();
  ReleaseAllKeys();
  QDResetWindows();
  ResetEventState();
  QDResetState();
  kvf_set_environment(nullptr);
  CEqPref::ResetStatics();
  fs::remove_all(folder);
  // The home folder is a sibling of folder, not a child, so removing folder leaves it behind and
  // it needs its own removal.
  fs::remove_all(HomeFolder());
  laytest::LayoutTest::TearDown();
}

fs::path AppTest::CopyFixture(const std::string& fixture, const std::string& name) {
  const fs::path to = folder / name;
  fs::copy_file(eqtest::EquationFixtureFolder() / fixture, to, fs::copy_options::overwrite_existing);
  return to;
}

fs::path AppTest::WriteFile(const std::string& name, const std::string& bytes) {
  const fs::path to = folder / name;
  std::ofstream(to, std::ios::binary) << bytes;
  return to;
}

std::string AppTest::ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

CEqDocument* AppTest::Open(const fs::path& path) {
  FSSpec spec{path};
  // The document belongs to the application passed in and goes when shell is reset, so callers
  // must not delete it.
  return new CEqDocument(shell.get(), &spec);
}

CEqDocument* AppTest::New() { return new CEqDocument(shell.get(), nullptr); }

std::string AppTest::Title(const CEqDocument& document) {
  Str255 title;
  document.GetWindow()->GetDescriptor(title);
  // A Str255 holds its length in byte 0 and its characters from byte 1, without a terminating
  // zero.
  return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

std::string AppTest::WindowMenuItemOf(const CEqDocument& document) {
  const std::vector<LWindow*>& windows = DocumentWindows::List();
  const auto at = std::find(windows.begin(), windows.end(), document.GetWindow());
  if (at == windows.end()) return "(not in the Window menu)";
  // The menu lists windows in the order of DocumentWindows::List, so the third window (index 2) is
  // item kFirstWindowItem + 2.
  return DocumentWindows::WindowMenu().GetItem(SInt16(DocumentWindows::kFirstWindowItem + (at - windows.begin()))).text;
}

std::string AppTest::SavedText(CEqDocument& document) {
  HString text;
  eq_save_all(*document.GetEditor(), text);
  // Copied into a string of its own, because the view refers to the local text.
  return std::string(text.view());
}

std::string AppTest::ContentOf(const std::string& text) {
  const size_t at = text.find("\\CONTENT");
  return at == std::string::npos ? std::string() : text.substr(at);
}

std::string AppTest::LastAlertText() { return AlertsShown().empty() ? std::string() : AlertsShown().back().params[0]; }

bool AppTest::LastAlertSaysNoEquationIn(const std::string& fileName) {
  // 0xD2 and 0xD3 are the curly double quotes of Mac Roman, the encoding of the message texts.
  return !AlertsShown().empty() && LastAlertText() == "The document \xD2" + fileName + "\xD3 could not be opened." &&
         AlertsShown().back().params[1] == Message(63);
}

std::string AppTest::Message(SInt16 index) {
  Str255 text;
  GetIndString(text, 201, index);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string AppTest::Message(SInt16 index, const std::string& filler) {
  std::string text = Message(index);
  // The first "%s" is replaced; a message without one comes back unchanged.
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, filler);
  return text;
}

void AppTest::RunQueuedEvents() {
  constexpr int kMostPasses = 20;  // a press's own loop takes what follows it
  EventRecord next;
  // EventAvail looks at the next event without removing it; ProcessNextEvent takes it. The bound
  // ends the loop even if handling events keeps queueing more.
  for (int i = 0; i < kMostPasses && EventAvail(everyEvent & ~updateMask, &next); ++i) shell->ProcessNextEvent();
}

void AppTest::Restart(bool startUp) {
  shell.reset();  // writes the preference file
  // The statics are cleared after the old application has written them and before the new one
  // reads the file, so what the new one shows can have come from the file alone.
  CEqPref::ResetStatics();
  CPref::ReloadDefault();
  shell = std::make_unique<CEqApp>();
  ASSERT_TRUE(shell->Prepare());
  if (startUp) shell->StartingUp(false);
}

}  // namespace apptest
