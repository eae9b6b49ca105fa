// The application object: the top of the commander chain, the event loop and
// the model object that system events are addressed to.
//
// Run() prepares (MakeMenuBar, MakeModelDirector, Initialize, the application
// as target, the menus' status) and only then enters the processing state;
// an exception while preparing leaves the state unset and Run returns. Each
// pass of the loop is guarded: an LException goes to CatchException, an error
// code thrown as a number to CatchExceptionCode, anything else (memory
// exhaustion included) is dropped with one line on stderr; the loop goes on.
//
// Menu choices made on the desktop are queued (PostMenuChoice) and run at the
// start of the next pass, never inside the toolkit's callback.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/base/LException.h"
#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LEventDispatcher.h"
#include "platform/framework/core/LModelObject.h"

class LDocument;
class LMenuBar;

enum class EProgramState { StartingUp, ProcessingEvents, Quitting };

class LApplication : public LCommander, public LEventDispatcher, public LModelObject {
 public:
  LApplication();
  ~LApplication() override;

  static LApplication* GetApplication() { return sApplication; }

  void Run();
  // The run set-up; false (and the state left unset) when a step threw.
  bool Prepare();
  // One guarded pass of the loop.
  void RunPass();
  EProgramState GetState() const { return mState; }
  void SetState(EProgramState state) { mState = state; }

  // Quits when every commander allows it (documents ask, save or discard by
  // the option 'ask ', 'yes ' or 'no  '): the sub commanders (documents and
  // windows) are closed and the state becomes Quitting. A cancel stops the
  // quit and leaves every document open.
  virtual void DoQuit(FourCharCode saveOption = kAEAsk);

  void ProcessNextEvent() override;
  void PostMenuChoice(CommandT command) { mMenuChoices.push_back(command); }
  // The desktop is about to show a menu: its items' status, with that reason.
  void MenuOpening(ResIDT menuID);

  bool ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override;

  // System events: the result code of handling one (noErr, or the error).
  OSErr ReceiveAppleEvent(const AppleEvent& event, AppleEvent& reply);
  void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, SInt32 number) override;

  LMenuBar* GetMenuBar() const { return mMenuBar.get(); }

 protected:
  // The run set-up's steps. The base's menu bar is empty; a program reads its
  // own ('MBAR' 128).
  virtual void MakeMenuBar();
  virtual void MakeModelDirector() {}
  virtual void Initialize() {}
  virtual void ShowAboutBox() {}
  virtual void DoPreferences() {}
  virtual void DoReopenApp() {}
  // After the open-application event.
  virtual void StartUp() {}

  virtual void CatchException(const LException& exception);
  virtual void CatchExceptionCode(SInt32 code);

  std::unique_ptr<LMenuBar> mMenuBar;

 private:
  void RunMenuChoices();

  EProgramState mState = EProgramState::StartingUp;
  std::deque<CommandT> mMenuChoices;
  std::string mTellTarget;  // the name of the object events go to, or empty
  static inline LApplication* sApplication = nullptr;
};

// An application of documents: New, Open, the open and print events; its
// documents are its sub commanders.
class LDocApplication : public LApplication {
 public:
  virtual LDocument* MakeNewDocument() { return nullptr; }
  // The open dialog, then OpenDocument for each file chosen.
  virtual void ChooseDocument();
  virtual void OpenDocument(FSSpec* spec) {}
  virtual void PrintDocument(FSSpec* spec) {}

  bool ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override;
  void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, SInt32 number) override;
  // A document, by its descriptor.
  LModelObject* GetModelByName(const std::string& name) override;


 protected:
  // The open-application event: a new document.
  void StartUp() override;
};
