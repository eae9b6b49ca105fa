// The preference dialog's size panel (panel 3): the document's size table
// as numbers with unit pop-ups, and a line converting the size edited last
// into the unit of the full size.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "dialogs/CEqPreferenceDialog.h"
#include "dialogs/PicturePanes.h"
#include "dialogs/QuietControls.h"
#include "editor/core/CEqEdit.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LStaticText.h"
#include "preferences/CEqPref.h"
#include "toolwindows/HUnitEditText.h"

namespace {

// A size entry with its field and unit pop-up (whose item is the unit).
struct SizeRow {
  SInt16 entry;
  PaneIDT field;
  PaneIDT unitPopup;
  bool editable;
};
constexpr SizeRow kSizeRows[] = {
    {0, 4005, 4000, true},  {1, 4006, 4001, true},  {2, 4007, 4002, true},  {3, 4008, 4003, true},
    {4, 4009, 4004, true},  {8, 4018, 4016, false}, {9, 4019, 4017, false}, {10, 4022, 4021, true},
};
constexpr size_t kFullSizeRow = 0;
// Entries 0-4 have an illustration each, by entry.
constexpr SInt16 kIllustratedEntries = 5;
constexpr PaneIDT kConversionLine = 4023;

// The full size a document can take, in points.
constexpr float kLargestFullSize = 127.99f;

// A full size may be given in any unit but per cent, which it would be of.
bool IsFullSizeUnit(SInt32 unit) { return unit > HUnit::kPercent && unit <= HUnit::kPica; }

// The row of a field's or a unit pop-up's message, or none.
const SizeRow* RowOf(MessageT message, PaneIDT SizeRow::*pane) {
  const auto* row = std::ranges::find(kSizeRows, PaneIDT(message), pane);
  return row != std::end(kSizeRows) ? row : nullptr;
}

std::string UnitText(char unit) {
  char text[3];
  HUnit(unit, 0).get_unit_string(text);
  return text;
}

}  // namespace

SInt32 CEqPreferenceDialog::UnitItem(char unit) {
  return unit >= HUnit::kPercent && unit <= HUnit::kPica ? unit : char(HUnit::kPoint);
}

void CEqPreferenceDialog::FindSizeControls() {
  for (const SizeRow& row : kSizeRows) {
    auto* field = RequirePane<HUnitEditText>(*this, row.field);
    auto* popup = RequirePane<LStdPopupMenu>(*this, row.unitPopup);
    field->SetPopMenu(popup);
    if (!row.editable) {
      field->Disable();
      popup->Disable();
    }
  }
  RequirePane<LStaticText>(*this, kConversionLine);
}

void CEqPreferenceDialog::Set_Size_Value(const HUnit* table) {
  if (table == nullptr) return;
  if (table != m_Working.sizes) std::copy_n(table, kSizeTableCount, m_Working.sizes);
  for (size_t index = 0; index < std::size(kSizeRows); ++index)
    ShowSize(index, InDocumentUnit(m_Working.sizes[kSizeRows[index].entry]));
  RequirePane<LStaticText>(*this, kConversionLine)->SetText(" ");
}

// A size in the unit the document's size menus count in; a share of the
// full size stays one.
HUnit CEqPreferenceDialog::InDocumentUnit(HUnit size) const {
  if (m_Edit == nullptr || !IsFullSizeUnit(size.unit()) || !IsFullSizeUnit(m_Edit->m_SizeUnit)) return size;
  size.convert_unit(char(m_Edit->m_SizeUnit), 0);
  return size;
}

// A size in a row's field and pop-up, remembered as shown: a field the user
// leaves alone keeps its entry exactly.
void CEqPreferenceDialog::ShowSize(size_t index, const HUnit& size) {
  const SizeRow& row = kSizeRows[index];
  const SInt32 unit = UnitItem(size.unit());
  ShowQuietly(RequirePane<LControl>(*this, row.unitPopup), unit);
  auto* field = RequirePane<HUnitEditText>(*this, row.field);
  field->SetTextFromValue(size.value(), kFieldDigits, size.unit());
  m_ShownSizes[index] = {field->GetText(), unit};
}

bool CEqPreferenceDialog::SizeUntouched(size_t index) {
  const SizeRow& row = kSizeRows[index];
  const Shown& shown = m_ShownSizes[index];
  return RequirePane<HUnitEditText>(*this, row.field)->GetText() == shown.text &&
         RequirePane<LControl>(*this, row.unitPopup)->GetValue() == shown.unit;
}

