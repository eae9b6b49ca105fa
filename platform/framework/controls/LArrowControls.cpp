#include "platform/framework/controls/LArrowControls.h"

#include <algorithm>

#include "platform/framework/core/LStream.h"

namespace look = UControlLook;

namespace {

constexpr SInt16 kArrowLength = 16;
constexpr SInt16 kMinThumb = 16;

Rect Half(const Rect& frame, bool upper) {
  const SInt16 middle = SInt16((frame.top + frame.bottom) / 2);
  return upper ? Rect{frame.top, frame.left, middle, frame.right} : Rect{middle, frame.left, frame.bottom, frame.right};
}

}  // namespace

// ---- LLittleArrows --------------------------------------------------------------------

SInt16 LLittleArrows::FindHotSpot(Point local) const {
  Rect frame;
  CalcLocalFrameRect(frame);
  return local.v < (frame.top + frame.bottom) / 2 ? kControlUpButtonPart : kControlDownButtonPart;
}

void LLittleArrows::HotSpotResult(SInt16 hotSpot) { SetValue(mValue + (hotSpot == kControlUpButtonPart ? 1 : -1)); }

void LLittleArrows::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  const bool enabled = IsEnabled();
  for (bool upper : {true, false}) {
    const Rect half = Half(frame, upper);
    const SInt16 part = upper ? kControlUpButtonPart : kControlDownButtonPart;
    look::DrawButtonFace(half, look::State{enabled, mHilitePart == part, false});
    const bool atLimit = upper ? mValue >= mMaxValue : mValue <= mMinValue;
    look::DrawArrow(half, upper ? look::Direction::Up : look::Direction::Down, enabled && !atLimit);
  }
}

// ---- LScrollBar ---------------------------------------------------------------------------

LScrollBar::LScrollBar(const SPaneInfo& paneInfo, const SControlInfo& controlInfo, SInt32 pageSize)
    : LControl(paneInfo, controlInfo) {
  SetPageSize(pageSize);
}

LScrollBar::LScrollBar(LStream* stream) : LControl(stream) {
  SInt32 pageSize = 10;
  *stream >> pageSize;
  SetPageSize(pageSize);
}

SInt16 LScrollBar::TrackLength() const {
  const SInt16 along = IsHorizontal() ? mFrameSize.width : mFrameSize.height;
  return SInt16(std::max(0, along - 2 * kArrowLength));
}

SInt16 LScrollBar::ThumbLength() const {
  const SInt32 range = mMaxValue - mMinValue;
  const SInt32 track = TrackLength();
  const SInt32 length = range <= 0 ? track : track * mPageSize / (range + mPageSize);
  return SInt16(std::min<SInt32>(track, std::max<SInt32>(kMinThumb, length)));
}

SInt32 LScrollBar::ValueAtThumbOffset(SInt32 offset) const {
  const SInt32 travel = TrackLength() - ThumbLength();
  if (travel <= 0) return mMinValue;
  return mMinValue + SInt32((SInt64(std::clamp<SInt32>(offset, 0, travel)) * (mMaxValue - mMinValue) + travel / 2) /
                            travel);
}

Rect LScrollBar::Span(SInt32 from, SInt32 to) const {
  Rect frame;
  CalcLocalFrameRect(frame);
  return IsHorizontal() ? Rect{frame.top, SInt16(frame.left + from), frame.bottom, SInt16(frame.left + to)}
                        : Rect{SInt16(frame.top + from), frame.left, SInt16(frame.top + to), frame.right};
}

SInt32 LScrollBar::ThumbStart(SInt32 value) const {
  const SInt32 travel = TrackLength() - ThumbLength();
  const SInt32 range = mMaxValue - mMinValue;
  const SInt32 along = std::clamp(value, mMinValue, mMaxValue) - mMinValue;
  return kArrowLength + (range > 0 ? SInt32(SInt64(travel) * along / range) : 0);
}

Rect LScrollBar::ThumbRectAt(SInt32 value) const {
  const SInt32 start = ThumbStart(value);
  return Span(start, start + ThumbLength());
}

