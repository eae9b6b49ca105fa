// The user's input as the event queue has it: mouse presses and releases
// (the right button as a Control-click), the pointer's place, keys by place
// with the layout's character, the input method's text, wheel notches, the
// windows the user moves or closes, and the program's switch to and from the
// front (suspend and resume).
#include <cmath>
#include <string_view>

#include "platform/alerts/Alerts.h"
#include "platform/base/WalkHops.h"
#include "platform/display/Screens.h"
#include "platform/display/gtk/GtkBackend.h"
#include "platform/display/gtk/KeyTable.h"
#include "platform/events/Events.h"
#include "platform/framework/core/LWindow.h"
#include "platform/text/TextEncoding.h"

namespace dzgtk {
namespace {

Point GlobalPoint(double xRoot, double yRoot) { return Point{SInt16(std::lround(yRoot)), SInt16(std::lround(xRoot))}; }

void Post(EventKind what, unsigned long message, Point where, EventModifiers modifiers, UInt32 unicode = 0) {
  EventRecord e;
  e.what = what;
  e.message = message;
  e.when = TickCount();
  e.where = where;
  e.modifiers = modifiers;
  e.unicode = unicode;
  QueueEventRecord(e);
}

// The modifiers of now, from the live key map, with the button's state.
EventModifiers ModifiersNow(bool buttonDown) {
  const UInt32 keys = GetCurrentKeyModifiers() & ~UInt32(btnState);
  return EventModifiers(buttonDown ? keys : keys | btnState);
}

// The modifiers held as the event has them (the state before it): a
// modifier's press or release can go to another window, or to none (the
// window Ctrl+W closed), so what the keys' own events told may be stale.
bool IsHeld(const KeyMap& keys, UInt8 code) {
  return (reinterpret_cast<const UInt8*>(keys)[code / 8] >> (code % 8)) & 1;
}

void SyncHeldModifiers(guint state) {
  static constexpr struct {
    guint mask;
    UInt8 left, right;
  } kModifiers[] = {{GDK_CONTROL_MASK, kVK_Command, kVK_RightCommand},
                    {GDK_MOD1_MASK, kVK_Option, kVK_RightOption},
                    {GDK_SUPER_MASK | GDK_MOD4_MASK, kVK_Control, kVK_RightControl},
                    {GDK_SHIFT_MASK, kVK_Shift, kVK_RightShift}};
  KeyMap keys;
  GetKeys(keys);
  for (const auto& m : kModifiers) {
    if ((state & m.mask) == 0) {
      SetKeyDown(m.left, false);
      SetKeyDown(m.right, false);
    } else if (!IsHeld(keys, m.left) && !IsHeld(keys, m.right)) {
      SetKeyDown(m.left, true);
    }
  }
}

// ---- Mouse ----------------------------------------------------------------------------

GdkEvent* gLastPress = nullptr;

gboolean ButtonPress(GtkWidget* area, GdkEventButton* e, gpointer) {
  if (e->type != GDK_BUTTON_PRESS) return TRUE;  // the framework counts clicks itself
  if (gLastPress) gdk_event_free(gLastPress);
  gLastPress = gdk_event_copy(reinterpret_cast<GdkEvent*>(e));
  gtk_widget_grab_focus(area);
  SyncHeldModifiers(e->state);
  const Point where = GlobalPoint(e->x_root, e->y_root);
  if (e->button == 1) Post(mouseDown, 0, where, ModifiersNow(true));
  if (e->button == 3) Post(mouseDown, 0, where, controlKey);  // the context click
  return TRUE;
}

gboolean ButtonRelease(GtkWidget*, GdkEventButton* e, gpointer) {
  if (e->button == 1 || e->button == 3) Post(mouseUp, 0, GlobalPoint(e->x_root, e->y_root), ModifiersNow(false));
  return TRUE;
}

gboolean PointerMotion(GtkWidget*, GdkEventMotion* e, gpointer) {
  SetMouseState(GlobalPoint(e->x_root, e->y_root), Button());
  return TRUE;
}

// Smooth deltas add up until they make a notch.
double gSmoothX = 0, gSmoothY = 0;

void PostNotch(UInt16 axis, SInt32 delta, Point where) {
  MouseWheelRecord wheel;
  wheel.axis = axis;
  wheel.delta = delta;
  wheel.modifiers = ModifiersNow(Button());
  wheel.where = where;
  PostMouseWheel(wheel);
}

gboolean Scroll(GtkWidget*, GdkEventScroll* e, gpointer) {
  const Point where = GlobalPoint(e->x_root, e->y_root);
  switch (e->direction) {
    case GDK_SCROLL_UP: PostNotch(kEventMouseWheelAxisY, 1, where); break;
    case GDK_SCROLL_DOWN: PostNotch(kEventMouseWheelAxisY, -1, where); break;
    case GDK_SCROLL_LEFT: PostNotch(kEventMouseWheelAxisX, 1, where); break;
    case GDK_SCROLL_RIGHT: PostNotch(kEventMouseWheelAxisX, -1, where); break;
    case GDK_SCROLL_SMOOTH:
      gSmoothX += e->delta_x;
      gSmoothY += e->delta_y;
      for (; gSmoothY <= -1; gSmoothY += 1) PostNotch(kEventMouseWheelAxisY, 1, where);
      for (; gSmoothY >= 1; gSmoothY -= 1) PostNotch(kEventMouseWheelAxisY, -1, where);
      for (; gSmoothX <= -1; gSmoothX += 1) PostNotch(kEventMouseWheelAxisX, 1, where);
      for (; gSmoothX >= 1; gSmoothX -= 1) PostNotch(kEventMouseWheelAxisX, -1, where);
      break;
  }
  return TRUE;
}

// ---- Keys -------------------------------------------------------------------------------

// The key code of the key pressed last, for the input method's text.
UInt8 gLastKeyCode = 0;

bool IsAltGr(guint keyval) { return keyval == GDK_KEY_ISO_Level3_Shift || keyval == GDK_KEY_Mode_switch; }

// What a key event carries of its character: the Mac OS Roman byte, or,
// for a character Mac OS Roman lacks, byte 0 and the code point beside it.
struct KeyCharacter {
  UInt8 roman = 0;
  UInt32 unicode = 0;
};

KeyCharacter KeyCharacterOfCodePoint(UInt32 code) {
  if (code == 0) return {};
  const int roman = UnicodeToMacRoman(code);
  return roman >= 0 ? KeyCharacter{UInt8(roman), 0} : KeyCharacter{0, code};
}

// The character of a key event: the control character of keys that type
// none, else the keyval's (with Command, the key's unshifted one).
KeyCharacter CharacterOf(GdkEventKey* e, UInt8 macCode, bool command) {
  const int control = ControlCharacterOfKey(macCode);
  if (control >= 0) return KeyCharacter{UInt8(control), 0};
  guint keyval = e->keyval;
  if (command) {
    const auto unshifted = GdkModifierType(e->state & ~(GDK_SHIFT_MASK | GDK_LOCK_MASK | GDK_CONTROL_MASK));
    gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_display_get_default()), e->hardware_keycode,
                                        unshifted, e->group, &keyval, nullptr, nullptr, nullptr);
  }
  return KeyCharacterOfCodePoint(gdk_keyval_to_unicode(keyval));
}

