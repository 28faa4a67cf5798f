// Whole pages of memory straight from the system, for large blocks that are
// given back while the program runs (a loaded file freed behind its writer):
// unlike malloc's, they leave the process at once when freed, and never
// change where malloc places its own large blocks.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstddef>

// nBytes (rounded up to whole pages) of zeroed memory; throws std::bad_alloc
// when there is none.
FERRY_EXPORT void* AllocatePages(size_t nBytes);
// Gives back what AllocatePages(nBytes) returned, or whole pages of it from
// a page boundary on; null does nothing.
FERRY_EXPORT void FreePages(void* p, size_t nBytes) noexcept;

FERRY_END_EXPORTS
