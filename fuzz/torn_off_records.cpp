// The saved tool-window records over arbitrary bytes, as the preference file
// holds them: a list of torn-off palette records ('tspl', 216 bytes, the
// frames big-endian), then a tool window's place ('mcpl', 16 bytes). What a
// start would make of them: a window only of a top button 0 to 17, at most
// once, of a size above 0 no larger than a palette grid's, with its
// record's index; a saved frame of a size above 0, or none.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>

#include "preferences/CEqPref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TornOffRecord records[kTornOffCount] = {};
  const size_t listBytes = std::min(size, sizeof records);
  std::memcpy(records, data, listBytes);
  std::set<SInt16> tops;
  int lastIndex = -1;
  for (const SavedTornOff& t : UsableTornOffs(records)) {
    const int width = t.frame.right - t.frame.left, height = t.frame.bottom - t.frame.top;
    if (t.top < 0 || t.top >= 18 || !tops.insert(t.top).second) __builtin_trap();
    if (width <= 0 || height <= 0 || width > kLargestTornOffWidth || height > kLargestTornOffHeight) __builtin_trap();
    if (t.index <= lastIndex || t.index >= kTornOffCount || records[t.index].rowPlusOne != t.top + 1) __builtin_trap();
    lastIndex = t.index;
  }
  WindowPlace place{};
  if (size > listBytes) std::memcpy(&place, data + listBytes, std::min(size - listBytes, sizeof place));
  if (UsableWindowFrame(place.frame)) {
    const Rect& f = place.frame;
    const bool none = f.top == 0 && f.left == 0 && f.bottom == 0 && f.right == 0;
    if (!none && (f.right <= f.left || f.bottom <= f.top)) __builtin_trap();
  }
  return 0;
}
