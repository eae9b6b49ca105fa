// Keys by place. The desktop names a key by its X key code (the Linux input
// code plus 8, whatever the layout); the program expects the virtual key code
// of the key at that place on the classic keyboard. Keys that type no
// character of the layout (Return, the arrows, Delete) type the classic
// control characters.
#pragma once

#include "platform/base/MacTypes.h"

// The virtual key code of the key at an X key code's place; -1 for a key the
// classic keyboard lacks.
int MacKeyCodeOfXKeycode(UInt16 xKeycode);
// The X key code of a virtual key code's place (the first, where two places
// share one); -1 for none.
int XKeycodeOfMacKeyCode(UInt8 macKeyCode);

// The character a key types that types none of the layout's, by its virtual
// key code; -1 for a key that types what the layout gives.
int ControlCharacterOfKey(UInt8 macKeyCode);
