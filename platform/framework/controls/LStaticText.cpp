/*
 * Shows text in panes and draws a header band. The static pane wraps its text to the frame
 * whenever it draws, while the text view also sizes its image from the wrapped lines, so a new
 * text has to pass through AdjustImageToText before it is redrawn.
 */
#include "platform/framework/controls/LStaticText.h"

#include "platform/framework/core/LStream.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/memory/MacMemory.h"

namespace look = UControlLook;

// ---- LStaticText -------------------------------------------------------------------

LStaticText::LStaticText(const SPaneInfo& paneInfo, const std::string& text, look::Justification justification)
    : LPane(paneInfo), mText(text), mJustification(justification) {}

LStaticText::LStaticText(LStream* stream) : LPane(stream), mText(ReadPStringText(stream)) {
  SInt16 justification = 0;
  *stream >> justification;
  // A number that is neither centre nor right counts as left.
  mJustification = justification == look::teJustCenter  ? look::teJustCenter
                   : justification == look::teJustRight ? look::teJustRight
                                                        : look::teJustLeft;
}

void LStaticText::SetText(const std::string& text) {
  mText = text;
  Refresh();
}

StringPtr LStaticText::GetDescriptor(Str255 outText) const { return ToPString(mText, outText); }

void LStaticText::SetDescriptor(ConstStr255Param text) { SetText(ToText(text)); }

void LStaticText::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  look::EraseBackground(frame);
  look::DrawWrapped(mText, frame, mJustification, IsEnabled());
}

// ---- LTextEditView -------------------------------------------------------------------

LTextEditView::LTextEditView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, const std::string& text)
    : LView(paneInfo, viewInfo) {
  SetText(text);
}

LTextEditView::LTextEditView(LStream* stream) : LView(stream) {
  Handle block = stream->ReadHandle();
  std::string text;
  if (block) {
    // The bytes are copied out before the handle is disposed of; a null handle gives an empty
    // text.
    text.assign(*block, size_t(GetHandleSize(block)));
    DisposeHandle(block);
  }
  SetText(text);
}

void LTextEditView::SetText(const std::string& text) {
  mText = text;
  AdjustImageToText();
  Refresh();
}

void LTextEditView::AdjustImageToText() {
  // The 8 pixels are the two 4-pixel side margins DrawSelf leaves, so the lines counted are
  // wrapped as they are drawn: a frame 200 wide wraps at 192.
  const SInt32 lines = SInt32(look::WrapLines(mText, SInt16(mFrameSize.width - 8)).size());
  ResizeImageTo(mFrameSize.width, std::max<SInt32>(mFrameSize.height, lines * look::kLineHeight + 8), false);
}

void LTextEditView::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  look::DrawBox(frame, look::State{IsEnabled(), false, false});
  // Lines over the whole image, in image coordinates: the port shows the scrolled part.
  const Rect image{4, 4, SInt16(std::min<SInt32>(mImageSize.height, 0x7FFF)), SInt16(mImageSize.width - 4)};
  // The rectangle's bottom stops at 32767, the largest 16-bit coordinate.
  look::DrawWrapped(mText, image, look::teJustLeft, IsEnabled());
}

// ---- LWindowHeader ----

void LWindowHeader::DrawSelf() {
  Rect frame;
  CalcLocalFrameRect(frame);
  look::Colour(look::kFacePressed);
  PaintRect(&frame);
  look::Colour(look::kBorder);
  // A rectangle's bottom and right edges lie outside it, so the last row of pixels is at bottom -
  // 1.
  MoveTo(frame.left, SInt16(frame.bottom - 1));
  LineTo(SInt16(frame.right - 1), SInt16(frame.bottom - 1));
}
