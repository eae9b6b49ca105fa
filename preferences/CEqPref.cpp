/*
 * Moves settings between program-wide statics and the resources of one preference file. Most of
 * the work is driven by two tables: small numbers go through kItems and window places through
 * kPlaces, while the other settings are handled one by one. Reading and writing first make the
 * preference file the current resource file, because lookups search just the current one, and
 * afterwards select the earlier file again. A value that is missing or out of range is replaced as
 * it is read, so the statics are filled even without a file. The code also filters saved torn-off
 * palettes and builds the pictures the palettes show.
 */
#include "preferences/CEqPref.h"

#include <algorithm>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/alerts.h"
#include "platform/resources/Resources.h"
#include "preferences/CPref.h"
#include "preferences/PalettePictures.h"
#include "preferences/PrefServices.h"
#include "preferences/ScriptBoxDefaults.h"
#include "preferences/SettingResource.h"

std::filesystem::path g_kvUserDataPath;

// Statics without an initializer start at zero, not at their fallback: sCopyRateStatus is 0 until
// ReadPrefsItems has run, and becomes 300 if the file holds no value for it.
UInt8 CEqPref::sKindOfSpace, CEqPref::sKindOfSpace_Shift, CEqPref::sKindOfSpace_Ctrl;
UInt8 CEqPref::sViewRateStatus;
SInt16 CEqPref::sCopyRateStatus, CEqPref::sExportRateStatus;
UInt8 CEqPref::sGroupButtonsStatus, CEqPref::sToolbarStatus;
UInt8 CEqPref::sAutoRecoveryON, CEqPref::sMagicShortcutKeyON, CEqPref::sScriptBoxKeyON, CEqPref::sCursorMove;
UInt8 CEqPref::sPreferredFontSizeUnit;
SInt16 CEqPref::sAutoApplyStyle, CEqPref::sFontMenuOption;
UInt8 CEqPref::sMinBoxHeight, CEqPref::sAlertDifferentFormat, CEqPref::sKeepSelection, CEqPref::sCheckMissingFonts;
UInt8 CEqPref::sAutoSaveWhenSuspended, CEqPref::sCheckUpdate;
UInt8 CEqPref::sPreferredSizeInfoUnit, CEqPref::sTurnOffAntiAlias;
SInt16 CEqPref::sNumberOfUndoRedo;
// Both lists are read and written as raw blocks of 216 bytes (18 records of 12), so their frames
// stay big-endian in memory as well. Take frames from UsableTornOffs, which swaps them, rather
// than straight from here.
TornOffRecord CEqPref::sTemTOWinList[kTornOffCount];
TornOffRecord CEqPref::sSymTOWinList[kTornOffCount];
WindowPlace CEqPref::sMainToolbarLocation, CEqPref::sUserToolbarLocation, CEqPref::sMathClipWinLocation;
UInt8 CEqPref::sMathClipWinShowMoreInfo;
WindowPlace CEqPref::sColorWindowLocation, CEqPref::sNudgeWindowLocation, CEqPref::sSizeWindowLocation;
UInt8 CEqPref::sFloatWinState[7];
Rect CEqPref::sPrefWinLocation;
UInt8 CEqPref::sRootAlignDefault, CEqPref::sLargeOpAlignDefault, CEqPref::sFenceAlignDefault,
    CEqPref::sFenceAlignDefaultVLine;
UInt8 CEqPref::sScriptBoxAlignDefault[3];
SInt16 CEqPref::sScriptBoxBaseShiftDefaultValueSuper[3];
SInt16 CEqPref::sScriptBoxBaseShiftDefaultValueSub[3];
Rect CEqPref::sNewWinLocation;
UInt8 CEqPref::sRemberWinLoc, CEqPref::sRemberWinSize;
UInt8 CEqPref::sPrefWinTab, CEqPref::sShowOlderFormatAlert, CEqPref::sShowNewerFormatAlert;
// The key/value record is loaded before main runs.
CPref* CEqPref::sImpExpOptions = &CPref::GetDefault();

