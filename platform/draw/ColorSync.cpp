/*
 * Weighs a colour into one rounded grey; the weights sum to 1, so white (65535 each) stays 65535.
 */
#include "platform/draw/ColorSync.h"

#include <cmath>

UInt16 CMConvertRGBToGray(const RGBColor& colour) {
  const double grey = 0.299 * colour.red + 0.587 * colour.green + 0.114 * colour.blue;
  return UInt16(std::lround(grey));
}
