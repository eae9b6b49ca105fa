// Pascal strings (a length byte and up to 255 bytes) to and from the texts
// panes keep, as Mac OS Roman bytes in a std::string.
#pragma once

#include <string>

#include "platform/base/MacTypes.h"

class LStream;

std::string ToText(ConstStr255Param text);
// Cut to 255 bytes.
StringPtr ToPString(const std::string& text, Str255 out);
// The next length-prefixed string of a layout.
std::string ReadPStringText(LStream* stream);
