// UTF-8 read a character at a time, for the readers of text formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What stands for a character that cannot be read.
inline constexpr uint32_t kMlReplacementCharacter = 0xFFFD;

// Decodes the UTF-8 character at the position and moves past it; false,
// past one byte, for a byte that begins no well-formed character (overlong
// forms, surrogates and code points above U+10FFFF included).
inline bool MlDecodeUtf8(std::string_view text, std::size_t& position, uint32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(position);
  std::size_t length = 0;
  uint32_t least = 0;
  if (lead < 0x80) {
    code = lead;
    ++position;
    return true;
  }
  if (lead >= 0xC2 && lead < 0xE0) length = 2, least = 0x80, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead < 0xF0) length = 3, least = 0x800, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead < 0xF5) length = 4, least = 0x10000, code = lead & 0x07;
  if (length == 0 || position + length > text.size()) {
    ++position;
    return false;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(position + k) & 0xC0) != 0x80) {
      ++position;
      return false;
    }
    code = (code << 6) | (byte(position + k) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++position;
    return false;
  }
  position += length;
  return true;
}
