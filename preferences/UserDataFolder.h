// Where the per-user data folder belongs: "Dezodavov Rire User Data" in the
// user's documents folder or, on a system without one, in the program's
// folder of the user's data ($XDG_DATA_HOME/Dezodavov, else
// ~/.local/share/Dezodavov). Never a relative path: recovery files, clips
// and style sets written to the working folder would be lost to the user.
#pragma once

#include <filesystem>

// The folder's path (it may not exist yet), or empty when there is no
// absolute place for it. With makeDocuments a missing documents folder is
// made first.
std::filesystem::path LocateUserDataFolder(bool makeDocuments);
