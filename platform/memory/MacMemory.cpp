#include "platform/memory/MacMemory.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/base/Sanitizers.h"

namespace {

// The master pointer is the first member, so a handle is the address of the
// record and the record is found again from the handle.
struct HandleRecord {
  char* bytes;
  Size size;
  SInt16 lockCount;
  bool small;  // made of a small record (SmallRecords), which a disposal keeps
  UInt32 magic;
  Size room;  // the size the block can take without moving
};
constexpr UInt32 kLiveHandle = 0x484E444C;  // "HNDL"

// A new block lives in the record's own allocation, right after it: most
// blocks (child lists, short texts) never change size, and one allocation
// instead of two halves their cost. A block that moves leaves for one of its
// own. Under the address sanitizer every block has its own allocation, so a
// block that moves is caught when used through a stale pointer.
constexpr bool kBlockBesideRecord = !DZ_UNDER_ADDRESS_SANITIZER;

char* BesideRecord(HandleRecord* rec) { return reinterpret_cast<char*>(rec + 1); }
bool IsBesideRecord(HandleRecord* rec) { return rec->bytes == BesideRecord(rec); }

// A thread keeps the records of the small blocks it disposed of (a block
// beside its record, all of one size, so any of them takes any small block)
// and makes the next small blocks of them instead of asking the general heap:
// a tree read makes one for each parent's child list, and the tree of the
// document read before gives them back. The general heap keeps only a few of
// a size at hand and pays several times as much for the rest. At most a few
// megabytes are kept; the rest go back to the heap, and all of them when the
// thread ends.
constexpr size_t kSmallRecordBytes = 128;
constexpr size_t kMostSmallRecordsKept = 16384;

class SmallRecords {
 public:
  constexpr SmallRecords() = default;
  ~SmallRecords() {
    while (m_first != nullptr) std::free(std::exchange(m_first, m_first->next));
    m_closed = true;  // records disposed of after the thread's end go to the heap
  }
  SmallRecords(const SmallRecords&) = delete;
  SmallRecords& operator=(const SmallRecords&) = delete;

  // A kept record, or a new one; null when there is no memory.
  void* Take() {
    if (m_first == nullptr) return std::malloc(kSmallRecordBytes);
    --m_count;
    return std::exchange(m_first, m_first->next);
  }
  // False when the record is not kept (the caller frees it).
  bool Keep(void* record) {
    if (m_closed || m_count >= kMostSmallRecordsKept) return false;
    m_first = new (record) FreeRecord{m_first};
    ++m_count;
    return true;
  }

