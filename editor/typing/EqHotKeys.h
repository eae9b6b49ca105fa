// The shortcut lists that every editor shares: the user toolbar's items and
// the macros, each a set of parallel lists of equal length (one entry per
// item). The preferences read and write them; the tool windows edit them;
// the editor reads them when a key or a toolbar item asks for an entry.
#pragma once

#include "foundation/HArray.h"
#include "foundation/HOwningArrays.h"
#include "platform/base/MacTypes.h"

// A shortcut: the modifier bits of its key event (masked with kModifierMask),
// the virtual key code and the character the key maps to. Six bytes, as the
// shortcut file stores it.
#pragma pack(push, 2)
struct HOTKEY {
  static constexpr UInt32 kModifierMask = 0x1B00;  // Command, Shift, Option, Control
  UInt32 modifiers = 0;
  UInt8 key = 0;
  UInt8 character = 0;

  // Two shortcuts are the same key when modifiers and key code agree.
  bool SameKey(const HOTKEY& other) const { return modifiers == other.modifiers && key == other.key; }
};
#pragma pack(pop)
static_assert(sizeof(HOTKEY) == 6);

struct EventRecord;
// The shortcut of a key-down event: its modifiers masked, its key code and
// its character; false, key untouched, for a key without Command, Shift,
// Option or Control.
bool get_hotkey(const EventRecord* event, HOTKEY* key);

class HHotKeyArray : public HArray<HOTKEY> {
 public:
  // The first entry with the same modifiers and key code as key.
  bool Search(const HOTKEY& key, UInt32& index) const;
};

// The user toolbar's items: for each, its shortcut, its button picture and
// its palette entry.
class CHotKey {
 public:
  // A palette entry: row and item, as the item records hold them.
  struct Item {
    SInt32 row = 0;
    SInt32 item = 0;
  };

  UInt32 GetCount() const { return m_keys.GetCount(); }
  // Appends an item; the list owns picture from then on. False, nothing
  // appended, when memory is short.
  bool Append(const HOTKEY& key, Handle picture, Item item);
  // Whether an item has the same modifiers and key code; its index.
  bool Search(const HOTKEY* key, UInt32& index) const;
  // The palette entry of item index; false past the end or for a record
  // too short to hold one.
  bool GetItem(UInt32 index, Item& out) const;
  // Removes every item.
  void RemoveAll();

  HHotKeyArray m_keys;
  HHandleMgr m_pictures;
  HHandleMgr m_items;  // blocks of two 32-bit numbers: row, then item
};

// The macros: for each, its shortcut, its picture, its KVF text (a
// NUL-terminated block) and its name.
class MacroHotKey {
 public:
  struct Name {
    Str255 text{};  // length-prefixed
  };

  UInt32 GetCount() const { return m_keys.GetCount(); }
  // Appends a macro; the list owns text and picture from then on. False,
  // nothing appended (and nothing owned), when memory is short.
  bool Append(const HOTKEY* key, Handle text, Handle picture, ConstStr255Param name);
  bool Search(const HOTKEY* key, UInt32& index) const;
  // The KVF text of macro index; empty past the end.
  const char* GetText(UInt32 index) const;
  void RemoveAll();

  HHotKeyArray m_keys;
  HHandleMgr m_pictures;
  HHandleMgr m_texts;
  HArray<Name> m_names;
};
