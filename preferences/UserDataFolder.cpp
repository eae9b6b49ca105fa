#include "preferences/UserDataFolder.h"

#include <cstdlib>

#include "platform/folders/Folders.h"
#include "preferences/CEqPref.h"

namespace fs = std::filesystem;

namespace {

// An environment variable naming an absolute folder, or empty.
fs::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  fs::path path(value);
  return path.is_absolute() ? path : fs::path();
}

fs::path UserDataHome() {
  if (fs::path data = AbsoluteFromEnvironment("XDG_DATA_HOME"); !data.empty()) return data;
  if (fs::path home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home / ".local/share";
  return {};
}

}  // namespace

fs::path LocateUserDataFolder(bool makeDocuments) {
  fs::path documents;
  if (FindFolder(kDocumentsFolderType, makeDocuments, &documents) == noErr && documents.is_absolute())
    return documents / kUserDataFolderName;
  const fs::path data = UserDataHome();
  return data.empty() ? fs::path() : data / "Dezodavov" / kUserDataFolderName;
}
