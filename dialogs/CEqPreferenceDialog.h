// The preference dialog ('prfW', layout 1901): five panels chosen by tabs
// (pane 10000) in a panel view (10001). It edits the application's general
// settings, which change the moment their control changes, and the
// typographic tables of one document (sizes, styles, spacing, gaps, fonts,
// symbol choices, arrows), which it keeps in a working copy until OK or
// Apply puts them on the document as one undoable step. Cancel puts back the
// general settings and, through a new undoable step, the tables as the
// dialog found them.
#pragma once

#include <array>
#include <string>

#include "dialogs/SpacingFields.h"
#include "model/StyleSetSettings.h"
#include "platform/framework/dialogs/LDialogBox.h"

class CEqEdit;
class CEqPrefSpaceAddition;
class HPictureView;
class HUnitEditText;
class LStdPopupMenu;

class CEqPreferenceDialog : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("prfW");
  static constexpr ResIDT kLayoutID = 1901;
  enum : PaneIDT {
    kTabs = 10000,
    kPanels = 10001,
    kFactoryButton = 10002,
    kSetAsDefaultButton = 10003,
    kApplyButton = 10004,
    kCancelButton = 10005,
    kOKButton = 10006,
    kUseDefaultsButton = 10007,
    kFirstSpacingField = 1000,
    kFullSizeField = 4005,
    kImportExportButton = 5020,
  };
  enum : SInt16 { kSpacingTab = 1, kStyleTab, kSizeTab, kArrowTab, kGeneralTab };
  // The spacing panel's picker of groups, the inner panel view of the
  // groups' sub-panels, the gap group's picture; each panel's illustration.
  static constexpr PaneIDT kGroupPicker = PaneIDT(FourCC("defS"));
  static constexpr PaneIDT kGroupPanels = PaneIDT(FourCC("EQSP"));
  static constexpr PaneIDT kGapPicture = PaneIDT(FourCC("fPIC"));
  static constexpr PaneIDT kIllustration = PaneIDT(FourCC("HPIC"));

  explicit CEqPreferenceDialog(LStream* stream);

  // Binds the dialog to the document of a window whose pane 'EQVW' is its
  // CEqView ('nilP' otherwise), fills the panels and keeps what Cancel puts
  // back. Null binds to the defaults for new documents, with no document.
  void SetDestinationWindow(LWindow* window);
  // At the remembered place kept on the main screen; with none, at the main
  // screen's left + 200, top + 100.
  void MoveWindowToPreviousLoc();
  // Shows the window; on the size and spacing tabs the first field takes
  // the keys with its text selected.
  void Show() override;
  // Return and Enter press OK, Escape and Command-period Cancel; every key
  // is taken.
  bool HandleKeyPress(const EventRecord& event) override;
  void ListenToMessage(MessageT message, void* ioParam) override;

  // The tables as the dialog holds them.
  const StyleSetSettings& WorkingTables() const { return m_Working; }

  // Hands the keys to the first open field of spacing group 1 to 18 (the
  // dialog keeps them for the gap group) and shows the gap picture with the
  // gap group only.
  void SwitchTargetFromOutside(SInt16 group);

 protected:
  void FinishCreateSelf() override;

 private:
  // Number fields show at most this many decimals.
  static constexpr int kFieldDigits = 4;
  // The item with which a unit pop-up shows a unit: its code; an unknown
  // unit shows as points.
  static SInt32 UnitItem(char unit);
  // The fifteen general settings, in the order Cancel's backup keeps them.
  using GeneralSettings = std::array<UInt8, 15>;
  static GeneralSettings CurrentGeneralSettings();
  static void PutGeneralSettings(const GeneralSettings& settings);
  static void PutFactoryGeneralSettings();
  static void FollowAntiAliasSetting();

  // ---- General panel (PreferenceGeneralPanel.cpp) ----
  void FindGeneralControls();
  void ShowGeneralSettings();
  // Stores the setting of a general control the user changed; false for a
  // message that is no general control's.
  bool TakeGeneralSetting(MessageT message);
  void EditImportExportOptions();

  // ---- Size panel (PreferenceSizePanel.cpp) ----
  void FindSizeControls();
  // Copies the 11 entries into the working table (null: nothing) and shows
  // them, quietly: showing converts nothing and changes no setting.
  // Sizes in absolute units show in the document's unit, as its size menus
  // count.
  void Set_Size_Value(const HUnit* table);
  HUnit InDocumentUnit(HUnit size) const;
  void ShowSize(size_t row, const HUnit& size);
  bool SizeUntouched(size_t row);
  HUnit TypedSize(size_t row);
  // Reads the size fields into the working table; false when one holds a
  // size the document cannot take.
  bool Get_Size_Value();
  // A size field edited or a unit chosen; false for another message.
  bool TakeSizeMessage(MessageT message);
  void ConvertSizeUnit(size_t row);
  void ShowConversion(size_t row);
  // The full size in points as field 4005 holds it now.
  float TypedFullSizePoints();

  // ---- Spacing panel (PreferenceSpacingPanel.cpp) ----
  void FindSpacingControls();
  LView& SpacingGroup(SInt16 group);
  HUnitEditText* SpacingField(const spacing::Field& field);
  LStdPopupMenu* SpacingUnitPopup(const spacing::Field& field);
  HPictureView* Illustration(SInt16 panel);
  // Loads both tables (either null: nothing) into the working copy and shows
  // them, quietly.
  void Set_SpacingAndGap_Value(const HUnit* spacing, const UInt8* gap);
  void ShowSpacing(size_t index);
  void ShowGapCell();
  void OpenBracketArms(bool open);
  // Reads the fields into the working spacing table; false when one holds
  // no number.
  bool Get_Spacing_Value();
  // Reads the gap switches and choices into the working gap table (the
  // cells are written as they are chosen); a control that still shows what
  // was loaded keeps its byte.
  const UInt8* Get_EqRelation_Table();
  bool TakeSpacingMessage(MessageT message);
  void ConvertSpacingUnit(size_t index);
  bool TakeSpacingSwitch(MessageT message);
  // Fields 1124-1126 keep their percentages consistent once a number is
  // typed to its end: when another control speaks, and when collecting.
  void LimitPercentages(SInt32 message);
  void FinishPercentages();
  float SpacingNumber(SInt32 message);

  // ---- Style panel (PreferenceStylePanel.cpp) ----
  void FindStyleControls();
  // Copies the 36 entries into the working table (null: nothing) and shows
  // the current group.
  void Set_Style_Value(const STYLE_TABLE* table);
  void ShowStyleRow(SInt16 row);
  void ShowStyleBoxes(SInt16 row, bool open, SInt16 face);
  // Writes the rows of the first group the user changed into the working
  // table.
  void Get_Style_Value();
  bool TakeStyleMessage(MessageT message);
  // The first item whose text is `text`; 0 for none or an empty text.
  static SInt16 find_menu_string(const LStdPopupMenu& menu, const std::string& text);

  // ---- Arrow panel (PreferenceArrowPanel.cpp) ----
  void FindArrowControls();
  // The symbol choices, the accent switch and the working left arrow, with
  // the document's own arrows chosen.
  void ShowArrowPanel();
  bool TakeArrowMessage(MessageT message);
  void ArrowSetChosen();
  void NudgeArrow(PaneIDT button);
  // The arrow's picture in 4501 (none for an arrow that cannot be drawn)
  // and its values.
  void ShowArrow(const GLYPH& glyph, const GLYPH_PIECE* points);
  void SetArrowValues(const GLYPH& glyph, const GLYPH_PIECE* points);
  void EnableNudges(bool enable);
  void ShowSymbolPictures();
  // A set chosen in pop-up 4500 becomes the working arrows.
  void TakeChosenArrowSet();

  // ---- The tables ----
  void LoadTables(const StyleSetSettings& tables);
  void ShowTables();
  // Reads the fields into the working tables; false, with a beep and the
  // field's text selected, when one holds a value the document cannot take.
  bool CollectTables();
  void RefuseField(PaneIDT field);
  float FullSizePoints() const;

  // ---- Flows ----
  void BackupSettingsForRevert();
  bool ApplyToDocument();
  void RevertDocument();
  void RefreshDocument();
  void SetAsDefault();
  void UseDefaults();
  void FactorySettings();
  void SelectField(PaneIDT field);
  void FocusPanel(SInt32 panel);
  void TabChosen();

  CEqEdit* m_Edit = nullptr;
  LWindow* m_DestinationWindow = nullptr;
  StyleSetSettings m_Working;
  StyleSetSettings m_Backup;
  GeneralSettings m_GeneralBackup{};
  // What each spacing field showed (spacing::kFields order), text and unit
  // item, so that a slot the user leaves alone keeps its value exactly.
  struct Shown {
    std::string text;
    SInt32 unit = 0;
  };
  std::array<Shown, std::size(spacing::kFields)> m_ShownSpacing;
  // The gap choices and switches as loaded or last collected: the items of
  // 2153 and 2154, the boxes 4101-4108.
  std::array<SInt32, 2> m_LoadedGapKinds{};
  std::array<bool, 8> m_LoadedAutoSpacing{};
  // A percentage field (1124-1126) being typed into; 0 none.
  SInt32 m_PendingPercentage = 0;
  // The style group shown (0 to 2) and its rows the user changed.
  SInt16 m_StyleGroup = 0;
  std::array<bool, 11> m_TouchedStyles{};
  // What each size field showed (the size panel's rows, in order).
  std::array<Shown, 8> m_ShownSizes;
};

// What the dialog asks of the application: the document window's redraw
// (null: the dialog refreshes the equation's view itself).
struct PreferenceDialogServices {
  void (*redraw_window)(LWindow* window) = nullptr;
};
PreferenceDialogServices& preference_dialog_services();

// Runs the dialog for a document window on a tab (1 to 5) as every caller
// does: bound to the window's document, placed where it was last, until OK
// or Cancel; then the tab and the place are remembered. Nothing without a
// window.
void RunPreferenceDialog(LWindow* window, SInt16 tab);
