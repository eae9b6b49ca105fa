// The document's recovery file: a copy of its equation that survives a
// crash or a termination signal. A normal close deletes it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "app/document/CEqDocument.h"
#include "app/document/DocumentMessages.h"
#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "model/kvf/KvfWriter.h"
#include "platform/events/Events.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"

namespace fs = std::filesystem;

namespace {

// Names are tried from the tick count on; a folder full of them ends the
// search rather than the program.
constexpr int kNameTries = 64;

std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); }

// A new, empty file under a name no file has: exclusive create, so two
// documents (or two processes) never share one. Empty when every name tried
// was taken or the folder refused the file (errno says which).
fs::path CreateUniqueFile(const fs::path& folder, UInt32 ticks) {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const fs::path path = folder / CEqDocument::MakeAutoRecoveryFileName(ticks + UInt32(attempt));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

fs::path CEqDocument::AutoRecoveryFolder() {
  return g_kvUserDataPath.empty() ? fs::path() : g_kvUserDataPath / "AutoRecovery";
}

std::string CEqDocument::MakeAutoRecoveryFileName(UInt32 ticks) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string counter = std::to_string(ticks & 0x7FF);
  if (counter.size() == 4) counter.resize(3);
  return TwoDigits(local.tm_mon + 1) + TwoDigits(local.tm_mday) + "-" + TwoDigits(local.tm_hour) +
         TwoDigits(local.tm_min) + "-" + counter + ".kvf";
}

void CEqDocument::CreateAutoRecoveryFile() {
  const fs::path folder = AutoRecoveryFolder();
  if (folder.empty()) return;
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) return;
  const fs::path path = CreateUniqueFile(folder, TickCount());
  if (path.empty()) {
    say_alert("Can not create the Auto Recovery file.");
    return;
  }
  mRecoveryLock.Acquire(path);
  mRecoveryFile = std::make_unique<KVFile>(FSSpec{path});
  mRecoveryFile->SetFileInfo(kDezodavovCreator, kKVFDocumentType, false);
  mRecoveryTime = TickCount();
}

bool CEqDocument::SaveAutoRecoveryFile() {
  CEqEdit* editor = GetEditor();
  if (!mRecoveryFile || !editor || !(editor->m_Status & CEqEdit::kStatusRecoveryDue)) return false;
  HString text;
  eq_save_all(*editor, text);
  // Written whole or not at all, the lock moving to the new file. A file
  // that vanished is simply written again; a folder that vanished is made
  // again, with a new file in it.
  OSErr written = WriteFileAtomically(mRecoveryFile->GetPath(), text.view(), &mRecoveryLock);
  if (written == fnfErr) {
    std::unique_ptr<KVFile> vanished = std::move(mRecoveryFile);
    CreateAutoRecoveryFile();
    if (mRecoveryFile)
      written = WriteFileAtomically(mRecoveryFile->GetPath(), text.view(), &mRecoveryLock);
    else
      mRecoveryFile = std::move(vanished);  // tried again at the next write
  }
  if (written != noErr) return false;
  SetFileTypeAndCreator(mRecoveryFile->GetPath(), kKVFDocumentType, kDezodavovCreator);
  mRecoveryTime = TickCount();
  editor->m_Status &= UInt8(~CEqEdit::kStatusRecoveryDue);
  return true;
}

void CEqDocument::DeleteAutoRecoveryFile() noexcept {
  if (!mRecoveryFile) return;
  std::error_code error;
  fs::remove(mRecoveryFile->GetPath(), error);
  mRecoveryFile.reset();
  mRecoveryLock.Release();
}

bool CEqDocument::BecomeRecovered() {
  const std::string prefix = IndString(kMessageStrings, docmsg::kRecoveredTitle);
  // A document restored twice (a second crash) keeps one prefix.
  const bool prefixed = !prefix.empty() && mLoadedTitle.compare(0, prefix.size(), prefix) == 0;
  const std::string title = prefixed ? mLoadedTitle : prefix + mLoadedTitle;
  mFile.reset();
  SetSpecified(false);
  mFileType = kKVFDocumentType;
  mIsNewUntitled = false;
  SetTitle(title);
  SetModified(true);
  GetEditor()->m_Status |= CEqEdit::kStatusRecoveryDue;
  if (CEqPref::sAutoRecoveryON && !mRecoveryFile) CreateAutoRecoveryFile();
  return SaveAutoRecoveryFile();
}
