#include "MathMLConvert/core/MlNodeMemory.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace mlnodes {

namespace detail {

namespace {

constexpr std::size_t kClasses = kLargestSlot / kSlotStep;
constexpr std::size_t kBlockBytes = std::size_t(64) << 10;

std::size_t SlotBytes(std::size_t c) { return (c + 1) * kSlotStep; }

// Free slots by class and the unused rest of a block.
struct Slots {
  FreeSlot** free;
  char* fresh = nullptr;
  char* fresh_end = nullptr;

  explicit Slots(FreeSlot** lists) : free(lists) {}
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
  FreeSlot* lists[kClasses] = {};
  Slots slots{lists};  // free slots of ended threads; the rest of a block for threads that have ended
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
  // Under the lock: a slot of class c cut from into's range, fresh ranges
  // taken until one holds it. The rest an ended thread left can be smaller
  // than the slot asked for; a block never is.
  void* CutInRange(Slots& into, std::size_t c) {
    void* slot = into.Cut(c);
    while (slot == nullptr) {
      TakeRange(into);
      slot = into.Cut(c);
    }
    return slot;
  }
};

// Never destroyed: nodes may be freed while the process ends.
Reserve& TheReserve() {
  static Reserve* reserve = new Reserve;
  return *reserve;
}

// This thread's lists and the rest of its block, handed to the reserve
// when the thread ends. Made on the thread's first slot taken or given back
// outside the lists, before the lists open.
struct ThreadSlots : Slots {
  ThreadSlots() : Slots(t_freeLists.free) { t_freeLists.open = true; }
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
  t_freeLists.open = false;
  t_ended = true;
}

// Allocation from the reserve's own slots, for a thread that has ended.
void* AllocateShared(std::size_t c) {
  Reserve& reserve = TheReserve();
  std::lock_guard lock(reserve.mutex);
  if (reserve.slots.free[c] != nullptr) return reserve.slots.Pop(c);
  return reserve.CutInRange(reserve.slots, c);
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
  return reserve.CutInRange(mine, c);
}

}  // namespace

void* AllocateElsewhere(std::size_t bytes) {
  if (bytes > kLargestSlot) return ::operator new(bytes);
  const std::size_t c = ClassOf(bytes);
  return t_ended ? AllocateShared(c) : Refill(t_slots, c);
}

void FreeElsewhere(void* slot, std::size_t bytes) noexcept {
  if (bytes > kLargestSlot) {
    ::operator delete(slot);
    return;
  }
  if (!t_ended) {
    t_slots.Push(slot, ClassOf(bytes));  // opens the lists
    return;
  }
  Reserve& reserve = TheReserve();
  std::lock_guard lock(reserve.mutex);
  reserve.slots.Push(slot, ClassOf(bytes));
}

}  // namespace detail

std::size_t BlockCount() {
  detail::Reserve& reserve = detail::TheReserve();
  std::lock_guard lock(reserve.mutex);
  return reserve.blocks.size();
}

}  // namespace mlnodes
