/*
 * Converts between pop-up item numbers and kinds of space by reading one table in both directions:
 * by index for an item, by search for a kind.
 */
#include "dialogs/SpaceKinds.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr UInt8 kOrdinarySpace = 5;
// The kind of each item, from item 1 (tools/preference_dialog_layout.py
// names the items after these kinds).
constexpr UInt8 kItemKinds[] = {5,  5,  25, 7,  2,  8,  3,  4,  6,  28, 29, 5,  26, 9,  10, 11, 12, 13, 14, 5,  0,
                                23, 1,  15, 16, 17, 5,  24, 18, 19, 20, 21, 22, 5,  30, 31, 32, 33, 36, 37, 38, 39};
static_assert(std::size(kItemKinds) == 42);

}  // namespace

UInt8 GetSpaceKindFromMenuIndex(SInt16 item) {
  if (item < 1 || item > SInt16(std::size(kItemKinds))) return kOrdinarySpace;
  return kItemKinds[item - 1];
}

SInt16 GetMenuIndexFromSpaceKind(SInt8 kind) {
  if (kind < 0 || kind == kOrdinarySpace) return 1;
  // The table counts from 0 and the items from 1: kind 25, found at index 2, gives item 3.
  const auto* found = std::find(std::begin(kItemKinds), std::end(kItemKinds), UInt8(kind));
  return found == std::end(kItemKinds) ? 1 : SInt16(found - std::begin(kItemKinds) + 1);
}
