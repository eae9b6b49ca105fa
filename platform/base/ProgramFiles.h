// Where the program's own files are: its fonts, window layouts, menus,
// strings, pictures, the MathML DTD and the template of the user data folder.
//
// DZ_RESOURCES_DIR names them when it is set. Otherwise a program installed
// (run from outside the folder it was built in) reads share/dezodavov beside
// its bin folder, where `cmake --install` puts them; a program run from its
// build folder, or one whose installed folder is missing, reads the source
// tree's resources/ it was built from.
#pragma once

#include <filesystem>

std::filesystem::path ProgramResourceFolder();

// The rule itself: the folder for the program at `executable`, built in
// `buildFolder` from the resources in `sourceFolder`.
std::filesystem::path ProgramResourceFolderFor(const std::filesystem::path& executable,
                                               const std::filesystem::path& buildFolder,
                                               const std::filesystem::path& sourceFolder);
