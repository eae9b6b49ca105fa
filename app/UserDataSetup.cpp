/*
 * Finds or makes the per-user data folder when the program starts. SetUpUserDataFolder locates it,
 * PrepareUserDataFolder chooses between leaving it, copying the template and making it empty, and
 * CopyFolderIntoPlace copies in two stages: CopyReadable first, then StepAside and a rename. The
 * global path is set last, once the folder is known to exist.
 */
#include "app/UserDataSetup.h"

#include <unistd.h>

#include <string>

#include "platform/events/Events.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "preferences/UserDataFolder.h"

namespace fs = std::filesystem;

namespace {

// GetKeys gives one bit per key: code c is bit c % 8 of byte c / 8. Left Shift, 56, is bit 0 of
// byte 7; right Shift, 60, is bit 4 of the same byte.
bool IsShiftDown() {
  KeyMap keys;
  GetKeys(keys);
  const auto* bytes = reinterpret_cast<const UInt8*>(keys);
  const auto down = [&](UInt8 code) { return (bytes[code / 8] >> (code % 8)) & 1; };
  return down(kVK_Shift) || down(kVK_RightShift);
}

// Copies the readable part of `from` into the new folder `to`; false when
// `to` could not be made.
bool CopyReadable(const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (!fs::create_directory(to, error)) return false;
  for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
    std::error_code entryError;
    const fs::path target = to / it->path().filename();
    // is_directory follows links, so without the second test a link to a parent folder would
    // recurse without end. A linked folder is left out; a link to a regular file is copied as that
    // file's contents.
    if (it->is_directory(entryError) && !it->is_symlink(entryError))
      CopyReadable(it->path(), target);
    else if (it->is_regular_file(entryError))
      fs::copy_file(it->path(), target, entryError);  // unreadable: skipped
  }
  return true;
}

// Frees the place of `to`: true when nothing is there, or when `replace` and
// it was moved to `replaced`.
bool StepAside(const fs::path& to, const fs::path& replaced, bool replace) {
  std::error_code error;
  if (!fs::exists(to, error)) return true;
  if (!replace) return false;
  fs::rename(to, replaced, error);
  return !error;
}

}  // namespace

bool CopyFolderIntoPlace(const fs::path& from, const fs::path& to, bool replace) {
  std::error_code error;
  if (!fs::is_directory(from, error)) return false;
  // Both temporary names lie in the parent of `to`, because a rename cannot cross volumes. The
  // process id keeps two running copies of the program apart: process 412 and a folder "Data" give
  // ".partial-412-Data".
  const std::string tag = "-" + std::to_string(getpid()) + "-" + to.filename().string();
  const fs::path partial = to.parent_path() / (".partial" + tag);
  const fs::path replaced = to.parent_path() / (".replaced" + tag);
  // create_directory returns false for a folder that exists, so a leftover of this name would make
  // CopyReadable fail.
  fs::remove_all(partial, error);
  bool placed = false;
  if (CopyReadable(from, partial)) {
    // The old folder steps aside only once the new one is complete.
    if (StepAside(to, replaced, replace)) {
      fs::rename(partial, to, error);
      placed = !error;
      std::error_code ignored;
      if (!placed && fs::exists(replaced, ignored)) fs::rename(replaced, to, ignored);
    }
  }
  fs::remove_all(partial, error);
  fs::remove_all(replaced, error);
  return placed;
}

fs::path UserDataTemplateFolder() { return ApplicationResourceFolder() / kUserDataFolderName; }

UserDataOutcome PrepareUserDataFolder(const fs::path& folder, const fs::path& templateFolder, bool shiftHeld) {
  if (folder.empty() || !folder.is_absolute()) return UserDataOutcome::kUnavailable;
  std::error_code error;
  if (fs::exists(folder, error)) return UserDataOutcome::kExisting;
  fs::create_directories(folder.parent_path(), error);
  if (!shiftHeld && CopyFolderIntoPlace(templateFolder, folder, false)) return UserDataOutcome::kCopied;
  fs::create_directory(folder, error);
  // create_directory also returns false when the folder is already there, so its presence decides,
  // not that result.
  return fs::is_directory(folder, error) ? UserDataOutcome::kMadeEmpty : UserDataOutcome::kUnavailable;
}

UserDataOutcome SetUpUserDataFolder() {
  g_kvUserDataPath.clear();
  const fs::path folder = LocateUserDataFolder(true);
  const UserDataOutcome outcome = PrepareUserDataFolder(folder, UserDataTemplateFolder(), IsShiftDown());
  if (outcome != UserDataOutcome::kUnavailable) g_kvUserDataPath = folder;
  return outcome;
}
