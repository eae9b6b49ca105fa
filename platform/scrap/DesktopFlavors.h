// How the clipboard's flavours travel on the desktop's clipboard: the MIME
// target of each flavour, and the bytes changed at the edge where the
// desktop's conventions differ from the program's (text is UTF-8 with LF
// there, Mac OS Roman with CR here).
#pragma once

#include <string>
#include <string_view>

#include "platform/base/MacTypes.h"

struct DesktopFlavor {
  ScrapFlavorType type;
  const char* offered;        // the target the program offers
  const char* accepted[2];    // further targets taken from other programs, or null
};

// The flavour of `type`, or null when it never reaches the desktop.
const DesktopFlavor* DesktopFlavorOfType(ScrapFlavorType type);
// The first flavour another program's target gives, or null.
const DesktopFlavor* DesktopFlavorOfTarget(std::string_view target);
// Whether the flavour is made from another program's target: one target can
// give several flavours (text gives 'TEXT' and 'utf8').
bool DesktopFlavorTakes(const DesktopFlavor& flavor, std::string_view target);
// Every flavour, in the order the program prefers them.
const DesktopFlavor* DesktopFlavorsBegin();
const DesktopFlavor* DesktopFlavorsEnd();

// A flavour's bytes as the desktop wants them.
std::string BytesForDesktop(ScrapFlavorType type, std::string_view bytes);
// A flavour's bytes from the desktop as the program wants them; false when
// they cannot be (text with a character Mac OS Roman lacks is refused whole,
// never cut).
bool BytesFromDesktop(ScrapFlavorType type, std::string_view bytes, std::string* out);

// 'PICT' stays in the process; other programs get a PNG made from it by the
// converter the program installs (none: no PNG is offered for it).
using PictureToPng = bool (*)(std::string_view picture, std::string* png);
void SetPictureToPng(PictureToPng converter);
// The PNG of picture bytes; false without a converter or when it fails.
bool PngOfPicture(std::string_view picture, std::string* png);
bool CanMakePngOfPicture();
