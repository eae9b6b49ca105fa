// The built-in shortcuts as tables: Command with a character of the first
// table inserts a palette item at once; Command-T, Command-K and Command-G
// start a prefix whose next key picks a template, a symbol or a Greek
// letter. The lookup is pure: the editor's state machine (do_default_hotkey)
// keeps the prefix and runs what the lookup names.
#pragma once

#include "platform/base/MacTypes.h"

// The prefix states: none, templates, symbols, Greek letters.
enum class ShortcutState : SInt32 { kNone = 0, kTemplates = 1, kSymbols = 2, kGreek = 3 };

// One key as the tables read it.
struct ShortcutKey {
  UInt8 character = 0;
  bool shift = false;        // held now
  bool capsLock = false;
  bool option = false;
  bool control = false;
  bool prefixShift = false;  // held with the prefix key
};

// What a key names: a palette item, a prefix, or nothing.
struct ShortcutCommand {
  enum Kind : UInt8 { kNone, kTemplate, kSymbol, kPrefix };
  Kind kind = kNone;
  SInt16 row = 0;   // a palette row (templates 0-17, symbols 18-35); for a prefix, its state
  SInt16 item = 0;
  friend bool operator==(const ShortcutCommand&, const ShortcutCommand&) = default;
};

// The command of a key in a state (Command is the caller's test in state
// kNone); kNone when the key is not listed.
ShortcutCommand shortcut_command(ShortcutState state, const ShortcutKey& key);