HCIconMgr PalettePictures::m_TemplatePicts;
HCIconMgr PalettePictures::m_SymbolPicts;
HHandleMgr PalettePictures::m_TemplateSubPicts;
HHandleMgr PalettePictures::m_SymbolSubPicts;
// The grids as loaded. MakePopSubPictToAppearanceThemeBackground derives from them the pictures it
// appends to PalettePictures, and a grid that goes in unchanged does so as a copy, so the two
// lists do not share a handle.
HHandleMgr templateSubPicts;
HHandleMgr symbolSubPicts;

// The one set of hooks, made at the first call and returned by reference so that other code can
// fill it in. The CEqPref constructor reads at once, so a shortcut reader or grid composer has to
// be set before that to take part in the first read. The code here tests each hook for null before
// calling it.
PreferenceServices& preference_services() {
  static PreferenceServices services;
  return services;
}

namespace {


// The one- and two-byte settings of ReadPrefsItems and WritePrefsItems.
enum class Rule { kValue, kOnWhenPresent, kOffWhenPresent };

// The values a setting can take, as the program sets it; a value read from
// the file outside them gives the fallback.
struct Range {
  // Both ends belong to the range.
  SInt16 least, most;
};
// These two ranges cover everything ValueOf can return for their size, so an item that uses them
// falls back only when its resource cannot be read.
constexpr Range kAnyByte{0, 255}, kAnyWord{-32768, 32767};
// The kinds of space a document holds (0 to 39), the view rate pop-up's
// items, picture rates in per cent up to the largest scale anything is
// drawn at, the unit codes.
constexpr Range kSpaceKinds{0, 39}, kViewRates{1, 10}, kPictureRates{1, 3200}, kUnits{1, 6}, kSizeInfoUnits{0, 6};

// The pointer is untyped, so size has to match the static behind it: ValueOf and SetValue choose
// their cast by it. Rows with one of the presence rules are cast to UInt8 directly and need size
// 1; their fallback and range are not consulted.
struct Item {
  ResType type;
  const char* name;
  void* value;
  UInt8 size;  // 1, or 2 for a 16-bit value in host order
  // Stored without a range check, so it has to lie within the row's own range.
  SInt16 fallback;
  Range range;
  Rule rule = Rule::kValue;
};

// Every row is looked up under kPrefResID, so the type alone tells the resources apart and must be
// unique. The name is only passed along when writing, which is why the first three rows can share
// "kosp".
const Item kItems[] = {
    {FourCC("kosp"), "kosp", &CEqPref::sKindOfSpace, 1, 5, kSpaceKinds},
    {FourCC("kos1"), "kosp", &CEqPref::sKindOfSpace_Shift, 1, 6, kSpaceKinds},
    {FourCC("kos2"), "kosp", &CEqPref::sKindOfSpace_Ctrl, 1, 0, kSpaceKinds},
    {FourCC("vrst"), "vrst 6.05 or newer", &CEqPref::sViewRateStatus, 1, 4, kViewRates},
    {FourCC("CpRt"), "Copy Rate", &CEqPref::sCopyRateStatus, 2, 300, kPictureRates},
    {FourCC("ExRt"), "Export Rate", &CEqPref::sExportRateStatus, 2, 200, kPictureRates},
    {FourCC("gbst"), "gbst", &CEqPref::sGroupButtonsStatus, 1, 1, kAnyByte},
    {FourCC("tbst"), "tbst", &CEqPref::sToolbarStatus, 1, 0, kAnyByte},
    {FourCC("atrc"), "Auto Recovery", &CEqPref::sAutoRecoveryON, 1, 1, kAnyByte},
    {FourCC("mgky"), "Magic Key", &CEqPref::sMagicShortcutKeyON, 1, 1, kAnyByte},
    {FourCC("scbk"), "Script Box Key", &CEqPref::sScriptBoxKeyON, 1, 1, kAnyByte},
    {FourCC("csrm"), "Cursor Move Order Pref", &CEqPref::sCursorMove, 1, 1, kAnyByte},
    {FourCC("szut"), "Font Size Unit", &CEqPref::sPreferredFontSizeUnit, 1, 2, kUnits},
    {FourCC("atSt"), "Auto style handle", &CEqPref::sAutoApplyStyle, 2, 0x9F, kAnyWord},
    {FourCC("ffaM"), "Font Family sub menu option", &CEqPref::sFontMenuOption, 2, 0, kAnyWord},
    {FourCC("dmbh"), "Default Min. box height", &CEqPref::sMinBoxHeight, 1, 1, kAnyByte},
    {FourCC("alff"), "Default File format alert", &CEqPref::sAlertDifferentFormat, 1, 0, kAnyByte},
    {FourCC("kpsl"), "Default Keeping Seleting", &CEqPref::sKeepSelection, 1, 1, kAnyByte},
    {FourCC("ckmF"), "Check missing font", &CEqPref::sCheckMissingFonts, 1, 1, kAnyByte},
    {FourCC("spAS"), "AutoSave when Suspended", &CEqPref::sAutoSaveWhenSuspended, 1, 0, kAnyByte, Rule::kOnWhenPresent},
    {FourCC("chUp"), "Auto Check Update", &CEqPref::sCheckUpdate, 1, 1, kAnyByte, Rule::kOffWhenPresent},
    {FourCC("sziu"), "Equation Size Info Unit", &CEqPref::sPreferredSizeInfoUnit, 1, 2, kSizeInfoUnits},
    {FourCC("AntA"), "Turn Off AntiAlias", &CEqPref::sTurnOffAntiAlias, 1, 0, kAnyByte},
};

// Reads a byte as unsigned before widening it, so a stored 200 is compared with the range as 200
// and not as a negative number.
SInt16 ValueOf(const Item& item) {
  return item.size == 1 ? SInt16(*static_cast<UInt8*>(item.value)) : *static_cast<SInt16*>(item.value);
}

void SetValue(const Item& item, SInt16 value) {
  if (item.size == 1) *static_cast<UInt8*>(item.value) = UInt8(value);
  else *static_cast<SInt16*>(item.value) = value;
}

// The additional settings that are whole blocks: type, id, name, static, size.
struct Block {
  ResType type;
  ResID id;
  const char* name;
  void* value;
  UInt8 size;
};

// Every row must point to a WindowPlace: ReadAdditionalSettings casts each value to that type, and
// WriteAdditionalSettings copies sizeof(WindowPlace) bytes from it whatever the size given here.
const Block kPlaces[] = {
    {FourCC("mtbl"), kPrefResID, "main toolbar loc", &CEqPref::sMainToolbarLocation, 16},
    {FourCC("uiml"), kPrefResID, "uiml", &CEqPref::sUserToolbarLocation, 16},
    {FourCC("mcpl"), kPrefResID, "mcpl", &CEqPref::sMathClipWinLocation, 16},
    {FourCC("clwl"), kPrefResID, "clwl", &CEqPref::sColorWindowLocation, 16},
    {FourCC("nudg"), kPrefResID, "Nudge window", &CEqPref::sNudgeWindowLocation, 16},
    {FourCC("szlc"), kPrefResID, "Size Info window", &CEqPref::sSizeWindowLocation, 16},
};

// A resource of the given size into value, else the fallback bytes.
void ReadBlock(Handle h, void* value, size_t size, const void* fallback) {
  // The fallback must supply at least size bytes. It overwrites the whole value, so nothing from
  // before the call outlives a failed read.
  if (!ReadSettingBytes(h, value, size)) std::memcpy(value, fallback, size);
}

UInt8 ReadByte(Handle h, UInt8 fallback) {
  // The result of the read is not tested. The fallback is put in first and stands as long as
  // ReadSettingBytes leaves the byte alone when it fails.
  UInt8 b = fallback;
  ReadSettingBytes(h, &b, 1);
  return b;
}

// The torn-off list of the application, or nothing when it is empty.
bool FillTornOff(std::vector<TornOffPalette> (*source)(), TornOffRecord* list) {
  // A hook that is not set counts as an empty list.
  const std::vector<TornOffPalette> open = source != nullptr ? source() : std::vector<TornOffPalette>();
  // Leaves before touching list, so the caller's earlier records stay in memory when no palette is
  // open.
  if (open.empty()) return false;
  // Clears all 18 records first; otherwise a shorter list would keep old entries behind the new
  // ones. A cleared record has rowPlusOne 0, the mark for unused.
  std::fill(list, list + kTornOffCount, TornOffRecord{});
  // Palettes beyond the eighteenth are not stored.
  const size_t n = std::min<size_t>(open.size(), kTornOffCount);
  for (size_t i = 0; i < n; ++i) {
    list[i].frame = open[i].frame;
    SwapByte::Swap_NtoB(list[i].frame);
    // Stored one higher so that row 0 becomes 1 and cannot be mistaken for an unused record.
    list[i].rowPlusOne = SInt16(open[i].row + 1);
    list[i].popupType = open[i].popupType;
  }
  return true;
}

constexpr SInt16 kPaletteTopButtons = 18;

}  // namespace

