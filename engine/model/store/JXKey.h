#pragma once
// Key names whose key ids are looked up once per key table rather than at every read.
//
// Unpacking a model reads every attribute's sub-map by the attribute's name and every value by a
// family key ("value", "isEmpty", ...): hashing those names on each read was about half of a
// model's unpack. A JXKeyIdCache remembers the id that JXKeyTable::findKeyId gave for a name
// together with the key table's generation, which every JXKeyTable::replace advances, so a new
// table is never read through a stale id. The cache is one atomic word: the loader thread and the
// main thread may both read through the same static key without a lock.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "JXKeyTable.h"

// The cached id of one name. The owner passes the same name on every lookup and clears the cache
// when its name changes; a copy starts empty.
class JXKeyIdCache {
public:
    constexpr JXKeyIdCache() = default;
    JXKeyIdCache(const JXKeyIdCache&) noexcept {}
    JXKeyIdCache& operator=(const JXKeyIdCache&) noexcept
    {
        clear();
        return *this;
    }

    // JXKeyTable::findKeyId (name), looked up only when the table has changed since last time.
    // The cached path is inline: a model's load reads through it about seventy times.
    std::int32_t find(std::string_view name) const
    {
        const std::uint64_t entry = m_entry.load(std::memory_order_relaxed);
        if ((entry >> 32) == JXKeyTable::getGeneration()) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(entry));
        }
        return lookUp(name);
    }
    void clear() { m_entry.store(0, std::memory_order_relaxed); }
    // True when the cache holds an id looked up under this key table generation.
    bool holds(std::uint32_t generation) const { return (m_entry.load(std::memory_order_relaxed) >> 32) == generation; }
    // Stores an id that JXKeyTable::findKeyId gave for the owner's name under this generation
    // (found through another cache of the same name).
    void prime(std::uint32_t generation, std::int32_t id) const
    {
        m_entry.store(std::uint64_t{generation} << 32 | static_cast<std::uint32_t>(id), std::memory_order_relaxed);
    }

private:
    std::int32_t lookUp(std::string_view name) const;

    // Table generation in the high half, the id's bit pattern in the low half; 0 while empty
    // (generations start at 1).
    mutable std::atomic<std::uint64_t> m_entry{0};
};

// A fixed key name with its cached id: for the keys a reader uses again and again, declared once
// as a static (static const JXKey kValue{"value"}).
class JXKey {
public:
    constexpr explicit JXKey(std::string_view name) : m_name(name) {}

    std::string_view getName() const { return m_name; }
    const JXKeyIdCache& getCache() const { return m_cache; }
    std::int32_t findId() const { return m_cache.find(m_name); }

private:
    std::string_view m_name;
    JXKeyIdCache m_cache;
};

// The key argument of JXMessagePackMap's reads: a plain name (looked up at each read) or a name
// with its cache (a JXKey, an attribute's own name). Refers to what it was made from, so it lives
// only as long as the call.
class JXKeyRef {
public:
    JXKeyRef(const char* name) : m_name(name) {}
    JXKeyRef(std::string_view name) : m_name(name) {}
    JXKeyRef(const std::string& name) : m_name(name) {}
    JXKeyRef(const JXKey& key) : m_name(key.getName()), m_cache(&key.getCache()) {}
    JXKeyRef(std::string_view name, const JXKeyIdCache& cache) : m_name(name), m_cache(&cache) {}

    std::string_view getName() const { return m_name; }
    std::int32_t findId() const { return m_cache != nullptr ? m_cache->find(m_name) : JXKeyTable::findKeyId(m_name); }

private:
    std::string_view m_name;
    const JXKeyIdCache* m_cache = nullptr;
};
