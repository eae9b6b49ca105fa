// The document window's keys: the shortcuts first, then the nudge keys and
// the palette keys, then the editor; every key ends with the equation
// redrawn and the menus asked again.
#include "app/window/CEqFrameWnd.h"
#include "app/window/WindowToolServices.h"
#include "editor/core/CEqEdit.h"
#include "editor/typing/EqKeyEntry.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/base/WalkHops.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LTabs.h"
#include "preferences/CEqPref.h"
#include "toolwindows/ButtonNumbers.h"

namespace {

constexpr PaneIDT kPaletteTabs = FourCC("EQTB");

// The palette key cursor walks one line of buttons 34 pixels apart over
// both strips: button n is centred at h = 34n - 14, and from h 612 on the
// buttons are the symbol strip's.
constexpr SInt16 kButtonStep = 34;
// Worked through, button 1 is at 20, 18 at 598, 19 at 632 and 36 at 1210. Taking 612 from a symbol
// button's h gives its place in its own strip, so 632 becomes 20 again. The wrap limits lie
// between the outermost buttons and one step beyond them: 20 - 34 = -14 wraps left, 1210 + 34 =
// 1244 wraps right.
constexpr SInt16 kCursorV = 15;
constexpr SInt16 kFirstButtonH = 20;
constexpr SInt16 kSymbolStripH = 612;
constexpr SInt16 kLeftWrapAt = 19, kRightWrapAt = 1225;
constexpr SInt16 kLastCursorH = 1210, kLastSymbolH = 598;

struct Nudge {
  UInt8 key;
  CommandT command;
};
constexpr Nudge kNudges[] = {{kVK_LeftArrow, 10631}, {kVK_RightArrow, 10632}, {kVK_UpArrow, 10633},
                             {kVK_DownArrow, 10634}};

// Asks for the keys' state directly rather than the event's modifiers, so that do_switch_panel_key
// can tell whether Control is still held after the pop-up call.
bool control_key_down() { return IsKeyDown(kVK_Control) || IsKeyDown(kVK_RightControl); }

}  // namespace

PaletteKeyServices& palette_key_services() {
  static PaletteKeyServices services;
  return services;
}

void eq_use_palette_key_numbers() {
  PaletteKeyServices& palettes = palette_key_services();
  palettes.button_number_and_location = ButtonNumberAndLocation;
  palettes.button_count = [] { return kKeyedButtons; };
}

bool CEqFrameWnd::HandleKeyPress(const EventRecord& event) {
  DZ_WALK_HOP();
  // The key handler settles the reference x itself (Up and Down keep it); a
  // shortcut runs a command, after which it follows the caret.
  RequireView().RunCommand(
      [&](CEqEdit& edit) {
        // The first handler that takes the key keeps it from the rest. A nudge key whose command
        // is not obeyed is still offered to the palettes and then to the editor.
        if (do_default_hotkey(edit, &event) || do_user_hotkey(edit, &event) || do_macro_hotkey(edit, &event)) {
          edit.ed_set_caret_pos();
          edit.ed_set_ref_caret_pos();
        } else if (!do_nudge_key(event) && !do_switch_panel_key(&event)) {
          // The editor wants a record it may write to, and the event is const, so it gets a copy.
          EventRecord key = event;
          ed_do_key(edit, &key);
        }
        return UInt8(1);
      },
      CEqView::ReferenceX::kKeep);
  LCommander::SetUpdateCommandStatus(true);
  // The commander above also gets the key, and its answer is the one returned. Handling it may
  // close this window, so the shared flag is copied beforehand and read before the tick is stored
  // in a member.
  const std::shared_ptr<bool> alive = mAlive;
  LCommander* super = GetSuperCommander();
  const bool taken = super != nullptr && super->ProcessKeyPress(event);
  if (*alive) mToolTipTick = TickCount();
  return taken;
}

bool CEqFrameWnd::do_nudge_key(const EventRecord& event) {
  if ((event.modifiers & optionKey) == 0 || (event.modifiers & (cmdKey | controlKey)) != 0) return false;
  // The key code is in bits 8 to 15: a message of 0x7B1C gives 0x7B, the left arrow.
  const UInt8 key = UInt8((event.message & keyCodeMask) >> 8);
  for (const Nudge& n : kNudges)
    if (n.key == key) return ObeyCommand(n.command, nullptr);
  return false;
}

