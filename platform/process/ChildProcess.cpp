/*
 * Spawns a program with its standard input and output on pipes, then feeds and drains it from one
 * poll loop. The StartedFilter constructor starts the child and keeps this process's two pipe
 * ends; Finish uses them up and reaps the child, and the destructor kills and reaps one that
 * Finish did not. A positive mPid means there is still a child to reap.
 */
#include "platform/process/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
  int read = -1, write = -1;
  bool Open() {
    int fds[2];
    // Close-on-exec keeps the child from inheriting these descriptors: holding the write end of
    // its own input, it would never see that input end. The copies dup2 makes in Spawn do survive
    // the exec.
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
    // A pending SIGPIPE has to be taken before the old mask returns, or unblocking would deliver
    // it.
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
  // posix_spawnp returns the error number itself and does not report through errno.
  error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0;
}

// Its wait status.
int Reap(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

StartedFilter::StartedFilter(const std::vector<std::string>& args) {
  if (args.empty()) return;
  Pipe in, out;
  if (!in.Open() || !out.Open()) return;
  pid_t pid = -1;
  int error = 0;
  if (!Spawn(args, in, out, pid, error)) {
    mStartFailure = error == ENOENT ? FilterRun::Outcome::kNotInstalled : FilterRun::Outcome::kCannotStart;
    return;
  }
  mPid = pid;
  // The swaps leave the child's ends in the local pipes, which close them on return. An output
  // write end left open here would keep read from ever reporting the end.
  std::swap(mToChild, in.write);
  std::swap(mFromChild, out.read);
}

// Killed before its input is closed: it never takes the end of its input
// for an empty input and acts on that.
StartedFilter::~StartedFilter() {
  if (mPid > 0) kill(mPid, SIGKILL);
  Pipe::Close(mToChild);
  Pipe::Close(mFromChild);
  if (mPid > 0) Reap(mPid);
}

FilterRun StartedFilter::Finish(std::string_view input, std::chrono::milliseconds timeOut, size_t outputCap) {
  FilterRun run;
  if (mPid <= 0) {
    run.outcome = mStartFailure;
    return run;
  }
  StHoldSigpipe holdSigpipe;
  // Poll promises only some room, so a blocking write of a large piece could wait on a child that
  // is itself waiting for its output to be read.
  fcntl(mToChild, F_SETFL, O_NONBLOCK);
  if (input.empty()) Pipe::Close(mToChild);

  const Clock::time_point deadline = Clock::now() + timeOut;
  size_t sent = 0;
  run.outcome = FilterRun::Outcome::kDone;
  char buffer[65536];
  while (mFromChild != -1) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      run.outcome = FilterRun::Outcome::kTimedOut;
      break;
    }
    pollfd fds[2] = {{mFromChild, POLLIN, 0}, {mToChild, POLLOUT, 0}};
    // Waits are cut to a second and the deadline is checked each round: 2500 ms gives waits of
    // about 1000, 1000 and 500.
    const int ready = poll(fds, mToChild != -1 ? 2 : 1, int(std::min<long long>(left, 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    if (mToChild != -1 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(mToChild, input.data() + sent, std::min<size_t>(input.size() - sent, sizeof buffer));
      if (n > 0) sent += size_t(n);
      // A child that stops reading ends the sending only; its output is still collected. After the
      // last byte, closing tells it the input is over.
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size()) Pipe::Close(mToChild);
    }
    if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
      const ssize_t n = read(mFromChild, buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        Pipe::Close(mFromChild);
      } else if (n > 0) {
        // Checked before appending, so the output may reach the cap exactly but not pass it.
        if (run.output.size() + size_t(n) > outputCap) {
          run.outcome = FilterRun::Outcome::kTooMuchOutput;
          break;
        }
        run.output.append(buffer, size_t(n));
      }
    }
  }
  // Closed before the wait below, so that a child still reading its input sees the end of it.
  Pipe::Close(mToChild);
  Pipe::Close(mFromChild);
  if (run.outcome != FilterRun::Outcome::kDone) kill(mPid, SIGKILL);
  // Clearing mPid keeps the destructor from signalling a process id the system may have given to
  // another process.
  const int status = Reap(std::exchange(mPid, -1));
  if (run.outcome == FilterRun::Outcome::kDone) run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

FilterRun RunFilter(const std::vector<std::string>& args, std::string_view input, std::chrono::milliseconds timeOut,
                    size_t outputCap) {
  return StartedFilter(args).Finish(input, timeOut, outputCap);
}
