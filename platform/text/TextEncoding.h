// Mac OS Roman, the one-byte text of documents, resources and the clipboard's
// own flavours, and its conversion to and from Unicode at the edges.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/MacTypes.h"

// The code points of bytes 0x80 to 0xFF, in byte order (Apple's published
// mapping: 0xDB is the euro sign, 0xF0 the Apple logo in the private use area).
extern const UInt16 kMacRomanHigh[128];

// The code point of a Mac OS Roman byte.
UInt32 MacRomanToUnicode(UInt8 byte);
// The Mac OS Roman byte of a code point, or -1 when it has none.
int UnicodeToMacRoman(UInt32 codePoint);

// The code point that begins at `at` (before the end): the bytes it takes,
// or 0 for a sequence that is not well-formed UTF-8 (overlong forms and
// surrogates included).
size_t DecodeUtf8(std::string_view text, size_t at, UInt32* codePoint);
// Appends a code point (at most 0x10FFFF) as UTF-8.
void AppendUtf8(std::string& out, UInt32 codePoint);

// UTF-8 of Mac OS Roman text (never fails).
std::string MacRomanToUtf8(std::string_view text);
// Mac OS Roman of UTF-8 text; false (out unspecified) when the text is not
// well-formed UTF-8 or holds a character Mac OS Roman lacks.
bool Utf8ToMacRoman(std::string_view text, std::string* out);
// Mac OS Roman of UTF-8 text for showing: a character Mac OS Roman lacks,
// or a byte that is not well-formed UTF-8, becomes '?'.
std::string Utf8ToMacRomanShown(std::string_view text);
