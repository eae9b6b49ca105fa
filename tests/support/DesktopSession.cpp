/*
 * Builds a private desktop out of child processes and drives it through command-line tools. The
 * constructor checks for the tools, makes a temporary folder, then starts the X server, the bus
 * and, if asked, the window manager, in that order, since the environment given to each holds what
 * the earlier ones reported. Failures are kept in mError rather than thrown, so a caller looks at
 * Error() before using the session. Programs left running are listed in mStarted and stopped by
 * the destructor, while Run waits for its program to end; the window methods are xdotool or
 * ImageMagick commands sent through Run, whose output they parse.
 */
#include "tests/support/DesktopSession.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace dztest {
namespace {

namespace fs = std::filesystem;

struct ToolPackage {
  const char* tool;
  const char* package;
};
// Looked up by FindTool to word its message. Several tools may share a package, and a tool without
// an entry is still reported as missing, just with no package named.
constexpr ToolPackage kPackages[] = {
    {"Xvfb", "xvfb"},        {"dbus-daemon", "dbus"}, {"xdotool", "xdotool"},
    {"import", "imagemagick"}, {"convert", "imagemagick"}, {"gio", "libglib2.0-bin"},
    {"xdg-mime", "xdg-utils"}, {"update-mime-database", "shared-mime-info"},
    {"desktop-file-validate", "desktop-file-utils"}, {"xclip", "xclip"},
    {"openbox", "openbox"},  {"xprop", "x11-utils"}, {"xwininfo", "x11-utils"},
    {"xmodmap", "x11-xserver-utils"},
};

// Makes the null-terminated array the spawn call expects. The pointers lead into the strings
// given, so those must outlive the result and stay unchanged while it is in use.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Starts argv with the environment, standard output and error into a file
// (or /dev/null), and the descriptor `keep` left open as descriptor 3.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, const std::string& outFile, int keep = -1,
            const std::string& folder = {}) {
  // The actions run in the child in the order they are added. The change of folder comes first, so
  // a relative output path would be opened inside that folder.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const std::string out = outFile.empty() ? "/dev/null" : outFile;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Standard error duplicates the descriptor just opened for standard output, so both share one
  // file position and do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (keep >= 0) posix_spawn_file_actions_adddup2(&actions, keep, 3);
  // A group of its own, so that stopping it stops what it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  auto args = Pointers(argv);
  auto vars = Pointers(env);
  pid_t pid = -1;
  // posix_spawnp returns 0 or an error number, and does not report through errno. The child's
  // arguments and environment point into argv and env, which are this function's own copies and
  // live until it returns.
  const int failed = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), vars.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return failed ? -1 : pid;
}

// Asks politely first: after SIGTERM it polls 40 times, 50 ms apart, so about 2 s, then sends
// SIGKILL and waits without a limit. The pid must be a child not yet waited for. Values of 0 and
// below are turned away because kill would take them for a process group or for all processes, and
// -1 is what marks a process that was not started.
void StopProcess(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 40; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

// A file still being written is read as far as it has got, which is why StartServers can poll with
// this until a whole line is there.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The reasons are joined with "; ", so two missing tools give one line such as "a is missing; b is
// missing".
std::string MissingTools(const std::vector<std::string>& tools) {
  std::string missing;
  for (const std::string& tool : tools) {
    std::string why;
    if (FindTool(tool, &why).empty()) missing += (missing.empty() ? "" : "; ") + why;
  }
  return missing;
}

// The first executable match in PATH order wins. On success why is left untouched, which lets the
// constructor pass its error text here and still find it empty afterwards.
std::string FindTool(const std::string& tool, std::string* why) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / tool;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  if (why) {
    *why = tool + " is missing";
    for (const ToolPackage& t : kPackages)
      if (tool == t.tool) *why += " (Debian package " + std::string(t.package) + ", see scripts/packages.txt)";
  }
  return {};
}

// The condition is tested before the clock, so it runs at least once even when no time is allowed,
// and a slow test is not cut short: the wait can outlast the limit by one call of it. The steady
// clock keeps changes of the system time out of the count.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds allowed) {
  const auto end = std::chrono::steady_clock::now() + allowed;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

