// The font menu and its face submenus: which font an item stands for.
#pragma once

#include <vector>

#include "platform/fonts/Fonts.h"
#include "platform/framework/core/FrameworkTypes.h"

// The styles of a family's installed members, in the order its face submenu
// lists them.
std::vector<FMFontStyle> FamilyFaceStyles(FMFontFamily family);

// The family and style of an item of the font menu (a family, plain) or of
// a face submenu (titled by its family; its items are the family's members
// in order). False when the menu or item is not there or names no
// installed family.
bool GetFontFamilyFromMenuSelection(ResIDT menuID, SInt16 item, FMFontFamily& outFamily, FMFontStyle& outStyle);
