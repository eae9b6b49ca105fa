#include "platform/framework/dialogs/LStandardAlert.h"

#include <algorithm>

#include "platform/framework/controls/LButtons.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/dialogs/LDialogBox.h"
#include "platform/text/TextEncoding.h"

namespace {

constexpr SInt16 kWidth = 420;
constexpr SInt16 kMargin = 20;
constexpr SInt16 kButtonWidth = 96;
constexpr SInt16 kButtonHeight = 24;
constexpr SInt16 kButtonGap = 12;
constexpr PaneIDT kMessageID = 10;
constexpr PaneIDT kInformativeID = 11;

AlertKind KindOf(AlertType type) {
  switch (type) {
    case kAlertStopAlert: return AlertKind::kStop;
    case kAlertNoteAlert: return AlertKind::kNote;
    case kAlertCautionAlert: return AlertKind::kCaution;
    case kAlertPlainAlert: return AlertKind::kPlain;
  }
  return AlertKind::kPlain;
}

// The window's title names the kind, as the alerts made from layouts do.
const char* TitleOf(AlertType type) {
  switch (type) {
    case kAlertStopAlert: return "Stop";
    case kAlertNoteAlert: return "Note";
    case kAlertCautionAlert: return "Caution";
    case kAlertPlainAlert: return "Alert";
  }
  return "Alert";
}

SInt16 TextHeight(const std::string& text) {
  if (text.empty()) return 0;
  const SInt16 lines = SInt16(UControlLook::WrapLines(text, kWidth - 2 * kMargin).size());
  return SInt16(lines * UControlLook::kLineHeight);
}

SWindowInfo AlertWindow(bool movable, SInt16 height) {
  SWindowInfo info;
  info.windowClass = movable ? kMovableModalWindowClass : kModalWindowClass;
  const SInt16 left = 300, top = 160;
  info.bounds = Rect{top, left, SInt16(top + height), SInt16(left + kWidth)};
  return info;
}

}  // namespace

LStandardAlert::LStandardAlert(AlertType type, std::string_view message, std::string_view informative,
                               const SStandardAlertParams& params)
    : LWindow(AlertWindow(params.movable,
                          SInt16(3 * kMargin + kButtonHeight + TextHeight(Utf8ToMacRomanShown(message)) +
                                 TextHeight(Utf8ToMacRomanShown(informative)) + kMargin / 2))),
      mRecord{0, KindOf(type), {Utf8ToMacRomanShown(message), Utf8ToMacRomanShown(informative), "", ""}},
      mParams(params) {
  Str255 title;
  SetDescriptor(ToPString(TitleOf(type), title));
  SPaneInfo pane;
  pane.superView = this;
  pane.left = kMargin;
  pane.top = kMargin;
  pane.width = kWidth - 2 * kMargin;
  pane.paneID = kMessageID;
  pane.height = TextHeight(mRecord.params[0]);
  new LStaticText(pane, mRecord.params[0]);
  pane.paneID = kInformativeID;
  pane.top += pane.height + kMargin / 2;
  pane.height = TextHeight(mRecord.params[1]);
  new LStaticText(pane, mRecord.params[1]);

  // Default at the right, cancel to its left, the other button at the far left.
  const SInt16 buttonsTop = SInt16(mFrameSize.height - kMargin - kButtonHeight);
  const struct {
    DialogItemIndex item;
    const std::string& title;
    SInt16 left;
  } buttons[] = {
      {kAlertStdAlertOKButton, params.defaultText, SInt16(kWidth - kMargin - kButtonWidth)},
      {kAlertStdAlertCancelButton, params.cancelText, SInt16(kWidth - kMargin - 2 * kButtonWidth - kButtonGap)},
      {kAlertStdAlertOtherButton, params.otherText, kMargin},
  };
  for (const auto& b : buttons) {
    if (b.title.empty()) continue;
    Str255 title;
    SPaneInfo info = pane;
    info.paneID = b.item;
    info.left = b.left;
    info.top = buttonsTop;
    info.width = kButtonWidth;
    info.height = kButtonHeight;
    auto* button = new LStdButton(info, SControlInfo{b.item, 0, 0, 0}, ToPString(Utf8ToMacRomanShown(b.title), title));
    button->SetDefaultButton(b.item == params.defaultButton);
    button->AddListener(this);
  }
}

void LStandardAlert::HitButton(DialogItemIndex item) {
  if (mItemHit == 0) mItemHit = item;
}

void LStandardAlert::ListenToMessage(MessageT message, void*) {
  if (message >= kAlertStdAlertOKButton && message <= kAlertStdAlertOtherButton) HitButton(DialogItemIndex(message));
}

bool LStandardAlert::HandleKeyPress(const EventRecord& event) {
  const DialogItemIndex item = IsDialogConfirmKey(event)  ? mParams.defaultButton
                               : IsDialogCancelKey(event) ? mParams.cancelButton
                                                          : 0;
  if (auto* button = item ? dynamic_cast<LStdButton*>(FindPaneByID(item)) : nullptr) {
    button->SimulateHotSpotClick(kControlButtonPart);
    return true;
  }
  return LWindow::HandleKeyPress(event);
}

void LStandardAlert::EventMouseDown(const EventRecord& event) {
  WindowRef hit = nullptr;
  const WindowPartCode part = FindWindow(event.where, &hit);
  if (hit == GetMacWindow()) HandleClick(event, part);  // the other windows wait
}

void LStandardAlert::EventKeyDown(const EventRecord& event) { ProcessKeyPress(event); }

MessageT LStandardAlert::DoDialog() {
  EventRecord event;
  if (WaitNextEvent(everyEvent, &event, 0, nullptr))
    DispatchEvent(event);
  else
    UseIdleTime(event);
  return mItemHit;
}

void LStandardAlert::Present() {
  RecordAlertShown(mRecord);
  mItemHit = 0;
  Show();
  Select();
}

DialogItemIndex LStandardAlert::Run() {
  if (!IsVisible()) Present();
  while (mItemHit == 0) {
    EventRecord waiting;
    if (!HasAlertPresenter() && !EventAvail(everyEvent, &waiting)) {
      HitButton(UnattendedAlertAnswer(mParams.defaultButton));
      break;
    }
    DoDialog();
  }
  Hide();
  return mItemHit;
}
