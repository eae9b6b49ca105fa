/*
 * Runs a document's close, save and quit decisions, whether they come from a menu command, an
 * Apple event or its window. All of them rest on two states, modified and specified, and closing
 * or quitting with a save goes through SaveBeforeClosing. Close deletes the object, so nothing may
 * use the document after it.
 */
#include "platform/framework/core/LDocument.h"

#include "platform/base/LException.h"
#include "platform/framework/core/LWindow.h"

namespace {

// The top of the chain above `commander` that is no document's.
LCommander* OutsideDocuments(LCommander* commander) {
  LCommander* place = commander;
  // Walks to the very top, so the outermost document decides. From a window in DocB under DocA
  // under App, place becomes DocA, then App; with no document in the chain it stays the given
  // commander.
  for (LCommander* c = commander; c; c = c->GetSuperCommander())
    if (dynamic_cast<LDocument*>(c)) place = c->GetSuperCommander();
  return place;
}

}  // namespace

LDocument::LDocument(LCommander* superCommander) : LCommander(OutsideDocuments(superCommander)) {}

StringPtr LDocument::GetDescriptor(Str255 outName) const {
  outName[0] = 0;
  return outName;
}

bool LDocument::AskSaveAs(FSSpec& outSpec, bool) {
  Str255 name;
  GetDescriptor(name);
  // The name is a Pascal string: byte 0 holds the length and the text starts at byte 1.
  if (!ChooseFileToSave(std::string(reinterpret_cast<const char*>(name + 1), name[0]), &outSpec)) return false;
  DoAESave(outSpec, GetFileType());
  return true;
}

DialogItemIndex LDocument::AskSaveChanges(bool) {
  Str255 name;
  GetDescriptor(name);
  ParamText(name, nullptr, nullptr, nullptr);
  return CautionAlert(kSaveChangesAlertID);
}

bool LDocument::SaveBeforeClosing() {
  if (IsSpecified()) {
    DoSave();
  } else {
    FSSpec spec;
    if (!AskSaveAs(spec, false)) return false;
  }
  // DoSave and DoAESave return nothing, so the modified state is the only sign of success. An
  // override that saves must clear it, or the document will refuse to close.
  return !IsModified();
}

void LDocument::AttemptClose(bool) {
  if (IsModified()) {
    switch (AskSaveChanges(false)) {
      case kSaveChangesSave:
        if (!SaveBeforeClosing()) return;
        break;
      case kSaveChangesDontSave: break;
      // Cancel, or any unexpected answer, keeps the document open.
      default: return;
    }
  }
  Close();
}

bool LDocument::AttemptQuitSelf(SInt32 saveOption) {
  // An unmodified document agrees under every option, without a question.
  if (!IsModified() || saveOption == SInt32(kAENo)) return true;
  if (saveOption == SInt32(kAEAsk)) {
    const DialogItemIndex answer = AskSaveChanges(true);
    if (answer == kSaveChangesDontSave) return true;
    if (answer != kSaveChangesSave) return false;
  }
  // Reached by the Save answer and by any option other than ask or no, which saves without the
  // question.
  return SaveBeforeClosing();
}

void LDocument::Close() { delete this; }

bool LDocument::ObeyCommand(CommandT command, void* ioParam) {
  FSSpec spec;
  switch (command) {
    // The document may be deleted by this call, so it returns without touching a member.
    case cmd_Close: AttemptClose(true); return true;
    case cmd_Save:
      if (IsSpecified())
        DoSave();
      else
        AskSaveAs(spec, true);
      return true;
    case cmd_SaveAs: AskSaveAs(spec, true); return true;
    case cmd_Revert: DoRevert(); return true;
    case cmd_Print: DoPrint(); return true;
    default: return LCommander::ObeyCommand(command, ioParam);
  }
}

void LDocument::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                                  StringPtr outName) {
  switch (command) {
    case cmd_Close:
    case cmd_SaveAs:
    case cmd_Print: outEnabled = true; break;
    // A new, untouched document has no file, so Save is enabled and Revert is not; once saved and
    // unchanged, both are disabled.
    case cmd_Save: outEnabled = IsModified() || !IsSpecified(); break;
    case cmd_Revert: outEnabled = IsModified() && IsSpecified(); break;
    default: LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
  }
}

void LDocument::HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, SInt32 number) {
  switch (number) {
    case ae_Save: {
      const AEDesc* file = event.Find(keyAEFile);
      // Only a list of exactly one file counts as a destination; otherwise the event acts like a
      // plain Save.
      if (file && file->files.size() == 1) {
        FSSpec spec = file->files.front();
        DoAESave(spec, event.CodeOr(keyAEFileType, GetFileType()));
      } else if (IsSpecified()) {
        DoSave();
      } else if (FSSpec spec; !AskSaveAs(spec, false)) {
        // Turns the user's cancel into an error, so the event does not end as a success.
        LException::Throw(userCanceledErr);
      }
      return;
    }
    case ae_Close: {
      const SInt32 option = SInt32(event.CodeOr(keyAESaveOptions, kAEAsk));
      // The quit check does the asking and saving here too; a refusal throws before Close is
      // reached.
      if (!AttemptQuitSelf(option)) LException::Throw(userCanceledErr);
      Close();
      return;
    }
    case ae_Print: DoPrint(); return;
    default: LModelObject::HandleAppleEvent(event, reply, result, number);
  }
}

// ---- One window ----------------------------------------------------------------------------

StringPtr LSingleDoc::GetDescriptor(Str255 outName) const {
  if (!mWindow) return LDocument::GetDescriptor(outName);
  return mWindow->GetDescriptor(outName);
}

bool LSingleDoc::AllowSubRemoval(LCommander* sub) {
  if (sub != mWindow) return true;
  AttemptClose(false);  // the document goes, and its window with it
  // False even when the user cancelled: the caller must not remove the window itself, as it is
  // either gone with the document or staying.
  return false;
}
