// The preference dialog's spacing panel (panel 1): the document's spacing
// table as fields with unit pop-ups in eighteen groups, one sub-panel of
// the inner panel view 'EQSP' each, chosen by the picker 'defS'; group 18
// is the gap table, whose cells are chosen by row and column. The gap
// table's switches of automatic spacing stand on panel 3.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "dialogs/CEqPrefSpaceAddition.h"
#include "dialogs/CEqPreferenceDialog.h"
#include "dialogs/CMultiPanelView.h"
#include "dialogs/PicturePanes.h"
#include "dialogs/QuietControls.h"
#include "dialogs/SpaceKinds.h"
#include "model/EqKinds.h"
#include "model/EqSpacingSlots.h"
#include "platform/base/LException.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "toolwindows/HUnitEditText.h"

namespace {

// The gap table's controls.
constexpr PaneIDT kRowPopup = 2150, kColumnPopup = 2151, kCellKind = 2152;
constexpr PaneIDT kFunctionNameKinds[] = {2153, 2154};
constexpr SInt32 kFunctionNameBytes[] = {slot_index(Gap::kFunctionNameCode), slot_index(Gap::kFunctionNamePairCode)};
constexpr SInt16 kRows = 12, kColumns = kSpacingClassCount;
constexpr SInt16 kShutClassItems[] = {10, 11};
// Automatic spacing by size class on panel 3, stored inverted from byte 123.
constexpr PaneIDT kFirstAutoSpacingBox = 4101;
constexpr SInt32 kFirstAutoSpacingByte = slot_index(Gap::kNoAutoSpaceSize0);
// The option bits of byte 131: bit n is shown by box kOptionBoxes[n] (the
// first on panel 3, the others in the gap group).
constexpr PaneIDT kOptionBoxes[] = {4020, 2159, 2160, 2161};
constexpr SInt32 kOptionByte = slot_index(Gap::kOptions);

// The switches and choices kept in spacing slots, with the illustration
// each shows.
constexpr PaneIDT kBaselineChoice = 2136, kReservedChoice = 2220;
constexpr SInt32 kBaselineChoiceSlot = slot_index(Sp::kRootMultiboxBaselineMode);
constexpr SInt32 kReservedChoiceSlot = slot_index(Sp::kUnused145);
constexpr SInt16 kShutBaselineItems[] = {1, 3, 4, 5};
struct SwitchBox {
  PaneIDT box;
  SInt32 slot;
  SInt16 illustration;
};
constexpr SwitchBox kGlyphBearings{2128, slot_index(Sp::kUseGlyphBearings), 136},
    kInsideContent{2179, slot_index(Sp::kInsideContentSpacing), 155},
    kBracketLines{2209, slot_index(Sp::kDrawBracketsAsLines), 151};
// Field 1007 (the arms of brackets drawn as lines) is open only with 2209 on.
constexpr SInt32 kBracketArmField = 1007;
constexpr SInt16 kRowIllustrations = 96, kBaselineIllustrations = 128;

// The percentages of sub-panel 15 that must fit together.
constexpr SInt32 kAscentShare = 1124, kDescentShareA = 1125, kDescentShareB = 1126;

// A range limit (hundredths of a pica) as HUnitEditText's setters take it.
float RangeInPoints(SInt32 limit) { return float(limit) * HUnit::kPointsPerPica / 100; }

// A stored value shown by a pop-up or switch: truncated, 0 for what is no
// number an item could stand for.
SInt32 Truncated(float value) {
  if (!std::isfinite(value) || std::abs(value) > 1e6f) return 0;
  return SInt32(value);
}

size_t IndexOf(const spacing::Field& field) { return size_t(&field - std::begin(spacing::kFields)); }

}  // namespace

// ---- Panes ----

LView& CEqPreferenceDialog::SpacingGroup(SInt16 group) {
  auto* panels = RequirePane<CMultiPanelView>(*this, kPanels);
  LView* spacingPanel = panels->GetPanel(kSpacingTab);
  if (spacingPanel == nullptr) LException::Throw(kNilPointerError);
  LView* sub = RequirePane<LMultiPanelView>(*spacingPanel, kGroupPanels)->GetPanel(group);
  if (sub == nullptr) LException::Throw(kNilPointerError);
  return *sub;
}

