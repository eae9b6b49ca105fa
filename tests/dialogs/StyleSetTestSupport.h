// The style-set tests' fixture: a document window with an equation view in
// front, the user data folder (and so the style sets folder) a fresh one of
// the build folder, and the manager the application would own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/CStyleSetManager.h"
#include "editor/core/CEqEdit.h"
#include "model/kvf/KvfWriter.h"
#include "platform/events/Events.h"
#include "platform/folders/Folders.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/windows/MacWindows.h"
#include "preferences/CEqPref.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/LayoutTestSupport.h"
#include "tests/support/TestOutput.h"
#include "view/CEqView.h"

namespace dlgtest {

// A style set of 56 bytes whose settings never close.
inline constexpr char kUnclosedSet[] = "\\INFORMATION{\\VERSION(7, 3, 0)}\\SETTING{\\SIZE(0, 2, 12) ";
static_assert(sizeof kUnclosedSet - 1 == 56);

class StyleSetTest : public laytest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    folder = std::filesystem::path(DZ_TEST_OUTPUT_DIR) / ("style-sets-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    g_kvUserDataPath = folder;
    ResetEventState();
    UDesktop::Resume();
    const DocumentWindow made = MakeDocumentWindow();
    window = made.window;
    view = made.view;
    manager = std::make_unique<CStyleSetManager>();
  }
  void TearDown() override {
    manager.reset();
    delete window;
    QDResetWindows();
    ResetEventState();
    g_kvUserDataPath.clear();
    LayoutTest::TearDown();
  }

  CEqEdit& Doc() { return *view->GetEditor(); }
  std::filesystem::path SetsFolder() const { return folder / "StyleSets"; }

  // A style set's text: the document's information and setting sections.
  std::string StyleSetText() {
    HString information, settings;
    eq_save_information(Doc(), information);
    eq_save_setting(Doc(), settings, EQCOLOR_SAVE_ALL);
    return std::string(information.view()) + std::string(settings.view());
  }
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(SetsFolder());
    std::ofstream(SetsFolder() / name, std::ios::binary) << text;
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const FSSpec& set : manager->StyleSets()) names.push_back(FSpFileName(set));
    return names;
  }
  // The style-set pop-up as the toolbar makes it from the menu; the window
  // owns it.
  LStdPopupMenu* Popup() const {
    SPaneInfo pane;
    pane.superView = window;
    pane.width = 120;
    pane.height = 20;
    static const unsigned char kNoLabel[1] = {0};
    auto* popup = new LStdPopupMenu(pane, SControlInfo{}, kNoLabel, 0, 0);
    const LMenu& menu = manager->StyleSetMenu();
    for (SInt16 i = 1; i <= menu.CountItems(); ++i) popup->AppendItem(menu.GetItem(i).text);
    return popup;
  }
  bool WindowNeedsDrawing() const {
    RgnHandle update = NewRgn();
    GetWindowRegion(window->GetMacWindow(), kWindowUpdateRgn, update);
    const bool needs = !EmptyRgn(update);
    DisposeRgn(update);
    return needs;
  }
  void ForgetDrawingNeeds() {
    BeginUpdate(window->GetMacWindow());
    EndUpdate(window->GetMacWindow());
  }
  size_t UndoSteps() { return size_t(Doc().m_ActionMgr.m_UndoCount); }

  std::filesystem::path folder;
  LWindow* window = nullptr;
  CEqView* view = nullptr;
  std::unique_ptr<CStyleSetManager> manager;
};

}  // namespace dlgtest
