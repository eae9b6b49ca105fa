// Converters between character encodings (iconv), opened once a thread and
// kept while it lives: opening one loads the C library's conversion modules,
// which costs far more than converting a short text.
#pragma once

#include <iconv.h>

inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The thread's converter from `from` to `to`, in its initial state (as a
// fresh one); kNoConverter when iconv does not know one of the names. Each thread
// keeps its few most recently used converters, so the converter stays
// valid until the thread asks for another.
iconv_t ThreadConverter(const char* to, const char* from);
