/*
 * Puts into words what already holds a key combination, and shows the note that refuses it.
 * ShortcutOwner asks is_hotkey first and tries the palette keys only when that names no owner, so
 * an empty string means neither has the combination.
 */
#include "toolwindows/ShortcutOwners.h"

#include "editor/core/CEqEdit.h"
#include "editor/typing/EqKeyEntry.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/events/Events.h"
#include "toolwindows/ButtonNumbers.h"

namespace {

// is_hotkey's answers.
enum : SInt32 { kFree = 0, kEditorKey = 1, kMenuKey = 2, kUserItem = 3, kMacro = 4 };

// The two bytes are the curly double quotes of Mac OS Roman, so the text between them must be in
// that encoding too.
std::string Quoted(const std::string& macRoman) { return "\xD2" + macRoman + "\xD3"; }

std::string MacroName(const HOTKEY& key) {
  const MacroHotKey& macros = CEqEdit::m_EqMacroHotKey;
  UInt32 index = 0;
  // The names are a list beside the keys, so the index found is checked against their count before
  // it is used.
  if (!macros.Search(&key, index) || index >= macros.m_names.GetCount()) return "a macro";
  // A Pascal string: byte 0 is the length, so 3, s, u, m gives sum.
  const unsigned char* name = macros.m_names.Element(index)->text;
  return "the macro " + Quoted(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
}

// Option with a key that names a palette button belongs to the palettes.
bool IsPaletteKey(const HOTKEY& key, const EventRecord& event) {
  // An exact match, not a bit test: Option with Shift is no palette key.
  return key.modifiers == optionKey && WhatIsTheButtonNumber(UInt16(event.message)) != kNoButtonNumber;
}

}  // namespace

std::string ShortcutOwner(HOTKEY key, const EventRecord& event) {
  switch (is_hotkey(&key)) {
    case kMenuKey: {
      const std::string item = menu_owner_of_hotkey(&key).item;
      return item.empty() ? "a menu command" : "the menu command " + Quoted(item);
    }
    case kEditorKey: return "one of the editor's own keys";
    case kUserItem: return "an item of the user toolbar";
    case kMacro: return MacroName(key);
    case kFree:
    default: break;
  }
  return IsPaletteKey(key, event) ? "the palette keys" : "";
}

void TellShortcutTaken(const std::string& owner) { NoteAlertToUser(kMessageStrings, msg::kShortcutTaken, owner); }
