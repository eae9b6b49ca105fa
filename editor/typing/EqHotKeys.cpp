/*
 * Turns key-down events into hot keys and keeps two tables of them, one for toolbar items and one
 * for macros. A key code is looked up in a map loaded from a resource, and the resulting HOTKEY is
 * what the tables are searched for. Each table is a set of parallel lists where one index stands
 * for one entry. InsertInStep adds to all lists or to none, and inserting, deleting and swapping
 * refuse to run when the list lengths differ.
 */
#include "editor/typing/EqHotKeys.h"

#include <cstring>
#include <functional>
#include <vector>

#include "foundation/memory.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"

namespace {

constexpr ResID kKeyCodeMapID = 20000;

// Takes element index out of a list without releasing what it points to: a
// block goes back to whoever passed it in.
template <typename T>
void TakeBack(HArray<T>& list, UInt32 index) {
  list.Delete(index, 1);
}

void TakeBack(HHandleMgr& list, UInt32 index) {
  // With the slot set to null first, Delete finds no block there to release.
  Handle none = nullptr;
  list.Set(index, &none, 1);
  list.Delete(index, 1);
}

// Inserts one entry, at the same index, into parallel lists: when a list
// refuses or memory runs out, the lists that took their element give it back
// as the insertion unwinds, so that all of them take the entry or none does.
class InsertInStep {
 public:
  // Room for the macro table's four lists, so the vector need not grow halfway through an
  // insertion.
  explicit InsertInStep(UInt32 index) : m_index(index) { m_takeBack.reserve(4); }
  ~InsertInStep() {
    if (m_committed) return;
    for (auto undo = m_takeBack.rbegin(); undo != m_takeBack.rend(); ++undo) (*undo)();
  }
  InsertInStep(const InsertInStep&) = delete;
  InsertInStep& operator=(const InsertInStep&) = delete;

  template <typename List, typename T>
  InsertInStep& Add(List& list, const T& element) {
    // After one refusal the later lists are not tried. The undo step keeps a reference to the
    // list, so the lists must outlive this object.
    if (!m_refused && list.Insert(m_index, &element, 1))
      m_takeBack.push_back([&list, index = m_index] { TakeBack(list, index); });
    else
      m_refused = true;
    return *this;
  }
  // True, and the entry kept, when every list took it.
  bool Commit() {
    m_committed = !m_refused;
    return m_committed;
  }

 private:
  UInt32 m_index;
  bool m_refused = false;
  bool m_committed = false;
  std::vector<std::function<void()>> m_takeBack;
};

// An independent copy of a block (null for none).
Handle CopyOfBlock(Handle block) {
  if (block == nullptr) return nullptr;
  const SInt32 size = get_handle_size(block);
  Handle copy = new_handle(size);
  if (size > 0) std::memcpy(*copy, *block, size_t(size));
  return copy;
}

bool HasModifier(UInt32 modifiers) { return (modifiers & HOTKEY::kModifierMask) != 0; }

// The next key-down queued; false for a mouse-down or when none comes in time.
bool NextKeyDown(EventRecord* event) {
  constexpr EventMask kTaken = keyDownMask | keyUpMask | autoKeyMask | mDownMask | mUpMask | osMask;
  // Key-ups, repeats and the other events taken are dropped, and the wait starts afresh after
  // each, so the total can exceed kHotKeyWaitTicks.
  while (WaitNextEvent(kTaken, event, kHotKeyWaitTicks, nullptr)) {
    if (event->what == keyDown) return true;
    if (event->what == mouseDown) return false;
  }
  return false;
}

}  // namespace

// ---- Keys ----

