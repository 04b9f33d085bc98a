#include "JXKey.h"

#include "JXKeyTable.h"

std::int32_t JXKeyIdCache::find(std::string_view name) const
{
    const std::uint64_t generation = JXKeyTable::getGeneration();
    const std::uint64_t entry = m_entry.load(std::memory_order_relaxed);
    if ((entry >> 32) == generation) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(entry));
    }
    const std::int32_t id = JXKeyTable::findKeyId(name);
    prime(static_cast<std::uint32_t>(generation), id);
    return id;
}

std::int32_t JXKeyRef::findId() const
{
    if (m_cache != nullptr) {
        return m_cache->find(m_name);
    }
    return JXKeyTable::findKeyId(m_name);
}
