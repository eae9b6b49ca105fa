// Dialog boxes: windows that listen to their controls and pass each control's
// message on to their own listeners (the dialog handler). Return and Enter
// click the default button when it is enabled, Escape and Command-period the
// cancel button: a control shows itself pressed and sends its own message
// (900 and 901 by the pane ID convention); a button that is no control
// answers msg_OK or msg_Cancel. Keys the dialog does not take go up the
// chain as for any window.
#pragma once

#include <vector>

#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LWindow.h"

// The keys that answer a dialog: Return or Enter, its default button;
// Escape or Command-period, its cancel button.
bool IsDialogConfirmKey(const EventRecord& event);
bool IsDialogCancelKey(const EventRecord& event);

class LDialogBox : public LWindow, public LListener, public LBroadcaster {
 public:
  LDialogBox(const SWindowInfo& info, LCommander* superCommander, PaneIDT defaultButton = PaneIDT_Undefined,
             PaneIDT cancelButton = PaneIDT_Undefined);
  // From a layout: the window's description, then the pane ids of the default
  // and the cancel button (32-bit each; 0 for none).
  explicit LDialogBox(LStream* stream);

  // The default button is drawn as such.
  void SetDefaultButton(PaneIDT button);
  void SetCancelButton(PaneIDT button) { mCancelButton = button; }
  // A letter that clicks a button when typed with Command or Option (Ctrl
  // or Alt on the desktop): an alert's third answer, Don't Save.
  void SetButtonKey(UInt8 letter, PaneIDT button);
  PaneIDT GetDefaultButton() const { return mDefaultButton; }
  PaneIDT GetCancelButton() const { return mCancelButton; }

  // Makes the dialog listen to every pane of it that broadcasts.
  void ListenToControls();
  void ListenToMessage(MessageT message, void* ioParam) override;
  bool HandleKeyPress(const EventRecord& event) override;

 protected:
  void FinishCreateSelf() override;

 private:
  // Clicks the button when it is there and enabled.
  bool AnswerWith(PaneIDT button, MessageT message);
  void MarkDefaultButton(bool isDefault);

  PaneIDT mDefaultButton = PaneIDT_Undefined;
  PaneIDT mCancelButton = PaneIDT_Undefined;
  struct ButtonKey {
    UInt8 letter;  // upper case
    PaneIDT button;
  };
  std::vector<ButtonKey> mButtonKeys;
};