HUnitEditText* CEqPreferenceDialog::SpacingField(const spacing::Field& field) {
  return RequirePane<HUnitEditText>(SpacingGroup(field.group), field.message);
}

LStdPopupMenu* CEqPreferenceDialog::SpacingUnitPopup(const spacing::Field& field) {
  return RequirePane<LStdPopupMenu>(SpacingGroup(field.group), field.unitPopup());
}

HPictureView* CEqPreferenceDialog::Illustration(SInt16 panel) {
  LView* shown = RequirePane<CMultiPanelView>(*this, kPanels)->GetPanel(panel);
  if (shown == nullptr) LException::Throw(kNilPointerError);
  return RequirePane<HPictureView>(*shown, kIllustration);
}

void CEqPreferenceDialog::FindSpacingControls() {
  RequirePane<CEqPrefSpaceAddition>(*this, kGroupPicker);
  RequirePane<LPane>(*this, kGapPicture);
  Illustration(kSpacingTab);
  Illustration(kSizeTab);
  for (const spacing::Field& field : spacing::kFields) {
    HUnitEditText* text = SpacingField(field);
    LStdPopupMenu* unit = SpacingUnitPopup(field);
    text->SetPopMenu(unit);
    if (field.negatives) {
      text->SetAllowNegative(true);
      if (text->GetMinValue() >= 0) text->SetUnitMinValue(RangeInPoints(-100));
    }
    if (field.minimum != spacing::kNoLimit) text->SetUnitMinValue(RangeInPoints(field.minimum));
    if (field.maximum != spacing::kNoLimit) text->SetUnitMaxValue(RangeInPoints(field.maximum));
    if (field.shut) {
      text->Disable();
      unit->Disable();
    }
  }
  LView& gaps = SpacingGroup(spacing::kGapGroup);
  for (PaneIDT classes : {kRowPopup, kColumnPopup})
    for (SInt16 item : kShutClassItems) RequirePane<LStdPopupMenu>(gaps, classes)->DisableItem(item);
  RequirePane<LStdPopupMenu>(gaps, kCellKind)->Disable();
  for (PaneIDT kinds : kFunctionNameKinds) RequirePane<LStdPopupMenu>(gaps, kinds);
  for (size_t bit = 1; bit < std::size(kOptionBoxes); ++bit) RequirePane<LControl>(gaps, kOptionBoxes[bit]);
  for (PaneIDT box = kFirstAutoSpacingBox; box < kFirstAutoSpacingBox + 8; ++box) RequirePane<LControl>(*this, box);
  RequirePane<LControl>(*this, kOptionBoxes[0]);
  auto* baseline = RequirePane<LStdPopupMenu>(SpacingGroup(17), kBaselineChoice);
  for (SInt16 item : kShutBaselineItems) baseline->DisableItem(item);
  ShowQuietly(baseline, 2);
  RequirePane<LControl>(SpacingGroup(14), kReservedChoice)->Disable();
  for (const SwitchBox& s : {kGlyphBearings, kInsideContent, kBracketLines}) RequirePane<LControl>(*this, s.box);
}

// ---- Showing ----

