// The font menu and its face submenus: which font an item stands for.
#pragma once

#include <optional>
#include <string>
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

// Where the font menu shows a font as chosen: the font menu's item and,
// when the menu lists faces, the item of a face submenu. A full OpenType
// name ("Family Bold") is found as its family and face; simplifiedFace then
// holds the face that name stands for.
struct FontMenuMark {
  SInt16 familyItem = 0;  // 0: none
  ResIDT faceMenu = 0;
  SInt16 faceItem = 0;
  std::optional<SInt16> simplifiedFace;
};
// The mark of a font name in a face (bit 0x80: any face of the family).
FontMenuMark FindFontMenuMark(const std::string& name, SInt16 face, bool withFaces);
