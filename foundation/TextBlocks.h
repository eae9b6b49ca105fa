// Text kept in a relocatable block that grows one append at a time: the
// writers of text formats (the TeX dialect, picture export) build their
// output this way and hand the block to their caller. Every function grows
// the block through set_handle_size, so running out of memory throws
// MemoryFullError and an append either succeeds whole or does not return.
#pragma once

#include "platform/memory/MacMemory.h"

extern "C" {
// Appends the bytes of text (without its NUL); the block's new size, or 0
// when the block or the text is null.
SInt32 hstrcat(Handle block, const char* text);
// Appends one byte (also used for the closing NUL); the new size, 0 for a
// null block.
SInt32 hcharcat(Handle block, char c);
// Inserts text at byte position, moving the rest back; the length inserted,
// 0 when the block or the text is null or position lies outside the block.
SInt32 hstrins(Handle block, SInt32 position, const char* text);
// A new block holding text and its NUL; null for null text.
Handle hstrcpy(const char* text);
// A new block holding the characters of a Pascal string and a NUL; null for
// a null string.
Handle hpstrcpy(const unsigned char* text);
}
