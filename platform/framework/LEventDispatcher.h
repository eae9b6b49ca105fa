// The event dispatcher: one pass of the event loop takes the next event,
// lets the attachments see it (msg_Event) and, unless one of them took it,
// delivers it: a mouse-down to the window under it, a key to the target
// commander, an update to the window that needs drawing, an activate event
// to its window. When no event came, the idlers get time instead; the
// repeaters get time on every pass.
#pragma once

#include "platform/framework/LAttachable.h"

class LEventDispatcher : public virtual LAttachable {
 public:
  LEventDispatcher() = default;
  ~LEventDispatcher() override = default;

  virtual void ProcessNextEvent();
  virtual void DispatchEvent(const EventRecord& event);
  // The idlers get time.
  virtual void UseIdleTime(const EventRecord& event);
  // How long a pass may wait for an event, in ticks, when a desktop makes
  // WaitNextEvent wait.
  virtual UInt32 SleepTime() const { return 0; }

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
};
