/*
 * Draws framed boxes and builds the controls that can take the place of a box's title. DrawBorder
 * does the shared drawing and lowers the top edge so that it runs through the middle of the title.
 * For a box titled by a control, the derived constructor sizes the control through TitlePane and
 * hands it to SetTitleControl. The base must be built first, since TitlePane asks for the box's
 * frame size. Listeners are then passed on to that control.
 */
#include "platform/framework/controls/LGroupBox.h"

#include <algorithm>

#include "platform/framework/core/LStream.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LToggles.h"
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

namespace {

// The box's rounded border, its top edge lowered to the middle of a title
// `titleHeight` high (0: no title).
void DrawBorder(const LPane& pane, SInt16 titleHeight) {
  Rect frame;
  pane.CalcLocalFrameRect(frame);
  look::EraseBackground(frame);
  // A title control 20 high lowers the edge by 10, so the line meets the title at half height;
  // without a title it stays at the frame's top.
  frame.top = SInt16(frame.top + titleHeight / 2);
  look::Colour(pane.IsEnabled() ? look::kBorder : look::kBorderDisabled);
  // FrameRoundRect takes the width and height of the corner oval, so the radius is doubled.
  FrameRoundRect(&frame, 2 * look::kCornerRadius, 2 * look::kCornerRadius);
}

// Where a title starts, from the box's left edge.
constexpr SInt16 kTitleInset = 8;

}  // namespace

void LGroupBox::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  DrawBorder(*this, mTitle.empty() ? 0 : look::kLineHeight);
  if (mTitle.empty()) return;
  // The title interrupts the top edge.
  const SInt16 width = look::TextWidthOf(mTitle);
  // The cleared strip leaves 4 on each side of the text: for a title 50 wide it runs from 8 to 66,
  // and the text starts at 12.
  const Rect title{frame.top, SInt16(frame.left + kTitleInset), SInt16(frame.top + look::kLineHeight),
                   SInt16(frame.left + 16 + width)};
  look::EraseBackground(title);
  look::DrawLine(mTitle, Rect{title.top, SInt16(title.left + 4), title.bottom, title.right}, look::teJustLeft,
                 IsEnabled());
}

// ---- Group boxes titled by a control ---------------------------------------------------

LControlGroupBox::LControlGroupBox(const SPaneInfo& paneInfo, const SViewInfo& viewInfo) : LView(paneInfo, viewInfo) {}

LControlGroupBox::LControlGroupBox(LStream* stream) : LView(stream) {}

void LControlGroupBox::AddListener(LListener* listener) { mTitleControl->AddListener(listener); }

SPaneInfo LControlGroupBox::TitlePane(SInt16 width, SInt16 height) {
  SDimension16 size;
  GetFrameSize(size);
  SPaneInfo pane;
  // The control keeps the inset on both sides: in a box 200 wide it gets at most 200 - 16 = 184.
  pane.width = std::min(width, SInt16(size.width - 2 * kTitleInset));
  pane.height = height;
  pane.left = kTitleInset;
  pane.superView = this;
  return pane;
}

void LControlGroupBox::SetTitleControl(LControl* control) { mTitleControl = control; }

void LControlGroupBox::DrawSelf() {
  SDimension16 title{};
  if (mTitleControl) mTitleControl->GetFrameSize(title);
  DrawBorder(*this, title.height);
}

LPopupGroupBox::LPopupGroupBox(const SPaneInfo& paneInfo, const SViewInfo& viewInfo,
                               const SControlInfo& controlInfo, ResIDT menuID)
    : LControlGroupBox(paneInfo, viewInfo) {
  MakePopup(controlInfo, menuID);
}

LPopupGroupBox::LPopupGroupBox(LStream* stream) : LControlGroupBox(stream) {
  SControlInfo controlInfo;
  ResIDT menuID = 0;
  *stream >> controlInfo >> menuID;
  MakePopup(controlInfo, menuID);
}

LStdPopupMenu* LPopupGroupBox::GetPopup() const { return static_cast<LStdPopupMenu*>(GetControl()); }

void LPopupGroupBox::MakePopup(const SControlInfo& controlInfo, ResIDT menuID) {
  constexpr SInt16 kHeight = 20, kArrowAndMargins = 40;
  Str255 noLabel = {0};
  // The menu has to exist before its items can be measured, so the pop-up starts with width 0 and
  // is resized afterwards. A widest item of 60 gives 100, unless TitlePane caps it; with no items
  // the width is 40.
  auto* popup = new LStdPopupMenu(TitlePane(0, kHeight), controlInfo, noLabel, 0, menuID);
  SInt16 widest = 0;
  for (SInt16 item = 1; item <= popup->CountItems(); ++item)
    widest = std::max(widest, look::TextWidthOf(popup->GetItemText(item)));
  const SPaneInfo fitted = TitlePane(SInt16(widest + kArrowAndMargins), kHeight);
  popup->ResizeFrameTo(fitted.width, kHeight, false);
  SetTitleControl(popup);
}

LCheckBoxGroupBox::LCheckBoxGroupBox(const SPaneInfo& paneInfo, const SViewInfo& viewInfo,
                                     const SControlInfo& controlInfo, ConstStr255Param title)
    : LControlGroupBox(paneInfo, viewInfo) {
  MakeCheckBox(controlInfo, title);
}

LCheckBoxGroupBox::LCheckBoxGroupBox(LStream* stream) : LControlGroupBox(stream) {
  SControlInfo controlInfo;
  *stream >> controlInfo;
  Str255 title;
  MakeCheckBox(controlInfo, ToPString(ReadPStringText(stream), title));
}

void LCheckBoxGroupBox::MakeCheckBox(const SControlInfo& controlInfo, ConstStr255Param title) {
  constexpr SInt16 kHeight = 18, kMarkAndGap = 28;
  // Text 72 wide gives a control of 100, room for the mark included, again capped by TitlePane.
  SetTitleControl(new LStdCheckBox(TitlePane(SInt16(look::TextWidthOf(ToText(title)) + kMarkAndGap), kHeight),
                                   controlInfo, title));
}
