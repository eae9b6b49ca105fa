// The document's recovery file: a copy of its equation that survives a
// crash or a termination signal. A normal close deletes it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "app/CEqDocument.h"
#include "editor/CEqEdit.h"
#include "foundation/alerts.h"
#include "model/kvf/KvfWriter.h"
#include "platform/events/Events.h"
#include "platform/folders/Folders.h"
#include "preferences/CEqPref.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNameTries = 64;

std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); }

}  // namespace

// Builds month, day, hour, minute and a counter from the low 11 bits of the ticks: 5 March, 14:07,
// ticks 1234 gives "0305-1407-123.kvf".
std::string CEqDocument::MakeAutoRecoveryFileName(UInt32 ticks) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string counter = std::to_string(ticks & 0x7FF);
  // Counters 1000 to 2047 lose their last digit, so neighbouring ticks can give the same name; the
  // caller's retries count on that.
  if (counter.size() == 4) counter.resize(3);
  return TwoDigits(local.tm_mon + 1) + TwoDigits(local.tm_mday) + "-" + TwoDigits(local.tm_hour) +
         TwoDigits(local.tm_min) + "-" + counter + ".kvf";
}

// Without a usable folder this returns silently and mRecoveryFile stays as it was; only a failed
// file creation is reported.
void CEqDocument::CreateAutoRecoveryFile() {
  if (g_kvUserDataPath.empty()) return;
  const fs::path folder = g_kvUserDataPath / "AutoRecovery";
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) return;
  const UInt32 ticks = TickCount();
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const fs::path path = folder / MakeAutoRecoveryFileName(ticks + UInt32(attempt));
    // O_EXCL makes creation fail on an existing name, so another document's recovery file is never
    // opened or overwritten here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a taken name is worth another try; other errors go straight to the alert.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    ::close(fd);
    mRecoveryFile = std::make_unique<KVFile>(FSSpec{path});
    mRecoveryFile->SetFileInfo(kDezodavovCreator, kKVFDocumentType, false);
    mRecoveryTime = TickCount();
    return;
  }
  say_alert("Can not create the Auto Recovery file.");
}

// False means either that nothing was due or that the write failed.
bool CEqDocument::SaveAutoRecoveryFile() {
  CEqEdit* editor = GetEditor();
  if (!mRecoveryFile || !editor || !(editor->m_Status & CEqEdit::kStatusRecoveryDue)) return false;
  HString text;
  eq_save_all(*editor, text);
  // Written whole or not at all: a vanished file is made again.
  if (WriteFileAtomically(mRecoveryFile->GetPath(), text.view()) != noErr) return false;
  SetFileTypeAndCreator(mRecoveryFile->GetPath(), kKVFDocumentType, kDezodavovCreator);
  mRecoveryTime = TickCount();
  // Cleared only after a successful write, so a failed one stays due and can be tried again.
  editor->m_Status &= UInt8(~CEqEdit::kStatusRecoveryDue);
  return true;
}

void CEqDocument::DeleteAutoRecoveryFile() noexcept {
  if (!mRecoveryFile) return;
  std::error_code error;
  fs::remove(mRecoveryFile->GetPath(), error);
  // With the pointer gone, later saves and repeated deletes do nothing.
  mRecoveryFile.reset();
}