void CEqPreferenceDialog::Set_SpacingAndGap_Value(const HUnit* spacingTable, const UInt8* gap) {
  if (spacingTable == nullptr || gap == nullptr) return;
  if (spacingTable != m_Working.spacing) std::copy_n(spacingTable, kSpacingTableCount, m_Working.spacing);
  if (gap != m_Working.gaps) std::copy_n(gap, kGapTableSize, m_Working.gaps);
  m_PendingPercentage = 0;
  for (const spacing::Field& field : spacing::kFields) ShowSpacing(IndexOf(field));

  LView& gaps = SpacingGroup(spacing::kGapGroup);
  ShowQuietly(RequirePane<LControl>(gaps, kRowPopup), 1);
  ShowQuietly(RequirePane<LControl>(gaps, kColumnPopup), 1);
  ShowGapCell();
  for (size_t k = 0; k < std::size(kFunctionNameKinds); ++k) {
    m_LoadedGapKinds[k] = GetMenuIndexFromSpaceKind(SInt8(m_Working.gaps[kFunctionNameBytes[k]]));
    ShowQuietly(RequirePane<LControl>(gaps, kFunctionNameKinds[k]), m_LoadedGapKinds[k]);
  }
  ShowQuietly(RequirePane<LControl>(SpacingGroup(17), kBaselineChoice),
              Truncated(m_Working.spacing[kBaselineChoiceSlot].value()));
  ShowQuietly(RequirePane<LControl>(SpacingGroup(14), kReservedChoice),
              Truncated(m_Working.spacing[kReservedChoiceSlot].value()) + 1);

  for (size_t j = 0; j < m_LoadedAutoSpacing.size(); ++j) {
    m_LoadedAutoSpacing[j] = m_Working.gaps[kFirstAutoSpacingByte + j] != 1;
    ShowQuietly(RequirePane<LControl>(*this, PaneIDT(kFirstAutoSpacingBox + j)), m_LoadedAutoSpacing[j]);
  }
  const UInt8 options = m_Working.gaps[kOptionByte];
  ShowQuietly(RequirePane<LControl>(*this, kOptionBoxes[0]), options & 1);
  for (size_t bit = 1; bit < std::size(kOptionBoxes); ++bit)
    ShowQuietly(RequirePane<LControl>(gaps, kOptionBoxes[bit]), (options >> bit) & 1);

  for (const SwitchBox& s : {kGlyphBearings, kInsideContent, kBracketLines})
    ShowQuietly(RequirePane<LControl>(*this, s.box), m_Working.spacing[s.slot].value() == 1.0f);
  OpenBracketArms(m_Working.spacing[kBracketLines.slot].value() == 1.0f);
}

// The arms of brackets drawn as lines: a field only while they are.
void CEqPreferenceDialog::OpenBracketArms(bool open) {
  const spacing::Field& arms = *spacing::FieldOf(kBracketArmField);
  for (LPane* pane : {static_cast<LPane*>(SpacingField(arms)), static_cast<LPane*>(SpacingUnitPopup(arms))})
    open ? pane->Enable() : pane->Disable();
}

// The working slot in its field and pop-up, remembered as shown.
void CEqPreferenceDialog::ShowSpacing(size_t index) {
  const spacing::Field& field = spacing::kFields[index];
  const HUnit& slot = m_Working.spacing[field.slot];
  const SInt32 unit = UnitItem(slot.unit());
  ShowQuietly(SpacingUnitPopup(field), unit);
  HUnitEditText* text = SpacingField(field);
  text->SetTextFromValue(slot.value(), kFieldDigits, char(unit));
  m_ShownSpacing[index] = {text->GetText(), unit};
}

// The kind pop-up shows the cell of the row and column chosen.
void CEqPreferenceDialog::ShowGapCell() {
  LView& gaps = SpacingGroup(spacing::kGapGroup);
  const SInt32 row = RequirePane<LControl>(gaps, kRowPopup)->GetValue() - 1;
  const SInt32 column = RequirePane<LControl>(gaps, kColumnPopup)->GetValue() - 1;
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
  ShowQuietly(RequirePane<LControl>(gaps, kCellKind),
              GetMenuIndexFromSpaceKind(SInt8(m_Working.gaps[row * kColumns + column])));
}

// ---- Collecting ----

bool CEqPreferenceDialog::Get_Spacing_Value() {
  FinishPercentages();
  HUnit collected[kSpacingTableCount];
  std::copy(std::begin(m_Working.spacing), std::end(m_Working.spacing), collected);
  for (const spacing::Field& field : spacing::kFields) {
    const HUnitEditText* text = SpacingField(field);
    const SInt32 unit = SpacingUnitPopup(field)->GetValue();
    const Shown& shown = m_ShownSpacing[IndexOf(field)];
    if (text->GetText().empty()) {
      collected[field.slot] = CEqnTables::m_FactoryEqDefineSpaceTbl[field.slot];
    } else if (text->GetText() != shown.text || unit != shown.unit) {
      float value = 0;
      if (!text->GetValueFromText(value) || !std::isfinite(value)) {
        RefuseField(field.message);
        return false;
      }
      collected[field.slot] = HUnit(char(unit), value);
    }
  }
  std::copy(std::begin(collected), std::end(collected), m_Working.spacing);
  for (const spacing::Field& field : spacing::kFields) ShowSpacing(IndexOf(field));
  return true;
}

