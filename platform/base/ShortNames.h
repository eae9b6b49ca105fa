// Short names (the commands of a text format) as one integer each, so that a
// table of names is searched by comparing integers, or switched on, rather
// than by comparing bytes with a call for every entry of the same length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The name's bytes, first byte highest, zero-padded: distinct names of one
// to eight bytes, none of them NUL, have distinct keys. Any other name is 0,
// which no table of short names holds.
constexpr std::uint64_t ShortNameKey(std::string_view name) {
  constexpr std::size_t kLongest = 8;
  if (name.empty() || name.size() > kLongest) return 0;
  std::uint64_t key = 0;
  for (const char c : name) {
    if (c == 0) return 0;
    key = key << 8 | static_cast<unsigned char>(c);
  }
  return key << 8 * (kLongest - name.size());
}

// The keys of a table's names (entries with a `name`), in the table's order:
// a name is found by its key's place.
template <class Entry, std::size_t N>
constexpr std::array<std::uint64_t, N> ShortNameKeys(const Entry (&table)[N]) {
  std::array<std::uint64_t, N> keys{};
  for (std::size_t i = 0; i < N; ++i) keys[i] = ShortNameKey(table[i].name);
  return keys;
}
