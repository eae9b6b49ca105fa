#include "model/EqNodePool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

constexpr size_t kAlign = alignof(std::max_align_t);
constexpr size_t kPage = 4096;

size_t round_up(size_t n, size_t to) { return (n + to - 1) / to * to; }

// A block of whole pages; a huge one aligned on its own size (so that it can
// be one huge page) and advised to be backed by huge pages. Null when the
// system has no memory for it.
void* map_block(size_t bytes, bool huge) {
  if (!huge) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
  }
  // Map twice the size and keep the aligned half: mmap aligns to pages only.
  void* raw = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = round_up(start, bytes);
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t end = start + 2 * bytes;
  if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  void* block = reinterpret_cast<void*>(aligned);
  // Only advice: without transparent huge pages the block stays in 4 KB pages.
  madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}

}  // namespace

EqNodePool::EqNodePool(size_t slot_bytes, size_t first_block_bytes, size_t largest_block_bytes)
    : m_slot_bytes(round_up(slot_bytes < sizeof(FreeSlot) ? sizeof(FreeSlot) : slot_bytes, kAlign)),
      m_largest_block_bytes(round_up(std::max(largest_block_bytes, m_slot_bytes), kPage)),
      m_next_block_bytes(std::min(round_up(std::max(first_block_bytes, m_slot_bytes), kPage), m_largest_block_bytes)) {}

EqNodePool::~EqNodePool() {
  for (const Block& block : m_blocks) munmap(block.start, block.bytes);
}

bool EqNodePool::AddBlock() {
  const size_t bytes = m_next_block_bytes;
  void* block = map_block(bytes, bytes == m_largest_block_bytes);
  if (block == nullptr) return false;
  m_blocks.push_back({block, bytes});
  m_next_block_bytes = std::min(2 * bytes, m_largest_block_bytes);
  m_fresh = static_cast<char*>(block);
  m_fresh_end = m_fresh + bytes / m_slot_bytes * m_slot_bytes;
  return true;
}

size_t EqNodePool::Take(size_t n, FreeSlot*& list) {
  std::lock_guard lock(m_mutex);
  if (n == kBatch && m_batches != nullptr) {
    list = m_batches;
    m_batches = m_batches->next_batch;
    m_live += n;
    return n;
  }
  FreeSlot* head = nullptr;
  FreeSlot** tail = &head;
  size_t taken = 0;
  for (; taken < n; ++taken) {
    if (m_free == nullptr && m_batches != nullptr) {
      m_free = m_batches;
      m_batches = m_batches->next_batch;
    }
    FreeSlot* slot = m_free;
    if (slot != nullptr) {
      m_free = slot->next;
    } else {
      // Fresh slots are handed out in address order, so a tree read in one
      // go lies in as few pages as it can.
      if (m_fresh == m_fresh_end && !AddBlock()) break;
      slot = reinterpret_cast<FreeSlot*>(m_fresh);
      m_fresh += m_slot_bytes;
    }
    *tail = slot;
    tail = &slot->next;
  }
  *tail = nullptr;
  list = head;
  m_live += taken;
  return taken;
}

void EqNodePool::Give(FreeSlot* first, FreeSlot* last, size_t n) {
  std::lock_guard lock(m_mutex);
  if (n == kBatch) {
    last->next = nullptr;
    first->next_batch = m_batches;
    m_batches = first;
  } else {
    last->next = m_free;
    m_free = first;
  }
  m_live -= n;
}

void* EqNodePool::Allocate() {
  FreeSlot* slot = nullptr;
  Take(1, slot);
  return slot;
}

void EqNodePool::Free(void* slot) {
  if (slot == nullptr) return;
  auto* freed = new (slot) FreeSlot{nullptr, nullptr};
  Give(freed, freed, 1);
}

EqNodePool::ThreadSlots::~ThreadSlots() {
  if (m_free == nullptr) return;
  FreeSlot* last = m_free;
  while (last->next != nullptr) last = last->next;
  m_pool.Give(m_free, last, m_count);
}

void EqNodePool::ThreadSlots::Free(void* slot) {
  if (slot == nullptr) return;
  m_free = new (slot) FreeSlot{m_free, nullptr};
  if (++m_count <= 2 * kBatch) return;
  // The batch freed last goes back; the older slots stay for this thread.
  FreeSlot* first = m_free;
  FreeSlot* last = first;
  for (size_t i = 1; i < kBatch; ++i) last = last->next;
  m_free = last->next;
  m_pool.Give(first, last, kBatch);
  m_count -= kBatch;
}

size_t EqNodePool::BlockCount() const {
  std::lock_guard lock(m_mutex);
  return m_blocks.size();
}

size_t EqNodePool::LiveCount() const {
  std::lock_guard lock(m_mutex);
  return m_live;
}
