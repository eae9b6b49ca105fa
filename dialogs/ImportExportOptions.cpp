#include "dialogs/ImportExportOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <numeric>
#include <string>

#include "dialogs/QuietControls.h"
#include "toolwindows/HUnitEditText.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/framework/dialogs/StModalDrawingState.h"
#include "platform/nav/FileChooser.h"
#include "platform/text/TextEncoding.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"

namespace {

constexpr ResIDT kOptionsLayout = 1110;
constexpr ResIDT kOptionsHelpLayout = 1131;
constexpr ResIDT kNameHelpLayout = 1130;

// A check box and the record field it shows (the speech options are
// 16-bit), with its factory state.
struct CheckRow {
  PaneIDT pane;
  UInt8 ImportExportOption::*flag;
  SInt16 ImportExportOption::*flag16;
  bool factoryOn;
};
constexpr CheckRow Check(PaneIDT pane, UInt8 ImportExportOption::*flag, bool on) {
  return {pane, flag, nullptr, on};
}
constexpr CheckRow Check16(PaneIDT pane, SInt16 ImportExportOption::*flag, bool on) {
  return {pane, nullptr, flag, on};
}

bool IsOn(const ImportExportOption& record, const CheckRow& row) {
  return row.flag ? record.*row.flag != 0 : record.*row.flag16 != 0;
}
void Put(ImportExportOption& record, const CheckRow& row, bool on) {
  if (row.flag) record.*row.flag = on; else record.*row.flag16 = on;
}

constexpr CheckRow kChecks[] = {
    Check(1005, &ImportExportOption::clipPutPICT, false),
    Check(1015, &ImportExportOption::clipPutJPEG, true),
    Check(1028, &ImportExportOption::clipPutURLName, false),
    Check(1007, &ImportExportOption::clipPutText, false),
    Check(1002, &ImportExportOption::useBitmapPICT, true),
    Check(1017, &ImportExportOption::whiteBackground, false),
    Check(1011, &ImportExportOption::epsUseRGB, false),
    Check(1012, &ImportExportOption::epsSaveStringByChar, true),
    Check(1013, &ImportExportOption::epsEmbedTwoByteFonts, false),
    Check(1014, &ImportExportOption::epsIncludePICTPreview, true),
    Check(1019, &ImportExportOption::epsIncludeMathML, false),
    Check(1009, &ImportExportOption::useMinimumBoundingBox, true),
    Check(1021, &ImportExportOption::mathMLIncludeKVF, true),
    Check(1027, &ImportExportOption::mathMLIncludeCompactKVF, false),
    Check(1022, &ImportExportOption::mathMLIncludeTeX, false),
    Check(1023, &ImportExportOption::mathMLContentMarkup, false),
    Check(1024, &ImportExportOption::mathMLIncludeHTMLHeader, true),
    Check(1025, &ImportExportOption::mathMLInsertWarnings, true),
    Check(1030, &ImportExportOption::mathMLFormatAndIndent, true),
    Check(1029, &ImportExportOption::mathMLOptimizeForWord, false),
    Check(1038, &ImportExportOption::mathMLMinimizeAttributes, true),
    Check(1031, &ImportExportOption::mathMLUseKVFIfFound, true),
    Check(1032, &ImportExportOption::mathMLUseTeXIfFound, false),
    Check(1033, &ImportExportOption::useMTEFIfFound, true),
    Check(1035, &ImportExportOption::mathMLIgnoreDTDOverInternet, true),
    Check(1036, &ImportExportOption::svgEmbedUsedFonts, false),
    Check(1037, &ImportExportOption::svgAddXMLHeader, true),
    Check(1101, &ImportExportOption::texIncludeKVF, true),
    Check(1107, &ImportExportOption::texIncludeCompactKVF, false),
    Check(1102, &ImportExportOption::texInsertWarnings, true),
    Check(1103, &ImportExportOption::texIncludeDocumentClass, true),
    Check(1111, &ImportExportOption::texUseKVFIfFound, true),
    Check(1112, &ImportExportOption::useMTEFIfFound, true),
    Check(1201, &ImportExportOption::mathTypeUseMathMLOverMTEF, false),
    Check(1202, &ImportExportOption::useMTEFIfFound, true),
    Check(1602, &ImportExportOption::asciiMathOmitAsterisk, true),
    Check16(1711, &ImportExportOption::speechReadByWord, true),
    Check16(1712, &ImportExportOption::speechReadByWholeNumber, true),
    Check16(1713, &ImportExportOption::speechDashBetweenWords, true),
    Check16(1714, &ImportExportOption::speechAllEndClause, false),
    Check16(1715, &ImportExportOption::speechLastEndClause, false),
};

// The three boxes of the one MTEF option, on three panels: a change to one
// is a change to all.
constexpr PaneIDT kMTEFBoxes[] = {1033, 1112, 1202};

// Pop-ups whose item is the field's value + 1. Factory item 0: Defaults
// leaves the pop-up as it is.
struct ChoiceRow {
  PaneIDT pane;
  SInt16 ImportExportOption::*value;
  SInt16 factoryItem;
};
constexpr ChoiceRow kChoices[] = {
    {1020, &ImportExportOption::mathMLExportFormat, 3}, {1026, &ImportExportOption::mathMLOutputEntity, 1},
    {1104, &ImportExportOption::texNewLineMark, 1},     {1105, &ImportExportOption::texMathMode, 0},
    {1601, &ImportExportOption::asciiMathDelimiter, 1},
};

// Boxes that are always off, and the fields OK sets to 0 with them.
struct OffRow {
  PaneIDT pane;
  UInt8 ImportExportOption::*flag;
};
constexpr OffRow kAlwaysOff[] = {
    {1006, &ImportExportOption::clipPutPDF},
    {1034, &ImportExportOption::mathMLOpenAllInWindows},
    {1113, &ImportExportOption::texOpenAllInWindows},
};
// Panes the user cannot change: OK leaves their fields as they are.
constexpr PaneIDT kDisabled[] = {1006, 1013, 1019, 1029, 1507, 1508, 1509};
constexpr PaneIDT kOptionalDisabled[] = {1510, 1511, 1512};
// Panes the code below reaches besides the tables'.
constexpr PaneIDT kOtherPanes[] = {1008, 1016, 1018, 1056, 1058, 1003, 1004, 1106, 1504, 1505, 1506,
                                   1703, 1704, 1705, 1706, 1999, 2000, 10001, 900, 901};

bool IsDisabled(PaneIDT pane) { return std::ranges::find(kDisabled, pane) != std::end(kDisabled); }

// The rate pop-ups: items 1-6 are presets, item 8 the rate stored.
constexpr SInt16 kRatePresets[] = {50, 100, 125, 150, 200, 300};
constexpr SInt16 kOtherRateItem = 8;
constexpr SInt16 kMinRate = 50, kMaxRate = 300;
constexpr SInt16 kFactoryCopyRate = 300, kFactoryExportRate = 200;

// Pop-up 1003: the item that shows each resolution (dots per inch); a
// resolution it does not list shows the item of 144.
struct ResolutionRow {
  SInt16 dpi;
  SInt16 item;
};
constexpr ResolutionRow kResolutions[] = {
    {0, 15},   {72, 1},   {144, 2},  {216, 3},  {288, 4},   {300, 12}, {360, 5},
    {576, 6},  {96, 8},   {100, 9},  {150, 10}, {200, 11},  {600, 13},
};
constexpr SInt16 kFactoryResolution = 144;

// The item of a listed resolution, else 0.
constexpr SInt16 ResolutionItem(SInt16 dpi) {
  for (const ResolutionRow& row : kResolutions)
    if (row.dpi == dpi) return row.item;
  return 0;
}

// The baseline shift field takes -20..20 points; the record keeps tenths.
constexpr double kShiftLimitPoints = 20;

constexpr PaneIDT kClipboardFormats[] = {1005, 1015, 1006, 1028, 1007};

// Pop-up 1106: item 1 "None", item 2 "Marked packages", then one item per
// package flag of the LaTeX writer, from item 3 in this order. The AMS flag
// is the LaTeX mode's; textcomp and fontenc have no item.
constexpr UInt32 kPackageItemFlags[] = {
    0x0002,  // color
    0x0004,  // latexsym
    0x0008,  // mathabx
    0x0010,  // txfonts
    0x0020,  // pxfonts
    0x0040,  // wasysym
    0x0080,  // MnSymbol
    0x0100,  // mathdesign
    0x0200,  // eurosym
    0x1000,  // mathtools
    0x2000,  // cancel
};
constexpr UInt32 kPackageItemBits = std::accumulate(std::begin(kPackageItemFlags), std::end(kPackageItemFlags), 0u,
                                                    std::bit_or<>());
constexpr SInt16 kNoPackageItem = 1, kMarkedPackagesItem = 2, kFirstPackageItem = 3;

// The flag of a package item; 0 for the other items.
constexpr UInt32 PackageItemFlag(SInt32 item) {
  const SInt32 index = item - kFirstPackageItem;
  return index >= 0 && index < SInt32(std::size(kPackageItemFlags)) ? kPackageItemFlags[index] : 0;
}

// A stored UTF-8 text as a field shows it: empty when it is over 255 bytes
// or has characters the field cannot show.
std::string FieldText(const std::string& utf8) {
  std::string roman;
  if (utf8.size() > 255 || !Utf8ToMacRoman(utf8, &roman)) return {};
  return roman;
}

// Shows the handler's dialog and runs it until one of two messages; that
// message.
MessageT RunUntil(StDialogHandler& handler, MessageT first, MessageT second) {
  handler.GetDialog()->Show();
  for (;;) {
    const MessageT message = handler.DoDialog();
    if (message == first || message == second) return message;
  }
}

void RunHelp(ResIDT layout) {
  StModalDrawingState drawing;
  StDialogHandler handler(layout, nullptr);
  RunUntil(handler, msg_OK, msg_OK);
}

}  // namespace

