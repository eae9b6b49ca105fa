// Keys turned into editing commands: the key handler (movement, editing
// keys, typed characters, the typed TeX conversion and the script rule),
// the built-in shortcuts' state machine, the user's and the macros'
// shortcuts, and which key combinations are taken.
#include "editor/typing/EqKeyEntry.h"

#include <cctype>
#include <cstring>

#include "editor/caret/EqMouseSelection.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqEditorServices.h"
#include "editor/typing/EqInsertionActions.h"
#include "editor/typing/EqShortcuts.h"
#include "foundation/alerts.h"
#include "model/CEqDraw.h"
#include "platform/base/WalkHops.h"
#include "platform/events/Events.h"
#include "platform/framework/core/LMenuBar.h"
#include "preferences/CEqPref.h"

UInt8 gShiftShortcutKey = 0;
UInt8 g_convert_TeX = 0;
UInt8 g_Paste_as_Text = 0;

namespace {

// Key codes the handler names beyond those of the event service.
enum : UInt8 {
  kKeyF1 = 0x7A, kKeyF2 = 0x78, kKeyF3 = 0x63, kKeyF4 = 0x76, kKeyF5 = 0x60, kKeyF6 = 0x61, kKeyF7 = 0x62,
  kKeyF8 = 0x64, kKeyF9 = 0x65, kKeyF10 = 0x6D, kKeyF11 = 0x67, kKeyF12 = 0x6F, kKeyF13 = 0x69, kKeyF14 = 0x6B,
  kKeyF15 = 0x71,
};
constexpr UInt8 kFunctionKeys[] = {kKeyF1, kKeyF2,  kKeyF3,  kKeyF4,  kKeyF5,  kKeyF6,  kKeyF7, kKeyF8,
                                   kKeyF9, kKeyF10, kKeyF11, kKeyF12, kKeyF13, kKeyF14, kKeyF15};

// The document window's zoom commands. They zoom by 100 per cent within
// the window's bounds (those of the zoom command, 50 to 400 per cent).
constexpr SInt32 kCommandZoomIn = 10209;
constexpr SInt32 kCommandZoomOut = 10208;

template <size_t N>
bool one_of(SInt32 code, const UInt8 (&codes)[N]) {
  for (UInt8 c : codes)
    if (code == c) return true;
  return false;
}

bool is_ignored_key(SInt32 code) {
  return code == kVK_Escape || code == kVK_ANSI_KeypadClear || code == kVK_Help || one_of(code, kFunctionKeys);
}
bool is_movement_key(SInt32 code) {
  constexpr UInt8 kMovement[] = {kVK_Home,      kVK_PageUp,     kVK_End,       kVK_PageDown,
                                 kVK_LeftArrow, kVK_RightArrow, kVK_DownArrow, kVK_UpArrow};
  return one_of(code, kMovement);
}

bool is_char(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_CHAR; }
bool is_space(const CEq* n) { return n != nullptr && n->m_type == EQTYPE_SPACE; }
// The one-byte character of a character node, 0 for any other node.
char typed_char(const CEq* n) {
  return is_char(n) && n->m_subtype == EQCHAR_ONEBYTE ? char(n->m_value) : '\0';
}

// Whatever leaves the key handler, Shift extension and the skip bit end
// with the key.
class KeyScope {
 public:
  explicit KeyScope(CEqEdit& e) : e_(e) {}
  ~KeyScope() {
    e_.m_Selection.extending = 0;
    e_.m_Status &= UInt8(~CEqEdit::kStatusSkip);
  }
  KeyScope(const KeyScope&) = delete;
  KeyScope& operator=(const KeyScope&) = delete;