Rect LScrollBar::PartRect(SInt16 hotSpot) const {
  const SInt32 thumbStart = ThumbStart(mValue);
  const SInt32 end = kArrowLength + TrackLength();
  switch (hotSpot) {
    case kControlUpButtonPart: return Span(0, kArrowLength);
    case kControlDownButtonPart: return Span(end, end + kArrowLength);
    case kControlPageUpPart: return Span(kArrowLength, thumbStart);
    case kControlPageDownPart: return Span(thumbStart + ThumbLength(), end);
    case kControlIndicatorPart: return Span(thumbStart, thumbStart + ThumbLength());
    default: return Rect{};
  }
}

SInt16 LScrollBar::FindHotSpot(Point local) const {
  for (SInt16 part : {kControlUpButtonPart, kControlDownButtonPart, kControlIndicatorPart, kControlPageUpPart,
                      kControlPageDownPart}) {
    const Rect r = PartRect(part);
    if (PtInRect(local, &r)) return part;
  }
  return kControlNoPart;
}

bool LScrollBar::TrackHotSpot(SInt16 hotSpot, Point local) {
  if (hotSpot == kControlIndicatorPart) return mLiveThumb ? TrackLiveThumb() : TrackThumb(local);
  const bool hit = LControl::TrackHotSpot(hotSpot, local);
  return hit && !mAction;  // the action has done what the release would
}

bool LScrollBar::TrackThumb(Point local) {
  // The thumb keeps its offset from the pointer while it follows it.
  const Rect thumb = PartRect(kControlIndicatorPart);
  const SInt32 grip = IsHorizontal() ? local.h - thumb.left : local.v - thumb.top;
  Rect frame;
  CalcLocalFrameRect(frame);
  Point at = local;
  HiliteControl(kControlIndicatorPart);
  while (WaitMouseUp()) {
    FocusDraw();
    GetMouse(&at);
  }
  FocusDraw();
  GetMouse(&at);
  HiliteControl(kControlNoPart);
  const SInt32 offset = (IsHorizontal() ? at.h - frame.left : at.v - frame.top) - kArrowLength - grip;
  mDraggedValue = ValueAtThumbOffset(offset);
  return true;
}

bool LScrollBar::TrackLiveThumb() {
  HiliteControl(kControlIndicatorPart);
  DrawNow();
  mLiveThumb();
  HiliteControl(kControlNoPart);
  mDraggedValue = mValue;  // the procedure set it as it went
  return true;
}

// With an action procedure, the action acts at the press and at each step
// while the pointer is in the part.
void LScrollBar::HotSpotAction(SInt16 hotSpot, bool currentInside, bool previousInside) {
  LControl::HotSpotAction(hotSpot, currentInside, previousInside);
  if (mAction && currentInside) mAction(hotSpot);
}

void LScrollBar::HotSpotResult(SInt16 hotSpot) {
  switch (hotSpot) {
    case kControlUpButtonPart: SetValue(mValue - 1); break;
    case kControlDownButtonPart: SetValue(mValue + 1); break;
    case kControlPageUpPart: SetValue(mValue - mPageSize); break;
    case kControlPageDownPart: SetValue(mValue + mPageSize); break;
    case kControlIndicatorPart: SetValue(mDraggedValue); break;
    default: return;
  }
  BroadcastScroll(hotSpot);
}

void LScrollBar::BroadcastScroll(SInt16 hotSpot) {
  SScrollMessage message{this, hotSpot, mValue};
  BroadcastMessage(msg_ScrollAction, &message);
}

void LScrollBar::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  const bool enabled = IsEnabled() && mMaxValue > mMinValue;
  look::DrawBox(frame, look::State{enabled, false, false}, look::kWindowBack);
  for (SInt16 part : {kControlUpButtonPart, kControlDownButtonPart}) {
    const Rect r = PartRect(part);
    look::DrawButtonFace(r, look::State{enabled, mHilitePart == part, false});
    const bool towardsStart = part == kControlUpButtonPart;
    const look::Direction direction = IsHorizontal() ? (towardsStart ? look::Direction::Left : look::Direction::Right)
                                                     : (towardsStart ? look::Direction::Up : look::Direction::Down);
    look::DrawArrow(r, direction, enabled);
  }
  if (!enabled) return;
  Rect thumb = PartRect(kControlIndicatorPart);
  InsetRect(&thumb, 2, 2);
  look::Colour(mHilitePart == kControlIndicatorPart ? look::kAccentPressed : look::kBorder);
  PaintRoundRect(&thumb, 8, 8);
}
