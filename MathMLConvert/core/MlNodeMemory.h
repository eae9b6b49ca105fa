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
#pragma once

#include <cstddef>

namespace mlnodes {

// The largest object the lists serve.
inline constexpr std::size_t kLargestSlot = 1024;

// A slot of at least bytes (16-byte aligned); throws std::bad_alloc when no
// memory can be had.
void* Allocate(std::size_t bytes);
// Gives back what Allocate(bytes) returned; null is ignored.
void Free(void* slot, std::size_t bytes) noexcept;

// The memory of a node object: Allocate and Free, but the general heap in a
// build with AddressSanitizer, so that the sanitizer sees every node's life.
void* NewNode(std::size_t bytes);
void DeleteNode(void* node, std::size_t bytes) noexcept;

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

}  // namespace mlnodes
