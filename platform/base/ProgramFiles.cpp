#include "platform/base/ProgramFiles.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The installed folder, relative to the program's own folder.
constexpr const char* kInstalledFolder = "../share/dezodavov";

bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

fs::path ProgramResourceFolderFor(const fs::path& executable, const fs::path& buildFolder,
                                  const fs::path& sourceFolder) {
  if (executable.empty() || IsInside(executable, buildFolder)) return sourceFolder;
  const fs::path installed = (executable.parent_path() / kInstalledFolder).lexically_normal();
  std::error_code error;
  return fs::is_directory(installed, error) ? installed : sourceFolder;
}

fs::path ProgramResourceFolder() {
  if (const char* named = std::getenv("DZ_RESOURCES_DIR"); named != nullptr && *named != 0) return named;
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return ProgramResourceFolderFor(error ? fs::path() : executable, DZ_BUILD_DIR, DZ_SOURCE_RESOURCES_DIR);
}
