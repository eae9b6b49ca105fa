// Saves that cannot be done: a full disk, the file-size limit, a folder that
// may not be written, a file name that is a loop of symbolic links. In each,
// the old file stays whole, the save says it failed, and the user is told.
// Each case runs in a child process, which may mount a small file system of
// its own or lower its file-size limit without touching the test.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/folders/Folders.h"
#include "tests/preferences/StreamSave.h"
#include "PrefTestEnv.h"

namespace {

// A child that could not make its trouble exits with this, its reason in a pipe.
constexpr int kCannotSetUp = 77;

bool WriteText(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
  close(fd);
  return ok;
}

// A mount namespace of the process's own, so that what it mounts goes with
// it; made in a user namespace when the process is not the superuser.
bool OwnMountNamespace(std::string* why) {
  if (geteuid() != 0) {
    const std::string uid = std::to_string(geteuid()), gid = std::to_string(getegid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      *why = std::string("no user namespace: ") + std::strerror(errno);
      return false;
    }
    WriteText("/proc/self/setgroups", "deny");
    if (!WriteText("/proc/self/uid_map", "0 " + uid + " 1") || !WriteText("/proc/self/gid_map", "0 " + gid + " 1")) {
      *why = "no identity in the user namespace";
      return false;
    }
  } else if (unshare(CLONE_NEWNS) != 0) {
    *why = std::string("no mount namespace: ") + std::strerror(errno);
    return false;
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    *why = std::string("mounts cannot be made private: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// Fills the file system holding folder until a write fails for want of room.
void Fill(const fs::path& folder) {
  const int fd = open((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
  const std::string block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}

struct Trouble {
  const char* what;
  OSErr error;  // what a save answers
  // Run in the child: before the old files are put in place, and after.
  std::function<bool(const fs::path& folder, std::string* why)> before, after;
};

bool Nothing(const fs::path&, std::string*) { return true; }

const Trouble kTroubles[] = {
    {"full disk", dskFulErr,
     [](const fs::path& folder, std::string* why) {
       if (!OwnMountNamespace(why)) return false;
       if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
         *why = std::string("no small file system: ") + std::strerror(errno);
         return false;
       }
       return true;
     },
     [](const fs::path& folder, std::string*) {
       Fill(folder);
       return true;
     }},
    {"file-size limit", dskFulErr, Nothing,
     [](const fs::path&, std::string* why) {
       const rlimit limit{50, 50};
       if (setrlimit(RLIMIT_FSIZE, &limit) == 0) return true;
       *why = std::string("no file-size limit: ") + std::strerror(errno);
       return false;
     }},
    {"read-only folder", permErr, Nothing,
     [](const fs::path& folder, std::string* why) {
       if (geteuid() != 0) return chmod(folder.c_str(), 0555) == 0;
       // Permissions do not bind the superuser: the folder is mounted read-only.
       if (!OwnMountNamespace(why)) return false;
       if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
           mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
         *why = std::string("no read-only mount: ") + std::strerror(errno);
         return false;
       }
       return true;
     }},
    {"symbolic link loop", ioErr, Nothing, Nothing},
};

class SaveFailures : public PrefTest {};

TEST_F(SaveFailures, TheOldFileStaysWholeAndTheFailureIsReported) {
  const std::string oldDocument = "the document as last saved", newDocument(8192, 'n');
  const std::string oldColours = ColorRecords({UserColor(130, "Brick", 0x9000)});
  Str255 coloursMessage;
  GetIndString(coloursMessage, kMessageStrings, kPrefMsgCannotSaveColors);
  for (const Trouble& trouble : kTroubles) {
    SCOPED_TRACE(trouble.what);
    ResetState();
    fs::remove_all(home / "Documents");
    const fs::path folder = ColorFolder(), document = folder / "document", colours = folder / "UserDefaultColor3";
    fs::create_directories(folder);
    const bool loop = trouble.error == ioErr;
    int why[2];
    ASSERT_EQ(pipe(why), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(why[0]);
      std::string reason;
      if (!trouble.before(folder, &reason)) {
        (void)!write(why[1], reason.data(), reason.size());
        _exit(kCannotSetUp);
      }
      if (loop) {
        fs::create_symlink("document", document);
        fs::create_symlink("UserDefaultColor3", colours);
      } else {
        WriteFileBytes(document, oldDocument);
        WriteFileBytes(colours, oldColours);
      }
      if (!trouble.after(folder, &reason)) {
        (void)!write(why[1], reason.data(), reason.size());
        _exit(kCannotSetUp);
      }
      auto oldFilesWhole = [&] {
        if (loop) {
          EXPECT_EQ(fs::read_symlink(document), "document");
          EXPECT_EQ(fs::read_symlink(colours), "UserDefaultColor3");
        } else {
          EXPECT_EQ(ReadFileBytes(document), oldDocument);
          EXPECT_EQ(ReadFileBytes(colours), oldColours);
        }
        for (const auto& entry : fs::directory_iterator(folder))
          EXPECT_EQ(entry.path().filename().string().find(".dz-save-"), std::string::npos) << entry.path();
      };

      // The document's own write, and the stream a document is saved through.
      EXPECT_EQ(WriteFileAtomically(document, newDocument), trouble.error);
      EXPECT_EQ(SaveThroughStream(document, newDocument), trouble.error);
      oldFilesWhole();

      // The user's colours, saved at quit with the preference file.
      {
        CEqPref pref(PrefName(), kAppCreator);
        CEqnTables::m_UserDefinedColorTable.append(UserColor(0, "New", 0x1234));
        ResetAlerts();
      }
      bool told = false;
      for (const ShownAlert& a : AlertsShown())
        told |= a.params[0] == std::string(reinterpret_cast<char*>(coloursMessage + 1), coloursMessage[0]);
      EXPECT_TRUE(told);
      oldFilesWhole();
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    close(why[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    char reason[256] = {};
    (void)!read(why[0], reason, sizeof reason - 1);
    close(why[0]);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WEXITSTATUS(status) == kCannotSetUp) {
      std::printf("[  SKIPPED ] %s: %s\n", trouble.what, reason);
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
