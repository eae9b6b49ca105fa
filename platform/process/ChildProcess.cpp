#include "platform/process/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
  int read = -1, write = -1;
  bool Open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  static void Close(int& fd) {
    if (fd != -1) close(fd);
    fd = -1;
  }
  ~Pipe() {
    Close(read);
    Close(write);
  }
};

// Writing into a pipe whose reader has gone raises SIGPIPE: it is held back
// for the run and a pending one taken away after, so the program lives on.
class StHoldSigpipe {
 public:
  StHoldSigpipe() {
    sigemptyset(&mPipe);
    sigaddset(&mPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &mPipe, &mSaved);
  }
  ~StHoldSigpipe() {
    const timespec none{0, 0};
    while (sigtimedwait(&mPipe, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &mSaved, nullptr);
  }
  StHoldSigpipe(const StHoldSigpipe&) = delete;
  StHoldSigpipe& operator=(const StHoldSigpipe&) = delete;

 private:
  sigset_t mPipe, mSaved;
};

bool Spawn(const std::vector<std::string>& args, Pipe& in, Pipe& out, pid_t& pid, int& error) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0;
}

}  // namespace

FilterRun RunFilter(const std::vector<std::string>& args, std::string_view input, std::chrono::milliseconds timeOut,
                    size_t outputCap) {
  FilterRun run;
  if (args.empty()) return run;
  Pipe in, out;
  if (!in.Open() || !out.Open()) return run;
  StHoldSigpipe holdSigpipe;
  pid_t pid = -1;
  int error = 0;
  if (!Spawn(args, in, out, pid, error)) {
    run.outcome = error == ENOENT ? FilterRun::Outcome::kNotInstalled : FilterRun::Outcome::kCannotStart;
    return run;
  }
  Pipe::Close(in.read);
  Pipe::Close(out.write);
  fcntl(in.write, F_SETFL, O_NONBLOCK);
  if (input.empty()) Pipe::Close(in.write);

  const Clock::time_point deadline = Clock::now() + timeOut;
  size_t sent = 0;
  run.outcome = FilterRun::Outcome::kDone;
  char buffer[65536];
  while (out.read != -1) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      run.outcome = FilterRun::Outcome::kTimedOut;
      break;
    }
    pollfd fds[2] = {{out.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
    const int ready = poll(fds, in.write != -1 ? 2 : 1, int(std::min<long long>(left, 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    if (in.write != -1 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(in.write, input.data() + sent, std::min<size_t>(input.size() - sent, sizeof buffer));
      if (n > 0) sent += size_t(n);
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size()) Pipe::Close(in.write);
    }
    if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
      const ssize_t n = read(out.read, buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        Pipe::Close(out.read);
      } else if (n > 0) {
        if (run.output.size() + size_t(n) > outputCap) {
          run.outcome = FilterRun::Outcome::kTooMuchOutput;
          break;
        }
        run.output.append(buffer, size_t(n));
      }
    }
  }
  if (run.outcome != FilterRun::Outcome::kDone) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (run.outcome == FilterRun::Outcome::kDone) run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
