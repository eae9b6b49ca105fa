// A desktop of its own for a desktop test: an X server (Xvfb), a session
// bus (dbus-daemon) and, when asked, a window manager (openbox), with HOME
// and the XDG folders in a temporary folder, all
// started here and stopped by their process ids. Programs run in it with
// that environment, in that folder. A missing tool is reported with the package that has it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace dztest {

// A tool's path on PATH, or "" (and `why` names its package).
std::string FindTool(const std::string& tool, std::string* why = nullptr);
// What is missing of the tools, with their packages; "" when all are there.
std::string MissingTools(const std::vector<std::string>& tools);
// A whole file, or "" when it cannot be read.
std::string ReadFile(const std::string& path);

// The titles of the floating tool windows a first start shows (the main
// and user toolbars, the macro clip window): neither documents nor notes.
inline constexpr char kFirstStartToolWindows[] = "^(Toolbar|User Toolbar|Macros)$";

class DesktopSession {
 public:
  // Whether a window manager runs on the desktop: openbox draws title bars
  // and frames, places, moves and stacks windows as a user's desktop does.
  enum class WindowManager { kNone, kOpenbox };
  // `screen` is Xvfb's screen: width x height x depth.
  explicit DesktopSession(std::string screen = "1024x768x24", WindowManager manager = WindowManager::kNone);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // Empty when the session runs; else what is missing or failed.
  const std::string& Error() const { return mError; }
  const std::string& Folder() const { return mFolder; }
  const std::string& Display() const { return mDisplay; }

  // The session's environment, with the extra VAR=value entries given
  // (an entry names a variable to replace it).
  std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;

  // Starts a program in the session (output into files of the session's
  // folder, named after `name`); its process id, or -1.
  pid_t Start(const std::vector<std::string>& argv, const std::string& name,
              const std::vector<std::string>& extraEnvironment = {});
  // Runs a program to its end; its exit status, -1 when it could not run or
  // ran past the time allowed (it is then stopped). Output and errors go to
  // `output` when given.
  int Run(const std::vector<std::string>& argv, std::string* output = nullptr,
          std::chrono::milliseconds allowed = std::chrono::seconds(20),
          const std::vector<std::string>& extraEnvironment = {});
  // Runs a tool to its end (20 s at most): what it printed.
  std::string Tool(const std::vector<std::string>& argv);
  // Presses keys (xdotool's names) in turn on the window with the focus,
  // 150 ms apart, as a user types them.
  void Keys(const std::vector<std::string>& keys);
  // Waits for a visible window whose title holds `title` and gives it the
  // keyboard (xdotool); false when none showed in the time allowed.
  bool FocusWindow(const std::string& title, std::chrono::milliseconds allowed);
  // The visible windows whose titles match `pattern` (xdotool's regular
  // expression), or of the program whose window class is `className`.
  std::vector<std::string> WindowsNamed(const std::string& pattern);
  std::vector<std::string> WindowsOfClass(const std::string& className);
  // The first such window once one shows; "" when none did in the time allowed.
  std::string AwaitWindow(const std::string& pattern, std::chrono::milliseconds allowed);
  // Where a window stands on the screen (xdotool); -1, -1 when it is not known.
  struct Place {
    int x = -1, y = -1;
    friend bool operator==(const Place&, const Place&) = default;
  };
  Place PlaceOf(const std::string& window);
  // A picture of a window ("root": the whole screen) as a PNG file; false
  // when none could be taken (ImageMagick's import).
  bool Screenshot(const std::string& window, const std::string& path);
  // Stops a program Start started and waits for it.
  void Stop(pid_t pid);
  // Sends a program Start started the signal and waits for it to end: its
  // exit status, or -1 when it was ended by a signal or ran past the time
  // allowed (it is then stopped).
  int SignalAndWait(pid_t pid, int signal, std::chrono::milliseconds allowed);

 private:
  void StartServers();
  void StartWindowManager();
  std::vector<std::string> SearchWindows(const std::string& by, const std::string& value);

  std::string mError;
  std::string mFolder;
  std::string mDisplay;
  std::string mScreen;
  std::string mBusAddress;
  pid_t mXvfb = -1;
  pid_t mBus = -1;
  pid_t mWindowManager = -1;
  WindowManager mManager;
  std::vector<pid_t> mStarted;
};

// How long a window, a file or an event may take to appear: the sanitizer
// build of the program starts slowly on a busy machine, and a wait ends as
// soon as it succeeds.
inline constexpr std::chrono::seconds kPatience{60};

// Polls `done` every 50 ms until it holds or the time runs out.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds allowed);

}  // namespace dztest
