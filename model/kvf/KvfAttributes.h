// What an attribute list "[...]" of the content section gives an object:
// nudges, size, style, spacing class, font, face, font size and colours, each
// only where the list gave it (its bit in flags).
#pragma once

#include <string_view>

#include "foundation/HString.h"
#include "platform/base/MacTypes.h"

struct KvfAttributes {
  SInt32 nudge_x = 0, nudge_y = 0;
  SInt32 size = 0, style = 0, part = 0;
  SInt32 font = 0;
  SInt16 face = 0;
  float font_size = 0;
  UInt32 color = 0, color2 = 0;
  UInt32 flags = 0;  // the bits the list gave
  const HString* font_name = nullptr;  // in the reader's font list, which outlives the load
};

// The last plain list (no escape, brace or byte of 0x80 and above) a load
// read: a document's objects mostly carry the same few lists, and the same
// bytes read for the same object kind give the same attributes.
struct KvfLastList {
  bool known = false;
  std::string_view body;  // the bytes between "[" and "]", in the text
  UInt32 mask = 0;        // what the object kind takes
  KvfAttributes attributes;
};
