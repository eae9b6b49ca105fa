/*
 * Sets the value ranges of the toggles, draws them, and lets a group hold a set of radio buttons
 * to one at a time. A clicked radio button only turns itself on; its message brings the group to
 * ListenToMessage, which finds the new button by reading the values and turns the previous one
 * off. The group's mCurrent is thus the record of which button was on before the change.
 */
#include "platform/framework/controls/LToggles.h"

#include <algorithm>

#include "platform/framework/core/LStream.h"
#include "platform/framework/core/LView.h"

namespace look = UControlLook;

namespace {

// The mark in a square at the left of the frame, the title after it.
void DrawMarkAndTitle(const LControl& control, const std::string& title, bool round) {
  Rect frame;
  control.CalcLocalFrameRect(frame);
  look::EraseBackground(frame);
  const SInt16 side = 14;
  // Centres the mark in the height: a frame from 0 to 20 puts it at 3 to 17. Across, it takes 1 to
  // 15 from the frame's left, and the title starts at 21.
  const SInt16 top = SInt16(frame.top + (frame.bottom - frame.top - side) / 2);
  const Rect mark{top, SInt16(frame.left + 1), SInt16(top + side), SInt16(frame.left + 1 + side)};
  const look::State state = control.LookState();
  // A radio mark is on or off, while the check mark gets the value itself because 2 means mixed.
  if (round)
    look::DrawRadioMark(mark, control.GetValue() != 0, state);
  else
    look::DrawCheckMark(mark, control.GetValue(), state);
  Rect text = frame;
  text.left = SInt16(mark.right + 6);
  look::DrawLine(title, text, look::teJustLeft, state.enabled);
}

}  // namespace

// ---- LStdCheckBox and LStdRadioButton -----------------------------------------------------

LDisclosureTriangle::LDisclosureTriangle(const SPaneInfo& paneInfo, const SControlInfo& controlInfo)
    : LControl(paneInfo, controlInfo) {
  SetRangeQuietly(0, 1);
}

LDisclosureTriangle::LDisclosureTriangle(LStream* stream) : LControl(stream) { SetRangeQuietly(0, 1); }

void LDisclosureTriangle::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  look::EraseBackground(frame);
  look::DrawArrow(frame, mValue != 0 ? look::Direction::Down : look::Direction::Right, IsEnabled());
}

LStdCheckBox::LStdCheckBox(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param title)
    : LTitledControl(paneInfo, controlInfo, title) {
  // The range reaches 2 to admit the mixed state, which a click does not produce: from 0 it gives
  // 1, from 1 or 2 it gives 0.
  SetRangeQuietly(0, 2);
}

LStdCheckBox::LStdCheckBox(LStream* stream) : LTitledControl(stream) { SetRangeQuietly(0, 2); }

void LStdCheckBox::DrawSelf() { DrawMarkAndTitle(*this, mTitle, false); }

LStdRadioButton::LStdRadioButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo,
                                 ConstStr255Param title)
    : LTitledControl(paneInfo, controlInfo, title) {
  SetRangeQuietly(0, 1);
}

LStdRadioButton::LStdRadioButton(LStream* stream) : LTitledControl(stream) { SetRangeQuietly(0, 1); }

void LStdRadioButton::DrawSelf() { DrawMarkAndTitle(*this, mTitle, true); }

// ---- LRadioButton ------------------------------------------------------------------------

LRadioButton::LRadioButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResIDT offID, ResIDT onID)
    : LCicnButton(paneInfo, controlInfo, offID, onID) {
  SetRangeQuietly(0, 1);
}

LRadioButton::LRadioButton(LStream* stream) : LCicnButton(stream) { SetRangeQuietly(0, 1); }

void LRadioButton::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  const look::State state = LookState();
  const bool on = mValue != 0;
  // When the icon cannot be drawn, a plain radio mark takes its place in a square at the top left,
  // as wide as the frame's shorter side: 20 for a frame 30 by 20.
  if (!look::DrawIcon(on ? mPushedID : mNormalID, Point{frame.top, frame.left})) {
    const SInt16 side = std::min<SInt16>(SInt16(frame.right - frame.left), SInt16(frame.bottom - frame.top));
    look::DrawRadioMark(Rect{frame.top, frame.left, SInt16(frame.top + side), SInt16(frame.left + side)}, on,
                        state);
  }
}

// ---- LRadioGroup -------------------------------------------------------------------------

LRadioGroup::LRadioGroup(LAttachable* owner) : LAttachment(msg_Nothing) {
  if (owner) owner->AddAttachment(this);
}

// The group is attached before its buttons are read. IDs are looked up at once in the view being
// built, and one that matches no control is passed over.
LRadioGroup::LRadioGroup(LStream* stream) : LRadioGroup(LPane::GetDefaultView()) {
  SInt16 count = 0;
  *stream >> count;
  for (SInt16 i = 0; i < count; ++i) {
    PaneIDT id = PaneIDT_Undefined;
    *stream >> id;
    LView* view = LPane::GetDefaultView();
    if (auto* radio = view ? dynamic_cast<LControl*>(view->FindPaneByID(id)) : nullptr) AddRadio(radio);
  }
}

void LRadioGroup::AddRadio(LControl* radio) {
  // A button already in the group is ignored, so it is neither listed nor listened to twice.
  if (!radio || std::find(mRadios.begin(), mRadios.end(), radio) != mRadios.end()) return;
  mRadios.push_back(radio);
  radio->AddListener(this);
  if (radio->GetValue() != 0) {
    if (mCurrent)
      radio->SetValue(0);
    else
      mCurrent = radio;
  }
  // With no button on, the first in the list is turned on, which need not be the one just added:
  // code may have turned the current one off earlier.
  if (!mCurrent) SetCurrentRadioID(mRadios.front()->GetPaneID());
}

PaneIDT LRadioGroup::GetCurrentRadioID() const { return mCurrent ? mCurrent->GetPaneID() : PaneIDT_Undefined; }

// Turning the button on normally sends a message back to the group, and ListenToMessage then moves
// mCurrent and turns the old button off. An ID not in the group changes nothing.
void LRadioGroup::SetCurrentRadioID(PaneIDT id) {
  for (LControl* radio : mRadios)
    if (radio->GetPaneID() == id) {
      radio->SetValue(1);
      if (!mCurrent) mCurrent = radio;  // a button that was on already
      return;
    }
}

// The message and its parameter are ignored, so any message from a button leads to the same check
// of the values. With A current and B just turned on, the loop stops at B, makes it current and
// turns A off.
void LRadioGroup::ListenToMessage(MessageT, void*) {
  // The button that turned on is the one on that is not the current one.
  for (LControl* radio : mRadios) {
    if (radio == mCurrent || radio->GetValue() == 0) continue;
    LControl* previous = mCurrent;
    // Moved before the old button is turned off, since that can call this method again; the inner
    // call then finds the new button current and has nothing to change.
    mCurrent = radio;
    if (previous) previous->SetValue(0);
    break;
  }
  // A current button turned off by code: the group has none on until one turns on.
  if (mCurrent && mCurrent->GetValue() == 0) mCurrent = nullptr;
}
