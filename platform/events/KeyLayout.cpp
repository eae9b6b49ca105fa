// The keyboard layout: which character the key at each place types.
#include <iterator>

#include "platform/events/Events.h"

namespace {

// A US keyboard's characters by virtual key code from 0x00 (the letter, digit
// and punctuation rows, then Tab, Space, grave, Delete and Escape); the key
// left of z, which the US layout gives '<'. 0: no character.
constexpr char kUSLayout[] =
    "asdfhgzxcv<bqwer"    // 0x00
    "yt123465=97-80]o"    // 0x10
    "u[ip\rlj'k;\\,/nm."  // 0x20
    "\t `\b\0\x1B";       // 0x30

KeyLayout gLayout = nullptr;

}  // namespace

UInt8 KeyCharacterOfKeyCode(UInt8 code) {
  if (gLayout) return gLayout(code);
  return code < std::size(kUSLayout) - 1 ? UInt8(kUSLayout[code]) : 0;
}

void SetKeyLayout(KeyLayout layout) { gLayout = layout; }
