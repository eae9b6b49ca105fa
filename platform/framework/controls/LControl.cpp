#include "platform/framework/controls/LControl.h"

#include <algorithm>

#include "platform/events/Events.h"
#include "platform/framework/core/LStream.h"

LStream& operator>>(LStream& stream, SControlInfo& info) {
  return stream >> info.valueMessage >> info.value >> info.minValue >> info.maxValue;
}

LStream& operator<<(LStream& stream, const SControlInfo& info) {
  return stream << info.valueMessage << info.value << info.minValue << info.maxValue;
}

LControl::LControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo) : LPane(paneInfo) {
  InitControl(controlInfo);
}

LControl::LControl(LStream* stream) : LPane(stream) {
  SControlInfo info;
  *stream >> info;
  InitControl(info);
}

void LControl::InitControl(const SControlInfo& info) {
  mValueMessage = info.valueMessage;
  mMinValue = info.minValue;
  mMaxValue = std::max(info.minValue, info.maxValue);
  mValue = std::clamp(info.value, mMinValue, mMaxValue);
}

void LControl::SetValue(SInt32 value) {
  value = std::clamp(value, mMinValue, mMaxValue);
  if (value == mValue) return;
  mValue = value;
  Refresh();
  BroadcastValueMessage();
}

void LControl::SetMinValue(SInt32 minValue) {
  mMinValue = minValue;
  mMaxValue = std::max(mMaxValue, minValue);
  SetValue(mValue);
  Refresh();
}

void LControl::SetMaxValue(SInt32 maxValue) {
  mMaxValue = maxValue;
  mMinValue = std::min(mMinValue, maxValue);
  SetValue(mValue);
  Refresh();
}

void LControl::BroadcastValueMessage() {
  if (mValueMessage == msg_Nothing) return;
  SInt32 value = GetValue();
  BroadcastMessage(mValueMessage, &value);
}

void LControl::HiliteControl(SInt16 part) {
  if (part == mHilitePart) return;
  mHilitePart = part;
  Refresh();
}

UControlLook::State LControl::LookState() const {
  return UControlLook::State{IsEnabled(), mHilitePart != kControlNoPart, false};
}

SInt16 LControl::FindHotSpot(Point) const { return kControlButtonPart; }

bool LControl::PointInHotSpot(Point local, SInt16 hotSpot) const {
  Rect frame;
  return CalcLocalFrameRect(frame) && PtInRect(local, &frame) && FindHotSpot(local) == hotSpot;
}

void LControl::HotSpotAction(SInt16 hotSpot, bool currentInside, bool previousInside) {
  if (currentInside == previousInside) return;
  HiliteControl(currentInside ? hotSpot : SInt16(kControlNoPart));
  DrawNow();
}

bool LControl::TrackHotSpot(SInt16 hotSpot, Point local) {
  bool inside = true;
  HotSpotAction(hotSpot, true, false);
  // WaitMouseUp takes the pointer's moves, then the release, off the queue.
  while (WaitMouseUp()) {
    Point at;
    FocusDraw();
    GetMouse(&at);
    const bool now = PointInHotSpot(at, hotSpot);
    HotSpotAction(hotSpot, now, inside);
    inside = now;
  }
  Point release;
  FocusDraw();
  GetMouse(&release);
  const bool hit = PointInHotSpot(release, hotSpot);
  HotSpotAction(hotSpot, false, inside);
  return hit;
}

void LControl::ClickSelf(const SMouseDownEvent& event) {
  const SInt16 hotSpot = FindHotSpot(event.whereLocal);
  if (hotSpot == kControlNoPart) return;
  if (TrackHotSpot(hotSpot, event.whereLocal)) HotSpotResult(hotSpot);
}

void LControl::SimulateHotSpotClick(SInt16 hotSpot) {
  if (!IsEnabled()) return;
  HiliteControl(hotSpot);
  DrawNow();
  Delay(8, nullptr);
  HiliteControl(kControlNoPart);
  DrawNow();
  HotSpotResult(hotSpot);
}

void LControl::DrawNow() {
  Draw(nullptr);
}

void LControl::SetRangeQuietly(SInt32 minValue, SInt32 maxValue) {
  mMinValue = minValue;
  mMaxValue = std::max(minValue, maxValue);
  mValue = std::clamp(mValue, mMinValue, mMaxValue);
}

// ---- LTitledControl ---------------------------------------------------------------------

LTitledControl::LTitledControl(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, ConstStr255Param title)
    : LControl(paneInfo, controlInfo), mTitle(ToText(title)) {}

LTitledControl::LTitledControl(LStream* stream) : LControl(stream), mTitle(ReadPStringText(stream)) {}

StringPtr LTitledControl::GetDescriptor(Str255 outTitle) const { return ToPString(mTitle, outTitle); }

void LTitledControl::SetDescriptor(ConstStr255Param title) {
  mTitle = ToText(title);
  Refresh();
}
