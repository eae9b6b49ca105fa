#include "foundation/HOwningArrays.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

UInt32 GetBE32(const char* p) {
  const auto* b = reinterpret_cast<const UInt8*>(p);
  return UInt32(b[0]) << 24 | UInt32(b[1]) << 16 | UInt32(b[2]) << 8 | b[3];
}

UInt32 GetLE32(const char* p) {
  const auto* b = reinterpret_cast<const UInt8*>(p);
  return UInt32(b[3]) << 24 | UInt32(b[2]) << 16 | UInt32(b[1]) << 8 | b[0];
}

void PutBE32(std::string* out, UInt32 v) {
  for (int shift = 24; shift >= 0; shift -= 8) *out += char(v >> shift);
}

void PutLE32(std::string* out, UInt32 v) {
  for (int shift = 0; shift < 32; shift += 8) *out += char(v >> shift);
}

// Reads a stored list's fields in order, never past its end.
class Cursor {
 public:
  Cursor(const char* data, UInt64 length) : m_data(data), m_left(length) {}
  bool Word(UInt32* v, bool bigEndian) {
    if (m_left < 4) return false;
    *v = bigEndian ? GetBE32(m_data) : GetLE32(m_data);
    Skip(4);
    return true;
  }
  const char* Bytes(UInt64 n) {
    if (n > m_left) return nullptr;
    const char* p = m_data;
    Skip(n);
    return p;
  }
  UInt64 Left() const { return m_left; }

 private:
  void Skip(UInt64 n) {
    m_data += n;
    m_left -= n;
  }
  const char* m_data;
  UInt64 m_left;
};

Handle BlockOf(const char* bytes, UInt32 n) {
  Handle h = new_handle(SInt32(n));
  if (n > 0) std::memcpy(*h, bytes, n);
  return h;
}

