// The app tests' fixture: the application object, headless, with its menu
// bar and classes, the model's factory state, the preferences' statics
// zeroed once the application has read its (fresh) preference file, the
// KVF environment of the fixtures (a pinned clock) and a fresh folder for
// the files a test writes. The preference, documents and data folders of
// the environment point into that folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/document/CEqDocument.h"
#include "app/CEqApp.h"
#include "platform/events/Events.h"
#include "platform/framework/core/LMenuBar.h"
#include "tests/support/LayoutTestSupport.h"

namespace apptest {

// A key event: the key code in bits 8 to 15 of the message, the character below.
inline EventRecord Key(UInt8 code, UInt8 character, EventModifiers modifiers = 0, EventKind what = keyDown) {
  EventRecord event{};
  event.what = what;
  event.message = UInt32(code) << 8 | character;
  event.modifiers = modifiers;
  return event;
}

class AppTest : public laytest::LayoutTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A copy of an equation fixture in the test's folder, under that name.
  std::filesystem::path CopyFixture(const std::string& fixture, const std::string& name);
  std::filesystem::path WriteFile(const std::string& name, const std::string& bytes);
  static std::string ReadFile(const std::filesystem::path& path);

  // The preference, documents and data folders under `top`.
  static void PointEnvironmentInto(const std::filesystem::path& top);
  // Where the fixture points them: beside the test's folder.
  std::filesystem::path HomeFolder() const;

  // The user's answer to the next Save As dialog: Save with that path, the
  // panel left as it is.
  static void ScriptSaveAs(const std::filesystem::path& path);

  CEqDocument* Open(const std::filesystem::path& path);
  CEqDocument* New();
  static std::string Title(const CEqDocument& document);
  // The text of the document window's item in the Window menu.
  static std::string WindowMenuItemOf(const CEqDocument& document);
  // The document's whole KVF text as a save writes it.
  static std::string SavedText(CEqDocument& document);
  // The content section of a KVF text: the equation without its window's
  // title and place.
  static std::string ContentOf(const std::string& text);
  // The message of the last alert shown, and the text of a message.
  static std::string LastAlertText();
  // Whether the last alert named the file and said no equation could be read from it.
  static bool LastAlertSaysNoEquationIn(const std::string& fileName);
  static std::string Message(SInt16 index);
  // A message whose "%s" stands for the filler.
  static std::string Message(SInt16 index, const std::string& filler);

  // The program ended and started again on the preference file it wrote;
  // with startUp, the start-up's tool windows made (no new document).
  void Restart(bool startUp = true);

  // Hands every queued event (updates aside) to the application, as its
  // loop would.
  void RunQueuedEvents();

  std::filesystem::path folder;
  std::unique_ptr<CEqApp> shell;
};

}  // namespace apptest
