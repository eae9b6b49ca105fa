// Running an outside program from a test (pdflatex, pdftoppm...), with its
// output thrown away so that only the files it writes are looked at.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestPaths.h"

extern char** environ;

namespace dztest {

// Where `program` is installed; empty when it is not.
inline std::string InstalledProgram(const char* program) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    std::string path = std::string(dir) + "/" + program;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// Starts args[0] (a name looked up on PATH, or a path) with standard input
// on /dev/null and standard output written to outPath (made anew; /dev/null
// throws it away), and with `errorsToo` its error output on /dev/null,
// without waiting for it; its process id, or -1 when it did not start.
inline pid_t StartWritingInto(std::vector<std::string> args, const std::string& outPath, bool errorsToo = false) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (errorsToo) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return spawned ? pid : -1;
}

// The same with its standard output thrown away.
inline pid_t StartQuietly(std::vector<std::string> args, bool errorsToo = false) {
  return StartWritingInto(std::move(args), "/dev/null", errorsToo);
}

// The exit status of a process StartQuietly started, or -1 when it did not
// end by itself.
inline int WaitForExit(pid_t pid) {
  int status = -1;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs args[0] as StartQuietly does; whether it ran and ended with 0.
inline bool RunQuietly(std::vector<std::string> args) { return WaitForExit(StartQuietly(std::move(args))) == 0; }

// Runs args[0] with its standard input read from inPath and its standard
// output written to outPath (and its error output to errPath when given);
// its exit status, or -1 when it did not run or end by itself.
inline int RunWithFiles(std::vector<std::string> args, const std::string& inPath, const std::string& outPath,
                        const std::string& errPath = {}) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!errPath.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  int status = -1;
  const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  if (spawned) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return spawned && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Programs started from here run as on a server: no display at all.
// fontconfig keeps a little of its set-up to the end; the program's own
// leaks are still reported.
inline void RunProgramsWithoutDisplay() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("LSAN_OPTIONS", (std::string("suppressions=") + DZ_SOURCE_DIR + "/fuzz/fontconfig.lsan:print_suppressions=0").c_str(), 1);
}

}  // namespace dztest
