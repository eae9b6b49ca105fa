#include "preferences/ModelSettings.h"

#include "preferences/CEqPref.h"

void eq_read_preference_settings(EqModelSettings& s) {
  s.showControl = CEqPref::sShowControl;
  s.showEmptyBox = CEqPref::sShowEmptyBox;
  s.showMasterBaseline = CEqPref::sShowMasterBaseline;
  s.showBaseline = CEqPref::sShowBaseline;
  s.showBounds = CEqPref::sShowBounds;
  s.showFrames = CEqPref::sShowFrames;
  s.showMasterCenterLine = CEqPref::sShowMasterCenterLine;
  s.showCenterLine = CEqPref::sShowCenterLine;
  s.showBoldLargeSymbol = CEqPref::sShowBoldLargeSymbol;
  s.showMaxWidthLine = CEqPref::sShowMaxWidthLine;
  s.showNudgedParts = CEqPref::sShowNudgedParts;
  s.showNestLevel = CEqPref::sShowNestLevel;
  s.autoApplyStyle = CEqPref::sAutoApplyStyle;
  s.checkMissingFonts = CEqPref::sCheckMissingFonts;
  s.preferredFontSizeUnit = CEqPref::sPreferredFontSizeUnit;
  s.minBoxHeight = CEqPref::sMinBoxHeight;
  s.fenceAlignDefault = CEqPref::sFenceAlignDefault;
  s.fenceAlignDefaultVLine = CEqPref::sFenceAlignDefaultVLine;
  s.rootAlignDefault = CEqPref::sRootAlignDefault;
  s.largeOpAlignDefault = CEqPref::sLargeOpAlignDefault;
  s.cursorMove = CEqPref::sCursorMove;
}

void eq_use_preference_settings() { eq_model_services().read_settings = eq_read_preference_settings; }
