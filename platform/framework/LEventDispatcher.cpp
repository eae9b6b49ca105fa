#include "platform/framework/LEventDispatcher.h"

#include "platform/framework/LCommander.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UDesktop.h"
#include "platform/windows/MacWindows.h"

namespace {

WindowRef WindowOf(const EventRecord& event) { return reinterpret_cast<WindowRef>(event.message); }

}  // namespace

void LEventDispatcher::ProcessNextEvent() {
  EventRecord event;
  const bool gotEvent = WaitNextEvent(everyEvent, &event, SleepTime(), nullptr);
  if (ExecuteAttachments(msg_Event, &event)) {
    if (gotEvent)
      DispatchEvent(event);
    else
      UseIdleTime(event);
  }
  LPeriodical::DevoteTimeToRepeaters(event);
}

void LEventDispatcher::DispatchEvent(const EventRecord& event) {
  switch (event.what) {
    case mouseDown: EventMouseDown(event); break;
    case mouseUp: EventMouseUp(event); break;
    case keyDown: EventKeyDown(event); break;
    case autoKey: EventAutoKey(event); break;
    case keyUp: EventKeyUp(event); break;
    case updateEvt: EventUpdate(event); break;
    case activateEvt: EventActivate(event); break;
    case osEvt: EventOS(event); break;
    default: break;
  }
}

void LEventDispatcher::UseIdleTime(const EventRecord& event) { LPeriodical::DevoteTimeToIdlers(event); }

void LEventDispatcher::EventMouseDown(const EventRecord& event) {
  WindowRef macWindow = nullptr;
  const WindowPartCode part = FindWindow(event.where, &macWindow);
  if (LWindow* window = LWindow::FetchWindowObject(macWindow)) window->HandleClick(event, part);
}

void LEventDispatcher::EventKeyDown(const EventRecord& event) {
  if (LCommander* target = LCommander::GetTarget()) target->ProcessKeyPress(event);
}

void LEventDispatcher::EventAutoKey(const EventRecord& event) { EventKeyDown(event); }

// A window the framework does not know is marked drawn all the same, or its
// update event would come back on every pass.
void LEventDispatcher::EventUpdate(const EventRecord& event) {
  WindowRef macWindow = WindowOf(event);
  if (LWindow* window = LWindow::FetchWindowObject(macWindow)) {
    window->UpdatePort();
    return;
  }
  BeginUpdate(macWindow);
  EndUpdate(macWindow);
}

void LEventDispatcher::EventActivate(const EventRecord& event) {
  LWindow* window = LWindow::FetchWindowObject(WindowOf(event));
  if (!window) return;
  if (event.modifiers & activeFlag)
    window->Activate();
  else
    window->Deactivate();
}

void LEventDispatcher::EventOS(const EventRecord& event) {
  if ((event.message >> 24) != suspendResumeMessage) return;
  if (event.message & resumeFlag)
    EventResume(event);
  else
    EventSuspend(event);
}

void LEventDispatcher::EventSuspend(const EventRecord&) { UDesktop::Suspend(); }

void LEventDispatcher::EventResume(const EventRecord&) { UDesktop::Resume(); }
