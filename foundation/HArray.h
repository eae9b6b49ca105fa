// HArray: the program's one list type. Elements of a fixed-size plain type lie
// one after another in a single relocatable block; the array copies them as
// bytes, compares them byte-wise unless a derived class says otherwise, and
// never owns what an element points to (see HOwningArrays.h for those that do).
//
// Capacity grows linearly in whole grow steps. Every refused operation returns
// false and changes nothing; exhausted memory throws MemoryFullError.
#pragma once

#include <cstring>
#include <type_traits>

#include "foundation/ByteOrder.h"
#include "foundation/memory.h"
#include "foundation/zip.h"
#include "platform/resources/Resources.h"

// What a read of a stored list found: no resource of its type and id, the
// whole list, or a resource that is there but did not read whole.
enum class StoredList { kMissing, kWhole, kDamaged };

// Whether the current resource file has resource (type, id).
bool HasStoredResource(ResType type, ResID id);
// Removes resource (type, id) from the current resource file when it is there.
// False when the old resource could not be removed (the file is read-only).
bool RemoveStoredResource(ResType type, ResID id);
// Adds a block as resource (type, id) of the current file, writes it and lets
// go of it; the block is released either way. False on a resource error.
bool AddStoredResource(Handle data, ResType type, ResID id, ConstStr255Param name);
// The decompressed data of resource (type, id) of the current file (the
// resource itself is released), or null when it is missing or does not
// decompress. The block ends with unzip's 10 zero bytes.
Handle LoadStoredResource(ResType type, ResID id);

// Owns one block for a scope, releasing it on the way out (also when an
// exception leaves the scope): HStHandle a relocatable block, HStPtr a fixed one.
template <typename Block, void (*Release)(Block)>
class HStHolder {
 public:
  explicit HStHolder(Block b = nullptr) : m_block(b) {}
  ~HStHolder() { Dispose(); }
  HStHolder(const HStHolder&) = delete;
  HStHolder& operator=(const HStHolder&) = delete;
  // A block held before is not released.
  void Set(Block b) { m_block = b; }
  Block Get() const { return m_block; }
  void Dispose() {
    if (m_block != nullptr) Release(m_block);
    m_block = nullptr;
  }

 private:
  Block m_block;
};

inline void ReleasePtr(Ptr p) { dispose_ptr(p); }
using HStHandle = HStHolder<Handle, dispose_handle>;
using HStPtr = HStHolder<Ptr, ReleasePtr>;

template <typename T>
class HArray {
  static_assert(std::is_trivially_copyable_v<T>, "HArray elements are copied as raw bytes");

 public:
  static constexpr UInt32 kDefaultGrowStep = 5;
  static constexpr UInt32 kElementSize = sizeof(T);
  // The largest grow step a stored array may bring with it.
  static constexpr UInt32 kMaxStoredGrowStep = 4096;

  HArray() = default;
  HArray(const HArray&) = delete;
  HArray& operator=(const HArray&) = delete;
  // Runs this template's Destroy, not a derived one: a derived class that owns
  // its elements releases them in its own destructor first.
  virtual ~HArray() { HArray::Destroy(); }

  UInt32 GetCapacity() const { return m_capacity; }
  UInt32 GetCount() const { return m_count; }
  UInt32 GetGrowStep() const { return m_grow_step; }
  void SetGrowStep(UInt32 step) { m_grow_step = step ? step : kDefaultGrowStep; }
  bool IsSorted() const { return m_sorted != 0; }
  SInt32 GetLockCount() const { return m_lock_count; }
  Handle GetHandle() const { return m_data; }
  // Element i while the block is locked (or until the next change).
  T* Element(UInt32 i) const { return reinterpret_cast<T*>(*m_data) + i; }

  // Empties the array, then makes a zero-filled block for the smallest
  // multiple of the grow step above n.
  bool Create(UInt32 n) {
    Destroy();
    const UInt32 slots = SlotsAbove(n);
    m_data = new_handle_clear(BlockSize(slots));
    m_capacity = slots;
    return true;
  }

