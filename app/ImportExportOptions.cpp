/*
 * Moves the import and export options between the preference stores and a dialog with tabs. Tables
 * pair panes with record fields, and set-up, filling, defaults and storing all walk those tables.
 * RunImportExportOptions creates the dialog, picks the panel, calls Set_Value and runs until OK or
 * Cancel; only OK leads to Get_Value and SavePref. Besides the record, the copy and export rates
 * live in CEqPref statics and the folder settings in CPref. The class must be registered before
 * the dialog's layout is created.
 */
#include "app/ImportExportOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "editor/templates/EqFenceDialogs.h"
#include "app/HUnitEditText.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/URegistrar.h"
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

// A check box and the record field it shows. Stored: OK writes it back;
// the other boxes only show their field (the record keeps what it had).
struct CheckRow {
  PaneIDT pane;
  UInt8 ImportExportOption::*flag;
  SInt16 ImportExportOption::*flag16;  // the speech options are 16-bit
  bool stored;
  bool factoryOn;
};
// Check and Check16 each set one member pointer and leave the other null. Code that walks the
// table tests flag and falls back to flag16, so a row with both null would dereference a null
// member pointer.
constexpr CheckRow Check(PaneIDT pane, UInt8 ImportExportOption::*flag, bool stored, bool on) {
  return {pane, flag, nullptr, stored, on};
}
constexpr CheckRow Check16(PaneIDT pane, SInt16 ImportExportOption::*flag, bool on) {
  return {pane, nullptr, flag, true, on};
}

using O = ImportExportOption;
// Panes 1033, 1112 and 1202 all show useMTEFIfFound. That works while none of them is stored: if
// they were, Get_Value would write the field three times and the last row would win.
constexpr CheckRow kChecks[] = {
    Check(1005, &O::clipPutPICT, true, false),
    Check(1015, &O::clipPutJPEG, true, true),
    Check(1028, &O::clipPutURLName, false, false),
    Check(1007, &O::clipPutText, true, false),
    Check(1002, &O::useBitmapPICT, true, true),
    Check(1017, &O::whiteBackground, true, false),
    Check(1011, &O::epsUseRGB, false, false),
    Check(1012, &O::epsSaveStringByChar, false, true),
    Check(1013, &O::epsEmbedTwoByteFonts, false, false),
    Check(1014, &O::epsIncludePICTPreview, false, true),
    Check(1019, &O::epsIncludeMathML, false, false),
    Check(1009, &O::useMinimumBoundingBox, true, true),
    Check(1021, &O::mathMLIncludeKVF, false, true),
    Check(1027, &O::mathMLIncludeCompactKVF, false, false),
    Check(1022, &O::mathMLIncludeTeX, false, false),
    Check(1023, &O::mathMLContentMarkup, false, false),
    Check(1024, &O::mathMLIncludeHTMLHeader, false, true),
    Check(1025, &O::mathMLInsertWarnings, false, true),
    Check(1030, &O::mathMLFormatAndIndent, false, true),
    Check(1029, &O::mathMLOptimizeForWord, false, false),
    Check(1038, &O::mathMLMinimizeAttributes, false, true),
    Check(1031, &O::mathMLUseKVFIfFound, false, true),
    Check(1032, &O::mathMLUseTeXIfFound, false, false),
    Check(1033, &O::useMTEFIfFound, false, true),
    Check(1035, &O::mathMLIgnoreDTDOverInternet, false, true),
    Check(1036, &O::svgEmbedUsedFonts, false, false),
    Check(1037, &O::svgAddXMLHeader, false, true),
    Check(1101, &O::texIncludeKVF, false, true),
    Check(1107, &O::texIncludeCompactKVF, false, false),
    Check(1102, &O::texInsertWarnings, false, true),
    Check(1103, &O::texIncludeDocumentClass, false, true),
    Check(1111, &O::texUseKVFIfFound, false, true),
    Check(1112, &O::useMTEFIfFound, false, true),
    Check(1201, &O::mathTypeUseMathMLOverMTEF, false, false),
    Check(1202, &O::useMTEFIfFound, false, true),
    Check(1602, &O::asciiMathOmitAsterisk, false, true),
    Check16(1711, &O::speechReadByWord, true),
    Check16(1712, &O::speechReadByWholeNumber, true),
    Check16(1713, &O::speechDashBetweenWords, true),
    Check16(1714, &O::speechAllEndClause, false),
    Check16(1715, &O::speechLastEndClause, false),
};

