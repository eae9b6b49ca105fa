#include "platform/alerts/Alerts.h"

#include <deque>

namespace {

struct AlertState {
  std::string params[4];
  std::vector<ShownAlert> shown;
  std::deque<DialogItemIndex> scripted;
  AlertPresenter presenter;
  long beeps = 0;
  std::vector<OSType> sounds;
  std::function<void(OSType)> soundListener;
};

AlertState& State() {
  static AlertState state;
  return state;
}

DialogItemIndex Show(SInt16 alertID, AlertKind kind) {
  AlertState& s = State();
  ShownAlert alert{alertID, kind, {s.params[0], s.params[1], s.params[2], s.params[3]}};
  RecordAlertShown(alert);
  return s.presenter ? s.presenter(alert) : UnattendedAlertAnswer(kAlertStdAlertOKButton);
}

std::string FromPascal(ConstStr255Param p) {
  return p == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

}  // namespace

void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3) {
  AlertState& s = State();
  s.params[0] = FromPascal(p0);
  s.params[1] = FromPascal(p1);
  s.params[2] = FromPascal(p2);
  s.params[3] = FromPascal(p3);
}

DialogItemIndex Alert(SInt16 alertID, ModalFilterUPP) { return Show(alertID, AlertKind::kPlain); }
DialogItemIndex NoteAlert(SInt16 alertID, ModalFilterUPP) { return Show(alertID, AlertKind::kNote); }
DialogItemIndex CautionAlert(SInt16 alertID, ModalFilterUPP) { return Show(alertID, AlertKind::kCaution); }
DialogItemIndex StopAlert(SInt16 alertID, ModalFilterUPP) { return Show(alertID, AlertKind::kStop); }

void RecordAlertShown(const ShownAlert& alert) { State().shown.push_back(alert); }

bool HasAlertPresenter() { return bool(State().presenter); }

DialogItemIndex UnattendedAlertAnswer(DialogItemIndex fallback) {
  AlertState& s = State();
  if (s.scripted.empty()) return fallback;
  const DialogItemIndex item = s.scripted.front();
  s.scripted.pop_front();
  return item;
}

void SysBeep(SInt16) { ++State().beeps; }

void UThemes::PlayThemeSound(OSType kind) {
  State().sounds.push_back(kind);
  if (State().soundListener) State().soundListener(kind);
}
void SetThemeSoundListener(std::function<void(OSType)> listener) { State().soundListener = std::move(listener); }
const std::vector<OSType>& ThemeSoundsPlayed() { return State().sounds; }

void SetAlertPresenter(AlertPresenter presenter) { State().presenter = std::move(presenter); }

const std::vector<ShownAlert>& AlertsShown() { return State().shown; }
void ScriptAlertItem(DialogItemIndex item) { State().scripted.push_back(item); }
long BeepCount() { return State().beeps; }

void ResetAlerts() {
  AlertState& s = State();
  for (std::string& p : s.params) p.clear();
  s.shown.clear();
  s.scripted.clear();
  s.beeps = 0;
  s.sounds.clear();
  s.soundListener = nullptr;
}
