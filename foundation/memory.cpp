#include "foundation/memory.h"

namespace {

// Null and the all-ones value both mean "no block" to the release functions.
bool IsNoBlock(const void* p) { return p == nullptr || p == reinterpret_cast<const void*>(~std::uintptr_t(0)); }

template <typename T>
T OrThrow(T block) {
  if (block == nullptr) throw MemoryFullError();
  return block;
}

}  // namespace

Ptr new_ptr(UInt32 size) { return OrThrow(NewPtr(Size(size))); }
Ptr new_ptr_clear(UInt32 size) { return OrThrow(NewPtrClear(Size(size))); }

void dispose_ptr(void* p) {
  if (!IsNoBlock(p)) DisposePtr(static_cast<Ptr>(p));
}

Handle new_handle(SInt32 size) { return OrThrow(NewHandle(size)); }
Handle new_handle_clear(SInt32 size) { return OrThrow(NewHandleClear(size)); }

SInt32 get_handle_size(Handle h) { return SInt32(GetHandleSize(h)); }

SInt32 set_handle_size(Handle h, SInt32 size) {
  if (h == nullptr) return 0;
  SetHandleSize(h, size);
  if (MemError() != noErr) throw MemoryFullError();
  return noErr;
}

void copy_handle(Handle src, Handle* dst) {
  Handle copy = src;
  if (HandToHand(&copy) != noErr) throw MemoryFullError();
  *dst = copy;
}

void dispose_handle(Handle h) {
  if (!IsNoBlock(h)) DisposeHandle(h);
}