// Pop-ups whose item is the field's value + 1 (shown only). Factory item 0:
// Defaults leaves the pop-up as it is.
struct ChoiceRow {
  PaneIDT pane;
  SInt16 ImportExportOption::*value;
  SInt16 factoryItem;
};
// The third number is an item, not a stored value: factory item 3 for mathMLExportFormat matches a
// stored 2.
constexpr ChoiceRow kChoices[] = {
    {1020, &O::mathMLExportFormat, 3}, {1026, &O::mathMLOutputEntity, 1}, {1104, &O::texNewLineMark, 1},
    {1105, &O::texMathMode, 0},        {1601, &O::asciiMathDelimiter, 1},
};

// Panes that are always off, disabled, or both, whatever the record holds.
constexpr PaneIDT kAlwaysOff[] = {1006, 1034, 1113};
constexpr PaneIDT kDisabled[] = {1006, 1013, 1019, 1029, 1507, 1508, 1509};
// Unlike kDisabled, these panes may be absent from the layout; FinishCreateSelf looks them up
// without requiring them.
constexpr PaneIDT kOptionalDisabled[] = {1510, 1511, 1512};
// Panes the code below reaches besides the tables'.
constexpr PaneIDT kOtherPanes[] = {1008, 1016, 1018, 1056, 1058, 1003, 1004, 1106, 1504, 1505, 1506,
                                   1703, 1704, 1705, 1706, 1999, 2000, 10001, 900, 901};

// The rate pop-ups: items 1-6 are presets, item 8 the other rate.
constexpr SInt16 kRatePresets[] = {50, 100, 125, 150, 200, 300};
// Item 7 is neither a preset nor the other rate, so ChooseRate ignores it.
constexpr SInt16 kOtherRateItem = 8;
constexpr SInt16 kMinRate = 50, kMaxRate = 300;

// Pop-up 1003: dots per inch shown by item; items not listed store 144.
struct ResolutionRow {
  SInt16 dpi;
  SInt16 item;
  bool stored;  // the item stores this value back
};
constexpr ResolutionRow kResolutions[] = {
    {0, 15, true},    {72, 1, true},    {144, 2, true},   {216, 3, true},  {288, 4, true},
    {300, 12, true},  {360, 5, false},  {576, 6, false},  {96, 8, false},  {100, 9, false},
    {150, 10, false}, {200, 11, false}, {600, 13, false},
};
// The two belong together: a resolution outside the table shows item 2, and item 2 stores 144.
constexpr SInt16 kUnknownResolutionItem = 2, kUnlistedResolution = 144;

constexpr PaneIDT kClipboardFormats[] = {1005, 1015, 1006, 1028, 1007};

// A stored UTF-8 text as a field shows it: empty when it is over 255 bytes
// or has characters the field cannot show.
std::string FieldText(const std::string& utf8) {
  std::string roman;
  // An empty result can mean an empty text or one that cannot be shown. A caller that must not
  // lose the text has to compare with its input, as ShowSaveAsFolder does.
  if (utf8.size() > 255 || !Utf8ToMacRoman(utf8, &roman)) return {};
  return roman;
}

// Shows the handler's dialog and runs it until one of two messages; that
// message.
MessageT RunUntil(StDialogHandler& handler, MessageT first, MessageT second) {
  // DoDialog also returns with messages that do not end the dialog; the loop passes over them and
  // goes on.
  handler.GetDialog()->Show();
  for (;;) {
    const MessageT message = handler.DoDialog();
    if (message == first || message == second) return message;
  }
}

void RunHelp(ResIDT layout) {
  // Declared before the handler and so destroyed after it: the drawing state covers the dialog's
  // whole life.
  StModalDrawingState drawing;
  StDialogHandler handler(layout, nullptr);
  // The same message twice makes OK the only way out.
  RunUntil(handler, msg_OK, msg_OK);
}

// A panel's fields take keys from the window the panel is in.
LView* PanelFromLayout(ResIDT layout, LView* into) {
  // The walk starts at into, which must not be null. If the topmost view is not a commander, the
  // cast gives null and the panel is created with no commander above it.
  LView* top = into;
  while (top->GetSuperView() != nullptr) top = top->GetSuperView();
  return UReanimator::CreateObject<LView>(layout, dynamic_cast<LCommander*>(top), into);
}

}  // namespace

