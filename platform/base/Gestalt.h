// The system's answers about itself, for the questions the program asks:
// the system version ('sysv') and the menu manager's features ('menu').
// This system answers as a supported version whose menus have no separate
// application menu (so Quit stays in File and Preferences in Edit).
#pragma once

#include "platform/base/MacTypes.h"

inline constexpr OSType gestaltSystemVersion = FourCC("sysv");
inline constexpr OSType gestaltMenuMgrAttr = FourCC("menu");
inline constexpr SInt32 gestaltMenuMgrAquaLayoutBit = 1;

enum : OSErr { gestaltUndefSelectorErr = -5551 };

// The version as four BCD digits (0x1068 is 10.6.8).
inline constexpr SInt32 kGestaltSystemVersionAnswer = 0x1068;

// noErr with the answer, or gestaltUndefSelectorErr for any other selector.
OSErr Gestalt(OSType selector, SInt32* response);