  virtual bool Destroy() {
    Destroy_Content();
    dispose_handle(m_data);
    m_data = nullptr;
    ResetToEmpty();
    return true;
  }

  // The n elements of src as the first of an array that has no block, which
  // is then as Append leaves it (the same capacity and grow step), made in
  // fewer steps: no virtual call and nothing to destroy. A reader that lists
  // a whole run of elements at once uses it. False, nothing done, for an
  // array that has a block or for no elements.
  bool AppendFirst(const T* src, UInt32 n) {
    if (m_data != nullptr || n == 0) return false;
    // The sizes Grow and CreateFilled choose: the first by the grow step
    // set, the second by the one Destroy leaves.
    const UInt32 wanted = SlotsAbove(n);
    ResetToEmpty();
    MakeFilledBlock(SlotsAbove(wanted), src, n);
    return true;
  }

  virtual bool Destroy_Content() { return true; }

  // Replaces the contents from the stored array resource (type, id) of the
  // current resource file; returns the count read, 0 when nothing was read
  // (a missing resource, or one that does not decompress or whose header does
  // not fit its data: the array is then unchanged).
  virtual UInt32 Read(ResType type, ResID id) { return ReadArray(type, id) ? m_count : 0; }
  // The same, saying what it found; a damaged array leaves the array as it
  // was.
  StoredList ReadChecked(ResType type, ResID id) {
    if (!HasStoredResource(type, id)) return StoredList::kMissing;
    return ReadArray(type, id) ? StoredList::kWhole : StoredList::kDamaged;
  }

  // Stores the array as resource (type, id) of the current resource file:
  // the header and every slot, compressed; then reads it back. An array
  // without a block removes the resource and gives false.
  virtual bool Write(ResType type, ResID id, ConstStr255Param name) {
    if (!RemoveStoredResource(type, id) || m_data == nullptr) return false;
    const UInt32 n = m_capacity * kElementSize;
    Ptr buffer = NewPtrClear(Size(n) + Size(sizeof(array_head_t)));
    if (buffer == nullptr) return false;
    array_head_t head;
    head.capacity = m_capacity;
    head.count = m_count;
    head.grow_step = m_grow_step;
    head.sorted = m_sorted;
    SwapByte::Swap_NtoB(head);
    std::memcpy(buffer, &head, sizeof head);
    std::memcpy(buffer + sizeof head, *m_data, n);
    FlipContent(type, id, buffer + sizeof head, n, true);
    Handle packed = zip(buffer, n + UInt32(sizeof head));
    DisposePtr(buffer);
    if (packed == nullptr || !AddStoredResource(packed, type, id, name)) return false;
    Read(type, id);
    return true;
  }

  // Converts stored element bytes in place through the flipper registered for
  // ('rsrc', type), called with the creator code as the domain; 0 when none.
  OSStatus FlipContent(ResType type, ResID id, void* data, UInt32 length, Boolean currentlyNative) {
    CoreEndianFlipProc proc = nullptr;
    void* refcon = nullptr;
    if (CoreEndianGetFlipper(kCoreEndianResourceManagerDomain, type, &proc, &refcon) != noErr) return 0;
    return proc(kCreatorCode, type, id, data, length, currentlyNative, refcon);
  }

  // Resizes the block to n slots; shrinking keeps at least count + 1.
  bool SetSize(UInt32 n) {
    if (m_data == nullptr || n == m_capacity || n <= m_count) return false;
    if (UInt64(n) * kElementSize > UInt64(kMaxBlockSize)) throw MemoryFullError();
    set_handle_size(m_data, BlockSize(n));
    m_capacity = n;
    return true;
  }

  virtual bool Set(UInt32 index, const T* src, UInt32 n) {
    if (index >= m_capacity || UInt64(index) + n > m_capacity) return false;
    Locked lock(*this);
    std::memmove(Element(index), src, size_t(n) * kElementSize);
    m_sorted = 0;
    return true;
  }

  // Adds n elements after the last one.
  virtual bool Append(const T* src, UInt32 n) {
    if (n == 0) return false;
    return Grow(m_count, src, n);
  }