std::vector<SavedTornOff> UsableTornOffs(const TornOffRecord (&records)[kTornOffCount]) {
  std::vector<SavedTornOff> usable;
  bool taken[kPaletteTopButtons] = {};
  for (int i = 0; i < kTornOffCount; ++i) {
    const TornOffRecord& record = records[i];
    // Has to come before taken is indexed. With 18 buttons the stored values 1 to 18 give indexes
    // 0 to 17; a stored 19 would reach past the end of the array.
    if (record.rowPlusOne <= 0 || record.rowPlusOne > kPaletteTopButtons) continue;
    const SInt16 top = SInt16(record.rowPlusOne - 1);
    // The swap is done on a copy, so the saved records keep their stored byte order.
    Rect frame = record.frame;
    SwapByte::Swap_BtoN(frame);
    // Computed as int because the difference of two 16-bit coordinates may not fit in 16 bits: a
    // right of 30000 and a left of -30000 give 60000, which the size limit then rejects.
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (taken[top] || width <= 0 || height <= 0 || width > kLargestTornOffWidth || height > kLargestTornOffHeight)
      continue;
    // Marked only once the frame has passed, so a bad record does not use up its button and a
    // later good record for it still counts.
    taken[top] = true;
    // Keeps i, the place in the saved list, which differs from the place in the result as soon as
    // a record has been skipped.
    usable.push_back({i, frame, top});
  }
  return usable;
}

