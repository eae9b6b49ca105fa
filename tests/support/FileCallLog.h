// The renames and syncs (of a file or folder, and of a whole file system)
// this process makes while a log is open, in order, so a test can check how a
// file was saved. The C library's rename, fsync and syncfs are reached
// through stand-ins that record each call and pass it on; linking
// this file into a program (calling StartFileCallLog) puts them in place.
#pragma once

#include <string>
#include <vector>

struct FileCall {
  enum class Kind { kRename, kSync, kSyncFileSystem };
  Kind kind;
  std::string path;  // the new name of a rename, the file or folder synced (or named for its file system); canonical
};

void StartFileCallLog();
std::vector<FileCall> StopFileCallLog();

// A crash between writing a file and renaming it into place: from now on, a
// rename whose new name lies in `folder` ends the process at once with
// `status` instead, once `renamesFirst` such renames were made, from any
// thread (run it in a child, a death test).
void EndProcessAtRenameInto(const std::string& folder, int status, int renamesFirst = 0);
