#include "tests/support/FileCallLog.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace {

// Renames may come from several threads at once (a batch puts its files in
// place on threads of its own).
std::atomic<bool> g_logging = false;
std::mutex g_recording;
std::string g_endFolder;
int g_endStatus = 0;
std::atomic<int> g_renamesBeforeEnd = 0;

std::vector<FileCall>& Calls() {
  static std::vector<FileCall> calls;
  return calls;
}

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Record(FileCall::Kind kind, const std::string& path) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  const std::lock_guard lock(g_recording);
  Calls().push_back({kind, ec ? path : canonical.string()});
}

}  // namespace

void StartFileCallLog() {
  Calls().clear();
  g_logging = true;
}

std::vector<FileCall> StopFileCallLog() {
  g_logging = false;
  const std::lock_guard lock(g_recording);
  return std::move(Calls());
}

void EndProcessAtRenameInto(const std::string& folder, int status, int renamesFirst) {
  g_endFolder = folder;
  g_endStatus = status;
  g_renamesBeforeEnd = renamesFirst;
}

extern "C" int rename(const char* from, const char* to) {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  if (!g_endFolder.empty() && std::filesystem::path(to).parent_path() == g_endFolder && g_renamesBeforeEnd-- == 0)
    _exit(g_endStatus);
  const int result = next(from, to);
  if (g_logging && result == 0) Record(FileCall::Kind::kRename, to);
  return result;
}

namespace {

void RecordSync(FileCall::Kind kind, int fd) {
  char path[4096];
  const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  if (n > 0) Record(kind, std::string(path, size_t(n)));
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto next = Next<int (*)(int)>("fsync");
  const int result = next(fd);
  if (g_logging && result == 0) RecordSync(FileCall::Kind::kSync, fd);
  return result;
}

extern "C" int syncfs(int fd) {
  static const auto next = Next<int (*)(int)>("syncfs");
  const int result = next(fd);
  if (g_logging && result == 0) RecordSync(FileCall::Kind::kSyncFileSystem, fd);
  return result;
}
