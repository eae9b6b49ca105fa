// Text traits: a font, size, style, justification, transfer mode and colour
// kept together as a 'Txtr' resource and put on the port as a whole, so that
// a layout names a text's look by one number.
//
// A 'Txtr' resource, big-endian: size, style, justification, transfer mode
// (16-bit each), the colour (red, green, blue, 16-bit each), the font number
// (16-bit) and the font's name (length-prefixed). A name that is not empty
// wins over the number.
#pragma once

#include <string>

#include "platform/base/MacTypes.h"
#include "platform/draw/Quickdraw.h"
#include "platform/framework/core/FrameworkTypes.h"

// Justifications as the traits store them.
enum : SInt16 { teFlushDefault = 0, teCenter = 1, teFlushRight = -1, teFlushLeft = -2 };

struct STextTraits {
  SInt16 size = 0;  // 0: the default size
  Style style = normal;
  SInt16 justification = teFlushDefault;
  SInt16 mode = srcOr;
  RGBColor colour{0, 0, 0};
  SInt16 fontNumber = 0;  // the system font
  std::string fontName;   // Mac OS Roman
};

namespace UTextTraits {

inline constexpr ResType kResourceType = FourCC("Txtr");

// The traits of resource id; the system font's defaults (false) when it is
// missing or too short.
bool Load(ResIDT id, STextTraits& out);
// Puts font, size, style, mode and colour on the current port; the
// justification, which the port does not keep.
SInt16 SetPortTextTraits(const STextTraits& traits);
SInt16 SetPortTextTraits(ResIDT id);

}  // namespace UTextTraits
