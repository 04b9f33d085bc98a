#pragma once
// The program's global operator new and delete, counting the C++ heap allocations a thread makes
// while it counts (bench::countAllocations). Include in one file of a benchmark program only: it
// defines them. With bench::printAllocationSites set, the call stack of each counted allocation
// goes to standard error.
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace bench {

inline thread_local bool countAllocations = false;
inline thread_local long allocations = 0;
inline thread_local bool printAllocationSites = false;

inline void* countedAllocation(std::size_t size)
{
    if (countAllocations) {
        ++allocations;
        if (printAllocationSites) {
            countAllocations = false;
            void* frames[12];
            const int depth = backtrace(frames, 12);
            std::fprintf(stderr, "-- allocation of %zu bytes\n", size);
            backtrace_symbols_fd(frames, depth, 2);
            countAllocations = true;
        }
    }
    void* memory = std::malloc(size ? size : 1);
    if (!memory) throw std::bad_alloc();
    return memory;
}

}  // namespace bench

void* operator new(std::size_t size) { return bench::countedAllocation(size); }
void* operator new[](std::size_t size) { return bench::countedAllocation(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
