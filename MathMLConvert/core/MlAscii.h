// Character tests and case mapping of the "C" locale, shared by the readers
// and writers of every format: a byte of 0x80 or above is no letter, digit
// or blank, whatever the process locale says.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline bool MlIsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool MlIsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || MlIsAsciiUpper(c); }
inline bool MlIsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A control byte, DEL or the space.
inline bool MlIsBlank(char c) { return static_cast<unsigned char>(c) < 32 || c == 127 || c == ' '; }

inline char MlLowerAscii(char c) { return MlIsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string MlLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = MlLowerAscii(c);
  return out;
}

// Whether word stands in text at position (which is at most the text's size).
inline bool MlStartsAt(std::string_view text, std::size_t position, std::string_view word) {
  return text.compare(position, word.size(), word) == 0;
}
