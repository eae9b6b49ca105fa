// The open dialog: the desktop's file chooser asked for one or more files to
// open, offering the program's fixed list of file kinds and every file.
#pragma once

#include <string>
#include <vector>

#include "platform/folders/Files.h"
#include "platform/nav/FileChooser.h"

// The kinds of file the open dialog lists, one filter each, then every file.
std::vector<FileFilter> OpenDialogFilters();

namespace HConditionalDialogs {

// The desktop's chooser is always there; without a presenter (headless) it
// answers what a test scripted, else cancels.
constexpr bool UseNavServices() { return true; }

class LFileChooser {
 public:
  // Shows the chooser; true when at least one file was chosen. A format
  // name of "MathML" or "TeX" titles it "Import MathML" or "Import TeX" and
  // adds the item "MathML Files" or "TeX Files", which lists that kind's
  // files and is the one shown first. Both strings come back empty.
  // Cancelling gives false; a chooser that fails otherwise throws, and the
  // throw goes on.
  bool AskOpenFile(std::string& formatName, std::string& second);
  // After a true AskOpenFile: the chosen files in the chooser's order.
  const std::vector<FSSpec>& GetFileDescList() const { return mChosen; }

 private:
  std::vector<FSSpec> mChosen;
};

}  // namespace HConditionalDialogs
