/*
 * Edits one line of text by keyboard and mouse. HandleKeyPress sorts each key: it goes up the
 * chain, moves the caret, deletes, or is a character to filter, check against the length limit and
 * insert. Key edits go through ReplaceSelection and caret moves through MoveCaret, which keep the
 * shared state in order: mSelStart <= mSelEnd, both within mText, and mAnchor at the end of the
 * selection that stays put. Key edits then call UserChangedText to broadcast, while SetText stays
 * silent. Blinking runs between BeTarget and DontBeTarget, which start and stop idling.
 */
#include "platform/framework/controls/LEditText.h"

#include <algorithm>
#include <charconv>

#include "platform/alerts/Alerts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/framework/core/LStream.h"
#include "platform/framework/controls/UTextTraits.h"
#include "platform/framework/core/UDrawingState.h"

namespace look = UControlLook;

namespace {

constexpr SInt16 kInset = 5;
constexpr UInt8 kForwardDeleteChar = 0x7F;

UInt8 CharOf(const EventRecord& event) { return UInt8(event.message & charCodeMask); }
UInt8 KeyCodeOf(const EventRecord& event) { return UInt8((event.message & keyCodeMask) >> 8); }

// Keys the field never takes: they belong to the tab group, the dialog or the menus.
bool IsPassedUp(const EventRecord& event) {
  if (event.modifiers & cmdKey) return true;
  switch (KeyCodeOf(event)) {
    case kVK_Tab:
    case kVK_Return:
    case kVK_ANSI_KeypadEnter:
    case kVK_Escape: return true;
    default: break;
  }
  // The character is tested as well as the key code, so an event that carries Tab, Return, Enter
  // (0x03) or Escape (0x1B) under another key code also goes up the chain.
  const UInt8 c = CharOf(event);
  return c == '\t' || c == '\r' || c == 0x03 || c == 0x1B;
}

SInt16 Clamp(SInt32 offset, size_t size) { return SInt16(std::clamp<SInt32>(offset, 0, SInt32(size))); }

}  // namespace

// Bytes from 0x80 up pass, since Mac OS Roman puts accented letters and symbols there; 0x7F is a
// control code above 0x20 and has to be excluded by itself.
EKeyStatus PrintingCharFilter(const EventRecord&, UInt8& ioChar) {
  return ioChar >= 0x20 && ioChar != kForwardDeleteChar ? EKeyStatus::Input : EKeyStatus::Reject;
}

EKeyStatus IntegerFilter(const EventRecord&, UInt8& ioChar) {
  return ioChar >= '0' && ioChar <= '9' ? EKeyStatus::Input : EKeyStatus::Reject;
}

LEditText::LEditText(const SPaneInfo& paneInfo, MessageT valueMessage, const std::string& text, SInt16 maxChars,
                     KeyFilterFunc filter)
    : LControl(paneInfo, SControlInfo{valueMessage, 0, 0, 0}), mKeyFilter(filter) {
  SetMaxChars(maxChars);
  SetText(text);
}

LEditText::LEditText(LStream* stream) : LControl(stream) {
  const std::string text = ReadPStringText(stream);
  SInt16 maxChars = 255;
  UInt8 filter = 0;
  *stream >> maxChars >> filter;
  mKeyFilter = filter == 1 ? IntegerFilter : PrintingCharFilter;
  SetMaxChars(maxChars);
  SetText(text);
}

// ---- Text ------------------------------------------------------------------------

void LEditText::SetText(const std::string& text) {
  mText = text.substr(0, size_t(mMaxChars));
  mSelStart = mSelEnd = mAnchor = SInt16(mText.size());
  Refresh();
}

StringPtr LEditText::GetDescriptor(Str255 outText) const { return ToPString(mText, outText); }

void LEditText::SetDescriptor(ConstStr255Param text) { SetText(ToText(text)); }

void LEditText::SetMaxChars(SInt16 maxChars) {
  mMaxChars = std::clamp<SInt16>(maxChars, 0, 255);
  if (mText.size() > size_t(mMaxChars)) SetText(mText);
}

// The whole text must parse: "12a" stops before the end and gives 0, as do an empty text, a
// leading plus sign or space, and a number beyond 32 bits. "-5" gives -5.
SInt32 LEditText::GetValue() const {
  SInt32 value = 0;
  const char* end = mText.data() + mText.size();
  const auto [at, error] = std::from_chars(mText.data(), end, value);
  return error == std::errc() && at == end ? value : 0;
}

void LEditText::SetValue(SInt32 value) {
  if (value == GetValue()) return;  // the same value: the text stays as typed ("007", "")
  // The longest result, "-2147483648", is 11 characters, so to_chars has room for any value and
  // its error needs no check.
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  SetText(std::string(digits, end));
  BroadcastValueMessage();
}

