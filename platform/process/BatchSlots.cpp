#include "platform/process/BatchSlots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// More batches than this at once share the last slots' processors alike.
constexpr long kSlots = 4096;

struct flock ByteAt(long at, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = at;
  lock.l_len = 1;
  return lock;
}

// The user's own file, never one another user made (or a link) at its name.
int OpenOwnFile(const fs::path& file) {
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return -1;
  }
  return fd;
}

long TakeLowestFreeSlot(int fd) {
  for (long slot = 0; slot < kSlots; ++slot) {
    struct flock lock = ByteAt(slot, F_WRLCK);
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return slot;
    if (errno != EAGAIN && errno != EACCES) return -1;
  }
  return -1;
}

}  // namespace

size_t WorkerShare(size_t processors, size_t batches, size_t rank) {
  if (batches == 0) return std::max<size_t>(processors, 1);
  const size_t share = processors / batches + (rank < processors % batches ? 1 : 0);
  return std::max<size_t>(share, 1);
}

fs::path BatchSlot::DefaultFile() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
    return fs::path(runtime) / "dezodavov-batches";
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  return (error ? fs::path("/tmp") : temporary) / ("dezodavov-batches-" + std::to_string(geteuid()));
}

BatchSlot::BatchSlot(const fs::path& file) : mFd(OpenOwnFile(file)) {
  if (mFd >= 0) mSlot = TakeLowestFreeSlot(mFd);
}

BatchSlot::~BatchSlot() {
  if (mFd >= 0) close(mFd);  // the slot with it, once no worker holds it either
}

// Each look finds the lowest lock of another description from a byte on
// (this one's own never conflict): one look a slot held, and one more.
BatchSlot::Others BatchSlot::CountOthers() const {
  Others others;
  for (long from = 0; from < kSlots;) {
    struct flock probe = ByteAt(from, F_WRLCK);
    probe.l_len = kSlots - from;
    if (fcntl(mFd, F_OFD_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) break;
    ++others.count;
    if (probe.l_start < mSlot) ++others.below;
    from = long(probe.l_start) + std::max<long>(long(probe.l_len), 1);
  }
  return others;
}

size_t BatchSlot::ShareOf(size_t processors) const {
  if (!Held()) return std::max<size_t>(processors, 1);
  const Others others = CountOthers();
  return WorkerShare(processors, others.count + 1, others.below);
}
