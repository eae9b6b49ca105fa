#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "platform/folders/Folders.h"
#include "platform/prefstore/PrefStore.h"
#include "platform/resources/Resources.h"  // the file errors
#include "tests/support/FileCallLog.h"
#include "tests/support/RunCost.h"

namespace fs = std::filesystem;

namespace {

TEST(UserDirs, DocumentsFolderIsTakenFromTheDocumentsLine) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/home/u/Dokumente"},
      {"# comment\n  XDG_DOCUMENTS_DIR=\"/data/docs\"", "/data/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/u"},
      {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", ""},
      {"XDG_DOCUMENTS_DIR=$HOME/Docs\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOMEX/Docs\"\n", ""},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
      {"XDG_DOCUMENTS_DIRS=\"/x\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DocumentsDirFromUserDirs(c.text, "/home/u"), c.want) << c.text;
  EXPECT_EQ(DocumentsDirFromUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/D\"", ""), "");
  EXPECT_EQ(UserDirFromUserDirs(cases[0].text, "XDG_DESKTOP_DIR", "/home/u"), "/home/u/Desktop");
}

class Folders : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dz-folders-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    setenv("HOME", (root / "home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(Folders, StandardFoldersAreXdgPlaces) {
  fs::path found;
  EXPECT_EQ(FindFolder(kPreferencesFolderType, false, &found), fnfErr);
  ASSERT_EQ(FindFolder(kPreferencesFolderType, true, &found), noErr);
  EXPECT_EQ(found, root / "home/.config/Dezodavov");
  EXPECT_TRUE(fs::is_directory(found));

  setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
  ASSERT_EQ(FindFolder(kPreferencesFolderType, true, &found), noErr);
  EXPECT_EQ(found, root / "cfg/Dezodavov");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored
  ASSERT_EQ(FindFolder(kPreferencesFolderType, false, &found), noErr);
  EXPECT_EQ(found, root / "home/.config/Dezodavov");

  ASSERT_EQ(FindFolder(kDocumentsFolderType, true, &found), noErr);
  EXPECT_EQ(found, root / "home/Documents");
  std::ofstream(root / "home/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  ASSERT_EQ(FindFolder(kDocumentsFolderType, true, &found), noErr);
  EXPECT_EQ(found, root / "home/Papers");

  // The desktop: where it would be, made only when asked.
  EXPECT_EQ(FolderPath(kDesktopFolderType), root / "home/Desktop");
  EXPECT_EQ(FindFolder(kDesktopFolderType, false, &found), fnfErr);
  std::ofstream(root / "home/.config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
  ASSERT_EQ(FindFolder(kDesktopFolderType, true, &found), noErr);
  EXPECT_EQ(found, root / "home/Schreibtisch");

  unsetenv("HOME");
  EXPECT_EQ(FindFolder(kDocumentsFolderType, true, &found), dirNFErr);
  EXPECT_EQ(FindFolder(FourCC("zzzz"), true, &found), paramErr);
}

TEST_F(Folders, AtomicWriteReplacesWholeAndKeepsTheMode) {
  const fs::path file = root / "f";
  ASSERT_EQ(WriteFileAtomically(file, "first"), noErr);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  chmod(file.c_str(), 0600);
  ASSERT_EQ(WriteFileAtomically(file, "second"), noErr);
  std::string text;
  ASSERT_EQ(ReadWholeFile(file, 100, &text), noErr);
  EXPECT_EQ(text, "second");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // A new file is 0644 whatever the creation mask takes from the mode it is made with.
  const mode_t mask = umask(077);
  const OSErr masked = WriteFileAtomically(root / "masked", "x");
  umask(mask);
  ASSERT_EQ(masked, noErr);
  EXPECT_EQ(fs::status(root / "masked").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  fs::remove(root / "masked");
  EXPECT_EQ(ReadWholeFile(file, 3, &text), eofErr);
  EXPECT_EQ(ReadWholeFile(root / "none", 3, &text), fnfErr);
  EXPECT_EQ(WriteFileAtomically(root / "no/such/folder/f", "x"), fnfErr);
  // A write that cannot be put in place fails and leaves what was there.
  fs::create_directories(root / "taken/inside");
  EXPECT_EQ(WriteFileAtomically(root / "taken", "x"), ioErr);
  EXPECT_TRUE(fs::is_directory(root / "taken/inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2);  // no temporary files
}

// Bytes made as they are written arrive whole, piece after piece; a maker
// that fails, or throws, leaves the old file and no temporary file behind.
TEST_F(Folders, AFileWrittenAsItsBytesAreMadeIsAllOrNothing) {
  const fs::path file = root / "made";
  ASSERT_EQ(WriteFileAtomically(file, "old"), noErr);
  const FileBytesMaker pieces{[](const FileBytesMaker::Taker& take) {
    return take("one ") && take("") && take("two ") && take("three");
  }};
  ASSERT_EQ(WriteFileAtomically(file, pieces), noErr);
  std::string text;
  ASSERT_EQ(ReadWholeFile(file, 100, &text), noErr);
  EXPECT_EQ(text, "one two three");
  // A maker may write another file as it makes its own: each gets its own
  // bytes (the gathering of one is not the other's).
  const fs::path inner = root / "inner";
  const FileBytesMaker nested{[&inner](const FileBytesMaker::Taker& take) {
    return take("outer ") && WriteFileAtomically(inner, "inner bytes") == noErr && take("end");
  }};
  ASSERT_EQ(WriteFileAtomically(file, nested), noErr);
  ASSERT_EQ(ReadWholeFile(file, 100, &text), noErr);
  EXPECT_EQ(text, "outer end");
  ASSERT_EQ(ReadWholeFile(inner, 100, &text), noErr);
  EXPECT_EQ(text, "inner bytes");
  fs::remove(inner);
  // Pieces are gathered into blocks: small ones around one larger than a
  // block come out in their order.
  std::string expected;
  const FileBytesMaker mixed{[&expected](const FileBytesMaker::Taker& take) {
    const std::string large(200 * 1024, 'L');
    for (const std::string& piece : {std::string(70 * 1024, 'a'), std::string("b"), large, std::string("c"),
                                     std::string(60 * 1024, 'd'), std::string(10 * 1024, 'e')}) {
      expected += piece;
      if (!take(piece)) return false;
    }
    return true;
  }};
  ASSERT_EQ(WriteFileAtomically(file, mixed), noErr);
  ASSERT_EQ(ReadWholeFile(file, 1 << 20, &text), noErr);
  EXPECT_TRUE(text == expected);

  const FileBytesMaker fails{[](const FileBytesMaker::Taker& take) { return take("half") && false; }};
  EXPECT_EQ(WriteFileAtomically(file, fails), writErr);
  const FileBytesMaker throws{[](const FileBytesMaker::Taker& take) -> bool {
    take("half");
    throw std::runtime_error("no memory");
  }};
  EXPECT_THROW(WriteFileAtomically(file, throws), std::runtime_error);
  ASSERT_EQ(ReadWholeFile(file, 1 << 20, &text), noErr);
  EXPECT_TRUE(text == expected);
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

// A rename never replaces what is there, whatever its kind; a delete takes
// a link away, never what it points to.
TEST_F(Folders, ARenameNeverReplacesAndADeleteTakesOnlyTheName) {
  const fs::path from = root / "from", file = root / "file", folder = root / "folder", link = root / "link";
  std::ofstream(from) << "moved";
  std::ofstream(file) << "kept";
  fs::create_directory(folder);
  fs::create_symlink(root / "nowhere", link);
  for (const fs::path& taken : {file, folder, link}) {
    SCOPED_TRACE(taken.filename());
    EXPECT_EQ(RenameWithoutReplacing(from, taken), dupFNErr);
    EXPECT_EQ(LastFileErrno(), EEXIST);
  }
  std::string text;
  ASSERT_EQ(ReadWholeFile(file, 100, &text), noErr);
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(fs::is_directory(folder) && fs::is_symlink(link));
  EXPECT_EQ(RenameWithoutReplacing(root / "none", root / "new"), fnfErr);

  ASSERT_EQ(RenameWithoutReplacing(from, root / "new"), noErr);
  EXPECT_FALSE(fs::exists(from));
  ASSERT_EQ(ReadWholeFile(root / "new", 100, &text), noErr);
  EXPECT_EQ(text, "moved");

  fs::create_symlink(file, root / "to-file");
  EXPECT_EQ(DeleteFile(root / "to-file"), noErr);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(DeleteFile(root / "to-file"), fnfErr);
  EXPECT_EQ(DeleteFile(folder), ioErr);
  EXPECT_TRUE(fs::is_directory(folder));
}

// A whole-file read never waits: a FIFO without a writer is read as empty
// (or refused with the regular files only), a device up to the limit, and
// a regular file over the limit is refused before any byte is read.
TEST_F(Folders, AWholeFileReadTakesRegularFilesAndNeverWaits) {
  const fs::path fifo = root / "f.KVS";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string text = "old";
  EXPECT_EQ(ReadWholeFile(fifo, 100, &text), noErr);
  EXPECT_EQ(text, "");
  EXPECT_EQ(ReadWholeFile(fifo, 100, &text, FileKinds::kRegularOnly), ioErr);
  EXPECT_EQ(LastFileErrno(), 0) << "a kind left out is no system error";
  EXPECT_EQ(ReadWholeFile(root / "missing", 100, &text, FileKinds::kRegularOnly), fnfErr);
  EXPECT_EQ(LastFileErrno(), ENOENT);
  EXPECT_EQ(ReadWholeFile("/dev/zero", 100, &text), eofErr);
  EXPECT_EQ(ReadWholeFile("/dev/zero", 100, &text, FileKinds::kRegularOnly), ioErr);
  EXPECT_EQ(ReadWholeFile(root, 100, &text), ioErr);
  const fs::path link = root / "zero.KVS";
  fs::create_symlink("/dev/zero", link);
  EXPECT_EQ(ReadWholeFile(link, 100, &text, FileKinds::kRegularOnly), ioErr);
  const fs::path big = root / "big";
  std::ofstream(big) << std::string(4096, 'x');
  EXPECT_EQ(ReadWholeFile(big, 4095, &text), eofErr);
  EXPECT_EQ(text, "");
  ASSERT_EQ(ReadWholeFile(big, 4096, &text, FileKinds::kRegularOnly), noErr);
  EXPECT_EQ(text.size(), 4096u);
}

std::string Text(const fs::path& p) {
  std::string text;
  EXPECT_EQ(ReadWholeFile(p, 1 << 20, &text), noErr) << p;
  return text;
}

// A crash leaves a save's temporary file behind: the next save of that file
// removes it, but not a save in progress (it holds a lock on its temporary
// file), nor another file's, nor a file that only looks alike.
TEST_F(Folders, LeftoversOfAnUnfinishedSaveAreRemovedAtTheNextSave) {
  const fs::path file = root / "doc";
  const char* stale = ".doc.dz-save-000001";
  const char* kept[] = {".doc.dz-save-000000", ".other.dz-save-000001", ".doc.dz-save-000001.x", ".doc.backup"};
  std::ofstream(root / stale) << std::string(100000, 'x');
  for (const char* name : kept) std::ofstream(root / name) << "x";
  const int inWork = open((root / kept[0]).c_str(), O_RDONLY);
  ASSERT_EQ(flock(inWork, LOCK_EX), 0);
  ASSERT_EQ(WriteFileAtomically(file, "saved"), noErr);
  close(inWork);
  EXPECT_FALSE(fs::exists(root / stale));
  for (const char* name : kept) EXPECT_TRUE(fs::exists(root / name)) << name;
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 5);
}

// The listings of a folder (reads of the folder itself), as the kernel
// reports them.
class FolderListings {
 public:
  explicit FolderListings(const fs::path& folder) : mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(mFd, folder.c_str(), IN_ACCESS | IN_ONLYDIR);
  }
  ~FolderListings() { close(mFd); }
  int Take() {
    int listings = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = read(mFd, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        listings += event->len == 0;  // the folder itself, not a file in it
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    }
    return listings;
  }

 private:
  int mFd;
};

int SyncsOf(const std::vector<FileCall>& calls, const fs::path& path) {
  const std::string name = fs::canonical(path).string();
  return int(std::count_if(calls.begin(), calls.end(),
                           [&](const FileCall& c) { return c.kind == FileCall::Kind::kSync && c.path == name; }));
}

// A batch into one folder costs the same per file however full the folder
// is, and whether it makes its files or replaces them: no write lists it,
// the new files and the replacing ones share one sync of their file system
// for their data after the last of them, and only then are the replacing
// files renamed over the old ones (each old or new after a crash, never
// torn), their folder synced once after the last rename.
TEST_F(Folders, WritesNeverListTheFolderAndABatchSyncsItOnce) {
  for (int i = 0; i < 200; ++i) std::ofstream(root / ("old" + std::to_string(i))) << "x";
  FolderListings listings(root);
  StartFileCallLog();
  ASSERT_EQ(WriteFileAtomically(root / "single", "one"), noErr);
  EXPECT_EQ(SyncsOf(StopFileCallLog(), root), 1);
  StartFileCallLog();
  {
    StBatchedFolderSyncs batch;
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(WriteFileAtomically(root / ("new" + std::to_string(i)), "x"), noErr);
      ASSERT_EQ(WriteFileAtomically(root / ("old" + std::to_string(i)), "replaced"), noErr);
    }
    EXPECT_EQ(Text(root / "old0"), "x") << "the old file until the batch's sync";
  }
  const std::vector<FileCall> calls = StopFileCallLog();
  std::vector<FileCall::Kind> kinds;
  for (const FileCall& call : calls) kinds.push_back(call.kind);
  std::vector<FileCall::Kind> expected{FileCall::Kind::kSyncFileSystem};
  expected.insert(expected.end(), 20, FileCall::Kind::kRename);
  expected.push_back(FileCall::Kind::kSync);
  EXPECT_EQ(kinds, expected) << "the data of all, the renames, then the names";
  EXPECT_EQ(SyncsOf(calls, root), 1) << "the folder";
  EXPECT_EQ(listings.Take(), 0);
  EXPECT_EQ(Text(root / "new19"), "x");
  EXPECT_EQ(Text(root / "old19"), "replaced");
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 221);
}

// A batch of a few files (a single export) syncs each of them and then
// their folder, not the whole file system, which holds whatever else is
// being written; a replaced one still only once its data is synced.
TEST_F(Folders, ABatchOfAFewFilesSyncsEachAndTheirFolder) {
  std::ofstream(root / "old") << "x";
  StartFileCallLog();
  {
    StBatchedFolderSyncs batch;
    ASSERT_EQ(WriteFileAtomically(root / "new1", "a"), noErr);
    ASSERT_EQ(WriteFileAtomically(root / "new2", "b"), noErr);
    ASSERT_EQ(WriteFileAtomically(root / "old", "replaced"), noErr);
  }
  const std::vector<FileCall> calls = StopFileCallLog();
  std::vector<FileCall::Kind> kinds;
  for (const FileCall& call : calls) kinds.push_back(call.kind);
  using Kind = FileCall::Kind;
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::kSync, Kind::kSync, Kind::kSync, Kind::kRename, Kind::kSync}))
      << "the two new files, the replacing one, its rename, the folder";
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(fs::path(calls[2].path).filename(), ".old.dz-save-000000");
  EXPECT_EQ(calls[4].path, fs::canonical(root).string());
  EXPECT_EQ(Text(root / "old"), "replaced");
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A batch's new file has no name until it is whole: a reader never finds it
// partial, a failed write leaves nothing, and nothing needs cleaning up. A
// file the batch replaces goes through a temporary name, the old file in
// place until the batch's sync.
TEST_F(Folders, ABatchsNewFileHasNoNameUntilItIsWhole) {
  std::ofstream(root / "old") << "before";
  StBatchedFolderSyncs batch;
  std::vector<std::string> seen;
  const FileBytesMaker looks{[&](const FileBytesMaker::Taker& take) {
    seen = Names(root);
    return take("after");
  }};
  ASSERT_EQ(WriteFileAtomically(root / "new", looks), noErr);
  EXPECT_EQ(seen, std::vector<std::string>{"old"});
  EXPECT_EQ(Text(root / "new"), "after");
  ASSERT_EQ(WriteFileAtomically(root / "old", looks), noErr);
  EXPECT_EQ(seen, (std::vector<std::string>{".old.dz-save-000000", "new", "old"}));
  EXPECT_EQ(Text(root / "old"), "before");

  const FileBytesMaker fails{[](const FileBytesMaker::Taker& take) { return take("half") && false; }};
  EXPECT_EQ(WriteFileAtomically(root / "failed", fails), writErr);
  EXPECT_EQ(Names(root), (std::vector<std::string>{".old.dz-save-000000", "new", "old"}));
  // Under a lock, the new file is locked before it has its name.
  FileWriteLock lock;
  ASSERT_EQ(WriteFileAtomically(root / "locked", "x", &lock), noErr);
  const int other = open((root / "locked").c_str(), O_RDONLY);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  EXPECT_EQ(batch.Sync(), noErr);
  EXPECT_EQ(Text(root / "old"), "after");
  EXPECT_EQ(Names(root), (std::vector<std::string>{"locked", "new", "old"}));
}

// Every new file of a batch is 0644, whatever the creation mask takes from
// the mode it is made with: the first as much as those after it.
TEST_F(Folders, ABatchsNewFilesAreAll0644WhateverTheMask) {
  constexpr auto k0644 = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(0)}) {
    const mode_t before = umask(mask);
    {
      StBatchedFolderSyncs batch;
      for (int i = 0; i < 3; ++i) {
        const fs::path file = root / ("m" + std::to_string(mask) + "-" + std::to_string(i));
        ASSERT_EQ(WriteFileAtomically(file, "x"), noErr);
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, k0644) << file;
      }
    }
    umask(before);
  }
}

