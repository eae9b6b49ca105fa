// Text converted between character encodings by iconv, without the process
// locale.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>
#include <vector>

// The text converted between two encodings by their names; false when no
// converter knows them or a character has no place in the target.
inline bool MlConvertEncoding(std::string_view text, const char* from, const char* to, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // No character of the encodings the reader meets takes more than four
  // bytes in either.
  std::vector<char> buffer(text.size() * 4 + 16);
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* target = buffer.data();
  std::size_t outLeft = buffer.size();
  const std::size_t done = iconv(cd, &in, &inLeft, &target, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) return false;
  out.assign(buffer.data(), buffer.size() - outLeft);
  return true;
}