bool UsableWindowFrame(const Rect& frame) {
  // An all-zero frame has no size either, so it needs its own test to pass. A frame with left 10,
  // right 200 and both top and bottom 40 is refused: it is 190 wide but 0 high.
  const bool none = frame.top == 0 && frame.left == 0 && frame.bottom == 0 && frame.right == 0;
  return none || (frame.right > frame.left && frame.bottom > frame.top);
}

CEqPref::CEqPref(const unsigned char* name, OSType creator, PaletteArt art)
    : CPreference(name, creator), m_PaletteArt(art) {
  // The base has opened (or made) the file.
  SetRect(&sPrefWinLocation, 0, 0, 0, 0);
  SetRect(&sNewWinLocation, 0, 0, 0, 0);
  // During construction this call reaches CEqPref's own version, so an override in a derived class
  // would not run here. It depends on m_PaletteArt, which the initializer list has already set.
  Read_Preference();
  // This and the two flags after it are not read from the file, so they are set here once per run;
  // a later Read_Preference leaves them as they are.
  sPrefWinTab = 1;
  sShowOlderFormatAlert = 1;
  sShowNewerFormatAlert = 1;
}

CEqPref::~CEqPref() {
  // Settings that do not reach the file are lost with the program: say so,
  // unless the file was opened for reading only and the user was told then.
  if (!Write_Preference() && m_RefNum != -1 && !m_ReadOnly) NoteAlertToUser(kMessageStrings, kPrefMsgCannotSave);
  // Closed last, since Write_Preference needs the file open and the test for the alert still looks
  // at m_RefNum.
  ClosePreferenceFile();
}

