// The import/export options dialog ('IEoW', layout 1110): the copy, export
// and import options of the preference record on panels chosen by tabs
// (pane 10000), with the copy and export rates and the folder Save As starts
// in. Set_Value fills the controls, Get_Value stores the ones the record
// keeps from this dialog; the callers save the preference store.
#pragma once

#include <optional>
#include <string>

#include "platform/framework/dialogs/LDialogBox.h"

struct ImportExportOption;
class LControl;
class LEditText;
class LStdPopupMenu;

// Lets multi-panel views build their panels from layouts.
void InstallLayoutPanels();
// Registers the dialog class and installs the layout panels.
void RegisterImportExportOptionsClass();

class CImportExportOptions : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("IEoW");
  enum : PaneIDT {
    kPanelSelector = 10000,
    kSaveAsFolderField = 1505,
    kChooseFolderButton = 1506,
    kHelpButton = 1999,
    kDefaultsButton = 2000,
  };

  explicit CImportExportOptions(LStream* stream) : LDialogBox(stream) {}

  // Nothing for a null record. Filling turns the record's PDF clipboard
  // option off (the dialog offers none).
  void Set_Value(ImportExportOption* record);
  void Get_Value(ImportExportOption* record);
  // The LaTeX package flags (bits 1-9: items 3-11 of pop-up 1106, marked
  // when set).
  void Set_PackageOptions(UInt32 flags);
  UInt32 PackageOptions() const { return m_PackageFlags; }

  void ListenToMessage(MessageT message, void* ioParam) override;

 protected:
  void FinishCreateSelf() override;

 private:
  LControl* Control(PaneIDT id);
  void SetRate(PaneIDT popup, PaneIDT field, SInt16 rate);
  void ChooseRate(PaneIDT popup, PaneIDT field, SInt16 stored);
  void PutDefaults();
  void ShowTTSService(SInt16 service);
  void KeepOneClipboardFormat();
  void MarkPackages();
  void ShowSaveAsFolder(const std::string& utf8);
  void ChooseSaveAsFolder();

  UInt32 m_PackageFlags = 0;
  // The Save As folder while the path field is empty because it cannot show
  // it (characters outside Mac OS Roman, or too long): OK keeps that folder
  // unless something is typed.
  std::optional<std::string> m_HiddenFolder;
};

// Runs the dialog on panel (1 the first), filled from the preference
// record; OK stores it and saves the preference store, Cancel changes
// nothing (except rates the Defaults button has set).
void RunImportExportOptions(SInt16 panel);
// The Save As name and location tokens (layout 1130), until OK.
void RunNamePatternHelp();
