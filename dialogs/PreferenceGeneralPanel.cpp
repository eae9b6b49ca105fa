// The preference dialog's general settings (panel 5, and the kinds of space
// of panel 4): each control writes its setting the moment the user changes
// it; the dialog only shows them, quietly, so that showing never writes.
#include <algorithm>
#include <iterator>

#include "dialogs/CEqPreferenceDialog.h"
#include "dialogs/ImportExportOptions.h"
#include "dialogs/QuietControls.h"
#include "dialogs/SpaceKinds.h"
#include "platform/draw/Quickdraw.h"
#include "platform/framework/controls/LButtons.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LToggles.h"
#include "preferences/CEqPref.h"

namespace {

// A general setting with its factory value, in the order Cancel's backup
// keeps them.
struct GeneralSlot {
  UInt8* setting;
  UInt8 factory;
};
const GeneralSlot kGeneralSlots[] = {
    {&CEqPref::sKindOfSpace, 5},           {&CEqPref::sKindOfSpace_Shift, 6},
    {&CEqPref::sKindOfSpace_Ctrl, 0},      {&CEqPref::sViewRateStatus, 4},
    {&CEqPref::sGroupButtonsStatus, 1},    {&CEqPref::sToolbarStatus, 0},
    {&CEqPref::sAutoRecoveryON, 1},        {&CEqPref::sCursorMove, 1},
    {&CEqPref::sPreferredFontSizeUnit, 2}, {&CEqPref::sKeepSelection, 1},
    {&CEqPref::sAlertDifferentFormat, 0},  {&CEqPref::sCheckMissingFonts, 1},
    {&CEqPref::sAutoSaveWhenSuspended, 0}, {&CEqPref::sCheckUpdate, 1},
    {&CEqPref::sTurnOffAntiAlias, 0},
};

// The check boxes: on is 1, off 0.
struct CheckSetting {
  PaneIDT pane;
  UInt8* setting;
};
const CheckSetting kGeneralChecks[] = {
    {5012, &CEqPref::sAutoRecoveryON},        {5013, &CEqPref::sAlertDifferentFormat},
    {5014, &CEqPref::sKeepSelection},         {5023, &CEqPref::sCheckMissingFonts},
    {5024, &CEqPref::sAutoSaveWhenSuspended}, {5025, &CEqPref::sCheckUpdate},
    {5031, &CEqPref::sTurnOffAntiAlias},
};
constexpr PaneIDT kAntiAliasCheck = 5031;
// Shows the font menu option; the program never writes it from here.
constexpr PaneIDT kFontMenuCheck = 5030;

// The kind-of-space pop-ups: the kind of the item chosen.
struct KindSetting {
  PaneIDT pane;
  UInt8* setting;
};
const KindSetting kSpaceKindPopups[] = {
    {4530, &CEqPref::sKindOfSpace},
    {4531, &CEqPref::sKindOfSpace_Shift},
    {4532, &CEqPref::sKindOfSpace_Ctrl},
};

constexpr PaneIDT kViewRatePopup = 5009;
// sCursorMove: 1 by character (5021), 2 by item (5022).
constexpr PaneIDT kByCharacterRadio = 5021, kByItemRadio = 5022;
constexpr UInt8 kMoveByCharacter = 1, kMoveByItem = 2;

// Glyphs from this size up are smoothed when anti-aliasing is on.
constexpr SInt16 kSmoothTextFromSize = 6;

}  // namespace

// ---- The settings ----

CEqPreferenceDialog::GeneralSettings CEqPreferenceDialog::CurrentGeneralSettings() {
  static_assert(std::size(kGeneralSlots) == std::tuple_size_v<GeneralSettings>);
  GeneralSettings settings{};
  std::transform(std::begin(kGeneralSlots), std::end(kGeneralSlots), settings.begin(),
                 [](const GeneralSlot& slot) { return *slot.setting; });
  return settings;
}

void CEqPreferenceDialog::PutGeneralSettings(const GeneralSettings& settings) {
  for (size_t i = 0; i < settings.size(); ++i) *kGeneralSlots[i].setting = settings[i];
}

void CEqPreferenceDialog::PutFactoryGeneralSettings() {
  for (const GeneralSlot& slot : kGeneralSlots) *slot.setting = slot.factory;
}

void CEqPreferenceDialog::FollowAntiAliasSetting() {
  SetAntiAliasedTextEnabled(CEqPref::sTurnOffAntiAlias == 0, kSmoothTextFromSize);
}

// ---- The controls ----

void CEqPreferenceDialog::FindGeneralControls() {
  for (const CheckSetting& check : kGeneralChecks) RequirePane<LStdCheckBox>(*this, check.pane);
  for (const KindSetting& kind : kSpaceKindPopups) RequirePane<LStdPopupMenu>(*this, kind.pane);
  RequirePane<LStdPopupMenu>(*this, kViewRatePopup);
  RequirePane<LStdRadioButton>(*this, kByCharacterRadio);
  RequirePane<LStdRadioButton>(*this, kByItemRadio);
  RequirePane<LStdCheckBox>(*this, kFontMenuCheck)->Disable();
  RequirePane<LStdButton>(*this, kImportExportButton);
}

void CEqPreferenceDialog::ShowGeneralSettings() {
  for (const CheckSetting& check : kGeneralChecks)
    ShowQuietly(RequirePane<LControl>(*this, check.pane), *check.setting != 0);
  for (const KindSetting& kind : kSpaceKindPopups)
    ShowQuietly(RequirePane<LControl>(*this, kind.pane), GetMenuIndexFromSpaceKind(SInt8(*kind.setting)));
  ShowQuietly(RequirePane<LControl>(*this, kViewRatePopup), CEqPref::sViewRateStatus);
  // Another value shows neither way of moving.
  if (CEqPref::sCursorMove == kMoveByCharacter || CEqPref::sCursorMove == kMoveByItem) {
    const bool byCharacter = CEqPref::sCursorMove == kMoveByCharacter;
    ShowQuietly(RequirePane<LControl>(*this, kByCharacterRadio), byCharacter);
    ShowQuietly(RequirePane<LControl>(*this, kByItemRadio), !byCharacter);
  }
  ShowQuietly(RequirePane<LControl>(*this, kFontMenuCheck), CEqPref::sFontMenuOption != 0);
}

bool CEqPreferenceDialog::TakeGeneralSetting(MessageT message) {
  const auto value = [this](PaneIDT pane) { return RequirePane<LControl>(*this, pane)->GetValue(); };
  if (const auto* check = std::ranges::find(kGeneralChecks, PaneIDT(message), &CheckSetting::pane);
      check != std::end(kGeneralChecks)) {
    *check->setting = value(check->pane) != 0;
    if (check->pane == kAntiAliasCheck) FollowAntiAliasSetting();
    return true;
  }
  if (const auto* kind = std::ranges::find(kSpaceKindPopups, PaneIDT(message), &KindSetting::pane);
      kind != std::end(kSpaceKindPopups)) {
    *kind->setting = GetSpaceKindFromMenuIndex(SInt16(value(kind->pane)));
    return true;
  }
  switch (message) {
    case kViewRatePopup: CEqPref::sViewRateStatus = UInt8(value(kViewRatePopup)); return true;
    case kByCharacterRadio:
    case kByItemRadio:
      CEqPref::sCursorMove = value(kByCharacterRadio) != 0 ? kMoveByCharacter : kMoveByItem;
      return true;
    default: return false;
  }
}

// The options record changes on the options dialog's OK; the preference
// dialog's OK saves it.
void CEqPreferenceDialog::EditImportExportOptions() { ::EditImportExportOptions(this, 1); }