 private:
  struct FreeRecord {
    FreeRecord* next;
  };
  FreeRecord* m_first = nullptr;
  size_t m_count = 0;
  bool m_closed = false;
};
thread_local SmallRecords t_small_records;

// The bytes the block can hold where it is, the trailing byte included.
size_t UsableBytes(HandleRecord* rec) {
  return IsBesideRecord(rec) ? malloc_usable_size(rec) - sizeof(HandleRecord) : malloc_usable_size(rec->bytes);
}

void FreeBytes(HandleRecord* rec) {
  if (!IsBesideRecord(rec)) std::free(rec->bytes);
}

// The block moved to an allocation of room + 1 bytes, keeping what realloc
// would keep; null (the block unchanged) when there is no memory.
char* MoveBytes(HandleRecord* rec, Size room) {
  if (!IsBesideRecord(rec)) return static_cast<char*>(std::realloc(rec->bytes, size_t(room) + 1));
  char* bytes = static_cast<char*>(std::malloc(size_t(room) + 1));
  if (bytes != nullptr) std::memcpy(bytes, rec->bytes, size_t(std::min(rec->room, room)) + 1);
  return bytes;
}

struct PtrHeader {
  Size size;
  UInt32 magic;
  UInt32 pad;
};
constexpr UInt32 kLivePtr = 0x50545221;  // "PTR!"

// Each thread learns the result of its own calls; blocks are counted across
// threads.
thread_local OSErr gMemError = noErr;
long gFailCountdown = 0;
std::atomic<long> gLiveBlocks = 0;

bool InjectedFailure() {
  if (gFailCountdown <= 0) return false;
  return --gFailCountdown == 0;
}

bool SizeOk(Size size) {
  if (size < 0) {
    gMemError = memSCErr;
    return false;
  }
  if (size > kMaxBlockSize || InjectedFailure()) {
    gMemError = memFullErr;
    return false;
  }
  return true;
}

// Never hands out a null byte pointer, even for an empty block.
char* AllocateBytes(Size size, bool clear) {
  void* p = clear ? std::calloc(1, size_t(size) + 1) : std::malloc(size_t(size) + 1);
  return static_cast<char*>(p);
}

HandleRecord* RecordOf(Handle h) {
  if (h == nullptr) return nullptr;
  auto* rec = reinterpret_cast<HandleRecord*>(h);
  return rec->magic == kLiveHandle ? rec : nullptr;
}

Handle MakeHandle(Size size, bool clear) {
  if (!SizeOk(size)) return nullptr;
  HandleRecord* rec = nullptr;
  char* bytes = nullptr;
  bool small = false;
  if constexpr (kBlockBesideRecord) {
    small = sizeof(HandleRecord) + size_t(size) + 1 <= kSmallRecordBytes;
    if (small) {
      rec = static_cast<HandleRecord*>(t_small_records.Take());
      if (rec != nullptr && clear) std::memset(BesideRecord(rec), 0, size_t(size) + 1);
    } else {
      rec = reinterpret_cast<HandleRecord*>(AllocateBytes(Size(sizeof(HandleRecord)) + size, clear));
    }
    if (rec != nullptr) bytes = BesideRecord(rec);
  } else {
    rec = static_cast<HandleRecord*>(std::malloc(sizeof(HandleRecord)));
    bytes = rec ? AllocateBytes(size, clear) : nullptr;
  }
  if (bytes == nullptr) {
    std::free(rec);
    gMemError = memFullErr;
    return nullptr;
  }
  new (rec) HandleRecord{bytes, size, 0, small, kLiveHandle, size};
  ++gLiveBlocks;
  gMemError = noErr;
  return &rec->bytes;
}

PtrHeader* HeaderOf(Ptr p) {
  if (p == nullptr) return nullptr;
  auto* header = reinterpret_cast<PtrHeader*>(p) - 1;
  return header->magic == kLivePtr ? header : nullptr;
}

Ptr MakePtr(Size size, bool clear) {
  if (!SizeOk(size)) return nullptr;
  size_t total = sizeof(PtrHeader) + size_t(size) + 1;
  void* raw = clear ? std::calloc(1, total) : std::malloc(total);
  if (raw == nullptr) {
    gMemError = memFullErr;
    return nullptr;
  }
  auto* header = static_cast<PtrHeader*>(raw);
  header->size = size;
  header->magic = kLivePtr;
  ++gLiveBlocks;
  gMemError = noErr;
  return reinterpret_cast<Ptr>(header + 1);
}

}  // namespace

OSErr MemError() { return gMemError; }

Handle NewHandle(Size size) { return MakeHandle(size, false); }
Handle NewHandleClear(Size size) { return MakeHandle(size, true); }

void DisposeHandle(Handle h) {
  HandleRecord* rec = RecordOf(h);
  if (rec == nullptr) {
    gMemError = h == nullptr ? nilHandleErr : memWZErr;
    return;
  }
  FreeBytes(rec);
  rec->magic = 0;
  if (!(rec->small && t_small_records.Keep(rec))) std::free(rec);
  --gLiveBlocks;
  gMemError = noErr;
}

Size GetHandleSize(Handle h) {
  HandleRecord* rec = RecordOf(h);
  if (rec == nullptr) {
    gMemError = nilHandleErr;
    return 0;
  }
  gMemError = noErr;
  return rec->size;
}