void InstallLayoutPanels() { LMultiPanelView::SetPanelBuilder(PanelFromLayout); }

void RegisterImportExportOptionsClass() {
  URegistrar::RegisterClass<CImportExportOptions>(CImportExportOptions::class_ID);
  InstallLayoutPanels();
}

// ---- Set-up ----

LControl* CImportExportOptions::Control(PaneIDT id) { return RequirePane<LControl>(*this, id); }

void CImportExportOptions::FinishCreateSelf() {
  // Every pane the dialog uses must be there: a layout that lacks one fails
  // here rather than at the first use.
  for (const CheckRow& row : kChecks) Control(row.pane);
  for (const ChoiceRow& row : kChoices) Control(row.pane);
  for (PaneIDT id : kAlwaysOff) Control(id);
  for (PaneIDT id : kDisabled) Control(id)->Disable();
  for (PaneIDT id : kOtherPanes) RequirePane<LPane>(*this, id);
  Control(kPanelSelector);
  for (PaneIDT id : kOptionalDisabled)
    if (LPane* pane = FindPaneByID(id)) pane->Disable();
  for (PaneIDT id : kAlwaysOff) Control(id)->SetValue(0);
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
  shift->SetUnitMinValue(-20);
  shift->SetUnitMaxValue(20);
  LDialogBox::FinishCreateSelf();
}

// ---- Filling ----

void CImportExportOptions::Set_Value(ImportExportOption* record) {
  if (record == nullptr) return;
  record->clipPutPDF = 0;
  for (const CheckRow& row : kChecks)
    Control(row.pane)->SetValue(row.flag ? record->*row.flag != 0 : record->*row.flag16 != 0);
  for (PaneIDT id : kAlwaysOff) Control(id)->SetValue(0);
  // The record keeps this pop-up's item number itself, without the offset of one used for
  // kChoices, and Get_Value reads it back the same way.
  Control(1008)->SetValue(record->clipTextKind);
  record->clipPutText ? Control(1008)->Enable() : Control(1008)->Disable();
  SetRate(1016, 1018, CEqPref::sCopyRateStatus);
  SetRate(1056, 1058, CEqPref::sExportRateStatus);

  // Starts at the fallback, and a matching row replaces it: 288 shows item 4, while 110 matches no
  // row and stays at item 2.
  SInt16 item = kUnknownResolutionItem;
  for (const ResolutionRow& row : kResolutions)
    if (row.dpi == record->imageResolution) item = row.item;
  Control(1003)->SetValue(item);
  // The record keeps tenths of a point: a stored 25 is shown as 2.5. Get_Value multiplies by ten
  // again.
  RequirePane<HUnitEditText>(*this, 1004)->SetTextFromValue(float(record->pictBaselineShift) / 10.0f, 1, 0);

  for (const ChoiceRow& row : kChoices) Control(row.pane)->SetValue(record->*row.value + 1);
  Set_PackageOptions(UInt32(record->texAMSPackages));
  record->mathMLIncludeKVF ? Control(1027)->Enable() : Control(1027)->Disable();
  record->texIncludeKVF ? Control(1107)->Enable() : Control(1107)->Disable();

  const CPref& pref = CPref::GetDefault();
  Control(1507)->SetValue(pref.batchLocationUseDefault != 0);
  RequirePane<LEditText>(*this, 1508)->SetText(FieldText(pref.batchLocationPath));
  Control(1504)->SetValue(pref.saveAsLocationUseDefault != 0);
  // Goes through ShowSaveAsFolder rather than straight into the field, so that a path the field
  // cannot show is remembered and survives OK.
  ShowSaveAsFolder(pref.saveAsLocationPath);

  RequirePane<LEditText>(*this, 1706)->SetText(FieldText(record->speechTTSCustomLink));
  ShowTTSService(record->speechTTSService);
}

// Keeps one of the three buttons on: 1704 for service 1, 1705 for service 2 and 1703 for anything
// else. The custom link can be edited only with 1705. Get_Value reverses the mapping, so an
// unknown service such as 7 is shown on 1703 and stored as 0.
void CImportExportOptions::ShowTTSService(SInt16 service) {
  const PaneIDT on = service == 2 ? 1705 : service == 1 ? 1704 : 1703;
  Control(on)->SetValue(1);
  for (PaneIDT id : {1703, 1704, 1705})
    if (id != on) Control(id)->SetValue(0);
  on == 1705 ? Control(1706)->Enable() : Control(1706)->Disable();
}