// A name made while the batch's new file was written is replaced as a write
// that found it there would replace it: a file is, a folder is not.
TEST_F(Folders, ANameTakenDuringABatchsWriteIsReplacedOnlyByAFile) {
  StBatchedFolderSyncs batch;
  const auto taking = [](std::function<void()> take) {
    return FileBytesMaker{[take](const FileBytesMaker::Taker& write) {
      take();
      return write("new");
    }};
  };
  ASSERT_EQ(WriteFileAtomically(root / "file", taking([&] { std::ofstream(root / "file") << "other"; })), noErr);
  EXPECT_EQ(Text(root / "file"), "new");
  EXPECT_EQ(WriteFileAtomically(root / "dir", taking([&] { fs::create_directory(root / "dir"); })), ioErr);
  EXPECT_EQ(LastFileErrno(), EISDIR);
  EXPECT_TRUE(fs::is_directory(root / "dir"));
  EXPECT_EQ(Names(root), (std::vector<std::string>{"dir", "file"}));  // no temporary files

  // Every temporary name in use by writes in progress: the write fails and
  // removes none of theirs.
  std::vector<int> inWork;
  for (int i = 0; i < 64; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, ".busy.dz-save-%06d", i);
    std::ofstream(root / name) << "theirs";
    inWork.push_back(open((root / name).c_str(), O_RDONLY));
    ASSERT_EQ(flock(inWork.back(), LOCK_EX), 0);
  }
  EXPECT_EQ(WriteFileAtomically(root / "busy", taking([&] { std::ofstream(root / "busy") << "other"; })), ioErr);
  for (const int fd : inWork) close(fd);
  EXPECT_EQ(Text(root / "busy"), "other");
  EXPECT_EQ(Names(root).size(), 3u + 64u);
  EXPECT_EQ(Text(root / ".busy.dz-save-000063"), "theirs");
}

