#include "toolwindows/HUnitEditText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "foundation/HString.h"
#include "foundation/HUnit.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/controls/LPopupMenus.h"

namespace {

UInt8 KeyCodeOf(const EventRecord& event) { return UInt8((event.message & keyCodeMask) >> 8); }

// The first "p", else the first "P".
size_t PicaMark(const std::string& text) {
  const size_t p = text.find('p');
  return p != std::string::npos ? p : text.find('P');
}

// A leading number of the text, or nothing (also for inf and nan).
bool ReadFloat(const std::string& text, float& value) {
  float read = 0;
  if (std::sscanf(text.c_str(), "%f", &read) != 1 || !std::isfinite(read)) return false;
  value = read;
  return true;
}

}  // namespace

LStdPopupMenu* HUnitEditText::SetPopMenu(LStdPopupMenu* menu) {
  mPopMenu = menu;
  return menu;
}

bool HUnitEditText::ShowsPicas() const { return mPopMenu && mPopMenu->GetValue() == HUnit::kPica; }

// Set directly: the control's own setters keep the minimum below the maximum,
// and 0 here means no limit.
void HUnitEditText::SetUnitMaxValue(float points) {
  mMaxValue = SInt32(mPopMenu ? points * 100 / HUnit::kPointsPerPica : points);
}

void HUnitEditText::SetUnitMinValue(float points) {
  mMinValue = SInt32(mPopMenu ? points * 100 / HUnit::kPointsPerPica : points);
}

// ---- Reading and writing ----

bool HUnitEditText::GetValueFromText(float& value) const {
  const std::string text = GetText().substr(0, 255);
  if (text.empty()) {
    value = 0;
    return true;
  }
  const size_t p = PicaMark(text);
  if (p != std::string::npos && p + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[p + 1]))) {
    float picas = 0, points = 0;
    ReadFloat(text.substr(0, p), picas);
    ReadFloat(text.substr(p + 1), points);
    value = picas + points / HUnit::kPointsPerPica;
    return true;
  }
  return ReadFloat(text, value);
}

float HUnitEditText::GetValueFromText() const {
  float value = 0;
  GetValueFromText(value);
  return value;
}

// Negative picas are written in decimals: "-1p-6" would not read back.
void HUnitEditText::SetTextFromValue(float value, int digits, char unit) {
  char text[64];
  if (unit == HUnit::kPica && value >= 0 && value < 1e6f) {
    const float picas = std::trunc(value);
    const float points = std::round((value - picas) * HUnit::kPointsPerPica);
    if (std::lround((picas + points / HUnit::kPointsPerPica) * 10000) == std::lround(value * 10000)) {
      std::snprintf(text, sizeof text, "%dp%d", int(picas), int(points));
      SetText(text);
      return;
    }
  }
  if (mHexadecimal) {
    const double whole = std::isfinite(value) ? std::clamp(std::trunc(double(value)), 0.0, 4294967295.0) : 0.0;
    std::snprintf(text, sizeof text, "%X", unsigned(whole));
  } else {
    float2str(value, unsigned(std::clamp(digits, 0, 9)), text, false);
  }
  SetText(text);
}

// ---- Typing ----

// The number the text makes, compared with the limits: hundredths of a
// pica when a pop-up gives the unit. A part that cannot be read counts as 0.
// Only what more digits cannot mend is out: a number above the maximum, or
// a negative one below the minimum.
bool HUnitEditText::WithinLimits() const {
  const std::string text = GetText().substr(0, 256);
  double value = 0;
  const size_t p = ShowsPicas() ? PicaMark(text) : std::string::npos;
  if (p != std::string::npos) {
    int picas = 0, points = 0;
    std::sscanf(text.substr(0, p).c_str(), "%d", &picas);
    std::sscanf(text.c_str() + p + 1, "%d", &points);
    value = picas + double(points) / HUnit::kPointsPerPica;
  } else if (mHexadecimal) {
    unsigned hex = 0;
    std::sscanf(text.c_str(), "%x", &hex);
    value = hex;
  } else {
    float read = 0;
    if (ReadFloat(text, read)) value = read;
  }
  if (mPopMenu) {
    HUnit length(char(mPopMenu->GetValue()), float(value));
    length.convert_unit(HUnit::kPercent, HUnit::kPointsPerPica);
    value = length.value();
  }
  if (value < 0) return mAllowNegative && !(mMinValue != 0 && value < mMinValue);
  return !(mMaxValue != 0 && value > mMaxValue);
}

// The character just typed, which stands before the caret. Every character
// that stays must leave the number within the limits.
bool HUnitEditText::Keeps(UInt8 typed) const {
  if (std::isdigit(typed)) return WithinLimits();
  if (typed == '.' && mAllowDecimalPoint) return WithinLimits();
  if (typed == '-') return mMinValue < 0 && GetSelectionStart() == 1 && WithinLimits();
  if (mHexadecimal && std::isxdigit(typed)) return WithinLimits();
  if (typed == 'p' || typed == 'P') return ShowsPicas() && WithinLimits();
  return false;
}

bool HUnitEditText::HandleKeyPress(const EventRecord& event) {
  const UInt8 key = KeyCodeOf(event);
  if ((event.modifiers & cmdKey) || key == kVK_Delete || key == kVK_ForwardDelete)
    return LEditText::HandleKeyPress(event);
  const Before before{GetText(), GetSelectionStart(), GetSelectionEnd()};
  mBefore = &before;
  const bool handled = LEditText::HandleKeyPress(event);
  mBefore = nullptr;
  return handled;
}

// After a typed character (kept or taken back) and after deleting; the
// owner hears of it either way.
void HUnitEditText::UserChangedText() {
  if (mBefore && GetSelectionStart() > 0 && !Keeps(UInt8(GetText()[size_t(GetSelectionStart() - 1)]))) {
    SetText(mBefore->text);
    SetSelection(mBefore->start, mBefore->end);
    SysBeep(1);
  }
  mValue = LEditText::GetValue();
  if (mValueMessage != msg_Nothing) BroadcastMessage(mValueMessage, this);
}

void HUnitEditText::BeTarget() {
  LEditText::BeTarget();
  if (mValueMessage != msg_Nothing) BroadcastMessage(mValueMessage, this);
}
