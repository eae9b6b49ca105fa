#include "platform/folders/Folders.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/WalkHops.h"

namespace fs = std::filesystem;

namespace {

constexpr OSErr kEofErr = -39;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

// XDG values must be absolute; a relative value is ignored, as the XDG
// base-directory rules require.
fs::path ConfigHome() {
  const std::string xdg = Env("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg;
  const std::string home = Env("HOME");
  if (home.empty() || home[0] != '/') return {};
  return fs::path(home) / ".config";
}

// The user's fonts (type 'font'): $XDG_DATA_HOME/fonts, where fontconfig
// looks.
fs::path FontsFolder() {
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg[0] == '/') return fs::path(xdg) / "fonts";
  const std::string home = Env("HOME");
  if (home.empty() || home[0] != '/') return {};
  return fs::path(home) / ".local/share/fonts";
}

// A folder of user-dirs.dirs by its key, else the folder of that name in
// the home folder.
fs::path UserDirFolder(std::string_view key, const char* fallback) {
  const std::string home = Env("HOME");
  const fs::path config = ConfigHome();
  if (!config.empty()) {
    std::string text;
    if (ReadWholeFile(config / "user-dirs.dirs", 64 * 1024, &text) == noErr) {
      const std::string dir = UserDirFromUserDirs(text, key, home);
      if (!dir.empty()) return dir;
    }
  }
  if (home.empty() || home[0] != '/') return {};
  return fs::path(home) / fallback;
}

std::string FourCharText(OSType t) {
  return std::string{char(t >> 24), char(t >> 16), char(t >> 8), char(t)};
}

// ---- writing a file in place of another ----

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when the descriptor and the path are the same file: a file may be
// replaced or removed between opening and locking it.
bool StillNamed(int fd, const char* path) {
  struct stat opened {}, named {};
  return fstat(fd, &opened) == 0 && lstat(path, &named) == 0 && SameFile(opened, named);
}

thread_local int g_last_errno = 0;

// The file error of a failed call's errno, which LastFileErrno keeps.
OSErr FileError(int error) {
  g_last_errno = error;
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return fnfErr;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file-size limit: as full a disk as this process may use
      return dskFulErr;
    case EACCES:
    case EPERM:
    case EROFS:
      return permErr;
    case EEXIST:
      return dupFNErr;
    default:
      return ioErr;
  }
}

