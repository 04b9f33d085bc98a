#include "JXModelArena.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdlib>

namespace {

// An arena's first block, doubling with each further one up to the largest. A file of a few models
// takes one small block; a file of thousands takes a few large ones.
constexpr std::size_t kFirstBlockSize = 64 * 1024;
constexpr std::size_t kLargestBlockSize = 1024 * 1024;

// Object sizes rounded up to keep the next record aligned.
std::size_t roundUp(std::size_t size)
{
    constexpr std::size_t alignment = JXModelArena::kAlignment;
    return (size + alignment - 1) / alignment * alignment;
}

}  // namespace

void JXModelArena::releaseObject(void* memory, std::size_t size) noexcept
{
    // Under AddressSanitizer a freed object may not be touched again.
    ASAN_POISON_MEMORY_REGION(memory, size);
    release();
}

void* JXModelArena::take(std::size_t size)
{
    const std::size_t needed = sizeof(Record) + roundUp(size);
    if (static_cast<std::size_t>(m_end - m_next) < needed) {
        // A block holds at least the object (an early one is smaller than the largest object).
        const std::size_t blockSize = std::max(m_nextBlockSize, needed);
        m_blocks.reserve(m_blocks.size() + 1);
        void* block = std::malloc(blockSize);
        if (!block) {
            throw std::bad_alloc();
        }
        m_blocks.push_back(block);
        m_next = static_cast<char*>(block);
        m_end = static_cast<char*>(block) + blockSize;
        m_nextBlockSize = std::min(m_nextBlockSize * 2, kLargestBlockSize);
        // Under AddressSanitizer only the objects handed out may be touched.
        ASAN_POISON_MEMORY_REGION(block, blockSize);
    }
    auto* record = reinterpret_cast<Record*>(m_next);
    m_next += needed;
    ASAN_UNPOISON_MEMORY_REGION(record, sizeof(Record) + size);
    record->arena = this;
    m_references.fetch_add(1, std::memory_order_relaxed);
    return record + 1;
}

JXModelArena::JXModelArena()
    : m_nextBlockSize(kFirstBlockSize)
{
}

void JXModelArena::release() noexcept
{
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

JXModelArena::~JXModelArena()
{
    for (void* block : m_blocks) {
        std::free(block);
    }
}

JXModelArena::Handle::~Handle()
{
    if (m_arena) {
        m_arena->release();
    }
}

JXModelArena::Scope::Scope(Handle& handle)
    : m_previous(s_current)
{
    if (!handle.m_arena) {
        handle.m_arena = new JXModelArena();
    }
    s_current = handle.m_arena;
}

JXModelArena::Scope::~Scope() { s_current = m_previous; }

std::size_t JXModelArena::blockCount(const Handle& handle)
{
    return handle.m_arena ? handle.m_arena->m_blocks.size() : 0;
}
