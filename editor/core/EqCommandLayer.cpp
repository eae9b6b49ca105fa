/*
 * Warns the user when a style that depends on one of three listed fonts is chosen and that font
 * cannot be found.
 */
#include "editor/core/EqCommandLayer.h"

#include "editor/core/EqEditorBasics.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "preferences/CEqPref.h"


namespace edcmd {

namespace {

constexpr UInt16 kMissingStyleFontAlert = 129;

// The styles whose fonts come with the program, and their fonts.
struct StyleFont {
  SInt32 style;
  const char* font;
};
constexpr StyleFont kStyleFonts[] = {{33, "KVa Fermat"}, {34, "KVa Pascal"}, {35, "KVa Fraktur"}};

}  // namespace

void warn_if_style_font_missing(SInt32 style) {
  if (CEqPref::sCheckMissingFonts != 0) warn_style_font_missing(style);
}

void warn_style_font_missing(SInt32 style) {
  // Style 34, for example, looks up "KVa Pascal"; a style outside the table runs off the loop and
  // raises no alert.
  for (const StyleFont& entry : kStyleFonts) {
    if (entry.style != style) continue;
    HFontInfo font;
    font.m_name = HString(entry.font);
    if (font.get_font_num() == -1)
      CautionAlertToUser(kMessageStrings, msg::kFontNotInstalled, entry.font, kMissingStyleFontAlert);
    return;
  }
}

}  // namespace edcmd