Handle HandleOf(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  if (h != nullptr && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// Compresses the data when asked and stores it as resource (type, id).
bool StoreList(const std::string& data, ResType type, ResID id, ConstStr255Param name, bool compress) {
  Handle h = compress ? zip(data.data(), UInt32(data.size())) : HandleOf(data);
  return h != nullptr && AddStoredResource(h, type, id, name);
}

}  // namespace

// ---- HHandleMgr ---------------------------------------------------------------

bool HHandleMgr::Destroy_Content() {
  for (UInt32 i = 0; i < m_count; ++i) {
    Release(*Element(i));
    *Element(i) = nullptr;
  }
  return true;
}

bool HHandleMgr::Delete_Content(UInt32 index, UInt32 n) {
  for (UInt32 i = index; i < index + n; ++i) {
    char** element = nullptr;
    if (!Get(SInt32(i), &element)) break;
    if (element != nullptr) Release(element);
  }
  return true;
}

UInt32 HHandleMgr::ReadList(Handle data, UInt64 length, ResType type, ResID id, bool* whole) {
  HStHandle hold(data);
  HLock(data);
  Cursor in(*data, length);
  UInt32 count = 0;
  if (whole != nullptr) *whole = false;
  // Every entry takes at least its 4-byte length: a count beyond that is damage.
  if (!in.Word(&count, true) || count > in.Left() / 4) return 0;
  if (m_count > 0) Destroy_Content();
  m_count = 0;
  if (!Create(count)) return 0;
  UInt32 taken = 0;
  for (UInt32 i = 0; i < count; ++i) {
    UInt32 n = 0;
    const char* bytes = nullptr;
    if (!in.Word(&n, true) || (bytes = in.Bytes(n)) == nullptr) break;
    Handle block = BlockOf(bytes, n);
    FlipContent(type, id, *block, n, false);
    if (!Append(&block, 1)) {
      dispose_handle(block);
      break;
    }
    ++taken;
  }
  if (whole != nullptr) *whole = taken == count;
  return taken;
}

UInt32 HHandleMgr::ReadStored(ResType type, ResID id, bool compressed, bool* whole) {
  Handle data = nullptr;
  UInt64 length = 0;
  if (compressed) {
    data = LoadStoredResource(type, id);
    if (data != nullptr) length = UInt64(GetHandleSize(data)) - 10;  // unzip's zero bytes
  } else if ((data = Get1Resource(type, id)) != nullptr) {
    DetachResource(data);
    length = UInt64(GetHandleSize(data));
  }
  if (whole != nullptr) *whole = false;
  return data == nullptr ? 0 : ReadList(data, length, type, id, whole);
}

StoredList HHandleMgr::ReadStoredChecked(ResType type, ResID id, bool compressed) {
  if (!HasStoredResource(type, id)) return StoredList::kMissing;
  bool whole = false;
  ReadStored(type, id, compressed, &whole);
  return whole ? StoredList::kWhole : StoredList::kDamaged;
}

UInt32 HHandleMgr::Read(ResType type, ResID id) { return ReadStored(type, id, true, nullptr); }
UInt32 HHandleMgr::Read2(ResType type, ResID id) { return ReadStored(type, id, false, nullptr); }
StoredList HHandleMgr::ReadChecked(ResType type, ResID id) { return ReadStoredChecked(type, id, true); }
StoredList HHandleMgr::Read2Checked(ResType type, ResID id) { return ReadStoredChecked(type, id, false); }

UInt32 HHandleMgr::Read3(ResType type, ResID first, SInt16 n) {
  if (m_count > 0) Destroy();
  if (n <= 0) return 0;
  Create(UInt32(n));
  // A missing resource keeps its place as a null entry: entry i is always
  // resource first + i.
  for (SInt16 i = 0; i < n; ++i) {
    Handle h = GetResource(type, ResID(first + i));
    if (h != nullptr) DetachResource(h);
    Append(&h, 1);
  }
  return UInt32(n);
}

bool HHandleMgr::WriteList(ResType type, ResID id, ConstStr255Param name, bool compress) {
  if (!RemoveStoredResource(type, id) || m_count == 0) return false;
  std::string data;
  PutBE32(&data, m_count);
  for (UInt32 i = 0; i < m_count; ++i) {
    Handle block = *Element(i);
    if (block == nullptr) return false;
    const UInt32 n = UInt32(get_handle_size(block));
    PutBE32(&data, n);
    const size_t at = data.size();
    data.append(*block, n);
    FlipContent(type, id, data.data() + at, n, true);
  }
  return StoreList(data, type, id, name, compress);
}

bool HHandleMgr::Write(ResType type, ResID id, ConstStr255Param name) { return WriteList(type, id, name, true); }
bool HHandleMgr::Write2(ResType type, ResID id, ConstStr255Param name) { return WriteList(type, id, name, false); }

// ---- HCIconMgr ------------------------------------------------------------------

bool HCIconMgr::Destroy_Content() { return HHandleMgr::Destroy_Content(); }
bool HCIconMgr::Delete_Content(UInt32 index, UInt32 n) { return HHandleMgr::Delete_Content(index, n); }

UInt32 HCIconMgr::Read_n(ResType, ResID first, SInt16 n) {
  if (m_count > 0) Destroy();
  if (n <= 0) return 0;
  Create(UInt32(n));
  for (SInt16 i = 0; i < n; ++i) {
    Handle h = reinterpret_cast<Handle>(GetCIcon(ResID(first + i)));
    Append(&h, 1);  // null for a missing icon, which keeps its place
  }
  return UInt32(n);
}

UInt32 HCIconMgr::Read(ResType type, ResID id) {
  HStHandle data(LoadStoredResource(type, id));
  if (data.Get() == nullptr) return 0;
  HLock(data.Get());
  Cursor in(*data.Get(), UInt64(GetHandleSize(data.Get())) - 10);
  UInt32 count = 0;
  // Each icon takes its record and two 4-byte lengths at least.
  if (!in.Word(&count, false) || count > in.Left() / (12 + sizeof(CIcon))) return 0;
  if (m_count > 0) Destroy_Content();
  m_count = 0;
  if (!Create(count)) return 0;
  for (UInt32 i = 0; i < count; ++i) {
    UInt32 r = 0, d = 0, t = 0;
    const char *record = nullptr, *pixels = nullptr, *table = nullptr;
    if (!in.Word(&r, false) || r != sizeof(CIcon) || (record = in.Bytes(r)) == nullptr) break;
    if (!in.Word(&d, false) || (pixels = in.Bytes(d)) == nullptr) break;
    if (!in.Word(&t, false) || (table = in.Bytes(t)) == nullptr) break;
    CIcon icon;
    std::memcpy(&icon, record, sizeof icon);
    icon.iconData = nullptr;
    icon.colorTable = nullptr;
    // Each part is held until the icon owns it, should memory run out midway.
    HStHandle recordBlock(BlockOf(reinterpret_cast<const char*>(&icon), sizeof icon));
    HStHandle pixelData(BlockOf(pixels, d));
    HStHandle colorTable(BlockOf(table, t));
    auto ci = reinterpret_cast<CIconHandle>(recordBlock.Get());
    (**ci).iconData = pixelData.Get();
    (**ci).colorTable = colorTable.Get();
    Handle h = recordBlock.Get();
    if (!Append(&h, 1)) break;
    recordBlock.Set(nullptr);
    pixelData.Set(nullptr);
    colorTable.Set(nullptr);
  }
  return count;
}

bool HCIconMgr::Write(ResType type, ResID id, ConstStr255Param name) {
  if (!RemoveStoredResource(type, id) || m_count == 0) return false;
  std::string data;
  PutLE32(&data, m_count);
  for (UInt32 i = 0; i < m_count; ++i) {
    CIconHandle icon = Icon(i);
    if (icon == nullptr) return false;
    // The record as in memory, less the addresses of its two blocks, which
    // mean nothing once stored.
    CIcon record = **icon;
    record.iconData = nullptr;
    record.colorTable = nullptr;
    PutLE32(&data, UInt32(sizeof record));
    data.append(reinterpret_cast<const char*>(&record), sizeof record);
    for (Handle part : {(**icon).iconData, (**icon).colorTable}) {
      const UInt32 n = part != nullptr ? UInt32(get_handle_size(part)) : 0;
      PutLE32(&data, n);
      if (n > 0) data.append(*part, n);
    }
  }
  return StoreList(data, type, id, name, true);
}

// ---- HStrMgr ----------------------------------------------------------------------

bool HStrMgr::Destroy_Content() {
  for (UInt32 i = 0; i < m_count; ++i) {
    delete *Element(i);
    *Element(i) = nullptr;
  }
  return true;
}

bool HStrMgr::Delete_Content(UInt32 index, UInt32 n) {
  for (UInt32 i = index; i < index + n; ++i) {
    HString* s = nullptr;
    if (!Get(SInt32(i), &s)) break;
    delete s;
  }
  return true;
}

// The sign of the text comparison: a byte difference above 127 would turn
// round in eight bits and put accented letters out of order.
SInt8 HStrMgr::Compare(HString* const* a, HString* const* b) const {
  const SInt16 c = (*a)->compare(**b);
  return SInt8((c > 0) - (c < 0));
}

UInt32 HStrMgr::Read(ResType type, ResID id) {
  HStHandle data(LoadStoredResource(type, id));
  if (data.Get() == nullptr) return 0;
  HLock(data.Get());
  Cursor in(*data.Get(), UInt64(GetHandleSize(data.Get())) - 10);
  UInt32 count = 0;
  // Each entry takes its length and at least its NUL.
  if (!in.Word(&count, false) || count > in.Left() / 5) return 0;
  if (m_count > 0) Destroy_Content();
  m_count = 0;
  if (!Create(count)) return 0;
  UInt32 read = 0;
  for (UInt32 i = 0; i < count; ++i) {
    UInt32 length = 0;
    const char* text = nullptr;
    if (!in.Word(&length, false) || length == 0 || (text = in.Bytes(length)) == nullptr) break;
    auto owned = std::make_unique<HString>();
    owned->ncopy(text, long(length - 1));  // taken literally: a per-cent sign is a byte
    HString* s = owned.release();
    Append(&s, 1);
    ++read;
  }
  return read;
}

bool HStrMgr::Write(ResType type, ResID id, ConstStr255Param name) {
  if (!RemoveStoredResource(type, id) || m_count == 0) return false;
  std::string data;
  PutLE32(&data, m_count);
  for (UInt32 i = 0; i < m_count; ++i) {
    const HString* s = *Element(i);
    const std::string_view text = s != nullptr ? s->view() : std::string_view();
    PutLE32(&data, UInt32(text.size() + 1));
    data.append(text);
    data += '\0';
  }
  return StoreList(data, type, id, name, true);
}
