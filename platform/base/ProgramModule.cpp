#include "platform/base/ProgramModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Where a module is looked for, relative to the program's own folder.
constexpr const char* kModuleFolders[] = {".", "../lib/dezodavov"};

fs::path ModulePath(const char* module) {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return module;  // the loader's own search
  for (const char* folder : kModuleFolders) {
    const fs::path candidate = (executable.parent_path() / folder / module).lexically_normal();
    if (fs::exists(candidate, error)) return candidate;
  }
  return executable.parent_path() / module;  // named in the error
}

}  // namespace

void* ProgramModuleEntry(const char* module, const char* entry, std::string& error) {
  const fs::path path = ModulePath(module);
  // Never closed: a module's library may not be unloadable once it ran.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = dlerror();
    return nullptr;
  }
  void* found = dlsym(handle, entry);
  if (found == nullptr) error = path.string() + " has no entry " + entry;
  return found;
}
