// What the application object asks of parts of the program that are not
// built yet, in one place: the tool windows (user toolbar, torn-off
// palettes). Their commands
// are refused here (disabled in the menus, doing nothing when sent anyway)
// and their calls do nothing, so each part, when it comes, replaces one
// entry.
#pragma once

#include "platform/base/MacTypes.h"
#include "platform/framework/core/FrameworkTypes.h"

class LCommander;
class LWindow;

// Commands whose windows do not exist yet: 12301 (make the user toolbar).
bool IsAwaitedCommand(CommandT command);

// A torn-off palette window for a palette row, placed at frame (global):
// the palettes install the maker (tests may stand in for it).
using TearOffWindowMaker = LWindow* (*)(LCommander* super, SInt16 kind, SInt16 row, Handle picture,
                                        const Rect& frame, UInt32 refCon);
void SetTearOffWindowMaker(TearOffWindowMaker maker);
bool HasTearOffWindowMaker();
LWindow* MakeTearOffWindow(LCommander* super, SInt16 kind, SInt16 row, Handle picture, const Rect& frame,
                           UInt32 refCon);

