// The import/export options dialog ('IEoW', layout 1110): the copy, export
// and import options of the preference record on panels chosen by tabs
// (pane 10000), with the copy and export rates and the folder Save As starts
// in. Set_Value fills the controls, Get_Value stores every control the user
// can change (those the dialog keeps disabled or off keep the record's or
// their forced values); the callers save the preference store.
#pragma once

#include <optional>
#include <string>

#include "platform/framework/dialogs/LDialogBox.h"

struct ImportExportOption;
class LCommander;
class LControl;
class LEditText;
class LStdPopupMenu;

class CImportExportOptions : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("IEoW");
  enum : PaneIDT {
    kResolutionPopup = 1003,
    kPackagePopup = 1106,
    kSaveAsFolderField = 1505,
    kChooseFolderButton = 1506,
    kHelpButton = 1999,
    kDefaultsButton = 2000,
    kPanelSelector = 10000,
  };

  explicit CImportExportOptions(LStream* stream) : LDialogBox(stream) {}

  // Nothing for a null record. Filling turns the record's PDF clipboard
  // option off (the dialog offers none).
  void Set_Value(ImportExportOption* record);
  void Get_Value(ImportExportOption* record);
  // The LaTeX package flags (bits 1-9: items 3-11 of pop-up 1106, marked
  // when set). Choosing one of those items turns its flag over; "None"
  // turns them all off.
  void Set_PackageOptions(UInt32 flags);
  UInt32 PackageOptions() const { return m_PackageFlags; }

  void ListenToMessage(MessageT message, void* ioParam) override;

 protected:
  void FinishCreateSelf() override;

 private:
  LControl* Control(PaneIDT id);
  void ShowRate(PaneIDT popup, PaneIDT field, SInt16 rate);
  void SetRate(PaneIDT popup, PaneIDT field, SInt16 rate);
  void ChooseRate(PaneIDT popup, PaneIDT field, SInt16 stored);
  void ShowResolution(SInt16 dpi);
  SInt16 ChosenResolution();
  void PutDefaults();
  void ShowTTSService(SInt16 service);
  void KeepOneClipboardFormat();
  void KeepMTEFBoxesAlike(PaneIDT changed);
  void ChoosePackage();
  void MarkPackages();
  void ShowSaveAsFolder(const std::string& utf8);
  void ChooseSaveAsFolder();

  UInt32 m_PackageFlags = 0;
  // A stored resolution the pop-up has no item for: it shows the usual
  // item, and OK keeps the value until the user picks another.
  std::optional<SInt16> m_UnlistedResolution;
  // The Save As folder while the path field is empty because it cannot show
  // it (characters outside Mac OS Roman, or too long): OK keeps that folder
  // unless something is typed.
  std::optional<std::string> m_HiddenFolder;
};

// Runs the dialog on panel (1 the first), filled from the preference
// record; OK stores it and saves the preference store, Cancel changes
// nothing.
void RunImportExportOptions(SInt16 panel);
// The same with a super commander, without saving: true when OK stored the
// record.
bool EditImportExportOptions(LCommander* super, SInt16 panel);
// The Save As name and location tokens (layout 1130), until OK.
void RunNamePatternHelp();
