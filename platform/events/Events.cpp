/*
 * Holds the queue, key map, pointer, clock and installed hooks in one process-wide state that the
 * functions here share through State(). Posted records wait in the queue until GetNextEvent or the
 * press-tracking calls take them. Taking a mouse record is what moves the live pointer and button,
 * so that state trails whatever is still queued. WaitNextEvent wraps GetNextEvent in a loop that
 * first delivers wheel notches and then lets the waiter bring in more. Nothing here locks, so
 * calls must not overlap between threads.
 */
#include "platform/events/Events.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>

#include "platform/base/WalkHops.h"
#include "platform/draw/Quickdraw.h"

namespace {

// The initial values are what ResetEventState goes back to. It carries the hooks and the log
// across by name, so a hook added here must be added there too if it is to survive a reset.
struct EventState {
  std::deque<EventRecord> queue;
  KeyMapByteArray keys{};
  Point mouse;
  bool buttonDown = false;
  bool manualClock = false;
  UInt32 manualTicks = 0;
  UpdateEventSource updates = nullptr;
  EventWaiter waiter = nullptr;
  MouseWheelHandler wheelHandler = nullptr;
  std::deque<MouseWheelRecord> wheels;
  std::FILE* log = nullptr;
};

// Built on first use, so a call made while other files' statics are being initialised still finds
// it ready.
EventState& State() {
  static EventState state;
  return state;
}

constexpr UInt32 kDoubleClickTicks = 30;
constexpr UInt32 kCaretBlinkTicks = 30;

// The modifier bit each modifier key gives.
struct ModifierKey {
  UInt8 code;
  EventModifiers bit;
};
constexpr ModifierKey kModifierKeys[] = {
    {kVK_Command, cmdKey},       {kVK_RightCommand, cmdKey}, {kVK_Shift, shiftKey},     {kVK_RightShift, shiftKey},
    {kVK_CapsLock, alphaLock},   {kVK_Option, optionKey},   {kVK_RightOption, optionKey},
    {kVK_Control, controlKey},   {kVK_RightControl, controlKey},
};

// A kind of 16 or more has no bit in a 16-bit mask, so even everyEvent does not match it. For
// example mouseUp (2) matches mask 0x0004.
bool InMask(EventKind kind, EventMask mask) { return kind < 16 && ((mask >> kind) & 1); }

// The kind sits in the top byte: 0xFA000000 shifts down to 0xFA. A suspend or resume record is
// also an osEvt but fails this test, so press tracking steps over it.
bool IsPointerMove(const EventRecord& e) {
  return e.what == osEvt && (e.message >> 24) == mouseMovedMessage;
}

bool IsMouseEvent(const EventRecord& e) { return e.what == mouseDown || e.what == mouseUp || IsPointerMove(e); }

// Taking an event moves the live pointer and button along with it.
void Follow(const EventRecord& e) {
  EventState& s = State();
  if (!IsMouseEvent(e)) return;
  s.mouse = e.where;
  if (e.what == mouseDown) s.buttonDown = true;
  if (e.what == mouseUp) s.buttonDown = false;
}

// Also the starting stamp for PostEvent and for the mouse-moved event of WaitNextEvent, which then
// overwrite the kind and message.
EventRecord NullEventNow() {
  EventRecord e;
  e.what = nullEvent;
  e.when = TickCount();
  e.where = State().mouse;
  e.modifiers = EventModifiers(GetCurrentKeyModifiers());
  return e;
}

// Finds the event GetNextEvent would take; `at` is its place in the queue,
// or the queue's end for an update or null event.
bool FindNext(EventMask mask, EventRecord* event, std::deque<EventRecord>::iterator* at) {
  EventState& s = State();
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (InMask(it->what, mask)) {
      *event = *it;
      *at = it;
      return true;
    }
  }
  *at = s.queue.end();
  // The update source is asked only when no queued record matches. The iterator stays at the
  // queue's end, which tells GetNextEvent that there is nothing to erase.
  if (InMask(updateEvt, mask) && s.updates && s.updates(event)) return true;
  *event = NullEventNow();
  return false;
}