Handle CEqPref::PrefResource(ResType type, ResID id) const {
  // Get1Resource searches only the current resource file. The caller must have selected the
  // preference file with UseResFile, or a resource of the same type and id could come from
  // elsewhere.
  return m_RefNum == -1 ? nullptr : Get1Resource(type, id);
}

void CEqPref::ReadPaletteArt() {
  PalettePictures::m_TemplatePicts.Read_n(FourCC("cicn"), 1000, 18);
  PalettePictures::m_SymbolPicts.Read_n(FourCC("cicn"), 1100, 18);
  MakePopSubPictToAppearanceThemeBackground();
}

Boolean CEqPref::Read_Preference() {
  // Done before the preference file is selected, so the search for the art starts from the file
  // that was current when the call came in.
  if (m_PaletteArt == PaletteArt::kLoad) ReadPaletteArt();
  const ResFileRefNum saved = CurResFile();
  if (m_RefNum != -1) {
    UseResFile(m_RefNum);
    if (preference_services().readShortcuts != nullptr) {
      preference_services().readShortcuts();
      // Selected again in case the hook left another file current; the lookups below depend on it.
      UseResFile(m_RefNum);
    }
  }
  // Without a file every lookup finds nothing, so the settings and the
  // document defaults take their factory values.
  ReadSettings();
  ReadAdditionalSettings();
  ReadPrefsItems();
  UseResFile(saved);
  // False means that no file is open, not that the settings are unset: they hold their fallbacks
  // by then.
  return m_RefNum != -1;
}

Boolean CEqPref::Write_Preference() {
  // Only the instance holding the file's lock writes: another one reads the
  // settings and leaves every file of them (the colours too) as it found them.
  if (m_RefNum == -1 || m_ReadOnly) return false;
  const ResFileRefNum saved = CurResFile();
  UseResFile(m_RefNum);
  WriteSettings();
  WriteAdditionalSettings();
  // The shortcut lists have files of their own, whose failures they tell.
  if (preference_services().writeShortcuts != nullptr) {
    preference_services().writeShortcuts();
    // As in reading, the writes that follow go to the current file, so it is selected again after
    // the hook.
    UseResFile(m_RefNum);
  }
  WritePrefsItems();
  // Changes to resources stay in memory until this call writes them to the file, so it comes after
  // the last of them.
  UpdateResFile(m_RefNum);
  const OSErr err = ResError();  // UseResFile below resets it
  UseResFile(saved);
  return err == noErr;
}

Boolean CEqPref::ReadPrefsItems() {
  for (const Item& item : kItems) {
    Handle h = PrefResource(item.type, kPrefResID);
    // For the two presence rules the resource's existence is the whole setting and its contents
    // are ignored. Their continue goes on with the next item, past the range check below.
    switch (item.rule) {
      case Rule::kOnWhenPresent:
        *static_cast<UInt8*>(item.value) = h != nullptr;
        continue;
      case Rule::kOffWhenPresent:
        *static_cast<UInt8*>(item.value) = h == nullptr;
        continue;
      default:
        break;
    }
    const bool read = ReadSettingBytes(h, item.value, item.size);
    // The bytes were read straight into the static, so a bad value is already there and has to be
    // overwritten. A view rate of 12, for example, lies outside 1 to 10 and becomes 4.
    if (!read || ValueOf(item) < item.range.least || ValueOf(item) > item.range.most) SetValue(item, item.fallback);
  }
  // Not taken from the file: each read sets it to this fixed value.
  sNumberOfUndoRedo = 999;
  return true;
}

