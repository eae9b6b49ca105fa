// The spacing and size pictures are what the tool draws now: a new run
// gives the committed files, so that they cannot drift from the palette
// items and the slot names they show.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/folders/Folders.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestOutput.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(path, size_t(1) << 20, &bytes), noErr) << path;
  return bytes;
}

TEST(SpacingPictures, ANewRunOfTheToolGivesTheCommittedFiles) {
  const fs::path source = DZ_SOURCE_DIR;
  const fs::path committed = source / "resources" / "pictures";
  const fs::path fresh = dztest::TestOutputPath("spacing-pictures-run");
  fs::remove_all(fresh);
  fs::create_directories(fresh);
  std::string err;
  ASSERT_EQ(dztest::RunProgram({DZ_SPACING_PICTURES, fresh.string(), (source / "model" / "EqSpacingSlots.h").string()},
                               &err),
            0)
      << err;
  EXPECT_EQ(Bytes(fresh / "spacing-pictures.rsrc"), Bytes(committed / "spacing-pictures.rsrc"))
      << "rerun tools/pictures/spacing_pictures";
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(committed / "spacing")) {
    ++files;
    const fs::path name = entry.path().filename();
    EXPECT_TRUE(Bytes(fresh / "spacing" / name) == Bytes(entry.path())) << name;
  }
  EXPECT_EQ(files, size_t(std::distance(fs::directory_iterator(fresh / "spacing"), fs::directory_iterator())));
}

}  // namespace