// A batch's write that looks at its path only when linking the new file ends
// as the write that looks first: a new file is made, a file (or one a link
// names) replaced keeping its mode and attributes, and anything else refused
// with the same error. Where the look-first write would have refused before
// making the bytes, it says that they were made in vain. Once a name was
// found taken, the batch's writes into that folder look first.
TEST_F(Folders, AWriteThatLooksWhenLinkingEndsAsOneThatLooksFirst) {
  fs::create_directories(root / "elsewhere");
  std::ofstream(root / "elsewhere/linked") << "old";
  fs::create_symlink("elsewhere/linked", root / "link");
  std::ofstream(root / "file") << "old";
  fs::permissions(root / "file", fs::perms::owner_read | fs::perms::owner_write);
  SetFileTypeAndCreator(root / "file", FourCC("KVFF"), FourCC("MTHU"));
  setxattr((root / "file").c_str(), "user.kept", "k", 1, 0);
  fs::create_directories(root / "folder");
  ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);
  fs::create_symlink("loop", root / "loop");
  const auto write = [&](const char* name, bool makerFails = false) {
    const FileBytesMaker maker{[makerFails](const FileBytesMaker::Taker& take) { return take("new") && !makerFails; }};
    return WriteFileAtomically(root / name, maker, nullptr, FileTypeAndCreator{FourCC("TEXT"), FourCC("BWKV")},
                               ReplaceWhen::kAlways, LookAtTarget::kWhenLinking);
  };
  const struct {
    const char* name;
    bool makerFails;
    OSErr err;
    int cause;  // LastFileErrno after a failure
    bool inVain;
  } cases[] = {
      {"new", false, noErr, 0, false},       {"folder", false, ioErr, EISDIR, true},
      {"pipe", false, ioErr, ENOTSUP, true}, {"loop", false, ioErr, ELOOP, true},
      {"failed", true, writErr, 0, false},   {"folder", true, ioErr, EISDIR, true},
      {"file", false, noErr, 0, false},      {"link", false, noErr, 0, false},
      {"folder", false, ioErr, EISDIR, false},  // looked at first now
  };
  StBatchedFolderSyncs batch;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.makerFails ? ", the maker failing" : ""));
    EXPECT_EQ(write(c.name, c.makerFails), c.err);
    if (c.cause != 0) {
      EXPECT_EQ(LastFileErrno(), c.cause);
    }
    EXPECT_EQ(LastWriteMadeInVain(), c.inVain);
  }
  EXPECT_EQ(batch.Sync(), noErr);
  EXPECT_TRUE(batch.FilesNotReplaced().empty());
  for (const char* name : {"new", "file", "elsewhere/linked"}) EXPECT_EQ(Text(root / name), "new") << name;
  EXPECT_TRUE(fs::is_symlink(root / "link"));
  EXPECT_EQ(fs::status(root / "new").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(fs::status(root / "file").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  OSType type = 0, creator = 0;
  if (GetFileTypeAndCreator(root / "file", &type, &creator)) {
    EXPECT_EQ(type, FourCC("TEXT"));
    EXPECT_EQ(creator, FourCC("BWKV"));
    char kept = 0;
    EXPECT_EQ(getxattr((root / "file").c_str(), "user.kept", &kept, 1), 1);
    ASSERT_TRUE(GetFileTypeAndCreator(root / "new", &type, &creator));
    EXPECT_EQ(type, FourCC("TEXT"));
  }
  EXPECT_TRUE(fs::is_directory(root / "folder"));
  EXPECT_TRUE(fs::is_fifo(root / "pipe"));
  EXPECT_EQ(Names(root), (std::vector<std::string>{"elsewhere", "file", "folder", "link", "loop", "new", "pipe"}));
}

// A batch syncs each file system once, for its own folders and those that
// other processes' writes left to it; a folder it cannot open is a failure.
TEST_F(Folders, ABatchSyncsEachFileSystemOnceAndSaysWhenItCannot) {
  fs::create_directories(root / "a");
  fs::create_directories(root / "b");
  StartFileCallLog();
  {
    StBatchedFolderSyncs batch;
    StBatchedFolderSyncs inner;  // part of the first
    ASSERT_EQ(WriteFileAtomically(root / "a/x", "x"), noErr);
    ASSERT_EQ(WriteFileAtomically(root / "a/y", "y"), noErr);
    EXPECT_EQ(inner.Sync(), noErr);
    batch.Take(root / "b");
    EXPECT_EQ(batch.Folders(), (std::vector<fs::path>{root / "a", root / "b"}));
    EXPECT_EQ(batch.Sync(), noErr);
  }
  const std::vector<FileCall> calls = StopFileCallLog();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, FileCall::Kind::kSyncFileSystem);

  StBatchedFolderSyncs batch;
  batch.Take(root / "gone");
  EXPECT_EQ(batch.Sync(), fnfErr);
  EXPECT_EQ(batch.Sync(), noErr) << "synced once";
}

