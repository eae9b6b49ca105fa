/*
 * Runs a program from start-up to quitting and sends commands and system events to the objects
 * that answer them. Run prepares the menus and target, then repeats passes until DoQuit changes
 * the state; a pass carries out queued menu choices before it turns to the event dispatcher, and
 * an error ends that pass, not the loop. System events enter through ReceiveAppleEvent, which
 * turns exceptions into result codes. The document-based class takes the new, open and print
 * requests first and leaves the rest to its base.
 */
#include "platform/framework/core/LApplication.h"

#include <cstdio>

#include "platform/base/LException.h"
#include "platform/framework/core/LDocument.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/UDesktop.h"

namespace {

// Turns a failed lookup into an exception, so callers can use the result without a null test.
LModelObject* ThrowIfNoSuchObject(LModelObject* object) {
  if (!object) LException::Throw(errAENoSuchObject);
  return object;
}

}  // namespace

// ---- Running -----------------------------------------------------------------------------

LApplication::LApplication() : LCommander(nullptr) {
  sApplication = this;
  SetDefaultCommander(this);
}

// Subcommanders are owned here. The loop deletes the last one until none is left, so it counts on
// a deleted subcommander leaving the list.
LApplication::~LApplication() {
  // Documents and windows go before the menu bar they may still touch.
  while (!GetSubCommanders().empty()) delete GetSubCommanders().back();
  // Another application object may have taken the place since; then its pointer is kept.
  if (sApplication == this) sApplication = nullptr;
}

void LApplication::Run() {
  if (!Prepare()) return;
  while (mState == EProgramState::ProcessingEvents) RunPass();
}

bool LApplication::Prepare() {
  try {
    // The menu bar comes first and the menu update last, once there is a target whose commands it
    // can ask about.
    MakeMenuBar();
    MakeModelDirector();
    Initialize();
    SwitchTarget(this);
    UpdateMenus();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the application could not start: %s\n", e.what());
    return false;
  }
  mState = EProgramState::ProcessingEvents;
  return true;
}

void LApplication::RunPass() {
  // A thrown number is caught only by a handler of its own type, with no conversion from SInt16 to
  // int, so each integer type handled here has its own.
  try {
    ProcessNextEvent();
  } catch (const LException& e) {
    CatchException(e);
  } catch (SInt16 code) {  // an OSErr
    CatchExceptionCode(code);
  } catch (int code) {
    CatchExceptionCode(code);
  } catch (long code) {
    CatchExceptionCode(SInt32(code));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "an event was dropped: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "an event was dropped: unknown exception\n");
  }
}

void LApplication::CatchException(const LException& exception) { CatchExceptionCode(exception.GetErrorCode()); }

void LApplication::CatchExceptionCode(SInt32 code) {
  std::fprintf(stderr, "an event ended with error %d\n", int(code));
}

void LApplication::ProcessNextEvent() {
  RunMenuChoices();
  // The pass below starts afresh: what the chosen commands changed shows in
  // the menus and tool bars now, not after the user's next event.
  if (GetUpdateCommandStatus()) UpdateMenus();
  LEventDispatcher::ProcessNextEvent();
}

void LApplication::RunMenuChoices() {
  while (!mMenuChoices.empty()) {
    const CommandT command = mMenuChoices.front();
    // Taken off the queue before it runs, so a command that throws is not tried again in the next
    // pass.
    mMenuChoices.pop_front();
    // Looked up anew for each command, as the one before may have changed the target.
    LCommander* target = GetTarget() ? GetTarget() : this;
    // The item was enabled when it was shown; the state may have moved since.
    if (!target->IsCommandEnabled(command)) continue;
    // Set before the command runs: if it throws, the next pass still brings the menus up to date.
    SetUpdateCommandStatus(true);
    target->ProcessCommand(command, nullptr);
  }
}

void LApplication::MenuOpening(ResIDT menuID) {
  if (mMenuBar) mMenuBar->UpdateMenus(GetTarget() ? GetTarget() : this, {SMenuSweepReason::kMenuOpening, menuID});
}

void LApplication::MakeMenuBar() { mMenuBar = std::make_unique<LMenuBar>(); }

void LApplication::DoQuit(FourCharCode saveOption) {
  // A refused quit deletes no subcommander here and leaves the state alone, so the program goes
  // on.
  if (!AttemptQuit(SInt32(saveOption))) return;
  while (!GetSubCommanders().empty()) delete GetSubCommanders().back();
  // Run tests this only between passes, so the current one still finishes.
  mState = EProgramState::Quitting;
}

// ---- Commands --------------------------------------------------------------------------------