// ---- Set-up ----

LControl* CImportExportOptions::Control(PaneIDT id) { return RequirePane<LControl>(*this, id); }

void CImportExportOptions::FinishCreateSelf() {
  // Every pane the dialog uses must be there: a layout that lacks one fails
  // here rather than at the first use.
  for (const CheckRow& row : kChecks) Control(row.pane);
  for (const ChoiceRow& row : kChoices) Control(row.pane);
  for (const OffRow& row : kAlwaysOff) Control(row.pane)->SetValue(0);
  for (PaneIDT id : kDisabled) Control(id)->Disable();
  for (PaneIDT id : kOtherPanes) RequirePane<LPane>(*this, id);
  for (PaneIDT id : kOptionalDisabled)
    if (LPane* pane = FindPaneByID(id)) pane->Disable();
  // Typed rates stay within 0..800 (OK then keeps 50..300); the baseline
  // shift within -20..20 points.
  for (PaneIDT id : {1018, 1058}) {
    auto* rate = RequirePane<HUnitEditText>(*this, id);
    rate->SetAllowNegative(false);
    rate->SetUnitMinValue(0);
    rate->SetUnitMaxValue(800);
  }
  auto* shift = RequirePane<HUnitEditText>(*this, 1004);
  shift->SetAllowNegative(true);
  shift->SetUnitMinValue(-kShiftLimitPoints);
  shift->SetUnitMaxValue(kShiftLimitPoints);
  LDialogBox::FinishCreateSelf();
}

