#include "dialogs/CEqPreferenceDialog.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "dialogs/CEqPrefSpaceAddition.h"
#include "dialogs/CMultiPanelView.h"
#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/display/Screens.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LButtons.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/framework/dialogs/StModalDrawingState.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "toolwindows/HUnitEditText.h"
#include "view/CEqView.h"

namespace {

// Where the dialog opens when it has no remembered place, from the main
// screen's top left.
constexpr SInt16 kFirstPlaceLeft = 200, kFirstPlaceTop = 100;
// The remembered place is kept this far inside the screens (the menu bar's
// height at the top).
constexpr SInt16 kScreenMarginH = 0, kScreenMarginV = 25;

}  // namespace

PreferenceDialogServices& preference_dialog_services() {
  static PreferenceDialogServices services;
  return services;
}

CEqPreferenceDialog::CEqPreferenceDialog(LStream* stream) : LDialogBox(stream) {
  SetDefaultButton(kOKButton);
  SetCancelButton(kCancelButton);
}

// Every pane the dialog uses must be there: a layout that lacks one fails
// here rather than at its first use.
void CEqPreferenceDialog::FinishCreateSelf() {
  RequirePane<CMultiPanelView>(*this, kPanels);
  for (PaneIDT button = kFactoryButton; button <= kUseDefaultsButton; ++button) RequirePane<LStdButton>(*this, button);
  FindGeneralControls();
  RequirePane<LTabsControl>(*this, kTabs);
  FindSizeControls();
  FindStyleControls();
  FindArrowControls();
  FindSpacingControls();
  LDialogBox::FinishCreateSelf();
  // The groups' panel view switches inside the spacing panel: its switches
  // are no panel of the dialog's.
  RequirePane<CMultiPanelView>(*RequirePane<CMultiPanelView>(*this, kPanels)->GetPanel(kSpacingTab), kGroupPanels)
      ->RemoveListener(this);
}

// ---- Binding ----

void CEqPreferenceDialog::SetDestinationWindow(LWindow* window) {
  m_DestinationWindow = window;
  m_Edit = nullptr;
  if (window != nullptr) {
    auto* view = dynamic_cast<CEqView*>(window->FindPaneByID(CEqView::class_ID));
    if (view == nullptr || view->GetEditor() == nullptr) LException::Throw(kNilPointerError);
    m_Edit = view->GetEditor();
  }
  LoadTables(m_Edit ? StyleSetSettings::OfDocument(*m_Edit) : StyleSetSettings::Defaults());
  ShowGeneralSettings();
  BackupSettingsForRevert();
}

void CEqPreferenceDialog::BackupSettingsForRevert() {
  m_Backup = m_Edit ? StyleSetSettings::OfDocument(*m_Edit) : StyleSetSettings::Defaults();
  m_GeneralBackup = CurrentGeneralSettings();
}

// ---- Placing and showing ----

void CEqPreferenceDialog::MoveWindowToPreviousLoc() {
  const std::vector<Rect> screens = GetScreenRects();
  if (screens.empty()) return;
  Rect& place = CEqPref::sPrefWinLocation;
  if (place.left == 0 && place.top == 0 && place.right == 0 && place.bottom == 0) {
    MoveWindowTo(SInt16(screens.front().left + kFirstPlaceLeft), SInt16(screens.front().top + kFirstPlaceTop));
    return;
  }
  MoveRectInsideScreenBound(place, kScreenMarginH, kScreenMarginV);
  MoveWindowTo(place.left, place.top);
}

void CEqPreferenceDialog::Show() {
  const SInt32 tab = RequirePane<LTabsControl>(*this, kTabs)->GetValue();
  LDialogBox::Show();
  FocusPanel(tab);
}

// The size panel's first field and the spacing group chosen last take the
// keys; on the other panels the dialog does, so that no hidden field does.
void CEqPreferenceDialog::FocusPanel(SInt32 panel) {
  if (panel == kSizeTab)
    SelectField(kFullSizeField);
  else if (panel == kSpacingTab)
    RequirePane<CEqPrefSpaceAddition>(*this, kGroupPicker)->SetFocusWithPrevIndex();
  else
    LCommander::SwitchTarget(this);
}

void CEqPreferenceDialog::SelectField(PaneIDT field) {
  auto* text = RequirePane<LEditText>(*this, field);
  LCommander::SwitchTarget(text);
  text->SelectAll();
}

bool CEqPreferenceDialog::HandleKeyPress(const EventRecord& event) {
  LDialogBox::HandleKeyPress(event);
  return true;
}

// ---- Messages ----

void CEqPreferenceDialog::ListenToMessage(MessageT message, void* ioParam) {
  switch (message) {
    case kTabs: TabChosen(); return;
    case CMultiPanelView::msg_PanelSwitched:
      if (ioParam != nullptr) FocusPanel(*static_cast<const UInt16*>(ioParam));
      return;
    case msg_OK:
      // A value the document cannot take keeps the dialog open.
      if (!ApplyToDocument()) return;
      CPref::GetDefault().SavePref();
      break;
    case msg_Cancel: RevertDocument(); break;
    case kApplyButton: ApplyToDocument(); return;
    case kSetAsDefaultButton: SetAsDefault(); return;
    case kUseDefaultsButton: UseDefaults(); return;
    case kFactoryButton: FactorySettings(); return;
    case kImportExportButton: EditImportExportOptions(); return;
    default:
      if (TakeGeneralSetting(message) || TakeSizeMessage(message) || TakeStyleMessage(message) ||
          TakeArrowMessage(message) || TakeSpacingMessage(message)) return;
      break;
  }
  LDialogBox::ListenToMessage(message, ioParam);
}

