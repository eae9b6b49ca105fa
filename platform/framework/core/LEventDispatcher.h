// The event dispatcher: one pass of the event loop takes the next event,
// lets the attachments see it (msg_Event) and, unless one of them took it,
// delivers it: a mouse-down to the window under it, a key to the target
// commander (a Command key to its menu command when that is enabled), an
// update to the window that needs drawing, an activate event to its window.
// When no event came, the idlers get time instead; the repeaters get time on
// every pass. A pass that set LCommander::sUpdateCommandStatus ends with the
// menus brought up to date.
#pragma once

#include "platform/framework/core/LAttachable.h"

class LEventDispatcher : public virtual LAttachable {
 public:
  LEventDispatcher() = default;
  ~LEventDispatcher() override = default;

  virtual void ProcessNextEvent();
  virtual void DispatchEvent(const EventRecord& event);
  // The idlers get time.
  virtual void UseIdleTime(const EventRecord& event);
  // The status sweep of the current menu bar after a pass, asking the target.
  virtual void UpdateMenus();

  // How long WaitNextEvent may sleep when nothing is queued, in ticks.
  void SetSleepTime(UInt32 ticks) { mSleepTime = ticks; }
  UInt32 GetSleepTime() const { return mSleepTime; }

  // The Command key of a key event runs its menu command through the
  // target's ProcessCommand when the target enables that command; true then.
  static bool ExecuteKeyCommand(const EventRecord& event);

 protected:
  virtual void EventMouseDown(const EventRecord& event);
  virtual void EventMouseUp(const EventRecord& event) {}
  virtual void EventKeyDown(const EventRecord& event);
  // A repeated key goes where a key goes.
  virtual void EventAutoKey(const EventRecord& event);
  virtual void EventKeyUp(const EventRecord& event) {}
  virtual void EventUpdate(const EventRecord& event);
  virtual void EventActivate(const EventRecord& event);
  // Suspend and resume (another program comes to the front, or leaves it).
  virtual void EventOS(const EventRecord& event);
  virtual void EventSuspend(const EventRecord& event);
  virtual void EventResume(const EventRecord& event);

 private:
  UInt32 mSleepTime = 6;
};
