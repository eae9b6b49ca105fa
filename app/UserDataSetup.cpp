#include "app/UserDataSetup.h"

#include <unistd.h>

#include <string>

#include "platform/events/Events.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "preferences/UserDataFolder.h"

namespace fs = std::filesystem;

namespace {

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
    if (it->is_directory(entryError) && !it->is_symlink(entryError))
      CopyReadable(it->path(), target);
    else if (it->is_regular_file(entryError))
      fs::copy_file(it->path(), target, entryError);  // unreadable: skipped
  }
  return true;
}

bool MakeCopy(const fs::path& folder, const fs::path& templateFolder) {
  std::error_code error;
  if (!fs::is_directory(templateFolder, error)) return false;
  const fs::path partial = folder.parent_path() / (".partial-" + std::to_string(getpid()) + "-" +
                                                   folder.filename().string());
  fs::remove_all(partial, error);
  if (CopyReadable(templateFolder, partial) && !fs::exists(folder, error)) {
    fs::rename(partial, folder, error);
    if (!error) return true;
  }
  fs::remove_all(partial, error);
  return false;
}

}  // namespace

fs::path UserDataTemplateFolder() { return ApplicationResourceFolder() / kUserDataFolderName; }

UserDataOutcome PrepareUserDataFolder(const fs::path& folder, const fs::path& templateFolder, bool shiftHeld) {
  if (folder.empty() || !folder.is_absolute()) return UserDataOutcome::kUnavailable;
  std::error_code error;
  if (fs::exists(folder, error)) return UserDataOutcome::kExisting;
  fs::create_directories(folder.parent_path(), error);
  if (!shiftHeld && MakeCopy(folder, templateFolder)) return UserDataOutcome::kCopied;
  fs::create_directory(folder, error);
  return fs::is_directory(folder, error) ? UserDataOutcome::kMadeEmpty : UserDataOutcome::kUnavailable;
}

UserDataOutcome SetUpUserDataFolder() {
  g_kvUserDataPath.clear();
  const fs::path folder = LocateUserDataFolder(true);
  const UserDataOutcome outcome = PrepareUserDataFolder(folder, UserDataTemplateFolder(), IsShiftDown());
  if (outcome != UserDataOutcome::kUnavailable) g_kvUserDataPath = folder;
  return outcome;
}