Boolean CEqPref::WritePrefsItems() {
  for (const Item& item : kItems) {
    if (item.rule == Rule::kOnWhenPresent || item.rule == Rule::kOffWhenPresent) {
      // Removed in either case, because a resource left over from an earlier write would still
      // count as present at the next read.
      RemoveSettingResource(item.type, kPrefResID);
      const UInt8 b = *static_cast<UInt8*>(item.value);
      // Writes the resource only for the state that its presence stands for. An
      // sAutoSaveWhenSuspended of 1 gives true == true and is written; an sCheckUpdate of 0 gives
      // false == false and is written too, while a 1 leaves no resource and reads back as 1.
      if ((item.rule == Rule::kOnWhenPresent) == (b != 0))
        WriteSettingResource(item.type, kPrefResID, item.name, &b, 1, ReplaceRule::kInPlace);
      continue;
    }
    WriteSettingResource(item.type, kPrefResID, item.name, item.value, item.size, ReplaceRule::kInPlace);
  }
  return true;
}

Boolean CEqPref::ReadAdditionalSettings() {
  // As long as the largest block read here, 18 torn-off records of 12 bytes, so it can serve as
  // the fallback for the smaller ones as well.
  static const UInt8 kZero[216] = {};
  ReadBlock(PrefResource(FourCC("tspl"), kPrefResID), sTemTOWinList, sizeof sTemTOWinList, kZero);
  ReadBlock(PrefResource(FourCC("tspl"), kPrefResID2), sSymTOWinList, sizeof sSymTOWinList, kZero);
  for (const Block& b : kPlaces) {
    ReadBlock(PrefResource(b.type, b.id), b.value, b.size, kZero);
    // A frame no window has (a size of 0 or less) is no saved frame.
    WindowPlace& place = *static_cast<WindowPlace*>(b.value);
    // Only the frame is cleared; bounds stays as read.
    if (!UsableWindowFrame(place.frame)) place.frame = Rect{};
  }
  sMathClipWinShowMoreInfo = ReadByte(PrefResource(FourCC("mcdc"), kPrefResID), 1);

  // Entry 5 is turned on whatever the file says, so its stored value has no effect. If the list
  // cannot be read, every window but entry 3 starts as on.
  if (ReadSettingBytes(PrefResource(FourCC("flst"), kPrefResID), sFloatWinState, sizeof sFloatWinState))
    sFloatWinState[5] = 1;
  else {
    std::fill(std::begin(sFloatWinState), std::end(sFloatWinState), UInt8(1));
    // The colour window opens only by its command: a first start leaves it hidden.
    sFloatWinState[3] = 0;
  }

  ReadBlock(PrefResource(FourCC("prLC"), kPrefResID), &sPrefWinLocation, sizeof(Rect), kZero);
  sRootAlignDefault = ReadByte(PrefResource(FourCC("sqrt"), kPrefResID), 0);
  sLargeOpAlignDefault = ReadByte(PrefResource(FourCC("lgOP"), kPrefResID), 0);
  sFenceAlignDefault = ReadByte(PrefResource(FourCC("fnce"), kPrefResID), 3);
  // Values 0 to 5 are accepted. Others return to the same value that a missing resource gives, 3
  // here and 0 for the next setting.
  if (sFenceAlignDefault >= 6) sFenceAlignDefault = 3;
  sFenceAlignDefaultVLine = ReadByte(PrefResource(FourCC("fncV"), kPrefResID), 0);
  if (sFenceAlignDefaultVLine >= 6) sFenceAlignDefaultVLine = 0;

  ReadBlock(PrefResource(FourCC("sbal"), kPrefResID), sScriptBoxAlignDefault, 3, kZero);
  // Compared as signed: 6 to 127 become 0, while 255 reads as -1 and is kept.
  for (UInt8& b : sScriptBoxAlignDefault)
    if (SInt8(b) >= 6) b = 0;

  static const SInt16 kSuper[3] = {0, 0, 0}, kSub[3] = {20, 20, 20};
  ReadBlock(PrefResource(FourCC("Sbsv"), kPrefResID), sScriptBoxBaseShiftDefaultValueSuper, 6, kSuper);
  ReadBlock(PrefResource(FourCC("Sbsv"), kPrefResID2), sScriptBoxBaseShiftDefaultValueSub, 6, kSub);
  // Unlike the items of kItems, a shift out of range moves to the nearer limit instead of its
  // fallback: 250 becomes 100, and -300 becomes -100.
  for (SInt16* values : {sScriptBoxBaseShiftDefaultValueSuper, sScriptBoxBaseShiftDefaultValueSub})
    for (int i = 0; i < 3; ++i) values[i] = std::clamp<SInt16>(values[i], -100, 100);

  ReadBlock(PrefResource(FourCC("ewLC"), kPrefResID), &sNewWinLocation, sizeof(Rect), kZero);
  MoveRectInsideScreenBound(sNewWinLocation, 0, 0);
  sRemberWinLoc = ReadByte(PrefResource(FourCC("rmWN"), kPrefResID), 0);
  sRemberWinSize = ReadByte(PrefResource(FourCC("rmWN"), kPrefResID2), 0);
  return true;
}