bool CEqFrameWnd::do_switch_panel_key(const EventRecord* event) {
  // Repeats of a held key are refused, so holding it does not open pop-ups again and again.
  if (event->what == autoKey) return false;
  const PaletteKeyServices& palettes = palette_key_services();
  const EventModifiers mods = event->modifiers;
  const bool control = (mods & controlKey) != 0, option = (mods & optionKey) != 0;
  const UInt8 key = UInt8((event->message & keyCodeMask) >> 8);
  // Control and Shift belong to the user toolbar, and the key counts as taken whatever the toolbar
  // answers. Tab is left out because Shift-Tab steps backwards through the buttons below.
  if (CEqPref::sMagicShortcutKeyON && control && (mods & shiftKey) && key != kVK_Tab) {
    if (palettes.user_toolbar_key) palettes.user_toolbar_key(*event);
    return true;
  }
  if ((!control && !option) || (mods & cmdKey)) return false;
  auto* templates = dynamic_cast<LMultiPanelView*>(FindPaneByID(kTemplateStrip));
  auto* symbols = dynamic_cast<LMultiPanelView*>(FindPaneByID(kSymbolStrip));
  // Checked before option keys are turned away, so the strips and tabs must exist as soon as any
  // control or option key arrives without Command.
  if (!templates || !symbols || !FindPaneByID(kPaletteTabs)) LException::Throw(kNilPointerError);
  if (!CEqPref::sMagicShortcutKeyON || !control || option) return false;
  if (!palettes.button_number_and_location) return false;

  Point location{};
  const SInt32 button = palettes.button_number_and_location(&location, UInt16(event->message & keyCodeMask),
                                                            mPanelKeyPoint);
  if (button == kNoButtonNumber) return false;
  SInt16 h = 0;
  // Reopens the button last used instead of stepping, and does so once: clearing the flag makes
  // the next key move on.
  const auto remembered = [this, &h] {
    h = mPanelKeyPoint.h;
    mPanelKeyFresh = false;
  };
  // Arrows are told apart first so that their numbers are not taken for a button to press
  // directly.
  const bool arrow = button == kButtonNumberLeft || button == kButtonNumberRight || button == kButtonNumberUp ||
                     button == kButtonNumberDown;
  if (button >= 1 && !arrow) {
    // A number past the last button beeps and is used up, leaving the remembered position as it
    // was.
    if (palettes.button_count && button > palettes.button_count()) {
      SysBeep(1);
      return true;
    }
    h = location.h;
  } else if (button == kButtonNumberTab || button == kButtonNumberLeft || button == kButtonNumberRight) {
    const bool left = button == kButtonNumberLeft || (mods & shiftKey);
    if (mPanelKeyFresh) {
      remembered();
    } else {
      h = SInt16(mPanelKeyPoint.h + (left ? -kButtonStep : kButtonStep));
      if (left && h <= kLeftWrapAt) {
        mPanelKeyPoint = {kCursorV, kLastCursorH};
        h = kSymbolStripH + kLastSymbolH;
      } else if (!left && h >= kRightWrapAt) {
        mPanelKeyPoint = {kCursorV, kFirstButtonH};
        h = kFirstButtonH;
      }
    }
  } else if (mPanelKeyFresh) {
    remembered();
  } else {
    // Changes strip but keeps the place in the line: 54 goes to 666, and 666 back to 54. Up and
    // Down act alike, since there are only two strips.
    h = SInt16(mPanelKeyPoint.h < kSymbolStripH + 1 ? mPanelKeyPoint.h + kSymbolStripH
                                                    : mPanelKeyPoint.h - kSymbolStripH);
  }

  mPanelKeyPoint = {kCursorV, h};
  LMultiPanelView* strip = h >= kSymbolStripH ? symbols : templates;
  LView* row = strip->GetPanel(1);
  SMouseDownEvent press{};
  press.whereLocal = {kCursorV, SInt16(h >= kSymbolStripH ? h - kSymbolStripH : h)};
  // LocalToPortPoint converts the point in place, so it has to start as a copy of the local one.
  press.wherePort = press.whereLocal;
  if (row != nullptr) row->LocalToPortPoint(press.wherePort);
  press.delaySelect = true;
  if (row != nullptr && palettes.pop_button_key) palettes.pop_button_key(*row, press);
  // With Control released, the next Tab or arrow returns to this button; while it stays down, each
  // further key steps on from here.
  if (!control_key_down()) mPanelKeyFresh = true;
  return true;
}
