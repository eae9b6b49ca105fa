/*
 * Turns the messages of a modal dialog into file operations on a folder of style sets and into
 * changes to one document. The constructor takes a snapshot of the document's settings; the modal
 * loop then hands each message to Obey, which works on the selected row. Rows are indexes into
 * mSets, so the object and the dialog must hold the same list, and Relist renews both together.
 * Names the user types go through AskName and InFolder before they become paths. Once setStyleSet
 * has marked the document as touched, Cancel puts the snapshot back.
 */
#include "dialogs/CStyleSet.h"

#include <cstring>
#include <optional>
#include <system_error>

#include "dialogs/CStyleSetManager.h"
#include "dialogs/StyleSetDialogs.h"
#include "dialogs/StyleSetNames.h"
#include "editor/core/CEqEdit.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "model/kvf/KvfWriter.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/folders/Folders.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/framework/dialogs/StModalDrawingState.h"
#include "view/CEqView.h"

namespace fs = std::filesystem;

namespace {

constexpr SInt16 kQuestionAlert = 128;  // item 1 deletes
constexpr SInt16 kCautionAlert = 129;

// The reason is read from LastFileErrno, so this has to follow the failed file operation directly,
// before another one can replace it.
void TellFailure(UInt16 message) {
  CautionAlertToUser(kMessageStrings, message, std::strerror(LastFileErrno()), kCautionAlert);
}

// The folder's file of that name; none for a name that is no plain file
// name or when there is no folder.
std::optional<fs::path> InFolder(const std::string& fileName) {
  fs::path folder;
  if (!IsPlainFileName(fileName) || !CStyleSetManager::getStyleSetFolder(&folder)) return std::nullopt;
  fs::path file = folder / fileName;
  // Joining can leave the folder: "a/b" would give the parent folder/a, and an absolute name
  // replaces the folder altogether. Only a direct child passes.
  if (file.parent_path() != folder) return std::nullopt;
  return file;
}

// Whether any entry of the folder, whatever its kind and whether listed or
// not, has that name to a person; a folder that cannot be read has them all.
bool NameTaken(const fs::path& file, const fs::path& except = {}) {
  std::error_code ec;
  fs::directory_iterator entries(file.parent_path(), ec);
  // A failed increment sets ec and ends the walk, and the error then counts as a taken name on
  // return. With the default empty `except` no entry is skipped.
  for (; !ec && entries != fs::directory_iterator(); entries.increment(ec))
    if (entries->path() != except && IsSameStyleSetName(entries->path().filename().string(), file.filename().string()))
      return true;
  return bool(ec);
}

// Runs a name dialog until OK brings a name `accept` takes (it answers
// whether the dialog closes) or Cancel; an unusable name beeps and the
// dialog stays.
template <class Dialog, class Prepare, class Accept>
void AskName(Prepare&& prepare, Accept&& accept) {
  // Declared before the handler and therefore destroyed after it, so the drawing state outlasts
  // the dialog.
  StModalDrawingState drawing;
  StDialogHandler handler(Dialog::kLayoutID, nullptr);
  auto* dialog = dynamic_cast<Dialog*>(handler.GetDialog());
  if (dialog == nullptr) LException::Throw(kNilPointerError);
  prepare(*dialog);
  dialog->Show();
  for (;;) {
    const MessageT message = handler.DoDialog();
    if (message == msg_Cancel) return;
    if (message != msg_OK) continue;
    const std::optional<std::string> fileName = StyleSetFileName(dialog->getStyleSetName());
    // A name can fail in two places, when it is turned into a file name and when it is placed in
    // the folder; both end in the same beep.
    const std::optional<fs::path> file = fileName ? InFolder(*fileName) : std::nullopt;
    if (!file) {
      SysBeep(1);
      continue;
    }
    // When `accept` answers false the dialog stays open with its text, and the user can try
    // another name.
    if (accept(*file)) return;
  }
}

}  // namespace

CStyleSet::CStyleSet(CEqView* view) : mView(view) {
  if (CEqEdit* doc = Editor()) mSnapshot = StyleSetSettings::OfDocument(*doc);
}