Boolean CEqPref::WriteAdditionalSettings() {
  const PreferenceServices& services = preference_services();
  // Removed first and written again only if a palette is open, so a run that ends with none leaves
  // no list for the next start to reopen.
  RemoveSettingResource(FourCC("tspl"), kPrefResID);
  if (FillTornOff(services.tornOffTemplatePalettes, sTemTOWinList))
    ReplaceSettingResource(FourCC("tspl"), kPrefResID, "ttol", sTemTOWinList, sizeof sTemTOWinList);
  RemoveSettingResource(FourCC("tspl"), kPrefResID2);
  if (FillTornOff(services.tornOffSymbolPalettes, sSymTOWinList))
    ReplaceSettingResource(FourCC("tspl"), kPrefResID2, "stol", sSymTOWinList, sizeof sSymTOWinList);

  for (const Block& b : kPlaces) {
    // The change below is made on a copy. Added to the static itself, the 54 would pile up with
    // each write: a bottom of 200 would become 254, then 308.
    WindowPlace place;
    std::memcpy(&place, b.value, sizeof place);
    // The clipboard window is stored at its full height.
    if (b.type == FourCC("mcpl") && !sMathClipWinShowMoreInfo) place.frame.bottom = SInt16(place.frame.bottom + 54);
    WriteSettingResource(b.type, b.id, b.name, &place, sizeof place, ReplaceRule::kRemoveAndAdd);
  }
  // Taking the type as a reference to five characters makes the compiler refuse any literal that
  // is not four characters plus the terminator.
  auto put = [](const char (&type)[5], ResID id, const char* name, const void* value, size_t size) {
    WriteSettingResource(FourCC(type), id, name, value, size, ReplaceRule::kRemoveAndAdd);
  };
  put("mcdc", kPrefResID, "mcdc", &sMathClipWinShowMoreInfo, 1);
  put("flst", kPrefResID, "flst", sFloatWinState, sizeof sFloatWinState);
  put("prLC", kPrefResID, "Pref Location", &sPrefWinLocation, sizeof(Rect));
  WriteScriptBoxDefaults();
  put("ewLC", kPrefResID, "New Win Location", &sNewWinLocation, sizeof(Rect));
  WriteSettingResource(FourCC("rmWN"), kPrefResID, "Remember editor window loc", &sRemberWinLoc, 1,
                       ReplaceRule::kInPlace);
  WriteSettingResource(FourCC("rmWN"), kPrefResID2, "Remember editor window size", &sRemberWinSize, 1,
                       ReplaceRule::kInPlace);
  return true;
}

