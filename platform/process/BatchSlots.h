// The batches of one user that run at once, counted so that together they
// start no more workers than there are processors: eight batches started
// together on eight processors take one each, where each alone would take
// eight (and 64 workers would share 8 processors, each paying its start).
// A batch holds a slot, a byte of a file of the user's locked by an open
// file description of its own (F_OFD_SETLK): the lock lives as long as the
// process or any worker it forked holds the descriptor, and goes with them
// however they end, so a batch killed never keeps its slot.
#pragma once

#include <cstddef>
#include <filesystem>

class BatchSlot {
 public:
  // Takes the lowest free slot of the file; none when the file cannot be
  // had (another user's, or no place to make it): the batch then counts
  // itself alone, as before any batch counted.
  explicit BatchSlot(const std::filesystem::path& file = DefaultFile());
  ~BatchSlot();
  BatchSlot(const BatchSlot&) = delete;
  BatchSlot& operator=(const BatchSlot&) = delete;

  bool Held() const { return mSlot >= 0; }
  // The workers this batch may start out of `processors`: an equal share of
  // them among the batches holding slots now, the ones left over going to
  // the lowest slots; at least 1 (the batch's own process).
  size_t ShareOf(size_t processors) const;

  // $XDG_RUNTIME_DIR/dezodavov-batches, or else dezodavov-batches-UID in the
  // folder for temporary files.
  static std::filesystem::path DefaultFile();

 private:
  struct Others {
    size_t count = 0, below = 0;  // slots held by others; of them, below this one's
  };
  Others CountOthers() const;

  int mFd = -1;
  long mSlot = -1;
};

// The share of one batch: `processors` spread over `batches`, the one at
// `rank` (0 for the lowest slot) taking one of the remainder when it is
// below it. At least 1.
size_t WorkerShare(size_t processors, size_t batches, size_t rank);
