#include "foundation/UserFileKinds.h"

#include <set>

#include "foundation/alerts.h"

namespace fs = std::filesystem;

namespace {

// The files found to be no file at the start of this run.
std::set<fs::path>& ToldFiles() {
  static std::set<fs::path> told;
  return told;
}

}  // namespace

std::string NotAFileKind(const fs::path& path) {
  std::error_code error;
  switch (fs::status(path, error).type()) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a pipe";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    case fs::file_type::socket: return "a socket";
    default: return "";
  }
}

bool TellWhenNotAFile(const fs::path& file, SInt16 message) {
  const std::string kind = NotAFileKind(file);
  if (kind.empty()) {
    ToldFiles().erase(file);
    return false;
  }
  ToldFiles().insert(file);
  NoteAlertToUser(kMessageStrings, UInt16(message), {QuotedPath(file), kind});
  return true;
}

bool ToldNotAFile(const fs::path& file) { return ToldFiles().count(file) != 0; }