const UInt8* CEqPreferenceDialog::Get_EqRelation_Table() {
  LView& gaps = SpacingGroup(spacing::kGapGroup);
  for (size_t k = 0; k < std::size(kFunctionNameKinds); ++k) {
    const SInt32 item = RequirePane<LControl>(gaps, kFunctionNameKinds[k])->GetValue();
    if (item != m_LoadedGapKinds[k]) m_Working.gaps[kFunctionNameBytes[k]] = GetSpaceKindFromMenuIndex(SInt16(item));
    m_LoadedGapKinds[k] = item;  // the byte now holds what the control shows
  }
  for (size_t j = 0; j < m_LoadedAutoSpacing.size(); ++j) {
    const bool on = RequirePane<LControl>(*this, PaneIDT(kFirstAutoSpacingBox + j))->GetValue() != 0;
    if (on != m_LoadedAutoSpacing[j]) m_Working.gaps[kFirstAutoSpacingByte + j] = on ? 0 : 1;
    m_LoadedAutoSpacing[j] = on;
  }
  // Only the four bits shown change; the others travel as loaded.
  UInt8 options = m_Working.gaps[kOptionByte] & ~0x0F;
  if (RequirePane<LControl>(*this, kOptionBoxes[0])->GetValue()) options |= 1;
  for (size_t bit = 1; bit < std::size(kOptionBoxes); ++bit)
    if (RequirePane<LControl>(gaps, kOptionBoxes[bit])->GetValue()) options |= UInt8(1 << bit);
  m_Working.gaps[kOptionByte] = options;
  return m_Working.gaps;
}

// ---- Messages ----

bool CEqPreferenceDialog::TakeSpacingMessage(MessageT message) {
  if (m_PendingPercentage != 0 && SInt32(message) != m_PendingPercentage) FinishPercentages();
  if (const spacing::Field* field = spacing::FieldOf(message)) {
    Illustration(kSpacingTab)->SetViewIndex(field->illustration);
    LimitPercentages(field->message);
    return true;
  }
  if (TakeSpacingSwitch(message)) return true;
  // A unit pop-up; the gap group's check boxes 2160 and 2161 share the
  // numbers of two of them and take effect when collected.
  if (Get_DefineSpace_Idx_from_Msg(message) < 0) return false;
  const spacing::Field* field = spacing::FieldOf(SInt32(message) - 1000);
  if (field == nullptr) return false;
  ConvertSpacingUnit(IndexOf(*field));
  return true;
}

// The number in the field, in the unit it was shown in, becomes the same
// length in the unit chosen (by the full size); a pop-up that names the
// unit already shown changes nothing.
void CEqPreferenceDialog::ConvertSpacingUnit(size_t index) {
  const spacing::Field& field = spacing::kFields[index];
  const SInt32 chosen = SpacingUnitPopup(field)->GetValue();
  const Shown& shown = m_ShownSpacing[index];
  if (chosen == shown.unit) return;
  HUnit& slot = m_Working.spacing[field.slot];
  float typed = slot.value();
  const HUnitEditText* text = SpacingField(field);
  if (text->GetText() != shown.text) text->GetValueFromText(typed);
  slot = HUnit(char(shown.unit), typed);
  slot.convert_unit(char(chosen), FullSizePoints());
  ShowSpacing(index);
}

