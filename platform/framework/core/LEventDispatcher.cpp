/*
 * Runs one pass of the event loop and routes its event by type to a window, the target commander
 * or the desktop. ProcessNextEvent calls DispatchEvent, whose switch picks a virtual handler, so a
 * subclass can replace the treatment of a single kind of event. LCommander's update flag links the
 * handlers to the end of the pass, where one menu sweep answers however many requests were made.
 */
#include "platform/framework/core/LEventDispatcher.h"

#include "platform/base/WalkHops.h"
#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/windows/MacWindows.h"

namespace {

WindowRef WindowOf(const EventRecord& event) { return reinterpret_cast<WindowRef>(event.message); }

}  // namespace

void LEventDispatcher::ProcessNextEvent() {
  LCommander::SetUpdateCommandStatus(false);
  EventRecord event;
  const bool gotEvent = WaitNextEvent(everyEvent, &event, mSleepTime, nullptr);
  // The attachments see the event even when WaitNextEvent returned false. A false result here
  // skips both delivery and idle time, but not the repeaters below.
  if (ExecuteAttachments(msg_Event, &event)) {
    if (gotEvent)
      DispatchEvent(event);
    else
      UseIdleTime(event);
  }
  LPeriodical::DevoteTimeToRepeaters(event);
  if (LCommander::GetUpdateCommandStatus()) UpdateMenus();
}

void LEventDispatcher::UpdateMenus() {
  LCommander::SetUpdateCommandStatus(false);
  // The empty reason means kAfterEvent, so the sweep covers the whole bar and not one opening
  // menu.
  if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar()) bar->UpdateMenus(LCommander::GetTarget(), {});
}

bool LEventDispatcher::ExecuteKeyCommand(const EventRecord& event) {
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  LCommander* target = LCommander::GetTarget();
  if (!bar || !target || !(event.modifiers & cmdKey)) return false;
  const CommandT command = bar->FindKeyCommand(event);
  // The target is asked afresh, because the enabled state stored in the menu item dates from the
  // last sweep. A false result lets EventKeyDown pass the key on as an ordinary key press.
  if (command == cmd_Nothing || !target->IsCommandEnabled(command)) return false;
  LCommander::SetUpdateCommandStatus(true);
  target->ProcessCommand(command, nullptr);
  return true;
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
  DZ_WALK_HOP();
  if (ExecuteKeyCommand(event)) return;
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
  // One event type serves both directions; activeFlag in the modifiers tells activation from
  // deactivation.
  if (event.modifiers & activeFlag)
    window->Activate();
  else
    window->Deactivate();
}

void LEventDispatcher::EventOS(const EventRecord& event) {
  // The top byte of the message holds the kind of OS event and a low bit the direction: 0x01000001
  // is a resume, 0x01000000 a suspend.
  if ((event.message >> 24) != suspendResumeMessage) return;
  if (event.message & resumeFlag)
    EventResume(event);
  else
    EventSuspend(event);
}

void LEventDispatcher::EventSuspend(const EventRecord&) { UDesktop::Suspend(); }

void LEventDispatcher::EventResume(const EventRecord&) { UDesktop::Resume(); }
