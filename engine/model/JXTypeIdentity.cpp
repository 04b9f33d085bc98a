/*
 * Hands out ids by atomic increment; fetch_add returns the old value, hence the + 1.
 */
#include "JXTypeIdentity.h"

#include <atomic>

std::uint32_t JXTypeIdentity::allocate()
{
    static std::atomic<std::uint32_t> lastId{0};
    return lastId.fetch_add(1, std::memory_order_relaxed) + 1;
}