// The batch's files, each replaced with a text of another length: "old 3"
// is replaced by "new 3 " and three x's.
std::string OldText(int i) { return "old " + std::to_string(i); }
std::string NewText(int i) { return "new " + std::to_string(i) + " " + std::string(size_t(i), 'x'); }
fs::path Replaced(const fs::path& root, int i) { return root / ("file" + std::to_string(i)); }

// Ends with `status` at the rename after the first `renames` into the
// folder, while a batch puts its twenty replacing files in place.
int CrashWhileABatchReplaces(const fs::path& root, int renames) {
  const pid_t child = fork();
  if (child == 0) {
    StBatchedFolderSyncs batch;
    for (int i = 0; i < 20; ++i)
      if (WriteFileAtomically(Replaced(root, i), NewText(i)) != noErr) _exit(1);
    EndProcessAtRenameInto(root.string(), 7, renames);
    batch.Sync();
    _exit(0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A crash while the batch puts its replacing files in place (after their
// data was synced) leaves each file old or new, whole: those renamed before
// it new (a rename on another of the batch's threads may end beside it),
// the others old. The next write of a file removes what the crash left.
TEST_F(Folders, ACrashAmongABatchsRenamesLeavesEachFileOldOrNewWhole) {
  for (const int renamed : {0, 10}) {
    SCOPED_TRACE(std::to_string(renamed) + " renamed before the crash");
    for (int i = 0; i < 20; ++i) std::ofstream(Replaced(root, i)) << OldText(i);
    ASSERT_EQ(CrashWhileABatchReplaces(root, renamed), 7);
    int found = 0;
    for (int i = 0; i < 20; ++i) {
      const std::string text = Text(Replaced(root, i));
      EXPECT_TRUE(text == OldText(i) || text == NewText(i)) << i << ": " << text;
      found += text == NewText(i);
    }
    EXPECT_GE(found, renamed);
    EXPECT_LT(found, 20) << "the crash came before the last rename";
    EXPECT_EQ(Names(root).size(), 20u + (20u - size_t(found))) << "the temporary files left";
    for (int i = 0; i < 20; ++i) ASSERT_EQ(WriteFileAtomically(Replaced(root, i), "again"), noErr);
    EXPECT_EQ(Names(root).size(), 20u);
  }
}

// A file the batch cannot put in place at its end (a folder took its name
// meanwhile) keeps what is there, and the batch names it with the reason;
// the others are replaced, and no temporary file is left.
TEST_F(Folders, AFileTheBatchCannotPutInPlaceIsNamedAndLeftAsItIs) {
  for (int i = 0; i < 3; ++i) std::ofstream(Replaced(root, i)) << OldText(i);
  StBatchedFolderSyncs batch;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(WriteFileAtomically(Replaced(root, i), NewText(i)), noErr);
  fs::remove(Replaced(root, 1));
  fs::create_directory(Replaced(root, 1));
  EXPECT_EQ(batch.Sync(), noErr);
  ASSERT_EQ(batch.FilesNotReplaced().size(), 1u);
  EXPECT_EQ(batch.FilesNotReplaced()[0].file, Replaced(root, 1));
  EXPECT_EQ(batch.FilesNotReplaced()[0].error, EISDIR);
  EXPECT_TRUE(fs::is_directory(Replaced(root, 1)));
  EXPECT_EQ(Text(Replaced(root, 0)), NewText(0));
  EXPECT_EQ(Text(Replaced(root, 2)), NewText(2));
  EXPECT_EQ(Names(root), (std::vector<std::string>{"file0", "file1", "file2"}));
}

// A worker's batch hands the files it replaces to the first process's as
// it writes them: the first puts them in place at its sync, those of a
// worker that ended without a word too, and passes over a record cut short.
TEST_F(Folders, ReplacementsHandedOverAreNotInPlaceUntilTheFirstBatchsSync) {
  for (int i = 0; i < 3; ++i) std::ofstream(Replaced(root, i)) << OldText(i);
  const int handed = memfd_create("replacements", MFD_CLOEXEC);
  ASSERT_GE(handed, 0);
  const pid_t child = fork();
  if (child == 0) {
    StBatchedFolderSyncs batch;
    batch.HandReplacementsTo(handed);
    for (int i = 0; i < 3; ++i)
      if (WriteFileAtomically(Replaced(root, i), NewText(i)) != noErr) _exit(1);
    _exit(0);  // no sync, no word: as a worker killed
  }
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const off_t whole = lseek(handed, 0, SEEK_END);
  ASSERT_EQ(write(handed, "cut short", 9), 9);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(Replaced(root, i)), OldText(i));
  StBatchedFolderSyncs batch;
  batch.TakeReplacementsFrom(handed);
  EXPECT_GT(whole, 0);
  EXPECT_EQ(batch.Sync(), noErr);
  EXPECT_TRUE(batch.FilesNotReplaced().empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(Replaced(root, i)), NewText(i));
  EXPECT_EQ(Names(root), (std::vector<std::string>{"file0", "file1", "file2"}));
  close(handed);
}

// A name of 3-byte characters (CJK), as long as a name of so many bytes
// may be: whole characters only.
std::string CjkName(size_t bytes) {
  std::string name;
  while (name.size() + 3 <= bytes) name += "\xE6\x95\xB0";  // 数
  return name + std::string(bytes - name.size(), 'x');
}

// Any name the file system takes is written over, the temporary name kept
// within the folder's limit: a long name's is cut and made its own by a
// hash of the whole name, so that two long names that begin alike never
// take each other's, and a crash's leftover is found by the next write of
// that file alone.
TEST_F(Folders, ANameAsLongAsTheFolderTakesIsWrittenOverAndItsLeftoverFound) {
  const size_t longest = size_t(pathconf(root.c_str(), _PC_NAME_MAX));
  ASSERT_GE(longest, 255u);
  for (const std::string& name : {std::string(200, 'a'), std::string(238, 'a'), std::string(239, 'a'),
                                  std::string(longest, 'a'), CjkName(200), CjkName(240), CjkName(longest)}) {
    SCOPED_TRACE(std::to_string(name.size()) + " bytes");
    for (const char* text : {"first", "second"}) ASSERT_EQ(WriteFileAtomically(root / name, text), noErr);
    EXPECT_EQ(Text(root / name), "second");
    EXPECT_EQ(Names(root), std::vector<std::string>{name});
    fs::remove(root / name);
  }
  const std::string first = std::string(longest - 1, 'a') + "1", second = std::string(longest - 1, 'a') + "2";
  for (const std::string& name : {first, second}) std::ofstream(root / name) << "old";
  const pid_t child = fork();
  if (child == 0) {
    EndProcessAtRenameInto(root.string(), 7);
    WriteFileAtomically(root / first, "new");
    _exit(0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
  const std::vector<std::string> withLeftover = Names(root);
  ASSERT_EQ(withLeftover.size(), 3u);
  const std::string& leftover = withLeftover[0];
  EXPECT_EQ(leftover[0], '.');
  EXPECT_LE(leftover.size(), longest);
  EXPECT_NE(leftover.find(".dz-save-000000"), std::string::npos) << leftover;
  ASSERT_EQ(WriteFileAtomically(root / second, "new"), noErr);
  EXPECT_EQ(Names(root), withLeftover) << "another file's leftover stays";
  ASSERT_EQ(WriteFileAtomically(root / first, "new"), noErr);
  EXPECT_EQ(Names(root), (std::vector<std::string>{first, second}));
}

// A device, a pipe or a socket keeps its name: the new file would take it
// (root may rename over /dev/null). A pipe stands for them all here.
TEST_F(Folders, OnlyAFileIsReplaced) {
  ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);
  fs::create_symlink("pipe", root / "link");
  for (const char* name : {"pipe", "link"}) {
    EXPECT_EQ(WriteFileAtomically(root / name, "x"), ioErr) << name;
    EXPECT_EQ(LastFileErrno(), ENOTSUP) << name;
  }
  EXPECT_TRUE(fs::is_fifo(root / "pipe"));
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2);  // no temporary files
}

TEST_F(Folders, ALinkIsWrittenThrough) {
  fs::create_directories(root / "real");
  std::ofstream(root / "real/doc") << "old";
  fs::create_symlink("real/doc", root / "link");
  ASSERT_EQ(WriteFileAtomically(root / "link", "new"), noErr);
  EXPECT_TRUE(fs::is_symlink(root / "link"));
  EXPECT_EQ(Text(root / "real/doc"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "real"), fs::directory_iterator()), 1);
}

TEST_F(Folders, TypeAndCreatorSurviveARewrite) {
  const fs::path file = root / "doc";
  ASSERT_EQ(WriteFileAtomically(file, "first"), noErr);
  SetFileTypeAndCreator(file, FourCC("TEXT"), FourCC("BWKV"));
  OSType type = 0, creator = 0;
  if (!GetFileTypeAndCreator(file, &type, &creator)) GTEST_SKIP() << "no user attributes on this file system";
  ASSERT_EQ(WriteFileAtomically(file, "second"), noErr);
  ASSERT_TRUE(GetFileTypeAndCreator(file, &type, &creator));
  EXPECT_EQ(type, FourCC("TEXT"));
  EXPECT_EQ(creator, FourCC("BWKV"));
  // A write that names them gives the new file its own, over the old ones.
  ASSERT_EQ(WriteFileAtomically(file, FileBytesMaker::Whole("third"), nullptr,
                                FileTypeAndCreator{FourCC("MML "), FourCC("MTHU")}),
            noErr);
  ASSERT_TRUE(GetFileTypeAndCreator(file, &type, &creator));
  EXPECT_EQ(type, FourCC("MML "));
  EXPECT_EQ(creator, FourCC("MTHU"));
  ASSERT_EQ(WriteFileAtomically(root / "new", FileBytesMaker::Whole("x"), nullptr,
                                FileTypeAndCreator{FourCC("TEXT"), FourCC("BWKV")}),
            noErr);
  ASSERT_TRUE(GetFileTypeAndCreator(root / "new", &type, &creator));
  EXPECT_EQ(type, FourCC("TEXT"));
}

// The new file's data reaches the disk before its rename, and the folder
// after it, so a crash leaves either file whole.
TEST_F(Folders, TheFolderIsSyncedAfterTheRename) {
  const fs::path file = root / "doc";
  StartFileCallLog();
  ASSERT_EQ(WriteFileAtomically(file, "saved"), noErr);
  const std::vector<FileCall> calls = StopFileCallLog();
  const std::string folder = fs::canonical(root).string(), name = fs::canonical(file).string();
  auto at = [&](FileCall::Kind kind, const std::string& path) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].kind == kind && calls[i].path == path) return int(i);
    return -1;
  };
  const int renamed = at(FileCall::Kind::kRename, name), synced = at(FileCall::Kind::kSync, folder);
  ASSERT_GE(renamed, 0);
  EXPECT_GT(synced, renamed);
  ASSERT_GE(renamed, 1);
  EXPECT_EQ(calls[size_t(renamed) - 1].kind, FileCall::Kind::kSync);  // the temporary file's data
}