void SetHandleSize(Handle h, Size newSize) {
  HandleRecord* rec = RecordOf(h);
  if (rec == nullptr) {
    gMemError = nilHandleErr;
    return;
  }
  if (!SizeOk(newSize)) return;
  // A locked block never moves: it resizes only within the room it has, and
  // fails to grow beyond it, as the platform's blocks do.
  if (rec->lockCount > 0) {
    if (size_t(newSize) + 1 > UsableBytes(rec)) {
      gMemError = memFullErr;
      return;
    }
    rec->size = newSize;
    rec->room = std::max(rec->room, newSize);
    gMemError = noErr;
    return;
  }
  // Growing within the room the block already has keeps it where it is; so
  // does any resize within the room of a block beside its record, which
  // cannot give bytes back without moving.
  if ((newSize >= rec->size || IsBesideRecord(rec)) && newSize <= rec->room) {
    rec->size = newSize;
    gMemError = noErr;
    return;
  }
  // An unlocked block may move. One that grows takes half as much again as
  // spare room, so a block grown by many small appends moves a logarithmic
  // number of times rather than at every append. Under the address sanitizer
  // it takes exactly what it asks for, so every growth moves the block and a
  // stale pointer into it shows up there.
  Size room = newSize;
#if !DZ_UNDER_ADDRESS_SANITIZER
  if (newSize > rec->size) room = std::max(newSize, std::min(rec->room + rec->room / 2 + 16, kMaxBlockSize));
#endif
  char* bytes = MoveBytes(rec, room);
  if (bytes == nullptr && room > newSize) {
    room = newSize;
    bytes = MoveBytes(rec, room);
  }
  if (bytes == nullptr) {
    gMemError = memFullErr;
    return;
  }
  rec->bytes = bytes;
  rec->size = newSize;
  rec->room = room;
  gMemError = noErr;
}

void HLock(Handle h) {
  if (HandleRecord* rec = RecordOf(h)) {
    rec->lockCount = 1;
    gMemError = noErr;
  } else {
    gMemError = nilHandleErr;
  }
}

void HUnlock(Handle h) {
  if (HandleRecord* rec = RecordOf(h)) {
    rec->lockCount = 0;
    gMemError = noErr;
  } else {
    gMemError = nilHandleErr;
  }
}

Boolean HIsLocked(Handle h) {
  HandleRecord* rec = RecordOf(h);
  return rec != nullptr && rec->lockCount > 0;
}

OSErr HandToHand(Handle* h) {
  HandleRecord* rec = h ? RecordOf(*h) : nullptr;
  if (rec == nullptr) return gMemError = nilHandleErr;
  Handle copy = NewHandle(rec->size);
  if (copy == nullptr) return gMemError;
  std::memcpy(*copy, rec->bytes, size_t(rec->size));
  *h = copy;
  return gMemError = noErr;
}

OSErr PtrToHand(const void* src, Handle* dst, Size size) {
  Handle h = NewHandle(size);
  if (h == nullptr) return gMemError;
  if (size > 0) std::memcpy(*h, src, size_t(size));
  *dst = h;
  return gMemError = noErr;
}

OSErr PtrAndHand(const void* src, Handle h, Size size) {
  Size old = GetHandleSize(h);
  if (gMemError != noErr) return gMemError;
  SetHandleSize(h, old + size);
  if (gMemError != noErr) return gMemError;
  if (size > 0) std::memcpy(*h + old, src, size_t(size));
  return noErr;
}

void ReserveMem(Size size) { SizeOk(size) ? void(gMemError = noErr) : void(); }

Ptr NewPtr(Size size) { return MakePtr(size, false); }
Ptr NewPtrClear(Size size) { return MakePtr(size, true); }

void DisposePtr(Ptr p) {
  PtrHeader* header = HeaderOf(p);
  if (header == nullptr) {
    gMemError = memWZErr;
    return;
  }
  header->magic = 0;
  std::free(header);
  --gLiveBlocks;
  gMemError = noErr;
}

Size GetPtrSize(Ptr p) {
  PtrHeader* header = HeaderOf(p);
  return header ? header->size : 0;
}

void BlockMove(const void* src, void* dst, Size size) {
  if (size > 0) std::memmove(dst, src, size_t(size));
}
void BlockMoveData(const void* src, void* dst, Size size) { BlockMove(src, dst, size); }

void MemTestFailAllocation(long nth) { gFailCountdown = nth; }
long MemLiveBlockCount() { return gLiveBlocks; }
