#pragma once
// The heap in use as glibc counts it (mallinfo2), for the benchmarks' heap figures. Another
// allocator preloaded into the process (LD_PRELOAD) serves malloc and operator new itself, and
// glibc's heap then sees none of the program's blocks: every figure taken from it would read 0.
// heapIsCounted tells the two apart, so that a benchmark leaves its heap figures out rather than
// report a heap that takes nothing.
#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace bench {

// Bytes in the blocks glibc's heap has handed out and not had back (not those mapped on their own:
// the benchmarks keep blocks below 32 MB in the heap, fw::keepFreedHeapForReuse).
inline std::size_t heapInUse() { return mallinfo2().uordblks; }

// Whether glibc's heap counts the blocks this process's malloc hands out. Found once, with one
// block larger than glibc's per-thread caches (whose blocks it counts as in use already); said on
// standard error when it does not. Call it before other threads allocate.
inline bool heapIsCounted()
{
    static const bool counted = [] {
        constexpr std::size_t kProbe = 64 * 1024;
        const auto taken = [] {
            const struct mallinfo2 info = mallinfo2();
            return info.uordblks + info.hblkhd;
        };
        const std::size_t before = taken();
        void* volatile block = std::malloc(kProbe);
        const std::size_t after = taken();
        std::free(block);
        const bool seen = after >= before + kProbe;
        if (!seen) {
            std::fprintf(stderr, "heap figures left out: glibc's heap does not count this process's blocks "
                                 "(another allocator preloaded?)\n");
        }
        return seen;
    }();
    return counted;
}

}  // namespace bench
