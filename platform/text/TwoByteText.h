// Two-byte text: the East Asian scripts whose characters are one or two
// bytes of a legacy encoding. A font's script comes from its name, and text
// in a font of a two-byte script is read a character at a time in that
// script's encoding.
#pragma once

#include <string_view>

#include "platform/base/MacTypes.h"

// The script of the font of that name: a family the East Asian systems ship
// (by the start of its name, some names spelled in their own encoding) is
// of its system's script; any other font is Roman (smRoman).
SInt16 ScriptOfFontName(std::string_view name);

// The iconv name of a two-byte script's encoding ("CP932" Japanese,
// "CP950" traditional Chinese, "CP949" Korean, "CP936" simplified
// Chinese); null for any other script.
const char* CharsetOfScript(SInt16 script);

// One character of two-byte text: the bytes it takes and its code point,
// 0 for bytes that are no character of the script.
struct TwoByteCharacter {
  size_t length = 0;
  UInt32 codePoint = 0;
  friend bool operator==(const TwoByteCharacter&, const TwoByteCharacter&) = default;
};

// The character text begins with, in the script's encoding: a byte the
// encoding reads alone is one character; any other byte leads a pair with
// the byte after it, or stands alone at the end of the text. Never reads
// past the text; {0, 0} for empty text or a script without a two-byte
// encoding.
TwoByteCharacter DecodeTwoByteCharacter(SInt16 script, std::string_view text);
