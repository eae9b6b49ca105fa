#include "platform/framework/dialogs/StDialogHandler.h"

#include "platform/alerts/Alerts.h"
#include "platform/windows/MacWindows.h"

StDialogHandler::StDialogHandler(ResIDT layoutID, LCommander* superCommander) : LCommander(superCommander) {
  mDialog = UReanimator::CreateObject<LDialogBox>(layoutID, this);
  Start();
}

StDialogHandler::StDialogHandler(LDialogBox* dialog, LCommander* superCommander)
    : LCommander(superCommander), mDialog(dialog) {
  ThrowIfNil(dialog)->SetSuperCommander(this);
  Start();
}

void StDialogHandler::Start() {
  mDialog->AddListener(this);
  mDialog->Show();
  mDialog->Select();
}

StDialogHandler::~StDialogHandler() { delete mDialog; }

MessageT StDialogHandler::DoDialog() {
  mMessage = msg_Nothing;
  ProcessNextEvent();
  return mMessage;
}

bool StDialogHandler::AllowSubRemoval(LCommander* sub) {
  if (sub != mDialog) return true;
  mMessage = msg_Cancel;
  return false;
}

void StDialogHandler::EventMouseDown(const EventRecord& event) {
  WindowRef hit = nullptr;
  FindWindow(event.where, &hit);
  if (hit != mDialog->GetMacWindow()) {
    SysBeep(1);
    return;
  }
  LEventDispatcher::EventMouseDown(event);
}
