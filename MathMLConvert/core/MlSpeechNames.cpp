#include "MathMLConvert/core/MlSpeechNames.h"

#include <cstring>

const stspeechname astSpeechFunction[20] = {
    {"sin", "sine"},
    {"cos", "cosine"},
    {"tan", "tangent"},
    {"sinh", "hyperbolic sine"},
    {"cosh", "hyperbolic cosine"},
    {"tanh", "hyperbolic tangent"},
    {"cot", "cotangent"},
    {"coth", "hyperbolic cotangent"},
    {"csc", "cosecant"},
    {"csch", "hyperbolic cosecant"},
    {"sec", "secant"},
    {"sech", "hyperbolic secant"},
    {"exp", "exponential"},
    {"grad", "gradient"},
    {"det", "determinant"},
    {"lim", "limit"},
    {"ln", "natural logarithm"},
    {"log", "logarithm"},
    {"max", "maximum"},
    {"min", "minimum"},
};

const stspeechname astSpeechPunctuation[29] = {
    {"!", "exclamation mark"}, {"\"", "quotation mark"}, {"#", "number sign"},     {"$", "dollar sign"},
    {"%", "percent sign"},     {"&", "ampersand"},      {"'", "apostrophe"},      {"(", "left parenthesis"},
    {")", "right parenthesis"}, {"*", "asterisk"},      {",", "comma"},           {".", "period"},
    {"/", "solidus"},          {"\\", "backslash"},     {":", "colon"},           {";", "semicolon"},
    {"?", "question mark"},    {"{", "left brace"},     {"|", "vertical line"},   {"}", "right brace"},
    {"[", "left bracket"},     {"]", "right bracket"},  {"~", "tilde"},           {"@", "at"},
    {"^", "circumflex accent"}, {"_", "low line"},      {"<", "less than"},       {">", "greater than"},
    {"-", "negative"},
};

namespace {

template <std::size_t N>
std::string FromSpoken(const stspeechname (&rows)[N], const std::string& text, unsigned long& position) {
  if (position > text.size()) return {};
  for (const stspeechname& r : rows) {
    std::size_t length = std::strlen(r.spoken);
    if (text.compare(position, length, r.spoken) != 0) continue;
    std::size_t after = position + length;
    if (after < text.size() && text[after] != ' ') continue;
    position = after;
    return r.key;
  }
  return {};
}

template <std::size_t N>
std::string ToSpoken(const stspeechname (&rows)[N], const std::string& key) {
  for (const stspeechname& r : rows)
    if (key == r.key) return r.spoken;
  return {};
}

}  // namespace

std::string GetKvfFromMathSpeech(const std::string& text, unsigned long& position) {
  return FromSpoken(astSpeechFunction, text, position);
}

std::string GetKvfCharFromMathSpeech(const std::string& text, unsigned long& position) {
  return FromSpoken(astSpeechPunctuation, text, position);
}

std::string GetMathSpeechTranslation(const std::string& word) { return ToSpoken(astSpeechFunction, word); }

std::string GetMathSpeechTranslationChar(const std::string& character) {
  return ToSpoken(astSpeechPunctuation, character);
}