 private:
  CEqEdit& e_;
};

void obey_front_window(CEqEdit& e, SInt32 command) {
  if (const auto obey = eq_editor_services().obey_front_window_command) obey(command);
}

// Shift with "^" or "_": true when it made a script template.
bool run_script_rule(CEqEdit& e, UInt8 character, bool shift) {
  if (CEqPref::sScriptBoxKeyON == 0 || !shift || e.m_Caret.node == nullptr) return false;
  if (character != '^' && character != '_') return false;
  for (CEq* n = e.m_Caret.node; n != nullptr && (is_space(n) || is_char(n)); n = n->m_prev) {
    const char c = typed_char(n);
    if (c == '$' || c == '\\') return false;
  }
  e.ETemplate(2, character == '^' ? 0 : 1);
  return true;
}

// A key's character: its Mac OS Roman byte, or the code point of one Mac
// OS Roman lacks (the byte is then 0).
struct TypedCharacter {
  UInt8 roman = 0;
  UInt32 unicode = 0;
};

// A key that types no character at all (a dead key held down) inserts
// nothing.
void type_character(CEqEdit& e, TypedCharacter character, bool shift) {
  if (character.unicode != 0)
    e.EUnicodeChar(character.unicode);
  else if (character.roman != 0 && !run_script_rule(e, character.roman, shift))
    e.EChar(character.roman);
}

void run_plain_key(CEqEdit& e, SInt32 code, TypedCharacter character, bool shift) {
  switch (code) {
    case kVK_Return:
    case kVK_ANSI_KeypadEnter:
      if (shift)
        convert_typed_tex(e);
      else
        e.EReturn();
      return;
    case kVK_Tab: shift ? e.EBackTab() : e.ETab(); return;
    case kVK_Delete:
      e.EBackDelete();
      if (e.m_draw != nullptr) e.m_draw->ForgetSelectionRegion();
      return;
    case kVK_ForwardDelete: e.EDel(); return;
    case kVK_Home: e.EHome(); return;
    case kVK_End: e.EEnd(); return;
    case kVK_PageUp:
      if (!shift)
        e.ETop();
      else if (e.m_view_rate + 100 <= CAction_ViewRate::kMaxRate)
        obey_front_window(e, kCommandZoomIn);
      return;
    case kVK_PageDown:
      if (!shift)
        e.EBottom();
      else if (e.m_view_rate - 100 >= CAction_ViewRate::kMinRate)
        obey_front_window(e, kCommandZoomOut);
      return;
    case kVK_LeftArrow: e.ELeft(); return;
    case kVK_RightArrow: e.ERight(); return;
    case kVK_DownArrow: e.EDown(); return;
    case kVK_UpArrow: e.EUp(); return;
    default: type_character(e, character, shift); return;
  }
}

// The key handler's steps (EqKeyEntry.cpp).
void do_key(CEqEdit& e, const EventRecord& event) {
  // Codes of 0x80 and above take the path of any other key.
  const SInt32 code = SInt8(get_key_code(long(event.message)));
  const TypedCharacter character{UInt8(get_char_code(long(event.message))), event.unicode};
  const SInt16 mods = SInt16(event.modifiers);
  const bool shift = is_shift_key(mods) != 0;
  const bool command = is_command_key(mods) != 0;
  if (is_ignored_key(code)) return;
  if (is_movement_key(code)) {
    if (shift) {
      e.m_Selection.extending = 1;
      e.m_Status |= CEqEdit::kStatusSkip;
      if (e.m_Selection.active == 0) {
        e.m_Selection.anchorBox = e.m_Caret.box;
        e.m_Selection.anchorNode = e.m_Caret.node;
      }
    } else if (edbasics::option_key_down()) {
      return;
    }
  }
  if (command) {
    switch (code) {
      case kVK_Home: case kVK_PageUp: case kVK_UpArrow: e.ETop(); break;
      case kVK_End: case kVK_PageDown: case kVK_DownArrow: e.EBottom(); break;
      case kVK_LeftArrow: e.EHome(); break;
      case kVK_RightArrow: e.EEnd(); break;
      default: break;
    }
  } else {
    // The commands mark what they change to be drawn anew; the rest keeps
    // its pixels.
    run_plain_key(e, code, character, shift);
  }
  if (e.m_Selection.extending == 1) {
    ed_set_blocking(e);
    e.ed_set_current_index();
  }
  e.ed_set_current_index();
  e.ed_set_current_style();
  e.ed_set_caret_pos();
  if (!command && code != kVK_DownArrow && code != kVK_UpArrow) e.ed_set_ref_caret_pos();
}

}  // namespace

