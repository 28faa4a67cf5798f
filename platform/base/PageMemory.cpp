#include "platform/base/PageMemory.h"

#include <sys/mman.h>

#include <new>

void* AllocatePages(size_t nBytes) {
    // Plain pages, not huge ones: where the system compacts memory for a
    // region that asks for huge pages, a load stalled at its faults now and
    // then (0.31 s became 0.46 s for 100 MB after other programs had run).
    void* p = mmap(nullptr, nBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return p;
}

void FreePages(void* p, size_t nBytes) noexcept {
    if (p != nullptr) {
        munmap(p, nBytes);  // fails only for a range that was never mapped
    }
}
