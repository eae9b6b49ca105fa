#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/process/BatchSlots.h"

namespace fs = std::filesystem;

namespace {

fs::path SlotFile(const char* name) {
  const fs::path folder = fs::path(DZ_TEST_OUTPUT_DIR) / "batch-slots";
  fs::create_directories(folder);
  const fs::path file = folder / name;
  fs::remove(file);
  return file;
}

TEST(BatchSlots, ProcessorsAreSharedAmongTheBatchesTheLowestSlotsTakingTheRest) {
  struct Case {
    size_t processors, batches, rank, share;
  };
  const Case cases[] = {
      {8, 1, 0, 8}, {8, 2, 1, 4}, {8, 8, 7, 1}, {8, 3, 0, 3}, {8, 3, 1, 3},
      {8, 3, 2, 2}, {8, 12, 0, 1}, {8, 12, 11, 1}, {1, 1, 0, 1}, {0, 1, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WorkerShare(c.processors, c.batches, c.rank), c.share)
        << c.processors << " processors, " << c.batches << " batches, rank " << c.rank;
}

// Slots are counted while held and freed with their holder, a batch in
// this process or one in a process that was killed.
TEST(BatchSlots, EachBatchCountsTheOthersHoldingSlotsNow) {
  const fs::path file = SlotFile("count");
  auto first = std::make_unique<BatchSlot>(file);
  ASSERT_TRUE(first->Held());
  EXPECT_EQ(first->ShareOf(8), 8u);
  std::vector<std::unique_ptr<BatchSlot>> others;
  for (int i = 0; i < 3; ++i) others.push_back(std::make_unique<BatchSlot>(file));
  EXPECT_EQ(first->ShareOf(8), 2u);
  EXPECT_EQ(first->ShareOf(10), 3u);             // 10 over 4: the two lowest slots take 3
  EXPECT_EQ(others.back()->ShareOf(10), 2u);
  others.clear();
  EXPECT_EQ(first->ShareOf(8), 8u);

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    const BatchSlot slot(file);
    const char held = slot.Held() ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    pause();
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_EQ(first->ShareOf(8), 4u);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(first->ShareOf(8), 8u);
  // The slot freed is taken again: slots stay few.
  first.reset();
  const BatchSlot again(file);
  EXPECT_EQ(again.ShareOf(8), 8u);
  close(ready[0]);
  close(ready[1]);
}

// A file another user made, or a link, at the slots' name is never used:
// the batch then counts itself alone.
TEST(BatchSlots, AFileThatIsNotTheUsersOwnGivesNoSlot) {
  const fs::path target = SlotFile("target"), link = SlotFile("link");
  std::ofstream(target) << "";
  fs::create_symlink(target, link);
  const BatchSlot throughLink(link);
  EXPECT_FALSE(throughLink.Held());
  EXPECT_EQ(throughLink.ShareOf(8), 8u);
  const BatchSlot inMissingFolder(SlotFile("none") / "slots");
  EXPECT_FALSE(inMissingFolder.Held());
  if (geteuid() == 0) {
    const fs::path others = SlotFile("others");
    std::ofstream(others) << "";
    ASSERT_EQ(chown(others.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(BatchSlot(others).Held());
  }
}

}  // namespace
