// The maker of torn-off palette windows, which the application asks for
// when a palette is torn off: the palettes install it (tests may stand in
// for it), so that the application needs none of their classes.
#pragma once

#include "platform/base/MacTypes.h"
#include "platform/framework/core/FrameworkTypes.h"

class LCommander;
class LWindow;

// A torn-off palette window for a palette row, placed at frame (global).
using TearOffWindowMaker = LWindow* (*)(LCommander* super, SInt16 kind, SInt16 row, Handle picture,
                                        const Rect& frame, UInt32 refCon);
void SetTearOffWindowMaker(TearOffWindowMaker maker);
bool HasTearOffWindowMaker();
LWindow* MakeTearOffWindow(LCommander* super, SInt16 kind, SInt16 row, Handle picture, const Rect& frame,
                           UInt32 refCon);
