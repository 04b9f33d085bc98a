#include "JXKey.h"

std::int32_t JXKeyIdCache::lookUp(std::string_view name) const
{
    // The generation first: a table replaced during the lookup leaves a stale generation in the
    // cache, never a new generation with an old id.
    const std::uint32_t generation = JXKeyTable::getGeneration();
    const std::int32_t id = JXKeyTable::findKeyId(name);
    prime(generation, id);
    return id;
}
