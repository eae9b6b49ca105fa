/*
 * Joins a length's formatted number to its unit's text.
 */
#include "toolwindows/LengthText.h"

#include <cstring>

#include "foundation/HString.h"

std::string LengthText(const HUnit& length, unsigned decimals) {
  char number[64];
  float2str(length.value(), decimals, number, false);
  char unit[3];
  length.get_unit_string(unit);
  // The bound covers a unit that fills all three bytes.
  return std::string(number) + std::string(unit, strnlen(unit, sizeof unit));
}