CKeyCodeMap::CKeyCodeMap(ResID id) {
  Handle resource = GetResource(kResourceType, id);
  // Without the resource the map stays empty, and CharacterOf then fails for every key.
  if (resource == nullptr) return;
  const SInt32 size = get_handle_size(resource);
  UInt32 count = 0;
  // The block is a 4-byte count followed by the entries, so a count of 3 needs exactly 4 + 3 *
  // sizeof(KEYCODEMAP) bytes. The check uses 64 bits so that a huge count cannot wrap round to a
  // matching size.
  if (size >= 4) std::memcpy(&count, *resource, 4);
  // Whole entries only, as many as the count says: anything else is not a map.
  if (size >= 4 && UInt64(size) == 4 + UInt64(sizeof(KEYCODEMAP)) * count && count > 0)
    m_entries.Append(reinterpret_cast<const KEYCODEMAP*>(*resource + 4), count);
  ReleaseResource(resource);
}

bool CKeyCodeMap::CharacterOf(UInt8 key, UInt8* character) const {
  for (UInt32 i = 0; i < m_entries.GetCount(); ++i) {
    const KEYCODEMAP* entry = m_entries.Element(i);
    if (entry->key == key) {
      *character = entry->character;
      return true;
    }
  }
  return false;
}

bool get_hotkey(const EventRecord* event, HOTKEY* key) {
  if (key == nullptr) return false;
  EventRecord waited;
  if (event == nullptr) {
    if (!NextKeyDown(&waited)) return false;
    event = &waited;
  }
  if (!HasModifier(event->modifiers)) return false;
  key->modifiers = event->modifiers & HOTKEY::kModifierMask;
  // The key code is the second-lowest byte of the message: 0x0863 gives key code 0x08.
  key->key = UInt8((event->message & keyCodeMask) >> 8);
  // For a key the map does not list this returns false, though modifiers and key have already been
  // filled in.
  return CHotKey::KeyMap().CharacterOf(key->key, &key->character);
}

bool HHotKeyArray::Search(const HOTKEY& key, UInt32& index) const {
  for (UInt32 i = 0; i < GetCount(); ++i) {
    HOTKEY entry;
    if (Get(SInt32(i), &entry) && entry.SameKey(key)) {
      index = i;
      return true;
    }
  }
  return false;
}

// ---- The user toolbar's items ----

const CKeyCodeMap& CHotKey::KeyMap() {
  // Loaded on the first call and shared from then on.
  static const CKeyCodeMap map(kKeyCodeMapID);
  return map;
}

bool CHotKey::InStep() const {
  return m_pictures.GetCount() == GetCount() && m_items.GetCount() == GetCount();
}

bool CHotKey::Append(const HOTKEY& key, Handle picture, Item item) { return Insert(GetCount(), key, picture, item); }

bool CHotKey::Insert(UInt32 index, const HOTKEY& key, Handle picture, Item item) {
  // An index equal to the count is allowed and appends.
  if (!InStep() || index > GetCount()) return false;
  Handle record = nullptr;
  try {
    record = new_handle(SInt32(sizeof(Item)));
    std::memcpy(*record, &item, sizeof(Item));
    // Declared inside the try block so that a failed insertion takes the record out of m_items
    // before dispose_handle frees it below. The picture stays with the caller on failure.
    InsertInStep insert(index);
    if (insert.Add(m_keys, key).Add(m_pictures, picture).Add(m_items, record).Commit()) return true;
  } catch (const MemoryFullError&) {
  }
  dispose_handle(record);
  return false;
}

bool CHotKey::Delete(UInt32 index) {
  if (!InStep() || index >= GetCount()) return false;
  return m_keys.Delete(index, 1) && m_pictures.Delete(index, 1) && m_items.Delete(index, 1);
}

bool CHotKey::Search(const HOTKEY* key, UInt32& index) const { return key != nullptr && m_keys.Search(*key, index); }

bool CHotKey::searchWithTopAndSubIndex(SInt32 row, SInt32 item) const {
  for (UInt32 i = 0; i < m_items.GetCount(); ++i) {
    Item entry;
    // A record that cannot be read ends the search with false, even if later entries would match.
    if (!GetItem(i, entry)) return false;
    if (entry.row == row && entry.item == item) return true;
  }
  return false;
}

