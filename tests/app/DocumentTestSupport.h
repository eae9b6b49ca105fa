// The app tests' fixture: the document shell as the application (its File
// and Window menus in the current menu bar, the document window's classes
// registered), headless, with the model's factory state, the preferences'
// statics zeroed, the KVF environment of the fixtures (a pinned clock) and a
// fresh folder for the files a test writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/CEqDocument.h"
#include "app/DocumentShell.h"
#include "platform/framework/core/LMenuBar.h"
#include "tests/support/LayoutTestSupport.h"

namespace apptest {

class AppTest : public laytest::LayoutTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A copy of an equation fixture in the test's folder, under that name.
  std::filesystem::path CopyFixture(const std::string& fixture, const std::string& name);
  std::filesystem::path WriteFile(const std::string& name, const std::string& bytes);
  static std::string ReadFile(const std::filesystem::path& path);

  CEqDocument* Open(const std::filesystem::path& path);
  CEqDocument* New();
  static std::string Title(const CEqDocument& document);
  // The document's whole KVF text as a save writes it.
  static std::string SavedText(CEqDocument& document);
  // The content section of a KVF text: the equation without its window's
  // title and place.
  static std::string ContentOf(const std::string& text);
  // The message of the last alert shown, and the text of a message.
  static std::string LastAlertText();
  static std::string Message(SInt16 index);

  std::filesystem::path folder;
  std::unique_ptr<LMenuBar> menuBar;
  std::unique_ptr<DocumentShell> shell;
};

}  // namespace apptest
