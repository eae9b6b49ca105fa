// The numeric edit field of the dialogs ('HUNT'): every typed character is
// judged by the number the whole text then makes, and taken back with a beep
// when the character or that number is not allowed, so the field never holds
// text its owner cannot read. It may be bound to a unit pop-up whose item is
// the unit (HUnit's codes: 1 %, 2 pt, 3 q, 4 mm, 5 in, 6 pc); the unit decides
// whether picas may be written as 1p6 and in which unit the limits are.
//
// The limits are the control's minimum and maximum (0: no limit on that
// side): hundredths of a pica (per cent of 12 pt) when a pop-up is bound,
// else the typed number itself. A key is refused only when no further digit
// could bring the number back within them: above the maximum, below a
// negative minimum. A number still under a positive minimum is typed on its
// way to a larger one (25 is typed as 2, then 25), so the owner, which
// never trusts the keys alone (a paste is not judged), clamps what it reads.
// The field broadcasts its value message with itself as the parameter after
// each typed character and when it becomes the target.
#pragma once

#include <string>

#include "platform/framework/controls/LEditText.h"

class LStdPopupMenu;

class HUnitEditText : public LEditText {
 public:
  static constexpr ClassIDT class_ID = FourCC("HUNT");

  // Layout: as LEditText's.
  explicit HUnitEditText(LStream* stream) : LEditText(stream) {}
  HUnitEditText(const SPaneInfo& paneInfo, MessageT valueMessage, const std::string& text, SInt16 maxChars,
                KeyFilterFunc filter = PrintingCharFilter)
      : LEditText(paneInfo, valueMessage, text, maxChars, filter) {}

  // Binds the unit pop-up (null unbinds; not owned); returns it.
  LStdPopupMenu* SetPopMenu(LStdPopupMenu* menu);
  LStdPopupMenu* GetPopMenu() const { return mPopMenu; }
  void SetAllowNegative(bool allow) { mAllowNegative = allow; }
  void SetAllowDecimalPoint(bool allow) { mAllowDecimalPoint = allow; }
  void SetHexadecimal(bool hexadecimal) { mHexadecimal = hexadecimal; }
  // The limits from a value in points: hundredths of a pica when a pop-up is
  // bound, else the value itself (truncated either way).
  void SetUnitMaxValue(float points);
  void SetUnitMinValue(float points);

  // The text as a number: "1p6" is 1 pica 6 points (1.5) when a digit
  // follows the p. False, and `value` unchanged, when the text does not
  // start with a number.
  bool GetValueFromText(float& value) const;
  float GetValueFromText() const;  // 0 when nothing can be read
  // Writes the value with at most `digits` decimals (trailing zeros
  // dropped), as picas and points when `unit` is 6 and the value is a whole
  // number of points, in upper-case hexadecimal in hexadecimal mode. No
  // broadcast.
  void SetTextFromValue(float value, int digits, char unit);

  bool HandleKeyPress(const EventRecord& event) override;

 protected:
  void BeTarget() override;
  void UserChangedText() override;

 private:
  bool Keeps(UInt8 typed) const;
  bool WithinLimits() const;
  bool ShowsPicas() const;

  LStdPopupMenu* mPopMenu = nullptr;
  bool mAllowNegative = false;
  bool mAllowDecimalPoint = true;
  bool mHexadecimal = false;
  // While a key is handled: the text and selection before it, so a refused
  // character is taken back without losing what it replaced.
  struct Before {
    std::string text;
    SInt16 start = 0, end = 0;
  };
  const Before* mBefore = nullptr;
};