CEqEdit* CStyleSet::Editor() const { return mView != nullptr ? mView->GetEditor() : nullptr; }

void CStyleSet::doStyleSetDlg() {
  if (Editor() == nullptr) return;
  // If the folder cannot be read, mSets keeps what it held, which on a first run is an empty list.
  CStyleSetManager::getStyleSetList(&mSets);
  StModalDrawingState drawing;
  StDialogHandler handler(CStyleSetDlg::kLayoutID, nullptr);
  auto* dialog = dynamic_cast<CStyleSetDlg*>(handler.GetDialog());
  if (dialog == nullptr) LException::Throw(kNilPointerError);
  dialog->Show();
  dialog->setStyleSetList(mSets);
  while (Obey(handler.DoDialog(), *dialog)) {
  }
}

bool CStyleSet::Obey(MessageT message, CStyleSetDlg& dialog) {
  std::optional<StyleSetSettings> set;
  switch (message) {
    case msg_OK:
      // Without a selection, or with a set that yields no settings, OK changes nothing and still
      // closes the dialog.
      if ((set = ReadSelected(dialog))) setStyleSet(*set);
      return false;
    case msg_Cancel: takeBack(); return false;
    case CStyleSetDlg::kSaveNew:
      saveCurrentStyleSet();
      Relist(dialog);
      return true;
    case CStyleSetDlg::kSaveOver:
      // The file keeps its name, so the list needs no second reading here, unlike after a new set,
      // a rename or a deletion.
      if (const FSSpec* set = Selected(dialog)) saveStyleSetOfDocument(FSpFileName(*set));
      return true;
    case CStyleSetDlg::kRename:
      // The pointer leads into mSets, which Relist replaces, so it must not be used after the next
      // line.
      if (const FSSpec* set = Selected(dialog)) renameSelected(*set);
      Relist(dialog);
      return true;
    case CStyleSetDlg::kDelete: DeleteSelected(dialog); return true;
    case CStyleSetDlg::kMakeDefault:
      if (Selected(dialog) == nullptr) return false;
      if ((set = ReadSelected(dialog))) makeDefault(*set);
      return true;
    case CStyleSetDlg::kApply:
      if (Selected(dialog) == nullptr) return false;
      if ((set = ReadSelected(dialog))) setStyleSet(*set);
      return true;
    default: return true;
  }
}

const FSSpec* CStyleSet::Selected(CStyleSetDlg& dialog) const {
  const SInt32 row = dialog.getSelectedFSSpec();
  // With three sets, rows 0 to 2 give a set, while -1 and 3 give null. The pointer holds only
  // until mSets is read again.
  return row >= 0 && size_t(row) < mSets.size() ? &mSets[size_t(row)] : nullptr;
}

std::optional<StyleSetSettings> CStyleSet::ReadSelected(CStyleSetDlg& dialog) const {
  const FSSpec* set = Selected(dialog);
  CEqEdit* doc = Editor();
  if (set == nullptr || doc == nullptr) return std::nullopt;
  std::string text, loss;
  std::optional<StyleSetSettings> settings;
  if (CStyleSetManager::loadSelectedStyleSet(*set, &text, &loss))
    settings = CStyleSetManager::loadStyleSetWithContent(*doc, text, &loss);
  // Both reading steps report through `loss`. No settings and no reason gets this general wording;
  // settings with a loss are told to the user and still returned, so the caller uses what could be
  // read.
  if (!settings && loss.empty()) loss = "it holds no settings";
  if (!loss.empty())
    CautionAlertToUser(kMessageStrings, msg::kStyleSetNotRead, {QuotedName(FSpFileName(*set)), loss}, kCautionAlert);
  return settings;
}

// The list read again has no selection.
void CStyleSet::Relist(CStyleSetDlg& dialog) {
  CStyleSetManager::getStyleSetList(&mSets);
  dialog.setStyleSetList(mSets);
  dialog.setEnabledButton(false);
  dialog.Refresh();
}