  // Adds n elements after the element at index.
  virtual bool Append(UInt32 index, const T* src, UInt32 n) {
    if (n == 0 || index >= m_count) return false;
    return Grow(index + 1, src, n);
  }

  // Adds n elements at slot index (index may equal the count).
  virtual bool Insert(UInt32 index, const T* src, UInt32 n) {
    if (index > m_count) return false;
    return Grow(index, src, n);
  }

  virtual bool Delete(UInt32 index, UInt32 n) {
    if (m_capacity == 0 || m_count == 0 || index >= m_count) return false;
    if (n > m_count - index) n = m_count - index;
    Delete_Content(index, n);
    Locked lock(*this);
    std::memmove(Element(index), Element(index + n), size_t(m_count - index - n) * kElementSize);
    m_count -= n;
    return true;
  }

  virtual bool Delete_Content(UInt32 index, UInt32 n) { return true; }

  bool Get(SInt32 index, T* out) const {
    if (index < 0 || UInt32(index) >= m_count || m_capacity == 0 || out == nullptr) return false;
    std::memcpy(out, Element(UInt32(index)), kElementSize);
    return true;
  }

  bool Lock() {
    if (m_capacity == 0) return false;
    if (m_lock_count++ == 0) HLock(m_data);
    return true;
  }

  bool UnLock() {
    if (m_capacity == 0 || m_lock_count == 0) return false;
    if (--m_lock_count == 0) HUnlock(m_data);
    return true;
  }

  virtual bool Swap(T* a, T* b) {
    if (a == nullptr || b == nullptr) return false;
    unsigned char tmp[kElementSize];
    std::memcpy(tmp, a, kElementSize);
    std::memcpy(a, b, kElementSize);
    std::memcpy(b, tmp, kElementSize);
    return true;
  }

  bool Swap(UInt32 i, UInt32 j) {
    if (i >= m_count || j >= m_count) return false;
    Locked lock(*this);
    Swap(Element(i), Element(j));
    if (i != j) m_sorted = 0;  // the halving searches trust the flag
    return true;
  }

  // Byte-wise, as strncmp over the element size: the first differing byte
  // decides (unsigned), and a zero byte both share ends the comparison.
  virtual SInt8 Compare(const T* a, const T* b) const {
    auto* x = reinterpret_cast<const unsigned char*>(a);
    auto* y = reinterpret_cast<const unsigned char*>(b);
    for (UInt32 i = 0; i < kElementSize; ++i) {
      if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
      if (x[i] == 0) return 0;
    }
    return 0;
  }

  // A stable bubble sort; does nothing when the array is still sorted.
  bool Sort() {
    if (m_count == 0) return false;
    if (m_count == 1 || m_sorted) {
      m_sorted = 1;
      return true;
    }
    Locked lock(*this);
    for (UInt32 limit = m_count - 1; limit > 0; --limit) {
      bool swapped = false;
      for (UInt32 i = 0; i < limit; ++i) {
        if (Compare(Element(i), Element(i + 1)) > 0) {
          Swap(Element(i), Element(i + 1));
          swapped = true;
        }
      }
      if (!swapped) break;
    }
    m_sorted = 1;
    return true;
  }

  // The first slot whose element compares equal to key, scanning from 0.
  bool Search(const T* key, UInt32* index) const {
    for (UInt32 i = 0; i < m_count; ++i) {
      if (Compare(key, Element(i)) == 0) {
        *index = i;
        return true;
      }
    }
    *index = 0;
    return false;
  }

  // Moves the first element to the end, the others down by one.
  bool RotateLeft() {
    if (m_capacity == 0 || m_count == 0) return false;
    if (m_count == 1) return true;
    T first;
    Get(0, &first);
    {
      Locked lock(*this);
      std::memmove(Element(0), Element(1), size_t(m_count - 1) * kElementSize);
    }
    return Set(m_count - 1, &first, 1);
  }

