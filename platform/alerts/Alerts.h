// The alert service: modal alerts by resource id with four substitutable
// texts (ParamText), and the system beep.
//
// Headless by default: every alert is recorded (id, kind, the four texts) and
// answered at once, so tests can read what the user would have seen. A display
// backend installs a presenter that shows the alert and returns the item hit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/MacTypes.h"

using DialogItemIndex = SInt16;
using ModalFilterUPP = void*;

enum : DialogItemIndex { kAlertStdAlertOKButton = 1, kAlertStdAlertCancelButton = 2 };

enum class AlertKind { kPlain, kNote, kCaution, kStop };

struct ShownAlert {
  SInt16 alertID = 0;
  AlertKind kind = AlertKind::kPlain;
  std::string params[4];  // the ParamText texts, Mac OS Roman bytes
};

// Sets the texts that replace ^0 to ^3 in the next alerts; null gives "".
void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3);

DialogItemIndex Alert(SInt16 alertID, ModalFilterUPP filter = nullptr);
DialogItemIndex NoteAlert(SInt16 alertID, ModalFilterUPP filter = nullptr);
DialogItemIndex CautionAlert(SInt16 alertID, ModalFilterUPP filter = nullptr);
DialogItemIndex StopAlert(SInt16 alertID, ModalFilterUPP filter = nullptr);

void SysBeep(SInt16 duration);

// The desktop's interface sounds for menus: kThemeSoundMenuOpen ('mnuo'),
// kThemeSoundMenuItemHilite ('mnui'), kThemeSoundMenuClose ('mnuc'). The
// desktop plays none, so they are only recorded (ThemeSoundsPlayed).
namespace UThemes {
void PlayThemeSound(OSType kind);
}

// The presenter shows an alert and returns the item hit; none installed (the
// headless default) answers every alert with the scripted item, else item 1.
using AlertPresenter = std::function<DialogItemIndex(const ShownAlert&)>;
void SetAlertPresenter(AlertPresenter presenter);

// Alerts shown by other means (the framework's standard alert window) keep
// the same record; without a presenter nobody is there to click, and such an
// alert takes the answer an alert by id would: the next scripted item, else
// the fallback.
void RecordAlertShown(const ShownAlert& alert);
bool HasAlertPresenter();
DialogItemIndex UnattendedAlertAnswer(DialogItemIndex fallback);

// Test hooks: what was shown since the last reset, the next items to answer
// (first in, first out), and the number of beeps.
const std::vector<ShownAlert>& AlertsShown();
void ScriptAlertItem(DialogItemIndex item);
long BeepCount();
const std::vector<OSType>& ThemeSoundsPlayed();
// Called as each theme sound plays: a test looks at the screen at that moment.
void SetThemeSoundListener(std::function<void(OSType)> listener);
void ResetAlerts();
