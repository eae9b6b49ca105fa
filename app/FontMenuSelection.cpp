#include "app/FontMenuSelection.h"

#include <algorithm>
#include <string>

#include "app/CEqApp.h"
#include "platform/framework/core/LMenuBar.h"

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
  if (outFamily == kInvalidFontFamily) return false;
  const std::vector<FMFontStyle> styles = FamilyFaceStyles(outFamily);
  if (size_t(item) > styles.size()) return false;
  outStyle = styles[size_t(item) - 1];
  return true;
}