// Another program that opens the file for writing finds it locked, before
// and after the file is saved in place of itself, until the lock goes.
TEST_F(Folders, AWriteLockFollowsItsFileAcrossSaves) {
  const fs::path file = root / "doc";
  ASSERT_EQ(WriteFileAtomically(file, "first"), noErr);
  FileWriteLock mine, theirs;
  EXPECT_EQ(mine.Acquire(root / "none"), fnfErr);
  ASSERT_EQ(mine.Acquire(file), noErr);
  EXPECT_EQ(theirs.Acquire(file), opWrErr);
  ASSERT_EQ(WriteFileAtomically(file, "second", &mine), noErr);
  EXPECT_TRUE(mine.IsHeld());
  EXPECT_EQ(theirs.Acquire(file), opWrErr);
  FileWriteLock moved = std::move(mine);
  EXPECT_FALSE(mine.IsHeld());
  EXPECT_EQ(theirs.Acquire(file), opWrErr);
  moved.Release();
  EXPECT_EQ(theirs.Acquire(file), noErr);
}

TEST(PropertyList, ValuesSurviveTheTextForm) {
  PrefDictionary dict;
  dict["flag "] = PrefValue::Boolean(true);
  dict["off"] = PrefValue::Boolean(false);
  dict["big"] = PrefValue::Integer(-9007199254740993LL);
  dict["real"] = PrefValue::Real(0.1);
  dict["text <&>"] = PrefValue::String("caf\xC3\xA9 \xF0\x9F\x98\x80 a\r\nb\t]]>");
  dict[""] = PrefValue::String("");
  PrefDictionary back;
  ASSERT_TRUE(ParsePropertyList(WritePropertyList(dict), &back));
  EXPECT_EQ(back, dict);
}

