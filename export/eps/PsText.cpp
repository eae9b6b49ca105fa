/*
 * Writes bytes and numbers as PostScript tokens. EscapeString does the byte work; Name and DscText
 * fall back on String when their input cannot stand bare, and Short trims what Fixed prints.
 * Nothing is kept between calls.
 */
#include "export/eps/PsText.h"

#include <charconv>
#include <cmath>

namespace ps {

namespace {

bool Printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

bool NameByte(unsigned char c) {
  if (c < 0x21 || c > 0x7E) return false;
  for (char d : std::string_view("()<>[]{}/%"))
    if (c == static_cast<unsigned char>(d)) return false;
  return true;
}

}  // namespace

std::string EscapeString(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '(' || c == ')') {
      out += '\\';
      out += ch;
    } else if (Printable(c)) {
      out += ch;
    } else {
      // The digits are the top two, middle three and low three bits, so the byte 0xE9 becomes
      // \351.
      const char octal[] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)), char('0' + (c & 7))};
      out.append(octal, sizeof octal);
    }
  }
  return out;
}

std::string String(std::string_view bytes) { return "(" + EscapeString(bytes) + ")"; }

std::string Name(std::string_view bytes) {
  bool plain = !bytes.empty();
  for (char c : bytes) plain = plain && NameByte(static_cast<unsigned char>(c));
  if (plain) return "/" + std::string(bytes);
  return String(bytes) + " cvn";
}

std::string DscValue(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

std::string DscText(std::string_view bytes) {
  // A bare value that begins with "(" would read as a string literal, so it is quoted. CR and LF
  // are not printable either: they survive here as octal, where DscValue drops them.
  bool plain = bytes.empty() || bytes.front() != '(';
  for (char c : bytes) plain = plain && Printable(static_cast<unsigned char>(c));
  return plain ? std::string(bytes) : String(bytes);
}

std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  char buf[512];  // room for any double in fixed form
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "0";
  std::string out(buf, end);
  // A negative value that rounds to zero would read "-0.000".
  if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string Short(double value) {
  std::string out = Fixed(value, 3);
  // Fixed returns "0" when the conversion fails; without this exit the loop would strip that zero
  // and then read the back of an empty string.
  if (out.find('.') == std::string::npos) return out;
  while (out.back() == '0') out.pop_back();
  // The loop stops at the point, so 100.000 becomes "100." and then "100", while 2.500 stays
  // "2.5".
  if (out.back() == '.') out.pop_back();
  return out;
}

}  // namespace ps
