// Memory for the nodes of every equation tree. A document of a quarter of a
// million nodes made from the general heap pays, on its first reading, for
// the first touch of every fresh 4 KB page (far more than the reading
// itself). The pool carves nodes out of blocks that double in size up to
// large ones the kernel is asked to back with huge pages (a small equation
// thus never has a whole huge page cleared for it). Blocks stay with the
// process: the memory of one document is the memory of the next.
//
// Free slots are handed out oldest block first and, within a block, lowest
// address first, whatever the order they were freed in: a tree read after
// others were disposed of lies in address order like one read into fresh
// memory, so that the passes over it walk memory forwards. A free list
// would hand them out in the reverse order of the disposal, which after a
// few documents is no order at all (a layout pass then waits on memory for
// most nodes).
//
// Thread-safe: documents are read on any thread, and a node may be freed on
// another thread than the one that made it. A thread that makes many nodes
// keeps a few slots of its own (ThreadSlots), so that it takes the pool's
// lock once a batch rather than once a node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

class EqNodePool {
 public:
  // Slots of slot_bytes (rounded up to the platform's largest alignment)
  // cut from blocks of first_block_bytes, each next block twice the last up
  // to largest_block_bytes; blocks of that size are advised for huge pages
  // (their size should be one).
  EqNodePool(size_t slot_bytes, size_t first_block_bytes, size_t largest_block_bytes);
  ~EqNodePool();
  EqNodePool(const EqNodePool&) = delete;
  EqNodePool& operator=(const EqNodePool&) = delete;

  // One slot, or null when no block can be had.
  void* Allocate();
  // Gives a slot of this pool back; null is ignored.
  void Free(void* slot);

  size_t SlotBytes() const { return m_slot_bytes; }
  size_t BlockCount() const;
  // The slots out of the pool: in use, or kept by a thread.
  size_t LiveCount() const;

  class ThreadSlots;
  // How many slots a thread takes or gives back at once.
  static constexpr size_t kBatch = 64;

 private:
  struct FreeSlot {
    FreeSlot* next;
  };

  // Up to n slots, linked in the order they are to be used into list;
  // returns how many (fewer only when no block can be had).
  size_t Take(size_t n, FreeSlot*& list);
  // Gives back the n slots linked from first.
  void Give(FreeSlot* first, size_t n);
  // A new block, all free, after the others.
  bool AddBlock();

  // A block and which of its slots are free, one bit a slot.
  struct Block {
    char* start;
    size_t bytes;
    size_t free_count;
    std::vector<uint64_t> free_bits;
  };
  // The block holding slot (which must be of this pool).
  Block& BlockOf(const void* slot);

  const size_t m_slot_bytes;
  const size_t m_largest_block_bytes;
  size_t m_next_block_bytes;
  mutable std::mutex m_mutex;
  // In the order they were made, the order slots are handed out in.
  std::vector<Block> m_blocks;
  // The blocks' starts in address order, each with its index in m_blocks.
  std::vector<std::pair<const char*, size_t>> m_by_address;
  // No slot before this block's word is free: a search starts here.
  size_t m_first_free_block = 0;
  size_t m_first_free_word = 0;
  size_t m_live = 0;
};

// One thread's slots of a pool, which must outlive it: taken a batch at a
// time when it has none, a batch given back when it holds more than two,
// all given back when it ends.
class EqNodePool::ThreadSlots {
 public:
  explicit ThreadSlots(EqNodePool& pool) : m_pool(pool) {}
  ~ThreadSlots();
  ThreadSlots(const ThreadSlots&) = delete;
  ThreadSlots& operator=(const ThreadSlots&) = delete;

  // One slot, or null when no block can be had. Inline: every node of a
  // reading is made here.
  void* Allocate() {
    if (m_free == nullptr) m_count = m_pool.Take(kBatch, m_free);
    FreeSlot* slot = m_free;
    if (slot == nullptr) return nullptr;
    m_free = slot->next;
    --m_count;
    // The next allocation reads that slot's link, and its node is written
    // whole: fetched now, the miss overlaps the making of this node.
    if (m_free != nullptr) __builtin_prefetch(m_free, 1);
    return slot;
  }
  // Keeps a slot of the pool (from any thread); null is ignored.
  void Free(void* slot);
  size_t KeptCount() const { return m_count; }

 private:
  EqNodePool& m_pool;
  FreeSlot* m_free = nullptr;
  size_t m_count = 0;
};
