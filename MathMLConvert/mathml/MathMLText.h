// UTF-8 text of the MathML reader, read by code point without the process
// locale.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MathMLConvert/core/MlEncoding.h"
#include "MathMLConvert/core/MlXML.h"

// A text or CDATA node.
inline bool MlIsXmlText(const CMlXMLNode& node) { return node.GetNodeType() == 3 || node.GetNodeType() == 4; }

// The code point at text[i] and the position after it; a byte that starts
// no well-formed sequence reads as U+FFFD and is passed over alone.
inline char32_t MlNextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  int extra = b < 0x80 ? 0 : b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return c;
}

inline std::string MlUtf8Of(char32_t code) {
  std::string out;
  MlAppendUtf8(out, code);
  return out;
}

// The letters of a text of ASCII letters and spaces (blanks, no-break and
// typographic spaces), and whether a space stands between two of them
// ("lim sup", MathJax's "lim\u2006sup"); none when the text holds any
// other character.
struct MlLetters {
  std::string letters;
  bool spaced = false;
};
inline std::optional<MlLetters> MlLettersOf(std::string_view text) {
  const auto isSpace = [](char32_t c) {
    return c <= 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F;
  };
  MlLetters word;
  bool spaceAfterLetter = false;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = MlNextCodePoint(text, i);
    if (isSpace(c)) {
      spaceAfterLetter = !word.letters.empty();
    } else if (c < 0x80 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) {
      word.spaced = word.spaced || spaceAfterLetter;
      spaceAfterLetter = false;
      word.letters += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  return word;
}

// The text without blanks and tabs at either end.
inline std::string_view MlTrimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The value of a CSS property's first declaration in a style attribute,
// trimmed; empty without one.
inline std::string_view MlCssValue(std::string_view style, std::string_view property) {
  for (std::size_t at = 0; at < style.size();) {
    const std::size_t end = std::min(style.find(';', at), style.size());
    const std::string_view declaration = style.substr(at, end - at);
    at = end + 1;
    const std::size_t colon = declaration.find(':');
    if (colon != std::string_view::npos && MlTrimmed(declaration.substr(0, colon)) == property)
      return MlTrimmed(declaration.substr(colon + 1));
  }
  return {};
}
