// The items of every kind-of-space pop-up of the preference dialog and the
// kinds of space they stand for. Items 2, 12, 20, 27 and 34 are separator
// lines (kind 5, as item 1); kinds the menu does not list (27, 34, 35, 40
// and above, negative) show as item 1.
#pragma once

#include "platform/base/MacTypes.h"

// The kind of an item; 5 for a separator or an item past the menu.
UInt8 GetSpaceKindFromMenuIndex(SInt16 item);
// The item that shows a kind; 1 for kind 5 and for a kind the menu lacks.
SInt16 GetMenuIndexFromSpaceKind(SInt8 kind);
