// The conversion nodes' memory: slots whole and apart in every size class,
// freed slots used again before any new block, objects too large for the
// lists from the heap, and slots that pass between threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "MathMLConvert/core/MlNodeMemory.h"

namespace {

TEST(NodeMemory, SlotsOfEveryClassAreAlignedWholeAndApart) {
  struct Made {
    unsigned char* slot;
    std::size_t bytes;
  };
  std::vector<Made> made;
  // Every size up to the largest the lists serve, and some beyond (the heap's).
  for (std::size_t bytes = 1; bytes <= mlnodes::kLargestSlot + 64; bytes += 7)
    for (int copy = 0; copy < 3; ++copy) {
      auto* slot = static_cast<unsigned char*>(mlnodes::Allocate(bytes));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(slot) % 16, 0u) << bytes;
      std::memset(slot, int(made.size() & 0xFF), bytes);
      made.push_back({slot, bytes});
    }
  for (std::size_t i = 0; i < made.size(); ++i)
    for (std::size_t b = 0; b < made[i].bytes; ++b)
      ASSERT_EQ(made[i].slot[b], i & 0xFF) << "object " << i << " of " << made[i].bytes << " bytes, byte " << b;
  for (const Made& m : made) mlnodes::Free(m.slot, m.bytes);
  mlnodes::Free(nullptr, 40);
}

TEST(NodeMemory, FreedSlotsAreUsedAgainBeforeAnyNewBlock) {
  constexpr std::size_t kBytes = 200, kSameClass = 193;  // both in the slots of 208 bytes
  std::vector<void*> first;
  for (int i = 0; i < 2000; ++i) first.push_back(mlnodes::Allocate(kBytes));
  const std::size_t blocks = mlnodes::BlockCount();
  for (void* slot : first) mlnodes::Free(slot, kBytes);
  // Any size of the class takes the same slots.
  std::set<void*> again;
  for (int i = 0; i < 2000; ++i) again.insert(mlnodes::Allocate(kSameClass));
  EXPECT_EQ(mlnodes::BlockCount(), blocks);
  EXPECT_EQ(again, std::set<void*>(first.begin(), first.end()));
  for (void* slot : again) mlnodes::Free(slot, kSameClass);
}

// A node may be freed on another thread than the one that made it, and a
// thread's free slots outlive it: the next thread that needs slots of their
// class takes them, and no block is cut for it.
TEST(NodeMemory, SlotsPassBetweenThreads) {
  constexpr std::size_t kBytes = 1000;
  constexpr int kCount = 500;
  std::vector<void*> made;
  std::thread maker([&] {
    for (int i = 0; i < kCount; ++i) made.push_back(mlnodes::Allocate(kBytes));
  });
  maker.join();
  std::thread freer([&] {
    for (void* slot : made) mlnodes::Free(slot, kBytes);
  });
  freer.join();
  const std::size_t blocks = mlnodes::BlockCount();
  std::set<void*> taken;
  std::thread taker([&] {
    for (int i = 0; i < kCount; ++i) taken.insert(mlnodes::Allocate(kBytes));
    for (void* slot : taken) std::memset(slot, 0xAB, kBytes);
    for (void* slot : taken) mlnodes::Free(slot, kBytes);
  });
  taker.join();
  EXPECT_EQ(taken, std::set<void*>(made.begin(), made.end()));
  EXPECT_EQ(mlnodes::BlockCount(), blocks);
}

// A thread that ends leaves the rest of its block, which can be less than
// a slot of the largest class: a thread that takes such a rest still gets a
// whole slot (from a fresh range), never none.
TEST(NodeMemory, RestsOfEndedThreadsTooSmallForASlotAreSkipped) {
  constexpr std::size_t kSmall = 16, kSlotsABlock = (std::size_t(64) << 10) / kSmall, kLeft = 10;
  std::thread([] {
    // Up to the first slot of a fresh block, then all of it but ten slots.
    for (const std::size_t blocks = mlnodes::BlockCount(); mlnodes::BlockCount() == blocks;)
      ASSERT_NE(mlnodes::Allocate(kSmall), nullptr);
    for (std::size_t i = 1; i < kSlotsABlock - kLeft; ++i) ASSERT_NE(mlnodes::Allocate(kSmall), nullptr);
  }).join();
  std::thread([] {
    for (int i = 0; i < 100; ++i) {
      void* slot = mlnodes::Allocate(mlnodes::kLargestSlot);
      ASSERT_NE(slot, nullptr) << i;
      std::memset(slot, 0xCD, mlnodes::kLargestSlot);
    }
  }).join();
}

}  // namespace
