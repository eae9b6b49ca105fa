// Pages mapped straight from the system, for the node memories that keep
// their blocks for the process, and huge pages asked for large blocks.
#pragma once

#include <cstddef>

// bytes (whole pages) of zeroed memory aligned on alignment (whole pages),
// advised to be backed by huge pages: a block aligned on a huge page's size
// can be one, and a large tree then takes far fewer address translations.
// With reserveOnly the system lends no memory up front (the range takes
// memory only where it is written). Null when the system has no room for
// it. Given back with munmap.
void* MapAlignedPages(std::size_t bytes, std::size_t alignment, bool reserveOnly = false);

// Advises the system to back the whole huge pages that lie within a block
// (of any allocator) by huge pages: a large block written at once, such as
// a world's pixels, then takes a fault a huge page instead of one a page.
// Only advice: nothing changes where the system cannot.
void AdviseHugePages(void* block, std::size_t bytes);
