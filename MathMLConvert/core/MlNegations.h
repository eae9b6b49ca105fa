// The negated forms of relations: "\not=" in LaTeX means the not-equal
// sign.
#pragma once

#include <cstdint>
#include <utility>

inline constexpr std::pair<std::uint32_t, std::uint32_t> kMlNegatedRelations[] = {
    {'=', 0x2260},    {'<', 0x226E},    {'>', 0x226F},    {0x2208, 0x2209}, {0x220B, 0x220C}, {0x2264, 0x2270},
    {0x2265, 0x2271}, {0x2261, 0x2262}, {0x223C, 0x2241}, {0x2243, 0x2244}, {0x2245, 0x2247}, {0x2248, 0x2249},
    {0x2282, 0x2284}, {0x2283, 0x2285}, {0x2286, 0x2288}, {0x2287, 0x2289}, {'|', 0x2224},    {0x2223, 0x2224},
    {0x2225, 0x2226}, {0x22A2, 0x22AC}, {0x227A, 0x2280}, {0x227B, 0x2281},
};

// The character that negates the relation; 0 when Unicode has none.
inline std::uint32_t MlNegatedRelation(std::uint32_t relation) {
  for (const auto& [plain, negated] : kMlNegatedRelations)
    if (plain == relation) return negated;
  return 0;
}
