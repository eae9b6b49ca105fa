/*
 * Fills the window's text panes with the front equation's size and margins, or blanks them when
 * there is no front equation view. FinishCreateSelf checks the panes and hooks up the unit pop-up
 * and the optional check box; a message from either passes through ListenToMessage to
 * UpdateSizeInfo, which has ShowSizes measure the equation and write the texts. The unit is held
 * in the preferences, not in the window, and is read afresh at each update.
 */
#include "toolwindows/CSizeWindow.h"

#include <cmath>
#include <cstdio>

#include "editor/core/CEqEdit.h"
#include "model/EqSpacingSlots.h"
#include "platform/base/LException.h"
#include "platform/framework/controls/LControl.h"
#include "platform/framework/controls/LStaticText.h"
#include "preferences/CEqPref.h"
#include "toolwindows/FrontDocument.h"
#include "toolwindows/LengthText.h"
#include "toolwindows/ToolWindowStates.h"
#include "view/CEqView.h"

namespace {

constexpr unsigned kDecimals = 2;

// The margins, each in its pane.
struct Margin {
  PaneIDT pane;
  Sp entry;
};
constexpr Margin kMargins[] = {
    {CSizeWindow::kTopMargin, Sp::kBBoxMarginTop},
    {CSizeWindow::kLeftMargin, Sp::kBBoxMarginLeft},
    {CSizeWindow::kRightMargin, Sp::kBBoxMarginRight},
    {CSizeWindow::kBottomMargin, Sp::kBBoxMarginBottom},
};

// Points per unit, for the units written as a plain number.
float PointsPer(char unit) {
  // The result is a divisor: 40 points over 2.83465 (72 / 25.4) give 14.11 mm. A Q is a quarter of
  // a millimetre, hence a quarter of that factor.
  switch (unit) {
    case HUnit::kInch: return 72;
    case HUnit::kMillimetre: return 2.83465f;
    case HUnit::kQ: return 0.708661f;
    default: return 1;  // points, and any unit the window does not know
  }
}

// Whole points as picas and points: 40 points read "3p4".
std::string PicasText(float points) {
  // Rounding comes before the split, so 11.6 points read "1p0" and not "0p12".
  const long n = std::lround(points);
  char text[48];
  std::snprintf(text, sizeof text, "%ldp%ld", n / 12, n % 12);
  return text;
}

}  // namespace

CSizeWindow::CSizeWindow(LStream* stream) : LWindow(stream) {}

void CSizeWindow::FinishCreateSelf() {
  // Steps through the pane numbers, here and in SetNone, so the enum must keep kWidth to
  // kBottomMargin consecutive.
  for (PaneIDT id = kWidth; id <= kBottomMargin; ++id)
    if (dynamic_cast<LStaticText*>(FindPaneByID(id)) == nullptr) LException::Throw(kNilPointerError);
  mUnits = dynamic_cast<LControl*>(FindPaneByID(kUnitPopup));
  if (mUnits == nullptr) LException::Throw(kNilPointerError);
  // Set before AddListener, so that a message sent by this change does not reach the window while
  // it is being built.
  mUnits->SetValue(CEqPref::sPreferredSizeInfoUnit);
  mUnits->AddListener(this);
  if ((mBoundingBoxCheck = dynamic_cast<LControl*>(FindPaneByID(kBoundingBox))) != nullptr) {
    mBoundingBoxCheck->SetValue(0);
    mBoundingBoxCheck->AddListener(this);
  }
}

std::string CSizeWindow::SizeText(float points, char unit, float fullSize) {
  if (unit == HUnit::kPica) return PicasText(points);
  // Per cent of the document's full size (12 pt when it has none).
  if (unit == HUnit::kPercent) return LengthText(HUnit(unit, points * 100 / (fullSize > 0 ? fullSize : 12)), kDecimals);
  // With a full size of 12, 18 points come out as 150 per cent above; here the length is simply
  // divided by the unit's points.
  return LengthText(HUnit(unit, points / PointsPer(unit)), kDecimals);
}

std::string CSizeWindow::MarginText(const HUnit& margin) {
  // The value is in picas here, while PicasText wants points: 1.5 picas become 18 points and read
  // "1p6".
  if (margin.unit() == HUnit::kPica) return PicasText(margin.value() * HUnit::kPointsPerPica);
  return LengthText(margin, kDecimals);
}

void CSizeWindow::ListenToMessage(MessageT message, void* ioParam) {
  // The controls send their pane numbers as messages. Any message, known or not, ends in a fresh
  // update.
  if (message == kBoundingBox && mBoundingBoxCheck != nullptr) mBoundingBox = mBoundingBoxCheck->GetValue() != 0;
  if (message == kUnitPopup) CEqPref::sPreferredSizeInfoUnit = UInt8(mUnits->GetValue());
  UpdateSizeInfo();
}

void CSizeWindow::UpdateSizeInfo() {
  if (CEqPref::sFloatWinState[kSizeWindowShown] == 0) return;
  CEqView* view = FrontEquationView();
  if (view == nullptr) return SetNone();
  ShowSizes(*view->GetEditor());
  Refresh();
}

void CSizeWindow::ShowSizes(const CEqEdit& edit) {
  const char unit = char(CEqPref::sPreferredSizeInfoUnit);
  // Lengths are measured at the view's zoom, in per cent: at 200, a length of 80 is 40 points. A
  // rate of zero or less counts as 100, which also keeps the division valid.
  const float rate = edit.m_view_rate > 0 ? edit.m_view_rate : 100;
  const float full = edit.eq_get_size_full();
  HRect bounds, frame;
  edit.eq_get_all_frame(bounds, frame);
  // The "B" after width and height tells that the frame was measured instead of the bounds; the
  // baseline is the same for both and carries no mark.
  const HRect& box = mBoundingBox ? frame : bounds;
  const auto points = [rate](SInt32 length) { return float(std::abs(length)) * 100 / rate; };
  const std::string boxMark = mBoundingBox ? "B" : "";
  SetText(kWidth, SizeText(points(box.right - box.left), unit, full) + boxMark);
  SetText(kHeight, SizeText(points(box.bottom - box.top), unit, full) + boxMark);
  SetText(kBaseline, SizeText(points(edit.m_root->m_baseline), unit, full));
  for (const Margin& m : kMargins) SetText(m.pane, MarginText(edit.spacing(m.entry)));
}

void CSizeWindow::SetNone() {
  for (PaneIDT id = kWidth; id <= kBottomMargin; ++id) SetText(id, " ");
  Refresh();
}

void CSizeWindow::SetText(PaneIDT id, const std::string& text) {
  if (auto* pane = dynamic_cast<LStaticText*>(FindPaneByID(id))) pane->SetText(text);
}

void CSizeWindow::WindowDragged() { GetGlobalBounds(CEqPref::sSizeWindowLocation.bounds); }

void CSizeWindow::ClickInGoAway(const EventRecord& event) { HideByCloseBox(*this, event, kSizeWindowShown); }
