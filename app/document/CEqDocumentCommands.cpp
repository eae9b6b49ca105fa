// The commands the document obeys itself, their menu status, closing,
// quitting and reverting.
#include <cstring>

#include "app/CEqApp.h"
#include "app/document/CEqDocument.h"
#include "app/document/CImportTeX.h"
#include "app/document/ClientContents.h"
#include "app/document/DocumentMessages.h"
#include "dialogs/CStyleSet.h"
#include "dialogs/CStyleSetManager.h"
#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "platform/base/LException.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LWindow.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "view/CEqView.h"

namespace {

// FindCommandStatus throws unless the current menu bar holds this menu.
constexpr ResIDT kFileMenuID = 129;

constexpr CommandT kImportMathML = 32151;
constexpr CommandT kStyleSetDialog = 10112, kDefaultStyleSet = 10113, kFactoryStyleSet = 10114;
// ObeyCommand puts the width question before these two and, unless the user cancels, leaves the
// work to LSingleDoc.
constexpr CommandT kWidthCheckedCommands[] = {32138, 32146};
// A color command carries its table index as the offset from the first number: 20000 is index 0,
// 20003 is index 3.
constexpr CommandT kFirstColorCommand = 20000, kLastColorCommand = 29999;

bool IsColorCommand(CommandT command) { return command >= kFirstColorCommand && command <= kLastColorCommand; }

}  // namespace

// True means go on. That is also the answer without an editor, with no positive maximum, or when
// the frame just fits: at a maximum of 400, a frame 400 wide passes and one 401 wide raises the
// question. Any button but Cancel then goes on.
bool CEqDocument::CheckMaximumWidth() {
  CEqEdit* editor = GetEditor();
  if (!editor) return true;
  HRect bounds, frame;
  editor->eq_get_all_frame(bounds, frame);
  const float maximum = editor->eq_get_view_value(editor->spacing(Sp::kMaxLineWidth), editor->eq_get_size_full());
  if (!(maximum > 0) || float(frame.right - frame.left) <= maximum) return true;
  Str255 text;
  GetIndString(text, kMessageStrings, docmsg::kWiderThanMaximum);
  ParamText(text, nullptr, nullptr, nullptr);
  return NoteAlert(docmsg::kQuestionAlert) != kAlertStdAlertCancelButton;
}

// True means the command is finished with, which includes one the user called off at the width
// question and a color index the table doesn't have. Only commands not settled here reach
// LSingleDoc.
bool CEqDocument::ObeyCommand(CommandT command, void* ioParam) {
  if (IsColorCommand(command)) {
    CEqEdit* editor = GetEditor();
    COLOR_UNIT color;
    // getByIndex gives 0 on success; on any other result color must not be read, so the command
    // ends here.
    if (!editor || !editor->m_colors || editor->m_colors->getByIndex(UInt32(command - kFirstColorCommand), &color) != 0)
      return true;
    // A selection takes the colour as one undoable step (the window that
    // passed the command up redraws it); what is typed next takes it too.
    if (editor->m_Selection.active != 0) editor->EEq_Color(color.id);
    editor->m_current_color = color.id;
    mEqView->Refresh();
    return true;
  }
  switch (command) {
    case cmd_Save:
      if (!CheckMaximumWidth()) return true;
      if (mMadeFromOutside) {
        HandContentsToClient(IsModified());
        // Marking comes before AttemptClose, which asks about changes whenever IsModified still
        // holds.
        MarkSaved();
        AttemptClose(false);
        return true;
      }
      DoSave();
      return true;
    case cmd_SaveAs: {
      if (!CheckMaximumWidth()) return true;
      FSSpec spec;
      AskSaveAs(spec, true);
      return true;
    }
    case kStyleSetDialog:
      CStyleSet(mEqView).doStyleSetDlg();
      if (theApp) theApp->StyleSetManager().updateStyleSetList();
      return true;
    case kDefaultStyleSet:
      if (theApp) theApp->StyleSetManager().setDefaultStyleSet();
      return true;
    case kFactoryStyleSet:
      if (theApp) theApp->StyleSetManager().setFactoryStyleSet();
      return true;
    case kCmdImportTeX: CImportTeX(this).import(); return true;
    // The new documents get this document's own super commander as theirs. The result is dropped,
    // so a failed import still counts as obeyed.
    case kImportMathML: ImportMathMLFiles(GetSuperCommander()); return true;
    default: break;
  }
  for (CommandT checked : kWidthCheckedCommands)
    if (command == checked && !CheckMaximumWidth()) return true;
  return LSingleDoc::ObeyCommand(command, ioParam);
}

