// Standard folders as places of the Linux desktop, and file writing that never
// leaves a half-written file behind.
//
// The preferences folder is $XDG_CONFIG_HOME/Dezodavov (~/.config/Dezodavov
// when unset); the documents folder is the user's documents folder named in
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Documents. Both are read from the
// environment on every call, so tests point them at temporary folders.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/MacTypes.h"

// A write that found no room: the disk, the user's quota or the file-size
// limit is full.
enum : OSErr { dskFulErr = -34 };

inline constexpr OSType kPreferencesFolderType = FourCC("pref");
inline constexpr OSType kDocumentsFolderType = FourCC("docs");
// The user's desktop folder: XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop.
inline constexpr OSType kDesktopFolderType = FourCC("desk");
// The user's fonts: $XDG_DATA_HOME/fonts, where fontconfig looks.
inline constexpr OSType kFontsFolderType = FourCC("font");

// The folder of that type; with createFolder it (and its parents) is made when
// missing. fnfErr when it does not exist and is not to be made, dirNFErr when
// there is no home to put it in or making it failed, paramErr for another type.
OSErr FindFolder(OSType folderType, Boolean createFolder, std::filesystem::path* found);

// Where the folder of that type is or would be, whether it exists or not;
// empty when there is no home to put it in or for another type.
std::filesystem::path FolderPath(OSType folderType);

// The value of that key (XDG_DOCUMENTS_DIR, XDG_DESKTOP_DIR ...) in the text
// of a user-dirs.dirs file, with "$HOME/" replaced by home; empty when the
// line is missing or malformed.
std::string UserDirFromUserDirs(std::string_view text, std::string_view key, std::string_view home);
std::string DocumentsDirFromUserDirs(std::string_view text, std::string_view home);

// A file's bytes made as they are written (see WriteFileAtomically): make
// hands them to its taker piece by piece, in order, and says whether it made
// them all.
struct FileBytesMaker {
  using Taker = std::function<bool(std::string_view piece)>;
  std::function<bool(const Taker& take)> make;

  // Bytes made already, handed over in one piece (they must outlive the write).
  static FileBytesMaker Whole(std::string_view bytes) {
    return {[bytes](const Taker& take) { return take(bytes); }};
  }
};

// Which existing files WriteFileAtomically replaces: any, or only those
// this process may read and write.
enum class ReplaceWhen { kAlways, kWritable };

// When WriteFileAtomically looks at what its path names. kFirst: before the
// bytes are made, so that a target it cannot take (a folder, a file it may
// not write, links that loop) never has them made. kWhenLinking, in a batch
// and without a lock: a new file is made without that look, one call fewer;
// its link under the path fails when a name is there, and the write then
// goes on from the file made as one that looked first would (a file there
// is replaced with it, and the batch's next writes into that folder, which
// holds its outputs, look first). The maker may so have run for a target
// the write refuses: LastWriteMadeInVain says so.
enum class LookAtTarget { kFirst, kWhenLinking };

// The type and creator a written file is given (see SetFileTypeAndCreator).
struct FileTypeAndCreator {
  OSType type = 0;
  OSType creator = 0;
};

