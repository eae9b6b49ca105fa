// File specifications over paths: long names, and sameness by the file system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/folders/Files.h"

namespace {

namespace fs = std::filesystem;

TEST(Files, SpecsNameFilesOfAnyNameAndCompareByTheFileSystem) {
  const fs::path folder = fs::path(DZ_TEST_OUTPUT_DIR) / "files-test";
  // Starts from an empty folder: create_symlink and create_hard_link throw when their names are
  // left from an earlier run.
  fs::remove_all(folder);
  fs::create_directories(folder / "sub");
  // Far past the 63 bytes of the old specifications, with letters outside ASCII.
  const std::string longName = std::string(40, 'x') + " \xC3\xA9quation \xCE\xB1\xCE\xB2 " + std::string(40, 'y') + ".kvf";
  const fs::path file = folder / longName;
  std::ofstream(file) << "text";

  FSSpec spec, viaDots, viaLink, hardLink, missing, missingToo;
  EXPECT_EQ(FSMakeFSSpec(file, &spec), noErr);
  // The name comes back whole, all 100 bytes of it, neither cut nor converted.
  EXPECT_EQ(FSpFileName(spec), longName);
  EXPECT_EQ(FSMakeFSSpec(folder / "sub" / ".." / longName, &viaDots), noErr);
  fs::create_symlink(file, folder / "link.kvf");
  fs::create_hard_link(file, folder / "hard.kvf");
  FSMakeFSSpec(folder / "link.kvf", &viaLink);
  FSMakeFSSpec(folder / "hard.kvf", &hardLink);
  // A missing file gives fnfErr but still fills in the spec, so a caller can use it to save a new
  // file.
  EXPECT_EQ(FSMakeFSSpec(folder / "new.kvf", &missing), fnfErr);
  EXPECT_EQ(missing.path, folder / "new.kvf");  // a place to save to
  FSMakeFSSpec(folder / "sub" / ".." / "new.kvf", &missingToo);

  EXPECT_TRUE(FSpSameFile(spec, viaDots));
  EXPECT_TRUE(FSpSameFile(spec, viaLink));
  EXPECT_TRUE(FSpSameFile(spec, hardLink));
  EXPECT_FALSE(FSpSameFile(spec, missing));
  // Neither file exists, so there is nothing on disk to compare; the two spellings, one through
  // "sub/..", must still count as the same place.
  EXPECT_TRUE(FSpSameFile(missing, missingToo));

  FSRef ref;
  EXPECT_EQ(FSpMakeFSRef(spec, &ref), noErr);
  // Unlike a spec, a reference needs an existing file.
  EXPECT_EQ(FSpMakeFSRef(missing, &ref), fnfErr);
}

TEST(Files, ChoosersAnswerWhatWasScripted) {
  ResetFileChoosers();
  std::vector<FSSpec> chosen;
  FSSpec where;
  // With nothing scripted, both choosers return false, as when the user cancels.
  EXPECT_FALSE(ChooseFilesToOpen(&chosen));
  EXPECT_FALSE(ChooseFileToSave("Untitled", &where));
  ScriptOpenChoice({{"a.kvf"}, {"b.kvf"}});
  ScriptSaveChoice("c.kvf");
  // The files scripted together come back from a single call.
  EXPECT_TRUE(ChooseFilesToOpen(&chosen));
  EXPECT_EQ(chosen.size(), 2u);
  EXPECT_TRUE(ChooseFileToSave("Untitled", &where));
  EXPECT_EQ(where.path, "c.kvf");
}

}  // namespace
