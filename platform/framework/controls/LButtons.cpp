#include "platform/framework/controls/LButtons.h"

#include <algorithm>

#include "platform/fonts/QuickDrawText.h"
#include "platform/framework/core/LStream.h"

namespace look = UControlLook;

namespace {

Rect LocalFrame(const LPane& pane) {
  Rect frame;
  pane.CalcLocalFrameRect(frame);
  return frame;
}

}  // namespace

// ---- LStdButton -------------------------------------------------------------------

void LStdButton::SetDefaultButton(bool isDefault) {
  mIsDefault = isDefault;
  Refresh();
}

void LStdButton::HotSpotResult(SInt16) { BroadcastValueMessage(); }

void LStdButton::DrawSelf() {
  const Rect frame = LocalFrame(*this);
  const look::State state = LookState();
  look::DrawButtonFace(frame, state, mIsDefault);
  look::DrawLine(mTitle, frame, look::teJustCenter, state.enabled,
                 mIsDefault && state.enabled ? look::kFace : look::kText);
}

// ---- LButton and LCicnButton -----------------------------------------------------------

LButton::LButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResType graphicsType,
                 ResIDT normalID, ResIDT pushedID)
    : LControl(paneInfo, controlInfo), mGraphicsType(graphicsType), mNormalID(normalID), mPushedID(pushedID) {}

LButton::LButton(LStream* stream) : LControl(stream) {
  *stream >> mGraphicsType >> mNormalID >> mPushedID;
}

LButton::LButton(LStream* stream, ResType graphicsType) : LControl(stream), mGraphicsType(graphicsType) {
  *stream >> mNormalID >> mPushedID;
}

void LButton::HotSpotResult(SInt16) { BroadcastValueMessage(); }

void LButton::DrawSelf() {
  const Rect frame = LocalFrame(*this);
  const ResIDT id = mHilitePart != kControlNoPart ? mPushedID : mNormalID;
  const Point topLeft{frame.top, frame.left};
  const bool drawn = mGraphicsType == FourCC("cicn") ? look::DrawIcon(id, topLeft)
                                                      : look::DrawPictureResource(id, topLeft);
  if (!drawn) look::DrawButtonFace(frame, LookState());
  if (!IsEnabled()) look::VeilDisabled(frame);
}

LCicnButton::LCicnButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ResIDT normalID,
                         ResIDT pushedID)
    : LButton(paneInfo, controlInfo, FourCC("cicn"), normalID, pushedID) {}

LCicnButton::LCicnButton(LStream* stream) : LButton(stream, FourCC("cicn")) {}

// ---- LTextButton ------------------------------------------------------------------------

LTextButton::LTextButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param title,
                         Style selectedStyle)
    : LTitledControl(paneInfo, controlInfo, title), mSelectedStyle(selectedStyle) {}

LTextButton::LTextButton(LStream* stream) : LTitledControl(stream) {
  SInt16 style = 0;
  *stream >> style;
  mSelectedStyle = Style(style);
}

void LTextButton::DrawSelf() {
  const Rect frame = LocalFrame(*this);
  look::EraseBackground(frame);
  const bool on = mValue != 0;
  const Style style = on ? mSelectedStyle : Style(normal);
  look::DrawLine(mTitle, frame, look::teJustLeft, IsEnabled(),
                 on || mHilitePart != kControlNoPart ? look::kAccent : look::kText, style);
}

// ---- LBevelButton -----------------------------------------------------------------------

LBevelButton::LBevelButton(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param title,
                           EBehaviour behaviour, ResIDT iconID)
    : LTitledControl(paneInfo, controlInfo, title), mBehaviour(behaviour), mIconID(iconID) {}

LBevelButton::LBevelButton(LStream* stream) : LTitledControl(stream) {
  SInt16 behaviour = kPushButton;
  *stream >> behaviour >> mIconID;
  const bool known = behaviour >= kPushButton && behaviour <= kStickyButton;
  mBehaviour = known ? EBehaviour(behaviour) : kPushButton;
}

void LBevelButton::HotSpotResult(SInt16) {
  switch (mBehaviour) {
    case kPushButton: BroadcastValueMessage(); break;
    case kToggleButton: SetValue(mValue == 0 ? 1 : 0); break;
    case kStickyButton: SetValue(1); break;
  }
}

void LBevelButton::DrawSelf() {
  const Rect frame = LocalFrame(*this);
  look::State state = LookState();
  state.pressed = state.pressed || (mBehaviour != kPushButton && mValue != 0);
  look::Colour(state.pressed ? look::kFacePressed : look::kFace);
  PaintRect(&frame);
  look::Colour(state.enabled ? look::kBorder : look::kBorderDisabled);
  FrameRect(&frame);
  Rect text = frame;
  if (mIconID != 0 && look::DrawIcon(mIconID, Point{SInt16(frame.top + 2), SInt16(frame.left + 2)})) {
    text.left = SInt16(text.left + 2 + (frame.bottom - frame.top) - 4);
  }
  look::DrawLine(mTitle, text, look::teJustCenter, state.enabled);
}
