// What the equation model asks of the libraries built on top of it: the
// program settings it reads (owned by the preferences), the layout driver,
// and the application's answer to missing fonts.
#pragma once

#include "foundation/HString.h"
#include "platform/base/MacTypes.h"

class CEq;
class CEqn;

// The settings the model reads. The defaults are the factory values.
struct EqModelSettings {
  // Display switches a new document starts with.
  UInt8 showControl = 1;
  UInt8 showEmptyBox = 1;
  UInt8 showMasterBaseline = 0;
  UInt8 showBaseline = 0;
  UInt8 showBounds = 0;
  UInt8 showFrames = 0;
  UInt8 showMasterCenterLine = 0;
  UInt8 showCenterLine = 0;
  UInt8 showBoldLargeSymbol = 0;
  UInt8 showMaxWidthLine = 0;
  UInt8 showNudgedParts = 0;
  UInt8 showNestLevel = 0;
  // Automatic math style bits (kAutoStyle* in CEqn.h).
  SInt16 autoApplyStyle = 0x9F;
  UInt8 checkMissingFonts = 1;
  // What a new box starts with: the unit of its line spacings (an HUnit
  // unit code) and its minimum-height bits (1 ascent, 2 descent).
  UInt8 preferredFontSizeUnit = 2;
  UInt8 minBoxHeight = 1;
  // The alignment word a new template starts with: fences (with a vertical
  // line as their first symbol: the VLine value), fractions, roots and
  // divisions, integrals and large operators.
  UInt8 fenceAlignDefault = 3;
  UInt8 fenceAlignDefaultVLine = 0;
  UInt8 rootAlignDefault = 0;
  UInt8 largeOpAlignDefault = 0;
  // 1: a caret entering a fraction-like template from its start lands in its
  // second box (from its end, in its first).
  UInt8 cursorMove = 1;
};

// What the model asks of the libraries above it. Each entry is installed at
// start-up by the program (app/ProgramServices.cpp); an entry left null
// makes the model go without: factory settings, no layout, no font offer.
struct EqModelServices {
  // Fills the settings from their live values (the preferences); called on
  // every read, so a change in the preferences shows at once.
  void (*read_settings)(EqModelSettings& settings) = nullptr;

  // The layout driver: a full pass over a subtree, and an incremental one.
  void (*calc_all)(CEqn& doc, CEq* root) = nullptr;
  void (*calc)(CEqn& doc, CEq* root) = nullptr;

  // The application's side of the missing-fonts check: offers to install
  // the program's fonts named (comma-separated) in the report, true when
  // they were installed; after an installation, waits for the font list to
  // settle and rebuilds the font menus; redraws the palettes and tool
  // windows (command 12299) once the class is set up.
  bool (*install_missing_fonts)(const HString& report) = nullptr;
  void (*fonts_installed)() = nullptr;
  void (*redraw_palettes)() = nullptr;
};

// The services in force; a library installs an entry by assigning it.
EqModelServices& eq_model_services();

// The settings as the installed reader gives them, else the factory values.
EqModelSettings eq_settings();