// The file a path names, its symbolic links followed (as many as the system
// follows); a link to a missing file names that file, which the write then
// makes. ELOOP for links that never end in a file: writing would replace the
// link itself. What the last look found is kept: whether the file is there
// and, if so, its status.
int ThroughLinks(fs::path path, fs::path* target, std::optional<struct stat>* found) {
  constexpr int kMostHops = 40;
  for (int hops = 0; hops <= kMostHops; ++hops) {
    struct stat st {};
    const bool there = lstat(path.c_str(), &st) == 0;
    if (!there || !S_ISLNK(st.st_mode)) {
      *target = path;
      *found = there ? std::optional<struct stat>(st) : std::nullopt;
      return 0;
    }
    std::error_code ec;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return ec.value();
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return ELOOP;
}

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends the
// program unless it is ignored; ignored, the write fails with EFBIG, and the
// old file stays whole and the failure is reported like any other.
void IgnoreFileSizeSignal() {
  static const bool ignored = signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  (void)ignored;
}

// Temporary files are named ".NAME.dz-save-" and a counter of six digits.
// Counted names let a write find a free name, and the leftover of a write that
// never finished (the program crashed), by trying names in turn: a batch into
// a folder of many files never lists the folder.
constexpr int kTemporaryNames = 64;
constexpr std::string_view kTemporaryMark = ".dz-save-";
constexpr size_t kCounterDigits = 6;

// The most bytes a name in the folder may have; the last folder's is kept
// (a batch asks for one folder's again and again).
size_t LongestNameIn(const fs::path& folder) {
  thread_local std::string asked;
  thread_local size_t longest = 0;
  if (longest == 0 || asked != folder.native()) {
    const long most = pathconf(folder.c_str(), _PC_NAME_MAX);
    asked = folder.native();
    longest = most > 0 ? size_t(most) : size_t(NAME_MAX);
  }
  return longest;
}

// FNV-1a: the same on every build, so that the next write finds a leftover.
UInt32 NameHash(std::string_view name) {
  UInt32 hash = 2166136261u;
  for (const char c : name) hash = (hash ^ UInt8(c)) * 16777619u;
  return hash;
}

// ".NAME", the temporary names' common start. A name too long for the mark
// and counter within the folder's limit keeps as much of its start as fits
// (whole UTF-8 characters) and then "~" and a hash of the whole name, so
// that long names that begin alike still have names of their own.
std::string TemporaryStem(const std::string& name, size_t longest) {
  const size_t fixed = 1 + kTemporaryMark.size() + kCounterDigits;
  if (fixed + name.size() <= longest) return "." + name;
  char hash[16];
  const int hashLength = std::snprintf(hash, sizeof hash, "~%08x", unsigned(NameHash(name)));
  size_t keep = longest > fixed + size_t(hashLength) ? longest - fixed - size_t(hashLength) : 0;
  while (keep > 0 && (UInt8(name[keep]) & 0xC0) == 0x80) --keep;  // never inside a character
  return "." + name.substr(0, keep) + hash;
}

// The temporary names of a file: its stem in the folder, then the mark and
// a counter.
class TemporaryNames {
 public:
  TemporaryNames(const fs::path& folder, const fs::path& file)
      : mStem((folder / TemporaryStem(file.filename().string(), LongestNameIn(folder))).string()) {}
  std::string operator[](int number) const {
    char counter[12];  // room for any int, as the compiler wants
    std::snprintf(counter, sizeof counter, "%0*d", int(kCounterDigits), number);
    return mStem + std::string(kTemporaryMark) + counter;
  }

 private:
  std::string mStem;
};

// Removes a leftover temporary file; a write in progress holds a lock on its
// temporary file, so it is left alone. True when the name is free now.
bool RemoveLeftover(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat st {};
  const bool removed = flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       StillNamed(fd, path.c_str()) && unlink(path.c_str()) == 0;
  close(fd);
  return removed;
}

// Tries the temporary names beside the file in turn until `take` makes one
// its own: take returns 0, EEXIST for a name in use (a leftover there is
// removed and the name tried again), EAGAIN to try the same name again, or
// the errno that ends the search. False with errno, and temp empty (no name
// of another's to remove), when no name was made.
template <class Take>
bool TakeTemporaryName(const fs::path& folder, const fs::path& file, std::string* temp, Take take) {
  const TemporaryNames names(folder, file);
  int number = 0;
  int error = EAGAIN;
  for (int tries = 0; tries < 2 * kTemporaryNames && number < kTemporaryNames; ++tries) {
    const std::string name = names[number];
    error = take(name);
    if (error == 0) {
      *temp = name;
      return true;
    }
    if (error == EEXIST && !RemoveLeftover(name)) ++number;  // in use: the next name
    if (error != EEXIST && error != EAGAIN) break;
  }
  temp->clear();
  errno = error == EEXIST ? EAGAIN : error;
  return false;
}

// The file being written, until it takes the target's name: its descriptor
// and its temporary name, or no name at all (an unnamed file: see below).
struct NewFile {
  int fd = -1;
  std::string temp;

  bool Unnamed() const { return temp.empty(); }
  // A failed write leaves nothing behind: an unnamed file goes with its
  // last descriptor.
  void Discard() const {
    if (!Unnamed()) unlink(temp.c_str());
    close(fd);
  }
};

// A new temporary file beside the target, made exclusively with the mode
// given (less the creation mask) and locked, and its status; fd -1 with
// errno on failure.
NewFile CreateLockedTemporary(const fs::path& folder, const fs::path& file, mode_t mode, struct stat* made) {
  NewFile created;
  const bool named = TakeTemporaryName(folder, file, &created.temp, [&](const std::string& name) {
    created.fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (created.fd < 0) return errno;
    // Another write may have taken it for a leftover and removed it before
    // the lock: the file is then linked nowhere. Whatever has the name since
    // is not this file, which is what the rename will move.
    if (flock(created.fd, LOCK_EX) == 0 && fstat(created.fd, made) == 0 && made->st_nlink > 0) return 0;
    close(created.fd);
    created.fd = -1;
    return EAGAIN;
  });
  return named ? created : NewFile{};
}

// Links an unnamed file (O_TMPFILE) under a name, never replacing one; -1
// with errno. Through /proc, as an unprivileged process may.
int LinkUnnamed(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
}

// Unnamed files need a way to be linked: /proc.
bool CanLinkUnnamed() {
  static const bool can = access("/proc/self/fd", X_OK) == 0;
  return can;
}

// The batch open on this thread, the first of those living there.
thread_local StBatchedFolderSyncs* gBatch = nullptr;

// The folder where the batch open on this thread made an unnamed file that
// came out in the mode it asked for. The creation mask and a folder's
// default access list decide that mode the same way for every file made
// there, and can only take permissions from the mode asked: the batch's
// next files there are not looked at again (a mask or list changed meanwhile
// leaves them narrower than asked, never wider).
struct FolderKeepingMode {
  const StBatchedFolderSyncs* batch = nullptr;
  std::string folder;
  mode_t mode = 0;

  bool Holds(const fs::path& place, mode_t asked) const {
    return batch != nullptr && batch == gBatch && mode == asked && folder == place.native();
  }
};
thread_local FolderKeepingMode gFolderKeepingMode;

// The folder where the batch open on this thread found a file under the
// name of one it made without looking: a folder that holds its outputs.
// Its next writes there look first, so that a file to replace goes to its
// temporary name at once instead of being made unnamed, refused its name
// and named again (each a change to the folder, which its writers take in
// turn).
struct FolderHoldingFiles {
  const StBatchedFolderSyncs* batch = nullptr;
  std::string folder;

  bool Holds(const fs::path& place) const { return batch != nullptr && batch == gBatch && folder == place.native(); }
};
thread_local FolderHoldingFiles gFolderHoldingFiles;

// A new file with no name in the folder (O_TMPFILE): no reader sees it until
// it is whole and linked, and a crash leaves nothing, so it needs no lock
// and no clean-up. fd -1 where the file system or the folder refuses one.
NewFile CreateUnnamedFile(const fs::path& folder, mode_t mode, struct stat* made) {
  if (!CanLinkUnnamed()) return {};
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd >= 0 && gFolderKeepingMode.Holds(folder, mode)) {
    made->st_mode = mode;
    return {fd, {}};
  }
  if (fd >= 0) {
    if (fstat(fd, made) == 0) {
      if ((made->st_mode & 07777) == mode) gFolderKeepingMode = {gBatch, folder.native(), mode};
      return {fd, {}};
    }
    close(fd);
  }
  return {};
}

