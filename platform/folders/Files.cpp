/*
 * Makes and compares file specifications and answers the open and save choosers. A specification
 * is only a path, so whether its file exists is looked up at each call and not remembered. Each
 * chooser asks its installed callback first and otherwise takes the next scripted answer from a
 * shared queue.
 */
#include "platform/folders/Files.h"

#include <sys/stat.h>

#include <deque>

namespace {

struct Choosers {
  FileChooserCallbacks presenter;
  std::deque<std::vector<FSSpec>> opens;
  std::deque<std::filesystem::path> saves;
};

Choosers& State() {
  static Choosers choosers;
  return choosers;
}

// Works on the text of the path without resolving links: from /home/u, "x/../a.txt" becomes
// /home/u/a.txt. When no absolute path can be had, the path given is used.
std::filesystem::path Normal(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat sa {}, sb {};
  const bool existA = ::stat(a.c_str(), &sa) == 0, existB = ::stat(b.c_str(), &sb) == 0;
  // stat follows links, so a link and its target compare equal here. If just one of the two
  // exists, they differ.
  if (existA && existB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return !existA && !existB && Normal(a) == Normal(b);
}

}  // namespace

OSErr FSMakeFSSpec(const std::filesystem::path& path, FSSpec* spec) {
  if (path.empty() || !spec) return paramErr;
  spec->path = path;
  std::error_code ec;
  return std::filesystem::exists(path, ec) ? noErr : fnfErr;
}

OSErr FSpMakeFSRef(const FSSpec& spec, FSRef* ref) {
  std::error_code ec;
  // The ref is left untouched on failure.
  if (spec.path.empty() || !std::filesystem::exists(spec.path, ec)) return fnfErr;
  ref->path = spec.path;
  return noErr;
}

std::string FSpFileName(const FSSpec& spec) { return spec.path.filename().string(); }

bool FSpSameFile(const FSSpec& a, const FSSpec& b) { return SameFile(a.path, b.path); }

bool FSRefSameFile(const FSRef& a, const FSRef& b) { return SameFile(a.path, b.path); }

bool ChooseFilesToOpen(std::vector<FSSpec>* chosen) {
  Choosers& s = State();
  // Open and save are tested separately, so a backend may install one and leave the other
  // scripted.
  if (s.presenter.open) return s.presenter.open(chosen);
  if (s.opens.empty()) return false;
  *chosen = std::move(s.opens.front());
  // Removed even when the list is empty, so a scripted Cancel uses up its turn.
  s.opens.pop_front();
  return !chosen->empty();
}

bool ChooseFileToSave(const std::string& defaultName, FSSpec* chosen) {
  Choosers& s = State();
  if (s.presenter.save) return s.presenter.save(defaultName, chosen);
  if (s.saves.empty()) return false;
  chosen->path = std::move(s.saves.front());
  s.saves.pop_front();
  return !chosen->path.empty();
}

void SetFileChooserCallbacks(FileChooserCallbacks callbacks) { State().presenter = std::move(callbacks); }
void ScriptOpenChoice(std::vector<FSSpec> files) { State().opens.push_back(std::move(files)); }
void ScriptSaveChoice(std::filesystem::path path) { State().saves.push_back(std::move(path)); }

// Drops only the scripted answers; installed callbacks stay.
void ResetFileChoosers() {
  State().opens.clear();
  State().saves.clear();
}