TEST(PropertyList, TextThatXmlCannotHoldIsMadeSafe) {
  PrefDictionary dict;
  dict["k"] = PrefValue::String(std::string("a\x01" "b\xff" "c\xC0\xAF" "d\xED\xA0\x80" "e", 12));
  PrefDictionary back;
  ASSERT_TRUE(ParsePropertyList(WritePropertyList(dict), &back));
  EXPECT_EQ(back["k"].text, "ab\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD" "d\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "e");
}

TEST(PropertyList, OnlyADictionaryOfKnownValuesIsTaken) {
  struct Case {
    const char* text;
    bool ok;
    size_t count;
  };
  const Case cases[] = {
      {"<plist><dict><key>a</key><integer> 12 </integer><key>b</key><real>1e3</real></dict></plist>", true, 2},
      {"<plist><dict><key>a</key><integer>1.5</integer></dict></plist>", true, 0},
      {"<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>", true, 0},
      {"<plist><dict><key>a</key><data>AAAA</data><key>b</key><dict><key>c</key><true/></dict></dict></plist>",
       true, 0},
      {"<plist><array/></plist>", false, 0},
      {"<plist><dict/><dict/></plist>", false, 0},
      {"<plist><dict><key>a</key></dict></plist>", false, 0},
      {"<plist><dict><true/></dict></plist>", false, 0},
      {"<plist><dict><key>a<b/></key><true/></dict></plist>", false, 0},
      {"<plist>text<dict/></plist>", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    PrefDictionary d;
    EXPECT_EQ(ParsePropertyList(c.text, &d), c.ok) << c.text;
    EXPECT_EQ(d.size(), c.count) << c.text;
  }
}

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// A domain file is at most 1 MB, but declarations of its own could make the
// parser copy gigabytes out of it: a property list declares nothing, and a
// file that does is refused at once.
TEST(PropertyList, DeclarationsAreRefused) {
  const std::string big(400000, 'x');
  const std::string skipped = "<plist><dict><key>k</key><array>";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"an entity in an attribute", "<!DOCTYPE plist [<!ENTITY big \"" + big + "\">]>" + skipped +
                                        "<x a=\"" + Repeat("&big;", 60) + "\"/></array></dict></plist>"},
      {"an attribute default", "<!DOCTYPE plist [<!ATTLIST x a CDATA \"" + big + "\">]>" + skipped +
                                   Repeat("<x/>", 100000) + "</array></dict></plist>"},
      {"an entity never used", "<!DOCTYPE plist [<!ENTITY e \"e\">]><plist><dict/></plist>"},
  };
  for (const auto& c : cases) {
    const RunCost cost = CostInChild(
        [&] {
          PrefDictionary d;
          return !ParsePropertyList(c.text, &d);
        },
        1500);
    EXPECT_TRUE(cost.succeeded) << c.what;
    EXPECT_LT(cost.peakGrowthMB, 64) << c.what;
  }
  // The document type that other writers put before a property list reads,
  // and so do the predefined entities, as many as there are.
  PrefDictionary d;
  EXPECT_TRUE(ParsePropertyList("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"><plist><dict><key>k</key><string>" +
                                    Repeat("&amp;", 1000) + "</string></dict></plist>",
                                &d));
  EXPECT_EQ(d["k"].text, std::string(1000, '&'));
}

