// Keys that name buttons. The digits and letters number the palette buttons
// and grid cells 1 to 36 (37 to 72 with Shift), so that a key reaches a
// button as a click would; Tab and the arrow keys have numbers of their own
// that move a cursor over the buttons.
#pragma once

#include "platform/base/MacTypes.h"

// Numbers that are not buttons.
enum : SInt32 {
  kButtonNumberTab = 0,
  kButtonNumberLeft = 100,
  kButtonNumberRight = 101,
  kButtonNumberUp = 102,
  kButtonNumberDown = 103,
  kNoButtonNumber = 3212,
};

// Keys number this many buttons; Shift adds as many again.
inline constexpr SInt32 kKeyedButtons = 36;

// The character the keyboard layout gives for a key code, without modifiers.
UInt8 GetCharCodeFromKeyCode(UInt8 keyCode);

// The button number of a key: "1" to "9" give 1 to 9, "0" 10, "a" to "z" 11
// to 36, wherever the layout puts them; else Tab, the arrows or no button by
// the key code. While Shift is held and Control is not, a button 1 to 36
// becomes 37 to 72. `message` holds the key code in bits 8 to 15.
SInt32 WhatIsTheButtonNumber(UInt16 message);

// The button number of the key, and in `out` the point (local to the
// palette strip) at the centre of top button n: (15, 34n - 14); (15, 20)
// for no button; `given` for Tab.
SInt32 ButtonNumberAndLocation(Point* out, UInt16 message, Point given);

// Whether the palettes' and the user toolbar's number hints show for the
// modifiers held now: Control alone (Super on a Linux desktop, where the
// desktop itself often takes that key), or Command alone (Ctrl) held for a
// moment, so that a Ctrl shortcut typed at once flashes none. Asked at every
// idle pass by each window that shows hints.
bool PaletteHintKeysHeld(UInt32 modifiers);
