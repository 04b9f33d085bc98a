#include "JXModelArena.h"

#include <sanitizer/asan_interface.h>

#include <cstdlib>

namespace {

// Before every object: where its memory came from (null: the heap) and the object's size. Its
// own size keeps the object aligned as the heap would.
struct alignas(alignof(std::max_align_t)) ArenaHeader {
    JXModelArena* arena;
    std::size_t size;
};
constexpr std::size_t kHeaderSize = sizeof(ArenaHeader);

// An arena's first block, doubling with each further one up to the largest. A file of a few models
// takes one small block; a file of thousands takes a few large ones.
constexpr std::size_t kFirstBlockSize = 64 * 1024;
constexpr std::size_t kLargestBlockSize = 1024 * 1024;
// Larger objects come from the heap.
constexpr std::size_t kLargestArenaObject = kLargestBlockSize / 4;

std::size_t roundUp(std::size_t size) { return (size + kHeaderSize - 1) / kHeaderSize * kHeaderSize; }

ArenaHeader* headerOf(void* memory) { return static_cast<ArenaHeader*>(memory) - 1; }

}  // namespace

void* JXModelArena::allocate(std::size_t size)
{
    JXModelArena* const arena = s_current;
    if (arena && size <= kLargestArenaObject) {
        return arena->take(size);
    }
    void* block = std::malloc(kHeaderSize + size);
    if (!block) {
        throw std::bad_alloc();
    }
    auto* header = static_cast<ArenaHeader*>(block);
    header->arena = nullptr;
    header->size = size;
    return header + 1;
}

void JXModelArena::deallocate(void* memory) noexcept
{
    if (!memory) {
        return;
    }
    ArenaHeader* header = headerOf(memory);
    if (JXModelArena* arena = header->arena) {
        // Under AddressSanitizer a freed object may not be touched again.
        ASAN_POISON_MEMORY_REGION(memory, header->size);
        arena->release();
    } else {
        std::free(header);
    }
}

void* JXModelArena::take(std::size_t size)
{
    const std::size_t needed = kHeaderSize + roundUp(size);
    if (static_cast<std::size_t>(m_end - m_next) < needed) {
        const std::size_t blockSize = m_nextBlockSize;
        m_blocks.reserve(m_blocks.size() + 1);
        void* block = std::malloc(blockSize);
        if (!block) {
            throw std::bad_alloc();
        }
        m_blocks.push_back(block);
        m_next = static_cast<char*>(block);
        m_end = m_next + blockSize;
        m_nextBlockSize = blockSize * 2 < kLargestBlockSize ? blockSize * 2 : kLargestBlockSize;
        // Under AddressSanitizer only the objects handed out may be touched.
        ASAN_POISON_MEMORY_REGION(block, blockSize);
    }
    auto* header = reinterpret_cast<ArenaHeader*>(m_next);
    m_next += needed;
    ASAN_UNPOISON_MEMORY_REGION(header, kHeaderSize + size);
    header->arena = this;
    header->size = size;
    m_references.fetch_add(1, std::memory_order_relaxed);
    return header + 1;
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
