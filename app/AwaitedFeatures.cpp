/*
 * Checks commands against a short fixed list and passes tear-off requests on to one replaceable
 * function pointer; while no maker is set, or after null is set, MakeTearOffWindow returns
 * nullptr, which callers must expect.
 */
#include "app/AwaitedFeatures.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr CommandT kAwaitedCommands[] = {12301};

TearOffWindowMaker gTearOffMaker = nullptr;

}  // namespace

bool IsAwaitedCommand(CommandT command) {
  return std::find(std::begin(kAwaitedCommands), std::end(kAwaitedCommands), command) != std::end(kAwaitedCommands);
}

void SetTearOffWindowMaker(TearOffWindowMaker maker) { gTearOffMaker = maker; }
bool HasTearOffWindowMaker() { return gTearOffMaker != nullptr; }

LWindow* MakeTearOffWindow(LCommander* super, SInt16 kind, SInt16 row, Handle picture, const Rect& frame,
                           UInt32 refCon) {
  return gTearOffMaker ? gTearOffMaker(super, kind, row, picture, frame, refCon) : nullptr;
}

