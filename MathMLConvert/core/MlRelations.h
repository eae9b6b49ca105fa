// The characters the editor spaces as relations (and arrows): the signs a
// pile of lines aligned at "=" lines up at.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

struct MlCodeRange {
  std::uint32_t first, last;
};

// Ranges of code points, in order: "<", "=", ">", the arrows, the
// relations of the mathematical operators, the long arrows and the
// supplemental arrows and relations.
inline constexpr MlCodeRange kMlRelationRanges[] = {
    {0x003C, 0x003E}, {0x2190, 0x21FF}, {0x2208, 0x220D}, {0x221D, 0x221D}, {0x2223, 0x2226}, {0x2234, 0x2237},
    {0x223C, 0x228B}, {0x228F, 0x2292}, {0x22A2, 0x22B8}, {0x22C8, 0x22C8}, {0x22CD, 0x22CD}, {0x22D0, 0x22D1},
    {0x22D4, 0x22D4}, {0x22D8, 0x22ED}, {0x2322, 0x2323}, {0x27F0, 0x27FF}, {0x2900, 0x297F}, {0x2A66, 0x2AFA},
};

inline bool MlIsRelation(std::uint32_t code) {
  const auto after = std::upper_bound(std::begin(kMlRelationRanges), std::end(kMlRelationRanges), code,
                                      [](std::uint32_t c, const MlCodeRange& range) { return c < range.first; });
  return after != std::begin(kMlRelationRanges) && code <= std::prev(after)->last;
}