// The tracking step shared by StillDown and WaitMouseUp: pointer moves are
// taken one at a time; a release (or a new press) ends the press. With
// nothing queued, a desktop is asked once for what it has (the user may
// still hold the button: the pointer's place is then live); headless, the
// press is over.
Boolean TrackPress(bool takeRelease) {
  EventState& s = State();
  // The second pass sees what the waiter has just queued. If that holds no mouse event either, the
  // live button decides, so a button held still keeps the press going.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
      // Keys and other records ahead of the release are stepped over and stay queued for the event
      // loop.
      if (!IsMouseEvent(*it)) continue;
      if (IsPointerMove(*it)) {
        // The clock test below takes a signed difference so that it holds across the 32-bit wrap:
        // a move at tick 5 with the clock at 0xFFFFFFFE gives 7 and moves the clock on. An earlier
        // time gives a negative value and leaves it alone.
        Follow(*it);
        // A scripted gesture carries its own times: on the test clock the
        // press has lasted at least until its latest pointer move.
        if (s.manualClock && SInt32(it->when - s.manualTicks) > 0) s.manualTicks = it->when;
        s.queue.erase(it);
        return true;
      }
      // When the release is left queued, the live button stays down until something takes that
      // record. A new press is left queued in both modes.
      if (it->what == mouseUp && takeRelease) {
        Follow(*it);
        s.queue.erase(it);
      }
      return false;
    }
    if (!s.waiter) break;
    if (pass == 0) s.waiter(1);
  }
  if (s.waiter) return s.buttonDown;
  // Button() and the btnState modifier then agree that the button is up, although no release was
  // taken.
  s.buttonDown = false;  // nothing scripted: the press is over
  return false;
}

const char* KindName(EventKind kind) {
  static const char* const names[16] = {"nullEvent", "mouseDown", "mouseUp", "keyDown", "keyUp", "autoKey",
                                        "updateEvt", "diskEvt",   "activateEvt", "kind9", "networkEvt",
                                        "driverEvt", "app1Evt",   "app2Evt",  "app3Evt", "osEvt"};
  return kind < 16 ? names[kind] : "highLevelEvent";
}

void Log(const std::string& line) {
  if (std::FILE* log = State().log) {
    std::fprintf(log, "%s\n", line.c_str());
    // Flushed line by line, so the lines before a crash are already in the file.
    std::fflush(log);
  }
}

// Hands the posted wheel notches to the handler, in order.
void DeliverWheels() {
  EventState& s = State();
  while (!s.wheels.empty()) {
    // Copied and removed before the handler runs: a handler that enters an event loop of its own
    // comes back here and must not meet the same notch again.
    const MouseWheelRecord wheel = s.wheels.front();
    s.wheels.pop_front();
    char line[96];
    std::snprintf(line, sizeof line, "wheel axis=%u delta=%d modifiers=0x%04X where=%d,%d", unsigned(wheel.axis),
                  int(wheel.delta), unsigned(wheel.modifiers), int(wheel.where.h), int(wheel.where.v));
    Log(line);
    if (s.wheelHandler) s.wheelHandler(wheel);
  }
}

}  // namespace

std::string EventLogLine(const EventRecord& event) {
  char line[160];
  // The mask keeps 32 bits of the message where unsigned long is wider, so the field has at most
  // eight digits. The count returned is the length the text needs, not what fitted, so this part
  // must stay shorter than the buffer.
  int n = std::snprintf(line, sizeof line, "%s message=0x%08lX modifiers=0x%04X where=%d,%d", KindName(event.what),
                        event.message & 0xFFFFFFFFul, unsigned(event.modifiers), int(event.where.h),
                        int(event.where.v));
  std::string out(line, size_t(std::max(n, 0)));
  if (event.what == keyDown || event.what == keyUp || event.what == autoKey) {
    // A message of 0x240D gives char=0x0D key=36.
    std::snprintf(line, sizeof line, " char=0x%02lX key=%lu", event.message & charCodeMask,
                  (event.message & keyCodeMask) >> 8);
    out += line;
    if (event.unicode != 0) {
      std::snprintf(line, sizeof line, " unicode=U+%04X", unsigned(event.unicode));
      out += line;
    }
  } else if (event.what == osEvt && (event.message >> 24) == suspendResumeMessage) {
    out += event.message & resumeFlag ? " resume" : " suspend";
  }
  return out;
}

