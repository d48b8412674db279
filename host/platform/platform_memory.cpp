// Large buffers.
#include <sys/mman.h>

#include <cstdlib>

#include "host/platform/platform.h"

void* plat_alloc_large(u64 size) {
    constexpr u64 LARGE_PAGE = 2u << 20;
    if (size < (1u << 20)) return std::malloc(size > 0 ? size : 1);
    if (size > ~u64{0} - LARGE_PAGE) return nullptr;
    const u64 rounded = (size + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    void* p = std::aligned_alloc(LARGE_PAGE, rounded);
    // Only a hint: without large pages the buffer is an ordinary one.
    if (p != nullptr) ::madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}