TEST_F(Folders, TheStoreConvertsAndSynchronises) {
  setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
  ResetPreferenceStore();
  const char* domain = "test.domain";
  const PrefValue n = PrefValue::String(" 42"), t = PrefValue::String("yes"), r = PrefValue::Real(-2.9);
  CFPreferencesSetAppValue("n", &n, domain);
  CFPreferencesSetAppValue("t", &t, domain);
  CFPreferencesSetAppValue("r", &r, domain);
  Boolean valid = false;
  EXPECT_EQ(CFPreferencesGetAppIntegerValue("n", domain, &valid), 42);
  EXPECT_TRUE(valid);
  EXPECT_TRUE(CFPreferencesGetAppBooleanValue("t", domain, &valid));
  EXPECT_EQ(CFPreferencesGetAppIntegerValue("r", domain, &valid), -2);
  EXPECT_EQ(CFPreferencesGetAppIntegerValue("t", domain, &valid), 0);
  EXPECT_FALSE(valid);
  EXPECT_FALSE(fs::exists(root / "cfg/Dezodavov" / domain));  // nothing on disk before synchronising
  ASSERT_TRUE(CFPreferencesAppSynchronize(domain));
  ResetPreferenceStore();
  EXPECT_EQ(CFPreferencesCopyAppValue("t", domain), t);
  CFPreferencesSetAppValue("t", nullptr, domain);
  ASSERT_TRUE(CFPreferencesAppSynchronize(domain));
  ResetPreferenceStore();
  EXPECT_FALSE(CFPreferencesCopyAppValue("t", domain).has_value());
  // A domain name never leads out of the preferences folder.
  for (const char* bad : {"../escape", "", "..", "a/b"}) {
    CFPreferencesSetAppValue("n", &n, bad);
    EXPECT_FALSE(CFPreferencesAppSynchronize(bad)) << bad;
  }
  EXPECT_FALSE(fs::exists(root / "cfg/escape"));
}

