// Short names (the commands of a text format) as one integer each, so that a
// table of names is searched by comparing integers, or switched on, rather
// than by comparing bytes with a call for every entry of the same length.
#pragma once

#include <cstdint>
#include <string_view>

// The name's length in the top byte and its bytes below it, first byte
// highest: distinct names of up to seven bytes have distinct keys. Any
// longer name is 0, which no table of short names holds.
constexpr std::uint64_t ShortNameKey(std::string_view name) {
  constexpr std::size_t kLongest = 7;
  if (name.size() > kLongest) return 0;
  std::uint64_t key = name.size();
  for (const char c : name) key = key << 8 | static_cast<unsigned char>(c);
  return key << 8 * (kLongest - name.size());
}