// ---- Selection -------------------------------------------------------------------

void LEditText::SetSelection(SInt16 start, SInt16 end) {
  // The start becomes the anchor even when it is the larger offset: SetSelection(5, 2) selects 2
  // to 5 with the anchor at 5, so a following Shift-Left moves the lower end to 1.
  mAnchor = Clamp(start, mText.size());
  mSelStart = std::min(mAnchor, Clamp(end, mText.size()));
  mSelEnd = std::max(mAnchor, Clamp(end, mText.size()));
  RestartBlink();
  Refresh();
}

void LEditText::SelectAll() { SetSelection(0, SInt16(mText.size())); }

void LEditText::MoveCaret(SInt16 to, bool extend) {
  to = Clamp(to, mText.size());
  if (extend) {
    mSelStart = std::min(mAnchor, to);
    mSelEnd = std::max(mAnchor, to);
  } else {
    mSelStart = mSelEnd = mAnchor = to;
  }
  RestartBlink();
  Refresh();
}

// One character left or right; without Shift a selection collapses to its
// edge on that side.
void LEditText::StepCaret(SInt16 step, bool extend) {
  const SInt16 moving = mAnchor == mSelStart ? mSelEnd : mSelStart;  // the end the caret is at
  // With 2 to 5 selected and the anchor at 2, Shift-Left gives 2 to 4, while a plain Left puts the
  // caret at 2 and a plain Right at 5.
  if (extend)
    MoveCaret(SInt16(moving + step), true);
  else if (mSelStart != mSelEnd)
    MoveCaret(step < 0 ? mSelStart : mSelEnd, false);
  else
    MoveCaret(SInt16(mSelStart + step), false);
}

void LEditText::ReplaceSelection(const std::string& with) {
  mText.replace(size_t(mSelStart), size_t(mSelEnd - mSelStart), with);
  MoveCaret(SInt16(mSelStart + with.size()), false);
}

bool LEditText::DeleteBackward() {
  if (mSelStart == mSelEnd) {
    if (mSelStart == 0) return false;
    --mSelStart;
  }
  ReplaceSelection("");
  return true;
}

bool LEditText::DeleteForward() {
  if (mSelStart == mSelEnd) {
    if (size_t(mSelEnd) == mText.size()) return false;
    ++mSelEnd;
  }
  ReplaceSelection("");
  return true;
}

// ---- Keys ------------------------------------------------------------------------

EKeyStatus LEditText::FilterKey(const EventRecord& event, UInt8& ioChar) {
  return mKeyFilter ? mKeyFilter(event, ioChar) : EKeyStatus::Input;
}

// Broadcasts on each edit even if the number stays the same, as when "7" becomes "07". Listeners
// get a pointer to a local copy, good only during the broadcast.
void LEditText::UserChangedText() {
  mValue = GetValue();
  SInt32 value = mValue;
  if (mValueMessage != msg_Nothing) BroadcastMessage(mValueMessage, &value);
}

bool LEditText::HandleKeyPress(const EventRecord& event) {
  if (IsPassedUp(event) || !IsEnabled()) return LCommander::HandleKeyPress(event);
  const bool extend = (event.modifiers & shiftKey) != 0;
  // Editing keys are recognised by key code before the filter runs, so a filter cannot block them.
  // A delete key with nothing to remove is still consumed but sends no message.
  switch (KeyCodeOf(event)) {
    case kVK_Delete:
      if (DeleteBackward()) UserChangedText();
      return true;
    case kVK_ForwardDelete:
      if (DeleteForward()) UserChangedText();
      return true;
    case kVK_LeftArrow: StepCaret(-1, extend); return true;
    case kVK_RightArrow: StepCaret(+1, extend); return true;
    case kVK_Home:
    case kVK_UpArrow: MoveCaret(0, extend); return true;
    case kVK_End:
    case kVK_DownArrow: MoveCaret(SInt16(mText.size()), extend); return true;
    default: break;
  }
  if (event.unicode != 0) {  // a character the field's Mac OS Roman text cannot hold
    SysBeep(1);
    return true;
  }
  UInt8 c = CharOf(event);
  switch (FilterKey(event, c)) {
    case EKeyStatus::PassUp: return LCommander::HandleKeyPress(event);
    case EKeyStatus::Reject: SysBeep(1); return true;
    case EKeyStatus::Input: break;
  }
  // The selected characters are about to go, so they don't count: with a maximum of 10 and a full
  // text, 3 selected characters give 10 - 3 + 1 = 8 and the key is accepted, while with no
  // selection 11 is refused.
  if (mText.size() - size_t(mSelEnd - mSelStart) + 1 > size_t(mMaxChars)) {
    SysBeep(1);
    return true;
  }
  ReplaceSelection(std::string(1, char(c)));
  UserChangedText();
  return true;
}

