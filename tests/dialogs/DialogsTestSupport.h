// The dialog tests' fixture: the framework's classes and the dialogs' own
// registered as the application registers them, panels built from their
// layouts, the event clock the test's, and the preferences in a fresh folder
// of the build folder, read afresh (the domain holds the factory values
// once saved). Pictures of the windows go to the build folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/framework/core/LWindow.h"
#include "tests/support/DialogDriver.h"

class CEqView;

namespace dlgtest {

class DialogsTest : public ::testing::Test {
 public:
  using Domain = std::map<std::string, std::string>;

 protected:
  void SetUp() override;
  void TearDown() override;

  // The preference domain's file.
  std::filesystem::path DomainFile() const;
  // Domain files as Python's plistlib reads them: key to value, true and
  // false as 1 and 0. One run of Python reads them all (it takes seconds to
  // start on a busy machine).
  static std::vector<Domain> DomainsAsRead(const std::vector<std::filesystem::path>& files);
  // A copy of the domain's file as it is now, named after `name`.
  std::filesystem::path KeepDomain(const std::string& name) const;

  std::filesystem::path folder;  // the test's own
};

// A person's steps, for DialogDriver scripts.
inline DialogDriver::Step click(PaneIDT id, EventModifiers modifiers = 0) {
  return [=](DialogDriver& d) { d.Click(id, modifiers); };
}
inline DialogDriver::Step choose(PaneIDT id, SInt16 item) {
  return [=](DialogDriver& d) { d.Choose(id, item); };
}
inline DialogDriver::Step retype(PaneIDT id, std::string text) {
  return [=](DialogDriver& d) { d.Retype(id, text); };
}

// A document window as the program's: its pane 'EQVW' is the document's
// CEqView (340 x 140); shown. The caller deletes the window.
struct DocumentWindow {
  LWindow* window;
  CEqView* view;
};
DocumentWindow MakeDocumentWindow();

// The window's pixels as dialogs/NAME.png in the build folder, for a person
// to look at.
void SavePicture(LWindow* window, const std::string& name);

}  // namespace dlgtest
