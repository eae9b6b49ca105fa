// The colour conversions the program asks of the colour-management service.
#pragma once

#include "platform/base/MacTypes.h"

// The grey level of a colour (weights 0.299, 0.587, 0.114 of red, green and
// blue), in the same 16-bit range.
UInt16 CMConvertRGBToGray(const RGBColor& colour);