// Writes the file only; the matching static is the caller's to set. WriteAdditionalSettings has no
// put for these alignment defaults, so a change that should last has to come through here.
void CEqPref::StoreAlignDefault(SInt16 prefRefNum, ResType type, UInt8 value) {
  if (prefRefNum == -1) return;
  const ResFileRefNum saved = CurResFile();
  UseResFile(prefRefNum);
  // If the file could not be selected, another one is still current, and writing now would put the
  // value there.
  if (ResError() == noErr) {
    WriteSettingResource(type, kPrefResID, nullptr, &value, 1, ReplaceRule::kInPlace);
    UpdateResFile(prefRefNum);
  }
  UseResFile(saved);
}

void CEqPref::MakePopSubPictToAppearanceThemeBackground() {
  templateSubPicts.Read3(FourCC("PICT"), 2050, 18);
  symbolSubPicts.Read3(FourCC("PICT"), 2080, 18);
  Handle strip = GetResource(FourCC("PICT"), 130);
  // The loops below append, so without emptying both lists a second call would add its pictures
  // behind the old ones and the new rows would never be at their own index.
  PalettePictures::m_TemplateSubPicts.Destroy();
  PalettePictures::m_SymbolSubPicts.Destroy();
  // Row r stays entry r: a missing grid is a null entry.
  auto compose = [&](HHandleMgr& from, HHandleMgr& to, bool templates) {
    for (UInt32 i = 0; i < from.GetCount(); ++i) {
      Handle grid = *from.Element(i);
      Handle made = nullptr;
      if (grid != nullptr && preference_services().composeGridPicture != nullptr && strip != nullptr)
        made = preference_services().composeGridPicture(grid, strip, templates);
      // Reached when there is no composer, no strip, or the composer returned nothing: the row
      // then shows its plain grid.
      if (grid != nullptr && made == nullptr) {
        made = grid;
        // HandToHand replaces the handle in made with a duplicate, so the original stays with the
        // source list. If it fails, the row gets a null entry.
        if (HandToHand(&made) != noErr) made = nullptr;
      }
      to.Append(&made, 1);
    }
  };
  compose(templateSubPicts, PalettePictures::m_TemplateSubPicts, true);
  compose(symbolSubPicts, PalettePictures::m_SymbolSubPicts, false);
}

void CEqPref::ResetStatics() {
  // Clears the presence items as well, so sCheckUpdate becomes 0 here although a file without its
  // resource reads as 1. The fallbacks return with the next ReadPrefsItems.
  for (const Item& item : kItems) std::memset(item.value, 0, item.size);
  static const UInt8 kZero[216] = {};
  for (const Block& b : kPlaces) std::memcpy(b.value, kZero, b.size);
  sNumberOfUndoRedo = 0;
  std::fill(std::begin(sTemTOWinList), std::end(sTemTOWinList), TornOffRecord{});
  std::fill(std::begin(sSymTOWinList), std::end(sSymTOWinList), TornOffRecord{});
  sMathClipWinShowMoreInfo = 0;
  std::memset(sFloatWinState, 0, sizeof sFloatWinState);
  sPrefWinLocation = sNewWinLocation = Rect{};
  sRootAlignDefault = sLargeOpAlignDefault = sFenceAlignDefault = sFenceAlignDefaultVLine = 0;
  std::memset(sScriptBoxAlignDefault, 0, 3);
  std::memset(sScriptBoxBaseShiftDefaultValueSuper, 0, 6);
  std::memset(sScriptBoxBaseShiftDefaultValueSub, 0, 6);
  sRemberWinLoc = sRemberWinSize = 0;
  sPrefWinTab = sShowOlderFormatAlert = sShowNewerFormatAlert = 0;
}
