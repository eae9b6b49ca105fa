// The coarse cost of a piece of work: how far the resident memory grew at
// its peak. The work runs in a child process, so a run that blows up is
// stopped (past its memory allowance, or past the hang guard) without
// taking the test process with it, and earlier tests do not hide its peak.
// Tests bound the memory and what the code counts, never the time: the
// hang guard is minutes above what any work here takes under the
// sanitizers on a loaded machine, and the benchmarks measure the time.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

struct RunCost {
  bool finished = false;  // ran to its end within the allowance and the guard
  bool succeeded = false;  // and the work answered true
  double seconds = 0;  // for messages only
  long peakGrowthMB = 0;
};

// How long a piece of work may run before it counts as hung: the work of
// these tests takes seconds, a hang runs for ever.
inline constexpr double kHangGuardSeconds = 600;

namespace run_cost_detail {

// Resident set size of a process in kilobytes, 0 when it cannot be read.
inline long ResidentKB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

}  // namespace run_cost_detail

// Runs work in a child; it is killed when its memory grows past maxGrowthMB
// or it runs past kHangGuardSeconds, and then counts as not finished.
inline RunCost CostInChild(const std::function<bool()>& work, long maxGrowthMB) {
  const long startKB = run_cost_detail::ResidentKB(getpid());
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) _exit(work() ? 0 : 1);
  RunCost cost;
  for (;;) {
    int status = 0;
    rusage usage{};
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (done == pid) {
      cost.finished = WIFEXITED(status);
      cost.succeeded = cost.finished && WEXITSTATUS(status) == 0;
      cost.peakGrowthMB = (usage.ru_maxrss - startKB) / 1024;
      return cost;
    }
    const long growthMB = (run_cost_detail::ResidentKB(pid) - startKB) / 1024;
    cost.peakGrowthMB = std::max(cost.peakGrowthMB, growthMB);
    if (cost.seconds > kHangGuardSeconds || growthMB > maxGrowthMB) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return cost;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
