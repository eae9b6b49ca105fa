// The virtual key codes of a US keyboard's letter, digit and punctuation keys
// that tests press (the platform names only the keys the program names).
#pragma once

#include "platform/base/MacTypes.h"

namespace dztest {

inline constexpr UInt8 kKeyA = 0x00, kKeyZ = 0x06, kKeyX = 0x07, kKeyY = 0x10, kKeyH = 0x04, kKey1 = 0x12, kKey5 = 0x17,
                       kKeyS = 0x01, kKeyMinus = 0x1B, kKey0 = 0x1D, kKeyJ = 0x26, kKeyK = 0x28, kKeyComma = 0x2B, kKeyM = 0x2E,
                       kKeyF1 = 0x7A;

}  // namespace dztest
