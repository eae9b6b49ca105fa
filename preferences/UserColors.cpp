// The user's own colours: "Color/UserDefaultColor3" in the per-user data
// folder, one 92-byte big-endian record per colour in table order.
#include <cstring>
#include <string>

#include "foundation/ByteOrder.h"
#include "foundation/UserFileKinds.h"
#include "foundation/alerts.h"
#include "model/EqTables.h"
#include "platform/folders/Folders.h"
#include "preferences/CEqPref.h"
#include "preferences/UserDataFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kColorRecordSize = sizeof(COLOR_UNIT);
// Far more colours than anyone keeps; a bigger file is not ours.
constexpr size_t kMaxColorFileSize = 4 << 20;
// The file, and the one of an older version read while it is missing.
constexpr char kColorFile[] = "UserDefaultColor3";
constexpr char kOlderColorFile[] = "UserDefaultColor2";

// The user data folder and its colour folder, made when missing.
bool ColorFolder(bool makeDocuments, fs::path* out) {
  g_kvUserDataPath = LocateUserDataFolder(makeDocuments);
  if (g_kvUserDataPath.empty()) return false;
  const fs::path folder = g_kvUserDataPath / "Color";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return false;
  *out = folder;
  return true;
}

// Whether the colours file, read with that result, is one the user may want
// back: a file (a link to one too) too large, cut inside a record or not
// readable at all. It stays for its user, never read as fewer colours and
// written over.
bool IsDamaged(const fs::path& file, OSErr err, const std::string& bytes) {
  if (err == noErr) return bytes.size() % kColorRecordSize != 0;
  std::error_code ec;
  return err != fnfErr && fs::is_regular_file(file, ec);
}

// A damaged file's note: what of it is used.
SInt16 DamagedNote(const std::string& bytes) {
  return bytes.size() >= kColorRecordSize ? kPrefMsgColorsCut : kPrefMsgColorsKeptAside;
}

}  // namespace

Boolean CEqPref::readUserDefaultColor() {
  CColorTable& table = CEqnTables::m_UserDefinedColorTable;
  fs::path folder;
  if (!ColorFolder(false, &folder)) {
    // A fresh home may have no documents folder yet: that is a user without
    // colours of their own, not one without any colours.
    table.setFactoryDefineColor();
    return false;
  }
  std::string bytes;
  fs::path file = folder / kColorFile;
  if (TellWhenNotAFile(file, kPrefMsgColorsNotAFile)) {
    table.setFactoryDefineColor();
    return true;
  }
  OSErr err = ReadWholeFile(file, kMaxColorFileSize, &bytes);
  if (err == fnfErr) err = ReadWholeFile(file = folder / kOlderColorFile, kMaxColorFileSize, &bytes);
  if (IsDamaged(file, err, bytes) && KeepFileAside(file) == noErr)
    NoteAlertToUser(kMessageStrings, err == noErr ? DamagedNote(bytes) : SInt16(kPrefMsgColorsKeptAside), QuotedPath(file));
  if (err != noErr || bytes.size() < kColorRecordSize) {
    table.setFactoryDefineColor();
    return true;
  }
  // Whole records only; a tail shorter than a record is ignored.
  for (size_t at = 0; at + kColorRecordSize <= bytes.size(); at += kColorRecordSize) {
    COLOR_UNIT c;
    std::memcpy(&c, bytes.data() + at, kColorRecordSize);
    SwapByte::Swap_BtoN(c);
    if (c.name[0] > 63) c.name[0] = 63;
    if (table.appendWithFixedUID(c) == kColorDuplicateID) table.append(c);
  }
  return true;
}

Boolean CEqPref::writeUserDefaultColor() {
  fs::path folder;
  if (!ColorFolder(true, &folder)) return false;
  const CColorTable& table = CEqnTables::m_UserDefinedColorTable;
  std::string bytes;
  for (SInt32 i = 0; i < table.getUsedCount(); ++i) {
    COLOR_UNIT c;
    if (table.getByIndex(UInt32(i), &c) != 0) continue;
    SwapByte::Swap_NtoB(c);
    bytes.append(reinterpret_cast<const char*>(&c), kColorRecordSize);
  }
  // The old file stays until the new one is whole; a damaged one is kept.
  // What is no file was told of at start, and stays as it is.
  const fs::path path = folder / kColorFile;
  if (ToldNotAFile(path)) return true;
  std::string old;
  const OSErr found = ReadWholeFile(path, kMaxColorFileSize, &old);
  if (IsDamaged(path, found, old) && KeepFileAside(path) != noErr) return false;
  if (WriteFileAtomically(path, bytes) != noErr) return false;
  SetFileTypeAndCreator(path, FourCC("TEXT"), kAppCreator);
  return true;
}
