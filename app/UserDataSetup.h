// The per-user data folder at start-up: found (preferences/UserDataFolder.h)
// and, on the first start, filled from the template folder the program ships
// among its resources, or made empty when Shift is held. A folder that
// exists is never replaced, merged or changed.
#pragma once

#include <filesystem>

enum class UserDataOutcome {
  kExisting,     // there already; left as it was
  kCopied,       // made as a copy of the template
  kMadeEmpty,    // Shift held, no template, or the copy failed
  kUnavailable,  // no place for it, or it could not be made
};

// Copies the readable part of `from` (unreadable entries skipped) to a
// temporary folder beside `to` and renames it into place when complete, so
// that `to` is never left half-filled. An existing `to` stays, and the copy
// fails, unless `replace`: then the complete copy takes its place. True when
// the copy is in place.
bool CopyFolderIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to, bool replace);

// The template: "Dezodavov Rire User Data" among the application's resources.
std::filesystem::path UserDataTemplateFolder();

// Makes `folder` ready. The copy is made beside it under a temporary name
// and renamed into place when complete, so an interrupted first start never
// leaves a half-filled folder that later starts would take as the user's.
// Entries of the template that cannot be read are skipped.
UserDataOutcome PrepareUserDataFolder(const std::filesystem::path& folder, const std::filesystem::path& templateFolder,
                                      bool shiftHeld);

// What main does: finds the folder (making the documents folder when
// missing), prepares it (Shift read from the live key map) and sets
// g_kvUserDataPath, which stays empty when there is no place for it.
UserDataOutcome SetUpUserDataFolder();
