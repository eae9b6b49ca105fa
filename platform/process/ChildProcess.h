// Running an outside program as a filter: bytes in on its standard input,
// bytes out of its standard output. The program starts from an argument
// vector (never a shell); both pipes are served together, so neither side
// waits on the other; a time-out and an output cap end a run that goes
// wrong, and the child is always reaped.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct FilterRun {
  enum class Outcome {
    kDone,          // the program ended by itself; exitStatus says how
    kNotInstalled,  // no such program on PATH
    kCannotStart,
    kTimedOut,      // killed after the time-out
    kTooMuchOutput  // killed when its output passed the cap
  };
  Outcome outcome = Outcome::kCannotStart;
  int exitStatus = -1;  // when kDone: its exit status, or -1 when a signal ended it
  std::string output;   // what it wrote to its standard output (at most the cap)

  bool Succeeded() const { return outcome == Outcome::kDone && exitStatus == 0; }
};

// A filter program started and waiting for its input: one whose own
// start-up is slow can be started early and handed its input later. One
// never handed any is killed and reaped when it goes.
class StartedFilter {
 public:
  // args[0] is looked up on PATH. The program's error output is thrown away.
  explicit StartedFilter(const std::vector<std::string>& args);
  ~StartedFilter();
  StartedFilter(const StartedFilter&) = delete;
  StartedFilter& operator=(const StartedFilter&) = delete;

  bool Running() const { return mPid > 0; }
  // Feeds it `input` and collects its output until it ends; the time-out
  // counts from this call. Once only: the program has ended after it.
  FilterRun Finish(std::string_view input, std::chrono::milliseconds timeOut, size_t outputCap);

 private:
  FilterRun::Outcome mStartFailure = FilterRun::Outcome::kCannotStart;
  int mPid = -1;
  int mToChild = -1, mFromChild = -1;
};

// Starts the program and finishes it at once.
FilterRun RunFilter(const std::vector<std::string>& args, std::string_view input, std::chrono::milliseconds timeOut,
                    size_t outputCap);