// An unnamed file, or where the file system refuses one, a locked temporary
// as ever (which also says why the folder cannot be written).
NewFile CreateNewFile(const fs::path& folder, const fs::path& file, mode_t mode, struct stat* made) {
  const NewFile unnamed = CreateUnnamedFile(folder, mode, made);
  return unnamed.fd >= 0 ? unnamed : CreateLockedTemporary(folder, file, mode, made);
}

// Gives the unnamed file a locked temporary name, so that a rename can put it
// in place of a file; false with errno.
bool NameUnnamed(NewFile* file, const fs::path& folder, const fs::path& target) {
  if (flock(file->fd, LOCK_EX) != 0) return false;
  return TakeTemporaryName(folder, target, &file->temp, [fd = file->fd](const std::string& name) {
    return LinkUnnamed(fd, name) == 0 ? 0 : errno;
  });
}

// Puts the whole new file under the target's name; 0 or the errno. An
// unnamed file is linked there. A name made since the write looked at it
// is replaced, as a write that found it there would replace it: only a file.
int TakeTargetName(NewFile* file, const fs::path& folder, const fs::path& target) {
  if (file->Unnamed()) {
    if (LinkUnnamed(file->fd, target) == 0) return 0;
    if (errno != EEXIST) return errno;
    struct stat there {};
    if (lstat(target.c_str(), &there) == 0 && !S_ISREG(there.st_mode))
      return S_ISDIR(there.st_mode) ? EISDIR : ENOTSUP;
    if (!NameUnnamed(file, folder, target)) return errno;
  }
  return std::rename(file->temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

constexpr char kTypeAttribute[] = "user.dezodavov.type";
constexpr char kCreatorAttribute[] = "user.dezodavov.creator";

// A whole attribute list or value into `bytes`: a call with room for what
// files here mostly hold, another with the size asked for when that was too
// little. -1 with errno.
template <class Read>
ssize_t ReadAttributeBytes(std::vector<char>& bytes, Read read) {
  bytes.resize(256);
  ssize_t n = read(bytes.data(), bytes.size());
  if (n < 0 && errno == ERANGE && (n = read(nullptr, 0)) >= 0) {
    bytes.resize(size_t(n));
    n = read(bytes.data(), bytes.size());
  }
  return n;
}

// User attributes (the type and creator among them) belong to the document,
// not to the file that happens to hold it now. A write that names its type
// and creator (`typed`) gives them anew: those two are not copied.
void CopyUserAttributes(const fs::path& from, int to, bool typed) {
  std::vector<char> names, value;
  const ssize_t size = ReadAttributeBytes(names, [&](char* at, size_t n) { return listxattr(from.c_str(), at, n); });
  if (size <= 0) return;
  names.resize(size_t(size));
  names.push_back('\0');
  for (const char* name = names.data(); *name != 0; name += std::strlen(name) + 1) {
    if (std::strncmp(name, "user.", 5) != 0) continue;
    if (typed && (std::strcmp(name, kTypeAttribute) == 0 || std::strcmp(name, kCreatorAttribute) == 0)) continue;
    const ssize_t n =
        ReadAttributeBytes(value, [&](char* at, size_t room) { return getxattr(from.c_str(), name, at, room); });
    if (n >= 0) fsetxattr(to, name, value.data(), size_t(n), 0);
  }
}

// The type and creator as the two user attributes, each set by `set`.
template <class Set>
void SetTypeAndCreatorWith(Set set, FileTypeAndCreator typed) {
  set(kTypeAttribute, FourCharText(typed.type));
  set(kCreatorAttribute, FourCharText(typed.creator));
}

void SetTypeAndCreatorAttributes(int fd, FileTypeAndCreator typed) {
  SetTypeAndCreatorWith([fd](const char* name, const std::string& value) {
    fsetxattr(fd, name, value.data(), value.size(), 0);
  }, typed);
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// A file's pieces gathered into blocks: a text made in many small pieces
// costs a write a block, not one a piece. The first failure is kept (its
// errno) and stops the rest.
class GatheredWrites {
 public:
  // The thread's spare block is taken, so that a batch's files are gathered
  // in one block grown once, not in a new one grown step by step for each.
  explicit GatheredWrites(int fd) : m_fd(fd) { m_pending.swap(Spare()); }
  ~GatheredWrites() {
    m_pending.clear();
    if (m_pending.capacity() > Spare().capacity()) m_pending.swap(Spare());
  }
  GatheredWrites(const GatheredWrites&) = delete;
  GatheredWrites& operator=(const GatheredWrites&) = delete;
  bool Take(std::string_view piece) {
    if (m_pending.size() + piece.size() > kBlock) {
      Flush();
      if (piece.size() >= kBlock) return Write(piece);
    }
    if (m_error == 0) m_pending.append(piece);
    return m_error == 0;
  }
  bool Flush() {
    if (!m_pending.empty()) Write(m_pending);
    m_pending.clear();
    return m_error == 0;
  }
  int Error() const { return m_error; }

 private:
  static constexpr size_t kBlock = 64 * 1024;
  // Empty while a gathering holds it (one inside another gets a new block).
  static std::string& Spare() {
    static thread_local std::string spare;
    return spare;
  }
  bool Write(std::string_view bytes) {
    if (m_error == 0 && !WriteAll(m_fd, bytes)) m_error = errno != 0 ? errno : EIO;
    return m_error == 0;
  }
  int m_fd;
  int m_error = 0;
  std::string m_pending;
};

// The maker's bytes into the new file: noErr, writErr when the maker failed
// or the file error of the write that failed, the file discarded then (and
// on an exception, which goes on).
OSErr WriteMade(const NewFile& file, const FileBytesMaker& maker) {
  GatheredWrites writes(file.fd);
  bool made = false;
  try {
    made = maker.make([&writes](std::string_view piece) { return writes.Take(piece); }) && writes.Flush();
  } catch (...) {
    file.Discard();
    throw;
  }
  if (writes.Error() == 0 && made) return noErr;
  file.Discard();
  if (writes.Error() != 0) return FileError(writes.Error());
  return writErr;
}

// The bytes of a file made already, read back in blocks; `asked` is set once
// they are asked for.
FileBytesMaker BytesOfFile(int fd, bool* asked) {
  return {[fd, asked](const FileBytesMaker::Taker& take) {
    *asked = true;
    std::string block(64 * 1024, '\0');
    for (off_t at = 0;;) {
      const ssize_t n = pread(fd, block.data(), block.size(), at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n == 0;
      if (!take(std::string_view(block.data(), size_t(n)))) return false;
      at += n;
    }
  }};
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Makes the renames into it durable: 0 or the errno. Some file systems
// cannot sync a folder; the files' own data is synced already, so that is
// not a failure.
int SyncFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  close(fd);
  return error;
}

// At a batch's end: the data and names of the files it made, one sync of
// each file system; syncfs writes out its metadata too, the folders' entries
// among them. 0 or the errno of the first failure.
int SyncFileSystemsOf(const std::vector<fs::path>& folders) {
  std::vector<dev_t> synced;
  int error = 0;
  for (const fs::path& folder : folders) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
      if (error == 0) error = errno;
    } else if (std::find(synced.begin(), synced.end(), st.st_dev) == synced.end()) {
      synced.push_back(st.st_dev);
      if (syncfs(fd) != 0 && error == 0) error = errno;
    }
    if (fd >= 0) close(fd);
  }
  return error;
}

// False when no batch is open on this thread: the caller syncs now.
bool LeaveSyncsToBatch(const fs::path& folder) {
  if (gBatch == nullptr) return false;
  gBatch->Take(folder);
  return true;
}

thread_local bool g_madeInVain = false;

// ---- files a batch replaces ----

using Replacement = StBatchedFolderSyncs::Replacement;

// A batch holds the temporary files it is to put in place open, and so
// locked against another write's taking them for leftovers, as far as the
// descriptors it may have allow; the rest are taken again at its end.
size_t MostHeldOpen() {
  static const size_t most = [] {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return size_t(512);
    return std::min(size_t(512), size_t(files.rlim_cur) / 4);
  }();
  return most;
}

void CloseHeld(Replacement& replacement) {
  if (replacement.fd >= 0) close(replacement.fd);
  replacement.fd = -1;
}

// The temporary file this batch (or a process that handed it over) wrote,
// open and locked: the same file under the same name, which no write has
// taken since. -1 with errno (ENOENT when it is another's now).
int TakeOwnTemporary(const Replacement& replacement) {
  const int fd = open(replacement.temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat named {};
  const auto isOwn = [&replacement](const struct stat& st) {
    return UInt64(st.st_dev) == replacement.device && UInt64(st.st_ino) == replacement.inode;
  };
  // Locked, it still has the name: nothing takes a locked temporary file.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(replacement.temporary.c_str(), &named) == 0 && isOwn(named))
    return fd;
  close(fd);
  errno = ENOENT;
  return -1;
}

// Renames the replacing file over its target: 0 or the errno, the
// temporary file removed then.
int PutInPlace(Replacement& replacement) {
  const int fd = replacement.fd >= 0 ? replacement.fd : TakeOwnTemporary(replacement);
  replacement.fd = -1;
  if (fd < 0) return errno;
  int error = 0;
  if (std::rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
    error = errno;
    unlink(replacement.temporary.c_str());
  }
  close(fd);
  return error;
}

// Puts every replacing file in place, several at once: each rename waits
// for the file system to free the old file (on a disk told at once of every
// block freed, a round trip to the disk), and those waits overlap. The
// errno of each, 0 for those put in place.
std::vector<int> PutAllInPlace(std::vector<Replacement>& replacements) {
  constexpr size_t kRenamesAThread = 8, kMostThreads = 16;
  std::vector<int> failures(replacements.size(), 0);
  std::atomic<size_t> next{0};
  const auto putSome = [&] {
    for (size_t i; (i = next++) < replacements.size();) failures[i] = PutInPlace(replacements[i]);
  };
  std::vector<std::thread> helpers;
  const size_t wanted = std::min(kMostThreads, replacements.size() / kRenamesAThread);
  try {
    while (helpers.size() + 1 < wanted) helpers.emplace_back(putSome);
  } catch (const std::system_error&) {
    // no more threads: those there (and this one) do the rest
  }
  putSome();
  for (std::thread& helper : helpers) helper.join();
  return failures;
}

// Every replacing file removed, the old ones left as they are: each failed
// with `error`.
std::vector<int> DiscardAll(std::vector<Replacement>& replacements, int error) {
  for (Replacement& replacement : replacements) {
    const int fd = replacement.fd >= 0 ? replacement.fd : TakeOwnTemporary(replacement);
    replacement.fd = -1;
    if (fd < 0) continue;
    unlink(replacement.temporary.c_str());
    close(fd);
  }
  return std::vector<int>(replacements.size(), error);
}

// A replacement as the record another process reads: the lengths of its
// three names and the temporary file's device and inode, then the names.
struct HandedOverHead {
  UInt64 device, inode;
  UInt32 temporary, target, named;
};

void HandOver(int fd, const Replacement& replacement) {
  const HandedOverHead head{replacement.device, replacement.inode, UInt32(replacement.temporary.size()),
                            UInt32(replacement.target.size()), UInt32(replacement.named.size())};
  std::string record(reinterpret_cast<const char*>(&head), sizeof head);
  record += replacement.temporary + replacement.target + replacement.named;
  WriteAll(fd, record);  // one write: a process ended midway leaves whole records before a cut one
}

// The whole records in the file `fd`, from its start.
std::vector<Replacement> HandedOver(int fd) {
  std::string bytes;
  char block[1 << 14];
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(block, size_t(n));
    at += n;
  }
  std::vector<Replacement> replacements;
  for (size_t at = 0; bytes.size() - at >= sizeof(HandedOverHead);) {
    HandedOverHead head;
    std::memcpy(&head, bytes.data() + at, sizeof head);
    const size_t names = size_t(head.temporary) + head.target + head.named;
    if (bytes.size() - at - sizeof head < names) break;
    const char* name = bytes.data() + at + sizeof head;
    replacements.push_back({std::string(name, head.temporary), std::string(name + head.temporary, head.target),
                            std::string(name + head.temporary + head.target, head.named), head.device, head.inode});
    at += sizeof head + names;
  }
  return replacements;
}

}  // namespace

int LastFileErrno() { return g_last_errno; }

bool LastWriteMadeInVain() { return g_madeInVain; }

std::string DocumentsDirFromUserDirs(std::string_view text, std::string_view home) {
  return UserDirFromUserDirs(text, "XDG_DOCUMENTS_DIR", home);
}

std::string UserDirFromUserDirs(std::string_view text, std::string_view key, std::string_view home) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, key.size()) != key || line.substr(key.size(), 1) != "=") continue;
    line.remove_prefix(key.size() + 1);
    // The value is one double-quoted path, "$HOME/..." or absolute.
    if (line.size() < 2 || line.front() != '"') return {};
    const size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return {};
    std::string_view value = line.substr(1, close - 1);
    std::string out;
    if (value.substr(0, 6) == "$HOME/" || value == "$HOME") {
      if (home.empty() || home.front() != '/') return {};
      out.assign(home);
      value.remove_prefix(5);
      out.append(value);
    } else if (!value.empty() && value.front() == '/') {
      out.assign(value);
    } else {
      return {};
    }
    for (char c : out)
      if (c == '\\' || (unsigned char)c < 0x20) return {};
    return out;
  }
  return {};
}