// What a row's field holds now: its entry when the field is as shown, else
// the number typed in the unit shown.
HUnit CEqPreferenceDialog::TypedSize(size_t index) {
  const HUnit& entry = m_Working.sizes[kSizeRows[index].entry];
  const Shown& shown = m_ShownSizes[index];
  if (RequirePane<HUnitEditText>(*this, kSizeRows[index].field)->GetText() == shown.text) return entry;
  float typed = entry.value();
  RequirePane<HUnitEditText>(*this, kSizeRows[index].field)->GetValueFromText(typed);
  return HUnit(char(shown.unit), typed);
}

bool CEqPreferenceDialog::Get_Size_Value() {
  HUnit sizes[kSizeTableCount];
  std::copy(std::begin(m_Working.sizes), std::end(m_Working.sizes), sizes);
  for (size_t index = 0; index < std::size(kSizeRows); ++index) {
    const SizeRow& row = kSizeRows[index];
    const auto* field = RequirePane<HUnitEditText>(*this, row.field);
    const SInt32 unit = RequirePane<LControl>(*this, row.unitPopup)->GetValue();
    if (field->GetText().empty()) {
      sizes[row.entry] = CEqnTables::m_FactoryEqDefineSizeTbl[row.entry];
      continue;
    }
    float value = 0;
    const bool untouched = SizeUntouched(index);
    const bool read = untouched || field->GetValueFromText(value);
    const HUnit size = untouched ? sizes[row.entry] : HUnit(char(unit), value);
    const bool fullSize = row.entry == 0;
    const bool fits = read && size.value() > 0 &&
                      (!fullSize || (IsFullSizeUnit(size.unit()) && size.to_point(0) <= kLargestFullSize));
    if (!fits) {
      RefuseField(row.field);
      return false;
    }
    sizes[row.entry] = size;
  }
  std::copy(std::begin(sizes), std::end(sizes), m_Working.sizes);
  return true;
}

bool CEqPreferenceDialog::TakeSizeMessage(MessageT message) {
  const SizeRow* popupRow = RowOf(message, &SizeRow::unitPopup);
  const SizeRow* fieldRow = popupRow ? nullptr : RowOf(message, &SizeRow::field);
  const SizeRow* row = popupRow ? popupRow : fieldRow;
  if (row == nullptr) return false;
  if (row->entry < kIllustratedEntries) Illustration(kSizeTab)->SetViewIndex(row->entry);
  const size_t index = size_t(row - std::begin(kSizeRows));
  popupRow ? ConvertSizeUnit(index) : ShowConversion(index);
  return true;
}

// What field 4005 holds now: conversions follow the full size as typed,
// not as loaded.
float CEqPreferenceDialog::TypedFullSizePoints() { return TypedSize(kFullSizeRow).to_point(0); }

// The size in the field, in the unit shown before, becomes the same length
// in the unit chosen; the full size refuses per cent.
void CEqPreferenceDialog::ConvertSizeUnit(size_t index) {
  const SizeRow& row = kSizeRows[index];
  auto* popup = RequirePane<LControl>(*this, row.unitPopup);
  const SInt32 chosen = popup->GetValue();
  if (index == kFullSizeRow && !IsFullSizeUnit(chosen)) {
    ShowQuietly(popup, m_ShownSizes[index].unit);
    SysBeep(1);
    return;
  }
  const float fullSize = TypedFullSizePoints();
  HUnit& size = m_Working.sizes[row.entry];
  size = TypedSize(index);
  size.convert_unit(char(chosen), fullSize);
  ShowSize(index, size);
  if (index == kFullSizeRow) CEqPref::sPreferredFontSizeUnit = UInt8(chosen);
  ShowConversion(index);
}

// "50 % = 6 pt": the size as typed, and in the full size's unit.
void CEqPreferenceDialog::ShowConversion(size_t index) {
  const SizeRow& row = kSizeRows[index];
  float typed = 0;
  RequirePane<HUnitEditText>(*this, row.field)->GetValueFromText(typed);
  const char unit = char(RequirePane<LControl>(*this, row.unitPopup)->GetValue());
  HUnit converted(unit, typed);
  converted.convert_unit(char(RequirePane<LControl>(*this, kSizeRows[kFullSizeRow].unitPopup)->GetValue()),
                         TypedFullSizePoints());
  char line[64];
  std::snprintf(line, sizeof line, "%.3g %s = %.3g %s", double(typed), UnitText(unit).c_str(),
                double(converted.value()), UnitText(converted.unit()).c_str());
  RequirePane<LStaticText>(*this, kConversionLine)->SetText(line);
}
