// The equation fixture generator, run into fresh folders, writes exactly the
// committed fixtures, equations and drawings: the same files, byte for byte.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/folders/Folders.h"
#include "tests/support/EquationFixtures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A new empty folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "dz-fixtures-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!m_path.empty()) fs::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return m_path; }

 private:
  fs::path m_path;
};

// The generator's exit status for a run into the two folders; -1 when it
// did not run or end normally.
int RunGenerator(const fs::path& folder, const fs::path& drawings) {
  std::string program = DZ_EQUATION_GENERATOR;
  std::string target = folder.string(), second = drawings.string();
  char* argv[] = {program.data(), target.data(), second.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::string Bytes(const fs::path& path) {
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(path, size_t(64) << 20, &bytes), noErr) << path;
  return bytes;
}

void ExpectSameFiles(const fs::path& committed, const fs::path& fresh) {
  const std::set<std::string> names = FileNames(committed);
  EXPECT_EQ(FileNames(fresh), names) << "rerun tools/equations into an empty " << committed;
  for (const std::string& name : names) {
    if (!fs::exists(fresh / name)) continue;
    EXPECT_EQ(eqtest::FirstDifference(Bytes(committed / name), Bytes(fresh / name)), "") << name;
  }
}

TEST(EquationGenerator, RebuildsTheCommittedFixturesByteForByte) {
  const ScratchFolder fresh;
  ASSERT_FALSE(fresh.path().empty());
  ASSERT_EQ(RunGenerator(fresh.path() / "equations", fresh.path() / "drawings"), 0);
  ExpectSameFiles(eqtest::EquationFixtureFolder(), fresh.path() / "equations");
  ExpectSameFiles(eqtest::DrawingFixtureFolder(), fresh.path() / "drawings");
}

}  // namespace
