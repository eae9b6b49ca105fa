// Keys turned into editing commands: the key handler, the built-in
// shortcuts, the user's and the macros' shortcuts, and which key
// combinations are taken.
#pragma once

#include <string>

#include "editor/typing/EqHotKeys.h"
#include "platform/base/MacTypes.h"

class CEqEdit;
struct EventRecord;

// Whether Shift was held with the last shortcut prefix key (shared by all
// editors; read by the second stroke only).
extern UInt8 gShiftShortcutKey;
// Set around the paste that converts typed TeX text.
extern UInt8 g_convert_TeX;
// Set around the paste that takes the clipboard as plain text.
extern UInt8 g_Paste_as_Text;

// One key-down event: movement (with Shift, extending the selection from
// its anchor over whole nodes), the editing keys, typed characters (one Mac
// OS Roman lacks by the event's code point, EUnicodeChar), Shift
// with Return (the typed TeX is converted) and, with the script-box
// preference, Shift with "^" or "_". Catches every exception; Shift
// extension and the skip bit end with the key in every case.
void ed_do_key(CEqEdit& edit, EventRecord* event);
// The built-in shortcuts and their prefixes (EqShortcuts.h); true when the
// key ran one or started a prefix.
bool do_default_hotkey(CEqEdit& edit, const EventRecord* event);
// The user toolbar's and the macros' shortcuts; false when the key is
// none of them, else what the item or macro returned.
bool do_user_hotkey(CEqEdit& edit, const EventRecord* event);
bool do_macro_hotkey(CEqEdit& edit, const EventRecord* event);
// Converts the TeX text typed before the caret (or the selection) by a
// paste of it as TeX: the run back to its leftmost "$", "\" or "{", or to
// the node before its leftmost "^" or "_". False, nothing done, when no
// selection is made and the run holds no TeX start.
bool convert_typed_tex(CEqEdit& edit);
// Who takes a key combination: 0 nobody, 2 a menu item, 1 a built-in
// shortcut, 3 a user toolbar item, 4 a macro (asked in that order).
SInt32 is_hotkey(HOTKEY* key);
bool is_menu_hotkey(HOTKEY* key);
// Whether the menus take a Command combination, and the text (Mac OS
// Roman) of the item it runs when one does; no text for the combinations
// kept for the menus without an item (Shift-Command-G, -T, -Z).
struct MenuKeyOwner {
  bool taken = false;
  std::string item;
};
MenuKeyOwner menu_owner_of_hotkey(HOTKEY* key);
// The keys the handler always takes, and every combination the built-in
// shortcuts run (Command with a key of the first table, whatever Option and
// Control are held with it).
bool is_default_hotkey(HOTKEY* key);
