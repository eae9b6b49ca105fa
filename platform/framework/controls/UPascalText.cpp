/*
 * Converts between length-prefixed byte strings and std::string by explicit count, so embedded
 * zero bytes survive; ToText reads a null pointer as an empty text.
 */
#include "platform/framework/controls/UPascalText.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/core/LStream.h"

std::string ToText(ConstStr255Param text) {
  return text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

StringPtr ToPString(const std::string& text, Str255 out) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = UInt8(n);
  std::memcpy(out + 1, text.data(), n);
  return out;
}

std::string ReadPStringText(LStream* stream) {
  Str255 text;
  stream->ReadPString(text);
  return ToText(text);
}
