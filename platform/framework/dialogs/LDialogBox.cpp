#include "platform/framework/dialogs/LDialogBox.h"

#include "platform/framework/core/LStream.h"

namespace {

enum : UInt8 { kReturnChar = 0x0D, kEnterChar = 0x03, kEscapeChar = 0x1B };

UInt8 CharOf(const EventRecord& event) { return UInt8(event.message & charCodeMask); }
UInt8 KeyCodeOf(const EventRecord& event) { return UInt8((event.message & keyCodeMask) >> 8); }

bool IsConfirmKey(const EventRecord& event) {
  return CharOf(event) == kReturnChar || CharOf(event) == kEnterChar || KeyCodeOf(event) == kVK_Return ||
         KeyCodeOf(event) == kVK_ANSI_KeypadEnter;
}

bool IsCancelKey(const EventRecord& event) {
  return CharOf(event) == kEscapeChar || KeyCodeOf(event) == kVK_Escape ||
         ((event.modifiers & cmdKey) && CharOf(event) == '.');
}

}  // namespace

LDialogBox::LDialogBox(const SWindowInfo& info, LCommander* superCommander, PaneIDT defaultButton,
                       PaneIDT cancelButton)
    : LWindow(info, superCommander), mDefaultButton(defaultButton), mCancelButton(cancelButton) {}

LDialogBox::LDialogBox(LStream* stream) : LWindow(stream) { *stream >> mDefaultButton >> mCancelButton; }

void LDialogBox::FinishCreateSelf() { ListenToControls(); }

void LDialogBox::ListenToControls() {
  auto listenIn = [this](auto& self, const LView& view) -> void {
    for (LPane* pane : view.GetSubPanes()) {
      if (auto* control = dynamic_cast<LBroadcaster*>(pane)) control->AddListener(this);
      if (auto* inner = dynamic_cast<LView*>(pane)) self(self, *inner);
    }
  };
  listenIn(listenIn, *this);
}

void LDialogBox::ListenToMessage(MessageT message, void* ioParam) { BroadcastMessage(message, ioParam); }

bool LDialogBox::HandleKeyPress(const EventRecord& event) {
  if (IsConfirmKey(event) && AnswerWith(mDefaultButton, msg_OK)) return true;
  if (IsCancelKey(event) && AnswerWith(mCancelButton, msg_Cancel)) return true;
  return LWindow::HandleKeyPress(event);
}

bool LDialogBox::AnswerWith(PaneIDT button, MessageT message) {
  if (button == PaneIDT_Undefined) return false;
  LPane* pane = FindPaneByID(button);
  if (!pane || !pane->IsEnabled()) return false;
  BroadcastMessage(message, nullptr);
  return true;
}
