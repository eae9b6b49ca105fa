// The Event Manager: the event queue of EventRecords, the clock of 60 ticks
// a second, the keyboard state (the map of keys held down and the modifier
// bits it gives) and the mouse (where it is, whether its button is down).
//
// Headless, events come from whoever posts them: tests script whole gestures
// (press, pointer moves, release) and the desktop backend feeds the user's.
// The same queue serves both, so code that tracks the mouse runs unchanged.
#pragma once

#include <cstdio>
#include <string>

#include "platform/base/MacTypes.h"

struct OpaqueRgnHandle;
using RgnHandle = OpaqueRgnHandle*;

// ---- Event records ------------------------------------------------------------

using EventKind = UInt16;
using EventMask = UInt16;
using EventModifiers = UInt16;

enum : EventKind {
  nullEvent = 0,
  mouseDown = 1,
  mouseUp = 2,
  keyDown = 3,
  keyUp = 4,
  autoKey = 5,
  updateEvt = 6,
  activateEvt = 8,
  osEvt = 15,
};

enum : EventMask {
  mDownMask = 1 << mouseDown,
  mUpMask = 1 << mouseUp,
  keyDownMask = 1 << keyDown,
  keyUpMask = 1 << keyUp,
  autoKeyMask = 1 << autoKey,
  updateMask = 1 << updateEvt,
  activMask = 1 << activateEvt,
  osMask = 1 << osEvt,
  everyEvent = 0xFFFF,
};

// The message of a key event: the character in the low byte, the virtual key
// code in the next. An OS event names its kind in the high byte.
enum : UInt32 {
  charCodeMask = 0x000000FF,
  keyCodeMask = 0x0000FF00,
  osEvtMessageMask = 0xFF000000,
  mouseMovedMessage = 0xFA,
  suspendResumeMessage = 0x01,
  resumeFlag = 1,  // of a suspend-resume message: set for resume
};

// Modifier bits: the event's modifier word.
enum : EventModifiers {
  activeFlag = 0x0001,  // of an activate event: set to activate, clear to deactivate
  btnState = 0x0080,    // set while the mouse button is up
  cmdKey = 0x0100,
  shiftKey = 0x0200,
  alphaLock = 0x0400,
  optionKey = 0x0800,
  controlKey = 0x1000,
};

struct EventRecord {
  EventKind what = nullEvent;
  unsigned long message = 0;  // key: char and key code; update and activate: the WindowRef
  UInt32 when = 0;     // ticks
  Point where;         // global
  EventModifiers modifiers = 0;
  // A key event's character as a Unicode code point when Mac OS Roman lacks
  // it (a Greek letter, most math signs): the message's character byte is
  // then 0. 0 for every other event and character.
  UInt32 unicode = 0;
};

// Virtual key codes of the keys the program names.
enum : UInt8 {
  kVK_ANSI_Period = 0x2F,
  kVK_Return = 0x24,
  kVK_Tab = 0x30,
  kVK_Space = 0x31,
  kVK_Delete = 0x33,
  kVK_Escape = 0x35,
  kVK_RightCommand = 0x36,
  kVK_Command = 0x37,
  kVK_Shift = 0x38,
  kVK_CapsLock = 0x39,
  kVK_Option = 0x3A,
  kVK_Control = 0x3B,
  kVK_RightShift = 0x3C,
  kVK_RightOption = 0x3D,
  kVK_RightControl = 0x3E,
  kVK_ANSI_KeypadClear = 0x47,
  kVK_ANSI_KeypadEnter = 0x4C,
  kVK_Help = 0x72,
  kVK_Home = 0x73,
  kVK_PageUp = 0x74,
  kVK_ForwardDelete = 0x75,
  kVK_End = 0x77,
  kVK_PageDown = 0x79,
  kVK_LeftArrow = 0x7B,
  kVK_RightArrow = 0x7C,
  kVK_DownArrow = 0x7D,
  kVK_UpArrow = 0x7E,
};

// ---- The clock -------------------------------------------------------------------

// Ticks (60 a second) since the clock was first read, or the test clock's value.
UInt32 TickCount();
// Waits that many ticks (on the test clock: moves it on); the tick count after.
void Delay(UInt32 ticks, UInt32* finalTicks);
// The double-click interval and the caret's blink interval, in ticks.
UInt32 GetDblTime();
UInt32 GetCaretTime();

// The test clock: TickCount() gives `now` and moves only when told to (or by
// Delay). UseSystemTickCount() goes back to real time.
void SetManualTickCount(UInt32 now);
void AdvanceTickCount(UInt32 ticks);
void UseSystemTickCount();

// ---- The keyboard ---------------------------------------------------------------------

// 128 keys, one bit each: bit (code mod 8) of byte (code / 8).
using KeyMapByteArray = UInt8[16];
using KeyMap = UInt32[4];

// Fills the map of the keys held down now.
void GetKeys(KeyMap keys);
// Whether the key is held down now (false for a code past the map).
bool IsKeyDown(UInt8 virtualKeyCode);
// The modifier bits of the keys held down now, and btnState while the mouse
// button is up.
UInt32 GetCurrentKeyModifiers();

