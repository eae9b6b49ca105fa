// Restoring the recovery files a crash left: at start, each one becomes an
// untitled, modified document, and the file goes to the Trash.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string_view>
#include <string>
#include <vector>

#include "app/CEqApp.h"
#include "app/document/CEqDocument.h"
#include "app/document/DocumentMessages.h"
#include "exchange/KVFile.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "platform/folders/Folders.h"
#include "platform/framework/controls/UPascalText.h"

namespace fs = std::filesystem;

namespace {

// Looked at in one start; the rest wait for the next.
constexpr size_t kMostItems = 128;
// Fewer bytes than this hold no equation.
constexpr off_t kShortestRecoveryText = 11;
// An empty file this young may belong to a document being made right now.
constexpr std::time_t kEmptyFileAge = 600;
constexpr CommandT kRefreshToolWindows = 12299;

// A recovery file by any of its marks: the type attribute, the name, or the
// text's first section (attributes are lost by some copies and file systems).
bool IsRecoveryFile(const fs::path& path) {
  OSType type = 0;
  if (GetFileTypeAndCreator(path, &type, nullptr) && type == kKVFDocumentType) return true;
  if (path.extension() == ".kvf") return true;
  constexpr std::string_view kFirstSection = "\\INFORMATION";
  char head[kFirstSection.size()] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(head, sizeof head) && std::string_view(head, sizeof head) == kFirstSection;
}

// The first items of the folder by name, so that every start takes them in
// the same order. Hidden names are the unfinished writes of a live process;
// files kept aside were told of once.
std::vector<fs::path> ListRecoveryFolder(const fs::path& folder) {
  std::vector<fs::path> items;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kindError;
    if (!name.empty() && name[0] != '.' && !IsKeptAsideName(name) && it->is_regular_file(kindError))
      items.push_back(it->path());
  }
  std::sort(items.begin(), items.end());
  if (items.size() > kMostItems) items.resize(kMostItems);
  return items;
}

bool ShiftHeld() { return is_pressed(kVK_Shift) || is_pressed(kVK_RightShift); }

}  // namespace

void CEqApp::CheckAutoRecoveryFiles(std::time_t now) {
  const fs::path folder = CEqDocument::AutoRecoveryFolder();
  std::error_code error;
  if (folder.empty() || !fs::is_directory(folder, error)) return;
  for (const fs::path& path : ListRecoveryFolder(folder)) {
    if (!IsRecoveryFile(path)) continue;
    // Held for as long as the file is handled: a file another process holds
    // belongs to a live document there.
    FileWriteLock lock;
    const OSErr locked = lock.Acquire(path);
    if (locked == opWrErr || locked == fnfErr) continue;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) continue;
    if (locked != noErr || st.st_size < kShortestRecoveryText) {
      if (now - st.st_mtime > kEmptyFileAge) fs::remove(path, error);
      continue;
    }
    if (ShiftHeld()) {
      MoveToTrash(path);
      continue;
    }
    // No start could open it: it is kept for its user, who is told once.
    if (size_t(st.st_size) > kMaxDocumentFileBytes) {
      if (KeepFileAside(path) == noErr)
        NoteAlertToUser(kMessageStrings, docmsg::kRecoveryFileTooLarge, QuotedPath(path));
      continue;
    }
    RestoreRecoveryFile(path);
  }
}

void CEqApp::RestoreRecoveryFile(const fs::path& path) {
  CEqDocument* document = nullptr;
  {
    // Made without a recovery file: the folder is still being read.
    const UInt8 recoveryOn = CEqPref::sAutoRecoveryON;
    CEqPref::sAutoRecoveryON = 0;
    FSSpec spec{path};
    try {
      document = new CEqDocument(this, &spec);
    } catch (const LException&) {
      document = nullptr;
    }
    CEqPref::sAutoRecoveryON = recoveryOn;
  }
  if (!document) return;  // left for the next start
  bool copied = false;
  if (!document->OpenedFile()) {
    document->Close();  // a damaged file: its message was shown
  } else if (document->GetFile()) {
    copied = document->BecomeRecovered();
    Str255 title, date;
    ParamText(ToPString(document->LoadedTitle(), title), ToPString(document->LoadedSavedDate(), date), nullptr,
              nullptr);
    NoteAlert(docmsg::kRecoveredAlert);
  }
  ObeyCommand(kRefreshToolWindows, nullptr);
  // Its text lives in the new document's own recovery file now, so a file
  // the Trash refuses may go.
  std::error_code error;
  if (MoveToTrash(path) != noErr && copied) fs::remove(path, error);
}