// Item 8 names the rate; the preset of the rate is shown, else item 8.
void CImportExportOptions::SetRate(PaneIDT popup, PaneIDT field, SInt16 rate) {
  RequirePane<LEditText>(*this, field)->SetText(std::to_string(rate));
  auto* menu = RequirePane<LStdPopupMenu>(*this, popup);
  Str255 text;
  // Item 8 is relabelled even when the rate is a preset, so its text agrees with the stored rate
  // that ChooseRate puts in the field for it.
  menu->SetMenuItemText(kOtherRateItem, ToPString(std::to_string(rate) + "%", text));
  const auto preset = std::find(std::begin(kRatePresets), std::end(kRatePresets), rate);
  // The index in the preset list plus one is the item: 125 is at index 2 and shows item 3. A rate
  // of 175 is not found and shows item 8, labelled "175%".
  menu->SetValue(preset != std::end(kRatePresets) ? SInt16(preset - std::begin(kRatePresets) + 1) : kOtherRateItem);
}

// Copies the chosen rate into the text field, because Get_Value reads the field and not the
// pop-up. Item 3 puts in 125; item 8 puts back the stored rate over whatever was typed. Any item
// without a rate leaves the field alone.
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

// The LaTeX packages: items 3-11 stand for flag bits 1-9, each marked when
// its bit is set; flags 0 mark and show item 1 ("None"). Otherwise the item
// shown stays when its bit is set, else item 2 is shown.
constexpr UInt32 kPackageItemBits = 0x3FE;

void CImportExportOptions::Set_PackageOptions(UInt32 flags) {
  // Set before MarkPackages runs, since that draws its marks from this member and takes no
  // argument.
  m_PackageFlags = flags;
  LControl* menu = Control(1106);
  const SInt32 shown = menu->GetValue();
  if ((flags & kPackageItemBits) == 0) {
    // The range test comes before the shift and keeps its count between 1 and 9. With flags 0x12,
    // bits 1 and 4 are set: a shown item 6 tests bit 4 and stays, while a shown item 5 tests bit 3
    // and gives way to item 2.
    menu->SetValue(1);
  } else if (!(shown >= 3 && shown <= 11 && (flags & (1u << (shown - 2))) != 0)) {
    menu->SetValue(2);
  }
  MarkPackages();
}

// Choosing an item moves the pop-up's own check mark: the flags put the
// marks back.
void CImportExportOptions::MarkPackages() {
  auto* menu = RequirePane<LStdPopupMenu>(*this, 1106);
  // All marks are cleared first, which also removes the one the pop-up has just moved. Then bit n
  // marks item n + 2: flags 0x12 mark items 3 and 6.
  for (SInt16 item = 1; item <= menu->CountItems(); ++item) menu->SetItemMark(item, kNoMark);
  if (m_PackageFlags == 0) menu->SetItemMark(1, kCheckMark);
  for (int bit = 1; bit <= 9; ++bit)
    if (m_PackageFlags & (1u << bit)) menu->SetItemMark(SInt16(bit + 2), kCheckMark);
}

// ---- Storing ----

