#include "platform/framework/controls/LGroupBox.h"

#include "platform/framework/core/LStream.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/controls/UControlLook.h"

namespace look = UControlLook;

LGroupBox::LGroupBox(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, const std::string& title)
    : LView(paneInfo, viewInfo), mTitle(title) {}

LGroupBox::LGroupBox(LStream* stream) : LView(stream), mTitle(ReadPStringText(stream)) {}

StringPtr LGroupBox::GetDescriptor(Str255 outTitle) const { return ToPString(mTitle, outTitle); }

void LGroupBox::SetDescriptor(ConstStr255Param title) {
  mTitle = ToText(title);
  Refresh();
}

void LGroupBox::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  look::EraseBackground(frame);
  Rect box = frame;
  if (!mTitle.empty()) box.top = SInt16(box.top + look::kLineHeight / 2);
  look::Colour(IsEnabled() ? look::kBorder : look::kBorderDisabled);
  FrameRoundRect(&box, 2 * look::kCornerRadius, 2 * look::kCornerRadius);
  if (mTitle.empty()) return;
  // The title interrupts the top edge.
  const SInt16 width = look::TextWidthOf(mTitle);
  const Rect title{frame.top, SInt16(frame.left + 8), SInt16(frame.top + look::kLineHeight),
                   SInt16(frame.left + 16 + width)};
  look::EraseBackground(title);
  look::DrawLine(mTitle, Rect{title.top, SInt16(title.left + 4), title.bottom, title.right}, look::teJustLeft,
                 IsEnabled());
}
