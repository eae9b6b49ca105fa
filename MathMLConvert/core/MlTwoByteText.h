// East Asian text as the program keeps it: two-byte runs ("\W") whose bytes
// are those of a writing system's legacy encoding, drawn in a font of that
// system.
//
// Reading such a run, the document tells its encoding by the run's font, or
// else by the user's language, or else by the one encoding that reads every
// pair of bytes as one character. Making one from a Unicode character (the
// readers of MathML, LaTeX and AsciiMath), the encoding is the user's
// language's when that encoding has the character, else the character's own
// script's: kana Japanese, Hangul Korean; a character the scripts share (Han
// ideographs, CJK punctuation, full-width forms) takes the first encoding of
// the script-code order (Japanese, traditional Chinese, Korean, simplified
// Chinese) that has it. The run is set in the font the engine names for that
// encoding, which the first rule reads back as the same encoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The iconv name of the run's encoding ("CP932", "CP950", "CP949",
// "CP936"); null when no encoding reads the bytes.
const char* MlTwoByteCharsetOfRun(std::string_view fontName, const std::string& language, std::string_view bytes);

// Whether the font is one of a writing system with a two-byte encoding
// (by the start of its name, as the first rule above reads it).
bool MlIsTwoByteScriptFont(std::string_view fontName);

// The two-byte character set of a language's text ("CP932" for "ja",
// "CP949" for "ko"); null for a language without one.
const char* MlTwoByteCharset(const std::string& language);

// A character made two-byte text: its two bytes and the font of their
// encoding on the platform (0 Windows, else Mac).
struct MlTwoByteCharacter {
  std::string bytes;
  std::string fontName;
};

// The character as two-byte text by the rules above; nothing for a
// character no rule gives an encoding that writes it in two bytes.
std::optional<MlTwoByteCharacter> MlTwoByteCharacterOf(char32_t code, const std::string& language, int platform);