// ---- The key handler ----

void ed_do_key(CEqEdit& e, EventRecord* event) {
  DZ_WALK_HOP();
  KeyScope scope(e);
  try {
    do_key(e, *event);
  } catch (...) {
    // The command that failed reported its failure; the keystroke ends.
  }
}

// Shift with "^" or "_" after a character makes a superscript or subscript,
// unless the characters before it are TeX text ("$" or "\" reached first).
bool convert_typed_tex(CEqEdit& e) {
  if (e.m_Selection.active == 0) {
    CEq* last = e.m_Caret.node;
    while (last != nullptr && !is_char(last) && !is_space(last)) last = last->m_prev;
    CEq* first = nullptr;
    for (CEq* n = last; n != nullptr && (is_char(n) || is_space(n)); n = n->m_prev) {
      const char c = typed_char(n);
      if (c == '$' || c == '\\' || c == '{') first = n;
      if (c == '^' || c == '_') first = n->m_prev != nullptr ? n->m_prev : n;
    }
    if (first == nullptr) return false;
    e.ed_select(e.m_Caret.box, first->m_prev, e.m_Caret.box, last);
  }
  struct ConvertingTex {
    ConvertingTex() {
      g_convert_TeX = 1;
      g_Paste_as_Text = 0;
    }
    ~ConvertingTex() { g_convert_TeX = 0; }
  } converting;
  e.EPaste();
  return true;
}

// ---- Shortcuts ----

bool do_default_hotkey(CEqEdit& e, const EventRecord* event) {
  const SInt16 mods = SInt16(event->modifiers);
  ShortcutKey key;
  key.character = UInt8(get_char_code(long(event->message)));
  key.shift = is_shift_key(mods) != 0;
  key.capsLock = is_alphaLock_key(mods) != 0;
  key.option = is_option_key(mods) != 0;
  key.control = is_control_key(mods) != 0;
  const SInt32 state = e.m_HotKeyPrefix;
  e.m_HotKeyPrefix = 0;  // a prefix lasts for one further key, whatever it is
  ShortcutCommand found;
  if (state == 0) {
    if (is_command_key(mods) == 0) return false;
    found = shortcut_command(ShortcutState::kNone, key);
    if (found.kind == ShortcutCommand::kPrefix) {
      e.m_HotKeyPrefix = found.row;
      gShiftShortcutKey = key.shift ? 1 : 0;
      return true;
    }
  } else if (state >= 1 && state <= 3) {
    key.prefixShift = gShiftShortcutKey != 0;
    found = shortcut_command(ShortcutState(state), key);
  }
  switch (found.kind) {
    case ShortcutCommand::kTemplate: e.ETemplate(found.row, found.item); return true;
    case ShortcutCommand::kSymbol: e.ESymbol(found.row, found.item); return true;
    default: return false;
  }
}

bool do_user_hotkey(CEqEdit& e, const EventRecord* event) {
  HOTKEY key;
  UInt32 index = 0;
  if (!get_hotkey(event, &key) || !CEqEdit::m_EqButtonHotKey.Search(&key, index)) return false;
  return e.EUser(index) != 0;
}

bool do_macro_hotkey(CEqEdit& e, const EventRecord* event) {
  HOTKEY key;
  UInt32 index = 0;
  if (!get_hotkey(event, &key) || !CEqEdit::m_EqMacroHotKey.Search(&key, index)) return false;
  return e.EMacro(index) != 0;
}

