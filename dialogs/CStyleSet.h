// The style-set dialog for one document: apply a set of the folder to the
// document (keeping the dialog open, or applying and closing), save the
// document's settings as a new set or over the selected one, rename or
// delete a set, make a set the user's defaults. Cancel takes back every set
// applied while the dialog was open, arrows included, as one undoable step.
//
// Names typed for a set are plain file names of the folder (see
// dialogs/StyleSetNames.h) and never replace anything there: a new set or
// a new name that any entry of the folder already has (case and marks
// aside) is refused. Sets are written whole or not at all; every failure of
// the file system is told with its reason.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/StyleSetSettings.h"
#include "platform/folders/Files.h"
#include "platform/framework/core/FrameworkTypes.h"

class CEqEdit;
class CEqView;
class CStyleSetDlg;

class CStyleSet {
 public:
  // The view of the document the dialog works for; with none (or one
  // without an equation) every operation does nothing. The document's
  // settings are kept as they are now, for Cancel.
  explicit CStyleSet(CEqView* view);

  // Runs the dialog (layout 1302) until OK or Cancel.
  void doStyleSetDlg();
  // Asks a name (layout 1300) and saves the document's settings under it;
  // whether a set was saved.
  bool saveCurrentStyleSet();
  // Writes the document's settings (information and setting sections) as
  // the folder's file of that name, in place of any file there; a failure
  // is told. Whether it was written.
  bool saveStyleSetOfDocument(const std::string& fileName);
  // Asks a new name for the set (layout 1304) and renames its file; a
  // failure is told. Whether it was renamed.
  bool renameSelected(FSSpec spec);
  // Puts a set on the document as one undoable step (nothing when nothing
  // differs); Cancel takes it back.
  void setStyleSet(const StyleSetSettings& set);
  // Makes a set the user's defaults and puts its four tables on the
  // document as one undoable step.
  void makeDefault(const StyleSetSettings& set);
  // What Cancel does: when a set was applied, the document's settings as
  // they were before the dialog, as one undoable step.
  void takeBack();

 private:
  CEqEdit* Editor() const;
  // Acts on the dialog's message; false when the dialog closes.
  bool Obey(MessageT message, CStyleSetDlg& dialog);
  // The selected set's settings; none without a selection or when its file
  // has none. A set that cannot be read in full is told, by its name.
  std::optional<StyleSetSettings> ReadSelected(CStyleSetDlg& dialog) const;
  const FSSpec* Selected(CStyleSetDlg& dialog) const;
  void Relist(CStyleSetDlg& dialog);
  void DeleteSelected(CStyleSetDlg& dialog);

  CEqView* mView;
  StyleSetSettings mSnapshot;
  bool mApplied = false;
  std::vector<FSSpec> mSets;  // as the dialog lists them
};
