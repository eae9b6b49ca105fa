#include "foundation/TextBlocks.h"

#include <cstring>

#include "foundation/memory.h"

namespace {

SInt32 append(Handle block, const char* bytes, SInt32 length) {
  const SInt32 old = get_handle_size(block);
  set_handle_size(block, old + length);
  std::memcpy(*block + old, bytes, size_t(length));
  return old + length;
}

}  // namespace

extern "C" {

SInt32 hstrcat(Handle block, const char* text) {
  if (block == nullptr || text == nullptr) return 0;
  return append(block, text, SInt32(std::strlen(text)));
}

SInt32 hcharcat(Handle block, char c) {
  if (block == nullptr) return 0;
  return append(block, &c, 1);
}

SInt32 hstrins(Handle block, SInt32 position, const char* text) {
  if (block == nullptr || text == nullptr) return 0;
  const SInt32 old = get_handle_size(block);
  if (position < 0 || position > old) return 0;
  const SInt32 length = SInt32(std::strlen(text));
  set_handle_size(block, old + length);
  std::memmove(*block + position + length, *block + position, size_t(old - position));
  std::memcpy(*block + position, text, size_t(length));
  return length;
}

Handle hstrcpy(const char* text) {
  if (text == nullptr) return nullptr;
  const SInt32 length = SInt32(std::strlen(text)) + 1;
  Handle block = new_handle_clear(length);
  std::memcpy(*block, text, size_t(length));
  return block;
}

Handle hpstrcpy(const unsigned char* text) {
  if (text == nullptr) return nullptr;
  Handle block = new_handle_clear(SInt32(text[0]) + 1);
  std::memcpy(*block, text + 1, text[0]);
  return block;
}

}  // extern "C"