fs::path FolderPath(OSType folderType) {
  if (folderType == kPreferencesFolderType) {
    const fs::path config = ConfigHome();
    return config.empty() ? fs::path() : config / "Dezodavov";
  }
  if (folderType == kDocumentsFolderType) return UserDirFolder("XDG_DOCUMENTS_DIR", "Documents");
  if (folderType == kDesktopFolderType) return UserDirFolder("XDG_DESKTOP_DIR", "Desktop");
  if (folderType == kFontsFolderType) return FontsFolder();
  return {};
}

OSErr FindFolder(OSType folderType, Boolean createFolder, fs::path* found) {
  if (folderType != kPreferencesFolderType && folderType != kDocumentsFolderType &&
      folderType != kDesktopFolderType && folderType != kFontsFolderType)
    return paramErr;
  const fs::path folder = FolderPath(folderType);
  if (folder.empty()) return dirNFErr;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    if (!createFolder) return fnfErr;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return dirNFErr;
  }
  if (found != nullptr) *found = folder;
  return noErr;
}

FileWriteLock& FileWriteLock::operator=(FileWriteLock&& other) noexcept {
  if (this != &other) {
    Release();
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

void FileWriteLock::Release() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

OSErr FileWriteLock::Acquire(const fs::path& path) {
  Release();
  // Locking the file that was just replaced would lock nothing: try again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? fnfErr : ioErr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      close(fd);
      return error == EWOULDBLOCK ? opWrErr : ioErr;
    }
    struct stat opened {}, named {};
    if (fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && SameFile(opened, named)) {
      m_fd = fd;
      return noErr;
    }
    close(fd);
  }
  return ioErr;
}

