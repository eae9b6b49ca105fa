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
