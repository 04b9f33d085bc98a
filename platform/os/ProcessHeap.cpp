#include "os/ProcessHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace fw {

void keepFreedHeapForReuse()
{
#if defined(__GLIBC__)
    constexpr int kTrimThreshold = 128 * 1024 * 1024;
    // glibc's own ceiling for its moving bound on 64-bit systems.
    constexpr int kMapThreshold = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
#endif
}

}  // namespace fw
