// Memory for conversion nodes. Reading a text makes a node for nearly every
// item and frees the tree when the conversion ends; from the general heap,
// nodes being too large for its small-object caches, the merging and
// splitting of freed chunks took a quarter of the time of reading KVF.
//
// Nodes come from free lists, one for each size class (steps of 16 bytes),
// kept per thread, so that neither making nor freeing a node takes a lock.
// Slots are cut from blocks that stay with the process: the memory of one
// conversion is the memory of the next. A slot freed on another thread than
// the one that made it joins the freeing thread's lists. A thread that ends
// hands its free slots and the rest of its block to the next thread that
// needs slots. Larger objects come from the general heap.
//
// A slot taken from or given back to the thread's lists is a few
// instructions in the caller, the size class known where it is compiled:
// a call for each node made and freed cost more than the lists' work.
//
// A conversion takes its nodes from an arena instead (ConversionArena):
// cut one after the other in the order they are made, which is the order
// the writers and the freeing visit them, so that a pass over a large tree
// reads memory forward, where the processor fetches ahead. From the lists,
// a tree lay in the order the tree before it was freed, and every node of
// a pass waited on memory once a tree outgrew the caches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/base/Sanitizers.h"

namespace mlnodes {

// The largest object the lists serve.
inline constexpr std::size_t kLargestSlot = 1024;

namespace detail {

inline constexpr std::size_t kSlotStep = 16;

struct FreeSlot {
  FreeSlot* next;
};

// The thread's free slots by size class (steps of kSlotStep). Plain data,
// so that it is reached without a call; the thread's end is seen to by
// MlNodeMemory.cpp, which opens the lists on the thread's first slot that
// they do not serve (an empty list, or a free before the lists are open).
struct FreeLists {
  FreeSlot* free[kLargestSlot / kSlotStep];
  bool open;  // slots may be given back here: the thread's end hands them on
};
inline constinit thread_local FreeLists t_freeLists{};

constexpr std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kSlotStep; }

// The thread's arena: a range of address space kept for the thread, cut
// from its start while a ConversionArena is open. Plain data, like the lists.
struct Arena {
  char* base;            // null until the thread's first arena
  std::size_t reserved;  // the range's bytes
  char* next;            // the next byte to cut; null while no arena is open
  char* end;             // null while no arena is open
  std::size_t live;      // slots cut and not yet freed
};
inline constinit thread_local Arena t_arena{};

inline bool InArena(const void* slot) {
  return reinterpret_cast<std::uintptr_t>(slot) - reinterpret_cast<std::uintptr_t>(t_arena.base) < t_arena.reserved;
}

// What the thread's lists cannot serve: a large object, an empty list, a
// thread whose lists are not open.
void* AllocateElsewhere(std::size_t bytes);
void FreeElsewhere(void* slot, std::size_t bytes) noexcept;

}  // namespace detail

// A slot of at least bytes (16-byte aligned); throws std::bad_alloc when no
// memory can be had.
inline void* Allocate(std::size_t bytes) {
  detail::Arena& arena = detail::t_arena;
  const std::size_t cut = (bytes + detail::kSlotStep - 1) & ~(detail::kSlotStep - 1);
  if (cut != 0 && std::size_t(arena.end - arena.next) >= cut) {
    void* slot = arena.next;
    arena.next += cut;
    ++arena.live;
    return slot;
  }
  if (bytes <= kLargestSlot) {
    detail::FreeSlot*& list = detail::t_freeLists.free[detail::ClassOf(bytes)];
    if (detail::FreeSlot* slot = list) {
      list = slot->next;
      // The next slot's link is read by the next node of this size, and the
      // slots of a large tree freed last lie far apart: fetched now, that
      // miss overlaps the making of this node instead of stalling the next.
      __builtin_prefetch(list, 1);
      return slot;
    }
  }
  return detail::AllocateElsewhere(bytes);
}

// Gives back what Allocate(bytes) returned; null is ignored.
inline void Free(void* slot, std::size_t bytes) noexcept {
  if (slot == nullptr) return;
  // An arena's slot comes back with the whole arena.
  if (detail::InArena(slot)) {
    --detail::t_arena.live;
    return;
  }
  if (bytes <= kLargestSlot && detail::t_freeLists.open) {
    detail::FreeSlot*& list = detail::t_freeLists.free[detail::ClassOf(bytes)];
    list = new (slot) detail::FreeSlot{list};
    return;
  }
  detail::FreeElsewhere(slot, bytes);
}

// The memory of a node object: Allocate and Free, but the general heap in a
// build with AddressSanitizer, so that the sanitizer sees every node's life.
inline void* NewNode(std::size_t bytes) { return DZ_UNDER_ADDRESS_SANITIZER ? ::operator new(bytes) : Allocate(bytes); }
inline void DeleteNode(void* node, std::size_t bytes) noexcept {
  if (DZ_UNDER_ADDRESS_SANITIZER)
    ::operator delete(node);
  else
    Free(node, bytes);
}

// The same memory for the lists nodes hold (a container's children, a
// script node's scripts): a reader makes one for nearly every container,
// and the general heap's small chunks cost more than the lists' contents.
template <class T>
struct NodeAllocator {
  using value_type = T;
  NodeAllocator() = default;
  template <class U>
  NodeAllocator(const NodeAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) { return static_cast<T*>(NewNode(count * sizeof(T))); }
  void deallocate(T* list, std::size_t count) noexcept { DeleteNode(list, count * sizeof(T)); }
  friend bool operator==(NodeAllocator, NodeAllocator) noexcept { return true; }
};

// Blocks cut so far, by every thread.
std::size_t BlockCount();

// While one lives on a thread, the nodes the thread makes (Allocate, of any
// size) are cut from the thread's arena one after the other; freeing one
// gives nothing back until the outermost scope ends and takes the arena
// back whole, to be cut again by the next. Every node made in the scope is
// to be freed within it, on the same thread: a slot still in use then (or
// freed on another thread) leaves the arena to its slots for good, and the
// thread starts a new one. Without address space for an arena, or once the
// arena is full, nodes come from the lists.
class ConversionArena {
 public:
  ConversionArena();
  ~ConversionArena();
  ConversionArena(const ConversionArena&) = delete;
  ConversionArena& operator=(const ConversionArena&) = delete;

 private:
  bool m_bOpened;  // the outermost scope, which opened the arena
};

// The bytes the thread's open arena has cut; 0 with none open.
inline std::size_t ArenaBytesCut() {
  return detail::t_arena.next == nullptr ? 0 : std::size_t(detail::t_arena.next - detail::t_arena.base);
}
// The slots of the thread's open arena not yet freed; 0 with none open.
inline std::size_t ArenaSlotsInUse() { return detail::t_arena.next == nullptr ? 0 : detail::t_arena.live; }

}  // namespace mlnodes
