// dezodavov: the equation editor. The command line says what to do: open
// documents on the desktop (in the session's running instance when there is
// one), print them, or export without a display.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/BatchExport.h"
#include "app/CommandLine.h"
#include "app/CEqApp.h"
#include "app/UserDataSetup.h"
#include "platform/base/LException.h"
#include "platform/base/WalkHops.h"
#include "platform/display/DesktopBackend.h"
#include "platform/events/Events.h"
#include "platform/framework/dialogs/UModalAlerts.h"

namespace {

CEqApp* gApp = nullptr;
// Requests the desktop hands on before the application is made: a note
// shown while it starts (damaged preferences) runs the event loop, and the
// launch's own request comes in then.
std::vector<DesktopRequest> gEarlyRequests;

// What a launch asks, as the system event the application takes.
AppleEvent EventOf(const DesktopRequest& request) {
  AppleEvent event;
  switch (request.kind) {
    case DesktopRequest::Kind::kOpenApplication: event.number = ae_OpenApp; break;
    case DesktopRequest::Kind::kReopen: event.number = ae_ReopenApp; break;
    case DesktopRequest::Kind::kOpenDocuments: event.number = ae_OpenDoc; break;
    case DesktopRequest::Kind::kPrint: event.number = ae_PrintDoc; break;
  }
  if (!request.paths.empty()) {
    std::vector<FSSpec> files;
    for (const std::string& path : request.paths) files.push_back(FSSpec{path});
    event.PutFiles(keyDirectObject, std::move(files));
  }
  return event;
}

void HandleRequest(const DesktopRequest& request) {
  if (gApp) gApp->PostAppleEvent(EventOf(request));
  else gEarlyRequests.push_back(request);
}

// The launch's request with its paths made absolute: a later launch hands
// them to an instance that runs in another folder.
DesktopRequest LaunchRequest(const CommandLine& line) {
  DesktopRequest request;
  switch (line.action) {
    case CommandLine::Action::kOpenDocuments: request.kind = DesktopRequest::Kind::kOpenDocuments; break;
    case CommandLine::Action::kPrint: request.kind = DesktopRequest::Kind::kPrint; break;
    default: request.kind = DesktopRequest::Kind::kOpenApplication; break;
  }
  for (const std::string& file : line.files) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    request.paths.push_back(error ? file : absolute.lexically_normal().string());
  }
  return request;
}

// The log DZ_EVENT_LOG names, for a test to follow the program: the events
// of the desktop's run loop and the hops of a request (platform/base/WalkHops.h).
std::FILE* OpenEventLog() {
  const char* path = std::getenv("DZ_EVENT_LOG");
  if (path == nullptr || *path == '\0') return nullptr;
  std::FILE* log = std::fopen(path, "a");
  if (log == nullptr) std::fprintf(stderr, "dezodavov: cannot write the event log %s\n", path);
  return log;
}

int RunOnDesktop(const CommandLine& line, std::FILE* eventLog) {
  std::string loadError;
  const DesktopBackend* desktop = LoadDesktopBackend(loadError);
  if (desktop == nullptr) {
    std::fprintf(stderr, "dezodavov: %s\n", loadError.c_str());
    return 1;
  }
  // A later launch hands its request on and ends before the application is
  // made; the first gets its request as a system event once it runs.
  switch (desktop->start(LaunchRequest(line), &HandleRequest)) {
    case DesktopRole::kForwarded: return 0;
    case DesktopRole::kFailed: return 1;
    case DesktopRole::kFirst:
    case DesktopRole::kAlone: break;
  }
  InstallAlertDialogs();
  // The desktop runs before the folder is made: Shift comes from its key map.
  SetUpUserDataFolder();
  CEqApp::InstallTerminationSignals();
  {
    CEqApp app;
    gApp = &app;
    for (const DesktopRequest& request : std::exchange(gEarlyRequests, {})) app.PostAppleEvent(EventOf(request));
    SetEventLog(eventLog);
    app.Run();
    SetEventLog(nullptr);
    gApp = nullptr;
  }
  desktop->stop();
  return 0;
}

int Run(const CommandLine& line, std::FILE* eventLog) {
  switch (line.action) {
    case CommandLine::Action::kHelp: std::fputs(CommandLineUsage(), stdout); return 0;
    case CommandLine::Action::kVersion: std::puts("Dezodavov 9.3"); return 0;
    case CommandLine::Action::kUsageError:
      std::fprintf(stderr, "dezodavov: %s\n%s", line.error.c_str(), CommandLineUsage());
      return kUsageExitStatus;
    case CommandLine::Action::kExport: RunExport(line);
    case CommandLine::Action::kOpenApplication:
    case CommandLine::Action::kOpenDocuments:
    case CommandLine::Action::kPrint: return RunOnDesktop(line, eventLog);
  }
  return 1;
}

}  // namespace

// What escapes the program's own handling ends it with a message, never
// with an abort.
int main(int argc, char** argv) {
  try {
    // Kept to the end: an export ends the process from inside.
    std::FILE* eventLog = OpenEventLog();
    SetWalkHopLog(eventLog);
    return Run(ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc)), eventLog);
  } catch (...) {
    std::fprintf(stderr, "dezodavov: %s\n", CurrentExceptionText().c_str());
    return 1;
  }
}