void CImportExportOptions::Get_Value(ImportExportOption* record) {
  if (record == nullptr) return;
  record->clipPutPDF = UInt8(Control(1006)->GetValue() != 0);
  for (const CheckRow& row : kChecks) {
    // Boxes that are only shown are skipped, so the record's own value survives OK even if the box
    // was changed.
    if (!row.stored) continue;
    const bool on = Control(row.pane)->GetValue() != 0;
    if (row.flag) record->*row.flag = on; else record->*row.flag16 = on;
  }
  record->clipTextKind = SInt16(Control(1008)->GetValue());
  // Reads the leading digits of the field, and text without any counts as 0. The clamp is done on
  // the long, before narrowing, so a huge number cannot wrap: "400" gives 300, "1000000" gives 300
  // and an empty field gives 50.
  const auto rate = [&](PaneIDT field) {
    const long typed = std::strtol(RequirePane<LEditText>(*this, field)->GetText().c_str(), nullptr, 10);
    return SInt16(std::clamp<long>(typed, kMinRate, kMaxRate));
  };
  CEqPref::sCopyRateStatus = rate(1018);
  CEqPref::sExportRateStatus = rate(1058);

  const SInt32 item = Control(1003)->GetValue();
  // Starts at 144, and only a row marked as stored replaces it: item 4 gives 288, while item 5,
  // used to show 360, leaves 144.
  record->imageResolution = kUnlistedResolution;
  for (const ResolutionRow& row : kResolutions)
    if (row.stored && row.item == item) record->imageResolution = row.dpi;
  // The shift in points, kept in tenths. Read as a double: as a float, 2.35
  // would be 23.4999... tenths and lose the half that rounds it up.
  const std::string shift = RequirePane<LEditText>(*this, 1004)->GetText().substr(0, 127);
  double points = 0;
  // Text that is no number counts as 0. The finite test is needed because %lf also reads words
  // such as "nan" and "inf".
  if (std::sscanf(shift.c_str(), "%lf", &points) != 1 || !std::isfinite(points)) points = 0;
  // Clamped twice: first as a double, since lround has no defined result for values outside long,
  // then to the range of SInt16. So 2.35 becomes 23.5 and is kept as 24, -2.35 as -24, and 5000
  // points stop at 32767.
  record->pictBaselineShift = SInt16(std::clamp(std::lround(std::clamp(points * 10.0, -1e6, 1e6)), -32768L, 32767L));
  record->mathMLOpenAllInWindows = 0;
  record->texOpenAllInWindows = 0;

  // The reverse of ShowTTSService: 1704 gives 1, 1705 gives 2, and neither gives 0.
  record->speechTTSService = Control(1704)->GetValue() ? 1 : Control(1705)->GetValue() ? 2 : 0;
  const std::string link = RequirePane<LEditText>(*this, 1706)->GetText();
  // An empty field keeps the old link. It may be empty only because FieldText could not show that
  // link.
  if (!link.empty()) record->speechTTSCustomLink = MacRomanToUtf8(link);

  CPref& pref = CPref::GetDefault();
  pref.saveAsLocationUseDefault = UInt8(Control(1504)->GetValue() != 0);
  const std::string path = RequirePane<LEditText>(*this, kSaveAsFolderField)->GetText();
  // An empty field has two meanings, and m_HiddenFolder tells them apart: when it is set, the
  // folder it holds is stored again; when it is not, the path really is empty. Typed text wins
  // over both.
  pref.saveAsLocationPath = path.empty() && m_HiddenFolder ? *m_HiddenFolder : MacRomanToUtf8(path);
}

// ---- The Save As folder ----

void CImportExportOptions::ShowSaveAsFolder(const std::string& utf8) {
  const std::string shown = FieldText(utf8);
  // Cleared before the test, so that a folder hidden earlier cannot come back on OK after a path
  // that can be shown has replaced it.
  m_HiddenFolder.reset();
  if (shown.empty() && !utf8.empty()) m_HiddenFolder = utf8;
  RequirePane<LEditText>(*this, kSaveAsFolderField)->SetText(shown);
}

// The chooser starts in the folder the field names, when there is one. The
// whole path is kept: a path cut short would name another folder.
void CImportExportOptions::ChooseSaveAsFolder() {
  const std::string typed = MacRomanToUtf8(RequirePane<LEditText>(*this, kSaveAsFolderField)->GetText());
  std::error_code error;
  // Only an absolute path to an existing directory is used as the starting folder. The overload
  // with an error code returns false where the other would throw, so a typed path that cannot be
  // read just starts the chooser without a folder.
  const bool isFolder = !typed.empty() && typed[0] == '/' && std::filesystem::is_directory(typed, error);
  const std::string chosen = AskChooseFolder({"Choose the Folder Save As Starts In", isFolder ? typed : ""});
  // No folder chosen: the field, the remembered hidden folder and check box 1504 all stay as they
  // are.
  if (chosen.empty()) return;
  ShowSaveAsFolder(chosen);
  Control(1504)->SetValue(1);
}

// ---- While open ----

