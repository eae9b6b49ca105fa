/*
 * Translates both ways between font menu items and fonts. GetFontFamilyFromMenuSelection turns a
 * menu ID and item into a family and style; FindFontMenuMark turns a font name and face into the
 * items that show it. Both read the current menu bar and rely on FamilyFaceStyles, because a face
 * item's number is the one-based position of its style in that list.
 */
#include "app/FontMenuSelection.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/CEqApp.h"
#include "model/OpenTypeFontNames.h"
#include "platform/framework/core/LMenuBar.h"

// Members that share a style stay in the list as separate entries: dropping one would shift the
// item numbers of the styles after it. A failed read ends the loop just as the end of the family
// does, so the caller gets the styles read up to then.
std::vector<FMFontStyle> FamilyFaceStyles(FMFontFamily family) {
  std::vector<FMFontStyle> styles;
  FMFontFamilyInstanceIterator it;
  FMCreateFontFamilyInstanceIterator(family, &it);
  FMFont font;
  FMFontStyle style;
  FMFontSize size;
  while (FMGetNextFontFamilyInstance(&it, &font, &style, &size) == noErr) styles.push_back(style);
  FMDisposeFontFamilyInstanceIterator(&it);
  return styles;
}

namespace {

FMFontFamily FamilyNamed(const std::string& name) {
  // A Str255 keeps its length in byte 0, so 255 characters is the most it can hold; a longer name
  // would overrun the buffer in the copy below.
  if (name.empty() || name.size() > 255) return kInvalidFontFamily;
  Str255 pascal;
  pascal[0] = UInt8(name.size());
  std::copy(name.begin(), name.end(), pascal + 1);
  return FMGetFontFamilyFromName(pascal);
}

}  // namespace

bool GetFontFamilyFromMenuSelection(ResIDT menuID, SInt16 item, FMFontFamily& outFamily, FMFontStyle& outStyle) {
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  const LMenu* menu = bar ? bar->FetchMenu(menuID) : nullptr;
  if (menu == nullptr || item < 1 || item > menu->CountItems()) return false;
  if (menuID == CEqApp::kFontMenuID) {
    outFamily = FamilyNamed(menu->GetItem(item).text);
    outStyle = 0;
    return outFamily != kInvalidFontFamily;
  }
  outFamily = FamilyNamed(menu->GetTitle());
  // On false outFamily may already be overwritten, so callers should use it only after true.
  if (outFamily == kInvalidFontFamily) return false;
  const std::vector<FMFontStyle> styles = FamilyFaceStyles(outFamily);
  // The submenu can hold more items than the family has styles. Item 1 reads styles[0], and with
  // four styles item 5 is refused here.
  if (size_t(item) > styles.size()) return false;
  outStyle = styles[size_t(item) - 1];
  return true;
}

namespace {

constexpr SInt16 kAnyFace = 0x80;

// Items count from 1, which leaves 0 free to mean no match. With equal texts the first item wins.
SInt16 ItemNamed(const LMenu& menu, const std::string& text) {
  for (SInt16 i = 1; i <= menu.CountItems(); ++i)
    if (menu.GetItem(i).text == text) return i;
  return 0;
}

// A full OpenType name split into its family and face; nothing when the
// name holds no style word.
std::optional<std::pair<std::string, SInt16>> SimplifiedName(const std::string& name, SInt16 face) {
  if (name.size() > 255) return std::nullopt;
  unsigned char full[256] = {0}, family[256] = {0};
  full[0] = UInt8(name.size());
  std::copy(name.begin(), name.end(), full + 1);
  short simplified = face;
  if (!Simplify_OTF_FullName_Into_FamilyAndFace(full, face, family, simplified)) return std::nullopt;
  return std::make_pair(std::string(reinterpret_cast<char*>(family + 1), family[0]), SInt16(simplified));
}

bool FaceMatches(FMFontStyle style, SInt16 face) { return style == face || (face & kAnyFace) != 0; }

// The face submenu item of the family in the face, searched submenu by
// submenu; the font menu's item of that submenu's family comes with it.
bool FindFaceItem(const LMenuBar& bar, const LMenu& fonts, const std::string& family, SInt16 face,
                  FontMenuMark& mark) {
  for (const auto& menu : bar.GetMenus()) {
    if (menu->GetMenuID() < CEqApp::kFirstFontSubmenuID || menu->GetTitle() != family) continue;
    const std::vector<FMFontStyle> styles = FamilyFaceStyles(FamilyNamed(family));
    // Bounded by both counts, so that a match is a style of the family and also an item that
    // exists. The mark is written only on a match, so a failed search leaves it as it was.
    for (size_t i = 0; i < styles.size() && i < size_t(menu->CountItems()); ++i) {
      if (!FaceMatches(styles[i], face)) continue;
      mark.faceMenu = menu->GetMenuID();
      mark.faceItem = SInt16(i + 1);
      mark.familyItem = ItemNamed(fonts, family);
      return true;
    }
  }
  return false;
}

}  // namespace

// Tries the closest match first: the name as a font menu item, then the face submenus under the
// name as given, then under its simplified family, and last that family in the font menu. Only
// this last step sets simplifiedFace; a hit in a submenu already shows the face through faceItem.
FontMenuMark FindFontMenuMark(const std::string& name, SInt16 face, bool withFaces) {
  FontMenuMark mark;
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  const LMenu* fonts = bar ? bar->FetchMenu(CEqApp::kFontMenuID) : nullptr;
  if (fonts == nullptr || name.empty()) return mark;
  mark.familyItem = ItemNamed(*fonts, name);
  if (mark.familyItem != 0) return mark;
  const auto simplified = SimplifiedName(name, face);
  if (withFaces && (FindFaceItem(*bar, *fonts, name, face, mark) ||
                    (simplified && FindFaceItem(*bar, *fonts, simplified->first, simplified->second, mark))))
    return mark;
  if (simplified) {
    mark.familyItem = ItemNamed(*fonts, simplified->first);
    if (mark.familyItem != 0) mark.simplifiedFace = simplified->second;
  }
  return mark;
}