StBatchedFolderSyncs::StBatchedFolderSyncs() {
  if (gBatch == nullptr) gBatch = this;
}

StBatchedFolderSyncs::~StBatchedFolderSyncs() { Sync(); }

void StBatchedFolderSyncs::Take(const fs::path& folder) {
  if (std::find(mFolders.begin(), mFolders.end(), folder) == mFolders.end()) mFolders.push_back(folder);
}

void StBatchedFolderSyncs::TakeNewFile(int fd, const fs::path& folder) {
  if (mEachSyncable && mNewFiles.size() + mReplacements.size() < kFewFiles) {
    mNewFiles.push_back({fd, folder});
    return;
  }
  close(fd);
  NotEachSyncable();
}

void StBatchedFolderSyncs::NotEachSyncable() {
  if (!mEachSyncable) return;
  mEachSyncable = false;
  for (const NewFile& file : mNewFiles) close(file.fd);
  mNewFiles.clear();
}

void StBatchedFolderSyncs::Take(Replacement replacement) {
  if (mHandOver >= 0) {
    HandOver(mHandOver, replacement);
    CloseHeld(replacement);  // the other process takes it again
    return;
  }
  if (replacement.fd >= 0 && mHeldOpen >= MostHeldOpen()) CloseHeld(replacement);
  if (replacement.fd >= 0) ++mHeldOpen;
  if (replacement.fd < 0 || mNewFiles.size() + mReplacements.size() >= kFewFiles) NotEachSyncable();
  mReplacements.push_back(std::move(replacement));
}