// ---- Filling ----

void CImportExportOptions::Set_Value(ImportExportOption* record) {
  if (record == nullptr) return;
  record->clipPutPDF = 0;
  for (const CheckRow& row : kChecks) Control(row.pane)->SetValue(IsOn(*record, row));
  for (const OffRow& row : kAlwaysOff) Control(row.pane)->SetValue(0);
  Control(1008)->SetValue(record->clipTextKind);
  record->clipPutText ? Control(1008)->Enable() : Control(1008)->Disable();
  SetRate(1016, 1018, CEqPref::sCopyRateStatus);
  SetRate(1056, 1058, CEqPref::sExportRateStatus);

  ShowResolution(record->imageResolution);
  RequirePane<HUnitEditText>(*this, 1004)->SetTextFromValue(float(record->pictBaselineShift) / 10.0f, 1, 0);

  for (const ChoiceRow& row : kChoices) Control(row.pane)->SetValue(record->*row.value + 1);
  Set_PackageOptions(UInt32(record->texAMSPackages));
  record->mathMLIncludeKVF ? Control(1027)->Enable() : Control(1027)->Disable();
  record->texIncludeKVF ? Control(1107)->Enable() : Control(1107)->Disable();

  const CPref& pref = CPref::GetDefault();
  Control(1507)->SetValue(pref.batchLocationUseDefault != 0);
  RequirePane<LEditText>(*this, 1508)->SetText(FieldText(pref.batchLocationPath));
  Control(1504)->SetValue(pref.saveAsLocationUseDefault != 0);
  ShowSaveAsFolder(pref.saveAsLocationPath);

  RequirePane<LEditText>(*this, 1706)->SetText(FieldText(record->speechTTSCustomLink));
  ShowTTSService(record->speechTTSService);
}

