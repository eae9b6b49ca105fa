/*
 * Turns plain text into KVF through two readers, spoken math and AsciiMath, stopping at the first
 * that succeeds. A keyword scan decides only which one goes first; the other remains the fallback.
 * A typed character takes the same path as UTF-8, then is turned down if its content holds a bare
 * Unicode item.
 */
#include "exchange/PasteMathText.h"

#include <algorithm>
#include <string_view>

#include "MathMLConvert/core/MlConvert.h"
#include "exchange/EmbeddedEquations.h"
#include "platform/text/TextEncoding.h"
#include "preferences/CPref.h"

namespace {

// Matched as substrings of lowered text, so entries must be lower case: "multipl" catches
// "multiply" and "multiplied", while the spaces in " over " keep "overline" out.
constexpr std::string_view kSpokenWords[] = {
    "text:", "plus",    "minus",  "equals", "times",   "multipl", "divide", "subtract",
    "square", " over ", "capital", "less",  "greater", "left",    "right",  "add",
};

// Lower case by the C locale's rule, whatever the user's locale.
std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool LooksSpoken(const std::string& text) {
  const std::string lower = LowerCase(text);
  return std::any_of(std::begin(kSpokenWords), std::end(kSpokenWords),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

// Whether the content section holds a bare Unicode item: "\u(" or "\u[".
bool HoldsBareUnicode(std::string_view kvf) {
  const size_t content = kvf.find("\\CONTENT");
  if (content == std::string_view::npos) return false;
  for (size_t at = kvf.find("\\u", content); at != std::string_view::npos; at = kvf.find("\\u", at + 2)) {
    if (at + 2 < kvf.size() && (kvf[at + 2] == '(' || kvf[at + 2] == '[')) return true;
  }
  return false;
}

}  // namespace

bool ReadPastedMathText(const std::string& text, std::string& kvf) {
  st_import_param params = ImportParamsForOpen();
  params.nOmitAsterisk = CPref::GetDefault().asciiMathOmitAsterisk ? 1 : 0;
  const auto spoken = [&] { return ImportFromMathSpeech(text, kvf, params); };
  const auto ascii = [&] { return ImportFromAsciiMath(text, kvf, params); };
  return LooksSpoken(text) ? spoken() || ascii() : ascii() || spoken();
}

bool ReadTypedCharacter(UInt32 codePoint, std::string& kvf) {
  std::string text;
  AppendUtf8(text, codePoint);
  return ReadPastedMathText(text, kvf) && !HoldsBareUnicode(kvf);
}