DesktopSession::DesktopSession(std::string screen, WindowManager manager)
    : mScreen(std::move(screen)), mManager(manager) {
  // FindTool puts its reason straight into mError. Returning here leaves the folder name empty and
  // the process ids at -1, a state the destructor copes with.
  for (const char* tool : {"Xvfb", "dbus-daemon"})
    if (FindTool(tool, &mError).empty()) return;
  if (mManager == WindowManager::kOpenbox && FindTool("openbox", &mError).empty()) return;
  // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/dz-desktop-XXXXXX";
  if (!mkdtemp(folder)) {
    mError = "cannot make a temporary folder";
    return;
  }
  mFolder = folder;
  for (const char* sub : {"config", "data", "cache", "runtime"}) fs::create_directories(mFolder + "/" + sub);
  // The XDG base directory rules want the runtime folder open to its owner alone, whatever the
  // umask left.
  fs::permissions(mFolder + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
  StartServers();
}

void DesktopSession::StartServers() {
  // Xvfb writes the display number it took to the descriptor given. Without
  // -noreset the server resets whenever its last client leaves, and a client
  // connecting during the reset (a program starting while a tool's search
  // ends) is refused its display.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    mError = "no pipe";
    return;
  }
  // Neither the display nor the bus address is known yet, so the environment passed here has no
  // entry for them.
  mXvfb = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", mScreen, "-nolisten", "tcp", "-noreset"}, Environment(),
                mFolder + "/xvfb.log", pipeEnds[1]);
  // With this copy of the write end still open, the read below would not see the end of the pipe
  // if Xvfb died early, and would block for good.
  close(pipeEnds[1]);
  std::string number;
  char c;
  while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeEnds[0]);
  // An empty number means the pipe closed before a digit came, so the server's own log is put into
  // the error.
  if (mXvfb < 0 || number.empty()) {
    mError = "Xvfb did not start: " + ReadFile(mFolder + "/xvfb.log");
    return;
  }
  // From here on Environment() includes DISPLAY, for example ":99" when the server wrote "99".
  mDisplay = ":" + number;
  const std::string addressFile = mFolder + "/bus-address";
  // The address goes to standard output, descriptor 1, which Spawn has directed into the file.
  mBus = Spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, Environment(), addressFile);
  // Waiting for the line's end avoids taking half an address. The result is not checked here,
  // because the tests below judge by what the file holds.
  WaitUntil([&] { return ReadFile(addressFile).find('\n') != std::string::npos; }, std::chrono::seconds(10));
  mBusAddress = ReadFile(addressFile);
  if (const size_t end = mBusAddress.find('\n'); end != std::string::npos) mBusAddress.resize(end);
  if (mBus < 0 || mBusAddress.empty()) mError = "dbus-daemon did not start";
  if (mError.empty() && mManager == WindowManager::kOpenbox) StartWindowManager();
}

// Openbox with its packaged configuration; it runs the start-up command
// (no shell) once it manages the screen.
void DesktopSession::StartWindowManager() {
  const std::string ready = mFolder + "/window-manager-ready";
  mWindowManager = Spawn({"openbox", "--sm-disable", "--startup", "touch " + ready}, Environment(),
                         mFolder + "/openbox.log");
  // The file appearing is the sign that windows opened from now on will be managed.
  if (mWindowManager < 0 || !WaitUntil([&] { return access(ready.c_str(), F_OK) == 0; }, std::chrono::seconds(20)))
    mError = "openbox did not start: " + ReadFile(mFolder + "/openbox.log");
}

// Programs go before the servers they are connected to, and the folder goes last, when those
// processes have been stopped. The error code form of remove_all reports a failure without
// throwing, which matters in a destructor.
DesktopSession::~DesktopSession() {
  for (pid_t pid : mStarted) StopProcess(pid);
  StopProcess(mWindowManager);
  StopProcess(mBus);
  StopProcess(mXvfb);
  if (!mFolder.empty()) {
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
  }
}

// The list is built afresh instead of copied from the test's own environment, so a variable not
// named here does not reach the programs.
std::vector<std::string> DesktopSession::Environment(const std::vector<std::string>& extra) const {
  std::vector<std::string> env = {
      "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
      "HOME=" + mFolder,
      "XDG_CONFIG_HOME=" + mFolder + "/config",
      "XDG_DATA_HOME=" + mFolder + "/data",
      "XDG_CACHE_HOME=" + mFolder + "/cache",
      "XDG_RUNTIME_DIR=" + mFolder + "/runtime",
      "GDK_BACKEND=x11",
      "NO_AT_BRIDGE=1",  // no accessibility bus to wait for
      "LANG=C.UTF-8",    // the tools read their UTF-8 arguments (the program reads no locale)
  };
  // These two are empty until StartServers has learnt them.
  if (!mDisplay.empty()) env.push_back("DISPLAY=" + mDisplay);
  if (!mBusAddress.empty()) env.push_back("DBUS_SESSION_BUS_ADDRESS=" + mBusAddress);
  for (const char* pass : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "DZ_SOURCE_DIR"})
    if (const char* value = std::getenv(pass)) env.push_back(std::string(pass) + "=" + value);
  for (const std::string& e : extra) {
    // The name keeps its "=", so "HOME=/x" replaces "HOME=" but would leave "HOMEPAGE=" alone. An
    // entry therefore has to contain "=": without one the name would be empty and match all the
    // variables.
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(env, [&](const std::string& v) { return v.compare(0, name.size(), name) == 0; });
    env.push_back(e);
  }
  return env;
}

