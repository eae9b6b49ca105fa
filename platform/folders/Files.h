// File specifications: FSSpec names a file that may not exist yet (where to
// save), FSRef a file that exists. Both hold a path with its full UTF-8 name,
// however long. Two of them name the same file when the file system says so
// (device and inode), whatever path led there.
//
// The file choosers of the desktop (open, save) are stand-ins too: headless
// they answer what a test scripted (nothing scripted: cancelled); a desktop
// backend installs its own.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/MacTypes.h"

struct FSSpec {
  std::filesystem::path path;
};

struct FSRef {
  std::filesystem::path path;
};

// Fills the spec either way; fnfErr when no file is there yet.
OSErr FSMakeFSSpec(const std::filesystem::path& path, FSSpec* spec);
// fnfErr when the spec's file does not exist.
OSErr FSpMakeFSRef(const FSSpec& spec, FSRef* ref);
// The name of the file, UTF-8.
std::string FSpFileName(const FSSpec& spec);

// Whether two specs name the same file: the same device and inode when both
// exist, else the same absolute, normalised path.
bool FSpSameFile(const FSSpec& a, const FSSpec& b);
bool FSRefSameFile(const FSRef& a, const FSRef& b);

// ---- File choosers ----------------------------------------------------------------------

// The files to open; false when cancelled.
bool ChooseFilesToOpen(std::vector<FSSpec>* chosen);
// Where to save a file of that default name; false when cancelled.
bool ChooseFileToSave(const std::string& defaultName, FSSpec* chosen);

struct FileChooserCallbacks {
  std::function<bool(std::vector<FSSpec>*)> open;
  std::function<bool(const std::string&, FSSpec*)> save;
};
void SetFileChooserCallbacks(FileChooserCallbacks callbacks);

// Test hooks: the answers of the next choosers, first in first out; an
// empty list (open) or path (save) answers Cancel.
void ScriptOpenChoice(std::vector<FSSpec> files);
void ScriptSaveChoice(std::filesystem::path path);
void ResetFileChoosers();
