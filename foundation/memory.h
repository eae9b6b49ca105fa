// The program's allocation functions: thin wrappers over the platform's
// blocks that turn exhausted memory into MemoryFullError, so that callers
// need not test every allocation.
#pragma once

#include "platform/base/LException.h"
#include "platform/memory/MacMemory.h"

extern "C" {
Ptr new_ptr(UInt32 size);
Ptr new_ptr_clear(UInt32 size);
void dispose_ptr(void* p);
Handle new_handle(SInt32 size);
Handle new_handle_clear(SInt32 size);
SInt32 get_handle_size(Handle h);
SInt32 set_handle_size(Handle h, SInt32 size);
void copy_handle(Handle src, Handle* dst);
void dispose_handle(Handle h);
}