void CImportExportOptions::ShowTTSService(SInt16 service) {
  const PaneIDT on = service == 2 ? 1705 : service == 1 ? 1704 : 1703;
  Control(on)->SetValue(1);
  for (PaneIDT id : {1703, 1704, 1705})
    if (id != on) Control(id)->SetValue(0);
  on == 1705 ? Control(1706)->Enable() : Control(1706)->Disable();
}

// The rate in its field, and its preset in the pop-up, else item 8.
void CImportExportOptions::ShowRate(PaneIDT popup, PaneIDT field, SInt16 rate) {
  RequirePane<LEditText>(*this, field)->SetText(std::to_string(rate));
  const auto preset = std::ranges::find(kRatePresets, rate);
  Control(popup)->SetValue(preset != std::end(kRatePresets) ? SInt16(preset - std::begin(kRatePresets) + 1)
                                                             : kOtherRateItem);
}

// The stored rate: item 8 names it.
void CImportExportOptions::SetRate(PaneIDT popup, PaneIDT field, SInt16 rate) {
  Str255 text;
  ToPString(std::to_string(rate) + "%", text);
  RequirePane<LStdPopupMenu>(*this, popup)->SetMenuItemText(kOtherRateItem, text);
  ShowRate(popup, field, rate);
}

void CImportExportOptions::ChooseRate(PaneIDT popup, PaneIDT field, SInt16 stored) {
  const SInt32 item = Control(popup)->GetValue();
  SInt16 rate = 0;
  if (item >= 1 && item <= SInt32(std::size(kRatePresets)))
    rate = kRatePresets[item - 1];
  else if (item == kOtherRateItem)
    rate = stored;
  else
    return;
  RequirePane<LEditText>(*this, field)->SetText(std::to_string(rate));
}

void CImportExportOptions::ShowResolution(SInt16 dpi) {
  const SInt16 item = ResolutionItem(dpi);
  Control(kResolutionPopup)->SetValue(item != 0 ? item : ResolutionItem(kFactoryResolution));
  // After the pop-up's own message, which forgets an unlisted value.
  m_UnlistedResolution = item != 0 ? std::nullopt : std::optional<SInt16>(dpi);
}

SInt16 CImportExportOptions::ChosenResolution() {
  if (m_UnlistedResolution) return *m_UnlistedResolution;
  const SInt32 item = Control(kResolutionPopup)->GetValue();
  const auto row = std::ranges::find(kResolutions, item, &ResolutionRow::item);
  return row != std::end(kResolutions) ? row->dpi : kFactoryResolution;
}

// The LaTeX packages: each package item is marked when its flag is set;
// flags without any of them mark and show item 1 ("None"). Otherwise the
// item shown stays when its flag is set, else item 2 is shown.
void CImportExportOptions::Set_PackageOptions(UInt32 flags) {
  m_PackageFlags = flags;
  LControl* menu = Control(kPackagePopup);
  if ((flags & kPackageItemBits) == 0) {
    ShowQuietly(menu, kNoPackageItem);
  } else if ((flags & PackageItemFlag(menu->GetValue())) == 0) {
    ShowQuietly(menu, kMarkedPackagesItem);
  }
  MarkPackages();
}

