/*
 * Keeps one function pointer for the whole program; while it is null, MakeTearOffWindow makes
 * nothing and returns null, so callers must allow for that.
 */
#include "app/TearOffWindowMaker.h"

namespace {

TearOffWindowMaker gTearOffMaker = nullptr;

}  // namespace

void SetTearOffWindowMaker(TearOffWindowMaker maker) { gTearOffMaker = maker; }
bool HasTearOffWindowMaker() { return gTearOffMaker != nullptr; }

LWindow* MakeTearOffWindow(LCommander* super, SInt16 kind, SInt16 row, Handle picture, const Rect& frame,
                           UInt32 refCon) {
  return gTearOffMaker ? gTearOffMaker(super, kind, row, picture, frame, refCon) : nullptr;
}
