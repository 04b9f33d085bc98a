#pragma once
// Memory for the models and attributes the loader makes from one data file. A large game makes
// tens of thousands of models of a handful of attributes each; taking each of those objects from
// the heap costs a call of the allocator and, since the memory is new, its first touch. An arena
// hands them out one after the other from a few large blocks instead.
//
// While a JXModelArena::Scope is open on a thread, every model, attribute, attribute list and
// text of a model made on that thread takes its memory from the scope's arena; elsewhere (models
// made at run time, by scripts, by tests) from the heap through operator new. Freeing one arena
// object frees nothing at once: the arena gives its blocks back when the last of its objects is
// freed and no scope uses it any more, on whichever thread that happens. A model that outlives
// the rest of its file keeps the file's blocks alive.
//
// Every piece of memory allocate hands out has a record of one pointer before it: its arena, or
// null for heap memory. That record, not the address (operator new may return any address aligned
// for what fits the request), tells the two kinds apart when the memory is freed. Objects in this
// memory are therefore aligned for 8 bytes at most.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class JXModelArena {
public:
    // The alignment memory from allocate has.
    static constexpr std::size_t kAlignment = 8;

    // Memory for one object of size bytes: from the arena of this thread's open scope, or from the
    // heap. Throws std::bad_alloc when there is none.
    static void* allocate(std::size_t size)
    {
        JXModelArena* const arena = s_current;
        if (arena != nullptr && size <= kLargestArenaObject) {
            return arena->take(size);
        }
        return takeFromHeap(size);
    }
    // Memory from allocate of that size, wherever it came from, on any thread.
    static void deallocate(void* memory, std::size_t size) noexcept
    {
        if (memory == nullptr) {
            return;
        }
        Record* const record = static_cast<Record*>(memory) - 1;
        if (record->arena == nullptr) {
            ::operator delete(record);
        } else {
            record->arena->releaseObject(memory, size);
        }
    }

    // An arena of its own for the objects of one file, made when first used; it lives on after
    // the handle for as long as any of its objects does.
    class Handle {
    public:
        Handle() = default;
        ~Handle();
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;

    private:
        friend class JXModelArena;
        JXModelArena* m_arena = nullptr;
    };

    // Makes the handle's arena this thread's arena until the scope ends (scopes nest).
    class Scope {
    public:
        explicit Scope(Handle& handle);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JXModelArena* m_previous;
    };

    // Blocks the arena holds now (for tests).
    static std::size_t blockCount(const Handle& handle);

private:
    // What lies before every object handed out.
    struct Record {
        JXModelArena* arena;
    };
    static_assert(sizeof(Record) == kAlignment);

    // Larger objects come from the heap.
    static constexpr std::size_t kLargestArenaObject = 256 * 1024;

    static void* takeFromHeap(std::size_t size)
    {
        auto* const record = static_cast<Record*>(::operator new(sizeof(Record) + size));
        record->arena = nullptr;
        return record + 1;
    }
    // The arena's side of deallocate.
    void releaseObject(void* memory, std::size_t size) noexcept;

    JXModelArena();
    ~JXModelArena();

    void* take(std::size_t size);
    void release() noexcept;

    // Objects alive, plus one while a handle holds the arena.
    std::atomic<std::size_t> m_references{1};
    std::vector<void*> m_blocks;
    std::size_t m_nextBlockSize;
    char* m_next = nullptr;
    char* m_end = nullptr;

    static inline thread_local JXModelArena* s_current = nullptr;
};

// For the attribute list and the models' shared counts: their memory from JXModelArena.
template <class T>
struct JXModelArenaAllocator {
    using value_type = T;
    static_assert(alignof(T) <= JXModelArena::kAlignment);

    JXModelArenaAllocator() = default;
    template <class U>
    JXModelArenaAllocator(const JXModelArenaAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(JXModelArena::allocate(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) noexcept { JXModelArena::deallocate(memory, count * sizeof(T)); }

    template <class U>
    bool operator==(const JXModelArenaAllocator<U>&) const noexcept
    {
        return true;
    }
};
