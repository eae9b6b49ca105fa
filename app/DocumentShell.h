// The program's smallest application of documents, until the full
// application object takes over: each document is a CEqDocument with its
// window. Typing a character adds it at the end of the equation (the
// editor's typing replaces this). The framework's commands apply: New, Open,
// Close, Save, Save As, Revert, Quit, and the Window menu's windows.
//
// The desktop hands it what a launch asks as system events (open documents,
// reopen, print), which it takes at the end of a pass of the loop, never
// inside the desktop's wait.
#pragma once

#include <deque>

#include "platform/framework/core/LApplication.h"

class DocumentShell : public LDocApplication {
 public:
  DocumentShell();
  ~DocumentShell() override;

  LDocument* MakeNewDocument() override;
  // Opens a file in a new document, or brings its window forward when it
  // is open already.
  void OpenDocument(FSSpec* spec) override;
  void PrintDocument(FSSpec* spec) override;

  // A system event to take after the current pass.
  void PostAppleEvent(AppleEvent event) { mPendingEvents.push_back(std::move(event)); }
  void ProcessNextEvent() override;

  bool HandleKeyPress(const EventRecord& event) override;
  bool ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override;

  // The menu bar: File and Window.
  static void MakeDocumentMenus();

 protected:
  void MakeMenuBar() override;
  // Brings the front document window forward (a later launch without files).
  void DoReopenApp() override;

 private:
  std::deque<AppleEvent> mPendingEvents;
};