void StBatchedFolderSyncs::HandReplacementsTo(int fd) {
  mHandOver = fd;
  NotEachSyncable();      // its files are synced by the first process
  mReplacements.clear();  // a forked copy's: the first process's own
  mHeldOpen = 0;
}

void StBatchedFolderSyncs::TakeReplacementsFrom(int fd) {
  for (Replacement& replacement : HandedOver(fd)) {
    NotEachSyncable();
    mReplacements.push_back(std::move(replacement));
  }
}

bool StBatchedFolderSyncs::SyncsEachFile() const {
  // Another process's files are in a folder where this one has none: only
  // the file system's sync takes them in.
  const auto ownFilesIn = [this](const fs::path& folder) {
    return std::any_of(mNewFiles.begin(), mNewFiles.end(), [&](const NewFile& f) { return f.folder == folder; }) ||
           std::any_of(mReplacements.begin(), mReplacements.end(),
                       [&](const Replacement& r) { return FolderOf(r.target) == folder; });
  };
  return mEachSyncable && !mFolders.empty() && std::all_of(mFolders.begin(), mFolders.end(), ownFilesIn);
}

int StBatchedFolderSyncs::SyncData(bool eachFile) const {
  if (!eachFile) return SyncFileSystemsOf(mFolders);
  for (const NewFile& file : mNewFiles)
    if (fsync(file.fd) != 0) return errno;
  for (const Replacement& replacement : mReplacements)
    if (fsync(replacement.fd) != 0) return errno;
  return 0;
}

OSErr StBatchedFolderSyncs::Sync() {
  if (gBatch != this) return noErr;
  gBatch = nullptr;
  gFolderKeepingMode = {};
  gFolderHoldingFiles = {};
  std::vector<fs::path> replacedIn;
  for (const Replacement& replacement : mReplacements) {
    const fs::path folder = FolderOf(replacement.target);
    Take(folder);
    if (std::find(replacedIn.begin(), replacedIn.end(), folder) == replacedIn.end()) replacedIn.push_back(folder);
  }
  // The data of every file first, so that each rename puts a whole file in
  // place; then the names.
  const bool eachFile = SyncsEachFile();
  int error = SyncData(eachFile);
  std::vector<fs::path> namesIn = eachFile ? mFolders : std::vector<fs::path>{};
  NotEachSyncable();  // the new files' descriptors closed
  const std::vector<int> failures = error == 0 ? PutAllInPlace(mReplacements) : DiscardAll(mReplacements, error);
  for (size_t i = 0; i < failures.size(); ++i)
    if (failures[i] != 0) mNotReplaced.push_back({mReplacements[i].named, failures[i]});
  const bool anyPut = mNotReplaced.size() < mReplacements.size();
  mReplacements.clear();
  mHeldOpen = 0;
  if (anyPut)
    for (const fs::path& folder : replacedIn)
      if (std::find(namesIn.begin(), namesIn.end(), folder) == namesIn.end()) namesIn.push_back(folder);
  for (const fs::path& folder : namesIn)
    if (const int failure = SyncFolder(folder); error == 0) error = failure;
  if (error != 0) return FileError(error);
  return noErr;
}

void StBatchedFolderSyncs::WriteOutSoFar(const fs::path& folder) { SyncFileSystemsOf({folder}); }

OSErr WriteFileAtomically(const fs::path& path, std::string_view bytes, FileWriteLock* lock) {
  return WriteFileAtomically(path, FileBytesMaker::Whole(bytes), lock);
}

