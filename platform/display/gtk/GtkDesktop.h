// The desktop backend on GTK 3: shows the program's windows as desktop
// windows and feeds the user's mouse, keys, input method, wheel, screens and
// program switches into the event queue. Only the program links it; tests,
// runs without a display and command-line export stay headless.
//
// One instance a session: the first launch registers on the session bus; a
// later launch hands its request to the first and ends without opening the
// display.
#pragma once

#include <string>
#include <vector>

// What a launch asks of the program.
struct DesktopRequest {
  enum class Kind { kOpenApplication, kOpenDocuments, kReopen, kPrint };
  Kind kind = Kind::kOpenApplication;
  std::vector<std::string> paths;  // absolute
};

// Called from inside WaitNextEvent, while the program waits for events, with
// the first launch's request and then each later launch's.
using DesktopRequestHandler = void (*)(const DesktopRequest& request);

enum class DesktopRole {
  kFirst,      // the session's instance: the desktop is running
  kAlone,      // no session bus: the desktop is running, unregistered
  kForwarded,  // a later launch: the request went to the first; end now
  kFailed,     // no display, or the request could not be handed on
};

// Sets up the desktop for `launch` (relative paths already resolved).
DesktopRole StartGtkDesktop(const DesktopRequest& launch, DesktopRequestHandler handler);
// Closes the windows shown and leaves the session bus.
void StopGtkDesktop();
