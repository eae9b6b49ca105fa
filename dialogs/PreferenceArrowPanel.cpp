// The arrow and symbol panel of the preference dialog: the arrowhead shaped
// by ten nudges, the predefined arrow sets, and the big-operator and
// integral symbols with the accent switch. Every change goes into the
// working tables, which reach the document with the others on OK or Apply.
#include <iterator>
#include <string>
#include <utility>

#include "dialogs/ArrowGlyphs.h"
#include "dialogs/CEqPreferenceDialog.h"
#include "dialogs/PicturePanes.h"
#include "dialogs/QuietControls.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/controls/LImageControls.h"
#include "platform/framework/controls/LPicture.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/LToggles.h"
#include "platform/resources/Resources.h"

namespace {

enum : PaneIDT {
  kArrowSetMenu = 4500,
  kArrowPicture = 4501,
  kHeightValue = 4502,
  kBarbValue = 4503,
  kShaftEndValue = 4504,
  kShaftValue = 4505,
  kDivisorValue = 4506,
  kVectorAccentBox = 4509,
  kSumMenu = 4510,
  kSumPicture = 4511,
  kIntegralMenu = 4520,
  kIntegralPicture = 4521,
};

// Items of pop-up 4500: the document's own arrows, none, then the sets,
// whose resources are numbered item + kArrowSetBase.
enum : SInt16 { kOwnArrows = 1, kNoArrows = 2 };
constexpr ResIDT kArrowSetBase = 298;

// The pictures of the symbol choices, by pop-up item from 1.
constexpr ResIDT kSumPictures[] = {20006, 20007, 20011, 20012};
constexpr ResIDT kIntegralPictures[] = {20008, 20009};
constexpr ResIDT kOtherIntegralPicture = 20010;

bool IsNudge(MessageT message) { return message >= kFirstArrowNudge && message <= kLastArrowNudge; }

// The set's arrows from the resources; false when either is missing or
// short.
bool ReadArrowSet(SInt16 item, ArrowShape& left, ArrowShape& right) {
  const ResIDT id = ResIDT(item + kArrowSetBase);
  ArrowShape l, r;
  if (GetArrowData(GetResource(FourCC("arrL"), id), &l.glyph, l.pieces) != 0 ||
      GetArrowData(GetResource(FourCC("arrR"), id), &r.glyph, r.pieces) != 0)
    return false;
  // The working copy's records point at nothing: their pieces are beside them.
  l.glyph.pieces = r.glyph.pieces = nullptr;
  left = l;
  right = r;
  return true;
}

}  // namespace

void CEqPreferenceDialog::FindArrowControls() {
  RequirePane<LStdPopupMenu>(*this, kArrowSetMenu);
  RequirePane<HPictureRsrcView>(*this, kArrowPicture);
  for (PaneIDT value = kHeightValue; value <= kDivisorValue; ++value) RequirePane<LStaticText>(*this, value);
  for (PaneIDT button = kFirstArrowNudge; button <= kLastArrowNudge; ++button)
    RequirePane<LPictureControl>(*this, button);
  RequirePane<LStdCheckBox>(*this, kVectorAccentBox);
  RequirePane<LStdPopupMenu>(*this, kSumMenu);
  RequirePane<LStdPopupMenu>(*this, kIntegralMenu);
  RequirePane<LPicture>(*this, kSumPicture);
  RequirePane<LPicture>(*this, kIntegralPicture);
}

void CEqPreferenceDialog::ShowArrowPanel() {
  ShowQuietly(RequirePane<LStdPopupMenu>(*this, kSumMenu), m_Working.sumIndex);
  ShowQuietly(RequirePane<LStdPopupMenu>(*this, kIntegralMenu), m_Working.intIndex);
  ShowQuietly(RequirePane<LStdCheckBox>(*this, kVectorAccentBox), m_Working.vectorAccent);
  ShowSymbolPictures();
  ShowQuietly(RequirePane<LStdPopupMenu>(*this, kArrowSetMenu), kOwnArrows);
  ArrowSetChosen();
}

