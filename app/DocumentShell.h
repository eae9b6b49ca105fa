// The program's smallest application of documents, until the full
// application object takes over: each opened equation file is a document
// with one window that shows its equation. Typing a character adds it at the
// end of the equation (the editor's typing replaces this). The framework's
// commands apply: Command-W closes the front document, Command-Q quits.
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

  // Opens an equation file in a new window, or brings its window forward
  // when it is open already; a file that cannot be read is reported on
  // standard error.
  void OpenDocument(FSSpec* spec) override;
  void PrintDocument(FSSpec* spec) override;

  // A system event to take after the current pass.
  void PostAppleEvent(AppleEvent event) { mPendingEvents.push_back(std::move(event)); }
  void ProcessNextEvent() override;

  bool HandleKeyPress(const EventRecord& event) override;

 protected:
  // File: Open, Close, Quit, with their Command keys.
  void MakeMenuBar() override;
  // Brings the front document window forward (a later launch without files).
  void DoReopenApp() override;
  // The open-application event opens nothing: the program waits for files.
  void StartUp() override {}

 private:
  std::deque<AppleEvent> mPendingEvents;
};