void SetEventLog(std::FILE* log) { State().log = log; }

void SetMouseWheelHandler(MouseWheelHandler handler) { State().wheelHandler = handler; }
MouseWheelHandler GetMouseWheelHandler() { return State().wheelHandler; }

void PostMouseWheel(const MouseWheelRecord& wheel) { State().wheels.push_back(wheel); }

// ---- The clock ----------------------------------------------------------------------

UInt32 TickCount() {
  EventState& s = State();
  if (s.manualClock) return s.manualTicks;
  static const auto start = std::chrono::steady_clock::now();
  auto elapsed = std::chrono::steady_clock::now() - start;
  // Multiplying before dividing keeps the fraction until the end: 50 ms gives 3000 / 1000 = 3
  // ticks.
  return UInt32(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() * 60 / 1000);
}

void Delay(UInt32 ticks, UInt32* finalTicks) {
  EventState& s = State();
  // On the real clock the product is widened to 64 bits first, since 32 bits would overflow from
  // 4,294,968 ticks on. Three ticks sleep 50 ms.
  if (s.manualClock)
    s.manualTicks += ticks;
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(UInt64(ticks) * 1000 / 60));
  if (finalTicks) *finalTicks = TickCount();
}

UInt32 GetDblTime() { return kDoubleClickTicks; }
UInt32 GetCaretTime() { return kCaretBlinkTicks; }

void SetManualTickCount(UInt32 now) {
  State().manualClock = true;
  State().manualTicks = now;
}

// Does not switch the test clock on. SetManualTickCount does that, and it overwrites anything
// added before.
void AdvanceTickCount(UInt32 ticks) { State().manualTicks += ticks; }

void UseSystemTickCount() { State().manualClock = false; }

// ---- The keyboard -------------------------------------------------------------------------

void GetKeys(KeyMap keys) { std::memcpy(keys, State().keys, sizeof State().keys); }

// Left and right keys share a bit, so holding both changes nothing. Command and Shift with the
// button up give 0x0100 + 0x0200 + 0x0080 = 0x0380.
UInt32 GetCurrentKeyModifiers() {
  UInt32 modifiers = State().buttonDown ? 0 : btnState;
  for (const ModifierKey& k : kModifierKeys)
    if (IsKeyDown(k.code)) modifiers |= k.bit;
  return modifiers;
}

// Code 0x37 (55) is bit 7 of byte 6. The range test comes first because the map ends at byte 15.
bool IsKeyDown(UInt8 code) { return code < 128 && ((State().keys[code / 8] >> (code % 8)) & 1); }

void SetKeyDown(UInt8 code, bool down) {
  if (code >= 128) return;
  UInt8& byte = State().keys[code / 8];
  const UInt8 bit = UInt8(1u << (code % 8));
  byte = down ? UInt8(byte | bit) : UInt8(byte & ~bit);
}

void ReleaseAllKeys() { std::memset(State().keys, 0, sizeof State().keys); }

// ---- The mouse ------------------------------------------------------------------------------

void GetGlobalMouse(Point* where) {
  if (where) *where = State().mouse;
}

void GetMouse(Point* where) {
  if (!where) return;
  *where = State().mouse;
  GlobalToLocal(where);
}

Boolean Button() { return State().buttonDown; }
Boolean StillDown() { return TrackPress(false); }
Boolean WaitMouseUp() { return TrackPress(true); }

Boolean WaitMouseMoved(Point initialGlobal) {
  constexpr int kSlop = 2;
  // StillDown takes one move per call, so the move that ends the wait is already gone from the
  // queue, while a release stays there. From (10,10), a move to (12,12) is still a click and
  // (13,10) is a drag.
  while (StillDown()) {
    Point now;
    GetGlobalMouse(&now);
    if (std::abs(now.h - initialGlobal.h) > kSlop || std::abs(now.v - initialGlobal.v) > kSlop) return true;
  }
  return false;
}

// Queues nothing. A mouse record taken later overwrites both values with its own.
void SetMouseState(Point globalWhere, bool buttonDown) {
  State().mouse = globalWhere;
  State().buttonDown = buttonDown;
}

// ---- The queue ---------------------------------------------------------------------------------