namespace {

// A batch's unnamed file made for a name that a file (not a link) holds
// already: given the old file's mode and user attributes, as the write that
// looks first would give its new file, and a temporary name, it is left to
// the batch to put in place. The file system then makes one new file for
// the old one and frees none until the batch's end (a file system without
// a journal looks over each file freed in the last seconds for every file
// it makes). Nothing when the name holds anything else, or is not to be
// replaced: the write that looks first takes it from there.
std::optional<OSErr> LeaveReplacingToBatch(NewFile& file, const fs::path& path,
                                           std::optional<FileTypeAndCreator> typed, ReplaceWhen replace) {
  struct stat old {};
  if (lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return std::nullopt;
  gFolderHoldingFiles = {gBatch, FolderOf(path).native()};
  if (replace == ReplaceWhen::kWritable && access(path.c_str(), R_OK | W_OK) != 0) return std::nullopt;
  struct stat made {};
  if (fchmod(file.fd, old.st_mode & 07777) != 0 || fstat(file.fd, &made) != 0) return std::nullopt;
  CopyUserAttributes(path, file.fd, typed.has_value());  // the type and creator set at its making
  if (!NameUnnamed(&file, FolderOf(path), path)) return std::nullopt;
  gBatch->Take(StBatchedFolderSyncs::Replacement{file.temp, path.native(), path.native(), UInt64(made.st_dev),
                                                 UInt64(made.st_ino), file.fd});
  return noErr;
}

// A batch's new file, made without looking at the path first (see
// LookAtTarget::kWhenLinking). When a file is there, it is left to the
// batch to replace; when something else is, the write that looks first goes
// on from the bytes made; when the write fails, it says whether it would
// have failed before making them, and so why. Nothing when the folder takes
// no unnamed file: the write that looks first says why.
std::optional<OSErr> WriteUnlooked(const fs::path& path, const FileBytesMaker& maker,
                                   std::optional<FileTypeAndCreator> typed, ReplaceWhen replace) {
  constexpr mode_t kNewFileMode = 0644;  // as a write that looks first gives a new file
  const fs::path folder = FolderOf(path);
  struct stat created {};
  NewFile file = CreateUnnamedFile(folder, kNewFileMode, &created);
  if (file.fd < 0) return std::nullopt;
  LeaveSyncsToBatch(folder);
  if ((created.st_mode & 07777) != kNewFileMode) fchmod(file.fd, kNewFileMode);
  if (typed) SetTypeAndCreatorAttributes(file.fd, *typed);
  OSErr error = WriteMade(file, maker);
  if (error == noErr && LinkUnnamed(file.fd, path) == 0) {
    gBatch->TakeNewFile(file.fd, folder);
    return noErr;
  }
  const bool nameThere = error == noErr && errno == EEXIST;
  if (nameThere)
    if (const std::optional<OSErr> left = LeaveReplacingToBatch(file, path, typed, replace)) return *left;
  if (error == noErr) {
    error = FileError(errno);
    if (!nameThere) file.Discard();
  }
  const int cause = g_last_errno;
  bool asked = false;
  const FileBytesMaker failing{[&asked](const FileBytesMaker::Taker&) {
    asked = true;
    return false;
  }};
  const OSErr looked = WriteFileAtomically(path, nameThere ? BytesOfFile(file.fd, &asked) : failing, nullptr,
                                           typed, replace);
  if (nameThere) file.Discard();
  g_madeInVain = looked != noErr && !asked;
  if (nameThere || g_madeInVain) return looked;
  g_last_errno = cause;
  return error;
}

}  // namespace

OSErr WriteFileAtomically(const fs::path& path, const FileBytesMaker& maker, FileWriteLock* lock,
                          std::optional<FileTypeAndCreator> typed, ReplaceWhen replace, LookAtTarget look) {
  DZ_WALK_HOP();
  IgnoreFileSizeSignal();
  g_madeInVain = false;
  if (look == LookAtTarget::kWhenLinking && lock == nullptr && gBatch != nullptr &&
      !gFolderHoldingFiles.Holds(FolderOf(path)))
    if (const std::optional<OSErr> written = WriteUnlooked(path, maker, typed, replace)) return *written;
  fs::path target;
  std::optional<struct stat> old;
  if (const int error = ThroughLinks(path, &target, &old)) return FileError(error);
  // Only a file is replaced: the rename would take the name of a device, a
  // pipe or a socket (root may rename over /dev/null) and leave a file there.
  if (old && !S_ISREG(old->st_mode)) return FileError(S_ISDIR(old->st_mode) ? EISDIR : ENOTSUP);
  if (old && replace == ReplaceWhen::kWritable && access(target.c_str(), R_OK | W_OK) != 0) return FileError(errno);
  const fs::path folder = FolderOf(target);
  // A replaced file keeps its mode; a new one is 0644 whatever the creation
  // mask (or a folder's default access list) takes from it.
  const bool replacing = old.has_value();
  const mode_t mode = replacing ? old->st_mode & 07777 : 0644;
  // A file a batch creates replaces nothing that must stay whole: its data
  // and its name are made durable with the batch's other files at its end.
  const bool batched = !replacing && LeaveSyncsToBatch(folder);
  // A file it replaces is put in place at its end, once the data of them all
  // is on the disk: one sync for them all, not one a file.
  const bool putInPlaceByBatch = replacing && lock == nullptr && gBatch != nullptr;
  struct stat created {};
  NewFile file = batched ? CreateNewFile(folder, target, mode, &created)
                         : CreateLockedTemporary(folder, target, mode, &created);
  if (file.fd < 0) return FileError(errno);
  if ((created.st_mode & 07777) != mode) fchmod(file.fd, mode);
  if (file.Unnamed() && lock != nullptr) flock(file.fd, LOCK_EX);  // before it has a name
  if (replacing) CopyUserAttributes(target, file.fd, typed.has_value());
  if (typed) SetTypeAndCreatorAttributes(file.fd, *typed);
  if (const OSErr error = WriteMade(file, maker)) return error;
  if (putInPlaceByBatch) {
    gBatch->Take(StBatchedFolderSyncs::Replacement{file.temp, target.native(), path.native(), UInt64(created.st_dev),
                                                   UInt64(created.st_ino), file.fd});
    return noErr;
  }
  int error = 0;
  if (!batched && fsync(file.fd) != 0) error = errno;
  if (error == 0) error = TakeTargetName(&file, folder, target);
  if (error != 0) {
    file.Discard();
    return FileError(error);
  }
  if (batched && lock == nullptr) {
    gBatch->TakeNewFile(file.fd, folder);
    return noErr;
  }
  if (!batched) SyncFolder(folder);
  if (lock != nullptr) {
    lock->Release();
    lock->m_fd = file.fd;  // already locked, and now the file the path names
  } else {
    close(file.fd);
  }
  return noErr;
}

OSErr RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return noErr;
  if (errno != EINVAL && errno != ENOSYS) return FileError(errno);
  // A file system without the flag: a second name, made only when free, then
  // the first one dropped.
  if (link(from.c_str(), to.c_str()) != 0) return FileError(errno);
  if (unlink(from.c_str()) != 0) {
    const int error = errno;
    unlink(to.c_str());
    return FileError(error);
  }
  return noErr;
}

