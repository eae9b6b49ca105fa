#include "editor/typing/EqHotKeys.h"

#include <cstring>

#include "foundation/memory.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"

namespace {

// Takes the last element of a list of blocks off without releasing it:
// the block goes back to whoever passed it in.
void DropLastUnowned(HHandleMgr& list) {
  Handle none = nullptr;
  list.Set(list.GetCount() - 1, &none, 1);
  list.Delete(list.GetCount() - 1, 1);
}

}  // namespace

bool get_hotkey(const EventRecord* event, HOTKEY* key) {
  if (event == nullptr || key == nullptr) return false;
  const UInt32 modifiers = event->modifiers & HOTKEY::kModifierMask;
  if (modifiers == 0) return false;
  key->modifiers = modifiers;
  key->key = UInt8((event->message & keyCodeMask) >> 8);
  key->character = UInt8(event->message & charCodeMask);
  return true;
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

bool CHotKey::Append(const HOTKEY& key, Handle picture, Item item) {
  Handle record = nullptr;
  try {
    record = new_handle(SInt32(sizeof(Item)));
    std::memcpy(*record, &item, sizeof(Item));
  } catch (const MemoryFullError&) {
    return false;
  }
  // All three lists or none: a list that took its entry gives it back.
  int appended = 0;
  try {
    m_keys.Append(&key, 1);
    ++appended;
    m_pictures.Append(&picture, 1);
    ++appended;
    m_items.Append(&record, 1);
    return true;
  } catch (const MemoryFullError&) {
    if (appended > 1) DropLastUnowned(m_pictures);
    if (appended > 0) m_keys.Delete(m_keys.GetCount() - 1, 1);
    dispose_handle(record);
    return false;
  }
}

bool CHotKey::Search(const HOTKEY* key, UInt32& index) const { return key != nullptr && m_keys.Search(*key, index); }

bool CHotKey::GetItem(UInt32 index, Item& out) const {
  Handle record = nullptr;
  if (!m_items.Get(SInt32(index), &record) || record == nullptr) return false;
  if (get_handle_size(record) < SInt32(sizeof(Item))) return false;
  std::memcpy(&out, *record, sizeof(Item));
  return true;
}

void CHotKey::RemoveAll() {
  m_keys.Destroy();
  m_pictures.Destroy();
  m_items.Destroy();
}

// ---- The macros ----

bool MacroHotKey::Append(const HOTKEY* key, Handle text, Handle picture, ConstStr255Param name) {
  if (key == nullptr) return false;
  Name entry;
  if (name != nullptr) std::memcpy(entry.text, name, size_t(name[0]) + 1);
  int appended = 0;
  try {
    m_keys.Append(key, 1);
    ++appended;
    m_pictures.Append(&picture, 1);
    ++appended;
    m_texts.Append(&text, 1);
    ++appended;
    m_names.Append(&entry, 1);
    return true;
  } catch (const MemoryFullError&) {
    if (appended > 2) DropLastUnowned(m_texts);
    if (appended > 1) DropLastUnowned(m_pictures);
    if (appended > 0) m_keys.Delete(m_keys.GetCount() - 1, 1);
    return false;
  }
}

bool MacroHotKey::Search(const HOTKEY* key, UInt32& index) const {
  return key != nullptr && m_keys.Search(*key, index);
}

const char* MacroHotKey::GetText(UInt32 index) const {
  Handle text = nullptr;
  if (!m_texts.Get(SInt32(index), &text) || text == nullptr || *text == nullptr) return "";
  // A text read from a file must end inside its block.
  const SInt32 size = get_handle_size(text);
  if (size <= 0 || std::memchr(*text, 0, size_t(size)) == nullptr) return "";
  return *text;
}

void MacroHotKey::RemoveAll() {
  m_keys.Destroy();
  m_pictures.Destroy();
  m_texts.Destroy();
  m_names.Destroy();
}
