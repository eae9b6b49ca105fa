// Runs a modal dialog: each DoDialog() is one pass of an event loop of its
// own in which only the dialog takes clicks and keys (a click elsewhere
// beeps and changes nothing), every window still gets its updates, and of
// the menus only the Edit commands the dialog's fields enable stay on. The
// handler is the dialog's super commander and hears what the dialog
// broadcasts; DoDialog returns the last message of its pass (msg_Nothing
// when none came).
#pragma once

#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LEventDispatcher.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/LDialogBox.h"

class StDialogHandler : public LEventDispatcher, public LCommander, public LListener {
 public:
  // Builds the dialog of that layout under the handler; 'nilP' when the
  // layout's first object is no dialog box. The dialog is shown.
  StDialogHandler(ResIDT layoutID, LCommander* superCommander);
  // Takes an existing dialog over (it becomes the handler's sub commander).
  StDialogHandler(LDialogBox* dialog, LCommander* superCommander);
  // Deletes the dialog.
  ~StDialogHandler() override;

  LDialogBox* GetDialog() const { return mDialog; }
  MessageT DoDialog();

  void ListenToMessage(MessageT message, void* ioParam) override { mMessage = message; }
  // The dialog's close box cancels; the dialog stays until the handler goes.
  bool AllowSubRemoval(LCommander* sub) override;
  // Commands that the dialog's chain leaves are off, and go no further.
  bool ObeyCommand(CommandT command, void* ioParam) override { return false; }
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override {}

 protected:
  void EventMouseDown(const EventRecord& event) override;

 private:
  void Start();

  LDialogBox* mDialog = nullptr;
  MessageT mMessage = msg_Nothing;
};
