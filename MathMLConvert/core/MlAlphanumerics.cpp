#include "MathMLConvert/core/MlAlphanumerics.h"

#include "MathMLConvert/core/MlAttribute.h"
#include "MathMLConvert/core/MlEntities.h"

namespace {

constexpr char32_t kFirst = 0x1D400, kLast = 0x1D7FF;

// Each alphabet is its letters A-Z then a-z, or its digits 0-9.
struct Alphabet {
  char32_t first;
  int count;  // 52 letters or 10 digits
  int face;
  int style;
};
constexpr Alphabet kAlphabets[] = {
    {0x1D400, 52, 2, -1},               {0x1D434, 52, 4, -1},           {0x1D468, 52, 6, -1},
    {0x1D49C, 52, -1, kMlScript},       {0x1D4D0, 52, 2, kMlScript},    {0x1D504, 52, -1, kMlFraktur},
    {0x1D538, 52, -1, kMlDoubleStruck}, {0x1D56C, 52, 2, kMlFraktur},   {0x1D5A0, 52, 1, kMlSansSerif},
    {0x1D5D4, 52, 2, kMlSansSerif},     {0x1D608, 52, 4, kMlSansSerif}, {0x1D63C, 52, 6, kMlSansSerif},
    {0x1D670, 52, 1, kMlMonospace},     {0x1D7CE, 10, 2, -1},           {0x1D7D8, 10, -1, kMlDoubleStruck},
    {0x1D7E2, 10, 1, kMlSansSerif},     {0x1D7EC, 10, 2, kMlSansSerif}, {0x1D7F6, 10, 1, kMlMonospace},
};

// The Greek alphabets, 58 signs each: 25 capitals, nabla, 25 small letters,
// partial and six variant forms, each the table's Greek sign in the
// alphabet's face (the sans-serif ones the program has not).
struct GreekAlphabet {
  char32_t first;
  int face;
};
constexpr GreekAlphabet kGreekAlphabets[] = {
    {0x1D6A8, 2}, {0x1D6E2, 4}, {0x1D71C, 6}, {0x1D756, 2}, {0x1D790, 6},
};
constexpr int kGreekAlphabetLength = 58;

// The sign at an index of a Greek alphabet. The capital theta symbol after
// rho, which no table has, is the capital theta; the small letters hold the
// final sigma in the same place.
char32_t GreekSign(int index) {
  constexpr char32_t kCapitalTheta = 0x0398, kNabla = 0x2207;
  constexpr char32_t kAfterSmallLetters[] = {0x2202, 0x03F5, 0x03D1, 0x03F0, 0x03D5, 0x03F1, 0x03D6};
  if (index < 25) return index == 17 ? kCapitalTheta : 0x0391 + static_cast<char32_t>(index);
  if (index == 25) return kNabla;
  if (index < 51) return 0x03B1 + static_cast<char32_t>(index - 26);
  return kAfterSmallLetters[index - 51];
}

// The small letters of the alphabets that stand among the letterlike
// symbols (their places in the block are left empty); the capitals are the
// entity tables' (MlLetterlikeCapital).
struct Letterlike {
  char32_t code;
  char letter;
  int face;
  int style;
};
constexpr Letterlike kLetterlike[] = {
    {0x210E, 'h', 4, -1}, {0x212F, 'e', -1, kMlScript}, {0x210A, 'g', -1, kMlScript}, {0x2134, 'o', -1, kMlScript}};

}  // namespace

std::optional<MlStyledLetter> MlAlphanumericLetter(char32_t code) {
  for (const Letterlike& l : kLetterlike)
    if (l.code == code) return MlStyledLetter{static_cast<char32_t>(l.letter), l.face, l.style};
  if (code < kFirst || code > kLast) return std::nullopt;
  for (const Alphabet& a : kAlphabets) {
    if (code < a.first || code >= a.first + static_cast<char32_t>(a.count)) continue;
    const int index = static_cast<int>(code - a.first);
    const char32_t c = a.count == 10 ? U'0' + static_cast<char32_t>(index)
                       : index < 26  ? U'A' + static_cast<char32_t>(index)
                                     : U'a' + static_cast<char32_t>(index - 26);
    return MlStyledLetter{c, a.face, a.style};
  }
  for (const GreekAlphabet& g : kGreekAlphabets)
    if (code >= g.first && code < g.first + kGreekAlphabetLength)
      return MlStyledLetter{GreekSign(static_cast<int>(code - g.first)), g.face, -1};
  return std::nullopt;
}

std::optional<MlStyledLetter> MlStyledLetterOf(char32_t code, int platform, int version) {
  if (const std::optional<MlStyledLetter> letter = MlAlphanumericLetter(code)) return letter;
  return MlLetterlikeCapital(code, platform, version);
}

std::optional<MlStyledLetter> MlLetterlikeCapital(char32_t code, int platform, int version) {
  const struct {
    char (*letter)(unsigned long, int, int);
    int style;
  } kAlphabets[] = {{&CMlEntities::GetBBCharacter, kMlDoubleStruck},
                    {&CMlEntities::GetCalCharacter, kMlScript},
                    {&CMlEntities::GetFrakCharacter, kMlFraktur}};
  for (const auto& alphabet : kAlphabets)
    if (const char letter = alphabet.letter(code, platform, version))
      return MlStyledLetter{static_cast<char32_t>(letter), -1, alphabet.style};
  return std::nullopt;
}