// The writer stops where the reader does: a domain whose file would pass the
// reader's 1 MB is not written, and what was there stays.
TEST_F(Folders, TheStoreNeverWritesWhatItCouldNotReadBack) {
  setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
  ResetPreferenceStore();
  const char* domain = "test.domain";
  const PrefValue small = PrefValue::Integer(1);
  CFPreferencesSetAppValue("small", &small, domain);
  ASSERT_TRUE(CFPreferencesAppSynchronize(domain));
  const fs::path file = root / "cfg/Dezodavov" / domain;
  const std::string before = Text(file);
  const PrefValue big = PrefValue::String(std::string(60 * 1024, 'v'));
  for (int i = 0; i < 20; ++i) CFPreferencesSetAppValue("big " + std::to_string(i), &big, domain);
  EXPECT_FALSE(CFPreferencesAppSynchronize(domain));
  EXPECT_EQ(PrefDomainSyncError(), kPrefDomainTooLargeErr);
  EXPECT_EQ(Text(file), before);
  // Fewer keys fit, and are written.
  for (int i = 10; i < 20; ++i) CFPreferencesSetAppValue("big " + std::to_string(i), nullptr, domain);
  EXPECT_TRUE(CFPreferencesAppSynchronize(domain));
  EXPECT_EQ(PrefDomainSyncError(), noErr);
  ResetPreferenceStore();
  EXPECT_EQ(CFPreferencesCopyAppValue("big 9", domain), big);
}

// The Trash of the user's data folder: the file under files/, its origin
// under info/; a second file of the same name gets a name of its own. In a
// child: the desktop library reads the folders once per process.
TEST_F(Folders, TrashedFilesKeepWhereTheyCameFrom) {
  fs::create_directories(root / "home");
  fs::create_directories(root / "work");
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  const fs::path trash = root / "data/Trash";
  EXPECT_EXIT(
      {
        bool ok = true;
        for (const char* text : {"one", "two"}) {
          std::ofstream(root / "work/name.kvf") << text;
          ok = ok && MoveToTrash(root / "work/name.kvf") == noErr && !fs::exists(root / "work/name.kvf");
        }
        ok = ok && MoveToTrash(root / "work/missing.kvf") == fnfErr;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  std::vector<std::string> texts, origins;
  for (const auto& entry : fs::directory_iterator(trash / "files")) {
    texts.push_back(Text(entry.path()));
    const std::string info = Text(trash / "info" / (entry.path().filename().string() + ".trashinfo"));
    origins.push_back(info.substr(0, info.find("\nDeletionDate")));
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "two"}));
  for (const std::string& origin : origins)
    EXPECT_EQ(origin, "[Trash Info]\nPath=" + (root / "work/name.kvf").string());
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
