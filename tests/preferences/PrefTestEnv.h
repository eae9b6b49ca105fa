// A private home for each test: the preferences and documents folders in a
// fresh temporary folder, and every process-wide state of the preferences put
// back to its start.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>

#include "foundation/ByteOrder.h"
#include "foundation/alerts.h"
#include "model/EqTables.h"
#include "platform/alerts/Alerts.h"
#include "platform/prefstore/PrefStore.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "tests/support/UserFileBytes.h"
#include "preferences/CPref.h"
#include "preferences/PrefServices.h"

namespace fs = std::filesystem;

// Builds a Pascal string, length first. The buffer leaves room for a name of at most 63 bytes, and
// each call returns the same buffer.
inline const unsigned char* PrefName() {
  static unsigned char name[64];
  name[0] = UInt8(std::strlen(kPrefFileName));
  std::memcpy(name + 1, kPrefFileName, name[0]);
  return name;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadFileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Runs f in a child process, as a separate run of the program would.
inline void InChildProcess(const std::function<void()>& f) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    f();
    // The exit code carries the result of the checks to the parent, whose own failure list the
    // child cannot reach. Failures from before the fork count too, as the child inherits them.
    // _exit skips TearDown, which would remove the folder both processes use.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
}

using dztest::ColorRecords;
using dztest::UserColor;

class PrefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dz-prefs-XXXXXX").string();
    // mkdtemp writes the real name over the X characters, so it needs a string it can change.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
    configHome = home / "config";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    ResetState();
  }
  void TearDown() override {
    // Lets go of the open resources before their folder is deleted. The error code keeps a failed
    // removal from throwing.
    ResetState();
    std::error_code ec;
    fs::remove_all(home, ec);
  }
  // Static, so it can be called in the middle of a test to stand for a fresh start. The folders on
  // disk are left alone.
  static void ResetState() {
    ResetResourceChain();
    ResetPreferenceStore();
    ResetAlerts();
    CEqnTables::ResetDefaults();
    CEqPref::ResetStatics();
    // Drops the functions a test has installed, so that none is called by a later one.
    preference_services() = PreferenceServices{};
  }

  fs::path PrefFolder() const { return configHome / "Dezodavov"; }
  fs::path PrefFile() const { return PrefFolder() / kPrefFileName; }
  fs::path DomainFile() const { return PrefFolder() / kPrefDomainID; }
  fs::path ColorFolder() const { return home / "Documents" / kUserDataFolderName / "Color"; }

  fs::path home, configHome;
};
