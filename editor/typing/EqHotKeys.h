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

// One entry of the key-code map: a virtual key code and the character shown
// for it in a shortcut; the rest is carried, never read.
struct KEYCODEMAP {
  UInt8 key = 0;
  UInt8 character = 0;
  UInt8 reserved[4] = {};
  UInt16 value = 0;
};
static_assert(sizeof(KEYCODEMAP) == 8);

// The characters shown for keys, from application resource 'htky' (a
// big-endian count, then 8-byte entries). A resource missing or of another
// size than its count says leaves the map empty.
class CKeyCodeMap {
 public:
  static constexpr ResType kResourceType = FourCC("htky");
  explicit CKeyCodeMap(ResID id);
  UInt32 GetCount() const { return m_entries.GetCount(); }
  // The character of the first entry for the key; false when none has it.
  bool CharacterOf(UInt8 key, UInt8* character) const;

 private:
  HArray<KEYCODEMAP> m_entries;
};

struct EventRecord;
// The shortcut of a key-down event. False, key untouched, for a key without
// Command, Shift, Option or Control (Caps Lock alone does not count).
// Otherwise the modifiers (masked) and the key code are written, and the
// character of the key-code map: true, or false with the character left as
// it was when the map lacks the key. A null event takes the next key-down
// from the queue, dropping other events; a mouse-down, or nothing for
// kHotKeyWaitTicks, gives false.
bool get_hotkey(const EventRecord* event, HOTKEY* key);
inline constexpr UInt32 kHotKeyWaitTicks = 600;

class HHotKeyArray : public HArray<HOTKEY> {
 public:
  // The first entry with the same modifiers and key code as key.
  bool Search(const HOTKEY& key, UInt32& index) const;
};

// The user toolbar's items: for each, its shortcut, its button picture and
// its palette entry. Every change applies to the three lists or to none.
class CHotKey {
 public:
  // A palette entry: row and item, as the item records hold them.
  struct Item {
    SInt32 row = 0;
    SInt32 item = 0;
  };

  // The characters shown for keys ('htky' 20000), read on first use.
  static const CKeyCodeMap& KeyMap();
  // Widths in pixels of the modifier icons ('SICN' 20001), by icon: Command,
  // Option, Control, Shift.
  static constexpr SInt8 m_ModifierIconWidth[4] = {9, 14, 13, 9};

  UInt32 GetCount() const { return m_keys.GetCount(); }
  // Whether the three lists have as many entries; an index is safe only then.
  bool InStep() const;
  // Adds an item at the end or before index; the list owns picture from then
  // on. False, nothing added and picture still the caller's, for an index
  // past the end, lists out of step or memory short.
  bool Append(const HOTKEY& key, Handle picture, Item item);
  bool Insert(UInt32 index, const HOTKEY& key, Handle picture, Item item);
  // Removes item index, releasing its picture and record.
  bool Delete(UInt32 index);
  // Whether an item has the same modifiers and key code; its index.
  bool Search(const HOTKEY* key, UInt32& index) const;
  // Whether an item holds this palette row and item; the walk stops at the
  // first item without a record.
  bool searchWithTopAndSubIndex(SInt32 row, SInt32 item) const;
  // The palette entry of item index; false past the end or for a record
  // too short to hold one.
  bool GetItem(UInt32 index, Item& out) const;
  // Makes this list an independent copy of other (fresh blocks).
  bool Copy(const CHotKey& other);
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
  // Whether the four lists have as many entries.
  bool InStep() const;
  // Appends a macro; the list owns text and picture from then on. False,
  // nothing appended (and nothing owned), when memory is short.
  bool Append(const HOTKEY* key, Handle text, Handle picture, ConstStr255Param name);
  // Removes macro index, releasing its text and picture.
  bool Delete(UInt32 index);
  // Exchanges macros i and j (the clip window's reordering).
  bool Swap(UInt32 i, UInt32 j);
  bool Search(const HOTKEY* key, UInt32& index) const;
  // Whether a macro has exactly this name (letter case counts); the index of
  // the first, or -1.
  bool hasSameName(ConstStr255Param name) const { return GetSameNameIndex(name) >= 0; }
  SInt32 GetSameNameIndex(ConstStr255Param name) const;
  // The KVF text of macro index; empty past the end.
  const char* GetText(UInt32 index) const;
  void RemoveAll();

  HHotKeyArray m_keys;
  HHandleMgr m_pictures;
  HHandleMgr m_texts;
  HArray<Name> m_names;
};