// Caps Lock is a lock: alphaLock follows its light, not the key.
void SyncCapsLock() {
  SetKeyDown(kVK_CapsLock, gdk_keymap_get_caps_lock_state(gdk_keymap_get_for_display(gdk_display_get_default())));
}


}  // namespace

GdkEvent* LastButtonPress() { return gLastPress; }

// Keys held when the program starts sent no press: Shift is read from the
// keyboard's state (the start-up asks for it).
void SyncHeldShift() {
  const guint state = gdk_keymap_get_modifier_state(gdk_keymap_get_for_display(gdk_display_get_default()));
  SetKeyDown(kVK_Shift, (state & GDK_SHIFT_MASK) != 0);
}

// Group 0 with no modifier: the layout's first level.
UInt8 DesktopKeyCharacter(UInt8 macKeyCode) {
  const int x = XKeycodeOfMacKeyCode(macKeyCode);
  guint keyval = 0;
  if (x < 0 || !gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_display_get_default()), guint(x),
                                                    GdkModifierType(0), 0, &keyval, nullptr, nullptr, nullptr))
    return 0;
  return KeyCharacterOfCodePoint(gdk_keyval_to_unicode(keyval)).roman;
}

namespace {

void PostKey(EventKind what, KeyCharacter character, UInt8 macCode, EventModifiers modifiers) {
  DZ_WALK_HOP();
  Point where;
  GetGlobalMouse(&where);
  Post(what, UInt32(character.roman) | (UInt32(macCode) << 8), where, modifiers, character.unicode);
}

// Text the input method settled on (a composed or dead-key character, one
// of a keyboard layout's characters, an input method's text): one key press
// a character.
void Commit(GtkIMContext*, const gchar* text, gpointer) {
  const std::string_view committed(text);
  for (size_t at = 0; at < committed.size();) {
    UInt32 code = 0;
    const size_t length = DecodeUtf8(committed, at, &code);
    if (length == 0) {
      SysBeep(1);  // the toolkit hands over UTF-8: not reached
      return;
    }
    PostKey(keyDown, KeyCharacterOfCodePoint(code), gLastKeyCode, ModifiersNow(Button()));
    at += length;
  }
}

gboolean KeyPress(GtkWidget* widget, GdkEventKey* e, gpointer) {
  DZ_WALK_HOP();
  ShownWindow* shown = ShownOf(widget);
  SyncCapsLock();
  SyncHeldModifiers(e->state);
  const int mac = MacKeyCodeOfXKeycode(e->hardware_keycode);
  if (mac < 0 || IsAltGr(e->keyval)) {  // AltGr only types
    if (mac < 0) gLastKeyCode = 0;       // a key of no classic place
    return shown && shown->im && gtk_im_context_filter_keypress(shown->im, e);
  }
  const UInt8 code = UInt8(mac);
  if (code == kVK_CapsLock) return TRUE;
  KeyMap before;
  GetKeys(before);
  const bool repeat = IsHeld(before, code);
  SetKeyDown(code, true);
  if (e->is_modifier) return TRUE;  // held modifiers show in the modifier bits only
  gLastKeyCode = code;
  const EventModifiers modifiers = ModifiersNow(Button());
  const bool command = modifiers & cmdKey;
  const bool typesThroughInputMethod = !(modifiers & (cmdKey | controlKey)) && ControlCharacterOfKey(code) < 0;
  if (typesThroughInputMethod && shown && shown->im && !repeat && gtk_im_context_filter_keypress(shown->im, e))
    return TRUE;
  PostKey(repeat ? autoKey : keyDown, CharacterOf(e, code, command), code, modifiers);
  return TRUE;
}

gboolean KeyRelease(GtkWidget* widget, GdkEventKey* e, gpointer) {
  ShownWindow* shown = ShownOf(widget);
  SyncCapsLock();
  SyncHeldModifiers(e->state);
  const int mac = MacKeyCodeOfXKeycode(e->hardware_keycode);
  if (mac < 0 || IsAltGr(e->keyval)) return shown && shown->im && gtk_im_context_filter_keypress(shown->im, e);
  const UInt8 code = UInt8(mac);
  if (e->is_modifier) {
    if (code != kVK_CapsLock) SetKeyDown(code, false);
    return TRUE;
  }
  if (shown && shown->im) gtk_im_context_filter_keypress(shown->im, e);
  PostKey(keyUp, CharacterOf(e, code, GetCurrentKeyModifiers() & cmdKey), code, ModifiersNow(Button()));
  SetKeyDown(code, false);
  return TRUE;
}

// ---- Front and back -----------------------------------------------------------------------

bool gSuspended = false;
guint gSuspendCheck = 0;

void PostSuspendResume(bool resume) {
  Point where;
  GetGlobalMouse(&where);
  Post(osEvt, (UInt32(suspendResumeMessage) << 24) | (resume ? UInt32(resumeFlag) : 0), where,
       ModifiersNow(Button()));
}

// After focus left a window: unless another of ours took it, or a menu of
// ours is open, the program is no longer in front.
gboolean CheckSuspended(gpointer) {
  gSuspendCheck = 0;
  if (gtk_grab_get_current()) return G_SOURCE_REMOVE;  // one of our menus is up
  for (ShownWindow* shown : AllShown())
    if (gtk_window_is_active(GTK_WINDOW(shown->window))) return G_SOURCE_REMOVE;
  if (!gSuspended) {
    gSuspended = true;
    PostSuspendResume(false);
  }
  return G_SOURCE_REMOVE;
}

void PostActivate(WindowRef window, bool active) {
  Point where;
  GetGlobalMouse(&where);
  Post(activateEvt, reinterpret_cast<unsigned long>(window), where,
       EventModifiers(ModifiersNow(Button()) | (active ? activeFlag : 0)));
}

// The desktop gave a window the focus (a click in its title bar, a window
// switcher): it comes to the front as a click in it would bring it, with the
// activate events of the change. A palette never takes the front, and a
// modal dialog in front keeps it.
void FollowDesktopFocus(WindowRef window) {
  WindowRef front = FrontNonFloatingWindow();
  if (!IsWindowVisible(window) || IsFloatingClass(ClassOf(window))) return;
  if (window == front) {
    // In front already, it takes the keys back from a tool window's list
    // that kept them after a click.
    LWindow* shown = LWindow::FetchWindowObject(window);
    if (shown && !shown->IsOnDuty()) LCommander::SwitchTarget(shown);
    return;
  }
  if (front && IsModalClass(ClassOf(front))) return;
  gApplyingDesktopChange = true;  // the desktop has it in front already
  SelectWindow(window);
  gApplyingDesktopChange = false;
  if (front) PostActivate(front, false);
  PostActivate(window, true);
}

gboolean FocusIn(GtkWidget* widget, GdkEventFocus*, gpointer) {
  ShownWindow* shown = ShownOf(widget);
  if (shown && shown->im) gtk_im_context_focus_in(shown->im);
  if (gSuspended) {
    gSuspended = false;
    PostSuspendResume(true);
  }
  if (shown) FollowDesktopFocus(shown->ref);
  return FALSE;
}

gboolean FocusOut(GtkWidget* widget, GdkEventFocus*, gpointer) {
  ShownWindow* shown = ShownOf(widget);
  if (shown && shown->im) gtk_im_context_focus_out(shown->im);
  ReleaseAllKeys();  // releases are not seen once focus is gone
  if (!gSuspendCheck) gSuspendCheck = g_idle_add(CheckSuspended, nullptr);
  return FALSE;
}

// ---- Windows the user moves and closes ----------------------------------------------------

gboolean Configure(GtkWidget* widget, GdkEventConfigure*, gpointer) {
  ShownWindow* shown = ShownOf(widget);
  if (!shown || !gtk_widget_get_realized(shown->area)) return FALSE;
  // The area's place on the screen: the toplevel's origin and the area's
  // offset in it (the drawing area has a window of its own, so its
  // allocation must not be added to that window's origin).
  int x = 0, y = 0, inX = 0, inY = 0;
  gdk_window_get_origin(gtk_widget_get_window(shown->window), &x, &y);
  gtk_widget_translate_coordinates(shown->area, shown->window, 0, 0, &inX, &inY);
  x += inX, y += inY;
  if (CorrectPlace(*shown, x, y) || (x == shown->placed.left && y == shown->placed.top)) return FALSE;
  gApplyingDesktopChange = true;
  MoveWindow(shown->ref, SInt16(x), SInt16(y), false);
  gApplyingDesktopChange = false;
  const int width = shown->placed.right - shown->placed.left, height = shown->placed.bottom - shown->placed.top;
  shown->placed = Rect{SInt16(y), SInt16(x), SInt16(y + height), SInt16(x + width)};
  // Moved by its title bar: kept as a drag of the program's would keep it.
  if (LWindow* window = LWindow::FetchWindowObject(shown->ref)) window->WindowDragged();
  return FALSE;
}

// The user resized the window: its content takes the new size after the wait.
void Allocated(GtkWidget* area, GdkRectangle* allocation, gpointer) {
  ShownWindow* shown = ShownOf(area);
  if (!shown || !gtk_window_get_resizable(GTK_WINDOW(shown->window))) return;
  const int width = shown->placed.right - shown->placed.left, height = shown->placed.bottom - shown->placed.top;
  if (allocation->width == width && allocation->height == height) return;
  shown->desktopWidth = allocation->width;
  shown->desktopHeight = allocation->height;
  shown->resized = true;
  gProgramHasWork = true;
}

// The close button of the title bar is the close box: a click in it, with
// the keys held now.
gboolean Delete(GtkWidget* widget, GdkEvent*, gpointer) {
  ShownWindow* shown = ShownOf(widget);
  if (!shown) return TRUE;
  Rect box;
  if (GetWindowBounds(shown->ref, kWindowCloseBoxRgn, &box) != noErr || EmptyRect(&box)) return TRUE;
  const Point at{SInt16((box.top + box.bottom) / 2), SInt16((box.left + box.right) / 2)};
  SelectWindow(shown->ref);
  Post(mouseDown, 0, at, ModifiersNow(true));
  Post(mouseUp, 0, at, ModifiersNow(false));
  return TRUE;  // never destroyed by the desktop
}

void MonitorsChanged(GdkDisplay*, GdkMonitor*, gpointer) { UpdateScreens(); }

void Realized(GtkWidget* area, gpointer) {
  if (ShownWindow* shown = ShownOf(area); shown && shown->im)
    gtk_im_context_set_client_window(shown->im, gtk_widget_get_window(area));
}

}  // namespace

