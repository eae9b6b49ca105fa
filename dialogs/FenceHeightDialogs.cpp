/*
 * Converts between what two dialogs show and the numbers behind them: a fence's height mode with
 * its step length, and a script box's alignment with its shift. In the fence dialog the step lives
 * both as text in its field and as m_Step, and the text is read into m_Step before a sum or a
 * change of unit. Conversions use the reference size, so that is set before ShowAdjustedValue,
 * which also has to follow Set_Values to fill the two result texts.
 */
#include "dialogs/FenceHeightDialogs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/ElementFormatDialogs.h"
#include "foundation/HString.h"
#include "platform/framework/controls/LGroupBox.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/LToggles.h"
#include "toolwindows/HUnitEditText.h"

namespace {

constexpr int kDecimals = 4;

std::string decimal(float value, bool plus) {
  char text[48];
  float2str(value, kDecimals, text, plus);
  return text;
}

std::string unit_text(const HUnit& length) {
  char unit[3];
  length.get_unit_string(unit);
  return std::string(unit, strnlen(unit, sizeof unit));
}

}  // namespace

// ---- Fence height ----

void CEqAdjustFenceHeight::FinishCreateSelf() {
  m_Steps = RequirePane<LStdPopupMenu>(*this, kStepsPopup);
  m_StepUnit = RequirePane<LStdPopupMenu>(*this, kStepUnitPopup);
  m_StepField = RequirePane<HUnitEditText>(*this, kStepField);
  m_Half = RequirePane<LStaticText>(*this, kHalfText);
  m_Added = RequirePane<LStaticText>(*this, kAddedText);
  m_DisplayUnit = RequirePane<LStdPopupMenu>(*this, kDisplayUnitPopup);
  m_EditStep = RequirePane<LCheckBoxGroupBox>(*this, kEditStepBox);
  m_StepField->SetPopMenu(m_StepUnit);
  LDialogBox::FinishCreateSelf();
  m_EditStep->SetValue(0);
  m_StepField->Disable();
  m_StepUnit->Disable();
}

// The pop-ups are set quietly because the step unit's message would have ListenToMessage read the
// field's old text over the step just stored.
void CEqAdjustFenceHeight::Set_Values(short mode, const HUnit* step, float) {
  SetQuietly(*m_Steps, kModeOfFirstItem - mode);
  if (step == nullptr) return;
  m_Step = *step;
  SetQuietly(*m_StepUnit, m_Step.unit());
  SetQuietly(*m_DisplayUnit, m_Step.unit());
  ShowStep();
}

short CEqAdjustFenceHeight::Get_Value() const { return short(kModeOfFirstItem - m_Steps->GetValue()); }

bool CEqAdjustFenceHeight::ReadTypedStep(float& typed) const {
  return !m_StepField->GetText().empty() && m_StepField->GetValueFromText(typed);
}

// The pop-up already shows the new unit when this runs after a change, but the text was typed in
// the old one, so it is taken in m_Step's unit first and converted afterwards. A typed 50 per cent
// at a reference size of 12 becomes 6 points; the other order would make it 50 points.
void CEqAdjustFenceHeight::TakeTypedStep() {
  float typed = 0;
  if (ReadTypedStep(typed)) m_Step = HUnit(m_Step.unit(), typed);
  m_Step.convert_unit(char(m_StepUnit->GetValue()), m_ReferenceSize);
}

void CEqAdjustFenceHeight::ShowStep() { m_StepField->SetText(decimal(m_Step.value(), false)); }

void CEqAdjustFenceHeight::Get_Value(HUnit* step) {
  if (step == nullptr) return;
  float typed = 0;
  // No conversion is needed: ListenToMessage brings m_Step to the pop-up's unit as soon as that
  // changes.
  if (ReadTypedStep(typed)) m_Step = HUnit(char(m_StepUnit->GetValue()), typed);
  *step = m_Step;
}

void CEqAdjustFenceHeight::ShowAdjustedValue() {
  TakeTypedStep();
  // A copy is converted, so the kept step stays in its own unit. With mode 3 and a step of 2
  // points shown in points, the added length is 6 and its half 3.
  HUnit shown = m_Step;
  shown.convert_unit(char(m_DisplayUnit->GetValue()), m_ReferenceSize);
  const float added = float(Get_Value()) * shown.value();
  m_Half->SetText(decimal(added * 0.5f, false));
  m_Added->SetText(decimal(added, true) + " " + unit_text(shown));
}

void CEqAdjustFenceHeight::ListenToMessage(MessageT message, void* ioParam) {
  switch (message) {
    case kStepsPopup:
    case kDisplayUnitPopup: ShowAdjustedValue(); return;
    case kStepUnitPopup:
      TakeTypedStep();
      ShowStep();
      return;
    case kEditStepBox:
      // Unticking locks the field but does not bring the earlier step back: a number typed
      // meanwhile still counts.
      for (LPane* pane : {static_cast<LPane*>(m_StepField), static_cast<LPane*>(m_StepUnit)})
        m_EditStep->GetValue() != 0 ? pane->Enable() : pane->Disable();
      ShowAdjustedValue();
      return;
    default: LDialogBox::ListenToMessage(message, ioParam);
  }
}

// ---- Script box ----

void CEqScriptBoxAlign::FinishCreateSelf() {
  m_DefaultSet = RequirePane<LPopupGroupBox>(*this, kDefaultSet);
  for (size_t n = 0; n < m_Alignments.size(); ++n)
    m_Alignments[n] = RequirePane<LStdRadioButton>(*this, PaneIDT(kFirstAlignment + n));
  m_Unit = RequirePane<LStdPopupMenu>(*this, kShiftUnit);
  m_Shift = RequirePane<HUnitEditText>(*this, kShiftField);
  m_Shift->SetPopMenu(m_Unit);
  m_Shift->SetAllowNegative(true);
  m_Shift->SetAllowDecimalPoint(false);
  m_Shift->SetMinValue(-kShiftLimit);
  m_Shift->SetMaxValue(kShiftLimit);
  // The shift is a per cent of the script's size whatever a unit would
  // say: the pop-up shows that and offers nothing else.
  SetQuietly(*m_Unit, HUnit::kPercent);
  m_Unit->Disable();
  LStdPopupMenu* sets = m_DefaultSet->GetPopup();
  // Set_Value later enables the item of the set it is given, so the user cannot pick another.
  for (SInt16 item = 1; item <= sets->CountItems(); ++item) sets->DisableItem(item);
  LDialogBox::FinishCreateSelf();
}

void CEqScriptBoxAlign::Set_Value(short set, char align, short shift) {
  LStdPopupMenu* sets = m_DefaultSet->GetPopup();
  sets->EnableItem(SInt16(set + 1));
  SetQuietly(*sets, set + 1);
  m_Shift->SetValue(shift);
  for (LStdRadioButton* button : m_Alignments) button->SetValue(0);
  m_Alignments[align >= 1 && align <= 5 ? size_t(align) : 0]->SetValue(1);
}

// The order of the tests matters only if several buttons are on; 0 means the first button or none.
short CEqScriptBoxAlign::Get_Value() const {
  static constexpr SInt16 kTested[] = {3, 4, 5, 1, 2};
  for (SInt16 align : kTested)
    if (m_Alignments[size_t(align)]->GetValue() != 0) return align;
  return 0;
}

// The clamp comes before the narrowing to short, which would otherwise turn 70000 into 4464
// instead of 100.
short CEqScriptBoxAlign::Get_ShiftValue() const {
  return short(std::clamp<SInt32>(m_Shift->GetValue(), -kShiftLimit, kShiftLimit));
}