bool CEqPreferenceDialog::TakeArrowMessage(MessageT message) {
  if (IsNudge(message)) {
    NudgeArrow(PaneIDT(message));
    return true;
  }
  switch (message) {
    case kArrowSetMenu: ArrowSetChosen(); return true;
    case kVectorAccentBox:
      m_Working.vectorAccent = SInt16(RequirePane<LStdCheckBox>(*this, kVectorAccentBox)->GetValue());
      return true;
    case kSumMenu:
      m_Working.sumIndex = SInt16(RequirePane<LStdPopupMenu>(*this, kSumMenu)->GetValue());
      ShowSymbolPictures();
      return true;
    case kIntegralMenu:
      m_Working.intIndex = SInt16(RequirePane<LStdPopupMenu>(*this, kIntegralMenu)->GetValue());
      ShowSymbolPictures();
      return true;
    default: return false;
  }
}

// A sum index the menu lacks keeps the picture shown.
void CEqPreferenceDialog::ShowSymbolPictures() {
  auto* sum = RequirePane<LPicture>(*this, kSumPicture);
  if (m_Working.sumIndex >= 1 && m_Working.sumIndex <= SInt16(std::size(kSumPictures)))
    sum->SetPictureID(kSumPictures[m_Working.sumIndex - 1]);
  sum->Refresh();
  auto* integral = RequirePane<LPicture>(*this, kIntegralPicture);
  const bool listed = m_Working.intIndex >= 1 && m_Working.intIndex <= SInt16(std::size(kIntegralPictures));
  integral->SetPictureID(listed ? kIntegralPictures[m_Working.intIndex - 1] : kOtherIntegralPicture);
  integral->Refresh();
}

// Only the document's own arrows can be nudged; a set is only looked at
// until OK or Apply takes it.
void CEqPreferenceDialog::ArrowSetChosen() {
  EnableNudges(false);
  const SInt16 item = SInt16(RequirePane<LStdPopupMenu>(*this, kArrowSetMenu)->GetValue());
  if (item == kOwnArrows) {
    EnableNudges(IsDrawableArrow(m_Working.leftArrow.glyph));
    ShowArrow(m_Working.leftArrow.glyph, m_Working.leftArrow.pieces);
    return;
  }
  ArrowShape left, right;
  if (item != kNoArrows && ReadArrowSet(item, left, right))
    ShowArrow(left.glyph, left.pieces);
  else
    RequirePane<HPictureRsrcView>(*this, kArrowPicture)->SetPictureHandle(nullptr);
  RequirePane<HPictureRsrcView>(*this, kArrowPicture)->Refresh();
}

void CEqPreferenceDialog::EnableNudges(bool enable) {
  for (PaneIDT button = kFirstArrowNudge; button <= kLastArrowNudge; ++button) {
    auto* nudge = RequirePane<LPane>(*this, button);
    enable ? nudge->Enable() : nudge->Disable();
  }
}

void CEqPreferenceDialog::NudgeArrow(PaneIDT button) {
  ArrowShape& left = m_Working.leftArrow;
  // The buttons are disabled for such an arrow; a click that still comes
  // must not reach its points.
  if (!IsDrawableArrow(left.glyph)) return;
  if (!NudgeArrows(button, left, m_Working.rightArrow)) SysBeep(1);
  ShowArrow(left.glyph, left.pieces);
}

void CEqPreferenceDialog::ShowArrow(const GLYPH& glyph, const GLYPH_PIECE* points) {
  auto* picture = RequirePane<HPictureRsrcView>(*this, kArrowPicture);
  picture->SetPictureHandle(MakeArrowPicture(glyph, points));
  picture->Refresh();
  SetArrowValues(glyph, points);
}

// A divisor below 1 divides nothing: it shows blank.
void CEqPreferenceDialog::SetArrowValues(const GLYPH& glyph, const GLYPH_PIECE* points) {
  const std::pair<PaneIDT, SInt64> numbers[] = {
      {kHeightValue, glyph.height},
      {kBarbValue, points[1].x},
      {kShaftEndValue, points[0].x},
      {kShaftValue, SInt64(points[0].y) - points[4].y},
  };
  for (const auto& [pane, number] : numbers) RequirePane<LStaticText>(*this, pane)->SetText(std::to_string(number));
  const std::string divisor = glyph.value >= kFewestDivisions ? "1/" + std::to_string(glyph.value) : "";
  RequirePane<LStaticText>(*this, kDivisorValue)->SetText(divisor);
}

void CEqPreferenceDialog::TakeChosenArrowSet() {
  const SInt16 item = SInt16(RequirePane<LStdPopupMenu>(*this, kArrowSetMenu)->GetValue());
  if (item > kNoArrows) ReadArrowSet(item, m_Working.leftArrow, m_Working.rightArrow);
}
