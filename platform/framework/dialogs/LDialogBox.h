// Dialog boxes: windows that listen to their controls and pass each control's
// message on to their own listeners (the dialog handler). Return and Enter
// answer msg_OK when the default button is enabled; Escape and Command-period
// answer msg_Cancel when the cancel button is. Keys the dialog does not take
// go up the chain as for any window.
#pragma once

#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LWindow.h"

class LDialogBox : public LWindow, public LListener, public LBroadcaster {
 public:
  LDialogBox(const SWindowInfo& info, LCommander* superCommander, PaneIDT defaultButton = PaneIDT_Undefined,
             PaneIDT cancelButton = PaneIDT_Undefined);
  // From a layout: the window's description, then the pane ids of the default
  // and the cancel button (32-bit each; 0 for none).
  explicit LDialogBox(LStream* stream);

  void SetDefaultButton(PaneIDT button) { mDefaultButton = button; }
  void SetCancelButton(PaneIDT button) { mCancelButton = button; }
  PaneIDT GetDefaultButton() const { return mDefaultButton; }
  PaneIDT GetCancelButton() const { return mCancelButton; }

  // Makes the dialog listen to every pane of it that broadcasts.
  void ListenToControls();
  void ListenToMessage(MessageT message, void* ioParam) override;
  bool HandleKeyPress(const EventRecord& event) override;

 protected:
  void FinishCreateSelf() override;

 private:
  // Sends the message when the button is there and enabled.
  bool AnswerWith(PaneIDT button, MessageT message);

  PaneIDT mDefaultButton = PaneIDT_Undefined;
  PaneIDT mCancelButton = PaneIDT_Undefined;
};
