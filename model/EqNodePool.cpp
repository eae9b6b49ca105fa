#include "model/EqNodePool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>

#include "platform/base/MappedPages.h"

namespace {

constexpr size_t kAlign = alignof(std::max_align_t);
constexpr size_t kPage = 4096;

size_t round_up(size_t n, size_t to) { return (n + to - 1) / to * to; }

// A block of whole pages; a huge one aligned on its own size (so that it can
// be one huge page). Null when the system has no memory for it.
void* map_block(size_t bytes, bool huge) {
  if (huge) return MapAlignedPages(bytes, bytes);
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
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
  void* start = map_block(bytes, bytes == m_largest_block_bytes);
  if (start == nullptr) return false;
  m_next_block_bytes = std::min(2 * bytes, m_largest_block_bytes);
  const size_t slots = bytes / m_slot_bytes;
  Block block{static_cast<char*>(start), bytes, slots, std::vector<uint64_t>((slots + 63) / 64, ~uint64_t(0))};
  if (slots % 64 != 0) block.free_bits.back() = (uint64_t(1) << (slots % 64)) - 1;
  const std::pair<const char*, size_t> entry{block.start, m_blocks.size()};
  m_by_address.insert(std::upper_bound(m_by_address.begin(), m_by_address.end(), entry), entry);
  // Only made when every other slot is in use: the search starts here.
  m_first_free_block = m_blocks.size();
  m_first_free_word = 0;
  m_blocks.push_back(std::move(block));
  return true;
}

EqNodePool::Block& EqNodePool::BlockOf(const void* slot) {
  const auto* address = static_cast<const char*>(slot);
  const auto after = std::upper_bound(m_by_address.begin(), m_by_address.end(), address,
                                      [](const char* a, const auto& entry) { return a < entry.first; });
  return m_blocks[std::prev(after)->second];
}

size_t EqNodePool::Take(size_t n, FreeSlot*& list) {
  std::lock_guard lock(m_mutex);
  FreeSlot* head = nullptr;
  FreeSlot** tail = &head;
  size_t taken = 0;
  while (taken < n) {
    if (m_first_free_block == m_blocks.size()) {
      if (!AddBlock()) break;
      continue;
    }
    Block& block = m_blocks[m_first_free_block];
    uint64_t* word = block.free_count == 0 ? nullptr : &block.free_bits[m_first_free_word];
    if (word == nullptr || *word == 0) {
      // Past a used-up word, or a whole block at once.
      if (word == nullptr || ++m_first_free_word == block.free_bits.size()) {
        ++m_first_free_block;
        m_first_free_word = 0;
      }
      continue;
    }
    // The word's bits and the count in registers while its slots are linked.
    char* const word_start = block.start + m_first_free_word * 64 * m_slot_bytes;
    uint64_t bits = *word;
    const size_t before = taken;
    for (; bits != 0 && taken < n; ++taken) {
      auto* slot = reinterpret_cast<FreeSlot*>(word_start + size_t(__builtin_ctzll(bits)) * m_slot_bytes);
      bits &= bits - 1;
      *tail = slot;
      tail = &slot->next;
    }
    *word = bits;
    block.free_count -= taken - before;
  }
  *tail = nullptr;
  list = head;
  m_live += taken;
  return taken;
}

void EqNodePool::Give(FreeSlot* first, size_t n) {
  std::lock_guard lock(m_mutex);
  Block* block = nullptr;
  for (FreeSlot* slot = first; slot != nullptr;) {
    FreeSlot* next = slot->next;
    const auto* address = reinterpret_cast<const char*>(slot);
    // The slots of a batch mostly lie in one block: looked up when they leave it.
    if (block == nullptr || address < block->start || address >= block->start + block->bytes) block = &BlockOf(slot);
    const size_t index = size_t(address - block->start) / m_slot_bytes;
    block->free_bits[index / 64] |= uint64_t(1) << (index % 64);
    ++block->free_count;
    const size_t block_index = size_t(block - m_blocks.data());
    if (block_index < m_first_free_block || (block_index == m_first_free_block && index / 64 < m_first_free_word)) {
      m_first_free_block = block_index;
      m_first_free_word = index / 64;
    }
    slot = next;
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
  Give(new (slot) FreeSlot{nullptr}, 1);
}

EqNodePool::ThreadSlots::~ThreadSlots() { m_pool.Give(m_free, m_count); }

void EqNodePool::ThreadSlots::Free(void* slot) {
  if (slot == nullptr) return;
  m_free = new (slot) FreeSlot{m_free};
  if (++m_count <= 2 * kBatch) return;
  // The batch freed last goes back; the older slots stay for this thread.
  FreeSlot* first = m_free;
  FreeSlot* last = first;
  for (size_t i = 1; i < kBatch; ++i) last = last->next;
  m_free = last->next;
  last->next = nullptr;
  m_pool.Give(first, kBatch);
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
