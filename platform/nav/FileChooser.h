// The file chooser: asks the user for files to open or for the name and
// folder of a file to save. It only names files; it never creates or deletes
// one (a save over an existing file is confirmed in the dialog and left to
// the caller to write). Texts and paths are UTF-8.
//
// Folders are chosen the same way.
//
// Headless by default: every request is recorded and answered with the next
// scripted reply, else cancelled, so tests read what the user was asked and
// nothing happens to files unasked. A display backend installs a presenter
// that shows the desktop's own chooser.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

// A named entry of the chooser's file-type list: the files whose names match
// one of its patterns (shell globs such as "*.kvf", case-insensitive).
struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;
};

struct OpenFilesRequest {
  std::string title;
  std::vector<FileFilter> filters;
  size_t shownFilter = 0;  // the entry of filters the chooser lists first
  bool multiple = true;    // several files may be chosen at once
};

// The controls of the panel a save dialog shows below its file browser.
enum class SavePanelControl { kPopup, kFirstRadio, kSecondRadio, kFirstField, kSecondField, kFirstButton, kSecondButton };

// What the user set in the panel.
struct SavePanelValues {
  int popupItem = 0;         // index into SavePanel::popup
  bool firstRadio = true;    // the first radio button is on, the second off
  std::array<std::string, 2> fields;
};

struct SavePanel {
  struct Item {
    std::string text;  // "" is a separator line
    bool enabled = true;
  };
  std::vector<Item> popup;
  std::string popupLabel;  // "" for none; "_" marks the key that reaches the pop-up
  std::array<std::string, 2> radioLabels;
  std::array<std::string, 2> fieldLabels;
  std::array<std::string, 2> buttonLabels;  // "_" marks the key that presses the button
  SavePanelValues initial;
};

// Called after the user changed a control of the panel (a button: clicked
// it), with the panel's values and the file name now in the dialog; returns
// the name the dialog proposes from then on (the same one to keep it).
using SavePanelChanged =
    std::function<std::string(SavePanelControl changed, const SavePanelValues& values, const std::string& name)>;

struct SaveFileRequest {
  std::string title;
  std::string button;        // the action button's label
  std::string proposedName;
  std::string folder;        // the folder shown first; "" leaves the chooser's own
  bool hasPanel = false;
  SavePanel panel;
  SavePanelChanged panelChanged;  // may be empty
};

struct SaveFileReply {
  bool chosen = false;  // false: cancelled
  std::string path;     // the folder chosen and the name given
  SavePanelValues panel;
};

struct ChooseFolderRequest {
  std::string title;
  std::string folder;  // the folder shown first; "" leaves the chooser's own
};

// The chosen files in the order the chooser gives them; empty when the user
// cancelled.
std::vector<std::string> AskOpenFiles(const OpenFilesRequest& request);
SaveFileReply AskSaveFile(const SaveFileRequest& request);
// The chosen folder's path; empty when the user cancelled.
std::string AskChooseFolder(const ChooseFolderRequest& request);

// Shows the desktop's chooser; installed by a display backend.
class FileChooserPresenter {
 public:
  virtual ~FileChooserPresenter() = default;
  virtual std::vector<std::string> AskOpenFiles(const OpenFilesRequest& request) = 0;
  virtual SaveFileReply AskSaveFile(const SaveFileRequest& request) = 0;
  virtual std::string AskChooseFolder(const ChooseFolderRequest& request) = 0;
};
// null restores the headless default.
void SetFileChooserPresenter(FileChooserPresenter* presenter);

// ---- Test hooks ------------------------------------------------------------------------------

// What the user does in a save dialog: the panel changes in order (each one
// calls the request's panelChanged), then the name typed (empty keeps the
// one proposed last) and the folder (empty keeps the request's), then Save,
// or Cancel when `accept` is false.
struct ScriptedSave {
  struct Change {
    SavePanelControl control;
    SavePanelValues values;  // the panel's values after it
  };
  std::vector<Change> changes;
  std::string name;
  std::string folder;
  bool accept = true;
};

// The requests since the last reset, and the replies to the next ones (first
// in, first out; an open reply of no paths, or a folder reply of "", cancels).
const std::vector<OpenFilesRequest>& OpenFilesRequests();
const std::vector<SaveFileRequest>& SaveFileRequests();
const std::vector<ChooseFolderRequest>& ChooseFolderRequests();
void ScriptOpenFiles(std::vector<std::string> paths);
void ScriptSaveFile(ScriptedSave reply);
void ScriptChooseFolder(std::string path);
void ResetFileChooser();