// A package chosen turns its flag over; "None" turns them all off. The
// pop-up then shows "None" or "Marked packages", so that any package chosen
// next is a change of item, and heard.
void CImportExportOptions::ChoosePackage() {
  LControl* menu = Control(kPackagePopup);
  const SInt32 item = menu->GetValue();
  if (item == kNoPackageItem) m_PackageFlags &= ~kPackageItemBits;
  m_PackageFlags ^= PackageItemFlag(item);
  ShowQuietly(menu, (m_PackageFlags & kPackageItemBits) != 0 ? kMarkedPackagesItem : kNoPackageItem);
  MarkPackages();
}

// The pop-up's own check mark follows the item shown: the flags put the
// marks back.
void CImportExportOptions::MarkPackages() {
  auto* menu = RequirePane<LStdPopupMenu>(*this, kPackagePopup);
  for (SInt16 item = 1; item <= menu->CountItems(); ++item) menu->SetItemMark(item, kNoMark);
  if ((m_PackageFlags & kPackageItemBits) == 0) menu->SetItemMark(kNoPackageItem, kCheckMark);
  for (SInt16 item = kFirstPackageItem; PackageItemFlag(item) != 0; ++item)
    if (m_PackageFlags & PackageItemFlag(item)) menu->SetItemMark(item, kCheckMark);
}

// ---- Storing ----

void CImportExportOptions::Get_Value(ImportExportOption* record) {
  if (record == nullptr) return;
  for (const CheckRow& row : kChecks)
    if (!IsDisabled(row.pane)) Put(*record, row, Control(row.pane)->GetValue() != 0);
  for (const OffRow& row : kAlwaysOff) record->*row.flag = 0;
  record->clipTextKind = SInt16(Control(1008)->GetValue());
  for (const ChoiceRow& row : kChoices) record->*row.value = SInt16(Control(row.pane)->GetValue() - 1);
  record->texAMSPackages = SInt32(m_PackageFlags);

  // The fields are judged per key, but a paste is not: what they hold is
  // brought within the limits here.
  const auto rate = [&](PaneIDT field) {
    const long typed = std::strtol(RequirePane<LEditText>(*this, field)->GetText().c_str(), nullptr, 10);
    return SInt16(std::clamp<long>(typed, kMinRate, kMaxRate));
  };
  CEqPref::sCopyRateStatus = rate(1018);
  CEqPref::sExportRateStatus = rate(1058);

  record->imageResolution = ChosenResolution();
  // The shift in points, kept in tenths. Read as a double: as a float, 2.35
  // would be 23.4999... tenths and lose the half that rounds it up.
  const std::string shift = RequirePane<LEditText>(*this, 1004)->GetText().substr(0, 127);
  double points = 0;
  if (std::sscanf(shift.c_str(), "%lf", &points) != 1 || !std::isfinite(points)) points = 0;
  record->pictBaselineShift = SInt16(std::lround(std::clamp(points, -kShiftLimitPoints, kShiftLimitPoints) * 10.0));

  record->speechTTSService = Control(1704)->GetValue() ? 1 : Control(1705)->GetValue() ? 2 : 0;
  const std::string link = RequirePane<LEditText>(*this, 1706)->GetText();
  if (!link.empty()) record->speechTTSCustomLink = MacRomanToUtf8(link);

  CPref& pref = CPref::GetDefault();
  pref.saveAsLocationUseDefault = UInt8(Control(1504)->GetValue() != 0);
  const std::string path = RequirePane<LEditText>(*this, kSaveAsFolderField)->GetText();
  pref.saveAsLocationPath = path.empty() && m_HiddenFolder ? *m_HiddenFolder : MacRomanToUtf8(path);
}

// ---- The Save As folder ----

void CImportExportOptions::ShowSaveAsFolder(const std::string& utf8) {
  const std::string shown = FieldText(utf8);
  m_HiddenFolder.reset();
  if (shown.empty() && !utf8.empty()) m_HiddenFolder = utf8;
  RequirePane<LEditText>(*this, kSaveAsFolderField)->SetText(shown);
}

// The chooser starts in the folder the field names, when there is one. The
// whole path is kept: a path cut short would name another folder.
void CImportExportOptions::ChooseSaveAsFolder() {
  const std::string typed = MacRomanToUtf8(RequirePane<LEditText>(*this, kSaveAsFolderField)->GetText());
  std::error_code error;
  const bool isFolder = !typed.empty() && typed[0] == '/' && std::filesystem::is_directory(typed, error);
  const std::string chosen = AskChooseFolder({"Choose the Folder Save As Starts In", isFolder ? typed : ""});
  if (chosen.empty()) return;
  ShowSaveAsFolder(chosen);
  Control(1504)->SetValue(1);
}

