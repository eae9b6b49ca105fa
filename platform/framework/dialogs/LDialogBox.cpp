#include "platform/framework/dialogs/LDialogBox.h"

#include <cctype>

#include "platform/framework/controls/LButtons.h"
#include "platform/framework/core/LStream.h"

namespace {

enum : UInt8 { kReturnChar = 0x0D, kEnterChar = 0x03, kEscapeChar = 0x1B };

UInt8 CharOf(const EventRecord& event) { return UInt8(event.message & charCodeMask); }
UInt8 KeyCodeOf(const EventRecord& event) { return UInt8((event.message & keyCodeMask) >> 8); }

}  // namespace

bool IsDialogConfirmKey(const EventRecord& event) {
  return CharOf(event) == kReturnChar || CharOf(event) == kEnterChar || KeyCodeOf(event) == kVK_Return ||
         KeyCodeOf(event) == kVK_ANSI_KeypadEnter;
}

bool IsDialogCancelKey(const EventRecord& event) {
  return CharOf(event) == kEscapeChar || KeyCodeOf(event) == kVK_Escape ||
         ((event.modifiers & cmdKey) && CharOf(event) == '.');
}

LDialogBox::LDialogBox(const SWindowInfo& info, LCommander* superCommander, PaneIDT defaultButton,
                       PaneIDT cancelButton)
    : LWindow(info, superCommander), mDefaultButton(defaultButton), mCancelButton(cancelButton) {}

LDialogBox::LDialogBox(LStream* stream) : LWindow(stream) { *stream >> mDefaultButton >> mCancelButton; }

void LDialogBox::FinishCreateSelf() {
  ListenToControls();
  MarkDefaultButton(true);
}

void LDialogBox::SetDefaultButton(PaneIDT button) {
  MarkDefaultButton(false);
  mDefaultButton = button;
  MarkDefaultButton(true);
}

void LDialogBox::MarkDefaultButton(bool isDefault) {
  if (mDefaultButton == PaneIDT_Undefined) return;
  if (auto* button = dynamic_cast<LStdButton*>(FindPaneByID(mDefaultButton))) button->SetDefaultButton(isDefault);
}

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
  if (IsDialogConfirmKey(event) && AnswerWith(mDefaultButton, msg_OK)) return true;
  if (IsDialogCancelKey(event) && AnswerWith(mCancelButton, msg_Cancel)) return true;
  if (event.modifiers & (cmdKey | optionKey)) {
    const UInt8 letter = UInt8(std::toupper(CharOf(event)));
    for (const ButtonKey& key : mButtonKeys)
      if (key.letter == letter && AnswerWith(key.button, msg_Nothing)) return true;
  }
  return LWindow::HandleKeyPress(event);
}

void LDialogBox::SetButtonKey(UInt8 letter, PaneIDT button) {
  mButtonKeys.push_back(ButtonKey{UInt8(std::toupper(letter)), button});
}

bool LDialogBox::AnswerWith(PaneIDT button, MessageT message) {
  if (button == PaneIDT_Undefined) return false;
  LPane* pane = FindPaneByID(button);
  if (!pane || !pane->IsEnabled()) return false;
  if (auto* control = dynamic_cast<LControl*>(pane))
    control->SimulateHotSpotClick(kControlButtonPart);
  else
    BroadcastMessage(message, nullptr);
  return true;
}
