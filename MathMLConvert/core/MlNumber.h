// Numbers in the text the engine writes (MathML, LaTeX, KVF) are those of the
// "C" locale whatever locale the process runs in: printf's "%.Nf" and "%g",
// made with std::to_chars.
#pragma once

#include <charconv>
#include <string>

// value with `decimals` digits after the point, as "%.*f".
inline std::string MlFixed(double value, int decimals) {
  char buffer[512];  // the digits of the largest double and its decimals
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, written.ptr);
}

// value with at most six significant digits and no trailing zeros, as "%g".
inline std::string MlGeneral(double value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, written.ptr);
}