// Defaults are the document's business, not the application's: the general
// tab has neither Set as Default nor Use Defaults.
void CEqPreferenceDialog::TabChosen() {
  const bool general = RequirePane<LTabsControl>(*this, kTabs)->GetValue() == kGeneralTab;
  for (PaneIDT button : {kSetAsDefaultButton, kUseDefaultsButton})
    general ? RequirePane<LPane>(*this, button)->Disable() : RequirePane<LPane>(*this, button)->Enable();
}

// ---- The tables ----

void CEqPreferenceDialog::LoadTables(const StyleSetSettings& tables) {
  // The defaults and the factory settings have no upright switch: the
  // document keeps its own.
  const std::optional<UInt8> upright = m_Working.noUprightVariable;
  m_Working = tables;
  if (!tables.noUprightVariable) m_Working.noUprightVariable = upright;
  ShowTables();
}

float CEqPreferenceDialog::FullSizePoints() const { return m_Working.sizes[0].to_point(0); }

void CEqPreferenceDialog::ShowTables() {
  Set_Style_Value(m_Working.styles);
  Set_Size_Value(m_Working.sizes);
  Set_SpacingAndGap_Value(m_Working.spacing, m_Working.gaps);
  ShowArrowPanel();
}

bool CEqPreferenceDialog::CollectTables() {
  if (!Get_Size_Value() || !Get_Spacing_Value()) return false;
  Get_EqRelation_Table();
  Get_Style_Value();
  TakeChosenArrowSet();
  return true;
}

void CEqPreferenceDialog::RefuseField(PaneIDT field) {
  SysBeep(1);
  SelectField(field);
}

// ---- OK, Apply, Cancel ----

// The working tables become the document's in one undoable step, taken only
// when something differs.
bool CEqPreferenceDialog::ApplyToDocument() {
  if (!CollectTables()) return false;
  if (m_Edit == nullptr) return true;
  if (!IsIdenticalStyleSet(m_Working, StyleSetSettings::OfDocument(*m_Edit))) m_Edit->EDefine_StyleSet(m_Working);
  RefreshDocument();
  return true;
}

// A new undoable step puts back what the dialog found (after an Apply);
// undoing it brings back what was applied, whole.
void CEqPreferenceDialog::RevertDocument() {
  PutGeneralSettings(m_GeneralBackup);
  FollowAntiAliasSetting();
  if (m_Edit == nullptr) return;
  if (!IsIdenticalStyleSet(m_Backup, StyleSetSettings::OfDocument(*m_Edit))) m_Edit->EDefine_StyleSet(m_Backup);
  RefreshDocument();
}

void CEqPreferenceDialog::RefreshDocument() {
  CEqEdit& doc = *m_Edit;
  doc.eq_prepareUpDownArrows();
  if (doc.m_root != nullptr) {
    doc.eq_set_all_flag(doc.m_root, EQFLAG_RECALC, 1);
    doc.eq_set_all_flag(doc.m_root, EQFLAG_CALCED | EQFLAG_DRAWN, 0);
    doc.eq_calc_all(doc.m_root);
  }
  if (auto redraw = preference_dialog_services().redraw_window) {
    redraw(m_DestinationWindow);
  } else if (LPane* view = m_DestinationWindow->FindPaneByID(CEqView::class_ID)) {
    view->Refresh();
  }
}

// ---- Defaults and factory settings ----

// The defaults for new documents only: the document changes through Apply
// or OK.
void CEqPreferenceDialog::SetAsDefault() {
  if (CollectTables()) PutDefaultTables(m_Working);
}

void CEqPreferenceDialog::UseDefaults() { LoadTables(StyleSetSettings::Defaults()); }

// The factory tables, symbol choices and arrows; the fonts stay.
void CEqPreferenceDialog::FactorySettings() {
  StyleSetSettings factory = StyleSetSettings::Factory();
  std::memcpy(factory.fonts, m_Working.fonts, sizeof factory.fonts);
  LoadTables(factory);
  PutFactoryGeneralSettings();
  ShowGeneralSettings();
  FollowAntiAliasSetting();
}

// ---- Running ----

void RunPreferenceDialog(LWindow* window, SInt16 tab) {
  if (window == nullptr) return;
  StModalDrawingState drawing;
  StDialogHandler handler(CEqPreferenceDialog::kLayoutID, nullptr);
  auto* dialog = dynamic_cast<CEqPreferenceDialog*>(handler.GetDialog());
  if (dialog == nullptr) LException::Throw(kNilPointerError);
  auto* tabs = RequirePane<LControl>(*dialog, CEqPreferenceDialog::kTabs);
  tabs->SetValue(tab);
  dialog->SetDestinationWindow(window);
  dialog->MoveWindowToPreviousLoc();
  dialog->Show();
  for (MessageT message = msg_Nothing; message != msg_OK && message != msg_Cancel;) message = handler.DoDialog();
  CEqPref::sPrefWinTab = UInt8(tabs->GetValue());
  dialog->GetGlobalBounds(CEqPref::sPrefWinLocation);
}