 protected:
  // Replaces the contents from the stored array resource; true when it read
  // whole (a header without elements empties the array), false for a
  // missing resource or one that does not decompress or whose header does
  // not fit its data (the array is then unchanged).
  bool ReadArray(ResType type, ResID id) {
    HStHandle data(LoadStoredResource(type, id));
    if (data.Get() == nullptr) return false;
    const UInt64 length = UInt64(get_handle_size(data.Get())) - 10;
    if (length < sizeof(array_head_t)) return false;
    array_head_t head;
    std::memcpy(&head, *data.Get(), sizeof head);
    SwapByte::Swap_BtoN(head);
    const UInt64 elementBytes = length - sizeof head;
    if (elementBytes == 0) {
      Destroy();
      return true;
    }
    if (UInt64(head.capacity) * kElementSize != elementBytes || head.count > head.capacity || head.grow_step == 0 ||
        head.grow_step > kMaxStoredGrowStep)
      return false;
    if (m_data != nullptr) Destroy();
    Handle block = new_handle_clear(SInt32(elementBytes));
    char* elements = *data.Get() + sizeof head;
    FlipContent(type, id, elements, UInt32(elementBytes), false);
    std::memcpy(*block, elements, size_t(elementBytes));
    m_data = block;
    m_capacity = head.capacity;
    m_count = head.count;
    m_grow_step = head.grow_step;
    m_sorted = head.sorted != 0;
    m_lock_count = 0;
    return true;
  }

  // Locks the block for the lifetime of the guard.
  class Locked {
   public:
    explicit Locked(HArray& a) : m_array(a) { m_array.Lock(); }
    ~Locked() { m_array.UnLock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

   private:
    HArray& m_array;
  };

  // The smallest multiple of the grow step above n slots; throws MemoryFullError
  // when that many slots cannot be a block.
  UInt32 SlotsAbove(UInt64 n) const {
    const UInt64 slots = UInt64(m_grow_step) * ((n + m_grow_step) / m_grow_step);
    if (slots * kElementSize > UInt64(kMaxBlockSize)) throw MemoryFullError();
    return UInt32(slots);
  }
  static SInt32 BlockSize(UInt32 slots) { return SInt32(UInt64(slots) * kElementSize); }

  // Makes room for n elements at slot index and copies them in.
  bool Grow(UInt32 index, const T* src, UInt32 n) {
    const UInt32 wanted = SlotsAbove(UInt64(n) + m_capacity);
    if (m_capacity == 0) return CreateFilled(wanted, src, n);
    if (UInt64(m_count) + n > m_capacity) {
      SetSize(wanted);
    }
    if (n > 0) {
      Locked lock(*this);
      std::memmove(Element(index + n), Element(index), size_t(m_count - index) * kElementSize);
      std::memmove(Element(index), src, size_t(n) * kElementSize);
    }
    m_count += n;
    m_sorted = 0;
    return true;
  }

  // Create(slots) holding the n elements of src: the block is written once,
  // the elements copied and only the slots after them cleared.
  bool CreateFilled(UInt32 slots, const T* src, UInt32 n) {
    Destroy();
    MakeFilledBlock(SlotsAbove(slots), src, n);
    return true;
  }

  // The fields as Destroy leaves an array: no block, no elements, the
  // default grow step.
  void ResetToEmpty() {
    m_capacity = m_count = 0;
    m_sorted = 0;
    m_lock_count = 0;
    m_grow_step = kDefaultGrowStep;
  }

  // A new block of capacity slots for an array that has none, holding the n
  // elements of src.
  void MakeFilledBlock(UInt32 capacity, const T* src, UInt32 n) {
    m_data = new_handle(BlockSize(capacity));
    const size_t bytes = size_t(n) * kElementSize;
    if (n > 0) std::memcpy(*m_data, src, bytes);
    std::memset(*m_data + bytes, 0, size_t(capacity) * kElementSize - bytes);
    m_capacity = capacity;
    m_count = n;
  }

  UInt32 m_capacity = 0;
  UInt32 m_count = 0;
  UInt32 m_grow_step = kDefaultGrowStep;
  UInt8 m_sorted = 0;
  SInt32 m_lock_count = 0;
  Handle m_data = nullptr;
};
