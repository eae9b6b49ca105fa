// The mathematical alphanumeric characters (U+1D400 to U+1D7FF, and the
// letters of those alphabets Unicode keeps among the letterlike symbols,
// such as ℎ, ℬ and ℝ): each is a letter or digit of ASCII, or a Greek sign,
// in a face and one of the editor's letter styles. The program holds them
// so, where a character beyond the first plane would be a "?".
#pragma once

#include <optional>

struct MlStyledLetter {
  char32_t base;  // an ASCII letter or digit, or a Greek sign
  int face;       // 1 plain, 2 bold, 4 italic, 6 both; -1 as in force
  int style;      // one of the letter styles (kMlScript ...); -1 none
  bool Greek() const { return base >= 0x80; }
};

// The styled letter a character of the block, or a small letter of its
// alphabets among the letterlike symbols (ℎ, ℯ), stands for; none for any
// other character.
std::optional<MlStyledLetter> MlAlphanumericLetter(char32_t code);

// A letterlike capital of the double-struck, script or fraktur alphabet (ℝ,
// ℬ, ℭ; or the private-use stand-in the writers give one), for a target
// that has those alphabets; none for any other character or target.
std::optional<MlStyledLetter> MlLetterlikeCapital(char32_t code, int platform, int version);

// The letter of either kind a character of text stands for.
std::optional<MlStyledLetter> MlStyledLetterOf(char32_t code, int platform, int version);
