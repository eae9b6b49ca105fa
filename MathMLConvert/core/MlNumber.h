// Numbers written into output text (MathML, LaTeX, KVF), the same whatever
// the process locale: printf's "%.Nf" and "%g" in the "C" locale, made with
// std::to_chars.
#pragma once

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

// The value with a fixed number of decimals, as "%.*f".
inline std::string MlFixed(double value, int decimals) {
  char buffer[512];  // the digits of the largest double and a few decimals
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string("0");
}

// The value with at most six significant digits and no trailing zeros, as "%g".
inline std::string MlGeneral(double value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string("0");
}

// Appends the integer in decimal, as "%d"; at least `digits` of them,
// zeros before, as "%0Nd".
inline void MlAppendInteger(std::string& out, long value, int digits = 1) {
  char buffer[24];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? -value : value);
  if (value < 0) out += '-';
  out.append(static_cast<std::size_t>(std::max(0L, digits - (written.ptr - buffer))), '0');
  out.append(buffer, written.ptr);
}

// Whether the text is a length of zero: "0", with or without decimals and a
// unit ("0em", "0.0pt").
inline bool MlIsZeroLength(std::string_view text) {
  const std::size_t unit = std::min(text.find_first_not_of("0."), text.size());
  return unit > 0 && text.find_first_not_of('.') < unit &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(unit), text.end(),
                     [](char c) { return c >= 'a' && c <= 'z'; });
}
