// The style-set dialogs, made from their layouts by class id: the dialog
// that manages the folder's sets for one document ('SSDL', layout 1302)
// with its list ('SSLT'), and the dialogs that ask a set's name when saving
// ('SCSS', layout 1300) and renaming ('SSRE', layout 1304). CStyleSet runs
// them (dialogs/CStyleSet.h).
#pragma once

#include <string>
#include <vector>

#include "platform/folders/Files.h"
#include "platform/framework/controls/LTableView.h"
#include "platform/framework/dialogs/LDialogBox.h"

// One row per set; after every click or navigation key it says whether a
// row is selected (kRowSelected) or none is (kNoRowSelected).
class CStyleSetList : public LListBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("SSLT");
  static constexpr PaneIDT kPaneID = FourCC("sslt");
  static constexpr MessageT kRowSelected = 10000, kNoRowSelected = 10001;

  explicit CStyleSetList(LStream* stream) : LListBox(stream) {}

  bool HandleKeyPress(const EventRecord& event) override;
  void ClickSelf(const SMouseDownEvent& event) override;

 private:
  void TellSelection();
};

class CStyleSetDlg : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("SSDL");
  static constexpr ResIDT kLayoutID = 1302;
  // The buttons, each answering with its own id as message.
  enum : PaneIDT {
    kSaveNew = 13020,
    kSaveOver = 13021,
    kRename = 13022,
    kDelete = 13023,
    kMakeDefault = 13024,
    kApply = 13025,
    kSelectionButton = 100,  // enabled with a selection, like 13021 to 13025
  };
  // The most sets the list shows.
  static constexpr size_t kMaxListed = 128;

  explicit CStyleSetDlg(LStream* stream) : LDialogBox(stream) {}

  // One row per set (at most kMaxListed), named as the list shows a set.
  void setStyleSetList(const std::vector<FSSpec>& sets);
  // The selected row counting from 0, or -1.
  SInt32 getSelectedFSSpec();
  // The buttons that act on the selected set.
  void setEnabledButton(bool enable);

  void ListenToMessage(MessageT message, void* ioParam) override;

 protected:
  // 'nilP' when the list or one of the buttons 13020 to 13025 is missing.
  void FinishCreateSelf() override;

 private:
  CStyleSetList* List();
};

// The name field of the two name dialogs.
inline constexpr PaneIDT kStyleSetNameField = FourCC("ssna");

// What the two name dialogs share: the name field, which takes the keys
// from the start.
class CStyleSetNameDialog : public LDialogBox {
 public:
  explicit CStyleSetNameDialog(LStream* stream) : LDialogBox(stream) {}
  // The name as typed (UTF-8).
  std::string getStyleSetName();

 protected:
  void FinishCreateSelf() override;
};

class CSaveCurrentStyleSetDialog : public CStyleSetNameDialog {
 public:
  static constexpr ClassIDT class_ID = FourCC("SCSS");
  static constexpr ResIDT kLayoutID = 1300;
  explicit CSaveCurrentStyleSetDialog(LStream* stream) : CStyleSetNameDialog(stream) {}
};

class CStyleSetRenameDlg : public CStyleSetNameDialog {
 public:
  static constexpr ClassIDT class_ID = FourCC("SSRE");
  static constexpr ResIDT kLayoutID = 1304;
  explicit CStyleSetRenameDlg(LStream* stream) : CStyleSetNameDialog(stream) {}
  // Puts the name (UTF-8) in the field, all of it selected.
  void setOldName(const std::string& name);
};

// Registered under its id but opened by nothing: a plain dialog box.
class CLoadStyleSetDialog : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("LOSS");
  explicit CLoadStyleSetDialog(LStream* stream) : LDialogBox(stream) {}
};

// Every class above with the class registry.
void RegisterStyleSetDialogClasses();
