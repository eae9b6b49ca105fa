// Memory for the nodes of every equation tree. A document of a quarter of a
// million nodes made from the general heap pays, on its first reading, for
// the first touch of every fresh 4 KB page (far more than the reading
// itself). The pool carves nodes out of blocks that double in size up to
// large ones the kernel is asked to back with huge pages (a small equation
// thus never has a whole huge page cleared for it), and keeps freed nodes on
// a free list for the next reading. Blocks stay with the process: the memory
// of one document is the memory of the next.
//
// Thread-safe: documents are read on any thread, and a node may be freed on
// another thread than the one that made it. A thread that makes many nodes
// keeps a few slots of its own (ThreadSlots), so that it takes the pool's
// lock once a batch rather than once a node.
#pragma once

#include <cstddef>
#include <mutex>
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
    FreeSlot* next_batch;  // in the first slot of a whole batch given back
  };

  // Up to n slots, linked in the order they are to be used, into list;
  // returns how many (fewer only when no block can be had).
  size_t Take(size_t n, FreeSlot*& list);
  // Gives back the n slots linked from first to last.
  void Give(FreeSlot* first, FreeSlot* last, size_t n);
  bool AddBlock();

  struct Block {
    void* start;
    size_t bytes;
  };

  const size_t m_slot_bytes;
  const size_t m_largest_block_bytes;
  size_t m_next_block_bytes;
  mutable std::mutex m_mutex;
  FreeSlot* m_free = nullptr;
  // Whole batches given back, each taken again whole: a thread's batch is
  // then one step, not a walk of kBatch links (each a miss of the cache).
  FreeSlot* m_batches = nullptr;
  // The unused rest of the newest block.
  char* m_fresh = nullptr;
  char* m_fresh_end = nullptr;
  std::vector<Block> m_blocks;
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