// ---- While open ----

void CImportExportOptions::KeepOneClipboardFormat() {
  if (GetCurrentKeyModifiers() & optionKey) return;
  for (PaneIDT id : kClipboardFormats)
    if (Control(id)->GetValue() != 0) return;
  SysBeep(1);
  Control(1005)->SetValue(1);
}

// Each box set broadcasts only when it changes, so the others settle at once.
void CImportExportOptions::KeepMTEFBoxesAlike(PaneIDT changed) {
  const SInt32 value = Control(changed)->GetValue();
  for (PaneIDT id : kMTEFBoxes) Control(id)->SetValue(value);
}

// The factory values into the controls the user can change; nothing is
// stored until OK.
void CImportExportOptions::PutDefaults() {
  for (const CheckRow& row : kChecks)
    if (!IsDisabled(row.pane)) Control(row.pane)->SetValue(row.factoryOn);
  Control(1027)->Enable();
  Control(1107)->Enable();
  Control(1008)->SetValue(2);
  Control(1008)->Disable();
  ShowRate(1016, 1018, kFactoryCopyRate);
  ShowRate(1056, 1058, kFactoryExportRate);
  ShowResolution(kFactoryResolution);
  RequirePane<LEditText>(*this, 1004)->SetText("0");
  for (const ChoiceRow& row : kChoices)
    if (row.factoryItem != 0) Control(row.pane)->SetValue(row.factoryItem);
  Set_PackageOptions(0);
  Control(1504)->SetValue(0);
  Control(1507)->SetValue(0);
  ShowTTSService(0);
  RequirePane<LEditText>(*this, 1706)->SetText(FieldText(kFactoryTTSLink));
}

void CImportExportOptions::ListenToMessage(MessageT message, void* ioParam) {
  switch (message) {
    case 1005: case 1006: case 1015: case 1028: KeepOneClipboardFormat(); return;
    case 1007: Control(1007)->GetValue() ? Control(1008)->Enable() : Control(1008)->Disable(); return;
    case 1016: ChooseRate(1016, 1018, CEqPref::sCopyRateStatus); return;
    case 1056: ChooseRate(1056, 1058, CEqPref::sExportRateStatus); return;
    case kResolutionPopup: m_UnlistedResolution.reset(); return;
    case 1021: Control(1021)->GetValue() ? Control(1027)->Enable() : Control(1027)->Disable(); return;
    case 1101: Control(1101)->GetValue() ? Control(1107)->Enable() : Control(1107)->Disable(); return;
    case 1033: case 1112: case 1202: KeepMTEFBoxesAlike(PaneIDT(message)); return;
    case 1705: Control(1705)->GetValue() ? Control(1706)->Enable() : Control(1706)->Disable(); return;
    case kPackagePopup: ChoosePackage(); return;
    case kChooseFolderButton: ChooseSaveAsFolder(); return;
    case kHelpButton: RunHelp(kOptionsHelpLayout); return;
    case kDefaultsButton: PutDefaults(); return;
    default: LDialogBox::ListenToMessage(message, ioParam);
  }
}

// ---- Running ----

void RunImportExportOptions(SInt16 panel) {
  if (EditImportExportOptions(nullptr, panel)) CPref::GetDefault().SavePref();
}

bool EditImportExportOptions(LCommander* super, SInt16 panel) {
  StModalDrawingState drawing;
  StDialogHandler handler(kOptionsLayout, super);
  auto* dialog = dynamic_cast<CImportExportOptions*>(handler.GetDialog());
  if (dialog == nullptr) LException::Throw(kNilPointerError);
  RequirePane<LControl>(*dialog, CImportExportOptions::kPanelSelector)->SetValue(panel);
  dialog->Set_Value(CEqPref::sImpExpOptions);
  if (RunUntil(handler, msg_OK, msg_Cancel) != msg_OK) return false;
  dialog->Get_Value(CEqPref::sImpExpOptions);
  return true;
}

void RunNamePatternHelp() { RunHelp(kNameHelpLayout); }
