// Pages mapped straight from the system, for the node memories that keep
// their blocks for the process.
#pragma once

#include <cstddef>

// bytes (whole pages) of zeroed memory aligned on alignment (whole pages),
// advised to be backed by huge pages: a block aligned on a huge page's size
// can be one, and a large tree then takes far fewer address translations.
// With reserveOnly the system lends no memory up front (the range takes
// memory only where it is written). Null when the system has no room for
// it. Given back with munmap.
void* MapAlignedPages(std::size_t bytes, std::size_t alignment, bool reserveOnly = false);
