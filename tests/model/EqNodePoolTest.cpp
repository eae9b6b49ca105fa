#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "model/EqNodePool.h"

namespace {

// Small blocks, so that a few hundred slots cross several of them.
constexpr size_t kSlot = 40;
constexpr size_t kFirstBlock = 4096;
constexpr size_t kLargestBlock = 16384;

TEST(EqNodePool, SlotsAreAlignedDistinctAndWholeAcrossBlocks) {
  EqNodePool pool(kSlot, kFirstBlock, kLargestBlock);
  EXPECT_EQ(pool.SlotBytes() % alignof(std::max_align_t), 0u);
  std::vector<unsigned char*> slots;
  for (int i = 0; i < 500; ++i) {
    auto* slot = static_cast<unsigned char*>(pool.Allocate());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % alignof(std::max_align_t), 0u);
    std::memset(slot, i & 0xFF, kSlot);
    slots.push_back(slot);
  }
  // Filling each slot whole left every other slot as it was written.
  for (size_t i = 0; i < slots.size(); ++i)
    for (size_t b = 0; b < kSlot; ++b) ASSERT_EQ(slots[i][b], i & 0xFF) << "slot " << i << " byte " << b;
  EXPECT_GT(pool.BlockCount(), 1u);
  EXPECT_EQ(pool.LiveCount(), slots.size());
  EXPECT_EQ(std::set<unsigned char*>(slots.begin(), slots.end()).size(), slots.size());
}

TEST(EqNodePool, FreedSlotsAreReusedBeforeAnyNewBlock) {
  EqNodePool pool(kSlot, kFirstBlock, kLargestBlock);
  std::vector<void*> first;
  for (int i = 0; i < 300; ++i) first.push_back(pool.Allocate());
  const size_t blocks = pool.BlockCount();
  for (void* slot : first) pool.Free(slot);
  pool.Free(nullptr);
  EXPECT_EQ(pool.LiveCount(), 0u);

  std::set<void*> again;
  for (int i = 0; i < 300; ++i) again.insert(pool.Allocate());
  EXPECT_EQ(pool.BlockCount(), blocks);
  EXPECT_EQ(again, std::set<void*>(first.begin(), first.end()));
}

// Whatever order slots were freed in, they come back in the order fresh
// ones were first handed out (block by block, each in address order): a tree
// made after others were disposed of lies in memory as one made first does.
TEST(EqNodePool, FreedSlotsComeBackInTheirFirstOrder) {
  EqNodePool pool(kSlot, kFirstBlock, kLargestBlock);
  std::vector<void*> first;
  for (int i = 0; i < 700; ++i) first.push_back(pool.Allocate());
  ASSERT_GT(pool.BlockCount(), 2u);
  // Reversed, and every third from the end and then the rest: a disposal's orders.
  for (const size_t stride : {size_t(1), size_t(3)}) {
    for (size_t start = 0; start < stride; ++start)
      for (size_t i = first.size() - 1 - start; i < first.size(); i -= stride) pool.Free(first[i]);
    EXPECT_EQ(pool.LiveCount(), 0u);
    std::vector<void*> again;
    for (size_t i = 0; i < first.size(); ++i) again.push_back(pool.Allocate());
    EXPECT_EQ(again, first) << "stride " << stride;
  }
  // A slot freed among used ones is the next handed out, the earliest first.
  pool.Free(first[400]);
  pool.Free(first[10]);
  EXPECT_EQ(pool.Allocate(), first[10]);
  EXPECT_EQ(pool.Allocate(), first[400]);
}

TEST(EqNodePool, ThreadsMakingAndFreeingEachOthersSlotsNeverShareOne) {
  EqNodePool pool(kSlot, kFirstBlock, kLargestBlock);
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  std::vector<std::vector<void*>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        auto* slot = static_cast<uintptr_t*>(pool.Allocate());
        *slot = uintptr_t(t);
        made[t].push_back(slot);
      }
    });
  for (std::thread& t : threads) t.join();
  threads.clear();
  // Each thread frees the slots another made, checking they still hold its mark.
  std::atomic<int> overwritten{0};
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      const int owner = (t + 1) % kThreads;
      for (void* slot : made[owner]) {
        if (*static_cast<uintptr_t*>(slot) != uintptr_t(owner)) ++overwritten;
        pool.Free(slot);
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(overwritten, 0);
  EXPECT_EQ(pool.LiveCount(), 0u);
}

// A thread's own slots are taken a batch at a time and given back a batch
// at a time and all at its end; slots freed by one thread's and made by
// another's are never handed out twice.
TEST(EqNodePool, ThreadSlotsTakeAndGiveBackInBatches) {
  constexpr size_t kBatch = EqNodePool::kBatch;
  EqNodePool pool(kSlot, kFirstBlock, kLargestBlock);
  std::vector<void*> made;
  {
    EqNodePool::ThreadSlots slots(pool);
    for (size_t i = 0; i < 3 * kBatch + 1; ++i) made.push_back(slots.Allocate());
    EXPECT_EQ(pool.LiveCount(), 4 * kBatch);  // one lock a batch
    EXPECT_EQ(std::set<void*>(made.begin(), made.end()).size(), made.size());
    for (void* slot : made) slots.Free(slot);
    EXPECT_LE(slots.KeptCount(), 2 * kBatch);  // the rest went back as they were freed
    EXPECT_EQ(pool.LiveCount(), slots.KeptCount());
  }
  EXPECT_EQ(pool.LiveCount(), 0u);

  // Made on some threads, freed on others, made again on a third set.
  constexpr int kThreads = 4;
  std::vector<std::vector<void*>> per_thread(kThreads);
  const auto run = [&](auto body) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] {
      EqNodePool::ThreadSlots slots(pool);
      body(slots, t);
    });
    for (std::thread& t : threads) t.join();
  };
  run([&](EqNodePool::ThreadSlots& slots, int t) {
    for (size_t i = 0; i < 10 * kBatch + 7; ++i) {
      auto* slot = static_cast<uintptr_t*>(slots.Allocate());
      *slot = uintptr_t(t);
      per_thread[size_t(t)].push_back(slot);
    }
  });
  std::atomic<int> overwritten{0};
  run([&](EqNodePool::ThreadSlots& slots, int t) {
    const int owner = (t + 1) % kThreads;
    for (void* slot : per_thread[size_t(owner)]) {
      if (*static_cast<uintptr_t*>(slot) != uintptr_t(owner)) ++overwritten;
      slots.Free(slot);
    }
  });
  EXPECT_EQ(overwritten, 0);
  EXPECT_EQ(pool.LiveCount(), 0u);
  std::vector<void*> again(kThreads * (10 * kBatch + 7));
  run([&](EqNodePool::ThreadSlots& slots, int t) {
    for (size_t i = 0; i < 10 * kBatch + 7; ++i) again[size_t(t) * (10 * kBatch + 7) + i] = slots.Allocate();
  });
  EXPECT_EQ(std::set<void*>(again.begin(), again.end()).size(), again.size());
}

}  // namespace