bool CHotKey::GetItem(UInt32 index, Item& out) const {
  Handle record = nullptr;
  if (!m_items.Get(SInt32(index), &record) || record == nullptr) return false;
  // A record shorter than an Item is refused, since the copy would read past its end.
  if (get_handle_size(record) < SInt32(sizeof(Item))) return false;
  std::memcpy(&out, *record, sizeof(Item));
  return true;
}

bool CHotKey::Copy(const CHotKey& other) {
  // Copying onto itself would otherwise empty the table before reading from it.
  if (&other == this) return true;
  RemoveAll();
  // A source whose lists are out of step gives an empty table, and the result is still true.
  const UInt32 n = other.InStep() ? other.GetCount() : 0;
  for (UInt32 i = 0; i < n; ++i) {
    Item item;
    // An unreadable item ends the copy; the entries before it are kept.
    if (!other.GetItem(i, item)) break;
    Handle picture = CopyOfBlock(*other.m_pictures.Element(i));
    if (!Append(*other.m_keys.Element(i), picture, item)) {
      // The refused entry did not take the picture copy, so it is freed here before the exception
      // leaves. Entries already copied remain in the table.
      dispose_handle(picture);
      throw MemoryFullError();
    }
  }
  return true;
}

void CHotKey::RemoveAll() {
  m_keys.Destroy();
  m_pictures.Destroy();
  m_items.Destroy();
}

// ---- The macros ----

bool MacroHotKey::InStep() const {
  return m_pictures.GetCount() == GetCount() && m_texts.GetCount() == GetCount() && m_names.GetCount() == GetCount();
}

bool MacroHotKey::Append(const HOTKEY* key, Handle text, Handle picture, ConstStr255Param name) {
  if (key == nullptr || !InStep()) return false;
  Name entry;
  // The first byte is the length, so "Sum" copies 4 bytes: the 3 and its letters.
  if (name != nullptr) std::memcpy(entry.text, name, size_t(name[0]) + 1);
  try {
    InsertInStep insert(GetCount());
    // If this fails, text and picture are out of the lists again and still belong to the caller.
    return insert.Add(m_keys, *key).Add(m_pictures, picture).Add(m_texts, text).Add(m_names, entry).Commit();
  } catch (const MemoryFullError&) {
    return false;
  }
}

bool MacroHotKey::Delete(UInt32 index) {
  if (!InStep() || index >= GetCount()) return false;
  return m_keys.Delete(index, 1) && m_pictures.Delete(index, 1) && m_texts.Delete(index, 1) &&
         m_names.Delete(index, 1);
}

bool MacroHotKey::Swap(UInt32 i, UInt32 j) {
  if (!InStep() || i >= GetCount() || j >= GetCount()) return false;
  return m_keys.Swap(i, j) && m_pictures.Swap(i, j) && m_texts.Swap(i, j) && m_names.Swap(i, j);
}

bool MacroHotKey::Search(const HOTKEY* key, UInt32& index) const {
  return key != nullptr && m_keys.Search(*key, index);
}

SInt32 MacroHotKey::GetSameNameIndex(ConstStr255Param name) const {
  if (name == nullptr) return -1;
  // The length byte is compared along with the letters, so "Sum" does not match "Sums", and upper
  // and lower case differ. The first match wins.
  for (UInt32 i = 0; i < m_names.GetCount(); ++i)
    if (std::memcmp(m_names.Element(i)->text, name, size_t(name[0]) + 1) == 0) return SInt32(i);
  return -1;
}

const char* MacroHotKey::GetText(UInt32 index) const {
  Handle text = nullptr;
  if (!m_texts.Get(SInt32(index), &text) || text == nullptr || *text == nullptr) return "";
  // A text read from a file must end inside its block.
  const SInt32 size = get_handle_size(text);
  if (size <= 0 || std::memchr(*text, 0, size_t(size)) == nullptr) return "";
  // This points into the stored block itself, so it is good only as long as that block is neither
  // moved nor freed.
  return *text;
}

void MacroHotKey::RemoveAll() {
  m_keys.Destroy();
  m_pictures.Destroy();
  m_texts.Destroy();
  m_names.Destroy();
}
