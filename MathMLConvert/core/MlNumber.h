// Numbers written into output text, the same whatever the process locale.
#pragma once

#include <charconv>
#include <string>

// The value with a fixed number of decimals ("%.*f" in the "C" locale).
inline std::string MlFixed(double value, int decimals) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}
