// The standard alert: a movable modal window titled by its kind ("Note",
// "Caution", "Stop") with a message, an informative text under it and up
// to three titled buttons (default, cancel, other),
// which answers the item of the button hit: kAlertStdAlertOKButton (1) for
// the default, kAlertStdAlertCancelButton (2), kAlertStdAlertOtherButton (3).
// Return and Enter hit the default button, Escape and Command-period the
// cancel button when there is one.
//
// Every alert shown is recorded with the alert service (AlertsShown: id 0,
// its kind, the message and the informative text). Headless, without a
// presenter, nobody is there to click once the queued events are handled:
// the alert then takes the next scripted item (ScriptAlertItem), else its
// default button.
#pragma once

#include <string>
#include <string_view>

#include "platform/alerts/Alerts.h"
#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LEventDispatcher.h"
#include "platform/framework/core/LWindow.h"

enum : DialogItemIndex { kAlertStdAlertOtherButton = 3 };

enum AlertType : SInt16 { kAlertStopAlert = 0, kAlertNoteAlert = 1, kAlertCautionAlert = 2, kAlertPlainAlert = 3 };

// The buttons' titles (UTF-8; empty: no such button) and which is the
// default and which answers Escape.
struct SStandardAlertParams {
  bool movable = true;
  std::string defaultText = "OK";
  std::string cancelText;
  std::string otherText;
  DialogItemIndex defaultButton = kAlertStdAlertOKButton;
  DialogItemIndex cancelButton = 0;  // 0: no button answers Escape
};

class LStandardAlert : public LWindow, public LListener, public LEventDispatcher {
 public:
  // A hidden alert; message and informative text are UTF-8.
  LStandardAlert(AlertType type, std::string_view message, std::string_view informative,
                 const SStandardAlertParams& params);

  // Records the alert as shown, shows it in front, forgets any earlier answer.
  void Present();
  // Presents the alert unless it is up, handles events until a button is
  // hit, hides it; the item hit.
  DialogItemIndex Run();
  // One pass of the alert's loop: only the alert takes clicks and keys,
  // every window is drawn. The item hit (0: none yet).
  MessageT DoDialog();
  DialogItemIndex GetItemHit() const { return mItemHit; }

  void ListenToMessage(MessageT message, void* ioParam) override;
  bool HandleKeyPress(const EventRecord& event) override;

 protected:
  void EventMouseDown(const EventRecord& event) override;
  void EventKeyDown(const EventRecord& event) override;

 private:
  void HitButton(DialogItemIndex item);

  ShownAlert mRecord;
  SStandardAlertParams mParams;
  DialogItemIndex mItemHit = 0;
};
