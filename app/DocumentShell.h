// The program's smallest application, until the application and document
// classes take over: the top commander and the event loop, and one window
// per opened equation file showing its equation. Typing a character adds it
// at the end of the equation (the editor's typing replaces this). Command-W
// closes the front window, Command-Q ends the run.
#pragma once

#include <string>

#include "platform/framework/LCommander.h"
#include "platform/framework/LEventDispatcher.h"

class LWindow;

class DocumentShell : public LCommander, public LEventDispatcher {
 public:
  DocumentShell();
  ~DocumentShell() override;

  // Opens an equation file in a new window, or brings its window forward
  // when it is open already; false, with a line on standard error, when the
  // file cannot be read.
  bool OpenDocument(const std::string& path);
  // Brings the front window forward (a later launch without files).
  void Reopen();

  // Passes of the event loop until Quit.
  void Run();
  void Quit() { mRunning = false; }

  // The caret's blink is the next thing due when nothing happens.
  UInt32 SleepTime() const override { return GetCaretTime(); }
  bool ObeyCommand(CommandT command, void* ioParam) override;
  bool HandleKeyPress(const EventRecord& event) override;

 private:
  bool mRunning = true;
};
