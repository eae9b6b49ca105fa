#include "toolwindows/ButtonNumbers.h"

#include <optional>

#include "platform/events/Events.h"

namespace {

struct KeyedNumber {
  UInt8 keyCode;
  SInt32 number;
};

constexpr KeyedNumber kKeyCodeNumbers[] = {{kVK_Tab, kButtonNumberTab},
                                           {kVK_LeftArrow, kButtonNumberLeft},
                                           {kVK_RightArrow, kButtonNumberRight},
                                           {kVK_UpArrow, kButtonNumberUp},
                                           {kVK_DownArrow, kButtonNumberDown}};

// Top button n of a strip: 34 pixels apart from a left edge of 4, on the row
// at v 15.
constexpr SInt16 kButtonRowV = 15;
constexpr SInt16 kNoButtonH = 20;
SInt16 ButtonCentreH(SInt32 n) { return SInt16(34 * n - 14); }

// 0 for a character that numbers no button. Only the unaccented letters
// count: a layout's other letters would give numbers no label shows.
SInt32 NumberOfCharacter(UInt8 c) {
  if (c == '0') return 10;
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 11;
  return 0;
}

SInt32 NumberOfKeyCode(UInt8 keyCode) {
  for (const KeyedNumber& k : kKeyCodeNumbers)
    if (k.keyCode == keyCode) return k.number;
  return kNoButtonNumber;
}

bool ShiftWithoutControl() { return IsKeyDown(kVK_Shift) && !IsKeyDown(kVK_Control); }

}  // namespace

UInt8 GetCharCodeFromKeyCode(UInt8 keyCode) { return KeyCharacterOfKeyCode(keyCode); }

SInt32 WhatIsTheButtonNumber(UInt16 message) {
  const UInt8 keyCode = UInt8(message >> 8);
  const SInt32 button = NumberOfCharacter(GetCharCodeFromKeyCode(keyCode));
  if (button == 0) return NumberOfKeyCode(keyCode);
  return ShiftWithoutControl() ? button + kKeyedButtons : button;
}

SInt32 ButtonNumberAndLocation(Point* out, UInt16 message, Point given) {
  const SInt32 n = WhatIsTheButtonNumber(message);
  if (n == kButtonNumberTab) {
    *out = given;
  } else {
    out->v = kButtonRowV;
    out->h = n == kNoButtonNumber ? kNoButtonH : ButtonCentreH(n);
  }
  return n;
}

namespace {

constexpr UInt32 kHintModifiers = cmdKey | shiftKey | optionKey | controlKey;
constexpr UInt32 kCommandHintDelay = 30;  // ticks: half a second

}  // namespace

bool PaletteHintKeysHeld(UInt32 modifiers) {
  static std::optional<UInt32> commandAloneSince;
  const UInt32 held = modifiers & kHintModifiers;
  if (held != cmdKey) {
    commandAloneSince.reset();
    return held == controlKey;
  }
  if (!commandAloneSince) commandAloneSince = TickCount();
  return TickCount() - *commandAloneSince >= kCommandHintDelay;
}