void CImportExportOptions::KeepOneClipboardFormat() {
  // Holding Option allows every format to be off. Otherwise, when the last one goes off, the code
  // beeps and turns 1005 on.
  if (GetCurrentKeyModifiers() & optionKey) return;
  for (PaneIDT id : kClipboardFormats)
    if (Control(id)->GetValue() != 0) return;
  SysBeep(1);
  Control(1005)->SetValue(1);
}

void CImportExportOptions::PutDefaults() {
  for (const CheckRow& row : kChecks) Control(row.pane)->SetValue(row.factoryOn);
  for (PaneIDT id : kAlwaysOff) Control(id)->SetValue(0);
  // Enabled because the factory values just set turn on 1021 and 1101, the boxes these two depend
  // on. Pop-up 1008 is disabled below for the opposite reason: the factory value of 1007 is off. A
  // changed factoryOn for one of these needs the matching change here.
  Control(1027)->Enable();
  Control(1107)->Enable();
  Control(1008)->SetValue(2);
  Control(1008)->Disable();
  // Written to the statics and not only to the controls, because ChooseRate takes its rate for
  // item 8 from them. Both values are presets, so SetRate shows item 6 for 300 and item 5 for 200.
  CEqPref::sCopyRateStatus = 300;
  CEqPref::sExportRateStatus = 200;
  SetRate(1016, 1018, CEqPref::sCopyRateStatus);
  SetRate(1056, 1058, CEqPref::sExportRateStatus);
  Control(1003)->SetValue(kUnknownResolutionItem);
  RequirePane<LEditText>(*this, 1004)->SetText("0");
  for (const ChoiceRow& row : kChoices)
    if (row.factoryItem != 0) Control(row.pane)->SetValue(row.factoryItem);
  Set_PackageOptions(0);
  Control(1504)->SetValue(0);
  Control(1507)->SetValue(0);
  ShowTTSService(0);
  RequirePane<LEditText>(*this, 1706)->SetText(FieldText(kFactoryTTSLink));
}

// The cases are pane IDs, which the controls send as their messages. A box that governs another
// control enables or disables it here, in line with what Set_Value and PutDefaults set up. What is
// not handled here, such as OK and Cancel, goes on to LDialogBox.
void CImportExportOptions::ListenToMessage(MessageT message, void* ioParam) {
  switch (message) {
    case 1005: case 1006: case 1015: case 1028: KeepOneClipboardFormat(); return;
    case 1007: Control(1007)->GetValue() ? Control(1008)->Enable() : Control(1008)->Disable(); return;
    case 1016: ChooseRate(1016, 1018, CEqPref::sCopyRateStatus); return;
    case 1056: ChooseRate(1056, 1058, CEqPref::sExportRateStatus); return;
    case 1021: Control(1021)->GetValue() ? Control(1027)->Enable() : Control(1027)->Disable(); return;
    case 1101: Control(1101)->GetValue() ? Control(1107)->Enable() : Control(1107)->Disable(); return;
    case 1705: Control(1705)->GetValue() ? Control(1706)->Enable() : Control(1706)->Disable(); return;
    case 1106: MarkPackages(); return;
    case kChooseFolderButton: ChooseSaveAsFolder(); return;
    case kHelpButton: RunHelp(kOptionsHelpLayout); return;
    case kDefaultsButton: PutDefaults(); return;
    default: LDialogBox::ListenToMessage(message, ioParam);
  }
}

// ---- Running ----

void RunImportExportOptions(SInt16 panel) {
  StModalDrawingState drawing;
  StDialogHandler handler(kOptionsLayout, nullptr);
  auto* dialog = dynamic_cast<CImportExportOptions*>(handler.GetDialog());
  // The cast gives null when the layout did not produce a CImportExportOptions, for instance
  // because the class was not registered.
  if (dialog == nullptr) LException::Throw(kNilPointerError);
  RequirePane<LControl>(*dialog, CImportExportOptions::kPanelSelector)->SetValue(panel);
  dialog->Set_Value(CEqPref::sImpExpOptions);
  // Cancel leaves before Get_Value, so the edits in the controls are dropped with the dialog.
  if (RunUntil(handler, msg_OK, msg_Cancel) != msg_OK) return;
  dialog->Get_Value(CEqPref::sImpExpOptions);
  // Must follow Get_Value, which puts the folder settings into this same CPref object; saved
  // earlier, the store would miss them.
  CPref::GetDefault().SavePref();
}

void RunNamePatternHelp() { RunHelp(kNameHelpLayout); }
