// The program's settings. Each lives in a static that the rest of the program
// reads and changes directly; the one preference object reads them all from
// the preference file when it is made at start-up and writes them back when it
// is destroyed at quit. The defaults of new documents, kept in the same file,
// are read and written with them, and so are the user's colours (a file of
// their own in the user data folder).
#pragma once

#include <filesystem>
#include <vector>

#include "platform/resources/Resources.h"
#include "preferences/CPreference.h"

class CPref;

inline constexpr const char kPrefFileName[] = "Dezodavov Rire 9.3.pref";
inline constexpr ResID kPrefResID = 5335;
inline constexpr ResID kPrefResID2 = 5336;

// A tool window's place: its global bounds and its frame as last set.
struct WindowPlace {
  Rect bounds;
  Rect frame;
};
static_assert(sizeof(WindowPlace) == 16);

// One torn-off palette as stored: the frame big-endian, the rest host order;
// a row of 0 marks an unused record.
struct TornOffRecord {
  Rect frame;
  SInt16 rowPlusOne;
  SInt16 popupType;
};
static_assert(sizeof(TornOffRecord) == 12);
inline constexpr int kTornOffCount = 18;

// A torn-off palette window as a start makes it again: the place of its
// record in the saved list, its frame (host order) and its top button
// within its palette.
struct SavedTornOff {
  int index;
  Rect frame;
  SInt16 top;
};
// The largest window of a torn-off palette grid.
inline constexpr SInt16 kLargestTornOffWidth = 699, kLargestTornOffHeight = 499;
// The saved records a start makes windows of, in order: each top button of
// the palette's 18 once (the first record of it), each frame of a size a
// torn-off grid has (above 0, at most kLargestTornOffWidth by
// kLargestTornOffHeight). The others are records no palette window made.
std::vector<SavedTornOff> UsableTornOffs(const TornOffRecord (&records)[kTornOffCount]);
// Whether a tool window's saved frame is one a window can have: of a size
// above 0 both ways, or all zero (none saved).
bool UsableWindowFrame(const Rect& frame);

// The per-user data folder ("Dezodavov Rire User Data" in the documents
// folder), found by the last reading or writing of the user colours.
extern std::filesystem::path g_kvUserDataPath;
inline constexpr const char kUserDataFolderName[] = "Dezodavov Rire User Data";

class CEqPref : public CPreference {
 public:
  // Whether the preferences load the palettes' art (PalettePictures.h) as
  // they are read: a run that shows no window never draws it.
  enum class PaletteArt { kLoad, kLeave };
  CEqPref(const unsigned char* name, OSType creator, PaletteArt art = PaletteArt::kLoad);
  ~CEqPref() override;

  Boolean Write_Preference() override;
  Boolean Read_Preference() override;

  Boolean ReadAdditionalSettings();
  Boolean WriteAdditionalSettings();
  Boolean ReadPrefsItems();
  Boolean WritePrefsItems();
  // The defaults of new documents, then the user colours. Writing leaves the
  // preference file to be updated by the caller.
  Boolean ReadSettings();
  Boolean WriteSettings();
  static Boolean readUserDefaultColor();
  static Boolean writeUserDefaultColor();
  // The palette rows' icons and grid pictures, the grids composed with
  // their strip.
  static void ReadPaletteArt();
  static void MakePopSubPictToAppearanceThemeBackground();

  // Stores one of the alignment defaults that the element format commands
  // keep ('sqrt', 'lgOP', 'fnce', 'fncV') into the open preference file at once.
  static void StoreAlignDefault(SInt16 prefRefNum, ResType type, UInt8 value);

  // Puts every static back to its start value (zero), for tests.
  static void ResetStatics();

  // Settings of the preference file.
  static UInt8 sKindOfSpace, sKindOfSpace_Shift, sKindOfSpace_Ctrl;
  static UInt8 sViewRateStatus;
  static SInt16 sCopyRateStatus, sExportRateStatus;
  static UInt8 sGroupButtonsStatus, sToolbarStatus;
  static UInt8 sAutoRecoveryON, sMagicShortcutKeyON, sScriptBoxKeyON, sCursorMove;
  static UInt8 sPreferredFontSizeUnit;
  static SInt16 sAutoApplyStyle, sFontMenuOption;
  static UInt8 sMinBoxHeight, sAlertDifferentFormat, sKeepSelection, sCheckMissingFonts;
  static UInt8 sAutoSaveWhenSuspended, sCheckUpdate;
  static UInt8 sPreferredSizeInfoUnit, sTurnOffAntiAlias;
  static SInt16 sNumberOfUndoRedo;

  static TornOffRecord sTemTOWinList[kTornOffCount];
  static TornOffRecord sSymTOWinList[kTornOffCount];
  static WindowPlace sMainToolbarLocation, sUserToolbarLocation, sMathClipWinLocation;
  static UInt8 sMathClipWinShowMoreInfo;
  static WindowPlace sColorWindowLocation, sNudgeWindowLocation, sSizeWindowLocation;
  static UInt8 sFloatWinState[7];
  static Rect sPrefWinLocation;
  static UInt8 sRootAlignDefault, sLargeOpAlignDefault, sFenceAlignDefault, sFenceAlignDefaultVLine;
  static UInt8 sScriptBoxAlignDefault[3];
  static SInt16 sScriptBoxBaseShiftDefaultValueSuper[3];
  static SInt16 sScriptBoxBaseShiftDefaultValueSub[3];
  static Rect sNewWinLocation;
  static UInt8 sRemberWinLoc, sRemberWinSize;

  // Never stored.
  static UInt8 sPrefWinTab, sShowOlderFormatAlert, sShowNewerFormatAlert;

  // Kept in the key/value domain (CPref).
  static CPref* sImpExpOptions;
  static UInt8 sRembemberShowOptions, sShowCursor, sShowCurrentCharInfo, sShowEmptyBox, sShowControl;
  static UInt8 sShowBaseline, sShowBounds, sShowFrames, sShowNudgedParts, sShowNestLevel;
  static UInt8 sShowMaxWidthLine, sShowBoldLargeSymbol, sShowCenterLine, sShowMasterBaseline;
  static UInt8 sShowMasterCenterLine, sRembemberViewRate;

 private:
  PaletteArt m_PaletteArt;
  // The resource of the open preference file (current while reading), or null
  // when no file is open, so a program without one reads factory values.
  Handle PrefResource(ResType type, ResID id) const;
};
