/*
 * Converts between the size menus' texts and float sizes. The two readers measure the leading run
 * of number characters and hand it to parse, which yields nothing when no number starts there, so
 * callers must test the result. other_size goes the other way, from a value and its HUnit unit to
 * display text. The functions share no state, and from_chars and to_chars keep the decimal sign a
 * point in any locale.
 */
#include "app/window/SizeItemText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "foundation/HUnit.h"

namespace sizetext {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// from_chars rejects a leading plus, so it is dropped first. Characters after the number are
// ignored: "1.2.3" gives 1.2.
std::optional<float> parse(std::string_view digits) {
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end == digits.data()) return std::nullopt;
  return value;
}

// Whether x is whole to four decimals.
bool is_whole(double x) { return std::lround(x * 10000) == std::lround(x) * 10000; }

std::string three_digits(double value) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 3).ptr;
  return std::string(text.data(), end);
}

}  // namespace

std::optional<float> item_size(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && (is_digit(text[n]) || text[n] == '.')) ++n;
  const std::optional<float> whole = parse(text.substr(0, n));
  if (!whole) return std::nullopt;
  // "1p6" gives 1 + 6/12 = 1.5, while "10.5pt" stays 10.5 because a letter follows the p.
  if (n + 1 < text.size() && (text[n] == 'p' || text[n] == 'P') && is_digit(text[n + 1])) {
    size_t m = n + 1;
    while (m < text.size() && (is_digit(text[m]) || text[m] == '.')) ++m;
    if (const std::optional<float> points = parse(text.substr(n + 1, m - n - 1))) return *whole + *points / 12;
  }
  return whole;
}

std::optional<float> item_step(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && (is_digit(text[n]) || text[n] == '+' || text[n] == '-' || text[n] == '.')) ++n;
  return parse(text.substr(0, n));
}

std::string other_size(float value, char unit) {
  if (value == 0) return " ";
  char name[4] = {};
  HUnit(unit, value).get_unit_string(name);
  // 1.5 picas leave 6 whole points and give "1p6"; 1.52 leaves 6.24 points and falls through to
  // the three-digit form.
  if (unit == HUnit::kPica) {
    const double picas = std::floor(double(value));
    const double points = (double(value) - picas) * 12;
    if (is_whole(points)) return std::to_string(long(picas)) + "p" + std::to_string(std::lround(points));
  } else if (is_whole(value)) {
    return std::to_string(std::lround(value)) + " " + name;
  }
  return three_digits(value) + " " + name;
}

}  // namespace sizetext
