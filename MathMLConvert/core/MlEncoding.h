// Text converted between character encodings by iconv, without the process
// locale.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ThreadConverters.h"

// The text converted between two encodings by their names; false when no
// converter knows them or a character has no place in the target.
inline bool MlConvertEncoding(std::string_view text, const char* from, const char* to, std::string& out) {
  const iconv_t cd = ThreadConverter(to, from);
  if (cd == kNoConverter) return false;
  // No character of the encodings the reader meets takes more than four
  // bytes in either. A character or a short word, the common case, needs
  // no buffer from the heap.
  std::array<char, 64> small;
  std::vector<char> large;
  const std::size_t room = text.size() * 4 + 16;
  if (room > small.size()) large.resize(room);
  char* const buffer = large.empty() ? small.data() : large.data();
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* target = buffer;
  std::size_t outLeft = room;
  const std::size_t done = iconv(cd, &in, &inLeft, &target, &outLeft);
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) return false;
  out.assign(buffer, room - outLeft);
  return true;
}
