// 6-bit text packing: compressed bytes written six bits to a printable
// character (48 + value, that is 0x30 to 0x6F), so that pictures, exports,
// SVG comments and the clipboard can carry them. The web form is framed by
// "KVF." and ".kvf" and has < > @ \ replaced by ( ) * |.
#pragma once

#include <string>
#include <string_view>

#include "foundation/HString.h"

// Packs n bytes into ceil(4n/3) characters (no NUL); returns that count.
SInt32 make6BitData(const unsigned char* src, char* dst, SInt32 n);
// Unpacks n characters of plain or web form; writes the bytes and a NUL and
// returns the number of bytes. dst must hold floor(6n/8) + 1 bytes.
SInt32 make8BitData(const char* src, unsigned char* dst, SInt32 n);
// Writes the web form of n bytes and a NUL; returns its length without the
// NUL. dst must hold ceil(4n/3) + 9 bytes.
SInt32 make6BitWebData(const unsigned char* src, char* dst, SInt32 n);
// The web form of the compressed text; empty when compression or the
// allocation fails.
std::string KVFWebText(std::string_view text);
// The same in a new block (no NUL); null when compression or the allocation
// fails.
Handle MakeKVFWebData(HString text);