SInt32 is_hotkey(HOTKEY* key) {
  if (key == nullptr) return 0;
  UInt32 index = 0;
  if (is_menu_hotkey(key)) return 2;
  if (is_default_hotkey(key)) return 1;
  if (CEqEdit::m_EqButtonHotKey.Search(key, index)) return 3;
  if (CEqEdit::m_EqMacroHotKey.Search(key, index)) return 4;
  return 0;
}

MenuKeyOwner menu_owner_of_hotkey(HOTKEY* key) {
  const UInt32 mods = key->modifiers;
  if ((mods & cmdKey) == 0) return {};
  const UInt8 c = key->character;
  const LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  // The bar's own answer first: its items' keys with their exact modifiers,
  // and the second keys it has for commands (Command-Y for Redo).
  EventRecord asPressed{};
  asPressed.message = c;
  asPressed.modifiers = EventModifiers(mods);
  if (const CommandT command = bar != nullptr ? bar->FindKeyCommand(asPressed) : cmd_Nothing; command != cmd_Nothing) {
    ResIDT menuID = 0;
    LMenu* menu = nullptr;
    SInt16 item = 0;
    return {true, bar->FindMenuItem(command, menuID, menu, item) ? menu->GetItem(item).text : std::string()};
  }
  if ((mods & shiftKey) != 0) return {c == 'G' || c == 'T' || c == 'Z', {}};
  if ((mods & (optionKey | controlKey)) != 0) return {};
  if (bar == nullptr) return {};
  constexpr UInt8 kSubmenuMark = 0x1B;
  for (const auto& menu : bar->GetMenus()) {
    for (SInt16 i = 1; i <= menu->CountItems(); ++i) {
      const UInt8 k = menu->GetItem(i).key;
      if (k == 0 || k == kSubmenuMark) continue;
      if (k == c || (std::isalpha(k) && std::isalpha(c) && std::toupper(k) == std::toupper(c)))
        return {true, menu->GetItem(i).text};
    }
  }
  return {};
}

bool is_menu_hotkey(HOTKEY* key) { return menu_owner_of_hotkey(key).taken; }

bool is_default_hotkey(HOTKEY* key) {
  // Keys the handler takes whatever the modifiers: Tab, Escape, Clear,
  // Forward Delete, Home, End, Page Up and Down, the function keys, the
  // keypad.
  constexpr UInt8 kAlwaysTaken[] = {kVK_Tab,      kVK_Escape, kVK_ANSI_KeypadClear, kVK_ForwardDelete, kVK_Home,
                                    kVK_End,      kVK_PageUp, kVK_PageDown,         0x41,              0x43,
                                    0x45,         0x4B,       0x4E,                 0x51,              0x52,
                                    0x53,         0x54,       0x55,                 0x56,              0x57,
                                    0x58,         0x59,       0x5B,                 0x5C};
  // The US keyboard's keys of the first shortcut table: F H R T 9 - 0 ] [ I
  // L J ' K / . `.
  constexpr UInt8 kCommandTaken[] = {0x03, 0x04, 0x0F, 0x11, 0x19, 0x1B, 0x1D, 0x1E, 0x21,
                                     0x22, 0x25, 0x26, 0x27, 0x28, 0x2C, 0x2F, 0x32};
  if (one_of(key->key, kAlwaysTaken) || one_of(key->key, kFunctionKeys)) return true;
  const UInt32 mods = key->modifiers;
  if ((mods & cmdKey) == 0) return false;
  // Whatever Command runs in the first shortcut table is taken, with Option
  // and Control too: the key handler reads the key's character and Shift
  // only, and on this keyboard Option leaves the character as it is.
  ShortcutKey typed;
  typed.character = key->character;
  typed.shift = (mods & shiftKey) != 0;
  if (shortcut_command(ShortcutState::kNone, typed).kind != ShortcutCommand::kNone) return true;
  if ((mods & shiftKey) != 0) return key->character == '0' || key->character == '3' || key->character == '4';
  if ((mods & (optionKey | controlKey)) != 0) return false;
  return one_of(key->key, kCommandTaken);
}
