#include "platform/base/WalkHops.h"

#include <algorithm>
#include <atomic>

namespace {

// Set before the threads of an export start, read by them.
std::atomic<std::FILE*> gLog{nullptr};

}  // namespace

void SetWalkHopLog(std::FILE* log) { gLog = log; }

std::string WalkHopName(std::string_view pretty) {
  std::string name(pretty.substr(0, pretty.find(" [")));  // a template's arguments
  for (const std::string_view unnamed : {"(anonymous namespace)::", "{anonymous}::"})
    for (size_t at; (at = name.find(unnamed)) != std::string::npos;) name.erase(at, unnamed.size());
  name.erase(std::min(name.find('('), name.size()));
  name.erase(0, name.rfind(' ') + 1);
  name.erase(0, name.find_first_not_of("*&"));
  return name;
}

void LogWalkHop(const char* prettyFunction) {
  std::FILE* log = gLog.load(std::memory_order_relaxed);
  if (log == nullptr) return;
  std::fprintf(log, "hop %s\n", WalkHopName(prettyFunction).c_str());
  std::fflush(log);
}