bool LEditText::ObeyCommand(CommandT command, void* ioParam) {
  if (command != cmd_SelectAll) return LCommander::ObeyCommand(command, ioParam);
  SelectAll();
  return true;
}

void LEditText::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                                  StringPtr outName) {
  if (command == cmd_SelectAll) {
    outEnabled = IsEnabled() && !mText.empty();
    return;
  }
  LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

// ---- Target and caret ---------------------------------------------------------------

void LEditText::BeTarget() {
  StartIdling();
  RestartBlink();
  Refresh();
}

void LEditText::DontBeTarget() {
  StopIdling();
  mCaretShown = false;
  Refresh();
}

void LEditText::EnableSelf() { Refresh(); }

void LEditText::DisableSelf() {
  // A disabled field must not keep the keys, so the target moves to its superior in the chain of
  // command.
  if (IsTarget()) SwitchTarget(GetSuperCommander());
  Refresh();
}

void LEditText::RestartBlink() {
  mCaretShown = IsTarget();
  mLastBlink = TickCount();
}

void LEditText::SpendTime(const EventRecord& event) {
  if (event.when - mLastBlink < GetCaretTime()) return;
  mLastBlink = event.when;
  mCaretShown = !mCaretShown && IsTarget();
  Refresh();
}

// ---- Mouse and drawing ----------------------------------------------------------------

Rect LEditText::TextArea() const {
  Rect frame;
  CalcLocalFrameRect(frame);
  InsetRect(&frame, kInset, 1);
  return frame;
}

void LEditText::SetTextTraitsID(ResIDT id) {
  mTextTraitsID = id;
  Refresh();
}

void LEditText::UseTextFont() const {
  if (mTextTraitsID == 0)
    look::UseInterfaceFont();
  else
    UTextTraits::SetPortTextTraits(mTextTraitsID);
}

SInt16 LEditText::OffsetAt(Point local) const {
  UseTextFont();
  const SInt16 x = SInt16(local.h - TextArea().left);
  SInt16 best = 0;
  for (SInt16 offset = 1; offset <= SInt16(mText.size()); ++offset) {
    const SInt16 width = TextWidth(mText.data(), 0, offset);
    const SInt16 previous = TextWidth(mText.data(), 0, SInt16(offset - 1));
    // A boundary wins once x reaches the middle of the character before it. With characters 10
    // wide, x = 14 gives offset 1 and x = 15 gives 2, as the second character's middle is (20 +
    // 10) / 2 = 15; x left of the text gives 0.
    if (x >= (width + previous) / 2) best = offset;
  }
  return best;
}

void LEditText::ClickSelf(const SMouseDownEvent& event) {
  if (!IsTarget()) SwitchTarget(this);
  FocusDraw();
  MoveCaret(OffsetAt(event.whereLocal), (event.macEvent.modifiers & shiftKey) != 0);
  while (WaitMouseUp()) {
    Point at;
    // GetMouse answers in the current port's local coordinates, so the field takes the focus again
    // before each reading.
    FocusDraw();
    GetMouse(&at);
    MoveCaret(OffsetAt(at), true);
  }
}

void LEditText::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  const look::State state{IsEnabled(), false, IsTarget()};
  look::DrawBox(frame, state);
  const Rect area = TextArea();
  UseTextFont();
  auto x_of = [&](SInt16 offset) { return SInt16(area.left + TextWidth(mText.data(), 0, offset)); };
  if (IsTarget() && mSelStart != mSelEnd) {
    const Rect selection{SInt16(area.top + 2), x_of(mSelStart), SInt16(area.bottom - 2), x_of(mSelEnd)};
    look::Colour(look::kSelectionBack);
    PaintRect(&selection);
  }
  {
    StClipRgnState clip(area);
    UseTextFont();
    // An enabled field with its own text traits skips this, so its text keeps the colour the port
    // has after UseTextFont.
    if (!state.enabled || mTextTraitsID == 0) look::Colour(state.enabled ? look::kText : look::kTextDisabled);
    look::DrawLineInPortFont(mText, area, look::teJustLeft);
  }
  if (IsTarget() && mCaretShown && mSelStart == mSelEnd) {
    look::Colour(look::kText);
    MoveTo(x_of(mSelStart), SInt16(area.top + 3));
    LineTo(x_of(mSelStart), SInt16(area.bottom - 4));
  }
  if (state.focused) look::DrawFocusRing(frame, 1);
}
