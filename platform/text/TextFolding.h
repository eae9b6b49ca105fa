// Comparing and upper-casing names as the classic text utilities do, with
// case and diacritical marks each either told apart or ignored. The letters
// with marks that are folded are those of Latin-1 with Œ and Ÿ (every
// accented letter of Mac OS Roman); a combining mark (U+0300 to U+036F) of a
// decomposed UTF-8 name goes when marks are ignored. Other characters
// compare as they are.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/MacTypes.h"

// The code point as the comparison sees it: upper case unless case counts,
// its base letter unless marks count; 0 for a combining mark that is
// ignored.
UInt32 FoldCodePoint(UInt32 codePoint, bool caseSensitive, bool diacSensitive);

// Two length-prefixed Mac OS Roman strings.
bool EqualString(ConstStr255Param a, ConstStr255Param b, bool caseSensitive, bool diacSensitive);
// Upper-cases a length-prefixed Mac OS Roman string in place, its marks
// removed unless diacSensitive; a letter whose folded form Mac OS Roman
// lacks stays as it is.
void UpperString(StringPtr text, bool diacSensitive);
// The same of a UTF-8 name; bytes that are not well-formed UTF-8 stay as
// they are.
std::string UpperStringUtf8(std::string_view text, bool diacSensitive);
