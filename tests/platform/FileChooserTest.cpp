// The file chooser's headless default: requests are recorded and answered by
// the scripted replies in order, a save dialog's panel changes call back as
// the user's would, and nothing is ever asked of the files themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/nav/FileChooser.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

class FileChooserTest : public ::testing::Test {
 protected:
  // Requests and scripted replies are kept outside the fixture, so they are cleared on both sides
  // of a test; otherwise one test's leftover reply would answer the next one's request.
  void SetUp() override { ResetFileChooser(); }
  void TearDown() override {
    // A presenter may be a local of the test body, gone by now, so it is taken off before anything
    // else.
    SetFileChooserPresenter(nullptr);
    ResetFileChooser();
  }
};

TEST_F(FileChooserTest, OpenGivesTheScriptedPathsInOrderThenCancels) {
  // Deliberately not in alphabetical order: the paths must come back as scripted, not sorted.
  const std::vector<std::string> chosen = {"/d/c.kvf", "/d/a.kvf", "/d/b.png"};
  ScriptOpenFiles(chosen);
  OpenFilesRequest request{"Open", {{"Equations", {"*.kvf"}}, {"MathML Files", {"*.mml"}}}, 1, true};
  EXPECT_EQ(AskOpenFiles(request), chosen);
  EXPECT_TRUE(AskOpenFiles(request).empty()) << "no reply left: the user cancelled";
  ASSERT_EQ(OpenFilesRequests().size(), 2u);
  EXPECT_EQ(OpenFilesRequests()[0].shownFilter, 1u);
  EXPECT_EQ(OpenFilesRequests()[0].filters.at(0).patterns.at(0), "*.kvf");
}

// The caller renames the proposal on each panel change; the reply carries
// the last name, the panel's last values and the folder chosen.
TEST_F(FileChooserTest, PanelChangesCallBackAndTheReplyFollowsThem) {
  std::vector<std::string> namesSeen;
  SaveFileRequest request;
  request.proposedName = "eq.kvf";
  request.folder = "/docs";
  request.hasPanel = true;
  request.panel.popup = {{"Equation", true}, {"", false}, {"PNG", true}};
  // Plays the caller: it gets the changed control, the panel's values and the current name, and
  // returns the name to propose next. A control it does not handle returns the name unchanged,
  // which keeps the proposal.
  request.panelChanged = [&](SavePanelControl control, const SavePanelValues& values, const std::string& name) -> std::string {
    namesSeen.push_back(name);
    if (control == SavePanelControl::kPopup) return values.popupItem == 2 ? "eq.png" : "eq.kvf";
    if (control == SavePanelControl::kSecondRadio) return "pattern-" + values.fields[1];
    return name;
  };
  SavePanelValues png;
  png.popupItem = 2;
  SavePanelValues pattern = png;
  pattern.firstRadio = false;
  pattern.fields = {"{#}", "7"};
  // Three changes are played in turn. The popup turns "eq.kvf" into "eq.png", the first button
  // keeps it, and the second radio makes "pattern-7" from the second field. The empty typed name
  // leaves that last proposal standing, and the scripted folder "/out" replaces "/docs", giving
  // "/out/pattern-7".
  ScriptSaveFile({{{SavePanelControl::kPopup, png}, {SavePanelControl::kFirstButton, png},
                   {SavePanelControl::kSecondRadio, pattern}}, "", "/out", true});
  const SaveFileReply reply = AskSaveFile(request);
  EXPECT_TRUE(reply.chosen);
  EXPECT_EQ(reply.path, "/out/pattern-7");
  EXPECT_EQ(reply.panel.fields[1], "7");
  EXPECT_FALSE(reply.panel.firstRadio);
  EXPECT_EQ(namesSeen, (std::vector<std::string>{"eq.kvf", "eq.png", "eq.png"}));

  // No panel changes this time: the typed name wins over the proposal, and the empty folder falls
  // back to the request's "/docs".
  ScriptSaveFile({{}, "typed.kvf", "", true});
  EXPECT_EQ(AskSaveFile(request).path, "/docs/typed.kvf") << "a typed name in the request's folder";
  EXPECT_EQ(SaveFileRequests().size(), 2u);
}

TEST_F(FileChooserTest, CancelledOrUnscriptedSaveChoosesNothingAndTouchesNoFile) {
  const fs::path folder = fs::path(dztest::kTestOutputDir) / "chooser-save";
  fs::remove_all(folder);
  fs::create_directories(folder);
  SaveFileRequest request;
  request.proposedName = "new.kvf";
  request.folder = folder.string();
  request.panel.initial.popupItem = 3;
  ScriptSaveFile({{}, "", "", false});
  // The first pass takes the scripted cancel and the second finds no reply left. Both must look
  // the same to the caller: nothing chosen, an empty path, and the panel's initial values handed
  // back.
  for (int i = 0; i < 2; ++i) {
    const SaveFileReply reply = AskSaveFile(request);
    EXPECT_FALSE(reply.chosen);
    EXPECT_EQ(reply.path, "");
    EXPECT_EQ(reply.panel.popupItem, 3);
  }
  // A reply with its default values counts as a choice, so this covers the accepted save as well:
  // even then no file appears in the folder.
  ScriptSaveFile({});
  EXPECT_TRUE(AskSaveFile(request).chosen);
  EXPECT_TRUE(fs::is_empty(folder)) << "the chooser only names the file";
}

// Gives fixed answers that differ from the scripted ones, so the result shows which source was
// asked.
struct FixedPresenter : FileChooserPresenter {
  std::vector<std::string> AskOpenFiles(const OpenFilesRequest&) override { return {"/shown.kvf"}; }
  SaveFileReply AskSaveFile(const SaveFileRequest&) override { return {true, "/shown.png", {}}; }
  std::string AskChooseFolder(const ChooseFolderRequest&) override { return "/shown"; }
};

TEST_F(FileChooserTest, APresenterAnswersInsteadOfTheScriptAndRequestsAreStillRecorded) {
  FixedPresenter presenter;
  SetFileChooserPresenter(&presenter);
  // Scripted although a presenter is set: the answer "/shown.kvf" shows that the presenter takes
  // precedence over a waiting reply.
  ScriptOpenFiles({"/scripted.kvf"});
  EXPECT_EQ(AskOpenFiles({}), (std::vector<std::string>{"/shown.kvf"}));
  EXPECT_EQ(AskSaveFile({}).path, "/shown.png");
  ScriptChooseFolder("/scripted");
  EXPECT_EQ(AskChooseFolder({}), "/shown");
  EXPECT_EQ(OpenFilesRequests().size(), 1u);
  EXPECT_EQ(SaveFileRequests().size(), 1u);
  EXPECT_EQ(ChooseFolderRequests().size(), 1u);
}

TEST_F(FileChooserTest, FolderRepliesComeInOrderThenCancel) {
  ScriptChooseFolder("/a");
  // The empty reply takes its place in the queue as a cancel. The third request gets the same
  // answer because the queue has run out, and all three are recorded.
  ScriptChooseFolder("");
  ChooseFolderRequest request{"Choose", "/start"};
  EXPECT_EQ(AskChooseFolder(request), "/a");
  EXPECT_EQ(AskChooseFolder(request), "") << "a scripted cancel";
  EXPECT_EQ(AskChooseFolder(request), "") << "no reply left: the user cancelled";
  ASSERT_EQ(ChooseFolderRequests().size(), 3u);
  EXPECT_EQ(ChooseFolderRequests()[0].folder, "/start");
  ResetFileChooser();
  EXPECT_TRUE(ChooseFolderRequests().empty());
}

}  // namespace