pid_t DesktopSession::Start(const std::vector<std::string>& argv, const std::string& name,
                            const std::vector<std::string>& extraEnvironment) {
  // Output goes to name.out in the session's folder and is truncated at the start, so using a name
  // again loses the earlier output.
  const pid_t pid = Spawn(argv, Environment(extraEnvironment), mFolder + "/" + name + ".out", -1, mFolder);
  if (pid > 0) mStarted.push_back(pid);
  return pid;
}

void DesktopSession::Stop(pid_t pid) {
  // Forgotten before it is waited for: once reaped, the number may be given to another process,
  // which the destructor must not signal.
  std::erase(mStarted, pid);
  StopProcess(pid);
}

int DesktopSession::SignalAndWait(pid_t pid, int signal, std::chrono::milliseconds allowed) {
  kill(pid, signal);
  int status = 0;
  // waitpid with WNOHANG answers 0 while the program runs, and its pid once, when it has ended.
  // That call also reaps it, so StopProcess is needed just for the case where time ran out.
  const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, allowed);
  std::erase(mStarted, pid);
  if (!ended) StopProcess(pid);
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int DesktopSession::Run(const std::vector<std::string>& argv, std::string* output, std::chrono::milliseconds allowed,
                        const std::vector<std::string>& extraEnvironment) {
  // All runs share this file and each truncates it, so the output is read before returning. The
  // pid is not added to mStarted, because the program has ended by then. After a timeout the
  // output holds whatever was printed so far.
  const std::string outFile = mFolder + "/run.out";
  const pid_t pid = Spawn(argv, Environment(extraEnvironment), outFile, -1, mFolder);
  if (pid < 0) return -1;
  int status = 0;
  const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, allowed);
  if (!ended) StopProcess(pid);
  if (output) *output = ReadFile(outFile);
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool DesktopSession::FocusWindow(const std::string& title, std::chrono::milliseconds allowed) {
  std::string id;
  const bool shown = WaitUntil(
      [&] {
        // The search prints one id a line; the first is kept. A round that finds nothing leaves id
        // empty and the wait goes on.
        Run({"xdotool", "search", "--onlyvisible", "--name", title}, &id);
        id = id.substr(0, id.find('\n'));
        return !id.empty();
      },
      allowed);
  // --sync makes xdotool wait until the focus has moved, so keys sent next reach this window. The
  // result says that a window showed, not that it took the focus.
  if (shown) Run({"xdotool", "windowfocus", "--sync", id});
  return shown;
}

// The exit status is dropped, so a tool that could not be started looks like one that printed
// nothing.
std::string DesktopSession::Tool(const std::vector<std::string>& argv) {
  std::string out;
  Run(argv, &out, std::chrono::seconds(20));
  return out;
}

// At 150 ms a key, a list of some 130 keys comes near the 20 s that Tool allows; longer input
// should be split.
void DesktopSession::Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> argv = {"xdotool", "key", "--delay", "150"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  Tool(argv);
}

// With --shell the tool prints NAME=value lines. A line "X=40" sets x to 40, and a coordinate with
// no such line stays -1.
DesktopSession::Place DesktopSession::PlaceOf(const std::string& window) {
  std::istringstream lines(Tool({"xdotool", "getwindowgeometry", "--shell", window}));
  Place place;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("X=", 0) == 0) place.x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) place.y = std::stoi(line.substr(2));
  }
  return place;
}

std::vector<std::string> DesktopSession::SearchWindows(const std::string& by, const std::string& value) {
  std::string out;
  Run({"xdotool", "search", "--onlyvisible", by, value}, &out);
  std::vector<std::string> ids;
  std::stringstream lines(out);
  for (std::string id; std::getline(lines, id);)
    if (!id.empty()) ids.push_back(id);
  return ids;
}

std::vector<std::string> DesktopSession::WindowsNamed(const std::string& pattern) {
  return SearchWindows("--name", pattern);
}

std::vector<std::string> DesktopSession::WindowsOfClass(const std::string& className) {
  return SearchWindows("--class", className);
}

// When several windows match, the first one xdotool lists is taken.
std::string DesktopSession::AwaitWindow(const std::string& pattern, std::chrono::milliseconds allowed) {
  std::string id;
  WaitUntil(
      [&] {
        const std::vector<std::string> found = WindowsNamed(pattern);
        if (!found.empty()) id = found.front();
        return !id.empty();
      },
      allowed);
  return id;
}

// Run works in the session's folder, so a relative path puts the picture there.
bool DesktopSession::Screenshot(const std::string& window, const std::string& path) {
  return Run({"import", "-window", window, path}) == 0;
}

}  // namespace dztest
