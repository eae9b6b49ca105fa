#include "toolwindows/ShortcutFile.h"

#include <algorithm>
#include <memory>

#include "foundation/ByteOrder.h"
#include "platform/folders/Folders.h"

namespace fs = std::filesystem;

namespace {

constexpr ResType kShortcutsType = FourCC("hkys");
constexpr ResType kPicturesType = FourCC("hkpt");
constexpr ResType kItemDataType = FourCC("kdta");
constexpr OSType kFileType = FourCC("pref");
const unsigned char kNoName[] = {0};

// Makes `file` current while it lives, then the file that was.
class CurrentResourceFile {
 public:
  explicit CurrentResourceFile(ResFileRefNum file) : m_saved(CurResFile()) { UseResFile(file); }
  ~CurrentResourceFile() { UseResFile(m_saved); }
  CurrentResourceFile(const CurrentResourceFile&) = delete;
  CurrentResourceFile& operator=(const CurrentResourceFile&) = delete;

 private:
  ResFileRefNum m_saved;
};

// The file open (and current) while it lives; closed, and the file that was
// current made so again, at the end. -1 when it did not open (ResError says why).
class OpenShortcutFile {
 public:
  OpenShortcutFile(const fs::path& path, SInt8 permission)
      : m_saved(CurResFile()), m_file(OpenResFile(path, permission)), m_error(ResError()) {
    UseResFile(m_saved);
  }
  ~OpenShortcutFile() { Close(); }
  OpenShortcutFile(const OpenShortcutFile&) = delete;
  OpenShortcutFile& operator=(const OpenShortcutFile&) = delete;

  bool IsOpen() const { return m_file != -1; }
  ResFileRefNum Ref() const { return m_file; }
  OSErr OpenError() const { return m_error; }
  // Closes the file (writing it when it was opened for writing); the error.
  OSErr Close() {
    if (m_file == -1) return noErr;
    CloseResFile(m_file);
    const OSErr err = ResError();
    m_file = -1;
    UseResFile(m_saved);
    return err;
  }

 private:
  ResFileRefNum m_saved;
  ResFileRefNum m_file;
  OSErr m_error;
};

template <typename T>
void KeepFirst(HArray<T>& list, UInt32 n) {
  if (list.GetCount() > n) list.Delete(n, list.GetCount() - n);
}

// Reads the three lists of the open file into items (emptied first); true
// when each was missing or read whole and they have as many entries.
bool ReadLists(CHotKey& items, ResFileRefNum file, ResID id) {
  items.RemoveAll();
  CurrentResourceFile current(file);
  const StoredList found[] = {items.m_keys.ReadChecked(kShortcutsType, id),
                              items.m_pictures.Read2Checked(kPicturesType, id),
                              items.m_items.ReadChecked(kItemDataType, id)};
  const bool whole =
      std::none_of(std::begin(found), std::end(found), [](StoredList s) { return s == StoredList::kDamaged; });
  return whole && items.InStep();
}

// Keeps every entry that has its picture and palette entry; an entry whose
// shortcut did not read gets none, so that the three lists agree.
void KeepReadableEntries(CHotKey& items) {
  const UInt32 n = std::min(items.m_pictures.GetCount(), items.m_items.GetCount());
  KeepFirst(items.m_pictures, n);
  KeepFirst(items.m_items, n);
  KeepFirst(items.m_keys, n);
  const HOTKEY none{};
  while (items.m_keys.GetCount() < n) items.m_keys.Append(&none, 1);
}

// Writes one list as its resource, or removes the resource of an empty list.
template <typename List, typename Write>
bool StoreList(List& list, ResType type, ResID id, Write write) {
  if (list.GetCount() == 0) return RemoveStoredResource(type, id);
  return (list.*write)(type, id, kNoName);
}

bool StoreItems(CHotKey& items, ResID id) {
  // Every list is stored even when one fails, so that as much as can be is kept.
  const bool keys = StoreList(items.m_keys, kShortcutsType, id, &HArray<HOTKEY>::Write);
  const bool pictures = StoreList(items.m_pictures, kPicturesType, id, &HHandleMgr::Write2);
  const bool data = StoreList(items.m_items, kItemDataType, id, &HHandleMgr::Write);
  return keys && pictures && data;
}

bool MakeShortcutFile(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  CreateResFile(path);
  if (ResError() != noErr) return false;
  SetFileTypeAndCreator(path, kFileType, kCreatorCode);
  return true;
}

// Whether the file at path, open for writing, reads whole.
bool ReadsWhole(const OpenShortcutFile& file, ResID id) {
  CHotKey scratch;
  return ReadLists(scratch, file.Ref(), id);
}

}  // namespace

bool ReadShortcutFile(CHotKey& items, const fs::path& folder, ResID id, fs::path* keptAside) {
  const fs::path path = folder / kShortcutFileName;
  std::error_code ec;
  if (folder.empty() || !fs::is_regular_file(path, ec)) return false;
  bool whole = false;
  {
    OpenShortcutFile file(path, fsRdPerm);
    if (!file.IsOpen()) {
      if (file.OpenError() == mapReadErr) KeepFileAside(path, keptAside);
      return false;
    }
    whole = ReadLists(items, file.Ref(), id);
  }
  KeepReadableEntries(items);
  if (!whole) KeepFileAside(path, keptAside);
  return true;
}

bool WriteShortcutFile(CHotKey& items, const fs::path& folder, ResID id) {
  const fs::path path = folder / kShortcutFileName;
  std::error_code ec;
  const bool exists = !folder.empty() && fs::exists(path, ec);
  if (!exists && items.GetCount() == 0) return true;
  if (folder.empty() || (!exists && !MakeShortcutFile(path))) return false;
  auto file = std::make_unique<OpenShortcutFile>(path, fsRdWrPerm);
  // A damaged file stays for its user: the items go into a new one.
  const bool damaged = file->IsOpen() ? !ReadsWhole(*file, id) : file->OpenError() == mapReadErr;
  if (damaged) {
    file.reset();
    if (KeepFileAside(path) != noErr || !MakeShortcutFile(path)) return false;
    file = std::make_unique<OpenShortcutFile>(path, fsRdWrPerm);
  }
  if (!file->IsOpen()) return false;
  bool stored;
  {
    CurrentResourceFile current(file->Ref());
    stored = StoreItems(items, id);
  }
  // Resources reach the disk only when the file is updated or closed.
  UpdateResFile(file->Ref());
  stored = stored && ResError() == noErr;
  return file->Close() == noErr && stored;
}