namespace {
constexpr std::string_view kAsideSuffix = ".unreadable";
constexpr int kAsideNames = 100;
}  // namespace

OSErr KeepFileAside(const fs::path& file, fs::path* aside) {
  for (int n = 1; n <= kAsideNames; ++n) {
    fs::path name = file;
    name += std::string(kAsideSuffix) + (n == 1 ? "" : "-" + std::to_string(n));
    const OSErr err = RenameWithoutReplacing(file, name);
    if (err == noErr && aside != nullptr) *aside = name;
    if (err != dupFNErr) return err;
  }
  return ioErr;
}

bool IsKeptAsideName(std::string_view fileName) {
  const size_t at = fileName.rfind(kAsideSuffix);
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view rest = fileName.substr(at + kAsideSuffix.size());
  if (rest.empty()) return true;
  if (rest.size() < 2 || rest[0] != '-' || rest[1] == '0') return false;
  return std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<FileStamp> StampOf(const fs::path& path, StampLinks links) {
  struct stat st {};
  if ((links == StampLinks::kFollow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) return std::nullopt;
  constexpr SInt64 kBillion = 1000000000;
  return FileStamp{UInt64(st.st_dev), UInt64(st.st_ino), UInt64(st.st_size),
                   SInt64(st.st_mtim.tv_sec) * kBillion + st.st_mtim.tv_nsec,
                   SInt64(st.st_ctim.tv_sec) * kBillion + st.st_ctim.tv_nsec};
}

OSErr DeleteFile(const fs::path& path) { return unlink(path.c_str()) == 0 ? OSErr(noErr) : FileError(errno); }

namespace {

// A reader's failures are either a missing file or one that cannot be read.
OSErr ReadError(int error) { return FileError(error) == fnfErr ? fnfErr : ioErr; }

// Reads to the end into bytes, which holds what is read and is grown as it
// fills, up to one byte past maxSize. known is how long the file's status
// says it is (0 when it says nothing): a read that comes back short once that
// much is in is the end (POSIX), so a file as long as said takes one read.
OSErr ReadToEnd(int fd, size_t maxSize, size_t known, std::string* bytes) {
  const size_t most = maxSize < SIZE_MAX ? maxSize + 1 : maxSize;
  size_t used = 0;
  bytes->resize(std::min(known > 0 ? known + 1 : size_t(16384), most));
  for (;;) {
    if (used == bytes->size()) {
      if (used > maxSize) return kEofErr;
      bytes->resize(std::min(2 * used, most));
    }
    const ssize_t n = read(fd, bytes->data() + used, bytes->size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadError(errno);
    if (n == 0) break;
    used += size_t(n);
    if (known > 0 && used >= known && used < bytes->size()) break;
  }
  // A file that grows meanwhile is read on up to the limit.
  if (used > maxSize) return kEofErr;
  bytes->resize(used);
  return noErr;
}

}  // namespace

OSErr ReadWholeFile(const fs::path& path, size_t maxSize, std::string* out, FileKinds kinds) {
  // Opened without waiting: a FIFO with no writer must not hold the caller.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReadError(errno);
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0) return ReadError(errno);
  const bool regular = S_ISREG(info.st_mode);
  if (S_ISDIR(info.st_mode) || (!regular && kinds == FileKinds::kRegularOnly)) {
    g_last_errno = 0;
    return ioErr;
  }
  if (regular && uintmax_t(info.st_size) > maxSize) return kEofErr;
  // A pipe or device the caller accepts is read as it comes; a regular
  // file never blocks.
  if (!regular) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string bytes;
  const OSErr error = ReadToEnd(fd, maxSize, regular ? size_t(info.st_size) : 0, &bytes);
  if (error == noErr) *out = std::move(bytes);
  return error;
}

void SetFileTypeAndCreator(const fs::path& path, OSType type, OSType creator) {
  SetTypeAndCreatorWith([&path](const char* name, const std::string& value) {
    setxattr(path.c_str(), name, value.data(), value.size(), 0);
  }, {type, creator});
}

bool GetFileTypeAndCreator(const fs::path& path, OSType* type, OSType* creator) {
  unsigned char t[4], c[4];
  if (getxattr(path.c_str(), kTypeAttribute, t, 4) != 4) return false;
  if (getxattr(path.c_str(), kCreatorAttribute, c, 4) != 4) return false;
  if (type) *type = OSType(t[0]) << 24 | OSType(t[1]) << 16 | OSType(t[2]) << 8 | t[3];
  if (creator) *creator = OSType(c[0]) << 24 | OSType(c[1]) << 16 | OSType(c[2]) << 8 | c[3];
  return true;
}