OSErr PostEvent(EventKind kind, UInt32 message) {
  // Null and update events are made on demand by FindNext, and a kind past 15 could not be
  // selected by a mask.
  if (kind == nullEvent || kind == updateEvt || kind >= 16) return paramErr;
  EventRecord e = NullEventNow();
  e.what = kind;
  e.message = message;
  State().queue.push_back(e);
  return noErr;
}

void QueueEventRecord(const EventRecord& event) {
  DZ_WALK_HOP();
  State().queue.push_back(event);
}

Boolean GetNextEvent(EventMask mask, EventRecord* event) {
  if (!event) return false;
  std::deque<EventRecord>::iterator at;
  const bool found = FindNext(mask, event, &at);
  if (at != State().queue.end()) {
    State().queue.erase(at);
    // Works from the caller's copy, as the queued record is already erased.
    Follow(*event);
  }
  if (found) Log(EventLogLine(*event));
  return found;
}

namespace {
void (*gEventWaitCheck)() = nullptr;
}  // namespace

void SetEventWaitCheck(void (*check)()) { gEventWaitCheck = check; }

Boolean WaitNextEvent(EventMask mask, EventRecord* event, UInt32 sleepTicks, RgnHandle mouseRgn) {
  // Runs ahead of the null check and the headless path, so each call reaches it.
  if (gEventWaitCheck) gEventWaitCheck();
  if (!event) return false;
  const EventWaiter waiter = State().waiter;
  if (!waiter) {
    DeliverWheels();
    return GetNextEvent(mask, event);
  }
  // The sum is kept in 64 bits so that a very long sleep cannot wrap into the past: tick 100 plus
  // 0xFFFFFFFF is 4,294,967,395.
  const UInt64 deadline = UInt64(TickCount()) + sleepTicks;
  // The waiter is asked at least once before the deadline counts, so a sleep of 0 still picks up
  // what the desktop has pending.
  for (bool waited = false;; waited = true) {
    DeliverWheels();
    if (GetNextEvent(mask, event)) return true;
    if (mouseRgn && !PtInRgn(State().mouse, mouseRgn)) {
      // The record then holds the null event that GetNextEvent has just filled in.
      if (!InMask(osEvt, mask)) return false;
      *event = NullEventNow();
      event->what = osEvt;
      event->message = UInt32(mouseMovedMessage) << 24;
      return true;
    }
    const UInt64 now = TickCount();
    if (waited && now >= deadline) return false;
    // True ends the wait after one last look at the queue, even if that finds only a null event.
    // False goes round again until the deadline.
    if (waiter(UInt32(std::min<UInt64>(deadline > now ? deadline - now : 0, 0xFFFFFFFFu)))) {
      DeliverWheels();
      return GetNextEvent(mask, event);
    }
  }
}

Boolean EventAvail(EventMask mask, EventRecord* event) {
  if (!event) return false;
  std::deque<EventRecord>::iterator at;
  // Nothing is followed or logged here, so peeking at a press leaves the live pointer and button
  // as they were.
  return FindNext(mask, event, &at);
}

void FlushEvents(EventMask whichMask, EventMask stopMask) {
  auto& queue = State().queue;
  for (auto it = queue.begin(); it != queue.end();) {
    // Tested before the removal, so an event in both masks stops the flush and stays. With
    // keyDown, mouseDown, keyDown queued, flushing keys up to mouseDown removes only the first.
    if (InMask(it->what, stopMask)) break;
    it = InMask(it->what, whichMask) ? queue.erase(it) : it + 1;
  }
}

void SetUpdateEventSource(UpdateEventSource source) { State().updates = source; }

void SetEventWaiter(EventWaiter waiter) { State().waiter = waiter; }
bool EventsCanStillCome() { return State().waiter != nullptr; }

void ResetEventState() {
  EventState& s = State();
  const UpdateEventSource updates = s.updates;
  const EventWaiter waiter = s.waiter;
  const MouseWheelHandler wheelHandler = s.wheelHandler;
  std::FILE* log = s.log;
  // Also puts the system clock back and drops undelivered wheel notches. The wait check lies
  // outside this struct and stays set.
  s = EventState{};
  s.updates = updates;
  s.waiter = waiter;
  s.wheelHandler = wheelHandler;
  s.log = log;
}