// An advisory lock held on a file for as long as it is open for writing, so
// that another process opening it for writing learns that it is in use (the
// lock goes with the process when it ends). WriteFileAtomically moves it to
// the file it writes in place of the old one.
class FileWriteLock {
 public:
  FileWriteLock() = default;
  ~FileWriteLock() { Release(); }
  FileWriteLock(FileWriteLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  FileWriteLock& operator=(FileWriteLock&& other) noexcept;

  // Locks the file the path names: noErr, opWrErr when it is locked
  // elsewhere, fnfErr or ioErr.
  OSErr Acquire(const std::filesystem::path& path);
  void Release();
  bool IsHeld() const { return m_fd >= 0; }

 private:
  friend OSErr WriteFileAtomically(const std::filesystem::path&, const FileBytesMaker&, FileWriteLock*,
                                   std::optional<FileTypeAndCreator>, ReplaceWhen, LookAtTarget);
  int m_fd = -1;
};

// Writes the bytes to a new file in the same folder, syncs it and renames it
// over path, then syncs the folder (in a batch, below, a new file is unnamed
// until it is linked under path, and the syncs, and a replacing file's
// rename, are the batch's): the old file stays whole until the new one is
// complete, and whole when the write fails. The folder is never listed: the
// temporary name is counted and made exclusively, and fits the folder's
// limit on a name's bytes whatever the file's name. A path that is a
// symbolic link is written through it; links that loop are refused. A new
// file gets mode 0644; a replaced one keeps its mode and its user
// attributes (the type and creator among them); only a file is replaced (a
// folder, device, pipe or socket at the path is left as it is: ioErr).
// Temporary files that an earlier write of the same file left behind (a
// crash) are removed by the next write that names one. With a lock, the new
// file is locked before it takes the old one's place and the lock moves to
// it. The process ignores SIGXFSZ from the first write on, so that the
// file-size limit fails a write rather than ending the program.
// noErr, fnfErr (no such folder), dskFulErr (the disk, the user's quota or
// the file-size limit is full), permErr (the folder or file system may not
// be written) or ioErr (links that loop among others).
OSErr WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, FileWriteLock* lock = nullptr);
// The same, the bytes written as the maker makes them, so that a long text
// is never held whole. The taker returns false once a piece could not be
// written; the maker should then stop. When the maker fails (writErr) or a
// write does, the old file stays as it was and the new one is removed.
// Pieces are gathered and written in blocks. With a type and creator, the new
// file carries them (over a replaced file's) as it takes the old one's place.
// With ReplaceWhen::kWritable, a file this process may not both read and
// write is not replaced (permErr), as a document locked against writing.
OSErr WriteFileAtomically(const std::filesystem::path& path, const FileBytesMaker& maker,
                          FileWriteLock* lock = nullptr, std::optional<FileTypeAndCreator> typed = std::nullopt,
                          ReplaceWhen replace = ReplaceWhen::kAlways, LookAtTarget look = LookAtTarget::kFirst);
// Whether the last WriteFileAtomically on this thread failed on a target it
// found only once the bytes were made (LookAtTarget::kWhenLinking): a write
// that looked first would have failed before making them.
bool LastWriteMadeInVain();
// While the first of them lives on a thread, the writes there that create a
// file leave their syncs to it, and make the file unnamed until it is whole
// (O_TMPFILE, then a link under its name; a temporary name on a file system
// that has no unnamed files). A write there that replaces a file (without a
// lock) leaves the file whole under its temporary name, the old one still in
// place. Its Sync, or its end, syncs the file system of each such folder once
// (syncfs: the data and names of all the new files at once; a batch of a
// few files of its own syncs each of them and, last, their folders), then
// renames each replacing file over its old one (several at once, on threads
// of its own: each waits for the old file to be freed) and syncs their
// folders' names once more. A batch of many files then costs two syncs, not
// two a file, whether it makes them or replaces them. A crash before the
// sync may leave a new file incomplete, never an old one: a replaced file is
// old or new, never torn. A batch spread over processes forked while it lives has
// each hand the folders its writes left over (Folders) to the first, which
// Takes them and syncs once for all, and the files they replace as they
// write them (HandReplacementsTo), which the first puts in place.
class StBatchedFolderSyncs {
 public:
  StBatchedFolderSyncs();
  ~StBatchedFolderSyncs();  // syncs unless Sync did
  StBatchedFolderSyncs(const StBatchedFolderSyncs&) = delete;
  StBatchedFolderSyncs& operator=(const StBatchedFolderSyncs&) = delete;

  // The folders whose syncs were left to this batch.
  const std::vector<std::filesystem::path>& Folders() const { return mFolders; }
  void Take(const std::filesystem::path& folder);

  // A file written whole under a temporary name, to be put in place of the
  // file it replaces.
  struct Replacement {
    std::string temporary;
    std::string target;        // the file it replaces, links followed
    std::string named;         // as the write named it
    UInt64 device = 0, inode = 0;  // the temporary file's, to know it again
    int fd = -1;  // open and locked while this process holds it, else -1
  };
  void Take(Replacement replacement);
  // From now on, the files this batch is left to replace are said into the
  // file `fd` as they are written, for another process's batch to put in
  // place (TakeReplacementsFrom), whatever becomes of this one.
  void HandReplacementsTo(int fd);
  void TakeReplacementsFrom(int fd);