bool LApplication::ObeyCommand(CommandT command, void* ioParam) {
  switch (command) {
    case cmd_About: ShowAboutBox(); return true;
    case cmd_Quit: DoQuit(kAEAsk); return true;
    default: return LCommander::ObeyCommand(command, ioParam);
  }
}

void LApplication::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                                     StringPtr outName) {
  switch (command) {
    case cmd_About: outEnabled = true; break;
    case cmd_Quit: outEnabled = !UDesktop::FrontWindowIsModal(); break;
    default: LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
  }
}

// ---- System events ----------------------------------------------------------------------------

OSErr LApplication::ReceiveAppleEvent(const AppleEvent& event, AppleEvent& reply) {
  AEDesc result;
  try {
    HandleAppleEvent(event, reply, result, event.number);
  } catch (const LException& e) {
    return OSErr(e.GetErrorCode());
  } catch (...) {
    return errAEEventFailed;
  }
  return noErr;
}

void LApplication::HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, SInt32 number) {
  switch (number) {
    case ae_OpenApp: StartUp(); return;
    case ae_Quit: DoQuit(event.CodeOr(keyAESaveOptions, kAEAsk)); return;
    case ae_ReopenApp: DoReopenApp(); return;
    case ae_Preferences: DoPreferences(); return;
    // The application's contents are not scriptable.
    case ae_GetData:
    case ae_GetDataSize:
    // All three requests end here and leave ReceiveAppleEvent as an error code.
    case ae_Print: LException::Throw(errAEEventNotHandled);
    case ae_ApplicationDied: return;
    case ae_SwitchTellTarget: {
      // Kept by name: the object may go away before the next event.
      const AEDesc* data = event.Find(keyAEData);
      // Checked before it is stored: an unknown name throws and the old tell target stays. An
      // event without data clears it.
      if (data) ThrowIfNoSuchObject(GetModelByName(data->data));
      mTellTarget = data ? data->data : std::string();
      return;
    }
    default: break;
  }
  // Other events go to the object they name, or to the tell target.
  LModelObject* target = mTellTarget.empty() ? nullptr : ThrowIfNoSuchObject(GetModelByName(mTellTarget));
  // A direct object given as text overrides the tell target for this event alone.
  if (const AEDesc* direct = event.Find(keyDirectObject); direct && direct->descriptorType == typeChar)
    target = ThrowIfNoSuchObject(GetModelByName(direct->data));
  // Sending the event to itself would come back to this method without end, so the application
  // falls back to the base class.
  if (target && target != this)
    target->HandleAppleEvent(event, reply, result, number);
  else
    LModelObject::HandleAppleEvent(event, reply, result, number);
}

// ---- Applications of documents ----------------------------------------------------------------

void LDocApplication::StartUp() { ObeyCommand(cmd_New, nullptr); }

void LDocApplication::ChooseDocument() {
  std::vector<FSSpec> files;
  if (!ChooseFilesToOpen(&files)) return;
  for (FSSpec& file : files) OpenDocument(&file);
}

bool LDocApplication::ObeyCommand(CommandT command, void* ioParam) {
  switch (command) {
    case cmd_New: MakeNewDocument(); return true;
    case cmd_Open: ChooseDocument(); return true;
    default: return LApplication::ObeyCommand(command, ioParam);
  }
}

void LDocApplication::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                                        StringPtr outName) {
  if (command == cmd_New || command == cmd_Open)
    outEnabled = !UDesktop::FrontWindowIsModal();
  else
    LApplication::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

void LDocApplication::HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result,
                                       SInt32 number) {
  if (number != ae_OpenDoc && number != ae_PrintDoc) return LApplication::HandleAppleEvent(event, reply, result, number);
  const AEDesc* list = event.Find(keyDirectObject);
  // An event without a list of files is ignored and raises no error.
  if (!list || list->descriptorType != typeAEList) return;
  // A copy: opening a document may deliver further events.
  std::vector<FSSpec> files = list->files;
  for (FSSpec& file : files) number == ae_OpenDoc ? OpenDocument(&file) : PrintDocument(&file);
}

LModelObject* LDocApplication::GetModelByName(const std::string& name) {
  for (LCommander* sub : GetSubCommanders())
    if (auto* document = dynamic_cast<LDocument*>(sub)) {
      Str255 title = {0};
      document->GetDescriptor(title);
      // title[0] is the length byte. Names are compared byte for byte, so case counts, and the
      // first document wins when two share a name.
      if (std::string(reinterpret_cast<const char*>(title + 1), title[0]) == name) return document;
    }
  return nullptr;
}