void CEqDocument::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                                    StringPtr outName) {
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  // This precondition holds for every command, and it throws before any output is written.
  if (!bar || !bar->FetchMenu(kFileMenuID)) LException::Throw(kNilPointerError);
  if (IsColorCommand(command)) {
    CEqEdit* editor = GetEditor();
    if (!editor) LException::Throw(kNilPointerError);
    // Without a color table the outputs stay as the caller set them.
    if (!editor->m_colors) return;
    COLOR_UNIT color;
    outUsesMark = true;
    outEnabled = editor->m_colors->getByIndex(UInt32(command - kFirstColorCommand), &color) == 0;
    // outEnabled is tested first because color is filled only when the lookup succeeded.
    outMark = outEnabled && color.id == editor->m_current_color ? kCheckMark : kNoMark;
    return;
  }
  switch (command) {
    case cmd_Save:
      // outName may be null. A client document shows a different Save text.
      if (outName)
        GetIndString(outName, kMessageStrings, mMadeFromOutside ? docmsg::kClientSaveItemText : docmsg::kSaveItemText);
      outEnabled = GetEditor() != nullptr;
      return;
    case cmd_SaveAs:
    case kCmdImportTeX:
    case kImportMathML: outEnabled = true; return;
    case kStyleSetDialog:
    case kDefaultStyleSet:
    case kFactoryStyleSet: outEnabled = GetEditor() != nullptr; return;
    // Revert reads the file again: there must be a file, and changes to drop.
    case cmd_Revert: outEnabled = mFile && IsSpecified() && IsModified(); return;
    default: LSingleDoc::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
  }
}

// Asks before dropping the changes, then reads the file again.
void CEqDocument::DoRevert() {
  // Repeats the conditions that enable cmd_Revert, so a direct call is held to them too; mFile is
  // dereferenced below.
  if (!mFile || !IsSpecified() || !IsModified()) return;
  Str255 question;
  GetIndString(question, kMessageStrings, docmsg::kRevertQuestion);
  ParamText(question, nullptr, nullptr, nullptr);
  if (CautionAlert(docmsg::kQuestionAlert) != kAlertStdAlertOKButton) return;
  FSSpec spec;
  // The specifier is copied out first because OpenFile begins by resetting mFile.
  mFile->GetSpecifier(spec);
  if (OpenFile(spec))
    MarkSaved();
  else
    TellNoEquation(spec);
  mEqView->Refresh();
}

// ---- Closing ---------------------------------------------------------------------------------

void CEqDocument::HandContentsToClient(bool withContents) {
  // The client's EPS and picture come with the picture exports; until then
  // a client learns only that the document is done.
  (void)withContents;
  sendContentsToClients(mClientSlot, nullptr, nullptr);
  WaitForClient(mClientSlot);
}

void CEqDocument::AttemptClose(bool recordIt) {
  if (!mMadeFromOutside) {
    // Stored before the base class closes the window, so the position is kept even if the user
    // then cancels.
    if (mIsNewUntitled && mWindow) mWindow->GetGlobalBounds(CEqPref::sNewWinLocation);
    LSingleDoc::AttemptClose(recordIt);
    return;
  }
  bool withContents = false;
  if (IsModified()) {
    const DialogItemIndex answer = AskSaveChanges(false);
    // Cancel leaves before anything is sent, so the document stays open and the client hears
    // nothing.
    if (answer == kSaveChangesCancel) return;
    withContents = answer == kSaveChangesSave;
  }
  // Reached for unchanged documents and declined changes too: the client is told in each case, and
  // before Close.
  HandContentsToClient(withContents);
  Close();
}

// A client document at quit follows the close rule: it hands its contents
// over only when the user chose to save them.
bool CEqDocument::AttemptQuitSelf(SInt32 saveOption) {
  if (!mMadeFromOutside) return LSingleDoc::AttemptQuitSelf(saveOption);
  bool withContents = false;
  // kAENo skips the question and leaves withContents false. kAEAsk puts the question; any other
  // option keeps the preset answer, so a changed document counts as saved without asking.
  if (IsModified() && saveOption != SInt32(kAENo)) {
    DialogItemIndex answer = kSaveChangesSave;
    if (saveOption == SInt32(kAEAsk)) answer = AskSaveChanges(true);
    // False reports the quit as refused, with the client not yet told.
    if (answer == kSaveChangesCancel) return false;
    withContents = answer == kSaveChangesSave;
  }
  HandContentsToClient(withContents);
  // Marked saved even when the user declined to save; unlike AttemptClose, this path doesn't call
  // Close itself.
  MarkSaved();
  return true;
}