  // Syncs them, puts the replacing files in place and ends the batch: noErr,
  // or the first failure of a sync (the data of some file may not be on the
  // disk; no file is then replaced). noErr for a batch inside another.
  OSErr Sync();
  // A file the batch's Sync did not replace (it stays as it was), with the
  // errno of why.
  struct NotReplaced {
    std::filesystem::path file;  // as its write named it
    int error = 0;
  };
  const std::vector<NotReplaced>& FilesNotReplaced() const { return mNotReplaced; }
  // Writes out what the file system of `folder` holds unwritten so far,
  // the batch going on, so that its Sync has only the rest to write: while
  // workers write, their first process can. Its failures are Sync's to say.
  static void WriteOutSoFar(const std::filesystem::path& folder);

  // A file the batch made (linked under its name in `folder`), its
  // descriptor the batch's to close. A batch of a few files of its own syncs
  // each of them and then their folders: the file system's sync waits for
  // whatever else is being written to it, other programs' files among them.
  void TakeNewFile(int fd, const std::filesystem::path& folder);

 private:
  static constexpr size_t kFewFiles = 4;
  struct NewFile {
    int fd;
    std::filesystem::path folder;
  };
  void NotEachSyncable();
  bool SyncsEachFile() const;
  int SyncData(bool eachFile) const;  // 0 or the errno

  std::vector<std::filesystem::path> mFolders;
  std::vector<NewFile> mNewFiles;  // while each file is synced on its own
  bool mEachSyncable = true;
  std::vector<Replacement> mReplacements;
  std::vector<NotReplaced> mNotReplaced;
  size_t mHeldOpen = 0;  // of mReplacements
  int mHandOver = -1;
};

// The system's error number behind the last failure these functions
// reported on this thread (std::strerror names it): the OSErr says what
// kind of failure, this which one exactly.
int LastFileErrno();

// Gives the file the new path unless something is there already (dupFNErr,
// and nothing changes): a rename never replaces. noErr, fnfErr, permErr or
// ioErr otherwise; LastFileErrno says which failure.
OSErr RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames a file that could not be read out of the way of the one written in
// its place, to the first free name of "NAME.unreadable", "NAME.unreadable-2",
// ... (up to 100): it may still hold what its user wants back. A link is
// renamed itself. noErr (the new path in `aside` when given), or the error
// of the rename (ioErr when every name is taken).
OSErr KeepFileAside(const std::filesystem::path& file, std::filesystem::path* aside = nullptr);
// Whether a file name is one KeepFileAside gives.
bool IsKeptAsideName(std::string_view fileName);

// What tells a file from the one a path named before: its device and inode,
// size and time of last change. A file written again, replaced or renamed in
// its place has another stamp.
struct FileStamp {
  UInt64 device = 0, inode = 0, size = 0;
  SInt64 modified = 0, changed = 0;  // nanoseconds
  bool operator==(const FileStamp&) const = default;
};
// The stamp of what the path names: with kFollow, the file at the end of its
// links; with kLink, a link itself. None when nothing is there.
enum class StampLinks { kFollow, kLink };
std::optional<FileStamp> StampOf(const std::filesystem::path& path, StampLinks links);
// Removes a file (a link itself, never what it points to): noErr, fnfErr,
// permErr or ioErr (a folder among others).
OSErr DeleteFile(const std::filesystem::path& path);

// Moves the file to the user's Trash ($XDG_DATA_HOME/Trash: the file under
// files/, where it came from under info/), a name already there made unique.
// noErr, fnfErr, or ioErr when the file system has no trash for it.
OSErr MoveToTrash(const std::filesystem::path& path);
// That Trash folder. The data folder is read from the environment once per
// process, at the first move or call.
std::filesystem::path TrashFolder();

// What ReadWholeFile accepts besides regular files: pipes and devices too
// (a document given as /dev/stdin), or nothing else.
enum class FileKinds { kAny, kRegularOnly };
// Reads a whole file of at most maxSize bytes; fnfErr, ioErr (a folder, or
// what the kinds leave out), or eofErr when the file is bigger than that (a
// regular file found bigger is not read at all). The open never waits for a
// FIFO's writer. After a failure LastFileErrno() is the failed call's errno,
// or 0 for a file of a kind left out. A regular file as long as its status
// says is read in one call.
OSErr ReadWholeFile(const std::filesystem::path& path, size_t maxSize, std::string* out,
                    FileKinds kinds = FileKinds::kAny);

// The file's type and creator, kept in extended attributes when the file
// system allows (nothing depends on them being there).
void SetFileTypeAndCreator(const std::filesystem::path& path, OSType type, OSType creator);
bool GetFileTypeAndCreator(const std::filesystem::path& path, OSType* type, OSType* creator);
