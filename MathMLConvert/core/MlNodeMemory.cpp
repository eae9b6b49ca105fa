#include "MathMLConvert/core/MlNodeMemory.h"

#include <mutex>
#include <new>
#include <vector>

#include "platform/base/Sanitizers.h"

namespace mlnodes {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kLargestSlot / kStep;
constexpr std::size_t kBlockBytes = std::size_t(64) << 10;

struct FreeSlot {
  FreeSlot* next;
};

std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kStep; }
std::size_t SlotBytes(std::size_t c) { return (c + 1) * kStep; }

// Free slots by class and the unused rest of a block.
struct Slots {
  FreeSlot* free[kClasses] = {};
  char* fresh = nullptr;
  char* fresh_end = nullptr;

  void* Pop(std::size_t c) {
    FreeSlot* slot = free[c];
    free[c] = slot->next;
    return slot;
  }
  void Push(void* slot, std::size_t c) { free[c] = new (slot) FreeSlot{free[c]}; }
  // A slot of class c cut from the rest of the block; null when too little is left.
  void* Cut(std::size_t c) {
    if (std::size_t(fresh_end - fresh) < SlotBytes(c)) return nullptr;
    void* slot = fresh;
    fresh += SlotBytes(c);
    return slot;
  }
};

// What ended threads left, and every block (never freed, so that a slot
// is good for the whole of the process).
struct Reserve {
  std::mutex mutex;
  Slots slots;  // free slots of ended threads; the rest of a block for threads that have ended
  std::vector<std::pair<char*, char*>> rests;  // the unused rests of ended threads' blocks
  std::vector<void*> blocks;

  // Under the lock: a fresh range for slots.
  void TakeRange(Slots& into) {
    if (!rests.empty()) {
      into.fresh = rests.back().first;
      into.fresh_end = rests.back().second;
      rests.pop_back();
      return;
    }
    char* block = static_cast<char*>(::operator new(kBlockBytes));
    blocks.push_back(block);
    into.fresh = block;
    into.fresh_end = block + kBlockBytes;
  }
};

// Never destroyed: nodes may be freed while the process ends.
Reserve& TheReserve() {
  static Reserve* reserve = new Reserve;
  return *reserve;
}

// The slots of this thread; handed to the reserve when the thread ends.
struct ThreadSlots : Slots {
  ~ThreadSlots();
};

thread_local ThreadSlots t_slots;
// Set once this thread's slots are gone: its last frees and allocations go
// through the reserve.
thread_local bool t_ended = false;

ThreadSlots::~ThreadSlots() {
  Reserve& reserve = TheReserve();
  std::lock_guard lock(reserve.mutex);
  for (std::size_t c = 0; c < kClasses; ++c) {
    while (free[c] != nullptr) reserve.slots.Push(Pop(c), c);
  }
  if (fresh != fresh_end) reserve.rests.emplace_back(fresh, fresh_end);
  t_ended = true;
}

// Allocation from the reserve's own slots, for a thread that has ended.
void* AllocateShared(std::size_t c) {
  Reserve& reserve = TheReserve();
  std::lock_guard lock(reserve.mutex);
  if (reserve.slots.free[c] != nullptr) return reserve.slots.Pop(c);
  if (void* slot = reserve.slots.Cut(c)) return slot;
  reserve.TakeRange(reserve.slots);
  return reserve.slots.Cut(c);
}

// This thread's lists of class c are empty.
void* Refill(Slots& mine, std::size_t c) {
  if (void* slot = mine.Cut(c)) return slot;
  Reserve& reserve = TheReserve();
  std::lock_guard lock(reserve.mutex);
  if (reserve.slots.free[c] != nullptr) {
    std::swap(mine.free[c], reserve.slots.free[c]);
    return mine.Pop(c);
  }
  reserve.TakeRange(mine);
  return mine.Cut(c);
}

// What the thread's lists cannot serve: a large object, an empty list, a
// thread whose slots are gone. Kept out of Allocate and Free, whose common
// case then saves nothing for the calls these make.
[[gnu::noinline]] void* AllocateElsewhere(std::size_t bytes) {
  if (bytes > kLargestSlot) return ::operator new(bytes);
  const std::size_t c = ClassOf(bytes);
  return t_ended ? AllocateShared(c) : Refill(t_slots, c);
}

[[gnu::noinline]] void FreeElsewhere(void* slot, std::size_t bytes) noexcept {
  if (bytes > kLargestSlot) {
    ::operator delete(slot);
    return;
  }
  Reserve& reserve = TheReserve();
  std::lock_guard lock(reserve.mutex);
  reserve.slots.Push(slot, ClassOf(bytes));
}

}  // namespace

void* Allocate(std::size_t bytes) {
  if (bytes <= kLargestSlot && !t_ended) {
    Slots& mine = t_slots;
    const std::size_t c = ClassOf(bytes);
    if (mine.free[c] != nullptr) return mine.Pop(c);
  }
  return AllocateElsewhere(bytes);
}

void Free(void* slot, std::size_t bytes) noexcept {
  if (slot == nullptr) return;
  if (bytes <= kLargestSlot && !t_ended) {
    t_slots.Push(slot, ClassOf(bytes));
    return;
  }
  FreeElsewhere(slot, bytes);
}

void* NewNode(std::size_t bytes) { return DZ_UNDER_ADDRESS_SANITIZER ? ::operator new(bytes) : Allocate(bytes); }

void DeleteNode(void* node, std::size_t bytes) noexcept {
  if (DZ_UNDER_ADDRESS_SANITIZER)
    ::operator delete(node);
  else
    Free(node, bytes);
}

std::size_t BlockCount() {
  Reserve& reserve = TheReserve();
  std::lock_guard lock(reserve.mutex);
  return reserve.blocks.size();
}

}  // namespace mlnodes
