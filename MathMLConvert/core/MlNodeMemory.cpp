#include "MathMLConvert/core/MlNodeMemory.h"

#include <sys/mman.h>

#include <iterator>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/base/MappedPages.h"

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

  // Under the lock: a fresh range for slots of class c, the last ended
  // thread's rest that holds such a slot, else a new block. (A rest too
  // short for it stays for smaller slots: taking it would leave no slot.)
  void TakeRange(Slots& into, std::size_t c) {
    for (auto rest = rests.rbegin(); rest != rests.rend(); ++rest) {
      if (std::size_t(rest->second - rest->first) < SlotBytes(c)) continue;
      into.fresh = rest->first;
      into.fresh_end = rest->second;
      rests.erase(std::next(rest).base());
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
  if (void* slot = reserve.slots.Cut(c)) return slot;
  reserve.TakeRange(reserve.slots, c);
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
  reserve.TakeRange(mine, c);
  return mine.Cut(c);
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

// ---- Arenas

namespace {

// The address space of a thread's arena: only what a conversion writes
// takes memory, and a text within the reader's budget writes far less.
constexpr std::size_t kArenaBytes = std::size_t(1) << 30;
// What an arena keeps of its memory between conversions: above it, the
// pages a large conversion wrote go back to the system.
constexpr std::size_t kArenaKeptBytes = std::size_t(64) << 20;
// The arena's alignment: a huge page's.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

char* ReserveArena() {
  return static_cast<char*>(MapAlignedPages(kArenaBytes, kHugePage, /*reserveOnly=*/true));
}

// Gives the thread's range back when the thread ends, unless a slot of it
// may still be in use.
struct ArenaRange {
  bool held = false;
  ~ArenaRange() {
    if (held && t_arena.base != nullptr && t_arena.live == 0) munmap(t_arena.base, t_arena.reserved);
    t_arena = {};
    t_arenaEnded = true;
  }
  // Set once the range is gone: a conversion in the thread's last moments
  // takes its nodes from the lists.
  static inline thread_local bool t_arenaEnded = false;
};
thread_local ArenaRange t_arenaRange;

}  // namespace

}  // namespace detail

ConversionArena::ConversionArena() : m_bOpened(false) {
  detail::Arena& arena = detail::t_arena;
  if (arena.next != nullptr) return;  // an outer scope's arena
  if (arena.base == nullptr) {
    if (detail::ArenaRange::t_arenaEnded) return;
    char* base = detail::ReserveArena();
    if (base == nullptr) return;
    arena.base = base;
    arena.reserved = detail::kArenaBytes;
    detail::t_arenaRange.held = true;
  }
  arena.next = arena.base;
  arena.end = arena.base + arena.reserved;
  arena.live = 0;
  m_bOpened = true;
}

ConversionArena::~ConversionArena() {
  if (!m_bOpened) return;
  detail::Arena& arena = detail::t_arena;
  const auto cut = static_cast<std::size_t>(arena.next - arena.base);
  arena.next = arena.end = nullptr;
  if (arena.live != 0) {
    // Left to its slots: the next scope reserves another range.
    arena.base = nullptr;
    arena.reserved = 0;
    return;
  }
  if (cut > detail::kArenaKeptBytes)
    madvise(arena.base + detail::kArenaKeptBytes, cut - detail::kArenaKeptBytes, MADV_DONTNEED);
}

std::size_t BlockCount() {
  detail::Reserve& reserve = detail::TheReserve();
  std::lock_guard lock(reserve.mutex);
  return reserve.blocks.size();
}

}  // namespace mlnodes