void CStyleSet::DeleteSelected(CStyleSetDlg& dialog) {
  const FSSpec* set = Selected(dialog);
  // Without a selection the question is not asked, and any answer but item 1 leaves the file
  // alone.
  if (set == nullptr || CautionAlertToUser(kMessageStrings, msg::kDeleteStyleSet, kQuestionAlert) != 1) return;
  if (DeleteFile(set->path) != noErr) TellFailure(msg::kStyleSetNotDeleted);
  Relist(dialog);
}

bool CStyleSet::saveCurrentStyleSet() {
  if (Editor() == nullptr) return false;
  bool saved = false;
  AskName<CSaveCurrentStyleSetDialog>([](CSaveCurrentStyleSetDialog&) {},
                                      [&](const fs::path& file) {
                                        // A taken name closes this dialog after the note, because
                                        // the answer is true either way; renameSelected keeps its
                                        // dialog open instead.
                                        if (NameTaken(file))
                                          NoteAlertToUser(kMessageStrings, msg::kStyleSetNameTaken);
                                        else
                                          saved = saveStyleSetOfDocument(file.filename().string());
                                        return true;
                                      });
  return saved;
}

bool CStyleSet::saveStyleSetOfDocument(const std::string& fileName) {
  CEqEdit* doc = Editor();
  const std::optional<fs::path> file = InFolder(fileName);
  if (doc == nullptr || !file) return false;
  HString information, settings;
  eq_save_information(*doc, information);
  eq_save_setting(*doc, settings, EQCOLOR_SAVE_ALL);
  // The two sections are joined first, information before settings, so that a single write carries
  // the whole file.
  const std::string bytes = std::string(information.view()) + std::string(settings.view());
  if (WriteFileAtomically(*file, bytes) != noErr) {
    TellFailure(msg::kStyleSetNotSaved);
    return false;
  }
  // The result is not needed for listing: isStyleSetFile also accepts a file by the ending of its
  // name.
  SetFileTypeAndCreator(*file, CStyleSetManager::kFileType, CStyleSetManager::kFileCreator);
  return true;
}

bool CStyleSet::renameSelected(FSSpec spec) {
  if (Editor() == nullptr) return false;
  bool renamed = false;
  AskName<CStyleSetRenameDlg>([&](CStyleSetRenameDlg& dialog) { dialog.setOldName(StyleSetShownName(spec.path)); },
                              [&](const fs::path& file) {
                                // A change of case or marks alone is no new name.
                                if (IsSameStyleSetName(StyleSetShownName(file), StyleSetShownName(spec.path)))
                                  return true;
                                // The set's own file is left out of the search, so only other
                                // entries can refuse the new name.
                                if (NameTaken(file, spec.path)) {
                                  NoteAlertToUser(kMessageStrings, msg::kStyleSetNameTaken);
                                  return false;
                                }
                                // Another entry could take the name after the check above, so the
                                // rename itself must not replace one either.
                                renamed = RenameWithoutReplacing(spec.path, file) == noErr;
                                if (!renamed) TellFailure(msg::kStyleSetNotRenamed);
                                return true;
                              });
  return renamed;
}

void CStyleSet::setStyleSet(const StyleSetSettings& set) {
  if (Editor() == nullptr) return;
  CStyleSetManager::PutStyleSet(*mView, set);
  // Set even if PutStyleSet found nothing to change; takeBack compares again and adds no step for
  // a document that already matches the snapshot.
  mApplied = true;
}

void CStyleSet::makeDefault(const StyleSetSettings& set) {
  if (Editor() == nullptr) return;
  MakeStyleSetTheDefaults(set);
  // This goes past PutStyleSet, so no comparison comes first, and the set's arrows are not handed
  // over, only its four tables.
  CStyleSetManager::ChangeWholeEquation(*mView, [&](CEqEdit& edit) {
    return edit.EDefine_StyleSet(set.sizes, set.spacing, set.styles, reinterpret_cast<const char*>(set.gaps));
  });
}

void CStyleSet::takeBack() {
  // Without an applied set the snapshot is left unused, so changes made by other means are not
  // undone here.
  if (!mApplied || Editor() == nullptr) return;
  CStyleSetManager::PutStyleSet(*mView, mSnapshot);
}