// The live key state, set by the display backend (and by tests).
void SetKeyDown(UInt8 virtualKeyCode, bool down);
void ReleaseAllKeys();

// The character the keyboard layout gives for the key at a place, without
// modifiers, as a Mac OS Roman byte; 0 when it gives none there. Headless
// the layout is a US keyboard's; the display backend puts the desktop's
// layout in its place (null: the US layout again).
UInt8 KeyCharacterOfKeyCode(UInt8 virtualKeyCode);
using KeyLayout = UInt8 (*)(UInt8 virtualKeyCode);
void SetKeyLayout(KeyLayout layout);

// ---- The mouse -------------------------------------------------------------------------

// Where the pointer is, in global coordinates or in the current port's.
void GetGlobalMouse(Point* where);
void GetMouse(Point* where);
// Whether the button is down now.
Boolean Button();
// While a press lasts: true until its release is next among the mouse events
// queued. Pointer moves queued before the release are taken one per call, so a
// tracking loop sees the pointer go where the gesture went. With nothing
// queued the press has ended (headless, nobody holds the button).
// WaitMouseUp also takes the release from the queue; StillDown leaves it.
Boolean StillDown();
Boolean WaitMouseUp();
// While the press lasts: true as soon as the pointer has gone more than two
// pixels from initialGlobal (the press becomes a drag), false when the
// button is released first.
Boolean WaitMouseMoved(Point initialGlobal);

// The live mouse state, set by the display backend (and by tests).
void SetMouseState(Point globalWhere, bool buttonDown);

// ---- The mouse wheel -----------------------------------------------------------------------
// One notch of the wheel: which axis, which way (positive: up, or left), the
// modifiers and where the pointer was (global). The display backend posts
// them; WaitNextEvent hands those posted to the wheel handler before it
// looks for events, between passes of the event loop.

enum : UInt16 { kEventMouseWheelAxisX = 0, kEventMouseWheelAxisY = 1 };

struct MouseWheelRecord {
  UInt16 axis = kEventMouseWheelAxisY;
  SInt32 delta = 0;
  EventModifiers modifiers = 0;
  Point where;
};

using MouseWheelHandler = void (*)(const MouseWheelRecord& wheel);
// Null: posted notches are dropped.
void SetMouseWheelHandler(MouseWheelHandler handler);
MouseWheelHandler GetMouseWheelHandler();
void PostMouseWheel(const MouseWheelRecord& wheel);

// ---- The queue -----------------------------------------------------------------------------

// Queues an event of that kind and message, stamped with the clock, the
// pointer and the modifiers of now. paramErr for null and update events.
OSErr PostEvent(EventKind kind, UInt32 message);
// Queues an event as it stands (tests and the display backend).
void QueueEventRecord(const EventRecord& event);

// Takes the first event of the mask: queued events first, in order, then a
// window that needs drawing (updateEvt), else a null event with the clock,
// pointer and modifiers of now (false). Taking a mouse event moves the live
// pointer and button.
Boolean GetNextEvent(EventMask mask, EventRecord* event);
// As GetNextEvent; with nothing to take and a waiter set, it waits until an
// event comes, a window needs drawing, the pointer leaves mouseRgn (a global
// region; null: no region) or sleepTicks pass. Leaving the region gives a
// mouse-moved OS event when the mask takes OS events. Without a waiter it
// never waits.
Boolean WaitNextEvent(EventMask mask, EventRecord* event, UInt32 sleepTicks, RgnHandle mouseRgn);
// A check run before every wait for an event, by the main loop and by every
// modal loop alike (dialogs, alerts): the program's way to act on a request
// that came from outside (a termination signal) whatever loop is running.
// Null: none.
void SetEventWaitCheck(void (*check)());
// Like GetNextEvent, leaving the event where it is.
Boolean EventAvail(EventMask mask, EventRecord* event);
// Removes the queued events of the mask, up to the first of stopMask.
void FlushEvents(EventMask whichMask, EventMask stopMask);

// The display backend waits for the desktop: the waiter handles what the
// desktop sends (posting events, moving the pointer), blocking for at most
// `ticks` when nothing is pending (0: only what is pending). It returns true
// when the desktop handed the program something outside the event queue (a
// menu choice, a launch's request): the wait then ends at once. Null: no
// waiting.
using EventWaiter = bool (*)(UInt32 ticks);
void SetEventWaiter(EventWaiter waiter);
// Whether events can still come that are not queued yet: a desktop is there
// (a waiter is set). Headless, what is queued is all there will be, so a
// loop waiting for the user ends when the queue holds nothing for it.
bool EventsCanStillCome();

// The window service makes update events: it fills in the next one when a
// window needs drawing (EventAvail peeks, so filling must not change state).
using UpdateEventSource = bool (*)(EventRecord* event);
void SetUpdateEventSource(UpdateEventSource source);

// While set, each event GetNextEvent or WaitNextEvent hands out (null events
// aside) and each wheel notch handed to the handler is written as one line
// (the program writes the hops of its walks into the same file:
// platform/base/WalkHops.h).
void SetEventLog(std::FILE* log);
// The line of an event, as the log writes it (without the line break).
std::string EventLogLine(const EventRecord& event);

// Empties the queue and resets the clock, keys and mouse (tests).
void ResetEventState();
