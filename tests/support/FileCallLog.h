// The renames and syncs this process makes while a log is open, in order, so
// a test can check how a file was saved. The C library's rename and fsync are
// reached through stand-ins that record each call and pass it on; linking
// this file into a program (calling StartFileCallLog) puts them in place.
#pragma once

#include <string>
#include <vector>

struct FileCall {
  enum class Kind { kRename, kSync };
  Kind kind;
  std::string path;  // the new name of a rename, the file or folder synced; made canonical
};

void StartFileCallLog();
std::vector<FileCall> StopFileCallLog();

// A crash between writing a file and renaming it into place: from now on, a
// rename whose new name lies in `folder` ends the process at once with
// `status` instead (run it in a child, a death test).
void EndProcessAtRenameInto(const std::string& folder, int status);
