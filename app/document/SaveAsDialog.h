// The Save As dialog: the desktop's save chooser with a panel below its file
// browser that picks the file type and how the file is named (after the
// document, or by the name pattern with date tokens and a running counter).
//
// The dialog only names the file: it creates and deletes nothing. The
// document writes the file, replacing an old one only once the new contents
// are complete, so a save that fails leaves the old file as it was.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "app/document/SaveAsNaming.h"
#include "platform/nav/FileChooser.h"

class CEqDocument;

class SaveAsDialog {
 public:
  SaveAsDialog(CEqDocument& document, OSType fileType);

  // Runs the dialog; true when the user chose where to save. On accepting,
  // the naming choices go into the preferences. A name that cannot be made
  // in the chosen folder ("." or "..", or one that leads out of it) is
  // refused: false, and the user is told.
  bool ShowDialog();
  OSType GetFileType() const { return mFileType; }
  const std::filesystem::path& GetPath() const { return mPath; }

  // The request the dialog makes of the chooser.
  SaveFileRequest MakeRequest();
  // The clock the names read (local time); null for the system's.
  static void SetClock(void (*clock)(std::tm& now));

 private:
  // What the panel's change means for the proposed name.
  std::string PanelChanged(SavePanelControl control, const SavePanelValues& values, const std::string& name);
  void FileTypeChanged(int item);
  // The proposed name: after the document (`fromDocument`: its name, else
  // the current name with its extension replaced) or by the pattern.
  std::string UpdateName(bool fromDocument, const SavePanelValues& values, const std::string& current) const;
  // The location pattern expanded into a folder path.
  std::string UpdatePath(const std::string& pattern) const;
  // The folder the chooser starts in: the preferred location, made when
  // missing; "" leaves the chooser's own.
  std::string StartFolder() const;
  void SavePreferences(const SavePanelValues& values) const;
  NameTokenValues TokenValues(std::int64_t counter) const;

  std::string mDocumentName;   // without its extension
  std::filesystem::path mDocumentFolder;  // empty: never saved
  OSType mFileType;
  std::filesystem::path mPath;
};
