// Relocatable blocks (handles) and fixed blocks (pointers).
//
// A handle points to a master pointer that points to the block's bytes; the
// bytes may move when the block is resized while it is unlocked, so code keeps
// the handle and dereferences it anew. A locked block never moves. Every call
// records its result for MemError(), as the platform's calls do, for the
// thread that made it; blocks may be made and freed on any thread.
#pragma once

#include "platform/base/MacTypes.h"

// The largest block handed out; a larger request fails with memFullErr, as on
// a machine that has no such amount of memory to give.
inline constexpr Size kMaxBlockSize = Size(1) << 30;

OSErr MemError();

Handle NewHandle(Size size);
Handle NewHandleClear(Size size);
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
// Resizes the block, keeping its bytes up to the smaller size; the bytes may
// move. A failed allocation (memFullErr) leaves the block as it was.
void SetHandleSize(Handle h, Size newSize);
void HLock(Handle h);
void HUnlock(Handle h);
Boolean HIsLocked(Handle h);
// Replaces *h with a new handle holding a copy of the old one's bytes.
OSErr HandToHand(Handle* h);
// A new handle holding a copy of the bytes at src.
OSErr PtrToHand(const void* src, Handle* dst, Size size);
// Appends bytes to the end of a handle.
OSErr PtrAndHand(const void* src, Handle h, Size size);
// Checks that memory of that size could be had; sets MemError.
void ReserveMem(Size size);

Ptr NewPtr(Size size);
Ptr NewPtrClear(Size size);
void DisposePtr(Ptr p);
Size GetPtrSize(Ptr p);

void BlockMove(const void* src, void* dst, Size size);
void BlockMoveData(const void* src, void* dst, Size size);

// Test hooks: make the n-th allocation from now on fail (1 = the next one), or
// 0 to switch failures off; and the number of live blocks, to find leaks.
void MemTestFailAllocation(long nth);
long MemLiveBlockCount();
