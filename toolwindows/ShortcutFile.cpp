#include "toolwindows/ShortcutFile.h"

#include <algorithm>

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

template <typename T>
void KeepFirst(HArray<T>& list, UInt32 n) {
  if (list.GetCount() > n) list.Delete(n, list.GetCount() - n);
}

void KeepEntriesInStep(CHotKey& items) {
  const UInt32 n = std::min({items.m_keys.GetCount(), items.m_pictures.GetCount(), items.m_items.GetCount()});
  KeepFirst(items.m_keys, n);
  KeepFirst(items.m_pictures, n);
  KeepFirst(items.m_items, n);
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

}  // namespace

bool ReadShortcutFile(CHotKey& items, const fs::path& folder, ResID id) {
  const fs::path path = folder / kShortcutFileName;
  std::error_code ec;
  if (folder.empty() || !fs::is_regular_file(path, ec)) return false;
  const ResFileRefNum saved = CurResFile();
  const ResFileRefNum file = OpenResFile(path, fsRdPerm);
  if (file == -1) {
    UseResFile(saved);
    return false;
  }
  items.RemoveAll();
  {
    CurrentResourceFile current(file);
    items.m_keys.Read(kShortcutsType, id);
    items.m_pictures.Read2(kPicturesType, id);
    items.m_items.Read(kItemDataType, id);
  }
  CloseResFile(file);
  UseResFile(saved);
  KeepEntriesInStep(items);
  return true;
}

bool WriteShortcutFile(CHotKey& items, const fs::path& folder, ResID id) {
  const fs::path path = folder / kShortcutFileName;
  std::error_code ec;
  const bool exists = !folder.empty() && fs::exists(path, ec);
  if (!exists && items.GetCount() == 0) return true;
  if (folder.empty() || (!exists && !MakeShortcutFile(path))) return false;
  const ResFileRefNum saved = CurResFile();
  const ResFileRefNum file = OpenResFile(path, fsRdWrPerm);
  if (file == -1) {
    UseResFile(saved);
    return false;
  }
  bool stored;
  {
    CurrentResourceFile current(file);
    stored = StoreItems(items, id);
  }
  // Resources reach the disk only when the file is updated or closed.
  UpdateResFile(file);
  stored = stored && ResError() == noErr;
  CloseResFile(file);
  stored = stored && ResError() == noErr;
  UseResFile(saved);
  return stored;
}