bool CEqPreferenceDialog::TakeSpacingSwitch(MessageT message) {
  LView& gaps = SpacingGroup(spacing::kGapGroup);
  const auto boxOn = [this](PaneIDT box) { return RequirePane<LControl>(*this, box)->GetValue() != 0; };
  const auto setSwitch = [&](const SwitchBox& s) {
    Illustration(kSpacingTab)->SetViewIndex(s.illustration);
    HUnit& slot = m_Working.spacing[s.slot];
    slot = HUnit(slot.unit(), boxOn(s.box) ? 1.0f : 0.0f);
  };
  switch (message) {
    case kGlyphBearings.box: setSwitch(kGlyphBearings); return true;
    case kInsideContent.box: setSwitch(kInsideContent); return true;
    case kBracketLines.box: {
      setSwitch(kBracketLines);
      OpenBracketArms(boxOn(kBracketLines.box));
      return true;
    }
    case kBaselineChoice: {
      const SInt32 choice = RequirePane<LControl>(SpacingGroup(17), kBaselineChoice)->GetValue();
      Illustration(kSpacingTab)->SetViewIndex(SInt16(kBaselineIllustrations + choice));
      HUnit& slot = m_Working.spacing[kBaselineChoiceSlot];
      slot = HUnit(slot.unit(), float(choice));
      return true;
    }
    case kRowPopup:
      Illustration(kSpacingTab)->SetViewIndex(
          SInt16(kRowIllustrations + RequirePane<LControl>(gaps, kRowPopup)->GetValue()));
      ShowGapCell();
      return true;
    case kColumnPopup: ShowGapCell(); return true;
    case kCellKind: {
      const SInt32 row = RequirePane<LControl>(gaps, kRowPopup)->GetValue() - 1;
      const SInt32 column = RequirePane<LControl>(gaps, kColumnPopup)->GetValue() - 1;
      if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return true;
      m_Working.gaps[row * kColumns + column] =
          GetSpaceKindFromMenuIndex(SInt16(RequirePane<LControl>(gaps, kCellKind)->GetValue()));
      return true;
    }
    case kFunctionNameKinds[0]:
    case kFunctionNameKinds[1]: return true;  // collected with the table
    default: return false;
  }
}

// ---- Percentages of sub-panel 15 ----

float CEqPreferenceDialog::SpacingNumber(SInt32 message) {
  return SpacingField(*spacing::FieldOf(message))->GetValueFromText();
}

// On every key: the share fields' maxima follow the ascent share.
void CEqPreferenceDialog::LimitPercentages(SInt32 message) {
  if (message != kAscentShare && message != kDescentShareA && message != kDescentShareB) return;
  m_PendingPercentage = message;
  const float rounded = std::round(SpacingNumber(kAscentShare));
  if (message == kDescentShareA)
    SpacingField(*spacing::FieldOf(kDescentShareA))->SetUnitMaxValue(RangeInPoints(SInt32(100 - rounded)));
  if (message == kDescentShareB)
    SpacingField(*spacing::FieldOf(kDescentShareB))->SetUnitMaxValue(RangeInPoints(SInt32(rounded)));
}

// Once the number is typed: the two shares fit what the ascent share leaves.
void CEqPreferenceDialog::FinishPercentages() {
  const SInt32 field = m_PendingPercentage;
  m_PendingPercentage = 0;
  if (field != kAscentShare && field != kDescentShareB) return;
  const float a = SpacingNumber(kAscentShare), rounded = std::round(a);
  const auto put = [this](SInt32 message, float value) {
    const spacing::Field& f = *spacing::FieldOf(message);
    SpacingField(f)->SetTextFromValue(value, kFieldDigits, char(SpacingUnitPopup(f)->GetValue()));
  };
  if (field == kAscentShare && SpacingNumber(kDescentShareA) > 100 - a) put(kDescentShareA, 100 - rounded);
  if (SpacingNumber(kDescentShareB) > a) put(kDescentShareB, rounded);
}

// ---- The picker's groups ----

void CEqPreferenceDialog::SwitchTargetFromOutside(SInt16 group) {
  if (group < 1 || group > spacing::kGroupCount) return;
  auto* gapPicture = RequirePane<LPane>(*this, kGapPicture);
  group == spacing::kGapGroup ? gapPicture->Show() : gapPicture->Hide();
  for (const spacing::Field& field : spacing::kFields) {
    if (field.group != group) continue;
    HUnitEditText* text = SpacingField(field);
    if (!text->IsEnabled()) continue;
    LCommander::SwitchTarget(text);
    text->SelectAll();
    return;
  }
  LCommander::SwitchTarget(this);
}
