#include "platform/folders/Folders.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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
// link itself.
int ThroughLinks(fs::path path, fs::path* target) {
  constexpr int kMostHops = 40;
  for (int hops = 0; hops <= kMostHops; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) {
      *target = path;
      return 0;
    }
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

// Temporary files are named ".NAME.dz-save-" and six letters or digits.
std::string TemporaryPrefix(const fs::path& file) { return "." + file.filename().string() + ".dz-save-"; }

bool IsTemporaryOf(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Removes the temporary files of earlier writes of the file that never
// finished (the program crashed). A write in progress holds a lock on its
// temporary file, so it is left alone.
void RemoveLeftovers(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> leftovers;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsTemporaryOf(it->path().filename().string(), prefix)) leftovers.push_back(it->path());
  for (const fs::path& p : leftovers) {
    const int fd = open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && StillNamed(fd, p.c_str()))
      unlink(p.c_str());
    close(fd);
  }
}

// A new temporary file beside the target, locked; -1 with errno on failure.
int CreateLockedTemporary(const fs::path& folder, const std::string& prefix, std::string* temp) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    *temp = (folder / (prefix + "XXXXXX")).string();
    const int fd = mkostemp(temp->data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Another write's clean-up may have taken it for a leftover before the lock.
    if (flock(fd, LOCK_EX) == 0 && StillNamed(fd, temp->c_str())) return fd;
    close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// User attributes (the type and creator among them) belong to the document,
// not to the file that happens to hold it now.
void CopyUserAttributes(const fs::path& from, int to) {
  const ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(size_t(size) + 1, '\0');
  if (listxattr(from.c_str(), names.data(), names.size()) < 0) return;
  std::vector<char> value(64 * 1024);  // the most one attribute holds
  for (const char* name = names.data(); *name != 0; name += std::strlen(name) + 1) {
    if (std::strncmp(name, "user.", 5) != 0) continue;
    const ssize_t n = getxattr(from.c_str(), name, value.data(), value.size());
    if (n >= 0) fsetxattr(to, name, value.data(), size_t(n), 0);
  }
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

// Makes the rename itself durable. Some file systems cannot sync a folder;
// the file's own data is synced already, so that is not a failure.
void SyncFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

int LastFileErrno() { return g_last_errno; }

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

OSErr WriteFileAtomically(const fs::path& path, std::string_view bytes, FileWriteLock* lock) {
  IgnoreFileSizeSignal();
  fs::path target;
  if (const int error = ThroughLinks(path, &target)) return FileError(error);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = TemporaryPrefix(target);
  RemoveLeftovers(folder, prefix);
  std::string temp;
  const int fd = CreateLockedTemporary(folder, prefix, &temp);
  if (fd < 0) return FileError(errno);
  struct stat old {};
  const bool replacing = stat(target.c_str(), &old) == 0;
  fchmod(fd, replacing ? (old.st_mode & 07777) : 0644);
  if (replacing) CopyUserAttributes(target, fd);
  if (!WriteAll(fd, bytes) || fsync(fd) != 0 || std::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    close(fd);
    return FileError(error);
  }
  SyncFolder(folder);
  if (lock != nullptr) {
    lock->Release();
    lock->m_fd = fd;  // already locked, and now the file the path names
  } else {
    close(fd);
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

OSErr DeleteFile(const fs::path& path) { return unlink(path.c_str()) == 0 ? noErr : FileError(errno); }

namespace {

// A reader's failures are either a missing file or one that cannot be read.
OSErr ReadError(int error) { return FileError(error) == fnfErr ? fnfErr : ioErr; }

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
  if (S_ISDIR(info.st_mode) || (!regular && kinds == FileKinds::kRegularOnly)) return ioErr;
  if (regular && uintmax_t(info.st_size) > maxSize) return kEofErr;
  // A pipe or device the caller accepts is read as it comes; a regular
  // file never blocks.
  if (!regular) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string bytes;
  if (regular) bytes.reserve(size_t(info.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadError(errno);
    if (n == 0) break;
    // A file that grows meanwhile is read on up to the limit.
    if (bytes.size() + size_t(n) > maxSize) return kEofErr;
    bytes.append(buffer, size_t(n));
  }
  *out = std::move(bytes);
  return noErr;
}

void SetFileTypeAndCreator(const fs::path& path, OSType type, OSType creator) {
  const std::string t = FourCharText(type), c = FourCharText(creator);
  setxattr(path.c_str(), "user.dezodavov.type", t.data(), 4, 0);
  setxattr(path.c_str(), "user.dezodavov.creator", c.data(), 4, 0);
}

bool GetFileTypeAndCreator(const fs::path& path, OSType* type, OSType* creator) {
  unsigned char t[4], c[4];
  if (getxattr(path.c_str(), "user.dezodavov.type", t, 4) != 4) return false;
  if (getxattr(path.c_str(), "user.dezodavov.creator", c, 4) != 4) return false;
  if (type) *type = OSType(t[0]) << 24 | OSType(t[1]) << 16 | OSType(t[2]) << 8 | t[3];
  if (creator) *creator = OSType(c[0]) << 24 | OSType(c[1]) << 16 | OSType(c[2]) << 8 | c[3];
  return true;
}
