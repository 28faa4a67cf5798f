#include "platform/base/PageMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace

void* AllocatePages(size_t nBytes) {
    // A block of whole huge pages is placed on their boundary and asks for
    // them: one fault per 2 MiB instead of one per 4 KiB (where the system
    // has them; otherwise the request is only advice).
    const bool bHuge = nBytes >= kHugePage && nBytes % kHugePage == 0;
    const size_t nMapped = bHuge ? nBytes + kHugePage : nBytes;
    void* p = mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    if (!bHuge) {
        return p;
    }
    const uintptr_t nStart = reinterpret_cast<uintptr_t>(p);
    const uintptr_t nAligned = (nStart + kHugePage - 1) & ~(kHugePage - 1);
    // The unaligned head and tail go back at once.
    if (nAligned > nStart) {
        munmap(p, nAligned - nStart);
    }
    const uintptr_t nEnd = nAligned + nBytes;
    if (nStart + nMapped > nEnd) {
        munmap(reinterpret_cast<void*>(nEnd), nStart + nMapped - nEnd);
    }
    void* pAligned = reinterpret_cast<void*>(nAligned);
    madvise(pAligned, nBytes, MADV_HUGEPAGE);  // advice only: ignored where unsupported
    return pAligned;
}

void FreePages(void* p, size_t nBytes) noexcept {
    if (p != nullptr) {
        munmap(p, nBytes);  // fails only for a range that was never mapped
    }
}