void ConnectInput(ShownWindow& shown) {
  GtkWidget* area = shown.area;
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                  GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                                  GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
  g_signal_connect(area, "button-press-event", G_CALLBACK(ButtonPress), nullptr);
  g_signal_connect(area, "button-release-event", G_CALLBACK(ButtonRelease), nullptr);
  g_signal_connect(area, "motion-notify-event", G_CALLBACK(PointerMotion), nullptr);
  g_signal_connect(area, "scroll-event", G_CALLBACK(Scroll), nullptr);
  // Keys reach the window whatever widget has the focus.
  g_signal_connect(shown.window, "key-press-event", G_CALLBACK(KeyPress), nullptr);
  g_signal_connect(shown.window, "key-release-event", G_CALLBACK(KeyRelease), nullptr);
  g_signal_connect(shown.window, "focus-in-event", G_CALLBACK(FocusIn), nullptr);
  g_signal_connect(shown.window, "focus-out-event", G_CALLBACK(FocusOut), nullptr);
  g_signal_connect(shown.window, "configure-event", G_CALLBACK(Configure), nullptr);
  g_signal_connect(area, "size-allocate", G_CALLBACK(Allocated), nullptr);
  g_signal_connect(shown.window, "delete-event", G_CALLBACK(Delete), nullptr);
  shown.im = gtk_im_multicontext_new();
  g_signal_connect(area, "realize", G_CALLBACK(Realized), nullptr);
  g_signal_connect(shown.im, "commit", G_CALLBACK(Commit), nullptr);
}

void UpdateScreens() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return;
  std::vector<Rect> screens;
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  const auto add = [&screens](GdkMonitor* m) {
    GdkRectangle a;
    gdk_monitor_get_workarea(m, &a);
    screens.push_back(Rect{SInt16(a.y), SInt16(a.x), SInt16(a.y + a.height), SInt16(a.x + a.width)});
  };
  if (primary) add(primary);
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkMonitor* m = gdk_display_get_monitor(display, i);
    if (m != primary) add(m);
  }
  if (!screens.empty()) SetScreenRects(std::move(screens));
  static bool watching = false;
  if (!watching) {
    watching = true;
    g_signal_connect(display, "monitor-added", G_CALLBACK(MonitorsChanged), nullptr);
    g_signal_connect(display, "monitor-removed", G_CALLBACK(MonitorsChanged), nullptr);
  }
}

}  // namespace dzgtk
